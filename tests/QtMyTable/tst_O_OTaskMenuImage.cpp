/*
 * Exercises the conversion between O_OTaskMenu and the controller's image, a string of hex digits
 * in which four digits make one word. Menus are filled in, encoded with menuToStm32, given a check
 * code and read back with stm32ToMenu into a second menu, so that values left over in the first
 * cannot hide a decoding error. The numbering and the firmware version passed to both calls select
 * the layout, and offsets in the tests count digits, not words or bytes. Other tests edit single
 * words, or damage an upload and check that the menu stays as it was.
 */
#include "O_O.h"
#include "O_OTaskMenu.h"

#include <QSignalSpy>
#include <QTest>
#include <QVersionNumber>

namespace {

// The two versions lie on either side of the change at 5.4, where the image for numbering 67 grows
// from 8032 to 10032 digits.
const QVersionNumber v53(5, 3);
const QVersionNumber v54(5, 4);

// The offset must be a multiple of four, or the result straddles two words.
QString word(const QString& image, int at)
{
    return image.mid(at, 4);
}

// The decoder expects the check code behind the body, so it has to be computed after the last edit
// to the body.
QString withCheckCode(const QString& body)
{
    return body + O_O::plcCheckCode(body);
}

} // namespace

// The settings menu as the controller's image: the three default images, the
// encoder's words and the decoder, with the cases the controller gets wrong
// when the menu does.
class tst_O_OTaskMenuImage : public QObject
{
    Q_OBJECT

private slots:
    void defaultImages_data();
    void defaultImages();
    void defaultsUnderNumbering23();
    void conversionsOnlyFrom54();
    void clampsAndAddress();
    void serialSettings_data();
    void serialSettings();
    void roundTrip_data();
    void roundTrip();
    void decoderCases_data();
    void decoderCases();
    void refusedUploadsChangeNothing_data();
    void refusedUploadsChangeNothing();
    void uploadTakesTheWholeBody();
};

void tst_O_OTaskMenuImage::defaultImages_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("probes");   // "offset=word"

    // Offset 8028 is the last word of an 8032-digit image, so that probe also covers the tail.
    // Slot 0016 is 22 and 0042 is 66, each one below its numbering of 23 or 67.
    QTest::newRow("small") << O_OTaskMenu::defaultImage23() << 8032 << "0016"
                           << QStringList {"120=ffff", "188=ffff", "292=0001", "1568=03e8", "1572=0514", "1576=0000",
                                           "1612=03e8", "3616=0060", "3620=039b", "3880=d2ff", "4128=0060",
                                           "8028=ffff", "5700=0000"};
    QTest::newRow("large below 5.4") << O_OTaskMenu::defaultImage67() << 8032 << "0042"
                                     << QStringList {"296=ffff", "1156=0001", "2432=03e8", "2508=0009", "2524=0008",
                                                     "6176=0060", "6440=d2ff", "7200=0060",
                                                     "7416=d2ff", "8028=ffff"};
    QTest::newRow("large from 5.4") << O_OTaskMenu::defaultImage67V54() << 10032 << "0042"
                                    << QStringList {"2432=03e8", "2508=0000", "2716=ffff", "2992=0000",
                                                    "3216=ffff", "4364=0000", "4368=ffff", "10028=ffff"};
}

void tst_O_OTaskMenuImage::defaultImages()
{
    QFETCH(QString, image);
    QFETCH(int, digits);
    QFETCH(QString, slot);
    QFETCH(QStringList, probes);
    QCOMPARE(image.size(), digits);
    // The header is 32 digits long: 4 for the marker, 24 zeros and 4 for the slot. The run/stop
    // words follow it.
    QCOMPARE(image.left(32), QStringLiteral("EDDA") + QString(24, QLatin1Char('0')) + slot);
    for (const QString& probe : probes) {
        const int at = probe.section('=', 0, 0).toInt();
        // The comparison is case-sensitive, so probes must be written in lower case like the words
        // in the default images. The encoder's own words are expected in upper case further down.
        QVERIFY2(word(image, at) == probe.section('=', 1), qPrintable(probe + " reads " + word(image, at)));
    }
}

