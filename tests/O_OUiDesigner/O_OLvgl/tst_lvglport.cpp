// The LVGL port: clock cadence, the flush into the display item, the
// pointer, the display's lifetime, the preview items and the test window.
// LVGL is one runtime per process: the cases run in declaration order and
// the ones that start the real clock come last.

#include "KTry.h"
#include "LvglTestDisplay.h"
#include "O_OLvgl.h"
#include "O_OLvglPaintedItem.h"
#include "O_OLvglPaintedSingleItem.h"
#include "O_OLvglPort.h"
#include "O_OLvglWindow.h"

#include <QtQuick/private/qquickitem_p.h>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// Exposes the display item's mouse handlers as the window would call them.
class DisplayItem : public O_OLvglPaintedItem
{
public:
    // Qt's mouse handlers are protected, hence this forwarder. On release the set of held buttons
    // is empty, as in a real event, while the button that caused the event is still the left one.
    void mouse(QEvent::Type type, QPointF pos)
    {
        QMouseEvent event(type, pos, pos, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            mousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            mouseMoveEvent(&event);
        else
            mouseReleaseEvent(&event);
    }
};

class TestWindow : public O_OLvglWindow
{
public:
    using O_OLvglWindow::O_OLvglWindow;
    using QObject::isSignalConnected;
};

// Reads the private flag that QQuickPaintedItem::update() sets. An item without a window is not
// rendered, so the flag stays up until the test clears it.
bool repaintRequested(QQuickPaintedItem* item)
{
    return QQuickItemPrivate::get(item)->dirtyAttributes & QQuickItemPrivate::Content;
}

void clearRepaintRequest(QQuickPaintedItem* item)
{
    QQuickItemPrivate::get(item)->dirtyAttributes &= ~quint32(QQuickItemPrivate::Content);
}

// Drives the LVGL clock by hand, with no event loop and no waiting. Each step is worth 10 ms of
// tick, and every sixth one also runs the LVGL handler.
void steps(int n)
{
    for (int i = 0; i < n; ++i)
        lv_integr_timer();
}

// Compares addresses and does not look inside disp, so a pointer to a display that has been
// removed may be passed.
bool displayRegistered(lv_disp_t* disp)
{
    for (lv_disp_t* d = lv_disp_get_next(nullptr); d; d = lv_disp_get_next(d)) {
        if (d == disp)
            return true;
    }
    return false;
}

} // namespace

class tst_LvglPort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void uiTypeNames_data();
    void uiTypeNames();
    void defaultSizes_data();
    void defaultSizes();
    void handlerRunsEverySixthStep();
    void rgb565Widening_data();
    void rgb565Widening();
    void flushWithoutDisplayItemOnlyReportsDone();
    void onlyTheLastFlushRepaints();
    void pointerFollowsTheMouse_data();
    void pointerFollowsTheMouse();
    void clickBetweenTwoReadsIsNotLost();
    void displayItemLifetime();
    void buttonAndSliderPreviews();
    void kindWithoutPreviewMakesNoDisplay();
    void destroyedPreviewRemovesItsDisplay();
    void calendarDemoAnimatesOnTheGuiThread();
    void testWindowQuitsOnlyAsRoot();
    void startTimerTwiceKeepsOneClock();
};

void tst_LvglPort::initTestCase()
{
    // This holds only if nothing has touched the singleton yet. Making the instance initialises
    // LVGL but leaves its timer null, so the cases that follow can advance the tick themselves.
    QVERIFY(!lv_is_initialized());
    O_OLvgl::instance();
    QVERIFY(lv_is_initialized());
    QVERIFY(!O_OLvgl::instance()->timer);
}

void tst_LvglPort::uiTypeNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("Slider") << 6 << "Slider";
    QTest::newRow("LED") << 7 << "LED";
    QTest::newRow("Root") << 0 << "Root";
    // An empty name also tells the test body to skip the lookup from name back to number.
    QTest::newRow("8 has no name") << 8 << "";
    QTest::newRow("-1 has no name") << -1 << "";
}

void tst_LvglPort::uiTypeNames()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QCOMPARE(O_OLvgl::enumStrUiType(kind), name);
    if (!name.isEmpty())
        QCOMPARE(O_OLvgl::enumIntUiType(name), kind);
    // The lookup is case-sensitive: "LED" gives 7, "led" gives -1.
    QCOMPARE(O_OLvgl::enumIntUiType(QStringLiteral("led")), -1);
}

