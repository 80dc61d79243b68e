/*
 * Takes a task table through encodeImage and applyImage with a context made from a firmware
 * version, without any driver object. Encoding turns the rows into one hex string and reports rows
 * it cannot encode. An upload is accepted only if its check code fits, and it then replaces the
 * rows, annotations, row numbers and undo history together. The rig supplies the tables and
 * records the messages and row-limit signals that the tests count.
 */
#include "O_O.h"
#include "O_OTaskMenu.h"
#include "TaskProgramRig.h"

#include <QJsonDocument>
#include <QTest>
#include <QJsonObject>
#include <QSignalSpy>
#include <QVersionNumber>

namespace {

const QString End = QStringLiteral("END----------------");

// Fills up to the 17 words of a slot, 68 characters, so that trailing zero words need not be
// written out.
QString slot(const QString& words)
{
    QStringList list = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (list.size() < 17)
        list << QStringLiteral("0000");
    return list.join(QString());
}

// The header and the task number are in lower case here, while the encoder writes EDDA in upper
// case, so the decoder must read both cases. The check code is appended last, because it is
// computed over the header and all 180 slots exactly as they are written.
QString upload(int task, const QStringList& slotList)
{
    QString image = QStringLiteral("e1da") + QString(24, QLatin1Char('0')) + QStringLiteral("00")
                    + O_O::LongtoHex(task).right(2).toLower();
    for (const QString& s : slotList)
        image += s;
    for (int i = slotList.size(); i < 180; ++i)
        image += QStringLiteral("0000").repeated(17);
    return image + O_O::plcCheckCode(image);
}

} // namespace

// The task image through a table: the table's part of the work (reading its
// rows, marking and reporting faulty ones, rebuilding after an upload).
class tst_O_OTaskTableImage : public QObject
{
    Q_OBJECT

private slots:
    void encodeMarksAndReports();
    void encodeReadsTheNumbering();
    void uploadRebuildsTheTable();
    void wrongCheckCodeKeepsTheTable();
    void fullImageKeeps179Commands();
    void annotationsReadBack_data();
    void annotationsReadBack();
};

// One faulty row is enough to withhold the whole image, although the first row could be encoded.
// Encoding still goes on after the first fault, so a single attempt reports both faulty rows, in
// row order.
void tst_O_OTaskTableImage::encodeMarksAndReports()
{
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(5);
    TaskProgramRig::load(t, {{"Delay==M05", ""}, {"Delay", ""}, {"M03     ", ""}});
    const QString image = t->encodeImage(t->imageContext(QVersionNumber(5, 7), QString()), true);
    QVERIFY(image.isEmpty());
    QVERIFY(t->hasErrorRows());
    QCOMPARE(rig.modeMessage.count(), 2);
    QCOMPARE(rig.modeMessage.at(0).at(0).toString(), QStringLiteral("Task05 Uninitialized command<Delay>"));
    QCOMPARE(rig.modeMessage.at(1).at(0).toString(), QStringLiteral("Task05 Incomplete command<M03     >"));
}

void tst_O_OTaskTableImage::encodeReadsTheNumbering()
{
    // Task 18 is a scan task under numbering 23: timer M takes code 0005.
    TaskProgramRig rig(23);
    O_OTaskMenu menu;
    menu.taskDefault[18] = 0x0102;
    rig.host.taskMenu = &menu;
    O_OTaskTableModel* t = rig.table(18);
    TaskProgramRig::load(t, {{"M03     Pause", ""}});
    const QString image = t->encodeImage(t->imageContext(QVersionNumber(5, 7), QString()), false);
    // Only the low byte of the entry is used: 0x0102 gives 02, and task 18 is 12 in hex, so the
    // header ends in 0212.
    QCOMPARE(image.left(32), QStringLiteral("EDDA000000000000000000000000" "0212"));
    QCOMPARE(image.mid(32, 68), slot("0005 0003 0002"));
    QCOMPARE(rig.modeMessage.count(), 0);

    // The shortcut-variable task has no run/stop entry under numbering 23
    // either, whatever the menu's list holds at its place.
    menu.taskDefault[21] = 1;
    O_OTaskTableModel* shortcut = rig.table(21);
    const QString shortcutImage = shortcut->encodeImage(shortcut->imageContext(QVersionNumber(5, 7), QString()), false);
    // Task 21 is 15 in hex. The 00 before it shows that the 1 set in the list was not taken over.
    QCOMPARE(shortcutImage.left(32), QStringLiteral("EDDA000000000000000000000000" "0015"));
}

// Three commands are replaced by two, so leftovers of the longer table would show up in the
// columns and in the row numbers.
void tst_O_OTaskTableImage::uploadRebuildsTheTable()
{
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(5);
    TaskProgramRig::load(t, {{"Delay==M01", "note"}, {"Delay==M02", ""}, {"Delay==M03", ""}});
    // An edit that can be undone, so that the empty undo stack after the upload proves it was
    // cleared. An old step applied to the new rows would put back text that belongs to the
    // replaced table.
    t->stackSetData(0, Explain, QStringLiteral("Delay==M09"));
    QVERIFY(t->undoStack.count() > 0);
    QSignalSpy changed(t, &O_OTaskTableModel::hasTableChanged);

    QVERIFY(t->applyImage(upload(5, {slot("0002 0001 0005"), slot("000d 0007 0002")}),
                          t->imageContext(QVersionNumber(5, 7), QString())));
    QCOMPARE(TaskProgramRig::column(t, Explain), (QStringList{"Delay==M05", "Task07     Run", End}));
    QCOMPARE(TaskProgramRig::column(t, Command).last(), QStringLiteral("END"));
    QCOMPARE(TaskProgramRig::column(t, Command).first(),
             O_OCommandTableModel::explainToCmd(5, QStringLiteral("Delay==M05"), true));
    // The upload comes without an annotation document, so the old note must go as well and not
    // stay beside a different command.
    QCOMPARE(TaskProgramRig::column(t, Annotation), (QStringList{"", "", ""}));
    QCOMPARE(TaskProgramRig::headers(t), (QStringList{"0", "1", "2"}));
    QCOMPARE(t->undoStack.count(), 0);
    // One signal for the whole rebuild, not one for each row or column.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rig.modeMessage.count(), 1);
    QCOMPARE(rig.modeMessage.at(0).at(0).toString(), QStringLiteral("Successful get the Task:05"));
}