void tst_O_OTaskMenuImage::defaultsUnderNumbering23()
{
    O_OTaskMenu menu;
    // The list has to be set to the numbering before encoding, so that the run/stop entries match
    // the small layout.
    menu.setTaskType(23);
    const QString image = menu.menuToStm32(23, QVersionNumber());
    QCOMPARE(image.size(), 8032);
    // Numbering 23 has 21 tasks, 0 to 20, at one word each: 21 * 4 = 84 digits, from 32 up to 116.
    QCOMPARE(image.mid(32, 84), QString(84, QLatin1Char('0')));
    QCOMPARE(word(image, 192), QStringLiteral("0000"));
    // Seven words for the first port. 0007 is the baud index that stands for 115200, 0001 the
    // device address and 01F4 the active interval, 500.
    QCOMPARE(image.mid(2080, 28), QStringLiteral("0000000700000001000001F40000"));
    QCOMPARE(image.mid(2108, 20), QStringLiteral("000000070000000001F4"));
    // Encoding leaves the same digits in the menu's stored image as it returns.
    QCOMPARE(image, menu.imageTask23);
}

void tst_O_OTaskMenuImage::conversionsOnlyFrom54()
{
    O_OTaskMenu menu;
    menu.analogConversion0 = QStringLiteral("12-34/5678-9012");
    const QString old = menu.menuToStm32(67, v53);
    // Below 5.4 the 24 words from 2492 must keep the default image's content, even though a
    // conversion has been set.
    QCOMPARE(old.mid(2492, 96), O_OTaskMenu::defaultImage67().mid(2492, 96));
    QCOMPARE(word(old, 2508), QStringLiteral("0009"));
    const QString now = menu.menuToStm32(67, v54);
    QCOMPARE(now.size(), 10032);
    // Each decimal digit gets a word of its own and the separators are dropped: 12-34/5678-9012
    // has 12 digits, giving 12 words or 48 hex digits. The second conversion starts at 2492 + 48 =
    // 2540 and is still all zeros.
    QCOMPARE(now.mid(2492, 48), QStringLiteral("000100020003000400050006000700080009000000010002"));
    QCOMPARE(now.mid(2540, 48), QString(48, QLatin1Char('0')));
}

void tst_O_OTaskMenuImage::clampsAndAddress()
{
    O_OTaskMenu menu;
    menu.deviceAddress1 = 150;
    menu.activeInterval1 = 7000;
    // The spy is attached before encoding, because it is the encoder that announces a corrected
    // address.
    QSignalSpy address(&menu, &O_OTaskMenu::deviceAddressChanged);
    const QString image = menu.menuToStm32(23, QVersionNumber());
    // 150 is cut to 99, which is 0x63, and the interval of 7000 to 6000, which is 0x1770.
    QCOMPARE(word(image, 2080 + 12), QStringLiteral("0063"));
    QCOMPARE(word(image, 2080 + 20), QStringLiteral("1770"));
    QCOMPARE(address.size(), 1);
    QCOMPARE(address.first().first().toUInt(), 99u);
}

void tst_O_OTaskMenuImage::serialSettings_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<QString>("words");     // baud index, format index
    QTest::addColumn<int>("decodedBaud");
    QTest::addColumn<int>("problems");

    QTest::newRow("576000 8N1") << 576000 << 8 << int(QSerialPort::NoParity) << 1 << "000A0000" << 576000 << 0;
    QTest::newRow("9600 8E2") << 9600 << 8 << int(QSerialPort::EvenParity) << 2 << "00030008" << 9600 << 0;
    QTest::newRow("1200 7O2") << 1200 << 7 << int(QSerialPort::OddParity) << 2 << "00000004" << 1200 << 0;
    // A rate without an index is encoded as 7, so it comes back as 115200, and one problem is
    // reported.
    QTest::newRow("14400 is not in the table") << 14400 << 8 << int(QSerialPort::NoParity) << 1 << "00070000" << 115200
                                               << 1;
    // An unlisted frame format falls back to index 0, the same as 8N1, while the baud rate is
    // kept.
    QTest::newRow("7N1 is not in the table") << 19200 << 7 << int(QSerialPort::NoParity) << 1 << "00040000" << 19200
                                             << 1;
}

void tst_O_OTaskMenuImage::serialSettings()
{
    QFETCH(int, baud);
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    QFETCH(QString, words);
    QFETCH(int, decodedBaud);
    QFETCH(int, problems);
    O_OTaskMenu menu;
    menu.serialPort1.setBaudRate(baud);
    menu.serialPort1.setDataBits(QSerialPort::DataBits(dataBits));
    menu.serialPort1.setParity(QSerialPort::Parity(parity));
    menu.serialPort1.setStopBits(QSerialPort::StopBits(stopBits));
    QStringList reported;
    const QString image = menu.menuToStm32(67, v54, &reported);
    // The port's block starts at 2944 in this layout. Its first word is skipped; the next two are
    // the baud and format indexes.
    QCOMPARE(image.mid(2944 + 4, 8), words);
    QCOMPARE(reported.size(), problems);

    O_OTaskMenu back;
    QVERIFY(back.stm32ToMenu(67, v54, withCheckCode(image)));
    QCOMPARE(back.serialPort1.baudRate(), decodedBaud);
}

