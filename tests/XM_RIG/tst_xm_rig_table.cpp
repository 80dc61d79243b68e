// The channel parameter table in both modes: rows, formats and unit
// switches for a shown record, the operator's edits converted to register
// units (OK, Cancel, keystrokes, choice clicks), reading the cells back,
// and a table fed by a real zone device polling the zone simulator.

#include "EventWait.h"
#include "O_OLineEdit2.h"
#include "O_ORadioButton.h"
#include "O_OTcpClient.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "RigScreenSupport.h"
#include "RigZoneSim.h"
#include "XM_RIG_ChoiceRow.h"
#include "XM_RIG_Table.h"
#include "XM_RIG_TableFormat.h"

#include <QSignalSpy>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

#include <algorithm>
#include <memory>

using RigTest::ScreenWindow;
using Pairs = QList<QPair<int, int>>;

namespace {

// The upper limit for each wait on the network in liveValuesFromTheZoneSimulator. The waits end as
// soon as their condition holds.
constexpr int waitMs = 5000;
const QSize tableSize(320, 560);

// Maps a table row to its item: rows 0 to 13 are the 32-bit values, rows 14 to 23 the 16-bit
// values from position 0. Row 22 is therefore items16 position 8. The result is null for a row
// that the table's mode does not build.
QQuickItem* value(XM_RIG_Table& table, int row)
{
    return row < 14 ? table.items32.at(row) : table.items16.at(row - 14);
}

// Works for rows that show text, whether they can be edited or not. The second cast is unchecked,
// so the row must exist and must not be one of the choice rows 14 and 15.
QString textOf(XM_RIG_Table& table, int row)
{
    QQuickItem* item = value(table, row);
    if (auto edit = qobject_cast<O_OLineEdit2*>(item))
        return edit->text();
    return static_cast<O_OTextLeftAuto*>(item)->text();
}

// Null when the row is not a line edit, as with the present current in row 0.
O_OLineEdit2* editOf(XM_RIG_Table& table, int row)
{
    return qobject_cast<O_OLineEdit2*>(value(table, row));
}

// Only for rows 14 and 15, work mode and status. The position in the list is the value the button
// stands for.
QList<O_ORadioButton*> buttonsOf(XM_RIG_Table& table, int row)
{
    return *XM_RIG_ChoiceRow::buttons(value(table, row));
}

// The row after the line edit and its unit, which holds Cancel and OK.
QQuickItem* editButtonRow(O_OLineEdit2* edit)
{
    // Holds only for a channel table whose edit has such a row. In the model editor the edit and
    // its unit are the only two children, and the last child would be the unit.
    return edit->parentItem()->childItems().last();
}

// Position 0 is Cancel and position 1 is OK. The list is empty until the edit has had the focus
// once.
QList<QQuickItem*> editButtons(O_OLineEdit2* edit)
{
    return editButtonRow(edit)->childItems();
}

// Fills a new record from the front: positions beyond the given lists keep what newAllSender() put
// there, so {} leaves that half as it was. The lists may hold at most 14 and 10 values. The caller
// owns the record and must keep it until setData has returned.
std::unique_ptr<XM_RIG_Device::AllSender> record(const QList<uint>& v32, const QList<ushort>& v16)
{
    std::unique_ptr<XM_RIG_Device::AllSender> r(XM_RIG_Device::newAllSender());
    for (int i = 0; i < v32.size(); ++i)
        r->uint32Values[i] = v32.at(i);
    for (int i = 0; i < v16.size(); ++i)
        r->uint16Values[i] = v16.at(i);
    return r;
}

// All ten positions exist from the start, so a test can assign to v16[row - 14] directly.
QList<ushort> zeros16()
{
    return QList<ushort>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// Fourteen values, all zero but the one at position. A position outside 0 to 13 gives zeros only.
QList<uint> with32(int position, uint v)
{
    QList<uint> values;
    for (int i = 0; i < 14; ++i)
        values << (i == position ? v : 0);
    return values;
}

} // namespace

// Cases that only look at values build a table on the stack without a window. Those that click or
// type need the shared window, because focus and mouse events reach only items in a shown scene.
class tst_XM_RIG_Table : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void builtRows_data();
    void builtRows();
    void choiceRowsPerMode();
    void formatsOfShownValues_data();
    void formatsOfShownValues();
    void presentCurrentColour_data();
    void presentCurrentColour();
    void workModeSwitchesRowsAndUnit_data();
    void workModeSwitchesRowsAndUnit();
    void shownRowsFillTheColumn_data();
    void shownRowsFillTheColumn();
    void statusChoiceAndBackground_data();
    void statusChoiceAndBackground();
    void setDefaultKeepsTheStatusColour();
    void okSendsConvertedValue_data();
    void okSendsConvertedValue();
    void cancelSendsOnlyTheEnd();
    void readOnlyDurationShowsNoButtons();
    void keystrokesInTheEditorMode();
    void statusClickSendsChoiceThenEnd();
    void writeDataOfAFreshEditor();
    void writeDataReadsBackWhatWasShown_data();
    void writeDataReadsBackWhatWasShown();
    void fixedPointTexts_data();
    void fixedPointTexts();
    void liveValuesFromTheZoneSimulator();

private:
    // One shown window for the cases that click: each puts its own table in
    // it, except the rows of okSendsConvertedValue, which share one.
    std::unique_ptr<ScreenWindow> w;
    // Declared after w and so destroyed before it, while the window that shows the table still
    // exists.
    std::unique_ptr<XM_RIG_Table> okTable;
};

