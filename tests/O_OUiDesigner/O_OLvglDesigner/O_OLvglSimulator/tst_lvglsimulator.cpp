// The offline simulator: JSON screen descriptions become LVGL pages with
// their widgets; clicks reach the button and switch handlers; malformed
// descriptions are refused or skipped, never read past their ends.

#include "LvglSimulatorBuilders.h"
#include "O_OLvgl.h"
#include "O_OLvglPaintedItem.h"
#include "O_OLvglPort.h"
#include "O_OLvglSimulator.h"

#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QTest>

namespace {

// An unreadable file gives an empty string, which simulate() refuses, so a missing fixture fails
// at the caller's first QVERIFY.
QString fixture(const QString& name)
{
    QFile file(QStringLiteral(LVGL_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

lv_obj_t* screen()
{
    return O_OLvglPaintedItem::getRootObj();
}

// Index 0 is the page of "UI1": the pages are the root object's children in the order they were
// made. An index past the last child gives null, so callers check the count or rely on a
// successful simulate() first.
lv_obj_t* page(int index)
{
    return lv_obj_get_child(screen(), index);
}

// Position is relative to the parent. Pages lie at (0, 0), so a widget's rectangle can be compared
// directly with the "pos" and "size" of its description.
QRect geometry(lv_obj_t* obj)
{
    return QRect(lv_obj_get_x(obj), lv_obj_get_y(obj), lv_obj_get_width(obj), lv_obj_get_height(obj));
}

// The raw pixel value, so the tests write colours as 16-bit 5-6-5 numbers: 0xF800 is full red,
// 0x07E0 full green, 0x001F full blue.
uint bg(lv_obj_t* obj)
{
    return lv_obj_get_style_bg_color(obj, LV_PART_MAIN).full;
}

// The user data pointer holds the "ID" number itself, not an address: never dereference it. An
// object that was given no ID, such as a page, reads as 0.
uintptr_t id(lv_obj_t* obj)
{
    return reinterpret_cast<uintptr_t>(lv_obj_get_user_data(obj));
}

// Input and redraws take effect only when LVGL's timer runs, and nothing drives it here in the
// background. Resetting cnt makes the six calls start from the same count whatever an earlier test
// left behind.
void runHandler()
{
    cnt = 0;
    for (int i = 0; i < 6; ++i)
        lv_integr_timer();
}

// Press and release are both reported before the timer runs, so both have to reach LVGL as
// separate states for a click to come out. The slider tests run the handler between their steps
// instead, because a drag needs its intermediate positions.
void click(int x, int y)
{
    lv_integr_update_pointer(x, y, 1);
    lv_integr_update_pointer(x, y, 0);
    runHandler();
}

} // namespace

// Each test gives a JSON text to the static simulate() and reads the result back from LVGL's
// object tree with the helpers above. That tree, win_contanier, buttonID, switchID and the problem
// list are global and outlive a test, so a test builds its own screen before it looks at pages and
// sets the IDs to -1 before it clicks.
class tst_LvglSimulator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void window();
    void emptyDescriptionBuildsNothing();
    void onePageWithoutWidgets();
    void twoPagesWithTheirWidgets();
    void barLeadsThroughThePages();
    void sliderLabelFollowsTheValue_data();
    void sliderLabelFollowsTheValue();
    void lowerCaseLedIsNoKind();
    void sizeArrays_data();
    void sizeArrays();
    void clicksReachTheHandlers();
    void malformedDescriptions_data();
    void malformedDescriptions();
    void labelTexts_data();
    void labelTexts();
    void numbersOutOfRangeRefusedWithTheirKey_data();
    void numbersOutOfRangeRefusedWithTheirKey();
    void pagesBoundedByTheDescription_data();
    void pagesBoundedByTheDescription();
    void simulatingTwiceShowsOneScreen();
    void readmeExampleIsADescription();

private:
    // One window serves the whole run: made in initTestCase(), it is only shown by the test of the
    // page bar, since the others read LVGL's objects and need nothing on the desktop.
    std::unique_ptr<O_OLvglSimulator> simulator;
};

void tst_LvglSimulator::initTestCase()
{
    O_OLvgl::instance();
    simulator = std::make_unique<O_OLvglSimulator>();
    // If this fails, Qt Test runs none of the test functions, which would otherwise ask a null
    // root object for its children.
    QVERIFY(screen());
}

void tst_LvglSimulator::window()
{
    QCOMPARE(simulator->title(), QStringLiteral("离线仿真"));
    // The bar sits above the 800x480 display, so the window is higher by barHeight and the display
    // item starts at that y. LVGL's own coordinates do not include the bar.
    QCOMPARE(simulator->size(), QSize(800, 480 + O_OLvglSimulator::barHeight));
    QCOMPARE(simulator->displayItem()->parentItem(), simulator->contentItem());
    QCOMPARE(simulator->displayItem()->position(), QPointF(0, O_OLvglSimulator::barHeight));
    QCOMPARE(simulator->displayItem()->size(), QSizeF(800, 480));
    QCOMPARE(lvglPaintedItem, simulator->displayItem());
    // The simulator starts neither LVGL's clock nor anything else.
    QVERIFY(!O_OLvgl::instance()->timer);
}

void tst_LvglSimulator::emptyDescriptionBuildsNothing()
{
    // A full screen is built first; without it the zero count below would also hold if an empty
    // description left the old pages standing.
    QVERIFY(O_OLvglSimulator::simulate(fixture("controls.json")));
    QVERIFY(lv_obj_get_child_cnt(screen()) > 0);
    // Quantity 0 is a valid description of no pages and is accepted, whereas a missing quantity is
    // refused (see malformedDescriptions_data()).
    QVERIFY(O_OLvglSimulator::simulate(R"({"quantity": 0})"));
    QCOMPARE(lv_obj_get_child_cnt(screen()), 0u);
    QVERIFY(win_contanier.isEmpty());
}

void tst_LvglSimulator::onePageWithoutWidgets()
{
    QVERIFY(O_OLvglSimulator::simulate(R"({"quantity": 1, "UI1": {}})"));
    QCOMPARE(lv_obj_get_child_cnt(screen()), 1u);
    QCOMPARE(win_contanier, QList<lv_obj_t*>{page(0)});
    QCOMPARE(geometry(page(0)), QRect(0, 0, 800, 480));
    // The default background of a page: 0xC6FF splits into red 24 of 31, green 55 of 63 and blue
    // 31 of 31, a light blue.
    QCOMPARE(bg(page(0)), 0xC6FFu);
    QCOMPARE(int(lv_obj_get_style_radius(page(0), LV_PART_MAIN)), 0);
    QCOMPARE(id(page(0)), uintptr_t(0));
    QCOMPARE(lv_obj_get_child_cnt(page(0)), 0u);
}

void tst_LvglSimulator::twoPagesWithTheirWidgets()
{
    QVERIFY(O_OLvglSimulator::simulate(fixture("twoPages.json")));
    QCOMPARE(lv_obj_get_child_cnt(screen()), 2u);
    QCOMPARE(win_contanier.size(), 2);
    // Buttons, switches, sliders, LEDs: in that order on each page.
    lv_obj_t* first = page(0);
    // Two buttons, a switch, a slider and an LED. The child indexes used below depend on this
    // order, so a change to the building order breaks them.
    QCOMPARE(lv_obj_get_child_cnt(first), 5u);
    lv_obj_t* start = lv_obj_get_child(first, 0);
    QVERIFY(lv_obj_check_type(start, &lv_btn_class));
    QCOMPARE(geometry(start), QRect(60, 40, 140, 60));
    QCOMPARE(bg(start), 0xF800u);
    QCOMPARE(id(start), uintptr_t(7));
    // The caption is a label of its own, the first child of its button.
    QCOMPARE(QByteArray(lv_label_get_text(lv_obj_get_child(start, 0))), QByteArray("Start"));
    lv_obj_t* stop = lv_obj_get_child(first, 1);
    QCOMPARE(QByteArray(lv_label_get_text(lv_obj_get_child(stop, 0))), QByteArray("Stop"));
    QCOMPARE(bg(stop), 0x07E0u);
    lv_obj_t* sw = lv_obj_get_child(first, 2);
    QVERIFY(lv_obj_check_type(sw, &lv_switch_class));
    QCOMPARE(geometry(sw), QRect(60, 140, 90, 44));
    QCOMPARE(id(sw), uintptr_t(3));
    lv_obj_t* slider = lv_obj_get_child(first, 3);
    QVERIFY(lv_obj_check_type(slider, &lv_slider_class));
    QCOMPARE(geometry(slider), QRect(60, 230, 300, 24));
    QCOMPARE(lv_slider_get_min_value(slider), 0);
    QCOMPARE(lv_slider_get_max_value(slider), 100);
    QCOMPARE(id(slider), uintptr_t(5));
    lv_obj_t* label = lv_obj_get_child(slider, 0);
    QCOMPARE(QByteArray(lv_label_get_text(label)), QByteArray("0%"));
    // The label hangs below the bar, measured from the slider's top: the bar's height of 24 plus a
    // gap of 10 gives y 34.
    QCOMPARE(int(lv_obj_get_y(label)), 24 + 10);
    lv_obj_t* led = lv_obj_get_child(first, 4);
    QVERIFY(lv_obj_check_type(led, &lv_led_class));
    QCOMPARE(geometry(led), QRect(420, 140, 50, 50));
    QCOMPARE(uint(lv_led_get_color(led).full), 0x001Fu);
    QCOMPARE(lv_led_get_brightness(led), uint8_t(255));
    QCOMPARE(id(led), uintptr_t(9));

    lv_obj_t* second = page(1);
    QCOMPARE(lv_obj_get_child_cnt(second), 6u);
    QCOMPARE(id(lv_obj_get_child(second, 5)), uintptr_t(26));
    // The label of the last slider made is kept.
    QCOMPARE(slider_label, lv_obj_get_child(lv_obj_get_child(second, 3), 0));
    // The pages lie on one another; the set opens on its first page, and a
    // click goes to the page shown only.
    QCOMPARE(geometry(second), QRect(0, 0, 800, 480));
    QCOMPARE(O_OLvglSimulator::shownPage(), 0);
    QVERIFY(!lv_obj_has_flag(first, LV_OBJ_FLAG_HIDDEN));
    QVERIFY(lv_obj_has_flag(second, LV_OBJ_FLAG_HIDDEN));
    // The handlers write these globals. With -1, which no widget here carries as its ID, a click
    // that reached no handler can be told from one that did.
    buttonID = -1;
    switchID = -1;
    click(120, 195); // the second page's switch lies here, hidden
    QCOMPARE(switchID, -1);
    // Inside the Start button, which covers x 60 to 199 and y 40 to 99.
    click(65, 45);
    QCOMPARE(buttonID, 7);
    QVERIFY(O_OLvglSimulator::showPage(1));
    QVERIFY(lv_obj_has_flag(first, LV_OBJ_FLAG_HIDDEN));
    buttonID = -1;
    click(65, 45); // on the first page's button, not on the second's
    QCOMPARE(buttonID, -1);
    click(150, 80);
    QCOMPARE(buttonID, 21);
    click(120, 195);
    QCOMPARE(switchID, 23);
    // With two pages, 2 is the first index past the end. A refused index leaves the shown page as
    // it was, which the last check confirms.
    QVERIFY(!O_OLvglSimulator::showPage(2));
    QVERIFY(!O_OLvglSimulator::showPage(-1));
    QCOMPARE(O_OLvglSimulator::shownPage(), 1);
}

void tst_LvglSimulator::barLeadsThroughThePages()
{
    QVERIFY(O_OLvglSimulator::simulate(fixture("twoPages.json")));
    simulator->show();
    // The presses below are sent to the window at scene positions, so it has to be on screen and
    // laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(simulator.get()));
    QQuickMouseArea* previous = simulator->previousButton();
    QQuickMouseArea* next = simulator->nextButton();
    // The centre is worked out at each press, not once beforehand, so it stays right if the bar
    // lays its buttons out anew when its text changes.
    auto press = [this](QQuickMouseArea* button) {
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(simulator.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    };
    QCOMPARE(simulator->pageText()->text(), QStringLiteral("UI1  1/2"));
    QVERIFY(!previous->isEnabled());
    QVERIFY(next->isEnabled());
    press(next);
    QCOMPARE(O_OLvglSimulator::shownPage(), 1);
    QCOMPARE(simulator->pageText()->text(), QStringLiteral("UI2  2/2"));
    QVERIFY(previous->isEnabled());
    QVERIFY(!next->isEnabled());
    // On the last page the button is disabled, so this press must neither move past the end nor
    // wrap round to the first page.
    press(next);
    QCOMPARE(O_OLvglSimulator::shownPage(), 1);
    press(previous);
    QCOMPARE(O_OLvglSimulator::shownPage(), 0);
    QVERIFY(!lv_obj_has_flag(page(0), LV_OBJ_FLAG_HIDDEN));
    // A set that is no description leaves an empty bar.
    QVERIFY(!O_OLvglSimulator::simulate(QStringLiteral("[]")));
    QVERIFY(simulator->pageText()->text().isEmpty());
    QVERIFY(!previous->isEnabled() && !next->isEnabled());
    simulator->hide();
}

// The label shows the place within the range, not the value: a value of 15 in 10..30 is (15 - 10)
// / (30 - 10) = 25%, and 25 in 0..50 is 50%.
void tst_LvglSimulator::sliderLabelFollowsTheValue_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("x");
    QTest::addColumn<QByteArray>("label");
    // The bar runs from x 100 to 300 (201 points).
    QTest::newRow("half of 0..100") << 0 << 100 << 200 << QByteArray("50%");
    QTest::newRow("half of 0..50") << 0 << 50 << 200 << QByteArray("50%");
    QTest::newRow("a quarter of 10..30") << 10 << 30 << 150 << QByteArray("25%");
    // Once pressed, the slider keeps following a pointer that has left it, and the value stops at
    // the limit: x 500 is far beyond the bar's end at 300, yet gives 100%.
    QTest::newRow("past the end") << 0 << 100 << 500 << QByteArray("100%");
    QTest::newRow("before the start") << 0 << 100 << 20 << QByteArray("0%");
}

void tst_LvglSimulator::sliderLabelFollowsTheValue()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, x);
    QFETCH(QByteArray, label);
    const QString json = QStringLiteral(R"({"quantity": 1, "UI1": {"slider": {"quantity": 1,
        "slider1": {"color": 11184810, "ID": 5, "pos": [100, 100], "limit": [%1, %2], "size": [201, 20]}}}})")
                             .arg(min)
                             .arg(max);
    QVERIFY(O_OLvglSimulator::simulate(json));
    // Lets LVGL settle the new objects before the pointer is used on them.
    runHandler();
    lv_obj_t* slider = lv_obj_get_child(page(0), 0);
    lv_obj_t* text = lv_obj_get_child(slider, 0);
    // Dragged from the middle, so that even the value of the start changes.
    lv_integr_update_pointer(200, 110, 1);
    runHandler();
    lv_integr_update_pointer(x, 110, 1);
    runHandler();
    lv_integr_update_pointer(x, 110, 0);
    runHandler();
    QCOMPARE(QByteArray(lv_label_get_text(text)), label);
    // Still centred under the bar, whatever its width now.
    QCOMPARE(int(lv_obj_get_x(text)), (201 - int(lv_obj_get_width(text))) / 2);
}