void tst_O_OTaskMenuImage::roundTrip_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<QVersionNumber>("firmware");
    QTest::newRow("23") << 23 << QVersionNumber();
    QTest::newRow("67, 5.3") << 67 << v53;
    QTest::newRow("67, 5.4") << 67 << v54;
}

void tst_O_OTaskMenuImage::roundTrip()
{
    QFETCH(int, numbering);
    QFETCH(QVersionNumber, firmware);
    O_OTaskMenu menu;
    menu.setTaskType(numbering);
    // The values differ from the defaults so that a field the decoder fails to set shows up. Entry
    // 64 or 20 is the last task of its numbering, which tests the end of the run/stop list.
    menu.taskDefault[3] = 1;
    menu.taskDefault[numbering == 67 ? 64 : 20] = 1;
    menu.language = 31;
    menu.backlightMinutes = 12;
    menu.writeCmd1 = 1;
    menu.deviceAddress1 = 17;
    menu.touchScreenMode = true;
    menu.activeInterval1 = 250;
    menu.remoteLink = 2;
    menu.writeCmd2 = 1;
    menu.serialPort2.setBaudRate(38400);
    menu.deviceAddress2 = 5;
    menu.activeInterval2 = 2;
    menu.inputFilter = 1;
    menu.tempDisplayInSrc1 = 4;
    menu.tempDisplayInSrc2 = 14;
    menu.analogConversion1 = QStringLiteral("01-02/0300-4000");
    menu.pulseSettings[1].unit = 2;
    menu.pulseSettings[1].subdivision = QStringLiteral("12345");
    menu.pulseSettings[1].distancePerLap = QStringLiteral("987.65");
    menu.pulseSettings[1].accelerationTime = QStringLiteral("1050");
    menu.pulseSettings[1].powerOnHoming = 2;
    menu.pulseSettings[1].probeInput = 15;
    menu.pulseSettings[1].homingSpeed = QStringLiteral("9000");
    menu.pulseSettings[2].accelerationTime = QStringLiteral("500");
    menu.pulseSettings[2].homingSpeed = QStringLiteral("0500");
    menu.coder2Type = QStringLiteral("1234");
    menu.coder2Length = QStringLiteral("5678.90");
    const QString image = menu.menuToStm32(numbering, firmware);

    O_OTaskMenu back;
    back.setTaskType(numbering);
    // Created after setTaskType, so the count covers the decoding alone: one signal for the whole
    // list, not one per changed task.
    QSignalSpy defaults(&back, &O_OTaskMenu::taskDefaultChanged);
    QVERIFY(back.stm32ToMenu(numbering, firmware, withCheckCode(image)));
    QCOMPARE(defaults.size(), 1);
    QCOMPARE(back.taskDefault, menu.taskDefault);
    QCOMPARE(back.language, 31);
    QCOMPARE(back.backlightMinutes, 12);
    QCOMPARE(back.writeCmd1, 1);
    QCOMPARE(back.deviceAddress1, 17u);
    QCOMPARE(back.touchScreenMode, true);
    QCOMPARE(back.activeInterval1, 250u);
    QCOMPARE(back.remoteLink, 2);
    QCOMPARE(back.writeCmd2, 1);
    QCOMPARE(back.serialPort2.baudRate(), 38400);
    QCOMPARE(back.deviceAddress2, 5u);
    QCOMPARE(back.activeInterval2, 2u);
    QCOMPARE(back.inputFilter, 1);
    QCOMPARE(back.tempDisplayInSrc1, 4);
    QCOMPARE(back.tempDisplayInSrc2, 14);
    // Conversions travel only from firmware 5.4 on.
    const bool conversions = numbering == 67 && firmware >= v54;
    QCOMPARE(back.analogConversion1,
             conversions ? QStringLiteral("01-02/0300-4000") : QStringLiteral("00-00/0000-0000"));
    const O_OTaskMenu::PulseSetting& y = back.pulseSettings.at(1);
    QCOMPARE(y.unit, 2);
    QCOMPARE(y.subdivision, QStringLiteral("12345"));
    QCOMPARE(y.distancePerLap, QStringLiteral("987.65"));
    QCOMPARE(y.accelerationTime, QStringLiteral("1000"));   // whole hundreds
    QCOMPARE(y.powerOnHoming, 2);
    QCOMPARE(y.probeInput, 15);
    QCOMPARE(y.homingSpeed, QStringLiteral("9000"));
    // Acceleration time travels in hundreds and is padded to four digits on return, so 500 becomes
    // 0500 and 1050 loses its 50.
    QCOMPARE(back.pulseSettings.at(2).accelerationTime, QStringLiteral("0500"));
    // 9000 survives but 500 is lost, as only whole thousands of the homing speed come back.
    QCOMPARE(back.pulseSettings.at(2).homingSpeed, QStringLiteral("0000"));
    QCOMPARE(back.coder2Type, QStringLiteral("1234"));
    QCOMPARE(back.coder2Length, QStringLiteral("5678.90"));
}

