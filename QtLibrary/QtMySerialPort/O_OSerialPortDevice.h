#pragma once

#include <QPointer>
#include <QSerialPort>

class O_OAnswerWatch;
class O_OSerialPortComAdmin;

// A serial link of the first generation: the port carries the bytes of one
// controller handler. Its owner names, configures and opens the port, then
// calls init once it is open.
//
// A cable pulled from a plain serial port leaves the port open and says
// nothing: the link finds the controller gone when what it sent goes
// unanswered for its reply time-out, as a Wi-Fi direct link finds a silent
// holder, and keeps the port open so the controller's next answer brings it
// back.
class O_OSerialPortDevice : public QSerialPort
{
    Q_OBJECT
public:
    explicit O_OSerialPortDevice(QObject* parent = nullptr);

    // Made by init; a child of the port, so it goes with its link.
    O_OSerialPortComAdmin* handler = nullptr;
    // The status object of this port's row in the device list, set by that
    // row; a row that goes leaves null behind.
    QPointer<QObject> statusInterface;

    // Makes the handler the first time; each call (after each open) starts
    // watching the controller afresh, taken as answering.
    void init();
    // False from a request left unanswered for the handler's reply
    // time-out until the controller's next byte.
    bool isAnswering() const;

signals:
    void answeringChanged(bool answering);

private:
    O_OAnswerWatch* m_watch = nullptr;
};
