/*
 * Tests the table models directly against the data object and the handler's queue, with no
 * controller answering. An edit is made in two steps, setItemText() to store the typed text and
 * textChanged() to validate it and queue the write, after which rig.held() shows the frames
 * waiting in the handler. Refreshes go the other way: a list of texts is passed to a model's
 * refresh() and its cells are read back. init() and cleanup() give each data row a newly attached
 * link, so frames from one row cannot appear in the next.
 */
#include <QTest>
#include <QSignalSpy>
#include <QVersionNumber>

#include "LegacyMonitorRig.h"
#include "RegisterTables.h"

#include <memory>

namespace {

using Model = O_OTableBaseModel;
using Kind = O_OComAdminBase::NameType;

// The single-argument refresh; any other value is the twice argument.
constexpr int oneArgument = -100;

// Column 0 holds the row's name and column 1, the default, its value.
QString cell(const Model* model, int row, int column = 1)
{
    return model->data(row, column, Qt::DisplayRole).toString();
}

} // namespace

// The ten register tables of the older control monitor: their rows, the
// Modbus writes an edit becomes, the refusals, and the refresh from decoded
// replies, against the real data object and handler queue.
class tst_RegisterModels : public QObject
{
    Q_OBJECT
    LegacyMonitorRig rig;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsNamesAndMasks_data();
    void rowsNamesAndMasks();
    void editBecomesWriteFrames_data();
    void editBecomesWriteFrames();
    void invalidEntryIsRefusedWithAMessage_data();
    void invalidEntryIsRefusedWithAMessage();
    void readOnlyTablesNeverWrite_data();
    void readOnlyTablesNeverWrite();
    void refreshFillsItsRowsAndSparesTheEditedCell_data();
    void refreshFillsItsRowsAndSparesTheEditedCell();
    void tableLeavesTheDataObjectWhenDestroyed();
    void editWithNoLinkSendsNothingAndSaysSo();
};

void tst_RegisterModels::initTestCase()
{
    QVERIFY(rig.start());
}

// Qt Test calls this before each data row, not just once per test function.
void tst_RegisterModels::init()
{
    rig.attachLink();
}

void tst_RegisterModels::cleanup()
{
    rig.detachLink();
}

void tst_RegisterModels::rowsNamesAndMasks_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mask");

    QTest::newRow("Aval") << "Aval" << 50 << "Aval00" << "Aval49" << "00.00" << "00.00";
    QTest::newRow("Sval") << "Sval" << 25 << "Sval00" << "Sval24" << "000.00" << "000.00";
    QTest::newRow("analog outputs") << "AnalogOutput" << 2 << "Ao00" << "Ao01" << "00.00" << "00.00";
    // Ten coils per letter: row 0 is A0 and row 49 is E9.
    QTest::newRow("auxiliary coils by letter") << "AuxiliaryCoil" << 50 << "A0" << "E9" << "00000" << "00000";
    QTest::newRow("mapping") << "Mapping" << 20 << "R00" << "R19" << "0000000000" << "0000000000";
    QTest::newRow("M timers") << "TimerM" << 50 << "M00" << "M49" << "00:00:00.00" << "00:00:00.00";
    QTest::newRow("Lval") << "Lval" << 25 << "Lval00" << "Lval24" << "0000.00" << "0000.00";
    QTest::newRow("counters") << "Counter" << 50 << "C00" << "C49" << "00000000" << "00000000";
    // The initial text has five digits, but the input mask already leaves room for the eight that
    // a 32-bit value may need.
    QTest::newRow("Cval mask wider than its text") << "Cval" << 50 << "Cval00" << "Cval49" << "00000" << "00000000";
    QTest::newRow("T timers") << "TimerT" << 25 << "T00" << "T24" << "00:00:00.00" << "00:00:00.00";
}