// Kind names are matched by case: "led" is passed over without refusing the description. The
// second half differs only in that key, which proves that the widget object itself was sound.
void tst_LvglSimulator::lowerCaseLedIsNoKind()
{
    QVERIFY(O_OLvglSimulator::simulate(
        R"({"quantity": 1, "UI1": {"led": {"quantity": 1, "led1": {"color": 255, "ID": 1, "size": [9, 9]}}}})"));
    QCOMPARE(lv_obj_get_child_cnt(page(0)), 0u);
    QVERIFY(O_OLvglSimulator::simulate(
        R"({"quantity": 1, "UI1": {"LED": {"quantity": 1, "led1": {"color": 255, "ID": 1, "size": [9, 9]}}}})"));
    QCOMPARE(lv_obj_get_child_cnt(page(0)), 1u);
}

// Missing or unusable entries count as 0 and extra ones are ignored; the widget is built all the
// same. A number outside the range is treated differently: it refuses the widget, as the row "size
// -1e300" further down shows.
void tst_LvglSimulator::sizeArrays_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("width and height") << "[100, 40]" << QSize(100, 40);
    QTest::newRow("width only") << "[100]" << QSize(100, 0);
    QTest::newRow("third entry ignored") << "[100, 40, 9]" << QSize(100, 40);
    QTest::newRow("empty array") << "[]" << QSize(0, 0);
    QTest::newRow("not an array") << "\"100x40\"" << QSize(0, 0);
}

