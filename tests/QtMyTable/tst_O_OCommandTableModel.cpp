/*
 * Pins down how O_OCommandTableModel converts between the number of a command kind, its names and
 * the detail text of a program row. Most cases come in pairs: the function ending in _data fills a
 * table, and Qt Test runs the slot of the same name once for each row of it. The rows expect
 * English words, so they hold only while no translator is installed; the last case installs one
 * and must take it out again. Names are matched whole, while detail texts are classified by an
 * ordered series of tests in which the first match wins, so many rows exist to guard that order.
 */
#include "O_OCommandTableModel.h"

#include <QMetaMethod>
#include <QTranslator>
#include <QTest>

using K = O_OCommandTableModel;

namespace {
// The display name of End carries exactly these hyphens after the word; its command name and old
// name do not. Names are compared whole, so the length matters.
const QString Hyphens = QStringLiteral("----------------");
}

// The vocabulary under the English source words: names of every kind, the
// classification of detail texts in its fixed order, and the command name of
// a row under both numberings.
class tst_O_OCommandTableModel : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void outOfRangeKindsHaveNoName_data();
    void outOfRangeKindsHaveNoName();
    void nameToKind_data();
    void nameToKind();
    void detailToKind_data();
    void detailToKind();
    void compatible_data();
    void compatible();
    void explainToCmd_data();
    void explainToCmd();
    void invocableFromScripts();
    void wordsFollowALanguageChange();
};

void tst_O_OCommandTableModel::names_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("old");

    // Kinds 0 and 23 both have empty names, so an empty name cannot lead back to both;
    // nameToKind_data settles it as 23.
    QTest::newRow("Undefined") << 0 << "" << "" << "";
    QTest::newRow("Delay") << 1 << "Delay" << "Delay" << "Delay";
    QTest::newRow("Output") << 2 << "Output" << "Output" << "Output";
    QTest::newRow("Wait") << 3 << "Wait" << "Wait" << "Wait";
    QTest::newRow("Jump") << 4 << "Jump" << "Jump" << "Jump";
    QTest::newRow("Loop") << 5 << "Loop" << "Loop" << "Loop";
    QTest::newRow("Scan") << 6 << "Scan" << "Scan" << "Scan";
    QTest::newRow("If") << 7 << "If" << "If" << "If";
    QTest::newRow("Date, word table") << 8 << "Dater" << "Dater" << "Dater";
    // The old name differs from the command name for kinds 9, 10, 11, 13 and 14 only.
    QTest::newRow("Timer_T") << 9 << "TimerT" << "TimerT" << "Timer Txx";
    QTest::newRow("Counter") << 10 << "CounterC" << "CounterC" << "C Counter";
    QTest::newRow("Timer_M") << 11 << "TimerM" << "TimerM" << "M TimerCounter";
    QTest::newRow("Coder") << 12 << "Coder" << "Coder" << "Coder";
    QTest::newRow("And") << 13 << "A-And" << "A-And" << "A And Command";
    QTest::newRow("Huo") << 14 << "H-Or" << "H-Or" << "H Or Command";
    QTest::newRow("TX") << 15 << "TX-CMD" << "TX-CMD" << "TX-CMD";
    QTest::newRow("TW") << 16 << "TW-CMD" << "TW-CMD" << "TW-CMD";
    QTest::newRow("CombinedOutputY") << 17 << "CombinedOutputY" << "CombinedOutputY" << "CombinedOutputY";
    QTest::newRow("Pulse") << 18 << "Pulse-CMD" << "Pulse-CMD" << "Pulse-CMD";
    QTest::newRow("TaskControl") << 19 << "TaskControl" << "TaskControl" << "TaskControl";
    QTest::newRow("ReadExternalHardware") << 20 << "ReadExternalHardware" << "ReadExternalHardware"
                                          << "ReadExternalHardware";
    QTest::newRow("ShortcutVariable, word table") << 21 << "ShortcutVariable" << "ShortcutVariable"
                                                  << "ShortcutVariable";
    QTest::newRow("History, word table") << 22 << "History" << "History" << "History";
    QTest::newRow("EmptyLine") << 23 << "" << "" << "";
    QTest::newRow("End") << 24 << "END" + Hyphens << "END" << "END";
}

void tst_O_OCommandTableModel::names()
{
    QFETCH(int, kind);
    QFETCH(QString, display);
    QFETCH(QString, command);
    QFETCH(QString, old);
    QCOMPARE(K::attributeTypeEnumToString(K::AttributeType(kind)), display);
    QCOMPARE(K::attributeTypeEnumToCommand(K::AttributeType(kind)), command);
    QCOMPARE(K::attributeTypeEnumToOldString(K::AttributeType(kind)), old);
}

