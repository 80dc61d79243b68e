// Our LVGL layer driven through its C interface: object tree, geometry,
// styles, band rendering, events and the pointer.

#include "LvglTestDisplay.h"
#include "lvgl.h"

#include <QTest>

// Tests that need a display build an LvglTestDisplay, put objects on its screen, queue pointer
// input and call runHandler, which lets LVGL read the input and redraw. They then look at the
// recorded flushes, single pixels, object state or an LvglEventLog. Input has no effect to check
// until runHandler has run.
class tst_LvglLayer : public QObject
{
    Q_OBJECT
private slots:
    void colours_data();
    void colours();
    void refreshFlushesInBands_data();
    void refreshFlushesInBands();
    void cleanDisplayIsNotFlushedAgain();
    void drawsBackgroundsWithTheirColours();
    void objectTreeCountsAndCleaning();
    void alignment_data();
    void alignment();
    void sharedStyleRadiusAndReset();
    void buttonClickedOnReleaseInside();
    void pressReleasedOutsideIsNoClick();
    void switchTogglesOnClick();
    void sliderFollowsTheDrag();
    void callbackMayCleanTheScreen();
    void removingDisplaysMovesTheDefault();
    void calendarReportsThePressedDate();
};

void tst_LvglLayer::colours_data()
{
    QTest::addColumn<uint>("rgb");
    QTest::addColumn<uint>("rgb565");
    QTest::newRow("red") << 0xFF0000u << 0xF800u;
    QTest::newRow("green") << 0x00FF00u << 0x07E0u;
    QTest::newRow("blue") << 0x0000FFu << 0x001Fu;
    QTest::newRow("white") << 0xFFFFFFu << 0xFFFFu;
    // Worked by hand: 0xC5 keeps its top 5 bits (24), 0xDE its top 6 (55) and 0xFF its top 5 (31).
    // 24 << 11 | 55 << 5 | 31 gives 0xC6FF.
    QTest::newRow("page blue") << 0xC5DEFFu << 0xC6FFu;
    // The largest channel values that still vanish: 7 >> 3 is 0 for red and blue, 3 >> 2 is 0 for
    // green.
    QTest::newRow("low bits dropped") << 0x070307u << 0x0000u;
}

void tst_LvglLayer::colours()
{
    QFETCH(uint, rgb);
    QFETCH(uint, rgb565);
    QCOMPARE(uint(lv_color_hex(rgb).full), rgb565);
    // Both ways of making a colour must agree. Red needs no mask because the test values have
    // nothing above bit 23.
    QCOMPARE(uint(lv_color_make(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF).full), rgb565);
    // The band buffers are counted in pixels, so their size in bytes depends on this.
    QCOMPARE(sizeof(lv_color_t), size_t(2));
}

void tst_LvglLayer::refreshFlushesInBands_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bufferPixels");
    QTest::addColumn<int>("flushes");
    // The buffer holds 8000 / 800 = 10 lines, and 480 lines need 48 such bands.
    QTest::newRow("main display 800x480, 10 lines") << 800 << 480 << 8000 << 48;
    QTest::newRow("button preview 120x60") << 120 << 60 << 1200 << 6;
    QTest::newRow("slider preview 250x100") << 250 << 100 << 2500 << 10;
    // 25 lines in bands of 10 give 10, 10 and 5, so the count rounds up.
    QTest::newRow("last band shorter") << 100 << 25 << 1000 << 3;
}

void tst_LvglLayer::refreshFlushesInBands()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bufferPixels);
    QFETCH(int, flushes);
    LvglTestDisplay display(width, height, bufferPixels);
    display.runHandler();
    QCOMPARE(display.flushes.size(), flushes);
    const int lines = bufferPixels / width;
    for (int i = 0; i < flushes; ++i) {
        // Areas include their end coordinates, hence the - 1 below. In the 100x25 case the third
        // band runs from y 20 to min(30, 25) - 1 = 24.
        const lv_area_t& area = display.flushes[i].area;
        QCOMPARE(int(area.x1), 0);
        QCOMPARE(int(area.x2), width - 1);
        QCOMPARE(int(area.y1), i * lines);
        QCOMPARE(int(area.y2), qMin((i + 1) * lines, height) - 1);
        // Only the final band of a refresh may carry the last flag, which tells the receiver that
        // the picture is complete.
        QCOMPARE(display.flushes[i].last, i == flushes - 1);
    }
}

