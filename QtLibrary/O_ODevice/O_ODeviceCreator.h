#pragma once
// The device factory, published to QML as "DV"; its message signal feeds the
// bottom message window.

#include <QObject>

class O_ODeviceCreator : public QObject
{
    Q_OBJECT

public:
    static O_ODeviceCreator* instance();
    // The QML modules of the device classes; called once at start-up before any
    // document that uses them is loaded.
    static void registerQmlTypes();

    Q_INVOKABLE QObject* create(QObject* parent);
    Q_INVOKABLE QObject* create();
    // A Modbus device in worker thread 0 and its front in the caller's thread,
    // owned by `parent`; the device goes with the front.
    Q_INVOKABLE QObject* createModbus(QObject* parent);
    Q_INVOKABLE QObject* createModbus();

signals:
    // What went wrong, or what the user must know before going on.
    void message(QString msg);
    // What succeeded: said where the messages are, but not as a failure,
    // and in place of the failure it follows.
    void note(QString msg);

private:
    O_ODeviceCreator() = default;
};
