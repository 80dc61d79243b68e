#pragma once

#include <QObject>

// The device registry. For now it carries the page-visibility flags that the
// main item keeps up to date and that the device pages, the PLC page and the
// Air724 page watch to know when to poll; the device records come with the
// device centre. One instance, published to QML as "KV", never freed.
class Kv : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dvCenterVisible MEMBER dvCenterVisible WRITE set_dvCenterVisible NOTIFY dvCenterVisibleChanged)
    Q_PROPERTY(bool userCenterVisible MEMBER userCenterVisible WRITE set_userCenterVisible NOTIFY userCenterVisibleChanged)
    Q_PROPERTY(bool plcUiVisible MEMBER plcUiVisible WRITE set_plcUiVisible NOTIFY plcUiVisibleChanged)
    Q_PROPERTY(bool luaUiVisible MEMBER luaUiVisible WRITE set_luaUiVisible NOTIFY luaUiVisibleChanged)
    Q_PROPERTY(bool wifiUiVisible MEMBER wifiUiVisible WRITE set_wifiUiVisible NOTIFY wifiUiVisibleChanged)

public:
    static Kv* instance();

    // Written through the setters only; read freely on the GUI thread.
    bool dvCenterVisible = false;
    bool userCenterVisible = false;
    bool plcUiVisible = false;
    bool luaUiVisible = false;
    bool wifiUiVisible = false;

public slots:
    void set_dvCenterVisible(bool value);
    void set_userCenterVisible(bool value);
    void set_plcUiVisible(bool value);
    void set_luaUiVisible(bool value);
    void set_wifiUiVisible(bool value);

signals:
    void dvCenterVisibleChanged();
    void userCenterVisibleChanged();
    void plcUiVisibleChanged();
    void luaUiVisibleChanged();
    void wifiUiVisibleChanged();

private:
    Kv() = default;
};
