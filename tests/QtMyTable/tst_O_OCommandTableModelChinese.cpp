/*
 * Checks the command table model's static text conversions while a Chinese translation is active:
 * kind to name, row text to kind, name to kind, and task plus row text to command. initTestCase
 * runs first and sets up the translation that the other tests rely on. Each of those reads its
 * rows from the _data function that shares its name. The tables hold Chinese words that must be
 * accepted and, in several rows, English words that must not be recognised.
 */
#include "O_OCommandTableModel.h"
#include "Tr.h"

#include <QTranslator>
#include <QTest>

using K = O_OCommandTableModel;

namespace {
// Tail of the End row's text: its display name is 结束 plus this string, while its command name is
// the word alone.
const QString Hyphens = QStringLiteral("----------------");
}

// The vocabulary with the project's Chinese translation installed before the
// word table is made, as the program starts in Chinese.
class tst_O_OCommandTableModelChinese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void names_data();
    void names();
    void detailToKind_data();
    void detailToKind();
    void nameToKind_data();
    void nameToKind();
    void explainToCmd_data();
    void explainToCmd();

private:
    // installTranslator takes no ownership, so the translator is a member and stays alive for the
    // test functions that run after initTestCase.
    QTranslator translator;
};

// If one of these checks fails, Qt Test skips the test functions, so no table is compared against
// untranslated words.
void tst_O_OCommandTableModelChinese::initTestCase()
{
    // The macro must expand to a string literal because QStringLiteral is applied to it. It also
    // serves as the failure message, so a failed load prints the path.
    QVERIFY2(translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QVERIFY(Tr::instance());
}

void tst_O_OCommandTableModelChinese::names_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("command");
    // The old name differs from the command name for five kinds, 9, 10, 11, 13 and 14: kind 10 is
    // 计数器C now and C计数器 in the old form.
    QTest::addColumn<QString>("old");

    QTest::newRow("Delay") << 1 << "延时" << "延时" << "延时";
    QTest::newRow("Output") << 2 << "输出" << "输出" << "输出";
    QTest::newRow("Wait") << 3 << "等待" << "等待" << "等待";
    QTest::newRow("Jump") << 4 << "跳转" << "跳转" << "跳转";
    QTest::newRow("Loop") << 5 << "循环" << "循环" << "循环";
    QTest::newRow("Scan") << 6 << "扫描" << "扫描" << "扫描";
    QTest::newRow("If") << 7 << "如果" << "如果" << "如果";
    QTest::newRow("Date") << 8 << "定日历" << "定日历" << "定日历";
    QTest::newRow("Timer_T") << 9 << "定时器T" << "定时器T" << "定时器Txx";
    QTest::newRow("Counter") << 10 << "计数器C" << "计数器C" << "C计数器";
    QTest::newRow("Timer_M") << 11 << "计时器M" << "计时器M" << "M计时器";
    QTest::newRow("Coder") << 12 << "编码器" << "编码器" << "编码器";
    QTest::newRow("And") << 13 << "A与指令" << "A与指令" << "A 与指令";
    QTest::newRow("Huo") << 14 << "H或指令" << "H或指令" << "H 或指令";
    QTest::newRow("TX") << 15 << "TX指令" << "TX指令" << "TX指令";
    QTest::newRow("TW") << 16 << "TW指令" << "TW指令" << "TW指令";
    QTest::newRow("CombinedOutputY") << 17 << "组合输出Y" << "组合输出Y" << "组合输出Y";
    QTest::newRow("Pulse") << 18 << "脉冲类指令" << "脉冲类指令" << "脉冲类指令";
    QTest::newRow("TaskControl") << 19 << "程序控制指令" << "程序控制指令" << "程序控制指令";
    QTest::newRow("ReadExternalHardware") << 20 << "读取外部硬件" << "读取外部硬件" << "读取外部硬件";
    QTest::newRow("ShortcutVariable") << 21 << "快捷变量" << "快捷变量" << "快捷变量";
    QTest::newRow("History") << 22 << "历史" << "历史" << "历史";
    // Kind 23 has no row here; nameToKind covers it as 空白行.
    QTest::newRow("End") << 24 << "结束" + Hyphens << "结束" << "结束";
}

void tst_O_OCommandTableModelChinese::names()
{
    QFETCH(int, kind);
    QFETCH(QString, display);
    QFETCH(QString, command);
    QFETCH(QString, old);
    // The table holds plain numbers that are cast here, which ties each name to its numeric value:
    // renumbering the enum makes this fail.
    QCOMPARE(K::attributeTypeEnumToString(K::AttributeType(kind)), display);
    QCOMPARE(K::attributeTypeEnumToCommand(K::AttributeType(kind)), command);
    QCOMPARE(K::attributeTypeEnumToOldString(K::AttributeType(kind)), old);
}