void tst_LvglPort::defaultSizes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::newRow("Text") << int(O_OLvgl::Text) << QSize(200, 50);
    QTest::newRow("Button") << int(O_OLvgl::Button) << QSize(120, 60);
    QTest::newRow("ImageButton") << int(O_OLvgl::ImageButton) << QSize(100, 100);
    QTest::newRow("Switch") << int(O_OLvgl::Switch) << QSize(100, 50);
    QTest::newRow("Slider") << int(O_OLvgl::Slider) << QSize(250, 100);
    QTest::newRow("LED") << int(O_OLvgl::LED) << QSize(100, 100);
    // (-1, -1) is the size a default-constructed QSize holds, so a kind without a default size
    // yields an invalid one.
    QTest::newRow("Root: none") << int(O_OLvgl::Root) << QSize(-1, -1);
    QTest::newRow("Page: none") << int(O_OLvgl::Page) << QSize(-1, -1);
}

void tst_LvglPort::defaultSizes()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QCOMPARE(O_OLvgl::geometry.value(kind), size);
}

void tst_LvglPort::handlerRunsEverySixthStep()
{
    // A buffer of 200 pixels holds ten lines of this 20-pixel-wide display.
    LvglTestDisplay display(20, 20, 200);
    // cnt counts the steps across cases. Zeroing it puts the next handler run exactly six steps
    // from here, whatever ran before.
    cnt = 0;
    const uint32_t start = lv_tick_get();
    steps(5);
    QCOMPARE(display.reads, 0);
    QCOMPARE(display.flushes.size(), 0);
    steps(1);
    QCOMPARE(lv_tick_get() - start, 60u);
    QCOMPARE(display.reads, 1);
    QCOMPARE(display.flushes.size(), 2); // first refresh: 20 lines in 10-line bands
    // Twelve more steps are two handler runs: the reads go from 1 to 3 and the tick from 60 to
    // 180.
    steps(12);
    QCOMPARE(lv_tick_get() - start, 180u);
    QCOMPARE(display.reads, 3);
}

void tst_LvglPort::rgb565Widening_data()
{
    QTest::addColumn<uint>("rgb565");
    QTest::addColumn<QColor>("colour");
    // Widening only shifts the bits up and leaves the low ones zero, so white does not reach 255:
    // 31 * 8 = 248 for red and blue, 63 * 4 = 252 for green.
    QTest::newRow("white") << 0xFFFFu << QColor(248, 252, 248);
    QTest::newRow("red") << 0xF800u << QColor(248, 0, 0);
    QTest::newRow("green") << 0x07E0u << QColor(0, 252, 0);
    QTest::newRow("blue") << 0x001Fu << QColor(0, 0, 248);
    QTest::newRow("black") << 0x0000u << QColor(0, 0, 0);
    // 0x0821 has the lowest bit of each channel set, which gives 1 * 8, 1 * 4 and 1 * 8.
    QTest::newRow("lowest bits") << 0x0821u << QColor(8, 4, 8);
}

void tst_LvglPort::rgb565Widening()
{
    QFETCH(uint, rgb565);
    QFETCH(QColor, colour);
    QImage image(4, 3, QImage::Format_RGB888);
    image.fill(Qt::gray);
    lv_color_t pixels[2];
    pixels[0].full = uint16_t(rgb565);
    pixels[1].full = uint16_t(rgb565);
    // The corners of an LVGL area are inclusive: x 1 to 2 on row 2 is two pixels, as many as the
    // array holds.
    const lv_area_t area{1, 2, 2, 2};
    lvglCopyArea(image, &area, pixels);
    QCOMPARE(image.pixelColor(1, 2), colour);
    QCOMPARE(image.pixelColor(2, 2), colour);
    // The neighbours to the left and above keep the grey fill, so the copy stayed inside its area.
    QCOMPARE(image.pixelColor(0, 2), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::gray));
}