void tst_LvglSimulator::sizeArrays()
{
    QFETCH(QString, size);
    QFETCH(QSize, expected);
    // Colour and ID are given because a switch without an ID is not built; "pos" is left out,
    // which places it at (0, 0).
    const QString json = QStringLiteral(R"({"quantity": 1, "UI1": {"switch": {"quantity": 1,
        "sw1": {"color": 0, "ID": 1, "size": %1}}}})")
                             .arg(size);
    QVERIFY(O_OLvglSimulator::simulate(json));
    lv_obj_t* sw = lv_obj_get_child(page(0), 0);
    QVERIFY(sw);
    QCOMPARE(geometry(sw), QRect(QPoint(0, 0), expected));
}

void tst_LvglSimulator::clicksReachTheHandlers()
{
    QVERIFY(O_OLvglSimulator::simulate(fixture("controls.json")));
    runHandler();
    buttonID = -1;
    switchID = -1;
    // The button's click must set buttonID alone; the switch is clicked afterwards, so switchID
    // still being -1 here shows that the two handlers are kept apart.
    click(150, 120);
    QCOMPARE(buttonID, 7);
    QCOMPARE(switchID, -1);
    lv_obj_t* sw = lv_obj_get_child(page(0), 1);
    click(340, 120);
    QCOMPARE(switchID, 3);
    QVERIFY(lv_obj_has_state(sw, LV_STATE_CHECKED));
    // A slider reports to neither; it follows the pointer.
    buttonID = -1;
    switchID = -1;
    lv_obj_t* slider = lv_obj_get_child(page(0), 2);
    lv_integr_update_pointer(150, 310, 1);
    runHandler();
    lv_integr_update_pointer(250, 310, 1);
    runHandler();
    lv_integr_update_pointer(250, 310, 0);
    runHandler();
    // The value is read, not the percentage of the label: 150 lies above 100, so the limits of the
    // fixture are in force and not a default range of 0..100.
    QCOMPARE(lv_slider_get_value(slider), 150);
    QCOMPARE(buttonID, -1);
    QCOMPARE(switchID, -1);
}