void tst_O_OCommandTableModelChinese::detailToKind_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("kind");

    QTest::newRow("输出") << "输出 Y00 开" << int(K::Output);
    QTest::newRow("English Output is not recognised") << "Output Y00 ON" << int(K::Undefined);
    QTest::newRow("timer") << "T03  00:01:30.50" << int(K::Timer_T);
    QTest::newRow("延时") << "延时 00:00:01.00" << int(K::Delay);
    QTest::newRow("English Delay is not recognised") << "Delay 00:00:01.00" << int(K::Undefined);
    QTest::newRow("等待") << "等待 X00" << int(K::Wait);
    // A kind can have more than one leading word: 等待 and 等 both give Wait, 如果 and 若 both give If,
    // 定日历 and 定年 both give Date.
    QTest::newRow("等 alone") << "等 X00" << int(K::Wait);
    QTest::newRow("跳转") << "跳转 012" << int(K::Jump);
    QTest::newRow("循环") << "循环 003" << int(K::Loop);
    QTest::newRow("扫描") << "扫描 X00" << int(K::Scan);
    QTest::newRow("如果") << "如果 X00" << int(K::If);
    QTest::newRow("若") << "若 X00" << int(K::If);
    QTest::newRow("定日历") << "定日历 01" << int(K::Date);
    QTest::newRow("定年") << "定年 2024" << int(K::Date);
    QTest::newRow("M") << "M05" << int(K::Timer_M);
    QTest::newRow("编码器") << "编码器 01" << int(K::Coder);
    QTest::newRow("C") << "C05=00000010" << int(K::Counter);
    QTest::newRow("A") << "A X00" << int(K::And);
    QTest::newRow("H then digit") << "H1" << int(K::Huo);
    // The first letter alone does not settle the kind: H1 is Huo, but H followed by a Chinese
    // character is Undefined, even though H或指令 is that kind's own name.
    QTest::newRow("H then a Chinese letter") << "H或指令" << int(K::Undefined);
    // T is shared by three kinds: a digit after it gives Timer_T, as in T03, while X gives TX and
    // W gives TW.
    QTest::newRow("TX") << "TX01" << int(K::TX);
    QTest::newRow("TW") << "TW01" << int(K::TW);
    QTest::newRow("Y blank") << "Y 00" << int(K::CombinedOutputY);
    QTest::newRow("轴") << "轴X 100" << int(K::Pulse);
    QTest::newRow("English P- is not recognised") << "P-X 100" << int(K::Undefined);
    QTest::newRow("程序") << "程序05 启动" << int(K::TaskControl);
    QTest::newRow("读取外部硬件") << "读取外部硬件01-->RegAdd0000H" << int(K::ReadExternalHardware);
    QTest::newRow("历史") << "历史 05" << int(K::History);
    QTest::newRow("English History") << "History 05" << int(K::Undefined);
    // Empty text has its own kind and must not come back as Undefined.
    QTest::newRow("empty") << "" << int(K::EmptyLine);
    QTest::newRow("结束") << "结束" + Hyphens << int(K::End);
}

void tst_O_OCommandTableModelChinese::detailToKind()
{
    QFETCH(QString, detail);
    QFETCH(int, kind);
    QCOMPARE(int(K::analysisCommandAttributeType(detail)), kind);
}

void tst_O_OCommandTableModelChinese::nameToKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");

    QTest::newRow("空白行") << "空白行" << 23;
    QTest::newRow("End name") << "结束" + Hyphens << 24;
    // The lookup goes by display name, so End is found only with its hyphens. The result 0 stands
    // for a name that matches no kind.
    QTest::newRow("结束 alone") << "结束" << 0;
    QTest::newRow("English name") << "Delay" << 0;
    QTest::newRow("快捷变量") << "快捷变量" << 21;
    QTest::newRow("计数器C") << "计数器C" << 10;
}

void tst_O_OCommandTableModelChinese::nameToKind()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(K::stringToAttributeTypeEnum(name)), kind);
}

void tst_O_OCommandTableModelChinese::explainToCmd_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("task67");
    QTest::addColumn<QString>("command");

    QTest::newRow("65 of 67") << 65 << "Aval07 04.75" << true << "快捷变量";
    // The last argument selects the numbering, true for 67 and false for 23. The same task 21 with
    // the same T03 text is the shortcut task under 23 and gives 快捷变量, but under 67 the row's own
    // text decides and gives 定时器T.
    QTest::newRow("21 of 23") << 21 << "T03  00:01:30.50" << false << "快捷变量";
    QTest::newRow("21 of 67") << 21 << "T03  00:01:30.50" << true << "定时器T";
    QTest::newRow("End row text") << 0 << "结束" + Hyphens << true << "结束";
}

void tst_O_OCommandTableModelChinese::explainToCmd()
{
    QFETCH(int, task);
    QFETCH(QString, detail);
    QFETCH(bool, task67);
    QFETCH(QString, command);
    QCOMPARE(K::explainToCmd(task, detail, task67), command);
}

QTEST_MAIN(tst_O_OCommandTableModelChinese)
#include "tst_O_OCommandTableModelChinese.moc"
