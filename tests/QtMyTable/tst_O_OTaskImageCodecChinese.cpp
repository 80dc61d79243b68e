/*
 * Checks the task image codec in both directions against a table of Chinese row texts and the hex
 * words expected for them. The words of a data row are padded to a full slot and compared with the
 * first slot of the encoded image, which is then decoded and must give the same text back. Two
 * more tests pin the exact messages the encoder returns for rows it does not accept. All of this
 * relies on initTestCase() having installed the translator, which stays in force for the whole
 * run.
 */
#include "O_O.h"
#include "O_OTaskImageCodec.h"
#include "Tr.h"

#include <QTranslator>
#include <QTest>
#include <QVersionNumber>

namespace {

// Pads with 0000 up to 17 words, the 68 digits that slotWords() cuts out of the image: "0002 0001
// 0005" gets 14 words more. A longer list is not shortened, so it could not match.
QString slot(const QString& words)
{
    QStringList list = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (list.size() < 17)
        list << QStringLiteral("0000");
    return list.join(QString());
}

} // namespace

// The task image with the Chinese words in force: the encoder compares and
// the decoder writes the words of the language in use.
class tst_O_OTaskImageCodecChinese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void slotWords_data();
    void slotWords();
    void uninitialisedMessage();
    void counterMessage();

private:
    // Has to live as long as the tests run: installing it does not hand over ownership, and a
    // QTranslator leaves the application when it is destroyed.
    QTranslator translator;
};

void tst_O_OTaskImageCodecChinese::initTestCase()
{
    // A check that fails here makes Qt Test skip the test functions, so no row is compared without
    // the Chinese words.
    QVERIFY2(translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QVERIFY(Tr::instance());
}

void tst_O_OTaskImageCodecChinese::slotWords_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("firmware");

    QTest::newRow("delay M") << "延时==M05" << 5 << "0002 0001 0005" << "5.5";
    QTest::newRow("jump counter") << "跳转  行号====C07" << 5 << "0006 0002 0007" << "5.5";
    // Numbers can take one word per digit: 012 becomes 0000 0001 0002, and 0010 becomes 0000 0000
    // 0001 0000.
    QTest::newRow("loop count") << "循环  012行0010次" << 5 << "0007 0000 0001 0002 0000 0000 0001 0000" << "5.5";
    QTest::newRow("timer M pause") << "M03     暂停" << 5 << "0009 0003 0002" << "5.5";
    QTest::newRow("coder") << "编码器1          清零" << 5 << "0011 0001" << "5.5";
    // The same text encodes differently by task: 5, 60 and 64 give the first words 000D, 0009 and
    // 0007 and the last words 0005, 0008 and 0003.
    QTest::newRow("wait and stop, ordinary") << "程序07     等停" << 5 << "000D 0007 0005" << "5.5";
    QTest::newRow("wait and stop, scan") << "程序07     等停" << 60 << "0009 0007 0008" << "5.5";
    QTest::newRow("wait and stop, dater") << "程序07     等停" << 64 << "0007 0007 0003" << "5.5";
    QTest::newRow("run/stop, scan") << "程序07     启动/停止" << 60 << "0009 0007 0006" << "5.5";
    QTest::newRow("history") << "历史Y05    -关闭" << 3 << "0013 0025 0001" << "5.5";
    QTest::newRow("read hardware") << "读取外部硬件01-->寄存器00A0H  长度2  结果映射到:R05~R:06" << 5
                                   << "000F 0000 0001 0000 0000 000A 0000 0002 0000 0005 0000 0006" << "5.5";
    QTest::newRow("DYear") << "定年 2024-2025" << 64 << "0001 0018 0019" << "5.5";
    // Letter codes carry on after the last month, 12: A0 is 13 (000D), and E9 is 13 + 4 * 10 + 9 =
    // 62 (003E).
    QTest::newRow("DMonth") << "定月   A0   -   E9" << 64 << "0002 000D 003E" << "5.5";
    QTest::newRow("length definition") << "Lval24  0100.00 mm/圈" << 65 << "0006 0018 0000 0001 0000 0000 0000 0000" << "5.5";
    QTest::newRow("if X edge") << "如果X05 闭合 0510" << 5 << "0012 0000 0005 0000 0005 000A" << "5.5";
    QTest::newRow("wait Y falling") << "等待  Y05=====下降沿" << 5 << "0005 0003 0005 0003" << "5.5";
    QTest::newRow("scan task state") << "扫描  程序05  启动" << 60 << "0001 0007 0005 0002" << "5.5";
    QTest::newRow("scan task pause") << "扫描  程序05  暂停" << 60 << "0001 0007 0005 0000" << "5.5";
    QTest::newRow("angle") << "如果角度0  >=  090°" << 5 << "0012 0009 0000 0003 0000 0009 0000" << "5.5";
    QTest::newRow("rotation speed") << "如果转速1  <  01500r" << 5 << "0012 000A 0001 0001 0000 0001 0005 0000 0000" << "5.5";
    // The word 000A is larger than any decimal digit, so it can announce the reference Cval05
    // where a digit would otherwise stand.
    QTest::newRow("length Cval") << "等待长度1  <=  Cval05" << 5 << "0005 000B 0001 0004 0000 000A 0005" << "5.5";
    QTest::newRow("unit distance") << "如果段距0  =  0000000100.50mm" << 5
                                   << "0012 000C 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001 0000 0000 0005 0000" << "5.5";
    QTest::newRow("end mark") << "如果------------结束" << 5 << "0012 000D" << "5.5";
    QTest::newRow("relay") << "输出  Y05====翻转" << 5 << "0003 0000 0005 0002" << "5.5";
    QTest::newRow("limited amplitude") << "输出  Ao1=Ai0限制振幅" << 5 << "0003 0001 0001 0001 0004" << "5.5";
    QTest::newRow("counter code source") << "C05=编码1*Cval03" << 5 << "0008 0005 0002 0001 0002 000A 0003"
                                         << "5.1";
    QTest::newRow("counter speed source") << "C05=转速1/0002.00" << 5
                                          << "0008 0005 0005 0001 0003 0000 0000 0000 0002 0000 0000" << "5.3";
    QTest::newRow("counter pulse source") << "C05=脉冲X+0001.00" << 5
                                          << "0008 0005 0003 0000 0000 0000 0000 0000 0001 0000 0000" << "5.1";
    QTest::newRow("TX run/stop") << "TX=05R00123V启动停止 485-1" << 5 << "000A 0005 0000 0000 0001 0002 0003 0012 0000" << "5.5";
    QTest::newRow("TX all Cval") << "TX=05R00123VCval(全部) 485-1" << 5
                                 << "000A 0005 0000 0000 0001 0002 0003 0014 0000" << "5.5";
    // TW splits its 12 into the words 0001 0002, whereas the TX rows above hold 05 in the single
    // word 0005.
    QTest::newRow("TW") << "TW=12    通道003 断开 485-2" << 5 << "0010 0001 0002 0000 0000 0003 0001 0001" << "5.5";
    QTest::newRow("pulse speed") << "轴X 速度100.00KHz" << 5 << "000E 0000 0000 0001 0000 0000 0000 0000" << "5.5";
    QTest::newRow("pulse waiting") << "轴Y   等待停止   " << 5 << "000E 0001 0004" << "5.5";
    QTest::newRow("pulse FWD") << "轴Z 正转 0012.50 mm" << 5 << "000E 0002 0001 0000 0000 0001 0002 0005 0000" << "5.5";
    QTest::newRow("pulse location") << "轴W 定位 -0100.00 mm" << 5 << "000E 0003 000C 0001 0000 0001 0000 0000 0000 0000" << "5.5";
    QTest::newRow("pulse position memory, scan") << "轴X   位置记忆   " << 60 << "000A 0000 0009" << "5.5";
}

