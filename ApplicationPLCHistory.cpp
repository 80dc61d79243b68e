#include "ApplicationPLCHistory.h"

#include "ApplicationRootWindow.h"
#include "O_OApplicationPLCHistory.h"
#include "O_OComCreator.h"
#include "O_OSerialPort.h"
#include "PriorityGroup.h"
#include "ProjectToolPort.h"
#include "QmlRegisterType.h"
#include "QtComAdmin.h"
#include "QuickWindow.h"
#include "RootMessageLine.h"
#include "Senders.h"

#include <QLocale>
#include <QTcpSocket>
#include <QtMath>
#include <QtQml/qqml.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

namespace {

QString inkJetHost = QStringLiteral("192.168.1.88");
quint16 inkJetPort = 8080;
int inkJetReconnectMs = 3500;
int inkJetPollMs = ApplicationPLCHistory::pollInterval;
int inkJetRequestMs = ApplicationPLCHistory::requestInterval;
std::function<QDateTime()> inkJetClock;

QDateTime clockNow()
{
    return inkJetClock ? inkJetClock() : QDateTime::currentDateTime();
}

} // namespace

void ApplicationPLCHistory::setPlcEndpoint(const QString& host, quint16 port)
{
    inkJetHost = host;
    inkJetPort = port;
}

QString ApplicationPLCHistory::plcHost()
{
    return inkJetHost;
}

quint16 ApplicationPLCHistory::plcPort()
{
    return inkJetPort;
}

void ApplicationPLCHistory::setReconnectInterval(int ms)
{
    inkJetReconnectMs = ms;
}

void ApplicationPLCHistory::setPollInterval(int ms)
{
    inkJetPollMs = ms;
}

void ApplicationPLCHistory::setRequestInterval(int ms)
{
    inkJetRequestMs = ms;
}

void ApplicationPLCHistory::setClock(std::function<QDateTime()> now)
{
    inkJetClock = std::move(now);
}

