// The serial-port creator over real pseudo-terminals: names and settings,
// opening under a flag, handing ports over, devices per port, unplugging,
// the messages said once per change, and the search over candidate settings.

#include "EventWait.h"
#include "ModbusSim.h"
#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OSerialPortCreator.h"
#include "PtyPair.h"
#include "WaitLimit.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Scans and the watchdog run on these instead of seconds.
constexpr int fastScan = 40;
// Milliseconds a probe waits at a speed the far end does not use. No reply is expected there, so
// this is simply how long a wrong candidate holds up the search.
constexpr int probeTimeout = 120;
// For a request that must be answered: far beyond a reply over a
// pseudo-terminal, so a loaded machine does not turn the answer into a miss.
constexpr int answerTimeout = 2000;
// Where nothing is at the far end at all, only the time-out ends a try.
constexpr int silentTimeout = 20;

// Takes the first argument of each recorded signal, which for `message` is its text. A signal
// recorded without arguments gives an empty string, because value(0) does not fail on a short
// list.
QStringList texts(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& call : spy)
        list << call.value(0).toString();
    return list;
}

// Matching by prefix lets a test leave the tail of a message open, such as what follows the
// settings in a failed opening.
int countStartingWith(const QSignalSpy& spy, const QString& prefix)
{
    int n = 0;
    for (const QString& text : texts(spy))
        n += text.startsWith(prefix) ? 1 : 0;
    return n;
}

// For messages that begin with the port's name, so that the telling words stand in the middle or
// at the end, as in "<port> No devices found".
int countContaining(const QSignalSpy& spy, const QString& part)
{
    int n = 0;
    for (const QString& text : texts(spy))
        n += text.contains(part) ? 1 : 0;
    return n;
}

// A serial adapter that can be pulled out and put back under the same name:
// the name is a link to the slave of a pseudo-terminal whose master stands for
// the adapter. Closing the master hangs up the slave, as an unplugged USB
// adapter does.
class PluggablePort
{
public:
    // Plugging in can fail when no pseudo-terminal is to be had. The constructor cannot report
    // that, so a test asks isPlugged() before it relies on the adapter.
    PluggablePort() { plugIn(); }
    ~PluggablePort() { unplug(); }

    // The path stays the same over unplugging and plugging in, while the slave behind it may get
    // another number each time. The creator therefore sees one port that goes and comes back.
    QString name() const { return dir.filePath(QStringLiteral("ttyKV0")); }
    bool isPlugged() const { return master >= 0; }

    // Does nothing while plugged in: a second openpty would overwrite `master`, and the first
    // descriptor could no longer be closed.
    void plugIn()
    {
        if (master >= 0)
            return;
        int slave = -1;
        char path[128] = {};
        termios raw{};
        // Raw mode keeps the terminal from echoing or translating bytes, which would alter binary
        // frames.
        cfmakeraw(&raw);
        if (::openpty(&master, &slave, path, &raw, nullptr) != 0) {
            // Keeps the rule that `master` is -1 whenever no adapter is present; isPlugged() and
            // unplug() both go by it.
            master = -1;
            return;
        }
        ::close(slave);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        // QFile::link does not replace an existing name, so a leftover link has to go first or the
        // name would still lead to the old slave.
        QFile::remove(name());
        QFile::link(QString::fromLocal8Bit(path), name());
    }

    void unplug()
    {
        if (master < 0)
            return;
        ::close(master);
        // Makes a second call harmless: the destructor unplugs again after a test has done so, and
        // by then the old descriptor number may belong to another file.
        master = -1;
        QFile::remove(name());
    }

private:
    // Removed after the destructor's body has run, so the link is taken out of the directory while
    // the directory still exists.
    QTemporaryDir dir;
    int master = -1;
};

// Answers a Modbus 03 read on its own line; without an answer it gives up
// after its request's time-out.
class ProbeDevice : public O_ODeviceModbusPlus
{
public:
    // Wraps the fixed time-out in a function, so both constructors share the one connection made
    // below.
    explicit ProbeDevice(int timeout = probeTimeout) : ProbeDevice([timeout] { return timeout; }) {}
    // The time-out asked afresh at each attempt.
    explicit ProbeDevice(const std::function<int()>& timeout)
    {
        // The time-out is asked for at the moment the link is up, not when the probe is built.
        // timeoutAt() needs this: it reads the port's speed, which changes from candidate to
        // candidate. One read is sent per connection, so a search that reaches the right speed
        // once leaves one request at the slave.
        connect(this, &O_ODevice::connected, this, [this, timeout](bool isConnected) {
            if (isConnected)
                writeSender(get03(UShort, QStringLiteral("probe"), 0, 1, timeout(), 0, O_OSender::Recycle));
        });
    }
    // The values read are not looked at. That a reply was taken in at all shows that the settings
    // are right, and going online is what the search waits for.
    void dealWithModbus03() override { set_isOnline(true); }
};

// A probe that judges every line it is bound to as "not my device" at once.
class RefusingProbe : public O_ODevice
{
public:
    // Emits isOnlineChanged without having set the state to online, so the listener finds the
    // probe offline and takes the signal as a refusal. It comes from inside the handler of
    // `connected`, without waiting for a time-out.
    RefusingProbe()
    {
        connect(this, &O_ODevice::connected, this, [this](bool isConnected) {
            if (isConnected) {
                ++attempts;
                emit isOnlineChanged();
            }
        });
    }
    // Counts the lines the probe was bound to, which shows how many candidates were really tried
    // even though each was refused at once.
    int attempts = 0;
};

} // namespace

