// The notes view: every kind it offers, the delayed save with its one
// hasChanged, the store keys with and without a serial number, the panels
// showing the notes, and a note typed just before its cell is pooled or its
// view goes, which must still be stored under its own row.
#include "KTry.h"
#include "O_OKeyValueModel.h"
#include "O_OLineEdit.h"
#include "O_OMySql2.h"
#include "O_OPLCControlMonitorRegister.h"
#include "O_OPLCCvalRegister.h"
#include "O_OPLCRegisterPanel.h"
#include "O_OPLCSettingNote.h"
#include "O_OPLCSettingNoteItem.h"
#include "O_OQTableModel.h"
#include "O_OTableBasic.h"
#include "QtMyFile.h"
#include "QtMyUiTablesRegister.h"
#include "TempDocuments.h"
#include "TimerRestart.h"
#include "TypeBurst.h"
#include "Ui.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtGui/qtestsupport_gui.h>
#include <QTest>

#include <memory>

namespace {
// Milliseconds from the last keystroke to the save. The cases that scroll a cell away or delete
// the view need the timer still running at that point, so a much smaller value would leave them
// proving nothing.
constexpr int testSaveDelay = 100;
}

// The store is shared by all cases while the window and the notes view are new for each. An entry
// without a note shows its own name, which several cases check, so a case that stores a note
// empties it again at its end.
class tst_PLCSettingNote : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void kindsAndTheirEntries_data();
    void kindsAndTheirEntries();
    void noteIsSavedOnceAfterTheLastKeystroke_data();
    void noteIsSavedOnceAfterTheLastKeystroke();
    void emptiedNoteShowsTheEntryName();
    void panelsShowTheNotes();
    void noteTypedBeforeThePoolIsKeptForItsRow();
    void noteTypedBeforeTheViewGoesIsKept();

private:
    O_OPLCSettingNote* showNotes(const QString& serial, const QString& who, QSizeF size = QSizeF(400, 700));
    // Null until the view has made the cell, and again once the cell is pooled, so the cases wait
    // for it with KTRY_VERIFY. Column 1 holds the note, column 0 the entry's name.
    O_OPLCSettingNoteItem* cell(int row, int column = 1) const;
    // A cell of the window, shown or pooled, still has a note to save.
    bool savesPending() const;
    void typeInto(O_OPLCSettingNoteItem* item, const QString& keys);

    // Belongs to the O_OMySql2 singleton and is not deleted here.
    O_OKeyValueModel* store = nullptr;
    std::unique_ptr<QQuickWindow> window;
    QPointer<O_OPLCSettingNote> notes;
};

void tst_PLCSettingNote::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    // Read only after init(), and checked because every case goes through this pointer.
    store = O_OMySql2::instance()->keyValue;
    QVERIFY(store);
    registerQtMyUiTableTypes();
    registerControlMonitorTypes();
    delete Ui::instance()->create(QByteArray("import QtQuick 2.15\nItem {}"), QUrl());
    // The delay is set for the class, not for one object, so setting it once serves every case.
    O_OPLCRegisterPanel::setWriteDelayMs(testSaveDelay);
}

