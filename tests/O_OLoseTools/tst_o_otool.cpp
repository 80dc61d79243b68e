/*
 * Holds the static helpers of O_OTool against those of O_O and pins down where the two differ.
 * Most conversions run as pairs of stored calls, one for each class, and both answers are compared
 * with one fixed value. DebugCapture takes over Qt's message handler for the process, to show that
 * some O_OTool helpers write a debug line where O_O stays silent. Encryption is checked crosswise,
 * each class decrypting what the other encrypted. The last tests compare the enums through the
 * meta-objects and try the validators.
 */
#include "O_O.h"
#include "O_OTool.h"

#include <QRegularExpressionValidator>
#include <QTest>

#include <functional>

namespace {

// Debug lines written while a DebugCapture lives.
class DebugCapture
{
public:
    // Clears the lines of an earlier capture before taking over the handler. The list is shared by
    // all captures, so only one may live at a time.
    DebugCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&DebugCapture::handler); }
    // Puts back the handler that was there before, which Qt Test needs for its own message log.
    ~DebugCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    // Static because Qt takes a plain function pointer, which is also why the lines are static.
    // Warnings and other message types are dropped while a capture lives and are not passed on to
    // the previous handler.
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtDebugMsg)
            s_lines << message;
    }
    static QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
QStringList DebugCapture::s_lines;

using Call = std::function<QVariant()>;

// Turns bytes into lower-case hex text, so that a failed comparison can be read and the expected
// values can be typed as strings.
QVariant bytes(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex());
}

// Joins the elements with spaces by way of QVariant's text form, so numbers and booleans share one
// helper: a list of true and false becomes "true false".
template<typename T>
QVariant list(const QList<T>& l)
{
    QStringList parts;
    for (const T& v : l)
        parts << QVariant::fromValue(v).toString();
    return parts.join(QLatin1Char(' '));
}

}

// Lets Qt Test store a Call in a data column and fetch it again. It has to stand at global scope
// and ahead of the first addColumn<Call>.
Q_DECLARE_METATYPE(Call)

class tst_O_OTool : public QObject
{
    Q_OBJECT

private slots:
    void answersAsO_O_data();
    void answersAsO_O();
    void intToHex_writesDebugLine_data();
    void intToHex_writesDebugLine();
    void bytesToInt_debugLineAboveTwoBytes_data();
    void bytesToInt_debugLineAboveTwoBytes();
    void encipherment_interchangesWithO_O_data();
    void encipherment_interchangesWithO_O();
    void metaObject_onlyTheFourEnums();
    void validators();
};

