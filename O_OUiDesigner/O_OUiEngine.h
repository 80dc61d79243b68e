#pragma once

#include <QObject>
#include <QString>

// Base of the designer engines. What an engine refuses is said through
// message(); the refusal stands until a later copy or paste succeeds, which
// withdraws it, so that a line at the designer's foot never keeps a failure
// the user has since got past.
class O_OUiEngine : public QObject
{
    Q_OBJECT
public:
    explicit O_OUiEngine(QObject* parent = nullptr);

    // Puts `text` on the clipboard: empty when the clipboard holds it then,
    // else the words the user is told. The one copy of every designer, the
    // page designer's canvas as well.
    static QString putOnClipboard(const QString& text);

signals:
    // A text or action the designer refuses, in words for the user.
    void message(const QString& text);
    // The refusal `text`, said before, is over: a step of its kind has
    // succeeded since.
    void refusalOver(const QString& text);

protected:
    void refuse(const QString& text);
    void succeeded();
    // True when `text` is on the clipboard; else refused.
    bool copyText(const QString& text);

private:
    QString standingRefusal;
};
