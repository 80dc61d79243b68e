#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class O_ODeviceModel;
class O_OKeyValueModel;
class O_OKorvane4GModel;
class O_OMqtt2Device;
class O_OPlcPasswordModel;
class O_OSerialPortDevice;
class O_OSerialPortModel;
class O_OSqlTableModelBase2;
class QMqttClient;

// The older data object: what the older screens and links share (the cloud
// client, the device-centre tables, the links by name) and the messages
// they report through. The client, the models and the links belong to
// whoever made them; this object only points at them.
class O_OData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(O_ODeviceModel* deviceModel READ deviceModel WRITE set_deviceModel NOTIFY deviceModelChanged)
    Q_PROPERTY(O_OSqlTableModelBase2* pointDeviceModel READ pointDeviceModel WRITE set_pointDeviceModel
                   NOTIFY pointDeviceModelChanged)
    Q_PROPERTY(O_OSerialPortModel* serialPortModel READ serialPortModel WRITE set_serialPortModel
                   NOTIFY serialPortModelChanged)
    Q_PROPERTY(O_OPlcPasswordModel* plcPasswordModel READ plcPasswordModel WRITE set_plcPasswordModel
                   NOTIFY plcPasswordModelChanged)
public:
    explicit O_OData(QObject* parent = nullptr);

    QMqttClient* mqttClient = nullptr;
    QMap<QString, O_OMqtt2Device*> mqttDevices;
    O_OKeyValueModel* keyValueModel = nullptr;
    // The settings this data object reads and writes: the model it was given,
    // else the store's own, so a setting is never read from or written to nothing.
    O_OKeyValueModel* keyValueStore() const;
    O_OKorvane4GModel* fourGModel = nullptr;
    // Serial link devices by port name ("COM3", "/dev/ttyUSB0"); not owned,
    // and a device that goes leaves no dangling entry.
    QMap<QString, QPointer<O_OSerialPortDevice>> serialPortDevices;

    O_ODeviceModel* deviceModel() const { return m_deviceModel; }
    O_OSqlTableModelBase2* pointDeviceModel() const { return m_pointDeviceModel; }
    O_OSerialPortModel* serialPortModel() const { return m_serialPortModel; }
    O_OPlcPasswordModel* plcPasswordModel() const { return m_plcPasswordModel; }

    // The text with the time in front, as the older message view shows it.
    // A line said while no view shows the messages yet (a link made with the
    // data object, before the window) is kept for the first view to come.
    Q_INVOKABLE void popUpMsg(const QString& text);
    // The lines kept so far, oldest first; kept no longer.
    Q_INVOKABLE QStringList takeEarlyMessages();
    // No more are kept: the oldest give way.
    static constexpr int earlyMessageLimit = 50;
    void refreshPointDeviceModel();
    // Hooks of the cloud link; this generation has none.
    void createMqtt() {}
    void addToMqtt(const QString&, const QString&, const QString&) {}

signals:
    void showMessage(QString message);
    void popUpMessage(QString message);
    void deviceModelChanged();
    void pointDeviceModelChanged();
    void serialPortModelChanged();
    void plcPasswordModelChanged();

public slots:
    // Publishes while the client is connected; anything else is dropped and
    // said, so a cloud write never vanishes unnoticed.
    void write(const QString& publishTopic, const QByteArray& data);
    void set_deviceModel(O_ODeviceModel* value);
    void set_pointDeviceModel(O_OSqlTableModelBase2* value);
    void set_serialPortModel(O_OSerialPortModel* value);
    void set_plcPasswordModel(O_OPlcPasswordModel* value);

private:
    QStringList earlyMessages;
    O_ODeviceModel* m_deviceModel = nullptr;
    O_OSqlTableModelBase2* m_pointDeviceModel = nullptr;
    O_OSerialPortModel* m_serialPortModel = nullptr;
    O_OPlcPasswordModel* m_plcPasswordModel = nullptr;
};
