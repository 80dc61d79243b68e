// The older controller devices' frames byte for byte, the framing of the
// replies and the message or action of each, and the identification text.

#include "KTry.h"
#include "LegacyPlcRig.h"

#include "O_OPlcProtocol.h"

#include <QTest>
#include <QSignalSpy>
#include <QVersionNumber>

namespace {

// QByteArray::fromHex() skips characters that are not hex digits, so a mistyped digit shortens the
// bytes instead of raising an error.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The stored form spends two hex digits on each typed digit, so twelve digits become twelve bytes:
// 1 is "01", 9 is "09" and 0 is "00". Read back as hex it is the password field of a frame.
const QString digits = QStringLiteral("010203040506070809000102"); // "123456" + "789012"

// A four-line identification reply: its text lines and the 12-byte id.
QByteArray information(const QByteArray& lines, const QByteArray& id = hex("0102030405060708090A0B0C"))
{
    // The id goes in as raw bytes, not as text. Its closing CR LF is the fourth of the reply,
    // after those of the three text lines. The default id holds an 0A but no 0D, so it cannot be
    // mistaken for a line end.
    return lines + id + "\r\n";
}

} // namespace

// Each test builds its own rig, so queue, password and messages start fresh and no test depends on
// another. Replies are fed by hand through reply(); no simulator is attached, so a request stays
// in flight until the test answers it.
class tst_O_ODevicePLCFrames : public QObject
{
    Q_OBJECT

private slots:
    // Needed here although the rig calls it too: replies_data() reads the Tr texts before a rig
    // exists, and identification() uses a device without any rig.
    void initTestCase() { initPlcPage(); }
    void frames_data();
    void frames();
    void clockFrame();
    void password_data();
    void password();
    void replies_data();
    void replies();
    void passwordReplyClearsAndNamesUnwrittenTasks();
    void screenFlag();
    void identification_data();
    void identification();
    void identificationThroughTheLink();
    void firmwareProgress();
    void firmwareRefused_data();
    void firmwareRefused();
    void uploadStartCutWhereTheByteByByteDropStopped_data();
    void uploadStartCutWhereTheByteByByteDropStopped();
};

// Each row gives the request code, whether a password is set first, the exact bytes expected on
// the link and the name under which the request must wait in the queue.
void tst_O_ODevicePLCFrames::frames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("withPassword");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("queuedAs");

    using D = O_ODeviceBase;
    // Sixteen bytes: the two command bytes EF A3, twelve password bytes and two bytes of check
    // code. With no password set the twelve bytes are zero but still sent. Format and restart have
    // the same layout.
    QTest::newRow("upload") << int(D::PLCUpload) << false << hex("EFA30000000000000000000000009DCC") << int(D::PLCUpload);
    QTest::newRow("upload, password")
        << int(D::PLCUpload) << true << hex("EFA30102030405060708090001023A50") << int(D::PLCUpload);
    QTest::newRow("format") << int(D::PLCFormat) << false << hex("F888000000000000000000000000D330") << int(D::PLCFormat);
    QTest::newRow("format, password")
        << int(D::PLCFormat) << true << hex("F8880102030405060708090001026FB4") << int(D::PLCFormat);
    QTest::newRow("restart") << int(D::PLCRestart) << false << hex("F9A0000000000000000000000000D9C0")
                             << int(D::PLCRestart);
    QTest::newRow("restart, password")
        << int(D::PLCRestart) << true << hex("F9A00102030405060708090001027644") << int(D::PLCRestart);
    // Eighteen bytes, as the LCD command takes four bytes before the password: FA 06 00 and then
    // 88 for on or 33 for off. The password therefore starts two bytes later than in the other
    // commands.
    QTest::newRow("LCD on, CRC-16")
        << int(D::PLCScreenOpen) << false << hex("FA0600880000000000000000000000001A98") << int(D::PLCScreenOpen);
    QTest::newRow("LCD on, password at bytes 4 to 15")
        << int(D::PLCScreenOpen) << true << hex("FA060088010203040506070809000102EBA8") << int(D::PLCScreenOpen);
    QTest::newRow("LCD off") << int(D::PLCScreenClose) << false << hex("FA060033000000000000000000000000BE22")
                             << int(D::PLCScreenClose);
    QTest::newRow("LCD off, password")
        << int(D::PLCScreenClose) << true << hex("FA0600330102030405060708090001024F12") << int(D::PLCScreenClose);
    // The password is set in this row on purpose: the frame must come out the same as without one.
    QTest::newRow("force run: bare text, no password")
        << int(D::PLCForceRun) << true << QByteArray("MCOM_RUN") << int(D::PLCForceRun);
    // The code asked for and the code queued differ here, which is why the table has a column for
    // each. Both requests send the same text, and the reply is then handled as that of a presence
    // check.
    QTest::newRow("identification asked as 38 goes as 43")
        << int(D::GetInformation) << true << QByteArray("get information") << int(D::CheckDevice);
    QTest::newRow("presence check") << int(D::CheckDevice) << false << QByteArray("get information")
                                    << int(D::CheckDevice);
}

