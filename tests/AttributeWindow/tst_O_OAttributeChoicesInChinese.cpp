#include "AttributePanelRig.h"
#include "PanelEditCases.h"

#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

// The attribute panel under the Chinese UI: a combo shows its items in
// Chinese where the word table has them, and an item that a composer copies
// into the line is the very word the line is written in, the word the task
// codec reads: the line holds "闭合", "保持", "清零" and reads back to the
// same choice.
class tst_O_OAttributeChoicesInChinese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void choicesShownInChinese_data();
    void choicesShownInChinese();
    void choiceWritesTheShownWord_data();
    void choiceWritesTheShownWord();
    void shownChoice_data();
    void shownChoice();
    void everyKindsEditEncodes_data();
    void everyKindsEditEncodes();
    void refusedEditSaysWhy();
    void uploadedLineSelectsItsChoices_data();
    void uploadedLineSelectsItsChoices();

private:
    QTranslator m_words;
};

using K = O_OCommandTableModel;

void tst_O_OAttributeChoicesInChinese::initTestCase()
{
    // Installed before the word table is first read, as the program does.
    QVERIFY2(m_words.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    QVERIFY(QCoreApplication::installTranslator(&m_words));
}

void tst_O_OAttributeChoicesInChinese::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_words);
}

void tst_O_OAttributeChoicesInChinese::choicesShownInChinese_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("wait edges") << int(K::Wait) << 2 << QStringList{"闭合", "断开", "上升沿", "下降沿"};
    QTest::newRow("output states") << int(K::Output) << 2 << QStringList{"闭合", "断开", "翻转"};
    QTest::newRow("task control") << int(K::TaskControl) << 1
                                  << QStringList{"暂停", "停止", "启动", "保持", "Reset", "等停"};
    QTest::newRow("timer M") << int(K::Timer_M) << 1 << QStringList{"清零", "启动", "暂停"};
    QTest::newRow("and points") << int(K::And) << 3 << QStringList{"- 无", "3 闭合", "x 断开"};
    QTest::newRow("counter references")
            << int(K::Counter) << 1
            << QStringList{"C计数器", "External RegisterR:", "编码", "脉冲", "====", "转速", "Ai", "NTC"};
    QTest::newRow("date modes") << int(K::Date) << 0 << QStringList{"定年", "定月", "定日", "定周", "定时"};
    QTest::newRow("delay modes") << int(K::Delay) << 0 << QStringList{"普通延时", "使用M计时器"};
    // "Sval" is the controller's register name and stays as it is.
    QTest::newRow("pulse speed source") << int(K::Pulse) << 2 << QStringList{"速度值KHz:", "Sval"};
}

void tst_O_OAttributeChoicesInChinese::choicesShownInChinese()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QStringList, shown);

    AttributePanelRig rig;
    rig.take(0, AttributePanelRig::nameOf(kind));
    QCOMPARE(rig.panel.data(row, 1, O_OTableBaseModel::ComboBox).toStringList(), shown);
}

void tst_O_OAttributeChoicesInChinese::choiceWritesTheShownWord_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");

    QTest::newRow("TW on") << int(K::TW) << "2#0" << "TW=00    通道000 闭合 485-1" << "闭合";
    QTest::newRow("TW off") << int(K::TW) << "2#1" << "TW=00    通道000 断开 485-1" << "断开";
    QTest::newRow("task hold") << int(K::TaskControl) << "1#3" << "程序00     保持" << "保持";
    QTest::newRow("task run") << int(K::TaskControl) << "1#2" << "程序00     启动" << "启动";
    QTest::newRow("task wait and stop") << int(K::TaskControl) << "1#5" << "程序00     等停" << "等停";
    QTest::newRow("timer M clear") << int(K::Timer_M) << "1#0" << "M00     清零" << "清零";
    QTest::newRow("timer M pause") << int(K::Timer_M) << "1#2" << "M00     暂停" << "暂停";
    QTest::newRow("counter of the code") << int(K::Counter) << "1#2" << "C00=编码0+0000.00" << "编码";
    QTest::newRow("counter of a counter") << int(K::Counter) << "1#0" << "C00=C00+0000.00" << "C计数器";
    QTest::newRow("and point on") << int(K::And) << "3#1"
                                  << "A -/-/-/3/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-" << "3 闭合";
    QTest::newRow("and point off") << int(K::And) << "3#2"
                                   << "A -/-/-/x/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-" << "x 断开";
}

void tst_O_OAttributeChoicesInChinese::choiceWritesTheShownWord()
{
    QFETCH(int, kind);
    QFETCH(QString, choice);
    QFETCH(QString, line);
    QFETCH(QString, shown);

    AttributePanelRig rig;
    rig.take(0, AttributePanelRig::nameOf(kind));
    rig.apply({choice});
    QCOMPARE(rig.compose(0), line);
    // Taken back, the line shows the chosen item.
    const int row = choice.section(QLatin1Char('#'), 0, 0).toInt();
    const int item = choice.section(QLatin1Char('#'), 1).toInt();
    AttributePanelRig again;
    again.take(0, line);
    QCOMPARE(again.panel.getItemComboBoxCurrentIndex(row), item);
    QCOMPARE(again.panel.getItemComboBoxCurrentString(row), shown);
}