void tst_O_OTaskMenuImage::decoderCases_data()
{
    QTest::addColumn<int>("offset");      // from the language word, small layout
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("expected");

    QTest::newRow("language 0003 is English") << 0 << "0003" << "language" << 31;
    QTest::newRow("language 0000 is Chinese") << 0 << "0000" << "language" << 25;
    // The offset is relative to the language word at 192, so -160 gives 32, the run/stop word of
    // task 0. Both values have bit 1 set yet decode differently, so testing that bit alone is not
    // enough.
    QTest::newRow("run/stop word 0002 stores 1") << -160 << "0002" << "taskDefault0" << 1;
    QTest::newRow("run/stop word 000A stores 0") << -160 << "000A" << "taskDefault0" << 0;
}

void tst_O_OTaskMenuImage::decoderCases()
{
    QFETCH(int, offset);
    QFETCH(QString, value);
    QFETCH(QString, member);
    QFETCH(int, expected);
    O_OTaskMenu source;
    source.setTaskType(23);
    QString image = source.menuToStm32(23, QVersionNumber());
    image.replace(192 + offset, 4, value);
    O_OTaskMenu menu;
    menu.setTaskType(23);
    // The check code is computed first and everything is lowered afterwards, so the decoder has to
    // accept lower-case digits in the body and in the code.
    QVERIFY(menu.stm32ToMenu(23, QVersionNumber(), withCheckCode(image).toLower()));
    const int got = member == QLatin1String("language") ? menu.language : int(menu.taskDefault.at(0));
    QCOMPARE(got, expected);
}

void tst_O_OTaskMenuImage::refusedUploadsChangeNothing_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<bool>("badCheckCode");
    QTest::newRow("one word short") << 4 << false;
    QTest::newRow("half an image") << 4016 << false;
    // Nothing is cut here, so the length is right and the check code alone must cause the refusal.
    QTest::newRow("wrong check code") << 0 << true;
}

void tst_O_OTaskMenuImage::refusedUploadsChangeNothing()
{
    QFETCH(int, cut);
    QFETCH(bool, badCheckCode);
    O_OTaskMenu source;
    // A fresh menu has 0 here, so 44 would reveal a refused upload that was partly applied.
    source.backlightMinutes = 44;
    QString upload = withCheckCode(source.menuToStm32(67, v53));
    upload.chop(cut);
    if (badCheckCode)
        upload.replace(upload.size() - 4, 4, QStringLiteral("0000"));

    O_OTaskMenu menu;
    const QString before = menu.imageTask67;
    QSignalSpy messages(&menu, &O_OTaskMenu::message);
    QString error;
    QVERIFY(!menu.stm32ToMenu(67, v53, upload, &error));
    QVERIFY(error.startsWith(QStringLiteral("Total Menu")));
    // A refusal is reported twice: in the error text for the caller and as one message signal.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(menu.imageTask67, before);
    QCOMPARE(menu.backlightMinutes, 0);
}

void tst_O_OTaskMenuImage::uploadTakesTheWholeBody()
{
    QString body = O_OTaskMenu::defaultImage67V54();
    // The upload and the stored image are marked at different offsets. Merging the decoded fields
    // into the stored image could leave dead at 9500 or miss 1234 at 9000, whereas taking the body
    // whole gives exactly the upload, without its check code.
    body.replace(9000, 4, QStringLiteral("1234"));
    O_OTaskMenu menu;
    menu.imageTask67V54.replace(9500, 4, QStringLiteral("dead"));
    QSignalSpy messages(&menu, &O_OTaskMenu::message);
    QVERIFY(menu.stm32ToMenu(67, v54, withCheckCode(body)));
    QCOMPARE(menu.imageTask67V54, body);
    QCOMPARE(messages.first().first().toString(), QStringLiteral("Successful get the Task Total Menu"));
}

QTEST_GUILESS_MAIN(tst_O_OTaskMenuImage)
#include "tst_O_OTaskMenuImage.moc"