void tst_O_OCommandTableModel::outOfRangeKindsHaveNoName_data()
{
    QTest::addColumn<int>("kind");
    // -1 and 25 lie just outside the valid range, which runs from Undefined at 0 to End at 24.
    QTest::newRow("-1") << -1;
    QTest::newRow("25") << 25;
    QTest::newRow("1000") << 1000;
}

void tst_O_OCommandTableModel::outOfRangeKindsHaveNoName()
{
    QFETCH(int, kind);
    QVERIFY(K::attributeTypeEnumToString(K::AttributeType(kind)).isEmpty());
    QVERIFY(K::attributeTypeEnumToCommand(K::AttributeType(kind)).isEmpty());
    QVERIFY(K::attributeTypeEnumToOldString(K::AttributeType(kind)).isEmpty());
}

void tst_O_OCommandTableModel::nameToKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");

    // The names come from the model itself, so this loop proves only that the two directions
    // agree; the spelling is pinned in names_data. Kinds 0, 23 and 24 are left out because of
    // their empty or hyphenated names.
    for (int kind = 1; kind <= 22; ++kind)
        QTest::addRow("display name of %d", kind) << K::attributeTypeEnumToString(K::AttributeType(kind)) << kind;
    QTest::newRow("empty text is an empty line, not 0") << "" << 23;
    QTest::newRow("EmptyLine word") << "EmptyLine" << 23;
    QTest::newRow("End display name with hyphens") << "END" + Hyphens << 24;
    // Only the display name with its hyphens counts as a name here. The detail classifier is wider
    // and takes END alone as End.
    QTest::newRow("END alone is no name") << "END" << 0;
    QTest::newRow("old name is no name") << "Timer Txx" << 0;
    QTest::newRow("case matters") << "delay" << 0;
    QTest::newRow("a detail text") << "Delay 00:00:01.00" << 0;
    QTest::newRow("trailing blank") << "Delay " << 0;
}

void tst_O_OCommandTableModel::nameToKind()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(K::stringToAttributeTypeEnum(name)), kind);
}