void tst_O_OAttributeChoicesInChinese::shownChoice_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shown");

    QTest::newRow("word") << "Temperature" << "温度";
    QTest::newRow("point number") << "31 Close" << "31 关闭";
    // The words lines are written in come translated already, from the
    // codec's table: there is no second entry for them here.
    QTest::newRow("a line's word") << "ON" << "ON";
    QTest::newRow("sign") << "^ REVERSE" << "^ 翻转";
    QTest::newRow("range") << "= Range of values" << "= 数值范围";
    QTest::newRow("word with its mark") << "Switch OutputY" << "开关量输出Y";
    // A word before a known word is no mark: the item stays whole.
    QTest::newRow("two words") << "Speed Value" << "Speed Value";
    QTest::newRow("register") << "Cval" << "Cval";
    QTest::newRow("already Chinese") << "记忆目标M-Ai" << "记忆目标M-Ai";
    QTest::newRow("empty") << "" << "";
}

void tst_O_OAttributeChoicesInChinese::shownChoice()
{
    QFETCH(QString, item);
    QFETCH(QString, shown);
    QCOMPARE(O_OAttributeTableModel::shownChoice(item), shown);
}

void tst_O_OAttributeChoicesInChinese::everyKindsEditEncodes_data()
{
    PanelEditCases::addRows();
}

// In the Chinese UI a pick writes the line in the words the codec reads:
// it encodes to the English UI's image, and its upload selects the pick.
void tst_O_OAttributeChoicesInChinese::everyKindsEditEncodes()
{
    QFETCH(int, task);
    QFETCH(int, kind);
    QFETCH(QStringList, edits);
    QFETCH(QString, slot);
    PanelEditCases::editEncodesAndReadsBack(task, kind, edits, slot);
}

// A line that became another command under the panel (a paste into the
// row) keeps its text when the panel's edit would turn it back: the user is
// told why, in Chinese, and nothing is written.
void tst_O_OAttributeChoicesInChinese::refusedEditSaysWhy()
{
    AttributePanelRig rig;
    QSignalSpy said(&rig.panel, &O_OAttributeTableModel::message);
    rig.take(0, QStringLiteral("延时==M05"));
    O_OTaskTableModel* table = rig.program.table(0);
    const QString output = QStringLiteral("输出  Y05====翻转");
    table->setData(table->index(0, Explain), output, Qt::EditRole);
    QCOMPARE(rig.text(0), output);
    rig.apply({QStringLiteral("1=7")});
    QCOMPARE(rig.compose(0), output);
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("该行保留原指令:\"延时==M07\"会被读作另一种指令。"));
}

void tst_O_OAttributeChoicesInChinese::uploadedLineSelectsItsChoices_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("rows");

    // Lines as the codec renders an upload in the Chinese UI; the rows the
    // panel shows for them, "#n" for a combo's choice, the annotation left out.
    QTest::newRow("if input off") << 5 << "如果X05 断开 0510" << QStringList{"#0", "05", "#1", "#0", "05", "10"};
    QTest::newRow("wait output falling") << 5 << "等待  Y05=====下降沿" << QStringList{"#2", "05", "#3"};
    QTest::newRow("scan task hold") << 60 << "扫描  程序05  保持" << QStringList{"#6", "05", "#3"};
    QTest::newRow("TW off") << 5 << "TW=12    通道003 断开 485-2" << QStringList{"12", "003", "#1", "#1"};
    QTest::newRow("coder clear") << 5 << "编码器1          清零" << QStringList{"#1"};
    QTest::newRow("timer M pause") << 5 << "M03     暂停" << QStringList{"03", "#2"};
    QTest::newRow("task wait and stop") << 5 << "程序07     等停" << QStringList{"07", "#5"};
    QTest::newRow("delay by M") << 5 << "延时==M05" << QStringList{"#1", "05"};
    QTest::newRow("loop count") << 5 << "循环  012行0010次" << QStringList{"012", "#0", "0010"};
    QTest::newRow("jump counter") << 5 << "跳转  行号====C07" << QStringList{"#1", "07"};
    QTest::newRow("DMonth") << 64 << "定月   A0   -   E9" << QStringList{"#1", "A0", "E9"};
    QTest::newRow("read hardware") << 5 << "读取外部硬件01-->寄存器00A0H  长度2  结果映射到:R05~R:06"
                                   << QStringList{"01", "00A0", "#1", "05", "06"};
    QTest::newRow("shortcut Cval") << 65 << "Cval03  00001234次" << QStringList{"#2", "03", "00001234"};
    QTest::newRow("shortcut Lval") << 65 << "Lval24  0100.00 mm/圈" << QStringList{"#4", "#1", "24", "0100.00"};
}

void tst_O_OAttributeChoicesInChinese::uploadedLineSelectsItsChoices()
{
    QFETCH(int, task);
    QFETCH(QString, line);
    QFETCH(QStringList, rows);

    AttributePanelRig rig;
    rig.take(task, line);
    QCOMPARE(PanelEditCases::choicesOf(rig), rows);
}

QTEST_GUILESS_MAIN(tst_O_OAttributeChoicesInChinese)
#include "tst_O_OAttributeChoicesInChinese.moc"