void tst_LvglPort::flushWithoutDisplayItemOnlyReportsDone()
{
    QVERIFY(!lvglPaintedItem);
    lv_disp_drv_t driver;
    lv_disp_drv_init(&driver);
    lv_disp_draw_buf_t drawBuf;
    // 8000 pixels are ten lines of 800, the same as the area flushed below.
    lv_disp_draw_buf_init(&drawBuf, buf_1, nullptr, 8000);
    driver.draw_buf = &drawBuf;
    // LVGL sets these flags itself during a refresh; they are set by hand because disp_flush is
    // called directly. LVGL waits for flushing to drop before it reuses a buffer, so the port must
    // report done even with no item to draw into.
    drawBuf.flushing = 1;
    drawBuf.flushing_last = 1;
    const lv_area_t area{0, 0, 799, 9};
    disp_flush(&driver, &area, buf_1);
    QCOMPARE(int(drawBuf.flushing), 0);
}

void tst_LvglPort::onlyTheLastFlushRepaints()
{
    DisplayItem item;
    item.setSize(QSizeF(800, 480));
    QCOMPARE(item.image.size(), QSize(800, 480));
    QCOMPARE(item.image.format(), QImage::Format_RGB888);
    lv_color_t pixels[800 * 10];
    std::fill(std::begin(pixels), std::end(pixels), lv_color_hex(0xFF0000));
    lv_disp_drv_t* driver = lv_disp_get_drv(lv_disp);
    // Creating and sizing the item may already have asked for a repaint, which would spoil the
    // check after the first flush.
    clearRepaintRequest(&item);
    // Marks the coming flush as a band in the middle of a refresh. Its pixels must reach the
    // image, but the repaint waits for the band flagged as last.
    driver->draw_buf->flushing_last = 0;
    const lv_area_t first{0, 0, 799, 9};
    disp_flush(driver, &first, pixels);
    QCOMPARE(item.image.pixelColor(5, 5), QColor(248, 0, 0));
    QVERIFY2(!repaintRequested(&item), "a flush that is not the last asked for a repaint");
    driver->draw_buf->flushing_last = 1;
    const lv_area_t last{0, 470, 799, 479};
    disp_flush(driver, &last, pixels);
    QCOMPARE(item.image.pixelColor(799, 479), QColor(248, 0, 0));
    QVERIFY(repaintRequested(&item));
    driver->draw_buf->flushing_last = 0;
}

void tst_LvglPort::pointerFollowsTheMouse_data()
{
    QTest::addColumn<QSizeF>("itemSize");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<QPoint>("pressedAt");
    QTest::addColumn<QPoint>("movedTo");
    QTest::addColumn<QPoint>("releasedAt");
    // 10.5 becomes 11, 20.4 becomes 20 and -0.5 becomes -1. The last also shows that a position
    // above the item is passed on without clamping.
    QTest::newRow("halves away from zero") << QSizeF(800, 480) << QPointF(10.5, 20.4) << QPointF(15.5, -0.5)
                                           << QPointF(30, 40) << QPoint(11, 20) << QPoint(16, -1) << QPoint(30, 40);
    // The item is half the size of the 800 x 480 picture, yet (100, 100) stays (100, 100) and does
    // not become (200, 200).
    QTest::newRow("stretched item: not scaled") << QSizeF(400, 240) << QPointF(100, 100) << QPointF(399, 239)
                                                << QPointF(200.49, 120.5) << QPoint(100, 100) << QPoint(399, 239)
                                                << QPoint(200, 121);
}

void tst_LvglPort::pointerFollowsTheMouse()
{
    QFETCH(QSizeF, itemSize);
    QFETCH(QPointF, press);
    QFETCH(QPointF, move);
    QFETCH(QPointF, release);
    QFETCH(QPoint, pressedAt);
    QFETCH(QPoint, movedTo);
    QFETCH(QPoint, releasedAt);
    DisplayItem item;
    item.setSize(itemSize);
    QVERIFY(item.acceptedMouseButtons() & Qt::LeftButton);
    item.mouse(QEvent::MouseButtonPress, press);
    QCOMPARE(QPoint(touchpad_x, touchpad_y), pressedAt);
    QCOMPARE(touchpad_state, 1);
    item.mouse(QEvent::MouseMove, move);
    QCOMPARE(QPoint(touchpad_x, touchpad_y), movedTo);
    QCOMPARE(touchpad_state, 1);
    item.mouse(QEvent::MouseButtonRelease, release);
    QCOMPARE(QPoint(touchpad_x, touchpad_y), releasedAt);
    QCOMPARE(touchpad_state, 0);
    // A move with no press before it must not count as touching.
    item.mouse(QEvent::MouseMove, QPointF(1, 1));
    QCOMPARE(touchpad_state, 0);
}

