/*
 * Runs LVGL without hardware: the constructor registers a display and a pointer whose drivers
 * carry the fixture in user_data, and the static callbacks get back to it through that. A test
 * queues samples, calls runHandler, and LVGL then calls read and flush from its timers; the
 * results are in flushes, frame and reads. LVGL keeps pointers into the fixture, so it must stay
 * at one address while registered. LvglEventLog is separate and hooks onto single objects.
 */
#pragma once
// A display of the LVGL layer for tests: it keeps every flush (area, last
// flag) and the whole frame the flushes wrote, and a pointer whose samples
// the test queues. Removed again when the fixture goes.

#include "lvgl.h"

#include <QList>
#include <QPoint>
#include <QVector>

#include <deque>
#include <memory>

struct LvglTestDisplay
{
    struct Flush
    {
        lv_area_t area;
        bool last;
    };
    struct Sample
    {
        QPoint point;
        bool pressed;
    };

    LvglTestDisplay(int width, int height, int bufferPixels)
        : buffer(static_cast<size_t>(bufferPixels)), frame(width * height)
    {
        lv_init();
        // The size counts pixels, not bytes. With a buffer smaller than the screen LVGL draws in
        // strips: 1000 pixels on a 100 by 40 screen give four flushes of 10 rows for a full
        // redraw.
        lv_disp_draw_buf_init(&drawBuf, buffer.data(), nullptr, static_cast<uint32_t>(bufferPixels));
        lv_disp_drv_init(&driver);
        driver.hor_res = static_cast<lv_coord_t>(width);
        driver.ver_res = static_cast<lv_coord_t>(height);
        driver.flush_cb = &LvglTestDisplay::flush;
        driver.draw_buf = &drawBuf;
        driver.user_data = this;
        disp = lv_disp_drv_register(&driver);
        lv_indev_drv_init(&pointerDriver);
        pointerDriver.type = LV_INDEV_TYPE_POINTER;
        pointerDriver.read_cb = &LvglTestDisplay::read;
        pointerDriver.disp = disp;
        pointerDriver.user_data = this;
        pointer = lv_indev_drv_register(&pointerDriver);
    }
    ~LvglTestDisplay()
    {
        // The pointer goes first, as its driver refers to the display.
        lv_indev_delete(pointer);
        lv_disp_remove(disp);
    }

    lv_obj_t* screen() const { return lv_disp_get_scr_act(disp); }
    // Advances LVGL's clock past both periods and runs the handler once.
    void runHandler()
    {
        lv_tick_inc(60);
        lv_timer_handler();
    }
    void press(int x, int y) { samples.push_back({QPoint(x, y), true}); }
    void release(int x, int y) { samples.push_back({QPoint(x, y), false}); }
    void click(int x, int y)
    {
        press(x, y);
        release(x, y);
    }
    uint16_t pixel(int x, int y) const { return frame[y * driver.hor_res + x]; }

    static void flush(lv_disp_drv_t* drv, const lv_area_t* area, lv_color_t* pixels)
    {
        auto* self = static_cast<LvglTestDisplay*>(drv->user_data);
        self->flushes.append({*area, lv_disp_flush_is_last(drv)});
        // The pixels are packed to the area's width, not the screen's. For an area from (10, 5) to
        // (19, 8) on a 100 wide screen, (12, 6) is read at 1 * 10 + 2 = 12 and stored at 612.
        const int w = area->x2 - area->x1 + 1;
        for (int y = area->y1; y <= area->y2; ++y) {
            for (int x = area->x1; x <= area->x2; ++x)
                self->frame[y * drv->hor_res + x] = pixels[(y - area->y1) * w + (x - area->x1)].full;
        }
        // Only after the copy: this hands the buffer back to LVGL, which draws the next strip into
        // it.
        lv_disp_flush_ready(drv);
    }
    // One queued sample per call, as a driver that queues its transitions.
    static void read(lv_indev_drv_t* drv, lv_indev_data_t* data)
    {
        auto* self = static_cast<LvglTestDisplay*>(drv->user_data);
        ++self->reads;
        if (self->samples.empty())
            return;
        const Sample sample = self->samples.front();
        self->samples.pop_front();
        data->point = {static_cast<lv_coord_t>(sample.point.x()), static_cast<lv_coord_t>(sample.point.y())};
        data->state = sample.pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
        // Makes LVGL read again in the same run, so one runHandler takes both halves of a click.
        data->continue_reading = !self->samples.empty();
    }

    std::vector<lv_color_t> buffer;
    lv_disp_draw_buf_t drawBuf;
    lv_disp_drv_t driver;
    lv_disp_t* disp = nullptr;
    lv_indev_drv_t pointerDriver;
    lv_indev_t* pointer = nullptr;
    QList<Flush> flushes;
    // Row by row from the top left, zero at first; a partial flush leaves the rest as it was.
    QVector<uint16_t> frame;
    std::deque<Sample> samples;
    // Counts calls with an empty queue too.
    int reads = 0;
};

// Counts the events an object receives, by code.
struct LvglEventLog
{
    static void record(lv_event_t* e)
    {
        static_cast<LvglEventLog*>(lv_event_get_user_data(e))->codes.append(lv_event_get_code(e));
    }
    // The log must outlive the object's events, since LVGL holds its address. Attached to several
    // objects, it mixes their codes.
    void attach(lv_obj_t* obj) { lv_obj_add_event_cb(obj, &LvglEventLog::record, LV_EVENT_ALL, this); }
    int count(lv_event_code_t code) const { return codes.count(code); }
    QList<int> codes;
};