// The creator lives in the test's own thread here, so calls to it take effect before they return.
// Scans by timer, replies and time-outs need the event loop, and those are the places where a test
// waits with one of the WAIT macros.
class tst_SerialPortCreator : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() by name around each test function and each data row, so
    // flags, ports and timers do not carry over from one row to the next.
    void init();
    void cleanup();

    void portNames_data();
    void portNames();
    void settings_data();
    void settings();

    void openAppliesFlagSettings();
    void openFailureIsSaidOnce();
    void handOverToSameFlagNeitherScansNorReopens();
    void handOverToEmptyFlagClosesAndDetaches();
    void devicesStayWithTheirPort();
    void rebindingDetachesOnlyThatPortsDevices();
    void formsTakingPortDetachItsHolder();
    void addDeviceChecks_data();
    void addDeviceChecks();
    void zombieKeepsBindingClearDetaches();
    void unpluggedPortIsReopened();

    void scanFiltersLuatPorts_data();
    void scanFiltersLuatPorts();
    void searchFindsDeviceAtSecondCandidate();
    void unansweredPassIsSaidOnce();
    void timesReleasesPortAfterPasses();
    void refusingProbeCountsAsFailedAttempt();
    void staleOnlineProbeIsReset();
    void stopSearchReleasesOtherPortsOfFlag();

private:
    // Owned by the fixture and deleted in cleanup(). Devices and pseudo-terminals are locals of
    // the tests and go first, so the creator has to cope with devices destroyed while it still
    // lives.
    O_OSerialPortCreator* creator = nullptr;
    // What the next scan will find. The lister set in init() reads this member at each call, so a
    // change here is seen without setting the lister again.
    QList<O_OSerialPortCreator::PortEntry> ports;

    // A probe's time-out on `com`: long at `baud`, the slave's speed, where
    // the request must be answered; short at the others, where the garbled
    // request goes unanswered and its time-out is waited out.
    std::function<int()> timeoutAt(const QString& com, qint32 baud) const
    {
        // The port is looked up on each call because the tests build their probe before the port
        // is set up; until then the pointer is null and the short time-out applies. With `baud`
        // 9600, a try at 115200 gets 120 ms and the one at 9600 gets 2000 ms.
        return [this, com, baud] {
            const QSerialPort* port = creator->getSerialPort(com);
            return port && port->baudRate() == baud ? answerTimeout : probeTimeout;
        };
    }

    // Replaces the whole list rather than adding to it. The description carries no LUAT text, so
    // the scan's filter lets these ports through.
    void offer(const QStringList& names)
    {
        ports.clear();
        for (const QString& name : names)
            ports.append({name, QStringLiteral("pseudo-terminal")});
    }
    // For ports that are already set up: the callers follow the returned pointer without checking
    // it.
    O_OSerialPortCreator::O_OSerialPortData* dataOf(const QString& com) const
    {
        return creator->serialPortDatas.value(creator->getSerialPort(com));
    }
    // Looks the flag up without creating it. An unknown name gives null, which addDeviceChecks()
    // uses to show that adding a device does not bring a flag into being.
    O_OSerialPortFlagData* flag(const QString& name) const { return creator->serialPortFlagDatas.value(name); }
};

// The list starts empty, and the lister and the short interval are in place before
// creator->init(), so whatever that call starts already works with them instead of the machine's
// real ports.
void tst_SerialPortCreator::init()
{
    ports.clear();
    creator = new O_OSerialPortCreator;
    creator->setPortLister([this] { return ports; });
    creator->setScanInterval(fastScan);
    creator->init();
}

// Runs after the test function has returned, also when a check in it failed, so a failing test
// does not leave its creator scanning during the next one.
void tst_SerialPortCreator::cleanup()
{
    delete creator;
    creator = nullptr;
}

// ---------------------------------------------------------------- names, settings

void tst_SerialPortCreator::portNames_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("error");

    QTest::newRow("bare number becomes COM") << "3" << true << "COM3" << QString();
    QTest::newRow("lower-case prefix with leading blank") << " com12" << true << "COM12" << QString();
    QTest::newRow("mixed-case prefix") << "Com3" << true << "COM3" << QString();
    QTest::newRow("trailing blank trimmed") << "COM3 " << true << "COM3" << QString();
    QTest::newRow("linux usb name unchanged") << "ttyUSB0" << true << "ttyUSB0" << QString();
    QTest::newRow("linux acm name unchanged") << "ttyACM0" << true << "ttyACM0" << QString();
    QTest::newRow("pseudo-terminal path unchanged") << "/dev/pts/7" << true << "/dev/pts/7" << QString();
    // The result column stays empty for rejected names, because portNames() then compares with the
    // given text instead.
    QTest::newRow("empty rejected") << "" << false << QString()
                                    << "Error:Failed to set serial port,COM cannot be empty!";
    QTest::newRow("blanks only rejected") << "   " << false << QString()
                                          << "Error:Failed to set serial port,COM cannot be empty!";
    // Not empty, so it passes the first check and is refused by the second: the prefix is there
    // but no number follows. "com12" passes both.
    QTest::newRow("prefix without number rejected") << "com" << false << QString() << "Error:COM name does not match!";
}

void tst_SerialPortCreator::portNames()
{
    QFETCH(QString, given);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    QFETCH(QString, error);

    QSignalSpy messages(creator, &O_OComCreatorBase::message);
    // A copy, because checkComName() rewrites its argument when it accepts the name: "3" goes in
    // and "COM3" comes out.
    QString name = given;
    QCOMPARE(creator->checkComName(name), accepted);
    if (accepted) {
        QCOMPARE(name, result);
        QCOMPARE(messages.count(), 0);
    } else {
        // A refused name comes back untouched, blanks included: "   " is still three blanks and
        // not a trimmed, empty string.
        QCOMPARE(name, given);
        QCOMPARE(texts(messages), QStringList{error});
    }
}