// Rejecting an upload must leave no trace in the table: the rows and notes stay and no change is
// signalled. The only effects are the false result and the message.
void tst_O_OTaskTableImage::wrongCheckCodeKeepsTheTable()
{
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(5);
    TaskProgramRig::load(t, {{"Delay==M01", "note"}});
    const QStringList before = TaskProgramRig::column(t, Explain);
    QSignalSpy changed(t, &O_OTaskTableModel::hasTableChanged);
    QString image = upload(5, {slot("0002 0001 0005")});
    // Only the last character of the check code is altered. The slots themselves could be decoded,
    // so the check has to come before the first change to the table.
    image.chop(1);
    image += QLatin1Char('x');
    QVERIFY(!t->applyImage(image, t->imageContext(QVersionNumber(5, 7), QString())));
    QCOMPARE(TaskProgramRig::column(t, Explain), before);
    QCOMPARE(TaskProgramRig::column(t, Annotation).first(), QStringLiteral("note"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(rig.modeMessage.at(0).at(0).toString(), QStringLiteral("Task:05 Check CodeError"));
}

void tst_O_OTaskTableImage::fullImageKeeps179Commands()
{
    // A controller whose 180 slots are all used: the table takes 179
    // commands and its End row, and its row limit says so. Written back and
    // read again, the 179 commands stay and nothing more is said.
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(5);
    QStringList slotList;
    // The timer number repeats after 99, which keeps it at two digits: slot 178 holds M78 and slot
    // 179 holds M79.
    for (int i = 0; i < 180; ++i)
        slotList << slot(QStringLiteral("0002 0001 ") + O_O::LongtoHex(i % 100));
    const O_OTaskImageContext context = t->imageContext(QVersionNumber(5, 7), QString());
    QVERIFY(t->applyImage(upload(5, slotList), context));
    QCOMPARE(t->rowCount(), 180);
    // The End row takes the last of the 180 rows, so the command from slot 179, M79, finds no
    // place and row 178 is the last command.
    QCOMPARE(t->numberedRowCount, 180);
    QCOMPARE(TaskProgramRig::column(t, Explain).at(178), QStringLiteral("Delay==M78"));
    QCOMPARE(TaskProgramRig::column(t, Explain).last(), End);
    QCOMPARE(TaskProgramRig::headers(t).last(), QStringLiteral("179"));
    QCOMPARE(rig.rowLimit.count(), 1);
    QCOMPARE(rig.rowLimit.at(0).at(0).toString(), QStringLiteral("Task5:Cannot Exceed 180 Line"));

    const QString image = t->encodeImage(context, false);
    QCOMPARE(image.size(), 12272);
    // Slot 178 starts at 32 + 68 * 178 = 12136. Both sides are put in lower case, because only the
    // digits matter and 78 is 004E.
    QCOMPARE(image.mid(32 + 68 * 178, 68).toLower(), slot(QStringLiteral("0002 0001 ") + O_O::LongtoHex(78)).toLower());
    // The End row is written as a slot of zeros, which is what ends the commands when the image is
    // read again.
    QCOMPARE(image.mid(32 + 68 * 179), QStringLiteral("0000").repeated(17));
    QString back = image.toLower();
    // An image to be sent and an image received differ in the first four characters. They are
    // exchanged before the check code is computed, since the code covers them too.
    back.replace(0, 4, QStringLiteral("e1da"));
    QVERIFY(t->applyImage(back + O_O::plcCheckCode(back), context));
    QCOMPARE(t->numberedRowCount, 180);
    QCOMPARE(TaskProgramRig::column(t, Explain).at(178), QStringLiteral("Delay==M78"));
    // Still one signal in all: the second reading brings 179 commands and the End row, which just
    // fit.
    QCOMPARE(rig.rowLimit.count(), 1);
}

void tst_O_OTaskTableImage::annotationsReadBack_data()
{
    QTest::addColumn<QVersionNumber>("firmware");
    QTest::addColumn<QString>("annotation");

    QTest::newRow("5.2") << QVersionNumber(5, 2) << "";
    QTest::newRow("5.3") << QVersionNumber(5, 3) << "first";
    QTest::newRow("5.6") << QVersionNumber(5, 6) << "first";
    QTest::newRow("5.6.2") << QVersionNumber(5, 6, 2) << "first";
    QTest::newRow("5.7") << QVersionNumber(5, 7) << "";
}

void tst_O_OTaskTableImage::annotationsReadBack()
{
    QFETCH(QVersionNumber, firmware);
    QFETCH(QString, annotation);
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(5);
    const QJsonObject document = QJsonDocument::fromJson(R"({"ANT":{"5":{"0":"first"}}})").object();
    // The document is handed over for each version, so an empty annotation means that the firmware
    // version ruled it out and not that there was nothing to read.
    QVERIFY(t->applyImage(upload(5, {slot("0002 0001 0005")}), t->imageContext(firmware, QString()), document));
    QCOMPARE(TaskProgramRig::column(t, Annotation).first(), annotation);
}

QTEST_MAIN(tst_O_OTaskTableImage)
#include "tst_O_OTaskTableImage.moc"
