/*
 * Runs task tables through their text conversions and compares the results with literal strings. A
 * slot ending in _data supplies rows to the slot of the same name, which builds a TaskProgramRig,
 * takes the table of one task number, fills it with TaskProgramRig::load and calls one conversion.
 * The load has to come first, as the conversions read or overwrite rows already present. The last
 * slot enters commands one by one instead and checks how breaks in the entered text are replaced.
 */
#include "TaskProgramRig.h"

#include <QJsonDocument>
#include <QTest>
#include <QSignalSpy>

using Pair = O_OTaskTableModel::Pair;

namespace {
// Third field of the END line, which follows the loaded rows.
const QString EndDetail = QStringLiteral("END----------------");
}

// The text forms of a task table: program-file rows, the annotation text
// stored in the controller, and annotations read back from it.
class tst_O_OTaskTableText : public QObject
{
    Q_OBJECT

private slots:
    void centralToFile_data();
    void centralToFile();
    void fullTableWritesItsLastCommandAsEnd();
    void combineAnnotation_data();
    void combineAnnotation();
    void annotationsReadBack_data();
    void annotationsReadBack();
    void enteredBreaksBecomeBlanks();
};

// Each expected line holds four fields parted by tabs: running number, kind name, command text and
// annotation.
void tst_O_OTaskTableText::centralToFile_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QList<Pair>>("rows");
    QTest::addColumn<QString>("file");

    QTest::newRow("End row alone") << 0 << QList<Pair>{} << "0\tEND\t" + EndDetail + "\t\n";
    QTest::newRow("commands with old names")
            << 3 << QList<Pair>{{"T03  00:01:30.50", "t"}, {"C05=00000010", ""}, {"Delay 00:00:01.00", "d"}}
            << "0\tTimer Txx\tT03  00:01:30.50\tt\n1\tC Counter\tC05=00000010\t\n2\tDelay\tDelay 00:00:01.00\td\n"
               "3\tEND\t" + EndDetail + "\t\n";
    // The blank row prints only its three tabs and takes no number, so END after two rows is
    // numbered 1, not 2.
    QTest::newRow("empty line outside the definitions task")
            << 3 << QList<Pair>{{"Jump 001", ""}, {"", ""}} << "0\tJump\tJump 001\t\n\t\t\t\n1\tEND\t" + EndDetail + "\t\n";
    // For task 65 even the blank row gets the kind name, yet it still takes no number.
    QTest::newRow("definitions task names every row")
            << 65 << QList<Pair>{{"Aval07  04.75 V/mA", "a"}, {"", ""}}
            << "0\tShortcutVariable\tAval07  04.75 V/mA\ta\n\tShortcutVariable\t\t\n1\tEND\t" + EndDetail + "\t\n";
    // A row from another language keeps its text, so a language switch
    // loses nothing; only the kind's name is left empty.
    QTest::newRow("unrecognised row keeps its text")
            << 3 << QList<Pair>{{"输出 Y00 开", "note"}} << "0\t\t输出 Y00 开\tnote\n1\tEND\t" + EndDetail + "\t\n";
}

void tst_O_OTaskTableText::centralToFile()
{
    QFETCH(int, task);
    QFETCH(QList<Pair>, rows);
    QFETCH(QString, file);
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(task);
    TaskProgramRig::load(t, rows);
    QCOMPARE(t->centralToFile(), file);
}

// The 179 loaded commands take rows 0 to 178, which leaves the End row at 179; writing a command
// over it builds a table without an End text.
void tst_O_OTaskTableText::fullTableWritesItsLastCommandAsEnd()
{
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(4);
    TaskProgramRig::load(t, TaskProgramRig::commands(179));
    // An upload fills all 180 slots: the last row holds a command.
    t->setItemText(179, Explain, QStringLiteral("Jump 001"));
    const QStringList lines = t->centralToFile().split(QLatin1Char('\n'));
    // Each of the 180 rows ends with a line feed, so the split yields one more, empty, piece.
    QCOMPARE(lines.size(), 181);
    // Row 179 is still named END although its text is a Jump command.
    QCOMPARE(lines.at(179), QStringLiteral("179\tEND\tJump 001\t"));
}

void tst_O_OTaskTableText::combineAnnotation_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QStringList>("annotations");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << 7 << QStringList{"", "", ""} << "";
    // Whitespace counts as no annotation, and with none left the task prefix and braces vanish
    // too.
    QTest::newRow("blank only") << 7 << QStringList{"  ", "\t", ""} << "";
    // Row 1 has no note and is left out, but b keeps its table row 2 and does not move up to 1.
    QTest::newRow("trimmed, row indexes count every row") << 7 << QStringList{"a", "", "  b  "} << "7:{0:a,2:b}";
    QTest::newRow("task 5") << 5 << QStringList{"first", "", "", "second"} << "5:{0:first,3:second}";
    // The stored form has no escapes; its own characters become look-alikes
    // so every task's annotations still read back.
    QTest::newRow("form characters become look-alikes")
            << 2 << QStringList{"a,b:c{d}"} << QStringLiteral("2:{0:a，b：c｛d｝}");
}