void tst_SerialPortCreator::settings_data()
{
    QTest::addColumn<QStringList>("given"); // baud, data bits, parity, stop bits
    QTest::addColumn<QList<int>>("stored"); // starting from 19200 7 O 2
    QTest::addColumn<QString>("error");

    // The messages begin with the flag's name and no separator, so the leading F is the flag "F"
    // set up in settings().
    const QString parityError = QStringLiteral(
        "FError:Failed to set serial port,Check bit format is N: no check E: even check O: odd check!");
    const QString stopError = QStringLiteral("FError:Failed to set serial port,Stop bit only has 1 or 2!");

    // Parity is stored with the numbers of QSerialPort::Parity: 0 none, 2 even, 3 odd. That is why
    // the text "2" means even and why "1" is refused further down.
    QTest::newRow("all accepted") << QStringList{"9600", "8", "N", "1"} << QList<int>{9600, 8, 0, 1} << QString();
    QTest::newRow("parity Even") << QStringList{"9600", "8", "Even", "1"} << QList<int>{9600, 8, 2, 1} << QString();
    QTest::newRow("parity 2 is even") << QStringList{"9600", "8", "2", "1"} << QList<int>{9600, 8, 2, 1} << QString();
    QTest::newRow("parity 0 is none") << QStringList{"9600", "8", "0", "1"} << QList<int>{9600, 8, 0, 1} << QString();
    QTest::newRow("parity Odd") << QStringList{"9600", "8", "Odd", "2"} << QList<int>{9600, 8, 3, 2} << QString();
    QTest::newRow("texts with blanks trimmed")
        << QStringList{" 9600 ", "8 ", " E", " 1 "} << QList<int>{9600, 8, 2, 1} << QString();
    // The values are taken in the order baud and data bits, parity, stop bits, and the first bad
    // one ends the call. From 19200 7 O 2, the texts 9600 8 e 1 leave 9600 8 3 2: the valid stop
    // bit "1" is not reached.
    QTest::newRow("lower-case e rejected, baud and bits kept")
        << QStringList{"9600", "8", "e", "1"} << QList<int>{9600, 8, 3, 2} << parityError;
    QTest::newRow("parity 1 rejected") << QStringList{"9600", "8", "1", "1"} << QList<int>{9600, 8, 3, 2} << parityError;
    // Parity comes before the stop bits, so E is already stored as 2 when "3" is refused; the last
    // 2 is the old stop bit value.
    QTest::newRow("stop 3 rejected, parity kept")
        << QStringList{"9600", "8", "E", "3"} << QList<int>{9600, 8, 2, 2} << stopError;
    QTest::newRow("stop 1.5 rejected") << QStringList{"9600", "8", "N", "1.5"} << QList<int>{9600, 8, 0, 2} << stopError;
    QTest::newRow("baud not a number changes nothing")
        << QStringList{"fast", "8", "N", "1"} << QList<int>{19200, 7, 3, 2}
        << "FError:Failed to set serial port,Baud rate must be a positive number!";
    QTest::newRow("baud zero changes nothing")
        << QStringList{"0", "8", "N", "1"} << QList<int>{19200, 7, 3, 2}
        << "FError:Failed to set serial port,Baud rate must be a positive number!";
    // Baud rate and data bits are both checked before either is stored, so the valid 9600 is
    // dropped together with "eight" and the old 19200 7 stays.
    QTest::newRow("data bits not a number changes nothing")
        << QStringList{"9600", "eight", "N", "1"} << QList<int>{19200, 7, 3, 2}
        << "FError:Failed to set serial port,Data bits only has 5, 6, 7 or 8!";
    QTest::newRow("data bits out of range changes nothing")
        << QStringList{"9600", "9", "N", "1"} << QList<int>{19200, 7, 3, 2}
        << "FError:Failed to set serial port,Data bits only has 5, 6, 7 or 8!";
}

void tst_SerialPortCreator::settings()
{
    QFETCH(QStringList, given);
    QFETCH(QList<int>, stored);
    QFETCH(QString, error);

    // Gives the flag known values that differ from those in the rows, so a field left alone can be
    // told from one that was set. The spy comes after it and hears the second call only.
    creator->setSerialPortB("F", "19200", "7", "O", "2");
    QSignalSpy messages(creator, &O_OComCreatorBase::message);
    creator->setSerialPortB("F", given[0], given[1], given[2], given[3]);
    const O_OSerialPortFlagData* f = flag("F");
    QCOMPARE((QList<int>{f->baudRate, f->dataBits, f->parity, f->stopBits}), stored);
    QCOMPARE(texts(messages), error.isEmpty() ? QStringList() : QStringList{error});

    // A candidate is read by the same rules; a rejected one is not added.
    creator->addSerialPortSearchB("S", given[0], given[1], given[2], given[3]);
    // The flag "S" comes into being and is in mode 1 even when its one candidate is refused; only
    // the list of candidates stays empty.
    QCOMPARE(flag("S")->serialPortInfos.size(), error.isEmpty() ? 1 : 0);
    QCOMPARE(flag("S")->mode, 1);
}

// ---------------------------------------------------------------- opening

