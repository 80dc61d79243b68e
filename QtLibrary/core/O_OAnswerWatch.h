#pragma once
// Whether the device at the far end of a link still answers: something
// written to it that nothing comes back for within `silenceMs` means it has
// gone (a cable pulled, a controller switched off, a radio out of reach),
// not that it is slow. A link on which nothing goes either way for `quietMs`
// sends `request`, so a device nothing polls is found out too. Only that
// bytes go and come is watched; what they say is the link's to read. Every
// link that must notice a silent device (a TCP holder, a serial cable) takes
// this one rule.

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class QIODevice;
class QTimer;

class O_OAnswerWatch : public QObject
{
    Q_OBJECT
public:
    explicit O_OAnswerWatch(QObject* parent = nullptr);

    // Read when watching starts; the owner (tests) may shorten them, never
    // change what goes on the wire. 0: never silent, never asked.
    int silenceMs = 0;
    int quietMs = 0;
    QByteArray request;
    // The reply time-out of the link's own handler, asked each time a wait
    // starts and taken before silenceMs: the device is found silent by the
    // time-out its requests are given up by, whatever it is set to since.
    std::function<int()> silenceOf;

    // Watches `link` from now on, forgetting what went before: the device
    // is taken as answering.
    void watch(QIODevice* link);
    void stop();
    // False from a silence until the next bytes from the far end.
    bool isAnswering() const { return m_answering; }

signals:
    // Something written went unanswered for silenceMs. Said once; the next
    // write starts a new wait.
    void silent();
    // Bytes came from the far end.
    void heard();
    void answeringChanged(bool answering);

private:
    void onHeard();
    void onSent();
    void askAgain();
    void setAnswering(bool answering);
    int silence() const;

    QPointer<QIODevice> m_link;
    // Runs while something written is unanswered, timed from the oldest:
    // a stream of requests must not keep pushing the deadline away.
    QTimer* m_answer = nullptr;
    // Runs while nothing goes either way.
    QTimer* m_quiet = nullptr;
    QList<QMetaObject::Connection> m_connections;
    bool m_answering = true;
};