void tst_PLCSettingNote::init()
{
    window = std::make_unique<QQuickWindow>();
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_PLCSettingNote::cleanup()
{
    // Null if the case has deleted the view itself, and then this does nothing. Otherwise the view
    // goes before the window that holds it, and a note still waiting in a cell is saved on the
    // way.
    delete notes;
    window.reset();
}

O_OPLCSettingNote* tst_PLCSettingNote::showNotes(const QString& serial, const QString& who, QSizeF size)
{
    notes = new O_OPLCSettingNote(window->contentItem());
    notes->setSize(size);
    notes->set_serialNumber(serial);
    // Comes last because it fills the rows from the store, and the serial number set just before
    // is the start of every key it looks up.
    notes->setObject(who);
    return notes;
}

O_OPLCSettingNoteItem* tst_PLCSettingNote::cell(int row, int column) const
{
    return notes && notes->view ? qobject_cast<O_OPLCSettingNoteItem*>(notes->view->itemAtCell(row, column)) : nullptr;
}

bool tst_PLCSettingNote::savesPending() const
{
    // Walks the whole item tree, with the list used as a stack. Asking the view through cell()
    // would not do, because it no longer finds a pooled cell, although that cell is still a child
    // item and may have a save waiting.
    QList<QQuickItem*> items{window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeLast();
        items += item->childItems();
        const auto* note = qobject_cast<O_OPLCSettingNoteItem*>(item);
        // Either sign alone means a note not yet stored, so both must be clear before a cell
        // counts as done.
        if (note && (note->saveTimer.isActive() || note->savePending))
            return true;
    }
    return false;
}

void tst_PLCSettingNote::typeInto(O_OPLCSettingNoteItem* item, const QString& keys)
{
    // A QVERIFY that fails in a helper returns from the helper only: the case is marked as failed
    // but its next lines still run.
    QVERIFY(TestSupport::typeBurst(window.get(), item->valueField, item->saveTimer, keys));
}

void tst_PLCSettingNote::kindsAndTheirEntries_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The row whose note is stored beforehand and looked up, or -1 for a kind without rows, which
    // has nothing to look up.
    QTest::addColumn<int>("probeRow");
    QTest::addColumn<QString>("probeKey");
    QTest::newRow("outputs") << "PLC_SwitchOutput" << 32 << "Y00" << "Y31" << 5 << "123PLC_Y05";
    QTest::newRow("inputs") << "PLC_SwitchInput" << 32 << "X00" << "X31" << 3 << "123PLC_X03";
    QTest::newRow("tasks") << "PLC_TaskControl" << 65 << "Task00" << "Task64" << 63 << "123PLC_Task63";
    QTest::newRow("T timers") << "O_OPLCTimerTRegister" << 25 << "T00" << "T24" << 2 << "123PLC_T02";
    QTest::newRow("counters") << "O_OPLCCounterRegister" << 50 << "C00" << "C49" << 12 << "123PLC_C12";
    QTest::newRow("mapping, half of the panel's rows") << "O_OPLCMappingRegister" << 50 << "R00" << "R49" << 7
                                                       << "123PLC_R07";
    QTest::newRow("M timers") << "O_OPLCTimerMRegister" << 50 << "M00" << "M49" << 42 << "123PLC_M42";
    QTest::newRow("Cval") << "O_OPLCCvalRegister" << 50 << "Cval00" << "Cval49" << 3 << "123PLC_Cval03";
    QTest::newRow("Aval") << "O_OPLCAvalRegister" << 50 << "Aval00" << "Aval49" << 7 << "123PLC_Aval07";
    QTest::newRow("Sval") << "O_OPLCSvalRegister" << 25 << "Sval00" << "Sval24" << 1 << "123PLC_Sval01";
    QTest::newRow("Lval") << "O_OPLCLvalRegister" << 25 << "Lval00" << "Lval24" << 24 << "123PLC_Lval24";
    // Ten coils to a letter: row 23 is the third letter, C, with digit 3. The key has an extra AC_
    // that the shown name lacks, so it cannot be built from the name as for the other kinds.
    QTest::newRow("auxiliary coils") << "O_OPLCAuxiliaryCoilRegister" << 50 << "A0" << "E9" << 23 << "123PLC_AC_C3";
    QTest::newRow("NTC offers none") << "O_OPLCNTCRegister" << 0 << "" << "" << -1 << "";
    QTest::newRow("lower case matches nothing") << "plc_switchoutput" << 0 << "" << "" << -1 << "";
    QTest::newRow("unknown") << "Whatever" << 0 << "" << "" << -1 << "";
}