void tst_O_OCommandTableModel::detailToKind_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("kind");

    // One row per test, in the classifier's order, then the edges.
    QTest::newRow("1 Output") << "Output Y00 ON" << int(K::Output);
    // The timer test wants a leading T, a colon and a dot together. With the colon alone, as in
    // T03 00:01 further down, the text ends as Undefined.
    QTest::newRow("2 T with : and .") << "T03  00:01:30.50" << int(K::Timer_T);
    QTest::newRow("3 Delay") << "Delay 00:00:01.00" << int(K::Delay);
    QTest::newRow("4 Wait") << "Wait X00 ON" << int(K::Wait);
    // The single characters 等, 若, 定 and 轴 are recognised even under the English words, whereas the
    // whole word 输出 is not.
    QTest::newRow("4 the character 等") << "等待 X00" << int(K::Wait);
    QTest::newRow("5 Jump") << "Jump 012" << int(K::Jump);
    QTest::newRow("6 Loop") << "Loop 003" << int(K::Loop);
    QTest::newRow("7 Scan") << "Scan X00" << int(K::Scan);
    QTest::newRow("8 If") << "If X00" << int(K::If);
    QTest::newRow("8 the character 若") << "若 X00" << int(K::If);
    QTest::newRow("9 the character 定") << "定年 2024" << int(K::Date);
    QTest::newRow("9 Dater word") << "Dater 01" << int(K::Date);
    QTest::newRow("9 DYear") << "DYear 2024" << int(K::Date);
    QTest::newRow("9 DMonth") << "DMonth 05" << int(K::Date);
    QTest::newRow("9 DDay") << "DDay 05" << int(K::Date);
    QTest::newRow("9 DWeek") << "DWeek 5" << int(K::Date);
    QTest::newRow("9 DTime") << "DTime 12:00" << int(K::Date);
    QTest::newRow("10 M") << "M05 00:01:00" << int(K::Timer_M);
    // Coder also begins with C, so its test must run before the one for C, or Coder 01 would come
    // out as Counter.
    QTest::newRow("11 Coder before C") << "Coder 01" << int(K::Coder);
    QTest::newRow("12 C") << "C05=00000010" << int(K::Counter);
    QTest::newRow("12 CounterC name text") << "Co" << int(K::Counter);
    QTest::newRow("13 A") << "A X00 X01" << int(K::And);
    // H means Huo only when no letter follows it. This keeps Hx out and lets History pass on to
    // its own test.
    QTest::newRow("14 H then digit") << "H1 X00" << int(K::Huo);
    QTest::newRow("14 H then blank") << "H X00" << int(K::Huo);
    QTest::newRow("14 H then hyphen") << "H-Or" << int(K::Huo);
    QTest::newRow("14 H alone") << "H" << int(K::Huo);
    // The characters [ and ` sit right after Z and right before a in ASCII, so these two rows
    // catch a letter range that is one too wide.
    QTest::newRow("14 H then [ is no letter") << "H[" << int(K::Huo);
    QTest::newRow("14 H then ` is no letter") << "H`" << int(K::Huo);
    QTest::newRow("14 Hx is not Huo") << "Hx" << int(K::Undefined);
    // A CJK character counts as a letter too, so a check for A to Z and a to z alone would not do.
    QTest::newRow("14 H then a CJK letter is not Huo") << "H中" << int(K::Undefined);
    QTest::newRow("15 TX") << "TX01 R00" << int(K::TX);
    QTest::newRow("16 TW") << "TW01 R00" << int(K::TW);
    // The blank after Y is part of the match; Y00 without it is Undefined.
    QTest::newRow("17 Y blank") << "Y 00 01" << int(K::CombinedOutputY);
    QTest::newRow("17 Y without blank") << "Y00" << int(K::Undefined);
    QTest::newRow("18 the character 轴") << "轴X 100" << int(K::Pulse);
    QTest::newRow("18 P-") << "P-X 100" << int(K::Pulse);
    QTest::newRow("19 Task word") << "Task05 Run" << int(K::TaskControl);
    QTest::newRow("20 ReadExternalHardware") << "ReadExternalHardware" << int(K::ReadExternalHardware);
    QTest::newRow("20 Read Add Hw") << "Read Add Hw01-->RegAdd0000H  Length1  ValSaveAs:R00~R:01"
                                    << int(K::ReadExternalHardware);
    QTest::newRow("21 History reaches its own test") << "History 05" << int(K::History);
    QTest::newRow("22 empty") << "" << int(K::EmptyLine);
    QTest::newRow("23 End") << "End" << int(K::End);
    QTest::newRow("23 END") << "END" << int(K::End);
    QTest::newRow("23 END with hyphens") << "END" + Hyphens << int(K::End);
    QTest::newRow("24 anything else") << "hello" << int(K::Undefined);
    // This text starts with T and holds both a colon and a dot, so the timer test, second in the
    // order, takes it before the TX test, fifteenth, is reached. The two rows below show the same
    // for TW and Task.
    QTest::newRow("timer test beats TX") << "TX01 R00:12.5" << int(K::Timer_T);
    QTest::newRow("timer test beats TW") << "TW01:1.0" << int(K::Timer_T);
    QTest::newRow("timer test beats Task") << "Task05 12:00.0" << int(K::Timer_T);
    QTest::newRow("T with colon only") << "T03 00:01" << int(K::Undefined);
    QTest::newRow("lower case output") << "output Y00" << int(K::Undefined);
    QTest::newRow("Chinese Output under English") << "输出 Y00" << int(K::Undefined);
    // This kind can be found by its name but not by the detail classifier, which is what the first
    // row of compatible_data relies on.
    QTest::newRow("ShortcutVariable is never a detail result") << "ShortcutVariable" << int(K::Undefined);
    QTest::newRow("display name of a kind, Delay") << "Delay" << int(K::Delay);
}

void tst_O_OCommandTableModel::detailToKind()
{
    QFETCH(QString, detail);
    QFETCH(int, kind);
    QCOMPARE(int(K::analysisCommandAttributeType(detail)), kind);
}

void tst_O_OCommandTableModel::compatible_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("command");

    // The name lookup must come first: the detail classifier answers Undefined for this text, so
    // 21 can only come from the name.
    QTest::newRow("name first") << "ShortcutVariable" << 21 << "ShortcutVariable";
    QTest::newRow("End name") << "END" + Hyphens << 24 << "END";
    // This is not a name, so the lookup falls through to the detail classifier, which gives 1.
    QTest::newRow("detail next") << "Delay 00:00:01.00" << 1 << "Delay";
    QTest::newRow("CounterC name") << "CounterC" << 10 << "CounterC";
    QTest::newRow("empty") << "" << 23 << "";
    // Unknown text and empty text both give an empty command; only the kind, 0 against 23, tells
    // them apart.
    QTest::newRow("unknown") << "xyz" << 0 << "";
}

void tst_O_OCommandTableModel::compatible()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, command);
    QCOMPARE(int(K::analysisCommandAttributeTypeCompatible(text)), kind);
    QCOMPARE(K::explainToCommand(text), command);
}