void tst_LvglPort::clickBetweenTwoReadsIsNotLost()
{
    DisplayItem item;
    item.setSize(QSizeF(800, 480));
    lv_obj_t* button = lv_btn_create(O_OLvglPaintedItem::getRootObj());
    lv_obj_set_pos(button, 100, 100);
    lv_obj_set_size(button, 100, 50);
    LvglEventLog log;
    log.attach(button);
    // Runs the handler once before the click and leaves the step count on a window boundary, so
    // the 2 + 4 steps below fall into a single window.
    cnt = 0;
    steps(6);
    // Press and release within one 60 ms window: both reach LVGL.
    item.mouse(QEvent::MouseButtonPress, QPointF(120, 120));
    steps(2);
    // The button is up again before the next read. A read of the current state alone would find
    // nothing but "released" and miss the click.
    item.mouse(QEvent::MouseButtonRelease, QPointF(121, 121));
    steps(4);
    QCOMPARE(log.count(LV_EVENT_CLICKED), 1);
    QCOMPARE(touchpad_old_state, 0);
    // Two quick clicks in one window: two clicks.
    for (int i = 0; i < 2; ++i) {
        item.mouse(QEvent::MouseButtonPress, QPointF(150, 130));
        item.mouse(QEvent::MouseButtonRelease, QPointF(150, 130));
    }
    steps(6);
    // One click from before plus these two.
    QCOMPARE(log.count(LV_EVENT_CLICKED), 3);
    // A press held across reads is one press and one click.
    item.mouse(QEvent::MouseButtonPress, QPointF(150, 130));
    // Two reads see the button held, and the second must not count as another press. The totals
    // are 1 + 2 + 1 = 4 for both events.
    steps(12);
    item.mouse(QEvent::MouseButtonRelease, QPointF(150, 130));
    steps(6);
    QCOMPARE(log.count(LV_EVENT_PRESSED), 4);
    QCOMPARE(log.count(LV_EVENT_CLICKED), 4);
    O_OLvglPaintedItem::clearScreen();
}

void tst_LvglPort::displayItemLifetime()
{
    // The input device comes from an earlier case, so this one relies on the declaration order.
    lv_indev_t* pointer = lv_pointer;
    QVERIFY(pointer);
    auto first = std::make_unique<DisplayItem>();
    lv_disp_t* display = lv_disp;
    QVERIFY(display);
    QCOMPARE(lvglPaintedItem, first.get());
    // A second item takes the picture over; the display is not registered again.
    auto second = std::make_unique<DisplayItem>();
    QCOMPARE(lv_disp, display);
    QCOMPARE(lvglPaintedItem, second.get());
    // The first item is no longer the current one, so its end must leave both the display and the
    // second item in place.
    first.reset();
    QCOMPARE(lv_disp, display);
    QCOMPARE(lvglPaintedItem, second.get());
    // The last item going takes the display with it: no flush reaches it.
    lv_obj_create(O_OLvglPaintedItem::getRootObj());
    second.reset();
    QVERIFY(!lvglPaintedItem);
    QVERIFY(!lv_disp);
    // The old pointer is compared by address and not followed.
    QVERIFY(!displayRegistered(display));
    QVERIFY(!O_OLvglPaintedItem::getRootObj());
    O_OLvglPaintedItem::clearScreen();
    // A press arrives and two handler runs pass while there is no display; each call must cope
    // with that.
    lv_integr_update_pointer(5, 5, 1);
    steps(12);
    // A new item brings a new display; the pointer stays the one device.
    DisplayItem third;
    QVERIFY(lv_disp);
    QCOMPARE(lv_pointer, pointer);
    QCOMPARE(indev_drv.disp, lv_disp);
    // Ends the press that was begun while no display existed.
    lv_integr_update_pointer(5, 5, 0);
    // Six consecutive steps include one handler run wherever cnt stands, so it is not reset here.
    steps(6);
    // The middle of the empty screen is white, seen through the 16-bit colour format.
    QCOMPARE(QColor(third.image.pixel(400, 240)), QColor(248, 252, 248));
}