void tst_LvglSimulator::numbersOutOfRangeRefusedWithTheirKey_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("problem");
    // The label part every button needs; %1 stands for the layout, so a row can spoil that number
    // while the others pass a valid 0.
    const QString label = R"("child": {"l": {"o": {"text": "x", "layout": %1}}})";
    // This row pins the whole message: page, kind, widget, key, value and allowed range. The
    // others look only for the part that differs.
    QTest::newRow("colour 1e300") << R"("color": 1e300, "ID": 1, )" + label.arg(0)
                                  << R"(UI1 button btn1: "color" 1e+300 is outside 0..4294967295)";
    QTest::newRow("colour -1e300") << R"("color": -1e300, "ID": 1, )" + label.arg(0) << R"("color" -1e+300)";
    QTest::newRow("colour -1") << R"("color": -1, "ID": 1, )" + label.arg(0) << R"("color" -1 is outside)";
    // 2^32 is one more than the largest 32-bit number, 4294967295; cut to 32 bits it would
    // silently become ID 0.
    QTest::newRow("ID 2^32") << R"("color": 1, "ID": 4294967296, )" + label.arg(0) << R"("ID" 4294967296)";
    QTest::newRow("layout 1e300") << R"("color": 1, "ID": 1, )" + label.arg(QStringLiteral("1e300"))
                                  << R"("layout" 1e+300 is outside 0..65535)";
    QTest::newRow("layout -1") << R"("color": 1, "ID": 1, )" + label.arg(-1) << R"("layout" -1)";
    QTest::newRow("pos 40000") << R"("color": 1, "ID": 1, "pos": [40000, 0], )" + label.arg(0)
                               << R"("pos" 40000 is outside -32768..32767)";
    // The first entry is valid and the second is not, so entries after the first have to be
    // checked as well.
    QTest::newRow("size -1e300") << R"("color": 1, "ID": 1, "size": [1, -1e300], )" + label.arg(0) << R"("size")";
}