// Runs once, before the first case. If the window cannot be shown, the failure here keeps the
// other cases from running.
void tst_XM_RIG_Table::initTestCase()
{
    w = std::make_unique<ScreenWindow>(tableSize);
    QVERIFY(w->ok);
}

void tst_XM_RIG_Table::builtRows_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("missing");
    QTest::addColumn<int>("aiRows");
    QTest::addColumn<int>("clutchRows");
    // Of the 24 possible rows the channel table builds 19. The model editor also leaves out
    // measured values such as present current, maximum and run time, and has 15.
    QTest::newRow("channel table") << 0 << QList<int>{2, 3, 16, 21, 23} << 5 << 6;
    QTest::newRow("model editor") << 1 << QList<int>{0, 1, 2, 3, 10, 13, 16, 21, 23} << 4 << 5;
}

void tst_XM_RIG_Table::builtRows()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, missing);
    QFETCH(int, aiRows);
    QFETCH(int, clutchRows);
    XM_RIG_Table table(mode);
    QCOMPARE(table.items32.size(), 14);
    QCOMPARE(table.items16.size(), 10);
    // Checks both directions: a listed row must be absent and any other row must be there.
    for (int row = 0; row < 24; ++row)
        QVERIFY2((value(table, row) == nullptr) == missing.contains(row), qPrintable(QString::number(row)));
    QCOMPARE(table.aiRows.size(), aiRows);
    QCOMPARE(table.clutchRows.size(), clutchRows);
    // A new table starts in the layout for static and dynamic tests, with the clutch rows built
    // but hidden.
    for (QQuickItem* row : qAsConst(table.clutchRows))
        QVERIFY(!row->isVisible());
    QCOMPARE(table.background->color(), mode == 0 ? QColor(Qt::red) : QColor(Qt::black));
    // Durations start as zeros in their own format, other values as dashes. Both read back as 0.
    QCOMPARE(textOf(table, 9), QStringLiteral("00/00:00:00"));
    QCOMPARE(textOf(table, 22), QStringLiteral("----"));
    QCOMPARE(table.unitTexts.size(), mode == 0 ? 2 : 0);
}

// Which choices the operator can see differs from which choices exist: the hidden ones are needed
// to show and read back states that only the controller reports.
void tst_XM_RIG_Table::choiceRowsPerMode()
{
    XM_RIG_Table channel(0);
    const QList<O_ORadioButton*> statuses = buttonsOf(channel, 15);
    QCOMPARE(statuses.size(), 8);
    QStringList names;
    for (int k = 0; k < statuses.size(); ++k) {
        names << statuses.at(k)->text->text();
        // Only stop, run and pause can be chosen by hand. The five results after them have buttons
        // that stay hidden and disabled.
        QCOMPARE(statuses.at(k)->isVisible(), k < 3);
        QCOMPARE(statuses.at(k)->isEnabled(), k < 3);
    }
    QCOMPARE(names.join(','), QStringLiteral("停止,运行,暂停,合格,过流,无产品,过压,超时"));
    QCOMPARE(statuses.at(0)->color, QColor(182, 5, 6));
    QCOMPARE(statuses.at(7)->color, QColor(0, 179, 173));
    QVERIFY(statuses.at(0)->checked);

    XM_RIG_Table editor(1);
    // The editor has no buttons for the results, so a record with status 3 leaves none checked
    // there.
    QCOMPARE(buttonsOf(editor, 15).size(), 3);
    const QList<O_ORadioButton*> modes = buttonsOf(editor, 14);
    QCOMPARE(modes.size(), 3);
    QVERIFY(modes.at(0)->checked);
    // The clutch mode cannot be picked in this state, but its button exists, and a clutch record
    // therefore keeps its mode when it is read back.
    QVERIFY(!modes.at(2)->isVisible());
}

