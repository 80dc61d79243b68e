#pragma once

#include <QObject>
#include <QString>

// Base of the transport creators (serial ports, TCP links, MQTT): one channel
// for the progress and error texts shown to the user.
class O_OComCreatorBase : public QObject
{
    Q_OBJECT
public:
    explicit O_OComCreatorBase(QObject* parent = nullptr);
    ~O_OComCreatorBase() override;

    // An error line: subject + the word "Error" + ":" + text + "!", no blank
    // after the subject, as every creator writes it.
    void messageError(QString text, QString subject);

signals:
    void message(QString msg);
};