void tst_RegisterModels::rowsNamesAndMasks()
{
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(QString, firstName);
    QFETCH(QString, lastName);
    QFETCH(QString, text);
    QFETCH(QString, mask);

    std::unique_ptr<Model> model = RegisterTables::make(table);
    // A model enters itself in the data object's list when it is constructed; the test does
    // nothing else to register it.
    QVERIFY(RegisterTables::all().value(table).listed(rig.admin, model.get()));
    QCOMPARE(model->rowCount(), rows);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(cell(model.get(), 0, 0), firstName);
    QCOMPARE(cell(model.get(), rows - 1, 0), lastName);
    QCOMPARE(cell(model.get(), rows - 1), text);
    QCOMPARE(model->data(rows - 1, 1, Model::InputMask).toString(), mask);
}

void tst_RegisterModels::editBecomesWriteFrames_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("frames");

    // Function 06 writes one register: 0x012C is 300 + row 0, and 12.34 in hundredths is 1234 =
    // 0x04D2.
    QTest::newRow("Aval hundredths") << "Aval" << "3.2" << 0 << "12.34" << int(Kind::SetAvalRegister)
                                     << QStringList{"0106012C04D2"};
    QTest::newRow("Aval last row") << "Aval" << "3.2" << 49 << "99.99" << int(Kind::SetAvalRegister)
                                   << QStringList{"0106015D270F"};
    // In binary floating point 0.29 * 100 falls just below 29, so cutting off the fraction would
    // send 28. The frame must carry 0x1D = 29.
    QTest::newRow("Aval 0.29 is 29, not 28") << "Aval" << "3.2" << 0 << "0.29" << int(Kind::SetAvalRegister)
                                             << QStringList{"0106012C001D"};
    // The typed decimal 1.005 is 100.5 hundredths and has to become 101 = 0x65, although the
    // nearest double lies slightly below the half.
    QTest::newRow("Sval rounds half up") << "Sval" << "3.2" << 0 << "1.005" << int(Kind::SetSvalRegister)
                                         << QStringList{"010601900065"};
    QTest::newRow("Sval largest 16-bit") << "Sval" << "3.2" << 24 << "655.35" << int(Kind::SetSvalRegister)
                                         << QStringList{"010601A8FFFF"};
    // Analog outputs count in thousandths, so 20 becomes 20000 = 0x4E20, written to register 5.
    QTest::newRow("analog output thousandths") << "AnalogOutput" << "3.2" << 1 << "20" << int(Kind::SetAnalogOutput)
                                               << QStringList{"010600054E20"};
    QTest::newRow("auxiliary coil E9 is register 529") << "AuxiliaryCoil" << "3.2" << 49 << "65535"
                                                       << int(Kind::SetAuxiliaryCoilRegister)
                                                       << QStringList{"01060211FFFF"};
    // Function 0x10 writes both registers in one frame: start 0x01A9 = 425, two registers, four
    // data bytes. The value 100001 = 0x186A1 goes out as 86A1 and then 0001.
    QTest::newRow("Lval low word first") << "Lval" << "3.2" << 0 << "1000.01" << int(Kind::SetLvalRegister)
                                         << QStringList{"011001A90002 0486A10001"};
    QTest::newRow("Lval 655.35 fits the low word") << "Lval" << "3.2" << 1 << "655.35" << int(Kind::SetLvalRegister)
                                                   << QStringList{"011001AB0002 04FFFF0000"};
    // One hundredth above the previous row: 65536 = 0x10000 leaves 0 in the low word and puts 1 in
    // the high word, which is sent second.
    QTest::newRow("Lval 655.36 carries") << "Lval" << "3.2" << 1 << "655.36" << int(Kind::SetLvalRegister)
                                         << QStringList{"011001AB0002 0400000001"};
    // Row 1 starts at 10000 + 2 = 10002 = 0x2712. Unlike Lval, the high word 0000 comes before
    // 0064.
    QTest::newRow("counter high word first") << "Counter" << "3.2" << 1 << "100" << int(Kind::SetCounterRegister)
                                             << QStringList{"011027120002 0400000064"};
    QTest::newRow("counter eight nines") << "Counter" << "3.2" << 0 << "99999999" << int(Kind::SetCounterRegister)
                                         << QStringList{"011027100002 0405F5E0FF"};
    QTest::newRow("Cval 16-bit on firmware 3.2") << "Cval" << "3.2" << 49 << "65535" << int(Kind::SetCvalRegister)
                                                 << QStringList{"0106018FFFFF"};
    QTest::newRow("Cval 16-bit on firmware 4.4") << "Cval" << "4.4" << 0 << "7" << int(Kind::SetCvalRegister)
                                                 << QStringList{"0106015E0007"};
    // From 4.5 on row 0 lives at 600 = 0x0258. The value 100000 = 0x186A0 is sent as two
    // single-register writes, the high word to 600 and the low word to 601.
    QTest::newRow("Cval 32-bit as two writes on 4.5")
        << "Cval" << "4.5" << 0 << "100000" << int(Kind::SetCvalRegister) << QStringList{"010602580001", "0106025986A0"};
    // Hours, minutes, seconds and hundredths each get their own write, to registers 200 to 203; 45
    // hundredths is 0x2D.
    QTest::newRow("T timer four fields") << "TimerT" << "3.2" << 0 << "01:02:03.45" << int(Kind::SetTimerTRegister)
                                         << QStringList{"010600C80001", "010600C90002", "010600CA0003",
                                                        "010600CB002D"};
    // Row 24 starts at 200 + 4 * 24 = 296 = 0x0128. The fields hold their largest values: 99 is
    // 0x63 and 59 is 0x3B.
    QTest::newRow("T timer last row") << "TimerT" << "3.2" << 24 << "99:59:59.99" << int(Kind::SetTimerTRegister)
                                      << QStringList{"010601280063", "01060129003B", "0106012A003B",
                                                     "0106012B0063"};
}