void tst_XM_RIG_Table::formatsOfShownValues_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("workMode");
    QTest::addColumn<QString>("shown");
    // The same stored 1500 reads 1500 in μA and 1.500 in mA. The work mode decides which: 0
    // selects μA, 1 and 2 select mA.
    QTest::newRow("current in μA") << 1 << 1500u << 0 << "1500";
    QTest::newRow("current in mA") << 1 << 1500u << 1 << "1.500";
    QTest::newRow("dynamic limit always mA") << 6 << 1500u << 0 << "1.500";
    QTest::newRow("static limit decimal") << 4 << 2000000u << 0 << "2000000";
    // 93784000 ms is 1 day (86400000), 2 h (7200000), 3 min (180000) and 4 s (4000).
    QTest::newRow("aging time") << 9 << 93784000u << 0 << "01/02:03:04";
    // The largest 32-bit value is 49 days, 17 h, 2 min, 47 s and 295 ms. The milliseconds are
    // dropped and not rounded up.
    QTest::newRow("largest duration") << 10 << 4294967295u << 0 << "49/17:02:47";
    // Above 2147483647 a signed reading would turn negative.
    QTest::newRow("filter time above int range") << 5 << 3000000000u << 0 << "3000000000";
    QTest::newRow("voltage hundredths") << 22 << 29u << 0 << "0.29";
    QTest::newRow("voltage whole") << 22 << 1200u << 0 << "12.00";
    QTest::newRow("clutch pause") << 17 << 65535u << 2 << "65535";
}

void tst_XM_RIG_Table::formatsOfShownValues()
{
    QFETCH(int, row);
    QFETCH(uint, value);
    QFETCH(int, workMode);
    QFETCH(QString, shown);
    XM_RIG_Table table(0);
    QList<ushort> v16 = zeros16();
    v16[0] = ushort(workMode);
    if (row >= 14)
        v16[row - 14] = ushort(value);
    // For a 16-bit row the 32-bit half keeps the values of a new record.
    auto r = record(row < 14 ? with32(row, value) : QList<uint>(), v16);
    // The 16-bit half goes first because it carries the work mode. The unit is then already chosen
    // when the currents of the 32-bit half are turned into text.
    table.setData(r.get(), false, -1);
    table.setData(r.get(), true, -1);
    QCOMPARE(textOf(table, row), shown);
}

void tst_XM_RIG_Table::presentCurrentColour_data()
{
    QTest::addColumn<uint>("present");
    QTest::addColumn<uint>("maximum");
    QTest::addColumn<QColor>("colour");
    // Green needs a maximum strictly above the present current. Equal values already count as red.
    QTest::newRow("maximum above") << 1500u << 2000u << QColor(0x00, 0x64, 0x00);
    QTest::newRow("maximum below") << 2000u << 1500u << QColor(0x8b, 0x00, 0x00);
    QTest::newRow("equal") << 1500u << 1500u << QColor(0x8b, 0x00, 0x00);
}

void tst_XM_RIG_Table::presentCurrentColour()
{
    QFETCH(uint, present);
    QFETCH(uint, maximum);
    QFETCH(QColor, colour);
    XM_RIG_Table table(0);
    // Selects mA directly, without a record carrying a work mode, so both currents are expected
    // with three decimals.
    table.setAiUnit(false);
    auto r = record({present, maximum}, {});
    // Register 0 alone refreshes both currents, the maximum in row 1 too. The colour depends on
    // the two together, so they must come from the same record.
    table.setData(r.get(), true, 0);
    QCOMPARE(textOf(table, 0), XM_RIG_TableFormat::fixedPoint(present, 3));
    QCOMPARE(textOf(table, 1), XM_RIG_TableFormat::fixedPoint(maximum, 3));
    QCOMPARE(static_cast<O_OTextLeftAuto*>(value(table, 0))->color(), colour);
}

void tst_XM_RIG_Table::workModeSwitchesRowsAndUnit_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ai");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("checked");
    QTest::newRow("static") << 0 << true << "μA" << 0;
    QTest::newRow("dynamic") << 1 << true << "mA" << 1;
    QTest::newRow("clutch") << 2 << false << "mA" << 2;
    // A mode the table does not know keeps the ordinary rows and shows mA, but no button is
    // checked.
    QTest::newRow("unknown mode") << 7 << true << "mA" << -1;
}