void tst_PLCSettingNote::kindsAndTheirEntries()
{
    QFETCH(QString, who);
    QFETCH(int, rows);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, probeRow);
    QFETCH(QString, probeKey);
    if (probeRow >= 0)
        QVERIFY(store->updateText(probeKey, QStringLiteral("备注 ") + probeKey));
    showNotes(QStringLiteral("123"), who);
    QCOMPARE(notes->model->rowCount(), rows);
    QCOMPARE(notes->model->columnCount(), 2);
    if (rows == 0)
        return;
    QCOMPARE(notes->model->data(0, 0).toString(), first);
    QCOMPARE(notes->model->data(rows - 1, 0).toString(), last);
    // Row 0 has no note, so its note column repeats the entry's name.
    QCOMPARE(notes->model->data(0, 1).toString(), first);
    QCOMPARE(notes->model->data(probeRow, 1).toString(), QStringLiteral("备注 ") + probeKey);
    // An empty text counts as no note, so the entry shows its name again in later cases.
    QVERIFY(store->updateText(probeKey, QString()));
}

void tst_PLCSettingNote::noteIsSavedOnceAfterTheLastKeystroke_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("key");
    QTest::newRow("with serial number") << "123" << "123PLC_Y05";
    // Without a serial number the key simply starts at PLC_, so these notes are kept apart from
    // those of any numbered device.
    QTest::newRow("without serial number (the PLC page)") << "" << "PLC_Y05";
}

void tst_PLCSettingNote::noteIsSavedOnceAfterTheLastKeystroke()
{
    QFETCH(QString, serial);
    QFETCH(QString, key);
    showNotes(serial, QStringLiteral("PLC_SwitchOutput"));
    // Watches from before the first key, so that a save made too early would be counted as well.
    QSignalSpy changed(notes.data(), &O_OPLCSettingNote::hasChanged);
    KTRY_VERIFY(cell(5));
    O_OPLCSettingNoteItem* item = cell(5);
    typeInto(item, QStringLiteral("Pu"));
    QVERIFY(item->saveTimer.isActive());
    // The second burst of typing, within the delay, puts the save off.
    QVERIFY(TestSupport::startsAfresh(item->saveTimer, [&] { typeInto(item, QStringLiteral("Pump")); }));
    QCOMPARE(changed.count(), 0);
    KTRY_COMPARE(changed.count(), 1);
    QCOMPARE(store->getText(key), QStringLiteral("Pump"));
    // Nothing is left to save a second time.
    QVERIFY(!item->saveTimer.isActive());
    QVERIFY(!item->savePending);
    QVERIFY(store->updateText(key, QString()));
}

void tst_PLCSettingNote::emptiedNoteShowsTheEntryName()
{
    QVERIFY(store->updateText(QStringLiteral("123PLC_Y05"), QStringLiteral("Pump")));
    showNotes(QStringLiteral("123"), QStringLiteral("PLC_SwitchOutput"));
    KTRY_VERIFY(cell(5));
    QCOMPARE(cell(5)->valueField->text(), QStringLiteral("Pump"));
    QSignalSpy changed(notes.data(), &O_OPLCSettingNote::hasChanged);
    cell(5)->valueField->forceActiveFocus();
    cell(5)->valueField->selectAll();
    // Everything is selected, so one Delete empties the field. That is an edit like any other and
    // is saved after the delay.
    QTest::keyClick(window.get(), Qt::Key_Delete);
    KTRY_COMPARE(changed.count(), 1);
    // The key stays in the store with an empty text. A reader that asks only whether the key
    // exists would take this for a note.
    QVERIFY(store->contains(QStringLiteral("123PLC_Y05")));
    QCOMPARE(store->getText(QStringLiteral("123PLC_Y05")), QString());
    // Naming the same kind again must read the store anew. The emptied note then gives way to the
    // entry's name, Y05.
    notes->setObject(QStringLiteral("PLC_SwitchOutput"));
    QCOMPARE(notes->model->data(5, 1).toString(), QStringLiteral("Y05"));
}