void tst_SerialPortCreator::openAppliesFlagSettings()
{
    PtyPair pair;
    QVERIFY2(pair.isOpen(), qPrintable(pair.errorString()));
    offer({pair.pathA()});
    O_ODeviceModbusPlus device;
    QSignalSpy messages(creator, &O_OComCreatorBase::message);

    creator->setSerialPortB("F", "19200", "8", "E", "1");
    creator->addDeviceB("F", &device);
    // No port carries the flag yet, so the device is on the flag's list but has no link. It gets
    // one when the port is opened under that flag.
    QVERIFY(!device.comAdminPlus);
    creator->switchSerialPortFlag(pair.pathA(), "F", -1);

    QSerialPort* port = creator->getSerialPort(pair.pathA());
    QVERIFY(port && port->isOpen());
    QCOMPARE(pair.baudRate(0), 19200);
    QCOMPARE(port->parity(), QSerialPort::EvenParity);
    QCOMPARE(flag("F")->status, int(O_OSerialPortCreator::Open));
    QCOMPARE(device.comAdminPlus, dataOf(pair.pathA())->comAdminPlus);
    // Compares the whole list, so an extra message or another order fails as well: the port is
    // reported as detected before it is reported as opened.
    QCOMPARE(texts(messages), (QStringList{"Port detected:" + pair.pathA(),
                                           "Successfully opened the serial port:" + pair.pathA() + " 19200 8 E 1"}));
    QCOMPARE(creator->getSerialPortFlag(pair.pathA()), QString("F"));
    QVERIFY(creator->compareSerialPortFlag(pair.pathA(), "F"));
    QVERIFY(!creator->compareSerialPortFlag(pair.pathA(), "G"));
    // A port that was never set up gives an empty flag, yet comparing it with the empty flag is
    // false. Code that must tell an unknown port from a released one cannot go by
    // getSerialPortFlag() alone.
    QVERIFY(creator->getSerialPortFlag("/dev/never-set-up").isEmpty());
    QVERIFY(!creator->compareSerialPortFlag("/dev/never-set-up", ""));

    // The device's requests reach the far end of the line.
    QSerialPort far;
    // The far end needs the same speed and parity as the flag, or the bytes would not arrive as
    // they were sent.
    far.setPortName(pair.pathB());
    far.setBaudRate(19200);
    far.setParity(QSerialPort::EvenParity);
    QVERIFY(far.open(QIODevice::ReadWrite));
    device.writeSender(device.get03(O_ODevice::UShort, "n", 0x10, 2, 1000, 0, O_OSender::Recycle));
    // A read request is 8 bytes: station 01, function 03, address 0010, count 0002, and two bytes
    // of checksum, which byteCRC16 appends to the six given in the next check.
    WAIT_COMPARE_WITHIN(far.bytesAvailable() + 0, qint64(8), TestSupport::hangLimitMs);
    QCOMPARE(far.readAll(), O_O::byteCRC16(QByteArray::fromHex("010300100002")));

    // A later scan of an open port rebinds quietly.
    messages.clear();
    creator->getSerialPortInfo();
    QCOMPARE(messages.count(), 0);
}

void tst_SerialPortCreator::openFailureIsSaidOnce()
{
    QTemporaryDir dir;
    PtyPair pair;
    // Nothing exists under this name yet, though the lister offers it, so opening fails until the
    // link is made below.
    const QString name = dir.filePath("ttyLate0");
    offer({name});
    QSignalSpy messages(creator, &O_OComCreatorBase::message);

    creator->setSerialPortB("F", "9600", "8", "N", "1");
    creator->switchSerialPortFlag(name, "F", -1);
    // With the attempt made by the hand-over this gives four failures in a row, against one error
    // message expected.
    for (int scan = 0; scan < 3; ++scan)
        creator->getSerialPortInfo();
    QCOMPARE(flag("F")->status, int(O_OSerialPortCreator::OpenFailed));
    QCOMPARE(countStartingWith(messages, "Port detected:" + name), 1);
    // The text ends with the blank after the settings; what the message says after that is left
    // out of the comparison.
    QCOMPARE(countStartingWith(messages, "Error:Serial port cannot be opened:" + name + " 9600 8 N 1 "), 1);
    QCOMPARE(messages.count(), 2);

    // The adapter appears: the next scan opens it.
    QVERIFY(QFile::link(pair.pathA(), name));
    // No scan is called here: the creator's own timer has to come round and find the port, so the
    // wait also shows that a failed opening does not end the scanning.
    WAIT_VERIFY_WITHIN(creator->getSerialPort(name)->isOpen(), TestSupport::hangLimitMs);
    QCOMPARE(countStartingWith(messages, "Successfully opened the serial port:" + name), 1);
    QCOMPARE(flag("F")->status, int(O_OSerialPortCreator::Open));
}

void tst_SerialPortCreator::handOverToSameFlagNeitherScansNorReopens()
{
    PtyPair pair;
    offer({pair.pathA()});
    creator->addSerialPortSearchB("S", "9600", "8", "N", "1");
    creator->setSerialPortB("F", "9600", "8", "N", "1");
    creator->switchSerialPortFlag(pair.pathA(), "F", -1);
    QSerialPort* port = creator->getSerialPort(pair.pathA());
    QVERIFY(port->isOpen());
    // Stopped by hand so that the last check means something: if the timer runs at the end, the
    // hand-over started it.
    creator->searchTimer->stop();

    O_OSerialPortFlagData* f = flag("F");
    // Values a fresh hand-over would not leave behind, so that the reset can be seen.
    f->count = 5;
    f->index = 2;
    QSignalSpy discovered(creator, &O_OSerialPortCreator::discoverSerialPort);
    QSignalSpy messages(creator, &O_OComCreatorBase::message);
    creator->switchSerialPortFlag(pair.pathA(), "F", 7);
    // The pass counter goes from 5 to 0, the candidate index from 2 to 0, and the limit of passes
    // takes the new 7. The status also returns to 0 although the port stays open.
    QCOMPARE((QList<int>{f->count, f->times, f->index, f->status}), (QList<int>{0, 7, 0, 0}));
    QVERIFY(port->isOpen());
    // A scan that finds ports announces them through this signal, so a count of 0 shows that no
    // scan took place.
    QCOMPARE(discovered.count(), 0);
    QCOMPARE(messages.count(), 0);
    QVERIFY(!creator->searchTimer->isActive());
}

void tst_SerialPortCreator::handOverToEmptyFlagClosesAndDetaches()
{
    PtyPair pair;
    offer({pair.pathA()});
    O_ODeviceModbusPlus device;
    creator->setSerialPortB("F", "9600", "8", "N", "1");
    creator->addDeviceB("F", &device);
    creator->switchSerialPortFlag(pair.pathA(), "F", -1);
    QSerialPort* port = creator->getSerialPort(pair.pathA());
    QVERIFY(port->isOpen());
    QVERIFY(device.comAdminPlus);

    // The empty flag is how a port is released: it is closed and its devices lose their link, but
    // the creator still knows the port and keeps the same QSerialPort object.
    creator->switchSerialPortFlag(pair.pathA(), "", 1);
    QVERIFY(!port->isOpen());
    QVERIFY(!device.comAdminPlus);
    QVERIFY(creator->isContains(pair.pathA()));
    QVERIFY(creator->getSerialPortFlag(pair.pathA()).isEmpty());
    // A scan reopens closed ports that carry a flag, so this one must be passed over because its
    // flag is empty.
    creator->getSerialPortInfo();
    QVERIFY(!port->isOpen());

    // The port can be taken again.
    creator->switchSerialPortFlag(pair.pathA(), "F", -1);
    // The device was not added a second time: it stayed on the list of "F" and is bound again when
    // the port returns to that flag.
    QVERIFY(port->isOpen());
    QCOMPARE(device.comAdminPlus, dataOf(pair.pathA())->comAdminPlus);
}