void tst_O_OCommandTableModel::explainToCmd_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("task67");
    QTest::addColumn<QString>("command");

    // The task number means something only together with the flag: 21 is the shortcut page when
    // task67 is false, 65 when it is true. On that page any text that is not empty gives
    // ShortcutVariable.
    QTest::newRow("task 21 of 23, empty") << 21 << "" << false << "";
    QTest::newRow("task 21 of 23, any text") << 21 << "Delay 00:00:01.00" << false << "ShortcutVariable";
    // The page decides before the text is looked at, so even the End text gives ShortcutVariable
    // here, while on ordinary task 3 it gives END.
    QTest::newRow("task 21 of 23, End text") << 21 << "END" + Hyphens << false << "ShortcutVariable";
    QTest::newRow("task 21 of 67 is ordinary") << 21 << "Delay 00:00:01.00" << true << "Delay";
    QTest::newRow("task 65 of 67, any text") << 65 << "Aval07 04.75" << true << "ShortcutVariable";
    QTest::newRow("task 65 of 67, empty") << 65 << "" << true << "";
    QTest::newRow("task 65 of 23 is ordinary") << 65 << "Output Y00" << false << "Output";
    QTest::newRow("ordinary End text") << 3 << "END" + Hyphens << true << "END";
    QTest::newRow("ordinary unknown") << 3 << "zzz" << true << "";
}

void tst_O_OCommandTableModel::explainToCmd()
{
    QFETCH(int, task);
    QFETCH(QString, detail);
    QFETCH(bool, task67);
    QFETCH(QString, command);
    QCOMPARE(K::explainToCmd(task, detail, task67), command);
}

void tst_O_OCommandTableModel::invocableFromScripts()
{
    K model;
    const QMetaObject* meta = model.metaObject();
    // methodOffset skips the methods inherited from QObject, so these are the first two of the
    // class itself. Their order is part of the check: a new signal, slot or invokable method
    // placed ahead of them in the meta-object breaks it.
    const QMetaMethod first = meta->method(meta->methodOffset());
    const QMetaMethod second = meta->method(meta->methodOffset() + 1);
    QCOMPARE(first.name(), QByteArray("attributeTypeEnumToString"));
    QCOMPARE(second.name(), QByteArray("stringToAttributeTypeEnum"));
    QString name;
    // Q_ARG hands over the type name as written, so the full class name stands here in place of
    // the alias K, to match the registered signature.
    QVERIFY(QMetaObject::invokeMethod(&model, "attributeTypeEnumToString", Q_RETURN_ARG(QString, name),
                                      Q_ARG(O_OCommandTableModel::AttributeType, K::Loop)));
    QCOMPARE(name, QStringLiteral("Loop"));
    // The key is the enumerator's own identifier, Timer_T, not the display name TimerT.
    QCOMPARE(QMetaEnum::fromType<K::AttributeType>().valueToKey(K::Timer_T), "Timer_T");
}

// The words of this class follow the translator in force; the word-table
// words (Dater, ShortcutVariable, History, Task) are fixed when the table is
// made and stay English here.
void tst_O_OCommandTableModel::wordsFollowALanguageChange()
{
    // The English word is checked first, so that the later change can only come from the
    // translator.
    QCOMPARE(K::attributeTypeEnumToString(K::Output), QStringLiteral("Output"));
    QTranslator chinese;
    QVERIFY2(chinese.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    QCOMPARE(K::attributeTypeEnumToString(K::Output), QStringLiteral("输出"));
    QCOMPARE(int(K::analysisCommandAttributeType(QStringLiteral("输出 Y00"))), int(K::Output));
    // The classifier uses the words in force, so once the Chinese word for Output is recognised
    // the English one no longer is.
    QCOMPARE(int(K::analysisCommandAttributeType(QStringLiteral("Output Y00"))), int(K::Undefined));
    // Only the word is translated; the hyphens are added to it unchanged.
    QCOMPARE(K::attributeTypeEnumToString(K::End), QStringLiteral("结束") + Hyphens);
    QCOMPARE(K::attributeTypeEnumToString(K::Date), QStringLiteral("Dater"));
    // The translator is removed before the last comparison, which proves that the words are looked
    // up on each call and not kept from the Chinese run.
    QVERIFY(QCoreApplication::removeTranslator(&chinese));
    QCOMPARE(K::attributeTypeEnumToString(K::Output), QStringLiteral("Output"));
}

QTEST_MAIN(tst_O_OCommandTableModel)
#include "tst_O_OCommandTableModel.moc"
