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

signals:
    void message(QString msg);

private:
    O_ODeviceCreator() = default;
};