void tst_RegisterModels::editBecomesWriteFrames()
{
    QFETCH(QString, table);
    QFETCH(QString, firmware);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QStringList, frames);

    // Set before the edit, since the firmware version decides whether a Cval is written as 16 or
    // 32 bits.
    rig.link->version = QVersionNumber::fromString(firmware);
    std::unique_ptr<Model> model = RegisterTables::make(table);
    model->setItemText(row, 1, text);
    model->textChanged(row, 1);
    QCOMPARE(rig.held(kind), frames);
    // Compared without a kind as well, so a frame queued under another kind would also fail the
    // test.
    QCOMPARE(rig.held(), frames);
    // The typed text stays until a refresh brings the controller's value.
    QCOMPARE(cell(model.get(), row), text);
}

void tst_RegisterModels::invalidEntryIsRefusedWithAMessage_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");

    QTest::newRow("Aval not a number") << "Aval" << "ab.cd";
    QTest::newRow("Aval empty") << "Aval" << "";
    QTest::newRow("Aval two points") << "Aval" << "1.2.3";
    QTest::newRow("Aval negative") << "Aval" << "-1.00";
    // In thousandths this is 99990, above the 65535 a register can hold, although the cell's mask
    // 00.00 lets it be typed.
    QTest::newRow("analog output 99.99 beyond 16 bits") << "AnalogOutput" << "99.99";
    // Becomes 99999 hundredths, which again does not fit 16 bits.
    QTest::newRow("Sval 999.99 beyond 16 bits") << "Sval" << "999.99";
    QTest::newRow("auxiliary coil 99999") << "AuxiliaryCoil" << "99999";
    QTest::newRow("Cval 16-bit 70000") << "Cval" << "70000";
    // This is 2 to the power 32, one more than two registers can hold.
    QTest::newRow("counter beyond 32 bits") << "Counter" << "4294967296";
    QTest::newRow("Lval not a number") << "Lval" << "12a4.00";
    // Two digits fit the mask, but minutes and seconds must stay below 60.
    QTest::newRow("T timer 75 minutes") << "TimerT" << "00:75:00.00";
    QTest::newRow("T timer 60 seconds") << "TimerT" << "00:00:60.00";
    QTest::newRow("T timer without seconds") << "TimerT" << "01:02";
    QTest::newRow("T timer letters") << "TimerT" << "aa:bb:cc.dd";
    QTest::newRow("T timer blank digit") << "TimerT" << "1 :02:03.45";
}