void tst_O_ODevicePLCFrames::frames()
{
    QFETCH(int, code);
    QFETCH(bool, withPassword);
    QFETCH(QByteArray, frame);
    QFETCH(int, queuedAs);

    LegacyPlcRig rig;
    // Without this step the device's password is empty, which gives the zero-filled frames of the
    // table.
    if (withPassword)
        QVERIFY(rig.device->textToPassword(QStringLiteral("123456"), QStringLiteral("789012")));
    QVERIFY(rig.device->doing(code));
    // value(0) yields an empty array when nothing was written, so the comparison fails rather than
    // reading past the list. Hex text makes a mismatch readable in the test output.
    QCOMPARE(rig.written.value(0).toHex().toUpper(), frame.toHex().toUpper());
    QVERIFY(!rig.group->sendersList.isEmpty());
    // The request is still first in the queue after it was written, because no reply has come to
    // remove it.
    const Senders* sent = rig.group->sendersList.first();
    QCOMPARE(sent->name, queuedAs);
    QCOMPARE(sent->name1, -1);
    QCOMPARE(sent->finished, int(Senders::DeleteAndWrite));
    QCOMPARE(sent->device, rig.device.get());
}

void tst_O_ODevicePLCFrames::clockFrame()
{
    // 2026-12-13 04:15:30, each field as four hex digits, then the check code.
    const QDateTime at(QDate(2026, 12, 13), QTime(4, 15, 30));
    // After E3 DA and twelve zero password bytes come six fields of two bytes, high byte first:
    // 07EA is 2026, 000C is 12, 000D is 13, then 0004, 000F (15) and 001E (30). The last two bytes
    // are the check code, 28 bytes in all.
    QCOMPARE(O_OPlcProtocol::clockFrame(at, QString()).toHex().toUpper(),
             QByteArray("E3DA00000000000000000000000007EA000C000D0004000F001E8854"));
    // With a password only bytes 2 to 13 and the check code may differ. The check code is worked
    // out again over everything before it, so it has to cover the password too.
    const QByteArray withPassword = O_OPlcProtocol::clockFrame(at, digits);
    QCOMPARE(withPassword.mid(2, 12), hex("010203040506070809000102"));
    QCOMPARE(withPassword.right(2), PlcSim::plcCheck(withPassword.left(withPassword.size() - 2)));

    // The device's own: the time one second ahead, closed by the check code.
    LegacyPlcRig rig;
    // Taken before the request, so that it is a lower bound for the stamped time. The frame holds
    // whole seconds: asked at 10:00:00.9, one second ahead is 10:00:01.9 and is sent as 10:00:01,
    // still not before the start. The upper bound of three seconds leaves room for a slow machine.
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(rig.device->doing(O_ODeviceBase::PLCCalibrationTime));
    const QByteArray sent = rig.written.value(0);
    QCOMPARE(sent.size(), 28);
    QCOMPARE(sent.left(14), hex("E3DA000000000000000000000000"));
    QCOMPARE(sent.right(2), PlcSim::plcCheck(sent.left(26)));
    // Joins two bytes into one number, high byte first, from byte 14 on: 07 EA gives 0x0700 | 0xEA
    // = 2026. The cast to quint8 matters where char is signed, as EA would otherwise be negative
    // and spoil the upper bits.
    const auto field = [&sent](int i) { return (quint8(sent.at(14 + 2 * i)) << 8) | quint8(sent.at(15 + 2 * i)); };
    const QDateTime stamped(QDate(field(0), field(1), field(2)), QTime(field(3), field(4), field(5)));
    QVERIFY2(stamped >= before.addSecs(0) && stamped <= before.addSecs(3), qPrintable(stamped.toString()));
}