void tst_LvglSimulator::numbersOutOfRangeRefusedWithTheirKey()
{
    QFETCH(QString, widget);
    QFETCH(QString, problem);
    const QString json = R"({"quantity": 1, "UI1": {"button": {"quantity": 2, "btn1": {)" + widget
                         + R"(}, "btn2": {"color": 1, "ID": 2, "child": {"l": {"o": {"text": "y", "layout": 0}}}}}}})";
    // A refused widget does not refuse the description: simulate() still returns true, and the
    // reason is found only in LvglSimulatorProblems().
    QVERIFY(O_OLvglSimulator::simulate(json));
    // The refused widget is not built; its neighbour is.
    QCOMPARE(int(lv_obj_get_child_cnt(page(0))), 1);
    QCOMPARE(id(lv_obj_get_child(page(0), 0)), uintptr_t(2));
    // One problem on each row, though the rows run one after another: the list starts afresh with
    // each simulate().
    QCOMPARE(LvglSimulatorProblems().size(), 1);
    QVERIFY2(LvglSimulatorProblems().first().contains(problem), qPrintable(LvglSimulatorProblems().first()));
    runHandler();
}

// The number of pages is that of the highest "UIn" that is an object and not above the quantity,
// at most 64. For {"quantity": 3, "UI3": {}} that is 3, with two empty pages before it; for
// quantity 65535 with only UI1 it is 1, so a huge quantity cannot make thousands of pages.
void tst_LvglSimulator::pagesBoundedByTheDescription_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("said");
    QTest::newRow("65535 pages, one described") << R"({"quantity": 65535, "UI1": {}})" << 1 << false;
    QTest::newRow("3 pages, the third described") << R"({"quantity": 3, "UI3": {}})" << 3 << false;
    QTest::newRow("2 pages, a third described") << R"({"quantity": 2, "UI1": {}, "UI3": {}})" << 1 << false;
    QTest::newRow("a page that is no object") << R"({"quantity": 5, "UI1": {}, "UI5": 1})" << 1 << false;
    QTest::newRow("past the maximum") << R"({"quantity": 1000, "UI1000": {}})" << 64 << true;
}