void tst_RegisterModels::invalidEntryIsRefusedWithAMessage()
{
    QFETCH(QString, table);
    QFETCH(QString, text);

    std::unique_ptr<Model> model = RegisterTables::make(table);
    QSignalSpy messages(rig.admin, &O_OData::popUpMessage);
    model->setItemText(1, 1, text);
    model->textChanged(1, 1);
    // A refused entry must leave nothing queued, not even the valid fields of a timer, which would
    // otherwise go out as separate writes.
    QCOMPARE(rig.held(), QStringList());
    QCOMPARE(messages.count(), 1);
    // The message names the cell and what was typed.
    const QString line = messages.first().first().toString();
    QVERIFY2(line.contains(cell(model.get(), 1, 0)) && line.contains(text), qPrintable(line));
}

void tst_RegisterModels::readOnlyTablesNeverWrite_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::newRow("mapping") << "Mapping" << "0000000012";
    QTest::newRow("M timer") << "TimerM" << "00:00:01.00";
}

void tst_RegisterModels::readOnlyTablesNeverWrite()
{
    QFETCH(QString, table);
    QFETCH(QString, text);
    std::unique_ptr<Model> model = RegisterTables::make(table);
    model->setItemText(0, 1, text);
    model->textChanged(0, 1);
    // The edit itself goes through the same two calls as in a writable table; it just never
    // becomes a frame.
    QCOMPARE(rig.held(), QStringList());
}

void tst_RegisterModels::refreshFillsItsRowsAndSparesTheEditedCell_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("twice");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstRow");

    QTest::newRow("Aval all rows") << "Aval" << oneArgument << 50 << 0;
    // Fourteen texts more than the table has rows; the surplus is ignored and no row is added.
    QTest::newRow("Aval longer list stops at the last row") << "Aval" << oneArgument << 64 << 0;
    QTest::newRow("Sval") << "Sval" << oneArgument << 25 << 0;
    QTest::newRow("analog outputs") << "AnalogOutput" << oneArgument << 2 << 0;
    // Rows 10 to 49 get no text and must keep what they had.
    QTest::newRow("auxiliary coils fewer texts") << "AuxiliaryCoil" << oneArgument << 10 << 0;
    QTest::newRow("mapping") << "Mapping" << oneArgument << 20 << 0;
    QTest::newRow("Lval") << "Lval" << oneArgument << 25 << 0;
    // A table polled in two reads is refreshed in halves: with twice 1 the 25 texts go to rows 25
    // to 49.
    QTest::newRow("M timers second half") << "TimerM" << 1 << 25 << 25;
    QTest::newRow("M timers first half") << "TimerM" << 0 << 25 << 0;
    QTest::newRow("counters second half") << "Counter" << 1 << 25 << 25;
    QTest::newRow("counters twice -1 from row 0") << "Counter" << -1 << 25 << 0;
    // Starting at row 25, only 25 of the 30 texts have a row; the last five are dropped.
    QTest::newRow("counters second half too long") << "Counter" << 1 << 30 << 25;
    QTest::newRow("Cval 16-bit all rows") << "Cval" << -1 << 50 << 0;
    QTest::newRow("Cval 32-bit second half") << "Cval" << 1 << 25 << 25;
    // This refresh has no twice argument, so the length of the list tells the halves apart: 13
    // texts fill rows 0 to 12, and 12 texts fill rows 13 to 24. These match the reads of 52 and 48
    // registers at four per timer.
    QTest::newRow("T timers first poll of 13") << "TimerT" << oneArgument << 13 << 0;
    QTest::newRow("T timers second poll of 12") << "TimerT" << oneArgument << 12 << 13;
    QTest::newRow("empty list changes nothing") << "Sval" << oneArgument << 0 << 0;
}