void tst_O_OTaskTableText::combineAnnotation()
{
    QFETCH(int, task);
    QFETCH(QStringList, annotations);
    QFETCH(QString, text);
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(task);
    QList<Pair> rows;
    for (const QString& a : annotations)
        rows << Pair(QStringLiteral("Jump 001"), a);
    TaskProgramRig::load(t, rows);
    QCOMPARE(t->combineAnnotation(), text);
    // The table itself keeps what the user wrote.
    QCOMPARE(t->data(0, Annotation).toString(), annotations.first());
}

void tst_O_OTaskTableText::annotationsReadBack_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("annotations");

    // Three loaded notes and the empty one of the End row; documents without usable notes must
    // leave all four alone.
    const QStringList untouched{"keep0", "keep1", "keep2", ""};
    QTest::newRow("rows of the task")
            << QByteArray(R"({"ANT":{"5":{"0":"first","2":"third"},"6":{"1":"other task"}}})")
            << QStringList{"first", "keep1", "third", ""};
    // One bad key does not stop the rest: 200 is dropped, 1 is still applied.
    QTest::newRow("row beyond the table ignored") << QByteArray(R"({"ANT":{"5":{"200":"x","1":"y"}}})")
                                                  << QStringList{"keep0", "y", "keep2", ""};
    // The key -1 does convert to a number, but no row has it.
    QTest::newRow("key that is no number skipped") << QByteArray(R"({"ANT":{"5":{"zz":"x","-1":"y"}}})") << untouched;
    QTest::newRow("End row takes a note") << QByteArray(R"({"ANT":{"5":{"3":"end"}}})")
                                          << QStringList{"keep0", "keep1", "keep2", "end"};
    QTest::newRow("empty document") << QByteArray("{}") << untouched;
    QTest::newRow("ANT no object") << QByteArray(R"({"ANT":"5"})") << untouched;
    QTest::newRow("ANT empty") << QByteArray(R"({"ANT":{}})") << untouched;
    QTest::newRow("task missing") << QByteArray(R"({"ANT":{"6":{"0":"x"}}})") << untouched;
    QTest::newRow("task no object") << QByteArray(R"({"ANT":{"5":[1,2]}})") << untouched;
}

void tst_O_OTaskTableText::annotationsReadBack()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, annotations);
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(5);
    TaskProgramRig::load(t, {{"Jump 001", "keep0"}, {"Jump 002", "keep1"}, {"", "keep2"}});
    // The spies start after the load, so signals sent while filling the table are not counted.
    QSignalSpy changed(t, &O_OTaskTableModel::hasTableChanged);
    QSignalSpy dataChanged(t, &QAbstractItemModel::dataChanged);
    t->stm32ANTToCentral(QJsonDocument::fromJson(json).object());
    QCOMPARE(TaskProgramRig::column(t, Annotation), annotations);
    // Notes read back are not a user edit: neither a change signal nor an undo step may follow.
    QVERIFY(changed.isEmpty());
    QVERIFY(!t->undoStack.canUndo());
    // An empty spy passes as well; whatever is announced must start in the Annotation column.
    for (const QList<QVariant>& args : dataChanged)
        QCOMPARE(args.at(0).toModelIndex().column(), Annotation);
}

// A TAB or line end typed or pasted into a text or note would cut the
// program file's row: blanked, and the user told once per entry.
void tst_O_OTaskTableText::enteredBreaksBecomeBlanks()
{
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(3);
    t->addCommand(QStringLiteral("Output Y00 ON"), QStringLiteral("one\ttwo\r\nthree"));
    // Each character gives one blank: the tab becomes one, CR and LF together become two.
    QCOMPARE(t->data(0, Annotation).toString(), QStringLiteral("one two  three"));
    QCOMPARE(rig.modeMessage.size(), 1);
    t->attributeToCentral(t->index(0, 0), QStringLiteral("Output Y01 ON"), QStringLiteral("a\tb"));
    QCOMPARE(t->data(0, Annotation).toString(), QStringLiteral("a b"));
    QCOMPARE(rig.modeMessage.size(), 2);
    // Four fields mean exactly three tabs, the separators; a tab left in the note would add a
    // fifth.
    const QStringList fields = t->centralToFile().split(QLatin1Char('\n')).first().split(QLatin1Char('\t'));
    QCOMPARE(fields.size(), 4);
    // Clean entries say nothing.
    t->addCommand(QStringLiteral("Jump 001"), QStringLiteral("fine"));
    QCOMPARE(rig.modeMessage.size(), 2);
}

QTEST_MAIN(tst_O_OTaskTableText)
#include "tst_O_OTaskTableText.moc"