void tst_O_OTool::answersAsO_O_data()
{
    QTest::addColumn<Call>("tool");
    QTest::addColumn<Call>("o_o");
    QTest::addColumn<QVariant>("expected");

    // The calls run after this function has returned, so the lambdas below capture the frame by
    // value; a reference would dangle.
    const QByteArray frame = QByteArray::fromHex("010300000001");
    QTest::newRow("QString2Hex") << Call([] { return bytes(O_OTool::QString2Hex("01 03 0a")); })
                                 << Call([] { return bytes(O_O::QString2Hex("01 03 0a")); }) << QVariant("01030a");
    QTest::newRow("LongtoHex") << Call([] { return O_OTool::LongtoHex(65536); })
                               << Call([] { return O_O::LongtoHex(65536); }) << QVariant("00010000");
    // Two bytes are read as a signed 16-bit number, high byte first: 0xfffe is -2.
    QTest::newRow("bytesToInt of 2 bytes") << Call([] { return O_OTool::bytesToInt(QByteArray::fromHex("fffe")); })
                                           << Call([] { return O_O::bytesToInt(QByteArray::fromHex("fffe")); })
                                           << QVariant(-2);
    // A length of six bytes gives -1, not a number made from the bytes.
    QTest::newRow("bytesTolonglong of 6 bytes")
        << Call([] { return O_OTool::bytesTolonglong(QByteArray(6, 1)); })
        << Call([] { return O_O::bytesTolonglong(QByteArray(6, 1)); }) << QVariant(-1LL);
    QTest::newRow("strToShortStr") << Call([] { return O_OTool::strToShortStr("FFFE"); })
                                   << Call([] { return O_O::strToShortStr("FFFE"); }) << QVariant("-2");
    // Text holding two numbers is not parsed in part: the answer is 0, not 12.
    QTest::newRow("strToInt of two numbers") << Call([] { return O_OTool::strToInt("12 34"); })
                                             << Call([] { return O_O::strToInt("12 34"); }) << QVariant(0);
    // The low word comes first: the words 0x0001 and 0x0002 make 0x00020001, which is 131073.
    QTest::newRow("convertToUIntR") << Call([] { return list(O_OTool::convertToUIntR(QByteArray::fromHex("00010002"))); })
                                    << Call([] { return list(O_O::convertToUIntR(QByteArray::fromHex("00010002"))); })
                                    << QVariant("131073");
    // The lowest bit comes first, so 0x01 puts its only true at the front.
    QTest::newRow("convertToBoolsL") << Call([] { return list(O_OTool::convertToBoolsL(QByteArray::fromHex("01"))); })
                                     << Call([] { return list(O_O::convertToBoolsL(QByteArray::fromHex("01"))); })
                                     << QVariant("true false false false false false false false");
    // The whole frame comes back with the two check bytes appended, 84 before 0a; crc16 in the
    // next row gives the same pair as the number 0x840A.
    QTest::newRow("byteCRC16") << Call([frame] { return bytes(O_OTool::byteCRC16(frame)); })
                               << Call([frame] { return bytes(O_O::byteCRC16(frame)); })
                               << QVariant("010300000001840a");
    QTest::newRow("crc16 raw") << Call([frame] {
        return int(O_OTool::crc16(reinterpret_cast<const unsigned char*>(frame.constData()), frame.size()));
    }) << Call([frame] {
        return int(O_O::crc16(reinterpret_cast<const unsigned char*>(frame.constData()), frame.size()));
    }) << QVariant(0x840A);
    QTest::newRow("isCRC16Ture, matching") << Call([] { return O_OTool::isCRC16Ture("010300000001", "840a"); })
                                           << Call([] { return O_O::isCRC16Ture("010300000001", "840a"); })
                                           << QVariant(true);
    QTest::newRow("isCRC16Ture, wrong") << Call([] { return O_OTool::isCRC16Ture("010300000001", "840b"); })
                                        << Call([] { return O_O::isCRC16Ture("010300000001", "840b"); })
                                        << QVariant(false);
    // The blanks go and six bytes are put in front: four zero bytes, then 0006, the count of the
    // bytes that follow.
    QTest::newRow("str_NetWorkstr") << Call([] { return O_OTool::str_NetWorkstr("01 03 00 00 00 01"); })
                                    << Call([] { return O_O::str_NetWorkstr("01 03 00 00 00 01"); })
                                    << QVariant("000000000006010300000001");
    // The explicit QString picks the text overload, which answers in upper-case hex; the next row
    // takes the QByteArray overload, which returns the two raw bytes.
    QTest::newRow("plcCheckCode text") << Call([] { return O_OTool::plcCheckCode(QString("13572468")); })
                                       << Call([] { return O_O::plcCheckCode(QString("13572468")); })
                                       << QVariant("4E74");
    QTest::newRow("plcCheckCode bytes") << Call([] { return bytes(O_OTool::plcCheckCode(QByteArray::fromHex("13572468"))); })
                                        << Call([] { return bytes(O_O::plcCheckCode(QByteArray::fromHex("13572468"))); })
                                        << QVariant("4e74");
    // Two integer digits and one decimal: -5.25 is padded with a zero and comes out as -05.2, not
    // -05.3.
    QTest::newRow("doubleLimitToQString") << Call([] { return O_OTool::doubleLimitToQString(100, -100, 2, 1, -5.25); })
                                          << Call([] { return O_O::doubleLimitToQString(100, -100, 2, 1, -5.25); })
                                          << QVariant("-05.2");
    QTest::newRow("checkComName") << Call([] { return O_OTool::checkComName(" Com 12 "); })
                                  << Call([] { return O_O::checkComName(" Com 12 "); }) << QVariant("COM12");
    QTest::newRow("numToChinese") << Call([] { return O_OTool::numToChinese("105", true); })
                                  << Call([] { return O_O::numToChinese("105", true); })
                                  << QVariant(QStringLiteral("一百零五"));
    // The result keeps both markers, not just the text between them.
    QTest::newRow("mid bytes") << Call([] { return QVariant(O_OTool::mid(QByteArray("xx<a>yy</a>zz"), "<a>", "</a>")); })
                               << Call([] { return QVariant(O_O::mid(QByteArray("xx<a>yy</a>zz"), "<a>", "</a>")); })
                               << QVariant(QByteArray("<a>yy</a>"));
    // Names without a folder come first, and a/b stands ahead of the longer a/b/c.
    QTest::newRow("sortFileName") << Call([] { return QStringList(O_OTool::sortFileName({"a/b/c", "x", "a/b", "d:/e", "y"}).toList()); })
                                  << Call([] { return QStringList(O_O::sortFileName({"a/b/c", "x", "a/b", "d:/e", "y"}).toList()); })
                                  << QVariant(QStringList{"x", "y", "a/b", "a/b/c", "d:/e"});
    QTest::newRow("md5") << Call([] { return bytes(O_OTool::md5("abc")); }) << Call([] { return bytes(O_O::md5("abc")); })
                         << QVariant("900150983cd24fb0d6963f7d28e17f72");
}