void tst_O_ODevicePLCFrames::password_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("taken");

    QTest::newRow("6 + 6 digits") << "123456" << "789012" << true;
    // The two entries are joined before they are checked, so only the total of twelve digits
    // counts, not how it is split.
    QTest::newRow("12 + 0 digits") << "123456789012" << "" << true;
    QTest::newRow("5 + 6 digits") << "12345" << "789012" << false;
    // Twelve characters in all, as in the next row, so the refusal can only come from the
    // character that is no digit, not from the length.
    QTest::newRow("a letter is refused, not read as 0") << "12345a" << "789012" << false;
    QTest::newRow("a blank is refused") << "12345 " << "789012" << false;
}

void tst_O_ODevicePLCFrames::password()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, taken);

    LegacyPlcRig rig;
    // A password that differs from every entry in the table, so a refused entry that changed or
    // cleared the stored one would be noticed.
    rig.device->password = QStringLiteral("090909090909090909090909");
    QCOMPARE(rig.device->textToPassword(first, second), taken);
    if (taken) {
        QCOMPARE(rig.device->password, digits);
        QVERIFY(rig.messages.isEmpty());
    } else {
        QCOMPARE(rig.device->password, QStringLiteral("090909090909090909090909"));
        QCOMPARE(rig.lastLine(), QStringLiteral("The admin and task passwords must be 12 digits in all"));
    }
}