void tst_O_OTaskImageCodecChinese::slotWords()
{
    QFETCH(QString, detail);
    QFETCH(int, task);
    QFETCH(QString, words);
    QFETCH(QString, firmware);
    O_OTaskImageContext c;
    c.task = task;
    c.firmware = QVersionNumber::fromString(firmware);
    const QString end = QStringLiteral("END----------------");
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode({detail, end}, c, false);
    // Checked before the image, so that a refused row shows its message and not just a difference
    // in hex digits.
    QVERIFY2(encoded.messages.isEmpty(), qPrintable(encoded.messages.join('\n')));
    QCOMPARE(encoded.image.mid(32, 68), slot(words));
    // The check code has to be computed after lower-casing, over the very text that decode()
    // receives.
    const QString image = encoded.image.toLower();
    const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(image + O_O::plcCheckCode(image), c);
    // value(0) yields an empty string when nothing was decoded, so that case fails the comparison
    // instead of reading out of range.
    QCOMPARE(decoded.rows.value(0), detail);
}

void tst_O_OTaskImageCodecChinese::counterMessage()
{
    O_OTaskImageContext c;
    c.task = 5;
    // At 5.1 the spaced form "C05 + 00000010" is refused; counter rows for this version are
    // written like "C05=脉冲X+0001.00".
    c.firmware = QVersionNumber(5, 1);
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode(
            {QStringLiteral("C05 + 00000010"), QStringLiteral("END----------------")}, c, true);
    QCOMPARE(encoded.messages, QStringList{QStringLiteral("程序05 行号:0 指令版本不正确<C05 + 00000010>")});
}

void tst_O_OTaskImageCodecChinese::uninitialisedMessage()
{
    O_OTaskImageContext c;
    c.task = 5;
    const O_OTaskImageCodec::Encoded encoded =
            O_OTaskImageCodec::encode({QStringLiteral("延时"), QStringLiteral("END----------------")}, c, true);
    QCOMPARE(encoded.messages, QStringList{QStringLiteral("程序05 未初始化的指令<延时>")});
}

QTEST_GUILESS_MAIN(tst_O_OTaskImageCodecChinese)
#include "tst_O_OTaskImageCodecChinese.moc"