void tst_LvglLayer::cleanDisplayIsNotFlushedAgain()
{
    LvglTestDisplay display(100, 40, 1000);
    display.runHandler();
    // 40 lines in bands of 10 make 4 flushes. The counts below are running totals, so a step of 4
    // means one more redraw and no step means none.
    QCOMPARE(display.flushes.size(), 4);
    display.runHandler();
    QCOMPARE(display.flushes.size(), 4);
    lv_obj_t* obj = lv_obj_create(display.screen());
    display.runHandler();
    QCOMPARE(display.flushes.size(), 8);
    lv_obj_set_pos(obj, 5, 5);
    // Too early: the refresh period has not passed.
    lv_tick_inc(10);
    lv_timer_handler();
    QCOMPARE(display.flushes.size(), 8);
    // The move made before the early call is still pending and is drawn now, so a handler call
    // that comes too soon loses no change.
    display.runHandler();
    QCOMPARE(display.flushes.size(), 12);
}

void tst_LvglLayer::drawsBackgroundsWithTheirColours()
{
    LvglTestDisplay display(100, 60, 1000);
    lv_style_t square;
    lv_style_init(&square);
    // Square corners keep rounding out of the fill that the pixel checks sample.
    lv_style_set_radius(&square, 0);
    lv_obj_t* obj = lv_obj_create(display.screen());
    lv_obj_add_style(obj, &square, 0);
    lv_obj_set_pos(obj, 10, 20);
    lv_obj_set_size(obj, 30, 20);
    lv_obj_set_style_bg_color(obj, lv_color_hex(0xFF0000), LV_PART_MAIN);
    display.runHandler();
    // The object covers x 10 to 39 and y 20 to 39, so this point is inside, while the next two lie
    // outside and show the white screen.
    QCOMPARE(display.pixel(25, 30), uint16_t(0xF800));
    QCOMPARE(display.pixel(5, 5), uint16_t(0xFFFF));
    QCOMPARE(display.pixel(50, 30), uint16_t(0xFFFF));
    // A child lies above its parent.
    lv_obj_t* led = lv_led_create(obj);
    lv_obj_set_size(led, 10, 10);
    // Positions count from the parent. Taken as screen coordinates, the LED would end at (19, 14)
    // and miss the point (25, 30) sampled below.
    lv_obj_set_pos(led, 10, 5);
    lv_led_set_color(led, lv_color_hex(0x00FF00));
    // Full brightness matters: a dimmed LED would not give the exact 0x07E0.
    lv_led_on(led);
    display.runHandler();
    QCOMPARE(display.pixel(25, 30), uint16_t(0x07E0));
}

void tst_LvglLayer::objectTreeCountsAndCleaning()
{
    LvglTestDisplay display(200, 100, 2000);
    lv_obj_t* screen = display.screen();
    QCOMPARE(lv_obj_get_child_cnt(screen), 0u);
    lv_obj_t* page = lv_obj_create(screen);
    lv_obj_t* button = lv_btn_create(page);
    lv_obj_t* label = lv_label_create(button);
    lv_label_set_text(label, "OK");
    lv_obj_create(screen);
    QCOMPARE(lv_obj_get_child_cnt(screen), 2u);
    // Children are indexed in the order of their creation, so the page stays at 0 after its
    // sibling is added.
    QCOMPARE(lv_obj_get_child(screen, 0), page);
    QCOMPARE(lv_obj_get_child(page, 0), button);
    QCOMPARE(lv_obj_get_parent(label), button);
    QCOMPARE(lv_obj_get_screen(label), screen);
    QVERIFY(lv_obj_check_type(button, &lv_btn_class));
    QCOMPARE(QByteArray(lv_label_get_text(label)), QByteArray("OK"));
    lv_obj_set_user_data(button, reinterpret_cast<void*>(uintptr_t(7)));
    QCOMPARE(uintptr_t(lv_obj_get_user_data(button)), uintptr_t(7));
    // Cleaning deletes the whole subtree but keeps the screen itself. The label sits two levels
    // below the page, and its pointer dangles from here on, so it may only be handed to
    // lv_obj_is_valid.
    lv_obj_clean(screen);
    QCOMPARE(lv_obj_get_child_cnt(screen), 0u);
    QVERIFY(!lv_obj_is_valid(label));
    QVERIFY(lv_obj_is_valid(screen));
    lv_obj_clean(screen); // an empty screen stays as it is
    QCOMPARE(lv_obj_get_child_cnt(screen), 0u);
}