void tst_O_ODevicePLCFrames::replies_data()
{
    // A reply is read in the light of the request in flight, so each row names that request first.
    // The chunks are fed one by one, to cover replies that arrive in pieces.
    QTest::addColumn<int>("code");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QString>("line");

    using D = O_ODeviceBase;
    const Tr* t = Tr::instance();
    const auto one = [](const char* h) { return QList<QByteArray>{hex(h)}; };
    // After ED EA the third byte is the result and the fourth says what it is about. Result 00 is
    // success; an ED in fourth place stands for the clock, other values for a task or the menu.
    QTest::newRow("clock set, ED EA 00 ED") << int(D::PLCCalibrationTime) << one("EDEA00ED")
                                            << QStringLiteral("Success Calibration Time");
    QTest::newRow("task written") << int(D::PLCCalibrationTime) << one("EDEA0005")
                                  << QStringLiteral("Successful write Task:05");
    // Hex 42 is 66, which is reported as the menu and not as a task. The next row's hex 50 is 80,
    // beyond the menu's number, and is reported as task 80.
    QTest::newRow("menu written (numbering 67)") << int(D::PLCCalibrationTime) << one("EDEA0042")
                                                 << QStringLiteral("Succeeded in writing to the total menu");
    QTest::newRow("task above 65 said as it is") << int(D::PLCCalibrationTime) << one("EDEA0050")
                                                 << QStringLiteral("Successful write Task:80");
    // Results other than 00 name the error: 01 is the check code, 02 the password and 03 a
    // timeout. The fourth byte still gives the task, here 07.
    QTest::newRow("check-code error") << int(D::PLCCalibrationTime) << one("EDEA0107")
                                      << QStringLiteral("Writing to Task:07 Check code error");
    QTest::newRow("controller timeout, task") << int(D::PLCCalibrationTime) << one("EDEA0304")
                                              << t->task + QStringLiteral(":04 Communication timeout");
    QTest::newRow("controller timeout, menu") << int(D::PLCCalibrationTime) << one("EDEA0342")
                                              << QStringLiteral("Total MenuCommunication timeout");
    // Two zero bytes must be skipped, and the head ED EA is itself cut between the pieces. The
    // first piece may therefore neither be answered nor dropped as noise.
    QTest::newRow("acknowledgement behind noise, in two pieces")
        << int(D::PLCCalibrationTime) << QList<QByteArray>{hex("0000ED"), hex("EA0009")}
        << QStringLiteral("Successful write Task:09");
    // Format and restart replies repeat the two command bytes, give the result in the third and
    // close with the first command byte again.
    QTest::newRow("formatted") << int(D::PLCFormat) << one("F88800F8") << QStringLiteral("PLC format completed");
    QTest::newRow("format refused, check code")
        << int(D::PLCFormat) << one("F88801F8") << QStringLiteral("Formatting command check code error");
    QTest::newRow("restarted") << int(D::PLCRestart) << one("F9A000F9") << QStringLiteral("PLC reboot completed");
    QTest::newRow("restart refused, check code")
        << int(D::PLCRestart) << one("F9A001F9") << QStringLiteral("Reboot command check code error");
    // Success takes five bytes, FA 06 00, then 88 or 33, then FA. An error takes four, with the
    // result in place of the 00 and no on or off byte, so the length depends on the third byte.
    QTest::newRow("LCD on") << int(D::PLCScreenOpen) << one("FA060088FA")
                            << QStringLiteral("Successfully turn on the LCD");
    QTest::newRow("LCD off, split after its first FA")
        << int(D::PLCScreenClose) << QList<QByteArray>{hex("FA0600"), hex("33FA")}
        << QStringLiteral("Successfully turn off the LCD");
    QTest::newRow("LCD refused, check code")
        << int(D::PLCScreenOpen) << one("FA0601FA") << QStringLiteral("LCD command check code error");
    QTest::newRow("LCD wrong password") << int(D::PLCScreenOpen) << one("FA0602FA") << t->passwordMistake;
    QTest::newRow("format wrong password") << int(D::PLCFormat) << one("F88802F8") << t->passwordMistake;
    QTest::newRow("restart wrong password") << int(D::PLCRestart) << one("F9A002F9") << t->passwordMistake;
    QTest::newRow("download wrong password") << int(D::PLCCalibrationTime) << one("EDEA0203")
                                             << t->task + QStringLiteral(":03 ") + t->passwordMistake;
    QTest::newRow("upload wrong password") << int(D::PLCUpload) << one("EFE30002") << t->passwordMistake;
    // Results 01 and 02 of an upload both lead to the wrong-password message.
    QTest::newRow("upload refused, EF E3 00 01") << int(D::PLCUpload) << one("EFE30001") << t->passwordMistake;
    QTest::newRow("upload stopped by the controller")
        << int(D::PLCUpload) << one("F77701F7") << QStringLiteral("Stop Upload");
}

void tst_O_ODevicePLCFrames::replies()
{
    QFETCH(int, code);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QString, line);

    LegacyPlcRig rig;
    // Puts the request in flight first; the reply that follows is matched to it.
    QVERIFY(rig.device->doing(code));
    QCOMPARE(rig.written.size(), 1);
    // Drops what sending may have shown, so the expected line can only come from the reply.
    rig.messages.clear();
    for (const QByteArray& chunk : chunks)
        rig.reply(chunk);
    KTRY_VERIFY2(rig.lines().contains(line), qPrintable(rig.lines().join(QLatin1Char('|'))));
    // The reply ended the request: nothing of this device is left in flight.
    QVERIFY(rig.group->sendersList.isEmpty());
}