void tst_PLCSettingNote::panelsShowTheNotes()
{
    auto* panel = new O_OPLCCvalRegister(window->contentItem());
    panel->setPosition(QPointF(420, 0));
    panel->setSize(QSizeF(400, 700));
    // The same serial number as the notes view below, so both build the same keys, such as
    // 123PLC_Cval04.
    panel->set_serialNumber(QStringLiteral("123"));
    showNotes(QStringLiteral("123"), QStringLiteral("O_OPLCCvalRegister"));
    // The panel and the notes view are linked by this connection alone: a save emits hasChanged,
    // and the panel then reads its names from the store again. Row 3, which has no note, must keep
    // its name through that.
    connect(notes, &O_OPLCSettingNote::hasChanged, panel, &O_OPLCRegisterPanel::refreshText);
    KTRY_VERIFY(cell(4));
    typeInto(cell(4), QStringLiteral("Flow"));
    KTRY_COMPARE(panel->model->data(4, 0).toString(), QStringLiteral("Flow"));
    QCOMPARE(panel->model->data(3, 0).toString(), QStringLiteral("Cval03"));
    delete panel;
    QVERIFY(store->updateText(QStringLiteral("123PLC_Cval04"), QString()));
}

void tst_PLCSettingNote::noteTypedBeforeThePoolIsKeptForItsRow()
{
    // Only 200 high, so few rows fit and scrolling soon takes row 2 out of view.
    showNotes(QStringLiteral("123"), QStringLiteral("O_OPLCCounterRegister"), QSizeF(400, 200));
    QSignalSpy changed(notes.data(), &O_OPLCSettingNote::hasChanged);
    KTRY_VERIFY(cell(2));
    O_OPLCSettingNoteItem* item = cell(2);
    typeInto(item, QStringLiteral("Box"));
    // With rows 30 high, 31 * 30 = 930 brings row 31 to the top, far enough from row 2 for its
    // cell to be pooled.
    notes->view->setContentY(31 * 30);
    KTRY_VERIFY(!cell(2));
    // Saved at the pool, under row 2's key, before its timer was due.
    QCOMPARE(store->getText(QStringLiteral("123PLC_C02")), QStringLiteral("Box"));
    QCOMPARE(changed.count(), 1);
    // Whichever cell the view reuses for which row, once no cell has a save
    // pending no other row holds the note.
    KTRY_VERIFY(cell(31));
    // The pooled cell may already serve another row. If its old timer still fired, it would store
    // Box under that row's key, so the search below starts only when nothing is waiting.
    KTRY_VERIFY(!savesPending());
    QCOMPARE(changed.count(), 1);
    // Goes through all the counters, not just those in view, as a wrong save could land on any row
    // a reused cell was given.
    for (int row = 0; row < notes->model->rowCount(); ++row) {
        if (row == 2)
            continue;
        const QString key = QStringLiteral("123PLC_") + notes->model->data(row, 0).toString();
        QVERIFY2(store->getText(key).isEmpty(), qPrintable(key));
    }
    QVERIFY(store->updateText(QStringLiteral("123PLC_C02"), QString()));
}

void tst_PLCSettingNote::noteTypedBeforeTheViewGoesIsKept()
{
    showNotes(QStringLiteral("123"), QStringLiteral("PLC_TaskControl"));
    KTRY_VERIFY(cell(6));
    typeInto(cell(6), QStringLiteral("Mix"));
    // Deleted while the save is still waiting. The next line reads the store without running any
    // events, so the note has to be written during the delete itself.
    delete notes;
    QCOMPARE(store->getText(QStringLiteral("123PLC_Task06")), QStringLiteral("Mix"));
    QVERIFY(store->updateText(QStringLiteral("123PLC_Task06"), QString()));
}

QTEST_MAIN(tst_PLCSettingNote)
#include "tst_plcsettingnote.moc"