// Two ports under the one flag of the QML forms: each device is served on the
// port it was added for, whichever port was opened last.
void tst_SerialPortCreator::devicesStayWithTheirPort()
{
    PtyPair first, second;
    offer({first.pathA(), second.pathA()});
    O_ODeviceModbusPlus one, two;

    // Setting a port by name, without a flag, puts it under "Qml". Both ports share that flag, yet
    // they keep different speeds and devices.
    creator->setSerialPort(first.pathA(), "9600", "8", "N", "1");
    creator->addDevice(first.pathA(), &one);
    creator->setSerialPort(second.pathA(), "19200", "8", "N", "1");
    creator->addDevice(second.pathA(), &two);
    for (int scan = 0; scan < 2; ++scan)
        creator->getSerialPortInfo();

    QVERIFY(creator->getSerialPort(first.pathA())->isOpen());
    QVERIFY(creator->getSerialPort(second.pathA())->isOpen());
    QCOMPARE(one.comAdminPlus, dataOf(first.pathA())->comAdminPlus);
    QCOMPARE(two.comAdminPlus, dataOf(second.pathA())->comAdminPlus);
    // Both devices are on the one list, in the order they were added, so the list alone does not
    // tell which port a device belongs to.
    QCOMPARE(flag("Qml")->devices, (QList<O_ODevice*>{&one, &two}));
}

void tst_SerialPortCreator::rebindingDetachesOnlyThatPortsDevices()
{
    PtyPair first, second;
    offer({first.pathA(), second.pathA()});
    O_ODeviceModbusPlus one, two;
    creator->setSerialPort(first.pathA(), "9600", "8", "N", "1");
    creator->addDevice(first.pathA(), &one);
    creator->setSerialPort(second.pathA(), "9600", "8", "N", "1");
    creator->addDevice(second.pathA(), &two);
    creator->getSerialPortInfo();
    QVERIFY(one.comAdminPlus && two.comAdminPlus);

    creator->setSerialPortB("Other", "9600", "8", "N", "1");
    // Moves one of the two "Qml" ports to another flag. The second port keeps both the flag and
    // its device, which is why detaching must go by port and not by flag.
    creator->switchSerialPortFlag(first.pathA(), "Other", -1);
    QVERIFY(!one.comAdminPlus);
    QCOMPARE(two.comAdminPlus, dataOf(second.pathA())->comAdminPlus);
    QCOMPARE(creator->getSerialPortFlag(first.pathA()), QString("Other"));

    // Further scans do not bring the device back onto the port it lost.
    creator->getSerialPortInfo();
    QVERIFY(!one.comAdminPlus);
}

// The QML forms set their port up without handing it over; the page that
// held it must not go on writing to it with the forms' settings.
void tst_SerialPortCreator::formsTakingPortDetachItsHolder()
{
    PtyPair pair;
    offer({pair.pathA()});
    O_ODeviceModbusPlus held, form;
    creator->setSerialPortB("Page", "19200", "8", "E", "1");
    creator->addDeviceB("Page", &held);
    creator->switchSerialPortFlag(pair.pathA(), "Page", -1);
    // The link belongs to the port, not to a device: the same object serves `held`, then `form`,
    // then `held` again, and the comparisons below depend on that.
    O_OComAdminPlus* link = dataOf(pair.pathA())->comAdminPlus;
    QCOMPARE(held.comAdminPlus, link);

    creator->setSerialPort(pair.pathA(), "9600", "8", "N", "1");
    QVERIFY(!held.comAdminPlus);
    QCOMPARE(creator->getSerialPortFlag(pair.pathA()), QString("Qml"));
    creator->addDevice(pair.pathA(), &form);
    // The forms' device gets its link at once, because the port is already set up and open when it
    // is added.
    QCOMPARE(form.comAdminPlus, link);
    QCOMPARE(creator->getSerialPort(pair.pathA())->baudRate(), 9600);

    // The forms setting their own port again keep their devices.
    creator->setSerialPort(pair.pathA(), "9600", "8", "N", "1");
    QCOMPARE(form.comAdminPlus, link);
    QVERIFY(!held.comAdminPlus);

    // A hidden form keeps its binding only while the forms hold the port.
    creator->zombieDevice(&form);
    QCOMPARE(form.comAdminPlus, link);
    // `form` is no longer on any list after zombieDevice(), yet it must lose its link here, or two
    // devices of different owners would write to one line. `held` stayed on the list of "Page" and
    // gets its link back along with that flag's 19200.
    creator->switchSerialPortFlag(pair.pathA(), "Page", -1);
    QVERIFY(!form.comAdminPlus);
    QCOMPARE(held.comAdminPlus, link);
    QCOMPARE(creator->getSerialPort(pair.pathA())->baudRate(), 19200);
}

void tst_SerialPortCreator::addDeviceChecks_data()
{
    QTest::addColumn<int>("kind"); // 0 null, 1 not a device, 2 device twice
    QTest::addColumn<QString>("error");
    QTest::newRow("null device") << 0 << "FError:Failed to add device, device pointer is null!";
    QTest::newRow("not a device") << 1 << "FError:Failed to add device, The pointer passed in is not a device type!";
    QTest::newRow("same device twice kept once") << 2 << QString();
}

