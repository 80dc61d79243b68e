#pragma once
// The HC25 WiFi module's configuration page, read and written over HTTP: the
// page gives the module's id, the network it is set to and the networks it
// sees; a configuration joins the user's network and points the module's
// socket link at the cloud broker. GUI thread.

#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class WifiHC25 : public QObject
{
    Q_OBJECT
public:
    // Every module serves its page at the same address. Contacted only on the
    // user's action; set it before the first client is made (clients read it
    // when they are built).
    static constexpr quint16 defaultConfigPort = 80;
    static QString configHost();
    static quint16 configPort();
    static void setConfigAddress(const QString& host, quint16 port);
    // How long a request may run before it is given up (ms); a module that
    // takes the connection and never answers must not leave the tab waiting.
    static constexpr int defaultTransferTimeout = 10000;
    static int transferTimeout();
    static void setTransferTimeout(int ms);

    // The configuration page's URL, and the configuration's, at the address
    // in force.
    static QUrl pageUrl();
    static QUrl configUrl();
    // The configuration body for a network name and password; empty (with
    // the reason in `error`) when the cloud broker has no IPv4 address.
    static QByteArray configurationBody(const QString& ssid, const QString& password,
                                        QString* error = nullptr);
    // The cloud broker's IPv4 address in the module's dotted form, empty when
    // the broker is not named by an IPv4 address.
    static QString brokerIpv4();
    // Empty unless the broker the module would be given is a loopback
    // address; then the warning the bottom window shows before writing it.
    static QString loopbackBrokerWarning();

    explicit WifiHC25(QObject* parent = nullptr);

    QNetworkReply* getAPList();
    void setStation(const QString& ssid, const QString& password);
    void receiveGetReply(QNetworkReply* reply);

signals:
    void receiveAPList(const QString& currentWifiMac, const QString& currentWifiName, const QList<QString>& list);
    void setStationError();
    void setStationSuccess();
    // A failure the user must be told of (the page could not be read).
    void message(const QString& text);

private:
    void scrapePage(QNetworkReply* reply);
    void finishConfiguration(QNetworkReply* reply);

    QNetworkRequest pageRequest;
    QNetworkAccessManager* manager = nullptr;
};