void tst_XM_RIG_Table::workModeSwitchesRowsAndUnit()
{
    QFETCH(int, mode);
    QFETCH(bool, ai);
    QFETCH(QString, unit);
    QFETCH(int, checked);
    XM_RIG_Table table(0);
    auto r = record({}, {ushort(mode)});
    // Position 0 of the 16-bit half is the work mode. This one register is enough to switch rows,
    // names and units.
    table.setData(r.get(), false, 0);
    QCOMPARE(table.isAi, ai);
    for (QQuickItem* row : qAsConst(table.aiRows))
        QCOMPARE(row->isVisible(), ai);
    for (QQuickItem* row : qAsConst(table.clutchRows))
        QCOMPARE(row->isVisible(), !ai);
    // Row 6 serves both kinds of test and is renamed instead of being replaced by another row.
    QCOMPARE(table.dynamicLimitName->text(), ai ? QStringLiteral("动态电流报警上限值") : QStringLiteral("离合器电流报警上限值"));
    for (O_OTextCenterAuto* text : qAsConst(table.unitTexts))
        QCOMPARE(text->text(), unit);
    // With no button checked there is no work mode to report, so key 14 is then missing from the
    // write data instead of carrying a made-up 0.
    QCOMPARE(XM_RIG_ChoiceRow::checkedIndex(value(table, 14)), checked);
    // The hidden clutch choice is what a clutch record reads back as.
    if (checked >= 0)
        QCOMPARE(table.getWriteData().value(14), checked);
    else
        QVERIFY(!table.getWriteData().contains(14));
}

// Whichever rows a work mode shows, they stand one under the other, each
// the column's full width and all of one height: rows hidden from the
// start are laid out when they are first shown.
void tst_XM_RIG_Table::shownRowsFillTheColumn_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("static") << 0;
    QTest::newRow("clutch") << 2;
    // 3 is not a work mode here but a mark for this test: show a clutch record first, then a
    // static one.
    QTest::newRow("clutch, then static again") << 3;
}

void tst_XM_RIG_Table::shownRowsFillTheColumn()
{
    QFETCH(int, mode);
    XM_RIG_Table table(0);
    // The size is set while the clutch rows are still hidden, so rows that appear later must take
    // their place without another resize.
    table.setSize(QSizeF(400, 620));
    if (mode == 3) {
        // The temporary record lives until the end of this statement, which covers the whole
        // setData call.
        table.setData(record({}, {ushort(2)}).get(), false, 0);
        mode = 0;
    }
    table.setData(record({}, {ushort(mode)}).get(), false, 0);
    // Takes every child of the column, not just the rows in aiRows and clutchRows, so rows common
    // to all modes are measured as well.
    const QList<QQuickItem*> rows = table.aiRows.first()->parentItem()->childItems();
    QList<QQuickItem*> shown;
    for (QQuickItem* row : rows) {
        if (row->isVisible())
            shown.append(row);
    }
    // With one row or none, the comparisons between neighbours below would never run.
    QVERIFY(shown.size() > 1);
    // The order of the children need not be the order on screen, so the rows are sorted by
    // position before neighbours are compared.
    std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    const QQuickItem* column = shown.first()->parentItem();
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown.at(i)->width(), column->width());
        QVERIFY2(shown.at(i)->height() > 0, qPrintable(QString::number(i)));
        // Heights are compared with the first row, and the distance to the row above must be
        // exactly one pixel.
        QCOMPARE(shown.at(i)->height(), shown.first()->height());
        if (i > 0)
            QCOMPARE(shown.at(i)->y(), shown.at(i - 1)->y() + shown.at(i - 1)->height() + 1);
    }
}

void tst_XM_RIG_Table::statusChoiceAndBackground_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QColor>("background");
    // An index of -1 shows the whole half and also colours the background after the status.
    QTest::newRow("whole half: running") << 0 << -1 << 1 << 1 << QColor(0xc5, 0xab, 0x17);
    // A status without a button clears the choice, yet the background still changes.
    QTest::newRow("whole half: status 9") << 0 << -1 << 9 << -1 << QColor(0xb3, 0x00, 0x01);
    QTest::newRow("whole half: time-out") << 0 << -1 << 7 << 7 << QColor(0x16, 0xc4, 0xbe);
    // A single register moves the choice, even to a hidden button, but leaves the background as it
    // was.
    QTest::newRow("one row: hidden qualified") << 0 << 1 << 3 << 3 << QColor(Qt::red);
    // The editor has buttons for 0 to 2 only. Status 3 unchecks them all, and the background stays
    // black.
    QTest::newRow("editor: qualified clears") << 1 << 1 << 3 << -1 << QColor(Qt::black);
}