void tst_SerialPortCreator::addDeviceChecks()
{
    QFETCH(int, kind);
    QFETCH(QString, error);
    QObject plain;
    O_ODevice device;
    creator->setSerialPortB("F", "9600", "8", "N", "1");
    QSignalSpy messages(creator, &O_OComCreatorBase::message);
    QObject* given = kind == 0 ? nullptr : kind == 1 ? &plain : static_cast<QObject*>(&device);
    // Added twice on purpose: a wrong pointer is reported on both calls, while a valid device ends
    // up on the list once and nothing is said.
    creator->addDeviceB("F", given);
    creator->addDeviceB("F", given);
    QCOMPARE(flag("F")->devices.size(), kind == 2 ? 1 : 0);
    QCOMPARE(texts(messages), (error.isEmpty() ? QStringList() : QStringList{error, error}));

    // A flag nobody set up takes nothing and says nothing about it.
    messages.clear();
    creator->addDeviceB("Unknown", &device);
    QVERIFY(!flag("Unknown"));
    QCOMPARE(messages.count(), 0);

    // Adding by port name does complain when the port was not set up, unlike adding to an unknown
    // flag, and the message begins with the port's name.
    creator->addDevice("COM9", &device);
    QCOMPARE(texts(messages), QStringList{"COM9Error:Failed to add device, please set the serial port first!"});
}

void tst_SerialPortCreator::zombieKeepsBindingClearDetaches()
{
    PtyPair pair;
    offer({pair.pathA()});
    O_ODeviceModbusPlus device;
    creator->setSerialPort(pair.pathA(), "9600", "8", "N", "1");
    creator->addDevice(pair.pathA(), &device);
    O_OComAdminPlus* link = dataOf(pair.pathA())->comAdminPlus;
    QCOMPARE(device.comAdminPlus, link);

    // A repeating read, so that the link holds work for this device which zombieDevice() has to
    // remove.
    device.bind03UShort("poll", 0, 1, 50, 1000, 0);
    // The group shows up on the link after the event loop has run; without the wait, the later
    // check for no groups could pass without proving anything.
    WAIT_VERIFY(!link->groups().isEmpty());

    creator->zombieDevice(&device);
    // A zombie leaves the list and its requests leave the link, but its pointer to the link stays.
    // clearDevice(), below, removes that pointer too.
    QVERIFY(flag("Qml")->devices.isEmpty());
    QCOMPARE(device.comAdminPlus, link);
    QVERIFY(!link->isSendersCotains(&device, -1));
    QVERIFY(link->groups().isEmpty());

    creator->addDevice(pair.pathA(), &device);
    creator->clearDevice(&device);
    QVERIFY(flag("Qml")->devices.isEmpty());
    QVERIFY(!device.comAdminPlus);

    // A destroyed device leaves its flag by itself.
    auto* gone = new O_ODeviceModbusPlus;
    creator->addDevice(pair.pathA(), gone);
    QCOMPARE(flag("Qml")->devices.size(), 1);
    // Deleted without telling the creator. A pointer left on the list would be followed by the
    // scan at the end of this test, so that call is a check in itself although nothing is compared
    // after it.
    delete gone;
    QVERIFY(flag("Qml")->devices.isEmpty());
    creator->getSerialPortInfo();
}

void tst_SerialPortCreator::unpluggedPortIsReopened()
{
    PluggablePort adapter;
    QVERIFY(adapter.isPlugged());
    offer({adapter.name()});
    O_ODeviceModbusPlus device;
    QSignalSpy messages(creator, &O_OComCreatorBase::message);
    creator->setSerialPortB("F", "9600", "8", "N", "1");
    creator->addDeviceB("F", &device);
    creator->switchSerialPortFlag(adapter.name(), "F", -1);
    QSerialPort* port = creator->getSerialPort(adapter.name());
    QVERIFY(port->isOpen());

    adapter.unplug();
    // Closing the master hangs up the slave, and the creator notices while the event loop runs.
    // The QSerialPort object outlives the loss, so `port` can be used further down.
    WAIT_VERIFY_WITHIN(!port->isOpen(), TestSupport::hangLimitMs);
    // Closed, and then tried again while unplugged: whether the first retry
    // has failed yet depends on the machine's load, never is it open.
    QVERIFY2(flag("F")->status == int(O_OSerialPortCreator::Idle)
                 || flag("F")->status == int(O_OSerialPortCreator::OpenFailed),
             qPrintable(QString::number(flag("F")->status)));

    adapter.plugIn();
    WAIT_VERIFY_WITHIN(port->isOpen(), TestSupport::hangLimitMs);
    QCOMPARE(flag("F")->status, int(O_OSerialPortCreator::Open));
    QCOMPARE(device.comAdminPlus, dataOf(adapter.name())->comAdminPlus);
    // One opening at the start and at least one after plugging in; the number of retries in
    // between depends on timing, so no exact count is asked for.
    QVERIFY(countStartingWith(messages, "Successfully opened the serial port:" + adapter.name()) >= 2);
}

// ---------------------------------------------------------------- scan and search

void tst_SerialPortCreator::scanFiltersLuatPorts_data()
{
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("announcements");

    // Ports are named p0 to p3 by their place in the list. p0 is a LUAT port without AT and is
    // dropped, p1 ends in AT and stays, p2 has more text after AT and is dropped, and p3 is no
    // LUAT port and stays.
    QTest::newRow("only the AT interface of a LUAT module")
        << QStringList{"LUAT USB Device 0 Modem", "LUAT USB Device 1 AT", "LUAT USB Device 1 AT Port", "CP2102"}
        << QStringList{"p1", "p3"} << 1;
    QTest::newRow("filter is case-sensitive")
        << QStringList{"luat usb device 0 Modem"} << QStringList{"p0"} << 1;
    // Ports exist but none is left after the filter: the empty list is still announced. With no
    // port at all, as in the next row, there is a message and no announcement.
    QTest::newRow("all filtered: empty list") << QStringList{"LUAT USB Device 2 Diag"} << QStringList() << 1;
    QTest::newRow("no port at all: message only") << QStringList() << QStringList() << 0;
}