void tst_O_ODevicePLCFrames::passwordReplyClearsAndNamesUnwrittenTasks()
{
    LegacyPlcRig rig;
    // Three task images of a download, as the download queues them.
    for (uint task : {3u, 4u, 5u}) {
        // The task number is given twice, as the third byte of the image and in the variant.
        auto* image = new Senders;
        image->device = rig.device.get();
        image->name = O_ODeviceBase::PLCDownloadAll;
        image->data = hex("EDDA") + QByteArray(1, char(task));
        image->variant = new QVariant(task);
        rig.device->writeSender(image, false);
    }
    // Only the first image is on the link; the other two wait for its reply.
    QCOMPARE(rig.written.size(), 1);
    rig.reply(hex("EDEA0203"));
    KTRY_VERIFY(!rig.lines().isEmpty());
    QVERIFY(rig.group->sendersList.isEmpty());
    // Still one write: the refusal of task 03 took the two waiting images out of the queue rather
    // than sending them on. The message lists all three, the refused one included.
    QCOMPARE(rig.written.size(), 1);
    QVERIFY2(rig.lines().contains(QStringLiteral("Tasks not written: 03, 04, 05")), qPrintable(rig.lines().join('|')));
    // The prompt's OK with a new password repeats the refused download.
    QCOMPARE(rig.device->password, QString());
}

void tst_O_ODevicePLCFrames::screenFlag()
{
    LegacyPlcRig rig;
    QSignalSpy changed(rig.device.get(), &O_ODevicePLC::screenIsOpenedChanged);
    // A new device counts its screen as open, which is why the first reply below changes nothing.
    QVERIFY(rig.device->screenIsOpened);
    rig.device->doing(O_ODeviceBase::PLCScreenOpen);
    rig.reply(hex("FA060088FA"));
    // Checked right after reply() without waiting, so the reply must be handled inside receive().
    // It also has to end the first request, or the one for closing would stay queued behind it.
    QCOMPARE(changed.count(), 0); // already open: no signal
    rig.device->doing(O_ODeviceBase::PLCScreenClose);
    rig.reply(hex("FA060033FA"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!rig.device->screenIsOpened);
}

void tst_O_ODevicePLCFrames::identification_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("versionText");
    QTest::addColumn<QVersionNumber>("version");
    QTest::addColumn<int>("taskType");

    // Also covers the lower-case "plc", which must come out as "PLC". Version 3.2 and task type 67
    // in the unread rows are what a device holds before any identification.
    QTest::newRow("5.4Y: letter cut, 67") << information("Model:PLC\r\nType:plc\r\nVer:5.4Y\r\n") << true << "5.4"
                                          << QVersionNumber(5, 4) << 67;
    // With the next two rows this pins the choice of task type: 4.9 gives 23, 5.0 gives 67, and a
    // letter behind the version gives 67 even below 5.0.
    QTest::newRow("4.9: 23") << information("Model:PLC\r\nType:PLC\r\nVer:4.9\r\n") << true << "4.9"
                             << QVersionNumber(4, 9) << 23;
    QTest::newRow("5.0: 67") << information("Model:PLC\r\nType:PLC\r\nVer:5.0\r\n") << true << "5.0"
                             << QVersionNumber(5, 0) << 67;
    QTest::newRow("4.9Y: the letter gives 67") << information("Model:PLC\r\nType:PLC\r\nVer:4.9Y\r\n") << true
                                               << "4.9" << QVersionNumber(4, 9) << 67;
    // The blank line does not count, which leaves three lines with the id. The whole reply is then
    // ignored, its readable version 5.4 included.
    QTest::newRow("3 lines: nothing changes") << information("Model:PLC\r\n\r\nVer:5.4\r\n") << false << "" << QVersionNumber(3, 2)
                                              << 67;
    // Version 4.1 is below 5.0, so a task type that stays at 67 shows that the reply was not
    // partly read.
    QTest::newRow("5 lines: nothing changes")
        << information("Model:PLC\r\nType:PLC\r\nVer:4.1\r\nExtra:1\r\n") << false << "" << QVersionNumber(3, 2) << 67;
}

