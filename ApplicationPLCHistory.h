#pragma once

#include "O_ODeviceModbusBase.h"

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QTimer>

#include <functional>

class O_OApplicationPLCHistory;
class QTcpSocket;
class QuickWindow;

// The ink-jet line's history viewer as an application root, and itself the
// Modbus device of the line's PLC: it follows the PLC's ring of history
// records (9 of every 13 holding registers from 20013, 198 slots) and its
// ink levels (70 to 78) over Modbus TCP, or over a serial port the user
// opens, and feeds five charts and eight level bars of its window.
class ApplicationPLCHistory : public O_ODeviceModbus
{
    Q_OBJECT
public:
    enum NameType { First = 87, History = 88, Water = 89 };
    Q_ENUM(NameType)

    static constexpr ushort firstRecord = 20013;
    static constexpr ushort lastRecord = 22574; // slot 197
    static constexpr ushort recordStride = 13;
    static constexpr ushort recordRegisters = 9;
    static constexpr ushort levelRegister = 70;
    static constexpr int pollInterval = 500;
    static constexpr int responseTimeout = 350;
    // Points and hover values older than this behind the newest record go.
    static constexpr qint64 keptSeconds = 24 * 3600;

    // The PLC on the line's LAN; tests point it at loopback. Read when a
    // viewer starts and at each reconnection.
    static void setPlcEndpoint(const QString& host, quint16 port = 8080);
    static QString plcHost();
    static quint16 plcPort();
    // 3500 ms unless a test shortens it; read when a viewer starts.
    static void setReconnectInterval(int ms);
    // pollInterval unless a test shortens it; read when a viewer starts.
    static void setPollInterval(int ms);
    // The pause between two requests on the TCP link: requestInterval
    // unless a test shortens it; read at each connection.
    static constexpr int requestInterval = 10;
    static void setRequestInterval(int ms);
    // The computer's clock, against which a record's date is checked; tests
    // give a fixed one (null: the computer's own).
    static void setClock(std::function<QDateTime()> now);
    // A record dated later than this after the clock is refused.
    static constexpr qint64 futureToleranceSeconds = 24 * 3600;

    explicit ApplicationPLCHistory(QObject* parent = nullptr);
    ~ApplicationPLCHistory() override;

    QuickWindow* window = nullptr;
    QPointer<O_OApplicationPLCHistory> page;
    QTimer pollTimer;
    QTimer* reconnectTimer = nullptr;
    ushort recordAddress = firstRecord;
    QDateTime newestRecord;
    QMap<qint64, double> ambientTemps;
    QMap<qint64, double> pressures;
    QMap<qint64, double> inkBoxTemps;
    QMap<qint64, double> inkBucketTemps;
    QMap<qint64, double> humidities;
    QTcpSocket* socket = nullptr;
    QtComAdmin* tcpComAdmin = nullptr;
    // The last set points seen, redrawn beside each new reading.
    double pressureSetting = 0;
    bool pressureSettingSeen = false;
    double inkBoxSetting = 0;
    bool inkBoxSettingSeen = false;

    void connectUi();
    void dealWithDatas() override;
    void createCondition() override;
    void dealWithModbus03() override;
    // A read the PLC refuses is said at the window's foot: the charts or
    // bars it feeds would otherwise stay empty without a word.
    void dealWithModbusException(int function, int code) override;

    void checkAmbientData(double x);
    void checkPressureData(double x);
    void checkInkBoxData(double x);
    void checkInkBucketData(double x);
    void checkHumidityData(double x);

    // Connected or disconnected with the PLC's address, or the serial state.
    QString statusText() const;
    // The status box's words, in the program's language.
    static QString connectedText(const QString& host);
    static QString disconnectedText(const QString& host);
    // The PLC does not answer the viewer's dial: where, and how often it is
    // dialled again.
    static QString unreachableText(const QString& host, quint16 port, int retryMs);
    static QString serialOpenedText();
    static QString serialClosedText();

private:
    void setText(const QString& text);
    void onConnected();
    void onDisconnected();
    void reconnect();
    // The open button's press: opens the chosen port, or closes the open one.
    void pressOpen();
    void openSerial();
    void closeSerial();
    // Hands the serial port back to the port manager, which closes it once
    // no device is served there.
    void releaseSerial();
    bool serialOpen() const;
    // The status line's words and the open button's word for the serial state.
    void showSerialState(bool open);
    void poll();
    void readRecord();
    void readLevels();
    bool takeRecord(const QList<unsigned short>& words);
    void refuseFutureRecord(const QDateTime& at);
    void drawRecord(int kind, const QDateTime& at, const QList<unsigned short>& words);
    void keep(QMap<qint64, double>& values, const QDateTime& time, double value);
    using ShowLabel = void (O_OApplicationPLCHistory::*)(double x, double y);
    using HideLabel = void (O_OApplicationPLCHistory::*)();
    void hover(const QMap<qint64, double>& values, double x, ShowLabel show, HideLabel hide);
    void forgetOld();
};