void tst_LvglLayer::alignment_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("expected");
    // Base 100x40 at (50, 30) in a 300x200 parent; the object is 20x10.
    QTest::newRow("below, bottom middle") << int(LV_ALIGN_OUT_BOTTOM_MID) << QPoint(0, 10) << QPoint(90, 80);
    // The object's own height counts here: y is 30 - 10 - 15 = 5.
    QTest::newRow("above, top middle") << int(LV_ALIGN_OUT_TOP_MID) << QPoint(0, -15) << QPoint(90, 5);
    // x is 50 + 40 + 1 = 91 and y is 30 + (40 - 10) / 2 + 2 = 47.
    QTest::newRow("centre of base") << int(LV_ALIGN_CENTER) << QPoint(1, 2) << QPoint(91, 47);
}

void tst_LvglLayer::alignment()
{
    QFETCH(int, align);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, expected);
    LvglTestDisplay display(300, 200, 3000);
    lv_obj_t* base = lv_obj_create(display.screen());
    lv_obj_set_pos(base, 50, 30);
    lv_obj_set_size(base, 100, 40);
    lv_obj_t* obj = lv_obj_create(display.screen());
    lv_obj_set_size(obj, 20, 10);
    lv_obj_align_to(obj, base, lv_align_t(align), lv_coord_t(offset.x()), lv_coord_t(offset.y()));
    lv_area_t coords;
    lv_obj_get_coords(obj, &coords);
    QCOMPARE(QPoint(coords.x1, coords.y1), expected);
    // Centring follows a later size change of the object.
    lv_obj_center(obj);
    // At 20x10 the centred corner is (140, 95); at 100x100 it must become (100, 50). Centring is
    // thus kept as a rule for the object, not worked out once.
    lv_obj_set_size(obj, 100, 100);
    QCOMPARE(QPoint(lv_obj_get_x(obj), lv_obj_get_y(obj)), QPoint(100, 50));
}

void tst_LvglLayer::sharedStyleRadiusAndReset()
{
    LvglTestDisplay display(100, 100, 1000);
    lv_style_t style;
    lv_style_init(&style);
    lv_style_set_radius(&style, 0);
    lv_obj_t* obj = lv_obj_create(display.screen());
    // The default radius must differ from 0, or the next check could not tell whether the added
    // style took effect.
    QVERIFY(lv_obj_get_style_radius(obj, LV_PART_MAIN) > 0);
    lv_obj_add_style(obj, &style, 0);
    QCOMPARE(int(lv_obj_get_style_radius(obj, LV_PART_MAIN)), 0);
    // Resetting a style in use takes its values from every object using it.
    lv_style_reset(&style);
    QVERIFY(lv_obj_get_style_radius(obj, LV_PART_MAIN) > 0);
}

void tst_LvglLayer::buttonClickedOnReleaseInside()
{
    LvglEventLog log; // outlives the display, whose removal reports deletions
    LvglTestDisplay display(200, 100, 2000);
    lv_obj_t* button = lv_btn_create(display.screen());
    lv_obj_set_pos(button, 20, 20);
    lv_obj_set_size(button, 60, 30);
    lv_obj_t* label = lv_label_create(button);
    lv_obj_center(label);
    log.attach(button);
    // Press and release reach LVGL in one read round: none is lost.
    display.click(40, 30);
    display.runHandler();
    QCOMPARE(log.count(LV_EVENT_PRESSED), 1);
    QCOMPARE(log.count(LV_EVENT_RELEASED), 1);
    QCOMPARE(log.count(LV_EVENT_CLICKED), 1);
    QVERIFY(log.codes.indexOf(LV_EVENT_RELEASED) < log.codes.indexOf(LV_EVENT_CLICKED));
    // The label is not clickable: a click on it is the button's.
    lv_area_t coords;
    // Centring decides where the label lies, so its screen coordinates are asked for. One pixel in
    // from the corner is surely on the label.
    lv_obj_get_coords(label, &coords);
    display.click(coords.x1 + 1, coords.y1 + 1);
    display.runHandler();
    QCOMPARE(log.count(LV_EVENT_CLICKED), 2);
}