ApplicationPLCHistory::ApplicationPLCHistory(QObject* parent)
    : O_ODeviceModbus(parent)
    , newestRecord(QDate(1, 1, 1), QTime(0, 0), Qt::LocalTime)
{
    pollTimer.setInterval(inkJetPollMs);
    O_OComCreator::instance()->getSerialPort();
    myQmlRegisterType();
    // Once per process: a second viewer uses the same type.
    static const int registered = qmlRegisterType<O_OApplicationPLCHistory>(
        "O_OApplicationPLCHistory", 1, 0, "O_OApplicationPLCHistory");
    Q_UNUSED(registered);
    window = new QuickWindow;
    page = loadRootDocument<O_OApplicationPLCHistory>(
        window, tr("Ink-jet history", "历史记录"), QStringLiteral("qrc:/ApplicationPLCHistoryQml.qml"));
    if (page)
        page->device = this;
    connectUi();

    reconnectTimer = new QTimer(this);
    socket = new QTcpSocket(this);
    tcpComAdmin = new QtComAdmin(this);
    connect(tcpComAdmin, &QtComAdmin::write, socket, [this](const QByteArray& bytes) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write(bytes);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this] { tcpComAdmin->receive(socket->readAll()); });
    connect(socket, &QTcpSocket::connected, this, &ApplicationPLCHistory::onConnected);
    connect(socket, &QTcpSocket::disconnected, this, &ApplicationPLCHistory::onDisconnected);
    // A refused or unreachable first attempt never emits disconnected: it is
    // retried on the same beat.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            return;
        if (!reconnectTimer->isActive())
            reconnectTimer->start(inkJetReconnectMs);
        // Said where the status is, unless an open serial port is the link
        // the user chose: its state is the one that line shows.
        if (!serialOpen())
            setText(unreachableText(inkJetHost, inkJetPort, inkJetReconnectMs));
    });
    connect(reconnectTimer, &QTimer::timeout, this, &ApplicationPLCHistory::reconnect);
    socket->connectToHost(inkJetHost, inkJetPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

ApplicationPLCHistory::~ApplicationPLCHistory()
{
    pollTimer.stop();
    reconnectTimer->stop();
    socket->abort();
    delete window;
}

void ApplicationPLCHistory::connectUi()
{
    connect(&pollTimer, &QTimer::timeout, this, &ApplicationPLCHistory::poll);
    if (page && page->open)
        connect(page->open, &QQuickAbstractButton::clicked, this, &ApplicationPLCHistory::pressOpen);
}

QString ApplicationPLCHistory::statusText() const
{
    return page && page->text ? page->text->text() : QString();
}

QString ApplicationPLCHistory::connectedText(const QString& host)
{
    return tr("Connected to %1", "已连接%1").arg(host);
}

QString ApplicationPLCHistory::disconnectedText(const QString& host)
{
    return tr("Disconnected from %1", "已断开%1").arg(host);
}

QString ApplicationPLCHistory::unreachableText(const QString& host, quint16 port, int retryMs)
{
    return tr("The PLC at %1:%2 cannot be reached: trying again every %3 s",
              "无法连接PLC %1:%2: 每%3秒重试一次")
        .arg(host)
        .arg(port)
        .arg(QLocale::c().toString(retryMs / 1000.0, 'g', 3));
}

QString ApplicationPLCHistory::serialOpenedText()
{
    return tr("Serial port open", "串口已打开");
}

QString ApplicationPLCHistory::serialClosedText()
{
    return tr("Serial port not open", "串口未打开");
}

void ApplicationPLCHistory::setText(const QString& text)
{
    if (page && page->text)
        page->text->setText(text);
}

void ApplicationPLCHistory::onConnected()
{
    reconnectTimer->stop();
    setText(connectedText(inkJetHost));
    // The network link takes over from an open serial port: the port goes
    // back, so that another tool can open it and the open button's "Open"
    // is true.
    if (serialPort)
        releaseSerial();
    setCommunicationMode(TCP);
    // A press now opens the chosen port again, in place of the network link.
    if (page)
        showToolPortWord(page->open, false);
    priorityGroup = tcpComAdmin->addDevices(0, this);
    priorityGroup->set_intervalTime(inkJetRequestMs);
    qtComAdmin = tcpComAdmin;
    tcpComAdmin->setCurrentIndex(0);
    readRecord();
    readLevels();
    pollTimer.start();
}

void ApplicationPLCHistory::onDisconnected()
{
    reconnectTimer->start(inkJetReconnectMs);
    setText(disconnectedText(inkJetHost));
}

void ApplicationPLCHistory::reconnect()
{
    socket->abort();
    socket->connectToHost(inkJetHost, inkJetPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void ApplicationPLCHistory::pressOpen()
{
    if (serialOpen())
        closeSerial();
    else
        openSerial();
}

bool ApplicationPLCHistory::serialOpen() const
{
    return communicationMode == SerialPortPoint && priorityGroup;
}

void ApplicationPLCHistory::showSerialState(bool open)
{
    setText(open ? serialOpenedText() : serialClosedText());
    if (page)
        showToolPortWord(page->open, open);
}

// The link goes: the port manager frees the port once no device is served
// there (its destructor), and the viewer reads nothing until it is opened
// again or the PLC's network link comes back.
void ApplicationPLCHistory::closeSerial()
{
    pollTimer.stop();
    releaseSerial();
    showSerialState(false);
}

void ApplicationPLCHistory::releaseSerial()
{
    delete serialPort;
    serialPort = nullptr;
    priorityGroup = nullptr;
    qtComAdmin = nullptr;
}

void ApplicationPLCHistory::openSerial()
{
    if (!page || !page->comboBox)
        return;
    const QString name = page->comboBox->currentText();
    if (name.isEmpty())
        return;
    setCommunicationMode(SerialPortPoint);
    serialPort->setPointCom(name, QStringLiteral("115200"), QStringLiteral("8"), QStringLiteral("N"),
                            QStringLiteral("1"));
    O_OComCreator::instance()->getSerialPort();
    pollTimer.start();
}

void ApplicationPLCHistory::poll()
{
    if (communicationMode != TCP) {
        // The port manager opens the port and hands the group over later:
        // said once it has; a port opened again finds its group as it was.
        const bool open = serialOpen();
        if (open != (statusText() == serialOpenedText()))
            showSerialState(open);
        if (priorityGroup && priorityGroup->overtime != responseTimeout)
            priorityGroup->set_overtime(responseTimeout);
    } else {
        // No link, nothing sent: the reconnection starts the reading again.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (priorityGroup && priorityGroup->overtime != responseTimeout)
            priorityGroup->set_overtime(responseTimeout);
    }
    readRecord();
    readLevels();
}

// One record a read, its nine registers only: a PLC that maps only the
// records, or limits the registers of a read, answers nothing larger.
void ApplicationPLCHistory::readRecord()
{
    if (communicationMode == TCP)
        getWordTCP(History, recordAddress, recordRegisters);
    else
        getWord(History, recordAddress, recordRegisters);
}

void ApplicationPLCHistory::readLevels()
{
    if (communicationMode == TCP)
        getWordTCP(Water, levelRegister, recordRegisters);
    else
        getWord(Water, levelRegister, recordRegisters);
}

void ApplicationPLCHistory::dealWithDatas()
{
    dealWithModbus();
}

void ApplicationPLCHistory::createCondition()
{
    createModbusCondition();
}

void ApplicationPLCHistory::dealWithModbus03()
{
    if (!currentSenders)
        return;
    const QList<unsigned short> words = convertToUShorts();
    if (currentSenders->name1 == Water) {
        // The level read stays queued and comes round again after the others.
        currentFinished = Senders::MoveToLastAndWrite;
        if (page && words.size() == recordRegisters) {
            for (int i = 0; i < 8; ++i)
                emit page->setWater(i, words.at(i));
        }
        return;
    }
    if (currentSenders->name1 != History || words.size() != recordRegisters || !takeRecord(words))
        return;
    // The next slot is read at once, up to the wrap; slot 0 waits for the
    // next tick.
    if (recordAddress != firstRecord)
        readRecord();
    pollTimer.start();
}

void ApplicationPLCHistory::dealWithModbusException(int function, int code)
{
    O_ODeviceModbus::dealWithModbusException(function, code);
    if (!currentSenders)
        return;
    const bool history = currentSenders->name1 == History;
    const int first = history ? recordAddress : levelRegister;
    const QString what = history ? tr("the history record at register %1", "寄存器%1的历史记录").arg(first)
                                 : tr("the ink levels at register %1", "寄存器%1的墨位").arg(first);
    RootMessageLine::say(window, tr("The PLC refused to read %1 (Modbus exception %2)", "PLC拒绝读取%1(Modbus异常%2)")
                                     .arg(what)
                                     .arg(code));
}

// True when the record was new and the viewer moved on to the next slot.
bool ApplicationPLCHistory::takeRecord(const QList<unsigned short>& w)
{
    const QDate date(w.at(0) + 2000, w.at(1), w.at(2));
    const QTime time(w.at(3), w.at(4), w.at(5));
    if (!date.isValid() || !time.isValid()) {
        if (!pollTimer.isActive())
            pollTimer.start();
        return false;
    }
    const QDateTime at(date, time, Qt::LocalTime);
    // A PLC whose clock ran far ahead: taken as the newest, such a record
    // would hold every later one back as a record of the ring's previous
    // pass. It is passed over, not drawn, and the newest mark stays.
    const bool future = at > clockNow().addSecs(futureToleranceSeconds);
    if (future) {
        refuseFutureRecord(at);
    } else {
        // The slot still holds a record of the ring's previous pass: wait here.
        if (at < newestRecord)
            return false;
        newestRecord = at;
        const int kind = w.at(6);
        drawRecord(kind, at, w);
        forgetOld();
        if (kind == 0)
            return false;
    }
    recordAddress += recordStride;
    if (recordAddress > lastRecord)
        recordAddress = firstRecord;
    return true;
}

void ApplicationPLCHistory::refuseFutureRecord(const QDateTime& at)
{
    RootMessageLine::say(window, tr("The history record at register %1 is dated %2, more than a day after this "
                                    "computer's clock: not drawn",
                                    "寄存器%1的历史记录日期为%2,晚于本机时钟一天以上:未绘制")
                                     .arg(recordAddress)
                                     .arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}

// One record's points by its kind: values of kinds 4, 6, 7, 8 and 10 are
// kept for the hover; a reading redraws the set point last seen beside it.
void ApplicationPLCHistory::drawRecord(int kind, const QDateTime& at, const QList<unsigned short>& w)
{
    if (!page)
        return;
    const QDateTime from = at.addSecs(-360);
    const double byteValue = qint8(w.at(8) & 0xFF) / 10.0;
    const double longValue = qint32((quint32(w.at(7)) << 16) | w.at(8)) / 10.0;
    switch (kind) {
    case 4:
        emit page->appendPressure(from, at, byteValue);
        keep(pressures, at, byteValue);
        if (pressureSettingSeen)
            emit page->appendPressureSetting(from, at, pressureSetting);
        break;
    case 5:
        pressureSetting = byteValue;
        pressureSettingSeen = true;
        emit page->appendPressureSetting(from, at, byteValue);
        break;
    case 6:
        emit page->appendAmbientHumidity(from, at, longValue);
        keep(humidities, at, longValue);
        break;
    case 7:
        emit page->appendAmbientTemp(from, at, longValue);
        keep(ambientTemps, at, longValue);
        break;
    case 8:
        emit page->appendInkBoxTemp(from, at, longValue);
        keep(inkBoxTemps, at, longValue);
        if (inkBoxSettingSeen)
            emit page->appendInkBoxTempSetting(from, at, inkBoxSetting);
        break;
    case 9:
        inkBoxSetting = longValue;
        inkBoxSettingSeen = true;
        emit page->appendInkBoxTempSetting(from, at, longValue);
        break;
    case 10:
        emit page->appendInkBucketTemp(from, at, w.at(7) / 10.0);
        keep(inkBucketTemps, at, w.at(7) / 10.0);
        break;
    default:
        break;
    }
}

void ApplicationPLCHistory::keep(QMap<qint64, double>& values, const QDateTime& time, double value)
{
    values.insert(time.toSecsSinceEpoch(), value);
}

void ApplicationPLCHistory::forgetOld()
{
    const qint64 oldest = newestRecord.toSecsSinceEpoch() - keptSeconds;
    for (QMap<qint64, double>* values : {&ambientTemps, &pressures, &inkBoxTemps, &inkBucketTemps, &humidities}) {
        while (!values->isEmpty() && values->firstKey() < oldest)
            values->erase(values->begin());
    }
}

// The hover of a chart: only a stored record's own second shows a label.
void ApplicationPLCHistory::hover(const QMap<qint64, double>& values, double x, ShowLabel show, HideLabel hide)
{
    if (!page)
        return;
    const qint64 second = qint64(std::trunc(x / 1000));
    const auto found = values.constFind(second);
    if (found != values.constEnd())
        emit(page->*show)(double(second) * 1000, found.value());
    else
        emit(page->*hide)();
}

void ApplicationPLCHistory::checkAmbientData(double x)
{
    hover(ambientTemps, x, &O_OApplicationPLCHistory::showAmbientLabel, &O_OApplicationPLCHistory::hideAmbientLabel);
}

void ApplicationPLCHistory::checkPressureData(double x)
{
    hover(pressures, x, &O_OApplicationPLCHistory::showPressureLabel, &O_OApplicationPLCHistory::hidePressureLabel);
}

void ApplicationPLCHistory::checkInkBoxData(double x)
{
    hover(inkBoxTemps, x, &O_OApplicationPLCHistory::showInkBoxLabel, &O_OApplicationPLCHistory::hideInkBoxLabel);
}

void ApplicationPLCHistory::checkInkBucketData(double x)
{
    hover(inkBucketTemps, x, &O_OApplicationPLCHistory::showInkBucketLabel,
          &O_OApplicationPLCHistory::hideInkBucketLabel);
}

void ApplicationPLCHistory::checkHumidityData(double x)
{
    hover(humidities, x, &O_OApplicationPLCHistory::showHumidityLabel, &O_OApplicationPLCHistory::hideHumidityLabel);
}
