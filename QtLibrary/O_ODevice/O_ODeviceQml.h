#pragma once
// The QML face of a device that lives in another thread: calls from QML are
// posted to the device, the device's signals come back queued.

#include <QObject>
#include <QPointer>
#include <QString>

class O_ODevice;

class O_ODeviceQml : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ get_isOnline WRITE set_isOnline NOTIFY isOnlineChanged)

public:
    O_ODeviceQml(O_ODevice* device, QObject* parent);
    // The device goes with its face, deleted later in its own thread, unless
    // the face does not own it.
    ~O_ODeviceQml() override;

    // For builders: relays connected, receiveHex and receiveUtf8 of the face's
    // device to the face.
    static void relayDeviceSignals(O_ODeviceQml* face);

    bool get_isOnline() const { return isOnline; }

    bool isOnline = false;
    QPointer<O_ODevice> device;
    // False for a face lent to a device that lives on (a controller driver
    // watched by the register monitor): the face then leaves it alone.
    bool ownsDevice = true;

signals:
    void connected(bool isConnected);
    void receiveHex(QString note, QString writeData, QString receiveData);
    void receiveUtf8(QString note, QString writeData, QString receiveData);
    void isOnlineChanged();

public slots:
    void set_isOnline(bool value);

public:
    Q_INVOKABLE void writeNext();
    Q_INVOKABLE void write(QString note, QString data, QString dataType, int timeout);
    Q_INVOKABLE void write(QString note, QString data, QString dataType);
    Q_INVOKABLE void write(QString note, QString data);
    Q_INVOKABLE void addConditionHead(QString note, QString data, QString dataType);
    Q_INVOKABLE void addConditionHead(QString note, QString data);
    Q_INVOKABLE void addConditionBack(QString note, QString data, QString dataType);
    Q_INVOKABLE void addConditionBack(QString note, QString data);
    Q_INVOKABLE void addConditionExpectCounts(QString note, QString data, int count, QString dataType);
    Q_INVOKABLE void addConditionExpectCounts(QString note, QString data, int count);
    Q_INVOKABLE void addConditionExpectSizes(QString note, int expectSize);
    Q_INVOKABLE void setConditionMinSize(QString note, int minSize);

private:
    template<typename Call>
    void post(Call call);
};