void tst_LvglLayer::pressReleasedOutsideIsNoClick()
{
    LvglEventLog log; // outlives the display, whose removal reports deletions
    LvglTestDisplay display(200, 100, 2000);
    lv_obj_t* button = lv_btn_create(display.screen());
    lv_obj_set_pos(button, 20, 20);
    lv_obj_set_size(button, 60, 30);
    log.attach(button);
    display.press(40, 30);
    display.runHandler();
    // The release point is outside the button, yet the button still gets RELEASED because the
    // press began there. Only the click depends on where the pointer is let go.
    display.release(150, 90);
    display.runHandler();
    QCOMPARE(log.count(LV_EVENT_PRESSED), 1);
    QCOMPARE(log.count(LV_EVENT_RELEASED), 1);
    QCOMPARE(log.count(LV_EVENT_CLICKED), 0);
}

void tst_LvglLayer::switchTogglesOnClick()
{
    LvglEventLog log; // outlives the display, whose removal reports deletions
    LvglTestDisplay display(200, 100, 2000);
    lv_obj_t* sw = lv_switch_create(display.screen());
    lv_obj_set_pos(sw, 10, 10);
    log.attach(sw);
    QVERIFY(!lv_obj_has_state(sw, LV_STATE_CHECKED));
    display.click(20, 20);
    display.runHandler();
    QVERIFY(lv_obj_has_state(sw, LV_STATE_CHECKED));
    // One click must report one change. A toggle on both release and click would leave the state
    // unchanged and count 2.
    QCOMPARE(log.count(LV_EVENT_VALUE_CHANGED), 1);
    display.click(20, 20);
    display.runHandler();
    QVERIFY(!lv_obj_has_state(sw, LV_STATE_CHECKED));
    QCOMPARE(log.count(LV_EVENT_VALUE_CHANGED), 2);
}

void tst_LvglLayer::sliderFollowsTheDrag()
{
    LvglEventLog log; // outlives the display, whose removal reports deletions
    LvglTestDisplay display(300, 100, 3000);
    lv_obj_t* slider = lv_slider_create(display.screen());
    lv_obj_set_pos(slider, 0, 40);
    // With 201 pixels for the values 0 to 200 and the left edge at x 0, a pointer at x gives the
    // value x, so the expected values can be read off the presses.
    lv_obj_set_size(slider, 201, 20);
    lv_slider_set_range(slider, 0, 200);
    log.attach(slider);
    display.press(50, 50);
    display.runHandler();
    QCOMPARE(lv_slider_get_value(slider), 50);
    display.press(150, 50); // still held, moved
    display.runHandler();
    QCOMPARE(lv_slider_get_value(slider), 150);
    // This point is also below the slider, which ends at y 59: a drag that began on it keeps
    // steering it from outside.
    display.press(290, 90); // past the end: clamped
    display.runHandler();
    QCOMPARE(lv_slider_get_value(slider), 200);
    display.release(290, 90);
    display.runHandler();
    // The three reports come from the three presses. The release at the same point changes nothing
    // and so adds none.
    QCOMPARE(log.count(LV_EVENT_VALUE_CHANGED), 3);
    QCOMPARE(log.count(LV_EVENT_CLICKED), 0);
    // Values set from code are clamped to the range just as the pointer's are.
    lv_slider_set_value(slider, 500, LV_ANIM_OFF);
    QCOMPARE(lv_slider_get_value(slider), 200);
}

namespace {
// Deletes the object whose event is being handled. The callback is registered for all events, so
// deletion can call it again while lv_obj_clean is running; the check on the code keeps it from
// cleaning a second time inside the first.
void cleanScreenOnClick(lv_event_t* e)
{
    if (lv_event_get_code(e) == LV_EVENT_CLICKED || lv_event_get_code(e) == LV_EVENT_RELEASED)
        lv_obj_clean(lv_obj_get_screen(lv_event_get_target(e)));
}
} // namespace

