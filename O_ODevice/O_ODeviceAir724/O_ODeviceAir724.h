#pragma once

#include "O_ODeviceInfoAir724.h"
#include "O_ODeviceModbusPlus.h"

#include <QByteArray>
#include <QHash>
#include <QSerialPort>
#include <QString>
#include <QStringList>

class O_OSender;

// The driver of one Air724 4G module running our module-side Lua program.
// The module takes JSON objects carrying a Lua chunk and answers with a JSON
// object; a script download is one JSON object with the enciphered script
// and the project's resource files. Lives in worker thread 0; its user-facing
// lines leave through message().
class O_ODeviceAir724 : public O_ODeviceModbusPlus
{
    Q_OBJECT
public:
    explicit O_ODeviceAir724(QObject* parent = nullptr);
    ~O_ODeviceAir724() override;

    // 52 and 57: information query; 105: script download; 107: AT probe.
    bool doing(int nameType);
    // The user's Stop: this driver's requests leave the link (another
    // tab's driver on the same link keeps its own) and no download is in
    // progress any more.
    void stopDownload();

    QByteArray jsonCommand(const QHash<QString, QString>& query) const;
    QByteArray jsonCommandCom(const QHash<QString, QString>& query) const;
    QByteArray jsonCommand4G(const QHash<QString, QString>& query) const;
    // The compact download message of a script for a module with this IMEI;
    // resources are read from their absolute paths, unreadable ones left out.
    static QByteArray downloadMessage(const QString& script, const QString& imei, const QStringList& resources);

    void conncectPriorityGroup();
    void textToPassword(const QString& first, const QString& second);
    void passwordError(const QString& text);
    void taskDataProcessing();

    O_ODeviceInfoAir724 info;
    QString passwordText;
    int pendingName = -1;
    bool downloading = false;
    // The Lua text the next download sends; kept as given.
    QString script;
    // Absolute paths of the project's resource files, copied in with the script.
    QStringList resourcePaths;
    // SerialPortSearch, SerialPortPoint or Mqtt4G, set by the creator.
    int communicationMode = 0;
    O_OSender* infoRequestCloud = nullptr;
    O_OSender* infoRequestSerial = nullptr;
    // The named times (ms): queries and probes, downloads, the pause before a
    // download is sent, and the probe after a new link.
    int queryTimeout = 3000;
    int downloadTimeout = 10000;
    int downloadDelay = 100;
    int probeDelay = 100;

signals:
    void downloadingChanged();
    // A line for the bottom message window.
    void message(const QString& text);

public slots:
    void dealWithDatas() override;
    bool pretreatment() override;
    void createCondition() override;

private:
    void linkChanged(bool isConnected);
    void timedOut(O_OSender* sender);
    void portError(QSerialPort::SerialPortError error);
    void dealWithInformation();
    void setDownloading(bool value);
    void abandonDownload(const QString& why);
    QString linkName() const;
    bool sendDownload();

    QHash<QString, QString> query;
};