void tst_XM_RIG_Table::statusChoiceAndBackground()
{
    QFETCH(int, mode);
    QFETCH(int, index);
    QFETCH(int, status);
    QFETCH(int, checked);
    QFETCH(QColor, background);
    XM_RIG_Table table(mode);
    // Position 1 of the 16-bit half is the status, shown in row 15.
    auto r = record({}, {0, ushort(status)});
    table.setData(r.get(), false, index);
    QCOMPARE(XM_RIG_ChoiceRow::checkedIndex(value(table, 15)), checked);
    QCOMPARE(table.background->color(), background);
    const QList<O_ORadioButton*> buttons = buttonsOf(table, 15);
    // Counted apart from checkedIndex, which names one button only and would not reveal a second
    // one left checked.
    int checkedCount = 0;
    for (O_ORadioButton* b : buttons)
        checkedCount += b->checked ? 1 : 0;
    QCOMPARE(checkedCount, checked >= 0 ? 1 : 0);
}

void tst_XM_RIG_Table::setDefaultKeepsTheStatusColour()
{
    XM_RIG_Table table(0);
    // A clutch record with status 1, an aging time and two values in rows 17 and 22, so that every
    // kind of field has something to lose.
    auto r = record(with32(9, 93784000), {2, 1, 0, 5, 0, 0, 0, 0, 120});
    table.setData(r.get(), true, -1);
    table.setData(r.get(), false, -1);
    QCOMPARE(table.isMicroAmp, false);
    table.setDefault();
    // The colour of status 1 stays although the status choice itself goes back to 0 below.
    QCOMPARE(table.background->color(), XM_RIG_Table::colors.at(1));
    QCOMPARE(textOf(table, 9), QStringLiteral("00/00:00:00"));
    QCOMPARE(textOf(table, 0), QStringLiteral("----"));
    QCOMPARE(textOf(table, 17), QStringLiteral("----"));
    QCOMPARE(XM_RIG_ChoiceRow::checkedIndex(value(table, 14)), 0);
    QCOMPARE(XM_RIG_ChoiceRow::checkedIndex(value(table, 15)), 0);
    // Rows and unit stay until the next record says otherwise.
    QCOMPARE(table.isAi, false);
    QCOMPARE(table.isMicroAmp, false);
}

// sent is the register value expected from OK and fieldAfter the text left in the field. The text
// is rewritten only where the value had to be limited. Otherwise it stays as typed.
void tst_XM_RIG_Table::okSendsConvertedValue_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("fieldAfter");
    QTest::newRow("static limit above 2,000,000") << 4 << "2500000" << 2000000 << "2000000";
    // A negative number ends at the upper limit as well, not at zero.
    QTest::newRow("static limit negative") << 4 << "-5" << 2000000 << "2000000";
    QTest::newRow("static limit in range") << 4 << "1500" << 1500 << "1500";
    // Digits beyond the register's resolution are cut and not rounded: 1.2345 mA is sent as 1234
    // μA, while the field keeps all the digits.
    QTest::newRow("dynamic limit: extra digits cut") << 6 << "1.2345" << 1234 << "1.2345";
    // 2500 mA would be 2500000 μA. The limit of 2000000 is sent and the field then shows it in its
    // own unit, 2000.
    QTest::newRow("dynamic limit above 2000 mA") << 6 << "2500" << 2000000 << "2000";
    QTest::newRow("dynamic limit exact decimal") << 6 << "4.35" << 4350 << "4.35";
    QTest::newRow("duration") << 9 << "01/02:03:04" << 93784000 << "01/02:03:04";
    // There is no hour 25, so the whole duration counts as 0, though the field still shows what
    // was typed.
    QTest::newRow("duration with invalid time") << 9 << "00/25:00:00" << 0 << "00/25:00:00";
    // 30 days are 2592000000 ms, more than an int can hold. The signal carries the same 32 bits as
    // the negative number -1702967296.
    QTest::newRow("duration of 30 days, unsigned") << 9 << "30/00:00:00" << int(2592000000u) << "30/00:00:00";
    QTest::newRow("largest duration") << 9 << "49/17:02:47" << int(4294967000u) << "49/17:02:47";
    // One second more would be 4294968000 ms, above the largest 32-bit value 4294967295. The
    // result is the last whole second that fits, 4294967000.
    QTest::newRow("duration past the register") << 9 << "49/17:02:48" << int(4294967000u) << "49/17:02:47";
    QTest::newRow("99 days, the mask's largest") << 9 << "99/23:59:59" << int(4294967000u) << "49/17:02:47";
    QTest::newRow("voltage: extra digits cut") << 22 << "12.345" << 1234 << "12.345";
    // Binary floating point would give 0.29 * 100 = 28.999999999999996, which cuts to 28. Only
    // exact decimal conversion yields 29, and 435 in the next row.
    QTest::newRow("voltage 0.29 exact") << 22 << "0.29" << 29 << "0.29";
    QTest::newRow("voltage 4.35 exact") << 22 << "4.35" << 435 << "4.35";
    QTest::newRow("filter time") << 5 << "250" << 250 << "250";
    // Dashes are what a blank field shows. Confirming one sends 0 and leaves the dashes.
    QTest::newRow("not a number") << 11 << "----" << 0 << "----";
}