void tst_SerialPortCreator::scanFiltersLuatPorts()
{
    QFETCH(QStringList, descriptions);
    QFETCH(QStringList, offered);
    QFETCH(int, announcements);
    // Filled by hand instead of through offer(), which would give every port the same description.
    ports.clear();
    for (int i = 0; i < descriptions.size(); ++i)
        ports.append({QStringLiteral("p%1").arg(i), descriptions[i]});
    QSignalSpy discovered(creator, &O_OSerialPortCreator::discoverSerialPort);
    QSignalSpy messages(creator, &O_OComCreatorBase::message);
    // Called directly, and no event loop runs before the checks, so the scan timer cannot add
    // announcements of its own.
    creator->getSerialPortInfo();
    QCOMPARE(discovered.count(), announcements);
    if (announcements)
        QCOMPARE(discovered.at(0).at(0).value<QList<QString>>(), offered);
    else
        QCOMPARE(texts(messages), QStringList{"No available com ports。"});
}

void tst_SerialPortCreator::searchFindsDeviceAtSecondCandidate()
{
    // The slave answers at 9600 only: at any other speed the line garbles
    // the request and nothing comes back.
    PtyPair pair;
    ModbusSim slave;
    QVERIFY2(slave.openSerial(pair.pathB(), 9600), qPrintable(slave.errorString()));
    offer({pair.pathA()});
    // Answers are awaited for 2000 ms at 9600 and 120 ms at the two other speeds, so the wrong
    // first candidate is given up quickly.
    ProbeDevice probe(timeoutAt(pair.pathA(), 9600));
    O_ODeviceModbusPlus served;
    QSignalSpy messages(creator, &O_OComCreatorBase::message);
    QSignalSpy complete(creator, &O_OSerialPortCreator::searchComplete);

    creator->addSerialPortSearchB("MKRPLCx", "115200", "8", "N", "1");
    creator->addSerialPortSearchB("MKRPLCx", "9600", "8", "N", "1");
    creator->addSerialPortSearchB("MKRPLCx", "19200", "8", "N", "1");
    // The probe is bound while candidates are tried; `served`, added to the flag itself, gets the
    // link once the search has succeeded. The two must not share the line.
    creator->setSerialPortSearchDvB("MKRPLCx", &probe);
    creator->addDeviceB("MKRPLCx", &served);
    // Handing the port over starts the search by itself; startSearch() is not needed.
    creator->switchSerialPortFlag(pair.pathA(), "MKRPLCx", -1);

    WAIT_COMPARE_WITHIN(complete.count(), 1, TestSupport::hangLimitMs);
    // The arguments are the port, the flag and whether a device was found.
    QCOMPARE(complete.at(0), (QList<QVariant>{pair.pathA(), "MKRPLCx", true}));
    // The third candidate, 19200, does not appear: the search ends at the first answer and leaves
    // the port open with those settings.
    QCOMPARE(texts(messages), (QStringList{"Try to open the " + pair.pathA() + " 115200 8 N 1",
                                           "Try to open the " + pair.pathA() + " 9600 8 N 1",
                                           "Successfully searched for devices " + pair.pathA() + " 9600 8 N 1"}));
    const O_OSerialPortFlagData* f = flag("MKRPLCx");
    // The index is back at 0 although the second candidate matched, so the settings in use have to
    // be read from the port and not from the index.
    QCOMPARE((QList<int>{f->status, f->index, f->count}), (QList<int>{2, 0, 0}));
    QVERIFY(!creator->searchTimer->isActive());
    QSerialPort* port = creator->getSerialPort(pair.pathA());
    QVERIFY(port->isOpen());
    QCOMPARE(port->baudRate(), 9600);
    QVERIFY(!probe.comAdminPlus);
    QCOMPARE(served.comAdminPlus, dataOf(pair.pathA())->comAdminPlus);
    // The slave counts what reached it intact. The try at 115200 was garbled, and no further
    // request may follow once the probe has been answered.
    QCOMPARE(slave.requestCount(), 1);

    // A found port is left alone by scans.
    messages.clear();
    creator->startSearch();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(port->baudRate(), 9600);
}

void tst_SerialPortCreator::unansweredPassIsSaidOnce()
{
    PtyPair pair; // nobody answers on the far end
    offer({pair.pathA()});
    ProbeDevice probe(silentTimeout);
    QSignalSpy messages(creator, &O_OComCreatorBase::message);
    QSignalSpy complete(creator, &O_OSerialPortCreator::searchComplete);
    creator->addSerialPortSearchB("S", "9600", "8", "N", "1");
    creator->addSerialPortSearchB("S", "19200", "8", "N", "1");
    creator->setSerialPortSearchDvB("S", &probe);
    creator->switchSerialPortFlag(pair.pathA(), "S", -1);

    // With times -1 every scan starts a new pass.
    WAIT_VERIFY_WITHIN(complete.count() >= 3, 5000);
    for (const QList<QVariant>& call : complete)
        QCOMPARE(call, (QList<QVariant>{pair.pathA(), "S", false}));
    QCOMPARE(countContaining(messages, "No devices found"), 1);
    QCOMPARE(texts(messages).filter("No devices found").value(0), pair.pathA() + " No devices found");
    // Every pass starts again at the first candidate.
    QVERIFY(countContaining(messages, "Try to open the " + pair.pathA() + " 9600 8 N 1") >= 3);
}