void tst_LvglSimulator::pagesBoundedByTheDescription()
{
    QFETCH(QString, json);
    QFETCH(int, pages);
    QFETCH(bool, said);
    QVERIFY(O_OLvglSimulator::simulate(json));
    QCOMPARE(win_contanier.size(), pages);
    QCOMPARE(int(lv_obj_get_child_cnt(screen())), pages);
    // Only the cut at 64 is reported; a quantity larger than the pages described is passed over in
    // silence.
    QCOMPARE(LvglSimulatorProblems().size(), said ? 1 : 0);
    if (said)
        QVERIFY(LvglSimulatorProblems().first().contains(QLatin1String("only the first 64 pages")));
    runHandler();
}

// Faults at the root (no JSON object, or a quantity that is no whole number in 0..65535) refuse
// the text and leave no page. Faults further in are accepted and cost only the widget or kind they
// stand in.
void tst_LvglSimulator::malformedDescriptions_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("widgets"); // on the first page
    const QString button = R"("btn%1": {"color": 1, "ID": 1, "child": {"l": {"o": {"text": "x", "layout": 0}}}})";
    QTest::newRow("not JSON") << "{\"quantity\": 1," << false << 0 << 0;
    QTest::newRow("empty text") << "" << false << 0 << 0;
    QTest::newRow("array root") << "[1]" << false << 0 << 0;
    QTest::newRow("no root quantity") << R"({"UI1": {}})" << false << 0 << 0;
    QTest::newRow("root quantity -1") << R"({"quantity": -1})" << false << 0 << 0;
    QTest::newRow("root quantity 1.5") << R"({"quantity": 1.5})" << false << 0 << 0;
    QTest::newRow("root quantity text") << R"({"quantity": "2"})" << false << 0 << 0;
    QTest::newRow("root quantity 70000") << R"({"quantity": 70000})" << false << 0 << 0;
    // Quantity 1 with no page described still gives one page, unlike larger quantities, which
    // shrink to the pages described.
    QTest::newRow("missing page object: empty page") << R"({"quantity": 1})" << true << 1 << 0;
    QTest::newRow("kind quantity -1 builds none")
        << R"({"quantity": 1, "UI1": {"button": {"quantity": -1, )" + button.arg(1) + "}}}" << true << 1 << 0;
    QTest::newRow("kind without quantity builds none")
        << R"({"quantity": 1, "UI1": {"button": {)" + button.arg(1) + "}}}" << true << 1 << 0;
    // btn2 is missing: the builder goes on through the numbers up to the quantity and does not
    // stop at the gap, so btn1 and btn3 are both built.
    QTest::newRow("missing widget object is skipped")
        << R"({"quantity": 1, "UI1": {"button": {"quantity": 3, )" + button.arg(1) + "," + button.arg(3) + "}}}"
        << true << 1 << 2;
    QTest::newRow("button without color")
        << R"({"quantity": 1, "UI1": {"button": {"quantity": 1, "btn1": {"ID": 1,
              "child": {"l": {"o": {"text": "x", "layout": 0}}}}}}})" << true << 1 << 0;
    QTest::newRow("button without child")
        << R"({"quantity": 1, "UI1": {"button": {"quantity": 1, "btn1": {"color": 1, "ID": 1}}}})" << true << 1 << 0;
    QTest::newRow("child without label object")
        << R"({"quantity": 1, "UI1": {"button": {"quantity": 1, "btn1": {"color": 1, "ID": 1,
              "child": {"l": 5}}}}})" << true << 1 << 0;
    QTest::newRow("label text not a string")
        << R"({"quantity": 1, "UI1": {"button": {"quantity": 1, "btn1": {"color": 1, "ID": 1,
              "child": {"l": {"o": {"text": 5, "layout": 0}}}}}}})" << true << 1 << 0;
    QTest::newRow("label without layout")
        << R"({"quantity": 1, "UI1": {"button": {"quantity": 1, "btn1": {"color": 1, "ID": 1,
              "child": {"l": {"o": {"text": "x"}}}}}}})" << true << 1 << 0;
    QTest::newRow("switch without ID")
        << R"({"quantity": 1, "UI1": {"switch": {"quantity": 1, "sw1": {"color": 1}}}})" << true << 1 << 0;
    // Colour and ID are required, while "pos", "size" and "limit" may be missing and then count as
    // zeros.
    QTest::newRow("slider without pos, size and limit: zero")
        << R"({"quantity": 1, "UI1": {"slider": {"quantity": 1, "slider1": {"color": 1, "ID": 2}}}})" << true << 1
        << 1;
}