void tst_XM_RIG_Table::okSendsConvertedValue()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, sent);
    QFETCH(QString, fieldAfter);
    // The rows send no record, so the units stay those of a new table; each
    // row begins with blank fields and no field in focus.
    if (!okTable)
        okTable.reset(w->hold(new XM_RIG_Table(0)));
    XM_RIG_Table* table = okTable.get();
    table->setDefault();
    // Takes the focus away from the field of the previous row, so that the click below is a real
    // change of focus.
    w->root()->forceActiveFocus();
    O_OLineEdit2* edit = editOf(*table, row);
    QQuickItem* buttonRow = editButtonRow(edit);
    QVERIFY(!buttonRow->isVisible());

    w->click(edit);
    WAIT_VERIFY(buttonRow->isVisible());
    // Fetched only after the click, because the buttons do not exist before the row's first focus.
    const QList<QQuickItem*> buttons = editButtons(edit);
    QCOMPARE(buttons.size(), 2);
    edit->setText(typed);
    // Starts after the text is set, so only what OK sends is counted.
    QSignalSpy edits(table, &XM_RIG_Table::textEdit);
    w->click(buttons.at(1));
    // OK sends exactly one signal, the row with its value. The closing (-1, -1) belongs to Cancel
    // and to the choice rows.
    QCOMPARE(RigTest::pairs(edits), (Pairs{{row, sent}}));
    QCOMPARE(edit->text(), fieldAfter);
    // OK also gives up the focus, which ends the edit and hides the buttons again.
    QVERIFY(!edit->hasActiveFocus());
    QVERIFY(!buttonRow->isVisible());
}

void tst_XM_RIG_Table::cancelSendsOnlyTheEnd()
{
    const std::unique_ptr<XM_RIG_Table> owned(w->hold(new XM_RIG_Table(0)));
    XM_RIG_Table* table = owned.get();
    O_OLineEdit2* edit = editOf(*table, 5);
    // Made with the row's first focus: the zone page's sixteen tables
    // start without them.
    QVERIFY(editButtons(edit).isEmpty());
    w->click(edit);
    WAIT_VERIFY(edit->hasActiveFocus());
    // Without the selection the typed digits would be added to the dashes already in the field.
    edit->selectAll();
    w->type(QStringLiteral("77"));
    QSignalSpy edits(table, &XM_RIG_Table::textEdit);
    w->click(editButtons(edit).at(0));
    QCOMPARE(RigTest::pairs(edits), (Pairs{{-1, -1}}));
    // Cancel does not bring the old text back. It only reports that editing has ended.
    QCOMPARE(edit->text(), QStringLiteral("77"));
    QVERIFY(!editButtons(edit).at(0)->parentItem()->isVisible());
    // Enter is no confirmation.
    w->click(edit);
    WAIT_VERIFY(edit->hasActiveFocus());
    w->key(Qt::Key_Return);
    QCOMPARE(edits.count(), 1);
}

// A read-only row can still take the focus, for instance to copy its text, but has nothing to
// confirm. Its buttons exist after the click and stay hidden.
void tst_XM_RIG_Table::readOnlyDurationShowsNoButtons()
{
    const std::unique_ptr<XM_RIG_Table> owned(w->hold(new XM_RIG_Table(0)));
    XM_RIG_Table* table = owned.get();
    O_OLineEdit2* runTime = editOf(*table, 10);
    QVERIFY(runTime->isReadOnly());
    w->click(runTime);
    WAIT_VERIFY(runTime->hasActiveFocus());
    QVERIFY(!editButtons(runTime).at(0)->parentItem()->isVisible());
}

// The model editor has no OK step: each change by the operator is sent at once, already converted.
void tst_XM_RIG_Table::keystrokesInTheEditorMode()
{
    const std::unique_ptr<XM_RIG_Table> owned(w->hold(new XM_RIG_Table(1)));
    XM_RIG_Table* table = owned.get();
    O_OLineEdit2* edit = editOf(*table, 5);
    QSignalSpy edits(table, &XM_RIG_Table::textEdit);
    w->click(edit);
    WAIT_VERIFY(edit->hasActiveFocus());
    edit->selectAll();
    w->key(Qt::Key_Backspace);
    w->type(QStringLiteral("123"));
    // Deleting the selected text leaves an empty field, which counts as 0. Each digit then sends
    // the number so far: 1, 12, 123.
    QCOMPARE(RigTest::pairs(edits), (Pairs{{5, 0}, {5, 1}, {5, 12}, {5, 123}}));
    // The editor has no confirmation cells at all.
    QCOMPARE(edit->parentItem()->childItems().size(), 2);
    // A value set by the program is no edit.
    table->setData(record(with32(5, 9), {}).get(), true, 5);
    QCOMPARE(edits.count(), 4);
}