void tst_SerialPortCreator::timesReleasesPortAfterPasses()
{
    PtyPair pair;
    offer({pair.pathA()});
    ProbeDevice probe(silentTimeout);
    QSignalSpy complete(creator, &O_OSerialPortCreator::searchComplete);
    creator->addSerialPortSearchB("S", "9600", "8", "N", "1");
    creator->setSerialPortSearchDvB("S", &probe);
    // Two passes are allowed. With one candidate, that makes two failed tries, each ending in
    // searchComplete, after which the port loses its flag and is closed.
    creator->switchSerialPortFlag(pair.pathA(), "S", 2);

    WAIT_COMPARE_WITHIN(creator->getSerialPortFlag(pair.pathA()), QString(), TestSupport::hangLimitMs);
    QCOMPARE(complete.count(), 2);
    QVERIFY(!creator->getSerialPort(pair.pathA())->isOpen());
    // The pass counter is cleared on release, so the next hand-over of this flag starts counting
    // from nothing.
    QCOMPARE(flag("S")->count, 0);
    // Later scans pass a released port over.
    QVERIFY(creator->searchTimer->isActive());
    // A new spy, because the scans made during the search must not count: three scans have to pass
    // after the release without a third searchComplete.
    QSignalSpy scans(creator, &O_OSerialPortCreator::discoverSerialPort);
    WAIT_VERIFY_WITHIN(scans.count() >= 3, TestSupport::hangLimitMs);
    QCOMPARE(complete.count(), 2);
    QVERIFY(!creator->getSerialPort(pair.pathA())->isOpen());
}

void tst_SerialPortCreator::refusingProbeCountsAsFailedAttempt()
{
    PtyPair pair;
    offer({pair.pathA()});
    RefusingProbe probe;
    QSignalSpy complete(creator, &O_OSerialPortCreator::searchComplete);
    creator->addSerialPortSearchB("S", "9600", "8", "N", "1");
    creator->addSerialPortSearchB("S", "19200", "8", "N", "1");
    creator->setSerialPortSearchDvB("S", &probe);
    // One pass over two candidates, both refused: two attempts but one searchComplete, with false.
    // A refusal must move on to the next candidate just as a time-out does.
    creator->switchSerialPortFlag(pair.pathA(), "S", 1);

    WAIT_COMPARE_WITHIN(complete.count(), 1, TestSupport::hangLimitMs);
    QCOMPARE(complete.at(0).at(2).toBool(), false);
    QCOMPARE(probe.attempts, 2);
    // A status left at Trying would show a search that has ended as still under way.
    QVERIFY(flag("S")->status != int(O_OSerialPortCreator::Trying));
    QVERIFY(!probe.comAdminPlus);
}

// A probe left online by an earlier page would otherwise never signal the
// answer, and its going offline at the first time-out would stop the search.
void tst_SerialPortCreator::staleOnlineProbeIsReset()
{
    PtyPair pair;
    ModbusSim slave;
    QVERIFY2(slave.openSerial(pair.pathB(), 19200), qPrintable(slave.errorString()));
    offer({pair.pathA()});
    ProbeDevice probe(timeoutAt(pair.pathA(), 19200));
    // Makes the probe go offline whenever it loses its link. Between two candidates this gives a
    // state change that is no answer, and the search must not take it for one.
    connect(&probe, &O_ODevice::connected, &probe, [&probe](bool on) {
        if (!on)
            probe.set_isOnline(false);
    });
    // Already online before the search: setting it online again on a reply would be no change. The
    // expected result is a failed try at 9600, then an answer to the single request at 19200.
    probe.set_isOnline(true);
    QSignalSpy complete(creator, &O_OSerialPortCreator::searchComplete);
    creator->addSerialPortSearchB("S", "9600", "8", "N", "1");
    creator->addSerialPortSearchB("S", "19200", "8", "N", "1");
    creator->setSerialPortSearchDvB("S", &probe);
    creator->switchSerialPortFlag(pair.pathA(), "S", -1);

    WAIT_COMPARE_WITHIN(complete.count(), 1, TestSupport::hangLimitMs);
    QCOMPARE(complete.at(0).at(2).toBool(), true);
    QCOMPARE(creator->getSerialPort(pair.pathA())->baudRate(), 19200);
    QCOMPARE(slave.requestCount(), 1);
}

void tst_SerialPortCreator::stopSearchReleasesOtherPortsOfFlag()
{
    PtyPair a, b, c;
    // No port is offered while the flags are set up, so a scan in the meantime would find nothing
    // to open.
    offer({});
    creator->setSerialPortB("MKRPLCPoint", "9600", "8", "N", "1");
    // A flag made of the common beginning and the port's own name, so that `a` and `b` carry
    // different flags that both start with "MKRPLC".
    creator->setSerialPortB("MKRPLC" + b.pathA(), "9600", "8", "N", "1");
    creator->setSerialPortB("Qml", "9600", "8", "N", "1");
    offer({a.pathA(), b.pathA(), c.pathA()});
    creator->switchSerialPortFlag(a.pathA(), "MKRPLCPoint", -1);
    creator->switchSerialPortFlag(b.pathA(), "MKRPLC" + b.pathA(), -1);
    creator->switchSerialPortFlag(c.pathA(), "Qml", -1);
    QVERIFY(creator->getSerialPort(a.pathA())->isOpen());

    // Every flag starts with the empty string, so taken as a prefix it would release the other
    // ports too. It must release none.
    creator->stopSearch(b.pathA(), "");
    QVERIFY(creator->getSerialPort(a.pathA())->isOpen());

    // Releases ports whose flag starts with the given text, except the port named. `a` is closed
    // and loses "MKRPLCPoint", `b` is the one named and stays open, and `c` stays because "Qml"
    // does not match.
    creator->stopSearch(b.pathA(), "MKRPLC");
    QVERIFY(!creator->getSerialPort(a.pathA())->isOpen());
    QVERIFY(creator->getSerialPortFlag(a.pathA()).isEmpty());
    QVERIFY(creator->getSerialPort(b.pathA())->isOpen());
    QVERIFY(creator->getSerialPort(c.pathA())->isOpen());
}

// Runs the tests on a QCoreApplication: timers and serial notifications get their event loop, and
// no display is needed.
QTEST_GUILESS_MAIN(tst_SerialPortCreator)
#include "tst_serialportcreator.moc"