void tst_RegisterModels::refreshFillsItsRowsAndSparesTheEditedCell()
{
    QFETCH(QString, table);
    QFETCH(int, twice);
    QFETCH(int, count);
    QFETCH(int, firstRow);

    std::unique_ptr<Model> model = RegisterTables::make(table);
    // The cells of a new table share one initial text, so row 0 stands for whichever rows the
    // refresh leaves alone.
    const QString initial = cell(model.get(), 0);
    // The texts are numbered, so a value landing one row off is noticed.
    QStringList datas;
    for (int i = 0; i < count; ++i)
        datas << QStringLiteral("v%1").arg(i);
    // The user is typing into the second row the refresh reaches.
    const int edited = firstRow + 1;
    // With fewer than two texts the refresh would not reach the edited row, so no edit is started.
    if (count > 1) {
        // This signal tells the model which cell is being edited; the refresh must skip that cell
        // and still fill its neighbours.
        emit model->firstEnter(edited, 1);
        model->setItemText(edited, 1, QStringLiteral("typing"));
    }

    // Called by name, so the argument list selects the overload; the result is false if the model
    // has no refresh() with those arguments.
    const bool invoked = twice == oneArgument
        ? QMetaObject::invokeMethod(model.get(), "refresh", Q_ARG(QStringList, datas))
        : QMetaObject::invokeMethod(model.get(), "refresh", Q_ARG(int, twice), Q_ARG(QStringList, datas));
    QVERIFY(invoked);

    // Goes through the whole table, so stray writes outside the refreshed range fail too. With
    // firstRow 25, row 26 is the edited cell, row 27 expects v2 and row 24 the initial text.
    for (int row = 0; row < model->rowCount(); ++row) {
        const int i = row - firstRow;
        QString expected = initial;
        if (row == edited && count > 1)
            expected = QStringLiteral("typing");
        else if (i >= 0 && i < count)
            expected = datas.at(i);
        QCOMPARE(cell(model.get(), row), expected);
    }
}

// The data object keeps plain pointers to its tables, so a destroyed table has to take itself off
// the list, or a later refresh would reach a deleted object. Two tables of one type show that only
// the destroyed one goes and the other keeps its place.
void tst_RegisterModels::tableLeavesTheDataObjectWhenDestroyed()
{
    auto* kept = new O_OCounterRegisterModel;
    auto* dropped = new O_OCounterRegisterModel;
    QCOMPARE(rig.admin->o_oCounterRegisterModels, (QList<O_OCounterRegisterModel*>{kept, dropped}));
    delete dropped;
    QCOMPARE(rig.admin->o_oCounterRegisterModels, QList<O_OCounterRegisterModel*>{kept});
    delete kept;
    QVERIFY(rig.admin->o_oCounterRegisterModels.isEmpty());
}

void tst_RegisterModels::editWithNoLinkSendsNothingAndSaysSo()
{
    O_OAvalRegisterModel model;
    // Undoes what init() attached, after the model was created, so the edit meets a missing link.
    rig.detachLink();
    QSignalSpy messages(rig.admin, &O_OData::popUpMessage);
    model.setItemText(0, 1, QStringLiteral("01.00"));
    model.textChanged(0, 1);
    QCOMPARE(messages.count(), 1);
    // A new link shows that the refused edit was not kept for later sending, and gives cleanup() a
    // link to detach.
    rig.attachLink();
    QCOMPARE(rig.held(), QStringList());
}

QTEST_MAIN(tst_RegisterModels)
#include "tst_registermodels.moc"