void tst_XM_RIG_Table::statusClickSendsChoiceThenEnd()
{
    const std::unique_ptr<XM_RIG_Table> owned(w->hold(new XM_RIG_Table(0)));
    XM_RIG_Table* table = owned.get();
    const QList<O_ORadioButton*> buttons = buttonsOf(*table, 15);
    QSignalSpy edits(table, &XM_RIG_Table::textEdit);
    w->click(buttons.at(1));
    // A choice needs no OK. The click sends the value and at once the pair (-1, -1), which tells
    // the receiver that editing is over.
    QCOMPARE(RigTest::pairs(edits), (Pairs{{15, 1}, {-1, -1}}));
    QVERIFY(buttons.at(1)->checked);
    QVERIFY(!buttons.at(0)->checked);
    // Again on the checked one: sent again.
    w->click(buttons.at(1));
    // Two signals for each click, four so far. The work mode check below skips these.
    QCOMPARE(edits.count(), 4);
    // The work-mode row answers the same way.
    w->click(buttonsOf(*table, 14).at(1));
    QCOMPARE(RigTest::pairs(edits).mid(4), (Pairs{{14, 1}, {-1, -1}}));
}

// The editor reports all 15 of its rows, even untouched ones: dashes, zero durations and first
// choices all read as 0.
void tst_XM_RIG_Table::writeDataOfAFreshEditor()
{
    XM_RIG_Table table(1);
    const QMap<int, int> data = table.getWriteData();
    QCOMPARE(data.keys(), (QList<int>{4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18, 19, 20, 22}));
    for (int v : data)
        QCOMPARE(v, 0);
    // Passing a map in has no effect on the table: row 4 still reads 0 afterwards and not 7.
    QMap<int, int> ignored{{4, 7}};
    table.setWriteData(ignored);
    QCOMPARE(table.getWriteData(), data);
}

// Values that are easily damaged on the way to text and back: decimals, numbers above the int
// range, and a mode whose button is hidden.
void tst_XM_RIG_Table::writeDataReadsBackWhatWasShown_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<uint>("stored");
    QTest::newRow("voltage 29 hundredths") << 22 << 29u;
    QTest::newRow("voltage 435 hundredths") << 22 << 435u;
    QTest::newRow("dynamic limit 4350 μA") << 6 << 4350u;
    QTest::newRow("dynamic limit 290 μA") << 6 << 290u;
    QTest::newRow("aging time 30 days") << 9 << 2592000000u;
    // Only whole seconds can survive, since the text has no milliseconds: 4294967295 would come
    // back as 4294967000.
    QTest::newRow("largest aging time in whole seconds") << 9 << 4294967000u;
    QTest::newRow("delay above int range") << 11 << 3000000000u;
    QTest::newRow("clutch time") << 19 << 65535u;
    QTest::newRow("clutch work mode") << 14 << 2u;
}

void tst_XM_RIG_Table::writeDataReadsBackWhatWasShown()
{
    QFETCH(int, row);
    QFETCH(uint, stored);
    // Both modes build every row listed in the data, so each value has to survive in the channel
    // table and in the model editor.
    for (int mode : {0, 1}) {
        XM_RIG_Table table(mode);
        QList<ushort> v16 = zeros16();
        if (row >= 14)
            v16[row - 14] = ushort(stored);
        auto r = record(row < 14 ? with32(row, stored) : QList<uint>(), v16);
        table.setData(r.get(), true, -1);
        table.setData(r.get(), false, -1);
        // The map holds ints. The cast back to uint restores values such as 3000000000, which are
        // negative in between.
        QCOMPARE(uint(table.getWriteData().value(row)), stored);
        // getData() hands over a new record that the caller has to delete, hence the unique_ptr.
        // It must agree with getWriteData() although it keeps the two halves apart.
        std::unique_ptr<XM_RIG_Device::AllSender> back(table.getData());
        QCOMPARE(row < 14 ? back->uint32Values.at(row) : uint(back->uint16Values.at(row - 14)), stored);
    }
}