void tst_O_OTool::answersAsO_O()
{
    QFETCH(Call, tool);
    QFETCH(Call, o_o);
    QFETCH(QVariant, expected);

    // Each class is compared with the fixed value, not with the other, so a change made to both
    // alike still fails.
    QCOMPARE(tool(), expected);
    QCOMPARE(o_o(), expected);
}

void tst_O_OTool::intToHex_writesDebugLine_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");

    QTest::newRow("255, width 4") << 255 << 4 << "00ff";
    // The negative int is widened to 64 bits, which gives sixteen digits whatever the width.
    QTest::newRow("-1, width 4: 64-bit pattern") << -1 << 4 << "ffffffffffffffff";
    // The width is a minimum: 0x12345 keeps its five digits and loses none.
    QTest::newRow("width smaller than the digits") << 0x12345 << 2 << "12345";
}

void tst_O_OTool::intToHex_writesDebugLine()
{
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QString, text);

    DebugCapture capture;
    // O_O goes first, while the capture is still empty; any line found later must then come from
    // O_OTool.
    QCOMPARE(O_O::intToHex(value, width), text);
    QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));

    QCOMPARE(O_OTool::intToHex(value, width), text);
    const QStringList lines = capture.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QStringLiteral("O_OTool.cpp->")), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QStringLiteral("[intToHex]")), qPrintable(lines.first()));
    // The quotes around the text are part of the line, as QDebug prints a QString. For 255 and
    // width 4 it ends in: intToHex==== 255 4 "00ff".
    const QString items = QStringLiteral("intToHex==== %1 %2 \"%3\"").arg(value).arg(width).arg(text);
    QVERIFY2(lines.first().endsWith(items), qPrintable(lines.first()));
}

void tst_O_OTool::bytesToInt_debugLineAboveTwoBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("writes");

    QTest::newRow("empty: no line") << QByteArray() << 0 << false;
    // A single byte is read as unsigned, so 0x80 is 128, while the two bytes of the next row are
    // signed.
    QTest::newRow("one byte: no line") << QByteArray::fromHex("80") << 128 << false;
    QTest::newRow("two bytes: no line") << QByteArray::fromHex("fffe") << -2 << false;
    // Three bytes fill the number from the top and the lowest byte stays zero: 0x01020300 is
    // 16909056.
    QTest::newRow("three bytes: a line") << QByteArray::fromHex("010203") << 16909056 << true;
    QTest::newRow("four bytes: a line") << QByteArray::fromHex("01020304") << 16909060 << true;
}

void tst_O_OTool::bytesToInt_debugLineAboveTwoBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, value);
    QFETCH(bool, writes);

    DebugCapture capture;
    QCOMPARE(O_O::bytesToInt(bytes), value);
    QCOMPARE(O_OTool::bytesToInt(bytes), value);
    const QStringList lines = capture.lines();
    // Both classes ran under the same capture, so a count of one also means that they did not both
    // write.
    QCOMPARE(lines.size(), writes ? 1 : 0);
    if (!writes)
        return;
    // The full-path form: the source's whole path, then the blue colour as an item.
    QVERIFY2(lines.first().contains(QStringLiteral("/O_OLoseTools/O_OTool.cpp->")), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QStringLiteral("[bytesToInt]")), qPrintable(lines.first()));
    const QString tail = QStringLiteral("\x1b[34m  bytesToInt2===== %1").arg(value);
    QVERIFY2(lines.first().endsWith(tail), qPrintable(lines.first()));
}

