/*
 * Checks firmware loading and queuing through O_ODataAdmin while no controller has dialled in.
 * Files of known bytes are written to a temporary documents directory and opened, and the tests
 * compare the packet list, the file size, the message lines and the senders waiting on the Wi-Fi
 * direct handler. One data object with its link is made in initTestCase and shared by the tests,
 * so packets, pointed devices and queued senders carry over unless a test replaces or clears them.
 */
#include "KTry.h"
#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_OFirmwarePackets.h"
#include "QtComAdministrator.h"
#include "Sender.h"
#include "TempDocuments.h"
#include "Tr.h"

#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QUrl>
#include <QTest>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

// Writes a counter that wraps at 251 and returns the path, or an empty string when the file cannot
// be opened or is written short. Payloads of 6144 bytes then start on different values (6144 % 251
// is 120), so a payload cut at the wrong offset fails a comparison. The file is closed on return,
// so the bytes can be read back by path.
QString writeFirmware(const QString& path, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        return QString();
    return path;
}

} // namespace

// The older pages' firmware update on the data object: the file read into
// packets, the page's messages, and the refusal without a device.
class tst_O_ODataAdminFirmware : public QObject
{
    Q_OBJECT
    TempDocuments m_home;
    // Owned here and deleted in cleanupTestCase; null until initTestCase gets that far, which
    // keeps the delete harmless if the setup fails early.
    O_ODataAdmin* admin = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openByPathOrUrl_data();
    void openByPathOrUrl();
    void failedOpenKeepsThePackets_data();
    void failedOpenKeepsThePackets();
    void refusedWriteSendsNothing_data();
    void refusedWriteSendsNothing();
    void writeQueuesTheFileOfTheClick();
};

void tst_O_ODataAdminFirmware::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    admin = new O_ODataAdmin;
    // The Wi-Fi direct link's handler, listening on loopback only.
    admin->wifiDirectListenAddress = QHostAddress::LocalHost;
    // Port 0 lets the system pick a free port. Address and port are set before the link is made,
    // since it listens from its creation.
    admin->wifiDirectListenPort = 0;
    admin->createPLCWifiDirect();
    QVERIFY(admin->wifiDirectDevice);
}

void tst_O_ODataAdminFirmware::cleanupTestCase()
{
    delete admin;
}

void tst_O_ODataAdminFirmware::openByPathOrUrl_data()
{
    QTest::addColumn<bool>("asUrl");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("packets");
    QTest::newRow("path, 12288 bytes: random and two of file") << false << 12288 << 3;
    // 20000 bytes are three full payloads of 6144 and 1568 bytes over, so four packets of file
    // plus the leading one make 5.
    QTest::newRow("file URL of an absolute path, 20000 bytes") << true << 20000 << 5;
    // A file that fits one payload gets no leading random packet.
    QTest::newRow("file URL, 6144 bytes: one packet") << true << 6144 << 1;
}

void tst_O_ODataAdminFirmware::openByPathOrUrl()
{
    QFETCH(bool, asUrl);
    QFETCH(int, size);
    QFETCH(int, packets);
    // The size in the name gives each row its own file, and the space has to survive both the
    // plain path and the URL form.
    const QString path = writeFirmware(m_home.documents() + QStringLiteral("/firmware bin %1.bin").arg(size), size);
    QVERIFY(!path.isEmpty());
    QSignalSpy sizeChanged(admin, &O_ODataAdmin::firmwareFileSizeChanged);
    QSignalSpy lines(admin, &O_ODataAdmin::firmwareTextAppend);
    admin->firmwareOpenFile(asUrl ? QUrl::fromLocalFile(path).toString() : path);
    QCOMPARE(lines.size(), 0);
    QCOMPARE(admin->firmwareFileSize, quint64(size));
    // Neighbouring rows differ in size, so each open is a real change of the value.
    QCOMPARE(sizeChanged.size(), 1);
    QCOMPARE(admin->firmwarePackets.size(), packets);
    for (const QByteArray& packet : qAsConst(admin->firmwarePackets))
        QCOMPARE(packet.size(), O_OFirmwarePackets::PacketSize);
    // The last packet carries the file's end.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file bytes in the last packet: 20000 % 6144 leaves 1568, while 12288 leaves 0, which
    // means a full payload of 6144 and not an empty one.
    const int tail = size % O_OFirmwarePackets::PayloadSize ? size % O_OFirmwarePackets::PayloadSize
                                                             : O_OFirmwarePackets::PayloadSize;
    // The payload starts after the first 4 bytes of a packet; what follows a short tail is not
    // compared.
    QCOMPARE(admin->firmwarePackets.last().mid(4, tail), bytes.right(tail));
}

void tst_O_ODataAdminFirmware::failedOpenKeepsThePackets_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty path") << QString() << QStringLiteral("文件路径不能为空!");
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/firmware.bin") << QStringLiteral("文件打开失败!");
    QTest::newRow("missing file as URL") << QStringLiteral("file:///nonexistent/firmware.bin")
                                         << QStringLiteral("文件打开失败!");
    // Opened, it would hold the window until someone wrote into it.
    QTest::newRow("a named pipe") << QStringLiteral("pipe")
                                  << QStringLiteral("文件打开失败! it is a named pipe, not a regular file");
}

