// The colour button grid: its 99 colours in place, a press through the Qt
// Quick item emitting the pressed colour once, and rebuilding the grid,
// also from a slot of its own signal.

#include "ColorPanelBtn.h"
#include "ColorPanelBtnColors.h"
#include "KTry.h"
#include "O_OColorPanelButton.h"

#include <QGridLayout>
#include <QPushButton>
#include <QQuickWindow>
#include <QTest>
#include <QLoggingCategory>
#include <QPointer>
#include <QSignalSpy>

namespace {
// Returns the cell as (column, row), so x comes first. The cast is unchecked and needs a grid
// layout. For a button outside the layout getItemPosition writes nothing, and the start values
// give (-1, -1).
QPoint cellOf(ColorPanelBtn& grid, QPushButton* btn)
{
    auto layout = static_cast<QGridLayout*>(grid.layout());
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    layout->getItemPosition(layout->indexOf(btn), &row, &column, &rowSpan, &columnSpan);
    return QPoint(column, row);
}
}

// The grid is tested as a plain widget except in pressOnTheItemEmitsTheColourOnce, which goes
// through a window and the Quick item holding it.
class tst_ColorButtonGrid : public QObject
{
    Q_OBJECT

private slots:
    // Silences only the debug messages of the default category; warnings still reach the test log.
    void initTestCase() { QLoggingCategory::setFilterRules("default.debug=false"); }
    void defaultColoursInOrder();
    void pressOnTheItemEmitsTheColourOnce();
    void columnCount();
    void entriesOfAnyLength_data();
    void entriesOfAnyLength();
    void rebuildFromItsOwnSignal();
};

void tst_ColorButtonGrid::defaultColoursInOrder()
{
    ColorPanelBtn grid;
    const QList<QPushButton*> buttons = grid.getButtons();
    QCOMPARE(buttons.size(), 99);
    QCOMPARE(grid.getColors(), colorPanelBtnDefaultColors());
    QCOMPARE(grid.getColors().first(), QString("#FEFEFE"));
    QCOMPARE(grid.getColors().at(10), QString("#303030"));
    QCOMPARE(grid.getColors().last(), QString("#714588"));
    // The buttons fill the grid row by row, 11 to a row: button 14 sits at column 14 % 11 = 3, row
    // 14 / 11 = 1. The 99 colours make nine full rows.
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(cellOf(grid, buttons.at(i)), QPoint(i % 11, i / 11));
    QPushButton* red = buttons.at(1 * 11 + 3);
    QCOMPARE(red->objectName(), QString("btn#E62129"));
    QCOMPARE(red->styleSheet(), QString("QPushButton{background:#E62129;}"));
    QCOMPARE(grid.styleSheet(), QString("QPushButton:hover{border:2px solid #c0392b;}"));
}

void tst_ColorButtonGrid::pressOnTheItemEmitsTheColourOnce()
{
    QQuickWindow window;
    window.resize(440, 360);
    O_OColorPanelButton item(window.contentItem());
    // The item covers the window from its origin, so a button's geometry inside the grid can be
    // used directly as window coordinates below.
    item.setSize(QSizeF(440, 360));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ColorPanelBtn& grid = *item.colorPanelBtn;
    QPushButton* red = grid.getButtons().at(1 * 11 + 3);
    // The buttons get their real geometry only once the layout has run; a press at the centre
    // taken earlier could miss the button.
    KTRY_VERIFY(red->geometry().width() > 10);
    QSignalSpy picked(&grid, &ColorPanelBtn::colorChanged);
    QTest::mousePress(&window, Qt::LeftButton, {}, red->geometry().center());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, red->geometry().center());
    KTRY_COMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0).at(0).value<QColor>(), QColor("#E62129"));
    // Lets events still queued run before counting again, so a second, delayed emission would be
    // noticed.
    QCoreApplication::processEvents();
    QCOMPARE(picked.count(), 1);
}

void tst_ColorButtonGrid::columnCount()
{
    ColorPanelBtn grid;
    // Zero and negative counts are ignored and the default of 11 stays; a count of 0 would
    // otherwise be a divisor when cells are worked out.
    grid.setColumnCount(0);
    grid.setColumnCount(-3);
    QCOMPARE(grid.getColumnCount(), 11);
    const QList<QPushButton*> before = grid.getButtons();
    grid.setColumnCount(11);
    // Comparing the lists compares pointers, so this proves that setting the same count keeps the
    // very same buttons instead of rebuilding them.
    QCOMPARE(grid.getButtons(), before);

    grid.setColumnCount(10);
    const QList<QPushButton*> buttons = grid.getButtons();
    QCOMPARE(buttons.size(), 99);
    QCOMPARE(cellOf(grid, buttons.at(9)), QPoint(9, 0));
    QCOMPARE(cellOf(grid, buttons.at(10)), QPoint(0, 1));
    // With ten columns the last button, 98, falls at column 98 % 10 = 8 of row 98 / 10 = 9.
    QCOMPARE(cellOf(grid, buttons.at(98)), QPoint(8, 9));
}

void tst_ColorButtonGrid::entriesOfAnyLength_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QColor>("emitted");
    QTest::newRow("html") << "#2A7FD4" << QColor(42, 127, 212);
    QTest::newRow("word") << "red" << QColor(Qt::red);
    // Eight digits are read as alpha first: 0x80 is 128, followed by red, green and blue.
    QTest::newRow("with alpha") << "#802A7FD4" << QColor::fromRgba(qRgba(42, 127, 212, 128));
    // QColor reads no five-digit form, so this entry still gets its button, but a click on it
    // emits nothing.
    QTest::newRow("not a colour") << "#12345" << QColor();
}

void tst_ColorButtonGrid::entriesOfAnyLength()
{
    QFETCH(QString, entry);
    QFETCH(QColor, emitted);
    ColorPanelBtn grid;
    grid.setColors({entry});
    QCOMPARE(grid.getButtons().size(), 1);
    QCOMPARE(grid.getButtons().first()->objectName(), "btn" + entry);
    QSignalSpy picked(&grid, &ColorPanelBtn::colorChanged);
    grid.getButtons().first()->click();
    if (!emitted.isValid()) {
        QCOMPARE(picked.count(), 0);
        return;
    }
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0).at(0).value<QColor>(), emitted);
}

// A slot that rebuilds the grid runs while the pressed button still sends.
void tst_ColorButtonGrid::rebuildFromItsOwnSignal()
{
    ColorPanelBtn grid;
    QPointer<QPushButton> pressed = grid.getButtons().at(5);
    connect(&grid, &ColorPanelBtn::colorChanged, &grid, [&] { grid.setColors({"#000000", "#FFFFFF"}); });
    // click() runs the slot before it returns, so the grid is already rebuilt on the next line.
    // The old button is still in use by the click at that moment, hence its deletion has to come
    // later and is waited for.
    pressed->click();
    QCOMPARE(grid.getButtons().size(), 2);
    KTRY_VERIFY(pressed.isNull());
    grid.setColors({});
    QCOMPARE(grid.getButtons().size(), 0);
}

QTEST_MAIN(tst_ColorButtonGrid)
#include "tst_colorbuttongrid.moc"