void tst_LvglSimulator::malformedDescriptions()
{
    QFETCH(QString, json);
    QFETCH(bool, accepted);
    QFETCH(int, pages);
    QFETCH(int, widgets);
    // Starts from a full screen, so a refused text also has to clear the old pages: the expected
    // count is then 0, not the fixture's.
    QVERIFY(O_OLvglSimulator::simulate(fixture("controls.json")));
    QCOMPARE(O_OLvglSimulator::simulate(json), accepted);
    QCOMPARE(int(lv_obj_get_child_cnt(screen())), pages);
    QCOMPARE(win_contanier.size(), pages);
    if (pages > 0)
        QCOMPARE(int(lv_obj_get_child_cnt(page(0))), widgets);
    if (widgets == 1 && lv_obj_check_type(lv_obj_get_child(page(0), 0), &lv_slider_class)) {
        lv_obj_t* slider = lv_obj_get_child(page(0), 0);
        QCOMPARE(geometry(slider), QRect(0, 0, 0, 0));
        QCOMPARE(lv_slider_get_max_value(slider), 0);
    }
    // What was built must also survive LVGL's timer, above all the slider of zero size with limits
    // 0..0.
    runHandler();
}

void tst_LvglSimulator::labelTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << "Start" << "Start";
    QTest::newRow("outside Latin-1: ? each") << QStringLiteral("启动A") << "??A";
    QTest::newRow("Latin-1 kept") << QStringLiteral("Größe") << QStringLiteral("Größe");
    QTest::newRow("cut at 63 bytes") << QString(100, QLatin1Char('x')) << QString(63, QLatin1Char('x'));
}