// value is the number times ten to the power of decimals, so .5 with two decimals is 50 and 7.
// with three is 7000. Text that is not a number gives 0.
void tst_XM_RIG_Table::fixedPointTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("value");
    QTest::newRow("empty") << "" << 2 << qint64(0);
    QTest::newRow("dashes") << "----" << 3 << qint64(0);
    QTest::newRow("point only") << "." << 2 << qint64(0);
    QTest::newRow("leading point") << ".5" << 2 << qint64(50);
    QTest::newRow("trailing point") << "7." << 3 << qint64(7000);
    // -1.239 becomes -123. Rounding down would give -124.
    QTest::newRow("negative cut toward zero") << "-1.239" << 2 << qint64(-123);
    QTest::newRow("two points") << "1.2.3" << 2 << qint64(0);
    QTest::newRow("spaces around") << " 2.5 " << 1 << qint64(25);
    // Forty digits exceed even 64 bits. The result stops at 10 to the power of 15 instead of
    // wrapping round to an arbitrary number.
    QTest::newRow("absurdly long saturates") << QString(40, '9') << 3 << qint64(1000000000000000);
}

void tst_XM_RIG_Table::fixedPointTexts()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(qint64, value);
    QCOMPARE(XM_RIG_TableFormat::parseFixedPoint(text, decimals), value);
}

// A zone device polling the simulator over loopback feeds a channel table
// the way the rig screen does: every receive() goes to setData.
void tst_XM_RIG_Table::liveValuesFromTheZoneSimulator()
{
    RigZoneSim sim;
    QVERIFY(sim.listen());
    // The simulator counts channels from 1, while the device and its signals count from 0. Hence
    // channel - 1 in the filter and in getAllData.
    const int channel = 3;
    sim.setValue32(channel, 0, 1500);  // present current
    sim.setValue32(channel, 1, 2000);  // maximum
    sim.setValue32(channel, 9, 93784000);
    sim.setValue16(channel, 8, 1234);  // over-voltage 12.34 V
    // Work mode 1 makes the table show mA, which is why 1500 is expected as 1.500 below.
    sim.setWorkMode(channel, 1);
    sim.setStatus(channel, 1);

    O_OTcpClient client(nullptr, 25);
    XM_RIG_Device device;
    device.area = 0;
    XM_RIG_Table table(0);
    // The table is the connection's context object, so the connection ends with the table and the
    // lambda cannot run on a destroyed one.
    connect(&device, &XM_RIG_Device::receive, &table,
            [&table, channel](int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values) {
                // One device reports for all channels of its zone, and this table shows only one
                // of them.
                if (index == channel - 1)
                    table.setData(values, is32, reg);
            });
    client.addDevice(&device);
    client.connectToHost(QStringLiteral("127.0.0.1"), sim.port());
    // getAllData must wait until the device has this object, which is not there until the
    // connection has been set up.
    QVERIFY(QTest::qWaitFor([&] { return device.comAdminPlus != nullptr; }, waitMs));
    device.getAllData(channel - 1);

    // The halves of the record arrive in separate answers and in no order the test relies on, so
    // each value has its own wait.
    WAIT_COMPARE_WITHIN(textOf(table, 9), QStringLiteral("01/02:03:04"), waitMs);
    WAIT_COMPARE_WITHIN(textOf(table, 22), QStringLiteral("12.34"), waitMs);
    WAIT_COMPARE_WITHIN(textOf(table, 0), QStringLiteral("1.500"), waitMs);
    // No wait is needed here: the text 1.500 just seen is possible only after the unit has changed
    // to mA.
    QCOMPARE(table.unitTexts.first()->text(), QStringLiteral("mA"));
    WAIT_COMPARE_WITHIN(XM_RIG_ChoiceRow::checkedIndex(value(table, 15)), 1, waitMs);

    // The controller moves on: a clutch test that finished qualified.
    sim.setWorkMode(channel, 2);
    // Status 3 has no visible button, so the background colour is what shows it to the operator.
    // It is checked last.
    sim.setStatus(channel, 3);
    sim.setValue16(channel, 3, 450);  // clutch pause 1
    // Asks for the whole channel again, so that the new values do not depend on what is polled
    // regularly.
    device.getAllData(channel - 1);
    // The clutch mode has arrived once the ordinary rows give way to the clutch rows, among them
    // row 17 checked next.
    WAIT_VERIFY_WITHIN(!table.isAi, waitMs);
    WAIT_COMPARE_WITHIN(textOf(table, 17), QStringLiteral("450"), waitMs);
    WAIT_COMPARE_WITHIN(table.background->color(), XM_RIG_Table::colors.at(3), waitMs);
}

// This test needs the full GUI application, since it shows a window and sends it mouse and key
// events.
QTEST_MAIN(tst_XM_RIG_Table)
#include "tst_xm_rig_table.moc"