void tst_LvglPort::buttonAndSliderPreviews()
{
    O_OLvglPaintedSingleItem button(O_OLvgl::Button);
    QCOMPARE(button.size(), QSizeF(120, 60));
    QCOMPARE(QSizeF(button.implicitWidth(), button.implicitHeight()), QSizeF(120, 60));
    QVERIFY(button.display());
    lv_obj_t* screen = lv_disp_get_scr_act(button.display());
    QCOMPARE(lv_obj_get_child_cnt(screen), 1u);
    lv_obj_t* btn = lv_obj_get_child(screen, 0);
    QVERIFY(lv_obj_check_type(btn, &lv_btn_class));
    QCOMPARE(QSize(lv_obj_get_width(btn), lv_obj_get_height(btn)), QSize(120, 60));
    QCOMPARE(QString::fromUtf8(lv_label_get_text(lv_obj_get_child(btn, 0))), QStringLiteral("哈哈哈"));

    O_OLvglPaintedSingleItem slider(O_OLvgl::Slider);
    QCOMPARE(slider.size(), QSizeF(250, 100));
    lv_obj_t* bar = lv_obj_get_child(lv_disp_get_scr_act(slider.display()), 0);
    QVERIFY(lv_obj_check_type(bar, &lv_slider_class));
    lv_area_t coords;
    lv_obj_get_coords(bar, &coords);
    // The bar is centred in the 250 x 100 preview: (250 - 200) / 2 = 25 and (100 - 40) / 2 = 30.
    // The + 1 is there because x2 and y2 belong to the area.
    QCOMPARE(QRect(coords.x1, coords.y1, coords.x2 - coords.x1 + 1, coords.y2 - coords.y1 + 1),
             QRect(25, 30, 200, 40));
    lv_obj_t* label = lv_obj_get_child(bar, 0);
    QCOMPARE(QByteArray(lv_label_get_text(label)), QByteArray("0%"));
    lv_obj_get_coords(label, &coords);
    // The bar ends at 30 + 40 = 70, so the label starts 10 pixels below it, although it is the
    // bar's child.
    QCOMPARE(int(coords.y1), 80);
    // The label's width depends on its text, so its centre is compared: half of 250.
    QCOMPARE((coords.x1 + coords.x2 + 1) / 2, 125);

    // Drawn at the next handler run: the button's colour fills its middle.
    cnt = 0;
    steps(6);
    QCOMPARE(button.image.format(), QImage::Format_RGB16);
    QImage expected(1, 1, QImage::Format_RGB16);
    // The masks drop the bits that 16-bit colour cannot hold: 0x21 becomes 0x20, 0x96 becomes 0x94
    // and 0xF3 becomes 0xF0. Passing the colour through an RGB16 image makes Qt widen both sides
    // in the same way.
    expected.setPixel(0, 0, qRgb(0x21 & 0xF8, 0x96 & 0xFC, 0xF3 & 0xF8));
    // x = 3 is close to the left edge, away from the label's text.
    QCOMPARE(button.image.pixelColor(3, 30), expected.pixelColor(0, 0));
}

void tst_LvglPort::kindWithoutPreviewMakesNoDisplay()
{
    // Three kinds that exist but have no preview, and a number that is no kind. The item still
    // reports the number it was given.
    for (int kind : {int(O_OLvgl::Text), int(O_OLvgl::Switch), int(O_OLvgl::LED), -1}) {
        O_OLvglPaintedSingleItem item(kind);
        QCOMPARE(item.kind(), kind);
        QVERIFY(!item.display());
        QCOMPARE(item.size(), QSizeF(0, 0));
    }
}

void tst_LvglPort::destroyedPreviewRemovesItsDisplay()
{
    auto item = std::make_unique<O_OLvglPaintedSingleItem>(O_OLvgl::Button);
    lv_disp_t* display = item->display();
    QVERIFY(displayRegistered(display));
    item.reset();
    QVERIFY(!displayRegistered(display));
    cnt = 0;
    // One handler run after the removal must get by without the preview's display.
    steps(6);
}