void tst_LvglSimulator::labelTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The keys "a" and "b" differ from the "l" and "o" used elsewhere: the label is found whatever
    // they are called. The text goes into the JSON unescaped, so a row must not contain quotes or
    // backslashes.
    const QString json = QStringLiteral(R"({"quantity": 1, "UI1": {"button": {"quantity": 1,
        "btn1": {"color": 0, "ID": 1, "child": {"a": {"b": {"text": "%1", "layout": 0}}}}}}})")
                             .arg(text);
    QVERIFY(O_OLvglSimulator::simulate(json));
    lv_obj_t* button = lv_obj_get_child(page(0), 0);
    QVERIFY(button);
    QCOMPARE(QString::fromUtf8(lv_label_get_text(lv_obj_get_child(button, 0))), shown);
}

void tst_LvglSimulator::simulatingTwiceShowsOneScreen()
{
    const QString json = fixture("twoPages.json");
    QVERIFY(O_OLvglSimulator::simulate(json));
    QVERIFY(O_OLvglSimulator::simulate(json));
    // Two pages and not four: the second call replaces the first screen instead of adding to it.
    QCOMPARE(lv_obj_get_child_cnt(screen()), 2u);
    QCOMPARE(win_contanier.size(), 2);
    QCOMPARE(lv_obj_get_child_cnt(page(1)), 6u);
}

// The README's example is what a user copies first: every widget of it is built.
void tst_LvglSimulator::readmeExampleIsADescription()
{
    // The variable has to be set by whoever runs the test; when it is unset the path becomes
    // /README.md and the failure message shows it.
    QFile readme(qEnvironmentVariable("KORVANE_SOURCE_DIR") + QStringLiteral("/README.md"));
    QVERIFY2(readme.open(QIODevice::ReadOnly), qPrintable(readme.fileName()));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    int at = 0;
    while (at < lines.size() && !lines.at(at).startsWith(QLatin1String("A small screen description")))
        ++at;
    QVERIFY2(at < lines.size(), "README: no example of a screen description");
    QString json;
    // Collects the lines indented by four spaces after the heading. Blank lines before the first
    // of them are skipped; after that, a blank or unindented line ends the example, so a blank
    // line inside it would cut the JSON short and simulate() would refuse it.
    for (++at; at < lines.size(); ++at) {
        const QString& line = lines.at(at);
        if (line.startsWith(QLatin1String("    ")))
            json += line + QLatin1Char('\n');
        else if (!line.trimmed().isEmpty() || !json.isEmpty())
            break;
    }
    QVERIFY(O_OLvglSimulator::simulate(json));
    // simulate() returns true even when it leaves out a widget, so the list of problems and the
    // child counts below are what prove the example complete.
    QVERIFY(LvglSimulatorProblems().isEmpty());
    QCOMPARE(win_contanier.size(), 2);
    QCOMPARE(lv_obj_get_child_cnt(page(0)), 2u);
    QCOMPARE(lv_obj_get_child_cnt(page(1)), 2u);
    lv_obj_t* button = lv_obj_get_child(page(0), 0);
    QVERIFY(lv_obj_check_type(button, &lv_btn_class));
    QCOMPARE(QByteArray(lv_label_get_text(lv_obj_get_child(button, 0))), QByteArray("Start"));
    QVERIFY(lv_obj_check_type(lv_obj_get_child(page(0), 1), &lv_slider_class));
    QVERIFY(lv_obj_check_type(lv_obj_get_child(page(1), 0), &lv_switch_class));
    QVERIFY(lv_obj_check_type(lv_obj_get_child(page(1), 1), &lv_led_class));
}

QTEST_MAIN(tst_LvglSimulator)
#include "tst_lvglsimulator.moc"