void tst_O_OTool::encipherment_interchangesWithO_O_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("password") << QStringLiteral("Pa55word!");
    QTest::newRow("empty") << QString();
    QTest::newRow("chinese") << QStringLiteral("设备密码");
    // 33 characters, one more than two runs of 16, so the text does not end on a multiple of 16.
    QTest::newRow("longer than one block") << QStringLiteral("0123456789abcdef0123456789abcdef-");
}

void tst_O_OTool::encipherment_interchangesWithO_O()
{
    QFETCH(QString, text);

    // Crossing the classes matters: a round trip within one class would still pass if its format
    // had drifted away from the other's.
    QCOMPARE(O_OTool::decryption(O_O::encryption(text)), text);
    QCOMPARE(O_O::decryption(O_OTool::encryption(text)), text);
    // This comparison and the next hold only as long as encrypting the same text twice gives the
    // same output.
    QCOMPARE(O_OTool::encryption(text), O_O::encryption(text));
    QCOMPARE(O_OTool::encryptionUtf8(text), O_O::encryptionUtf8(text));

    const QByteArray data = text.toUtf8();
    const QByteArray attach("device-7");
    QCOMPARE(O_OTool::decryptionByteAttach(O_O::encryptionByteAttach(data, attach), attach), data);
    QCOMPARE(O_O::decryptionByteAttach(O_OTool::encryptionByteAttach(data, attach), attach), data);
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    QCOMPARE(O_OTool::decryptionByte(O_O::encryptionByte(data, key), key), data);
    QCOMPARE(O_O::decryptionByte(O_OTool::encryptionByte(data, key), key), data);
}

void tst_O_OTool::metaObject_onlyTheFourEnums()
{
    const QMetaObject& tool = O_OTool::staticMetaObject;
    const QMetaObject& o_o = O_O::staticMetaObject;
    QCOMPARE(tool.className(), "O_OTool");
    QCOMPARE(tool.superClass(), &QObject::staticMetaObject);
    // The counts include inherited members and the offsets are where the class's own begin, so
    // equal numbers mean that O_OTool adds no signals, slots or invokable methods.
    QCOMPARE(tool.methodCount(), tool.methodOffset());
    QCOMPARE(tool.propertyCount(), tool.propertyOffset());
    QCOMPARE(tool.enumeratorCount() - tool.enumeratorOffset(), 4);

    for (const char* name : {"ElectricPower", "Number", "Sequence", "Edit"}) {
        // An unknown name gives index -1 and with it an invalid QMetaEnum, which the check below
        // reports by name.
        const QMetaEnum mine = tool.enumerator(tool.indexOfEnumerator(name));
        const QMetaEnum theirs = o_o.enumerator(o_o.indexOfEnumerator(name));
        QVERIFY2(mine.isValid() && theirs.isValid(), name);
        // Equal counts come first, so that every index in the loop is valid for both enums. Keys
        // and values must then agree in order too.
        QCOMPARE(mine.keyCount(), theirs.keyCount());
        for (int i = 0; i < mine.keyCount(); ++i) {
            QCOMPARE(mine.key(i), theirs.key(i));
            QCOMPARE(mine.value(i), theirs.value(i));
        }
    }
}

void tst_O_OTool::validators()
{
    QCOMPARE(O_OTool::decExp.pattern(), QStringLiteral("^[0-9]+$"));
    QCOMPARE(O_OTool::hexExp.pattern(), QStringLiteral("^[0-9a-fA-F]+$"));
    // The validators have no parent, so no QObject deletes them along with itself.
    QVERIFY(O_OTool::decValidator && !O_OTool::decValidator->parent());
    QVERIFY(O_OTool::hexValidator && !O_OTool::hexValidator->parent());

    // validate takes its text and position by non-const reference, hence named variables instead
    // of literals.
    QString dec = QStringLiteral("0123"), notDec = QStringLiteral("12a"), hex = QStringLiteral("0aF9");
    int pos = 0;
    QCOMPARE(O_OTool::decValidator->validate(dec, pos), QValidator::Acceptable);
    // Invalid, not Intermediate: nothing typed after 12a could make it match.
    QCOMPARE(O_OTool::decValidator->validate(notDec, pos), QValidator::Invalid);
    QCOMPARE(O_OTool::hexValidator->validate(hex, pos), QValidator::Acceptable);
    // The two classes hold separate validator objects, even though they serve the same purpose.
    QVERIFY(O_OTool::hexValidator != O_O::hexValidator);
}

QTEST_GUILESS_MAIN(tst_O_OTool)
#include "tst_o_otool.moc"