void tst_O_ODevicePLCFrames::identification()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, read);
    QFETCH(QString, versionText);
    QFETCH(QVersionNumber, version);
    QFETCH(int, taskType);

    O_ODevicePLC device;
    // The function takes the reply as hex text, not as bytes. toHex() writes lower-case letters,
    // while the device id is expected in upper case.
    device.setDeviceTypeRawData(QString::fromLatin1(reply.toHex()));
    QCOMPARE(device.versionText, versionText);
    QCOMPARE(device.version, version);
    QCOMPARE(device.taskType, taskType);
    if (read) {
        QCOMPARE(device.model, QStringLiteral("PLC"));
        QCOMPARE(device.deviceType, O_ODeviceBase::PLC);
        QCOMPARE(device.type, QStringLiteral("PLC"));
        QCOMPARE(device.deviceId, QStringLiteral("0102030405060708090A0B0C"));
    } else {
        QVERIFY(device.model.isEmpty());
        QVERIFY(device.deviceId.isEmpty());
    }
}

void tst_O_ODevicePLCFrames::identificationThroughTheLink()
{
    LegacyPlcRig rig;
    // The mode decides the start of the online message, "WiFi:" here in place of a port name.
    rig.device->setCommunicationMode(O_ODeviceBase::WiFi);
    QSignalSpy online(rig.device.get(), &O_ODeviceBase::deviceOnline);
    QVERIFY(rig.device->doing(O_ODeviceBase::CheckDevice));
    const QByteArray reply = information("Model:PLC\r\nType:PLC-20x12-extended\r\nVer:5.5\r\n");
    // Up to the fourth CR LF it is not whole yet.
    rig.reply(reply.left(reply.size() - 1));
    // Only the last LF is missing, the latest point at which the reply is still incomplete. The
    // single byte that follows must be joined to what was kept and bring exactly one signal.
    QCOMPARE(online.count(), 0);
    rig.reply(reply.right(1));
    QCOMPARE(online.count(), 1);
    QVERIFY(rig.device->isOnline);
    QCOMPARE(rig.device->version, QVersionNumber(5, 5));
    QCOMPARE(rig.group->overtime, 3500);
    QCOMPARE(rig.lastLine(),
             QStringLiteral("WiFi:PLC-20x12-extended-5.5(PLC) ") + Tr::instance()->online);
}

void tst_O_ODevicePLCFrames::firmwareProgress()
{
    LegacyPlcRig rig;
    QSignalSpy shown(rig.device.get(), &O_ODevicePLC::firmwareShowMessage);
    QSignalSpy pack(rig.device.get(), &O_ODevicePLC::currentPackChanged);
    // The packets go out one at a time: only the first is written now, and the OK for it releases
    // the second.
    rig.device->firmwareUpdate({hex("EEEE0000"), hex("EEEE0001")});
    QCOMPARE(rig.device->packCount, 2);
    QCOMPARE(rig.written.size(), 1);
    // The packet number follows OK as one raw byte, 01, not as the character "1".
    rig.reply(QByteArray("OK") + char(1));
    QCOMPARE(pack.count(), 1);
    QCOMPARE(rig.device->currentPack, 1);
    rig.reply(QByteArray("OK") + char(2));
    // The last packet's OK closes the update with "upload finish".
    QCOMPARE(rig.written.last(), QByteArray("upload finish"));
    // This OK carries no packet number. It answers "upload finish" and brings the third message,
    // after one for each of the two packets.
    rig.reply("OK");
    const Tr* t = Tr::instance();
    // Rebuilds the wording in the language in use, so the test does not depend on which one is
    // set.
    const QString ordinal = t->isTr ? QStringLiteral("The") : QStringLiteral("第");
    QCOMPARE(shown.count(), 3);
    QCOMPARE(shown.at(0).at(0).toString(), t->successSend + QLatin1Char(' ') + ordinal + "1" + t->package);
    QCOMPARE(shown.at(2).at(0).toString(), t->updateSuccess + "," + t->please + t->restart + " PLC");
}

