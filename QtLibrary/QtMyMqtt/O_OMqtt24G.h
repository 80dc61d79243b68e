#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

class QtComAdmin;
class O_ODeviceBase;

// The cloud channel of one device of the older stack behind a 4G module: it
// owns the device's request administrator, verifies the module with the
// control words ("mkr-..."), follows its online state and signal strength,
// and carries the device's requests and replies once the module accepted
// the channel. Made by the device when it switches to a cloud mode, with
// the device as parent; its messages go out through the router's client.
class O_OMqtt24G : public QObject
{
    Q_OBJECT
public:
    // The words the modules understand, spelling included.
    static const QByteArray prefix;
    static const QByteArray getVersion;
    static const QByteArray comparePassword;
    static const QByteArray changedPassword;
    static const QByteArray accepted;
    static const QByteArray refused;
    static const QByteArray signalIntensityReport;
    static const QByteArray versionReport;
    // A password change takes effect on the module after this, then the
    // channel verifies again. Read as each change is sent; tests shorten it.
    static constexpr int defaultPasswordChangeResetMs = 200;
    static std::atomic<int> passwordChangeResetMs;

    explicit O_OMqtt24G(QObject* parent = nullptr);

    QString imei;
    QString name;
    QString password;
    int verificationState = 0; // 0 not verified, 1 password sent, 2 verified
    QString version;
    QString sendTopic;    // the module publishes here
    QString receiveTopic; // the channel publishes here
    QString verifiedTopic;
    QString signalIntensity;
    int online = 0; // 0 no answer yet, 1 accepted, 2 refused
    QtComAdmin* qtComAdmin = nullptr;

    void init();
    // Binds the device to group 0 of this channel's administrator.
    void setDevice(O_ODeviceBase* device);
    void setImei(const QString& imei);
    void setMqttInfo(const QString& imei, const QString& password, const QString& name);
    QString mergeInformation() const;
    bool isVerified() const;
    void firstConnected();
    void mqttDisconnected();
    void changePassword(const QString& password);
    // One message that arrived on the send topic.
    void dealWithData(const QByteArray& data);

signals:
    void write(QString publishTopic, QByteArray data);
    void signalIntensityChanged();
    void onlineChanged();

private:
    void sendWord(const QByteArray& word);
    void writeRequest(const QByteArray& bytes);
    void dealWithWord(const QString& text);
    void dealWithVersion(const QString& text);
    void setOnline(int value);
    void reset();
    bool requestInFlight() const;

    // A request the administrator wrote before the module accepted the
    // channel: a reply to it would be dropped, so it waits for "mkr-true".
    // The administrator writes one request at a time; a newer one means the
    // older timed out there, so only the last is kept.
    QByteArray heldRequest;
};