void tst_O_ODataAdminFirmware::failedOpenKeepsThePackets()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    // 7000 bytes need two payloads, 6144 and 856, so with the leading packet the list holds 3.
    const QString good = writeFirmware(m_home.documents() + QStringLiteral("/kept.bin"), 7000);
    admin->firmwareOpenFile(good);
    const QList<QByteArray> before = admin->firmwarePackets;
    QCOMPARE(before.size(), 3);
    // This row's path lies in the temporary directory, so it is built here. An old pipe is removed
    // first because mkfifo fails on an existing name.
    if (path == QLatin1String("pipe")) {
        path = m_home.documents() + QStringLiteral("/firmware.pipe");
        QFile::remove(path);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // Made after the good file was opened, so it counts the failed open's line alone.
    QSignalSpy lines(admin, &O_ODataAdmin::firmwareTextAppend);
    admin->firmwareOpenFile(path);
    QCOMPARE(lines.size(), 1);
    const QString line = lines.first().first().toString();
    // A line starts with the time as [hh:mm:ss] and four spaces, which is why the message is
    // matched at its end.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\]    ")).match(line).hasMatch(), qPrintable(line));
    QVERIFY2(line.endsWith(message), qPrintable(line));
    QCOMPARE(admin->firmwarePackets, before);
    QCOMPARE(admin->firmwareFileSize, quint64(7000));
}

void tst_O_ODataAdminFirmware::refusedWriteSendsNothing_data()
{
    QTest::addColumn<QString>("pointed");
    QTest::addColumn<bool>("fileOpen");
    QTest::addColumn<QString>("message");
    // Each row breaks one condition: here a file is open but no link is registered as COM9, in the
    // next the link exists but the packet list is empty. The texts come from Tr, so they follow
    // its wording.
    QTest::newRow("pointed port without a link") << "COM9" << true << Tr::instance()->notHaveDeviceCanUpgrade;
    QTest::newRow("no firmware file open") << "WifiDirect" << false << Tr::instance()->fileNotOpen;
}

// Nothing reaches a handler, not even the clearing of its queue, and the
// firmware page says why.
void tst_O_ODataAdminFirmware::refusedWriteSendsNothing()
{
    QFETCH(QString, pointed);
    QFETCH(bool, fileOpen);
    QFETCH(QString, message);
    if (fileOpen)
        admin->firmwareOpenFile(writeFirmware(m_home.documents() + QStringLiteral("/refused.bin"), 7000));
    else
        admin->firmwarePackets.clear();
    QCOMPARE(admin->firmwarePackets.isEmpty(), !fileOpen);
    QtComAdministrator* handler = admin->getComNameAdministrator(QStringLiteral("WifiDirect"));
    QVERIFY(handler);
    // A sender put in the queue beforehand serves as a marker: if the refused write cleared or
    // added to the queue, the size or name checked below would differ.
    handler->sendersList.append(new Sender(O_OComAdminBase::PLCFormat, QStringLiteral("eded"), 1, 1, 2));
    admin->pointDevice(pointed);
    QSignalSpy lines(admin, &O_ODataAdmin::firmwareTextAppend);
    admin->firmwareWrite();
    // firmwareWrite can leave work to a posted call; running the posted events now makes a late
    // send or clear visible to the checks.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().first().toString().endsWith(message), qPrintable(lines.first().first().toString()));
    QCOMPARE(handler->sendersList.size(), 1);
    QCOMPARE(handler->sendersList.first()->name, int(O_OComAdminBase::PLCFormat));
    // The data object is shared, and the next row expects a queue holding just its own marker.
    admin->clearDevice(pointed);
    handler->sendersClear(-1);
}

void tst_O_ODataAdminFirmware::writeQueuesTheFileOfTheClick()
{
    admin->pointDevice(QStringLiteral("WifiDirect"));
    QtComAdministrator* handler = admin->getComNameAdministrator(QStringLiteral("WifiDirect"));
    QVERIFY(handler);
    QCOMPARE(admin->pointPlcAdministrators(), QList<QtComAdministrator*>{handler});

    const QString first = writeFirmware(m_home.documents() + QStringLiteral("/first.bin"), 20000);
    const QString second = writeFirmware(m_home.documents() + QStringLiteral("/second.bin"), 100);
    admin->firmwareOpenFile(first);
    // A copy of the list, unaffected when the second file replaces the packets.
    const QList<QByteArray> clicked = admin->firmwarePackets;
    QSignalSpy lines(admin, &O_ODataAdmin::firmwareTextAppend);
    admin->firmwareWrite();
    // Another file opened before the posted call runs: the update sends what
    // was open at the click.
    admin->firmwareOpenFile(second);
    // 100 bytes make a single packet, so the 5 expected below can come from the first file alone.
    QCOMPARE(admin->firmwarePackets.size(), 1);
    // Runs the event loop until the posted update has reported its packet total.
    KTRY_COMPARE(lines.size(), 1);
    const Tr* words = Tr::instance();
    QVERIFY2(lines.first().first().toString().endsWith(words->total + " 5 " + words->package),
             qPrintable(lines.first().first().toString()));
    QCOMPARE(handler->sendersList.size(), clicked.size());
    // One sender stands for one packet, in file order, with the bytes as hex text.
    for (int i = 0; i < clicked.size(); ++i) {
        const Sender* sender = handler->sendersList.at(i);
        QCOMPARE(sender->name, int(O_OComAdminBase::Upgrade));
        QCOMPARE(sender->data, QString::fromLatin1(clicked.at(i).toHex()));
        QCOMPARE(sender->isHex, 1);
        QCOMPARE(sender->isReceiveHex, 1);
        QCOMPARE(sender->checkType, 0);
        QVERIFY(!sender->variant);
    }
    handler->sendersClear(-1);
    admin->clearDevice(QStringLiteral("WifiDirect"));
}

QTEST_MAIN(tst_O_ODataAdminFirmware)
#include "tst_o_odataadminfirmware.moc"