void tst_LvglLayer::callbackMayCleanTheScreen()
{
    LvglTestDisplay display(200, 100, 2000);
    lv_obj_t* sw = lv_switch_create(display.screen());
    lv_obj_set_pos(sw, 10, 10);
    // RELEASED comes before CLICKED, so the switch is already gone while its click is still being
    // worked out. After each callback the layer must check that the target still exists.
    lv_obj_add_event_cb(sw, cleanScreenOnClick, LV_EVENT_ALL, nullptr);
    display.click(20, 20);
    display.runHandler();
    QCOMPARE(lv_obj_get_child_cnt(display.screen()), 0u);
    // Another round shows that no pointer to the deleted switch is kept as the pressed object or
    // for drawing.
    display.runHandler();
}

void tst_LvglLayer::removingDisplaysMovesTheDefault()
{
    lv_disp_remove(nullptr); // ignored
    // Held by pointer so that the test can choose the order of removal; plain locals would go in
    // reverse order of creation.
    auto first = std::make_unique<LvglTestDisplay>(50, 50, 500);
    auto second = std::make_unique<LvglTestDisplay>(60, 60, 600);
    // The first display stays the default when a second one is added, and the active screen
    // follows the default display.
    QCOMPARE(lv_disp_get_default(), first->disp);
    QCOMPARE(lv_scr_act(), first->screen());
    first.reset();
    QCOMPARE(lv_disp_get_default(), second->disp);
    second.reset();
    QCOMPARE(lv_disp_get_default(), static_cast<lv_disp_t*>(nullptr));
    QCOMPARE(lv_scr_act(), static_cast<lv_obj_t*>(nullptr));
    // With no display left there is no runHandler to call, so the clock and the timers are driven
    // directly. They must cope with having nothing to refresh.
    lv_tick_inc(60);
    lv_timer_handler();
}

void tst_LvglLayer::calendarReportsThePressedDate()
{
    LvglEventLog log; // outlives the display, whose removal reports deletions
    LvglTestDisplay display(280, 280, 2800);
    lv_obj_t* calendar = lv_calendar_create(display.screen());
    lv_obj_set_size(calendar, 280, 280);
    // By LVGL's contract the calendar keeps the pointer to these dates and no copy, so the array
    // must outlive it; static storage ensures that.
    static lv_calendar_date_t highlighted[] = {{2021, 2, 6}, {2021, 2, 11}};
    lv_calendar_set_today_date(calendar, 2021, 2, 23);
    lv_calendar_set_showed_date(calendar, 2021, 2);
    lv_calendar_set_highlighted_dates(calendar, highlighted, 2);
    lv_obj_t* header = lv_calendar_header_dropdown_create(calendar);
    QCOMPARE(lv_obj_get_width(header), lv_coord_t(280));
    QCOMPARE(lv_calendar_get_highlighted_dates_num(calendar), uint16_t(2));
    QCOMPARE(int(lv_calendar_get_today_date(calendar)->day), 23);
    log.attach(calendar);
    lv_calendar_date_t date;
    // Nothing has been pressed yet, so the call fails and the contents of date must not be used.
    QCOMPARE(lv_calendar_get_pressed_date(calendar, &date), lv_res_t(LV_RES_INV));
    // February 2021 starts on a Monday: the first week row holds 1 to 6
    // under Monday to Saturday. Grid: 250 px tall below a 30 px header,
    // seven rows of 35 px; 40 px wide columns.
    display.click(40 * 1 + 20, 30 + 35 + 17);
    display.runHandler();
    QCOMPARE(log.count(LV_EVENT_VALUE_CHANGED), 1);
    QCOMPARE(lv_calendar_get_pressed_date(calendar, &date), lv_res_t(LV_RES_OK));
    QCOMPARE(int(date.year), 2021);
    QCOMPARE(int(date.month), 2);
    QCOMPARE(int(date.day), 1);
    // The weekday names are no date.
    display.click(20, 30 + 10);
    display.runHandler();
    QCOMPARE(log.count(LV_EVENT_VALUE_CHANGED), 1);
}

QTEST_MAIN(tst_LvglLayer)
#include "tst_lvgllayer.moc"
