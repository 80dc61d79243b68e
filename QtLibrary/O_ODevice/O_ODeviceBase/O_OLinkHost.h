#pragma once

#include <QSerialPort>
#include <QString>

#include <functional>

// What the older link classes ask of the program that hosts them: the
// message window, the remembered settings, the device list and the Wi-Fi
// direct state. The library names none of the program's classes: the older
// data object fills these when it is made and empties them when it goes.
// Without a host the links work and tell no one. GUI thread only, as the
// older stack is.
class O_OLinkHost
{
public:
    // A controller that the serial search found: what it said of itself and
    // the port and line settings it answered on.
    struct FoundController
    {
        QString model;
        QString type;
        QString version;
        QString id;
        QString address;
        QString information;
        QString portName;
        qint32 baudRate = 0;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };

    std::function<void(const QString& text)> message;
    // The stored text of a setting; empty when there is none.
    std::function<QString(const QString& key)> setting;
    std::function<void(const QString& key, const QString& text)> setSetting;
    std::function<void(const FoundController& controller)> controllerFound;
    std::function<void(bool online)> wifiDirectOnline;

    static O_OLinkHost& i();
    // Says `text` where the user looks, when there is a host.
    static void say(const QString& text);
};
