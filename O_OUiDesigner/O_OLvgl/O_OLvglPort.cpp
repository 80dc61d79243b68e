#include "O_OLvglPort.h"

#include "O_OLvglPaintedItem.h"

#include <QImage>

#include <deque>

lv_color_t buf_1[lvglMainWidth * lvglBufferLines];
lv_disp_draw_buf_t draw_buf_dsc_1;
lv_disp_drv_t disp_drv;
lv_disp_t* lv_disp = nullptr;
lv_indev_drv_t indev_drv;
lv_indev_t* lv_pointer = nullptr;
int touchpad_x = 0;
int touchpad_y = 0;
int touchpad_state = 0;
int touchpad_old_state = 0;
O_OLvglPaintedItem* lvglPaintedItem = nullptr;
int cnt = 0;

namespace {

// LVGL reads the pointer only when its handler runs, every 60 ms: a click
// quicker than that would fall between two reads. Every press and release
// is kept here until the read callback has handed it to LVGL.
struct PointerSample
{
    int x;
    int y;
    int state;
};

std::deque<PointerSample>& pendingTransitions()
{
    static std::deque<PointerSample> queue;
    return queue;
}

// Without a running clock nobody drains the queue: keep the newest only.
constexpr size_t maxPendingTransitions = 64;

} // namespace

lv_disp_t* init_disp()
{
    lv_disp_draw_buf_init(&draw_buf_dsc_1, buf_1, nullptr, lvglMainWidth * lvglBufferLines);
    lv_disp_drv_init(&disp_drv);
    disp_drv.hor_res = lvglMainWidth;
    disp_drv.ver_res = lvglMainHeight;
    disp_drv.flush_cb = disp_flush;
    disp_drv.draw_buf = &draw_buf_dsc_1;
    lv_disp = lv_disp_drv_register(&disp_drv);
    // A pointer registered for an earlier main display follows the new one.
    if (lv_pointer)
        indev_drv.disp = lv_disp;
    return lv_disp;
}

lv_indev_t* init_pointer()
{
    // One pointer for the process: registering the static driver twice would
    // read the mouse twice per round.
    if (lv_pointer)
        return lv_pointer;
    lv_indev_drv_init(&indev_drv);
    indev_drv.type = LV_INDEV_TYPE_POINTER;
    indev_drv.read_cb = touchpad_read;
    indev_drv.disp = lv_disp;
    lv_pointer = lv_indev_drv_register(&indev_drv);
    return lv_pointer;
}

void lvglCopyArea(QImage& image, const lv_area_t* area, const lv_color_t* pixels)
{
    const int width = area->x2 - area->x1 + 1;
    for (int y = area->y1; y <= area->y2; ++y, pixels += width) {
        if (y < 0 || y >= image.height())
            continue;
        const bool packed = image.format() == QImage::Format_RGB888;
        uchar* line = image.scanLine(y);
        for (int x = area->x1; x <= area->x2; ++x) {
            if (x < 0 || x >= image.width())
                continue;
            const uint16_t c = pixels[x - area->x1].full;
            const int red = (c >> 11) << 3;
            const int green = ((c >> 5) & 0x3F) << 2;
            const int blue = (c & 0x1F) << 3;
            if (packed) {
                uchar* p = line + 3 * x;
                p[0] = static_cast<uchar>(red);
                p[1] = static_cast<uchar>(green);
                p[2] = static_cast<uchar>(blue);
            } else {
                image.setPixel(x, y, qRgb(red, green, blue));
            }
        }
    }
}

void disp_flush(lv_disp_drv_t* driver, const lv_area_t* area, lv_color_t* pixels)
{
    const bool last = lv_disp_flush_is_last(driver);
    // Before the display item exists or after it is gone the pixels have
    // nowhere to go: only tell LVGL they are taken.
    if (O_OLvglPaintedItem* item = lvglPaintedItem) {
        lvglCopyArea(item->image, area, pixels);
        if (last)
            item->update();
    }
    lv_disp_flush_ready(driver);
}

void lv_integr_update_pointer(int x, int y, int state)
{
    std::deque<PointerSample>& queue = pendingTransitions();
    const int lastState = queue.empty() ? touchpad_state : queue.back().state;
    if (state != lastState) {
        if (queue.size() >= maxPendingTransitions)
            queue.pop_front();
        queue.push_back({x, y, state});
    }
    touchpad_x = x;
    touchpad_y = y;
    touchpad_state = state;
}

void lv_integr_reset_pointer()
{
    pendingTransitions().clear();
}

void touchpad_read(lv_indev_drv_t*, lv_indev_data_t* data)
{
    std::deque<PointerSample>& queue = pendingTransitions();
    PointerSample sample{touchpad_x, touchpad_y, touchpad_state};
    if (!queue.empty()) {
        sample = queue.front();
        queue.pop_front();
    }
    data->point.x = static_cast<lv_coord_t>(sample.x);
    data->point.y = static_cast<lv_coord_t>(sample.y);
    data->state = sample.state ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
    data->continue_reading = !queue.empty();
    if (sample.state != touchpad_old_state)
        touchpad_old_state = sample.state;
}

void lv_integr_timer()
{
    lv_tick_inc(10);
    if (cnt > 4) {
        cnt = 0;
        lv_timer_handler();
    } else {
        ++cnt;
    }
}

lv_indev_t* lv_integr_run()
{
    if (!lv_disp)
        init_disp();
    return init_pointer();
}