void tst_LvglPort::calendarDemoAnimatesOnTheGuiThread()
{
    // Supplies the display; without one there would be no active screen to put the calendar on.
    DisplayItem item;
    lv_obj_t* screen = lv_scr_act();
    QVERIFY(screen);
    lv_example_calendar_999();
    // Index -1 is the last child, here the calendar just created.
    lv_obj_t* calendar = lv_obj_get_child(screen, -1);
    QVERIFY(lv_obj_check_type(calendar, &lv_calendar_class));
    QCOMPARE(int(lv_calendar_get_today_date(calendar)->year), 2021);
    QCOMPARE(int(lv_calendar_get_today_date(calendar)->month), 2);
    QCOMPARE(int(lv_calendar_get_today_date(calendar)->day), 23);
    QCOMPARE(int(lv_calendar_get_showed_date(calendar)->month), 10);
    QCOMPARE(lv_calendar_get_highlighted_dates_num(calendar), uint16_t(3));
    QVERIFY(lv_obj_check_type(lv_obj_get_child(calendar, 0), &lv_calendar_header_dropdown_class));
    QCOMPARE(lv_obj_get_width(calendar), lv_coord_t(185));
    KTRY_VERIFY(lv_obj_get_width(calendar) < 185);
    // Width and height move in opposite directions with a constant sum: 185 wide goes with 345
    // high. The two reads belong together because the animation advances on this same thread,
    // between calls and not during them.
    QCOMPARE(lv_obj_get_width(calendar) + lv_obj_get_height(calendar), 530);
    auto timers = O_OLvgl::instance()->findChildren<QTimer*>();
    QVERIFY(std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->thread() == QThread::currentThread() && t->interval() == 10; }));
    // The animation ends with its calendar.
    const int before = timers.size();
    lv_obj_clean(screen);
    KTRY_COMPARE(O_OLvgl::instance()->findChildren<QTimer*>().size(), before - 1);
}

void tst_LvglPort::testWindowQuitsOnlyAsRoot()
{
    // The watch that makes a window's close end the program.
    const auto endsProgram = [](const QWindow& window) {
        return window.findChild<QObject*>(QStringLiteral("O_OMainWindowEnd"), Qt::FindDirectChildrenOnly) != nullptr;
    };
    TestWindow root;
    QCOMPARE(root.title(), QStringLiteral("触摸屏组态软件"));
    QCOMPARE(root.size(), QSize(1280, 720));
    QVERIFY(endsProgram(root));
    const auto previews = root.contentItem()->findChildren<O_OLvglPaintedSingleItem*>();
    QCOMPARE(previews.size(), 2);
    QCOMPARE(previews[0]->kind(), int(O_OLvgl::Slider));
    QCOMPARE(previews[1]->kind(), int(O_OLvgl::Button));
    root.show();
    // The two previews share the 1280 pixels less 6, which makes 637 each. The width is polled
    // because the layout may settle after show().
    KTRY_COMPARE(previews[0]->width(), (1280.0 - 6) / 2);
    QCOMPARE(previews[1]->width(), previews[0]->width());
    QCOMPARE(previews[0]->height(), 720.0);
    // The timer was null in the first case; with the window up the real clock is running. A case
    // that counts steps by hand therefore has to come before this one.
    QVERIFY(O_OLvgl::instance()->timer);
    // Declared after its parent, so it is destroyed first and detaches itself. In the reverse
    // order root would delete an object on the stack.
    TestWindow child(&root);
    QVERIFY(!endsProgram(child));
}

void tst_LvglPort::startTimerTwiceKeepsOneClock()
{
    O_OLvgl* lvgl = O_OLvgl::instance();
    // The clock may already be running from the window case, so the test compares the timer
    // between its own two calls and assumes nothing about the first.
    lvgl->startTimer();
    QTimer* timer = lvgl->timer;
    lvgl->startTimer();
    QCOMPARE(lvgl->timer, timer);
    QCOMPARE(timer->interval(), 10);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->parent(), lvgl);
    const uint32_t start = lv_tick_get();
    // The wait lets the event loop run, which the timer needs to tick. The unsigned difference
    // stays right even if the tick count wraps.
    KTRY_VERIFY(lv_tick_get() - start >= 60);
}

QTEST_MAIN(tst_LvglPort)
#include "tst_lvglport.moc"