void tst_O_ODevicePLCFrames::firmwareRefused_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("checkCode");
    // The digit belongs to the error name; the raw byte 07 behind it is the packet that was
    // refused.
    QTest::newRow("ERR1: check code") << QByteArray("ERR1") + char(7) << true;
    QTest::newRow("ERR2: controller timeout") << QByteArray("ERR2") + char(7) << false;
}

void tst_O_ODevicePLCFrames::firmwareRefused()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, checkCode);

    LegacyPlcRig rig;
    QSignalSpy shown(rig.device.get(), &O_ODevicePLC::firmwareShowMessage);
    // Numbering starts at 7 to show that the message takes its number from the reply and not from
    // the packet's place in the list.
    rig.device->firmwareUpdate({hex("EEEE0007"), hex("EEEE0008"), hex("EEEE0009")});
    rig.reply(reply);
    const Tr* t = Tr::instance();
    const QString ordinal = t->isTr ? QStringLiteral("The") : QStringLiteral("第");
    QCOMPARE(shown.count(), 2);
    QCOMPARE(shown.at(0).at(0).toString(),
             ordinal + "7" + t->package + " " + (checkCode ? t->checkCodeError : t->overtime));
    QCOMPARE(shown.at(1).at(0).toString(), t->stop + t->send);
    // The packets behind it are not sent.
    QVERIFY(rig.group->sendersList.isEmpty());
    // Still only the first packet: a refusal ends the update, without another try of the same
    // packet and without "upload finish".
    QCOMPARE(rig.written.size(), 1);
}

void tst_O_ODevicePLCFrames::uploadStartCutWhereTheByteByByteDropStopped_data()
{
    // The buffer is cut to the first E1 DA. If there is none, its last two bytes stay, and a
    // buffer of two bytes or fewer is left as it is.
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("nothing") << QByteArray() << QByteArray();
    QTest::newRow("two bytes of noise stay") << hex("5555") << hex("5555");
    QTest::newRow("noise, then an image") << hex("555555E1DA0102") << hex("E1DA0102");
    QTest::newRow("an image in front") << hex("E1DA0102") << hex("E1DA0102");
    // The last E1 may be the first half of a head whose DA comes with the next read, so it must
    // survive the cut. The 55 stays only because two bytes are kept.
    QTest::newRow("a head's first byte at the end waits") << hex("555555E1") << hex("55E1");
    // The search must not step over the second E1 after the first one fails to match, or the image
    // would be lost.
    QTest::newRow("a head behind its own first byte") << hex("E1E1DA01") << hex("E1DA01");
    QTest::newRow("a head that ends the buffer") << hex("5555E1DA") << hex("E1DA");
    QTest::newRow("64 KiB of noise, then an image")
        << QByteArray(64 * 1024, '\x55') + hex("E1DA0102") << hex("E1DA0102");
    // Every second byte starts a head that never completes, so nothing matches in 65536 bytes and
    // only the final pair is left.
    QTest::newRow("64 KiB of near misses") << hex("E100").repeated(32 * 1024) << hex("E100");
}

// The one cut keeps exactly what the old drop of one byte at a time kept.
void tst_O_ODevicePLCFrames::uploadStartCutWhereTheByteByByteDropStopped()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QByteArray, kept);
    // Works on a copy, because cutToUploadImage() changes its argument in place and needs the
    // untouched buffer below.
    QByteArray reference = buffer;
    while (reference.size() > 2 && !reference.startsWith(hex("E1DA")))
        reference.remove(0, 1);
    // Checks the table itself against the slow loop first, so a wrong row is told apart from a
    // wrong cut.
    QCOMPARE(reference, kept);
    O_OPlcProtocol::cutToUploadImage(buffer);
    QCOMPARE(buffer, kept);
}

// Supplies main() with an application object, then runs the private slots in the order of their
// declaration, initTestCase() first, each with the rows of its _data function.
QTEST_MAIN(tst_O_ODevicePLCFrames)
#include "tst_o_odeviceplcframes.moc"
