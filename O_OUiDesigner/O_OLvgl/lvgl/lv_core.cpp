// Clock, displays, input devices and the refresh in bands.

#include "lv_private.h"

#include <algorithm>
#include <cstdio>

namespace {

// Process-wide and without a lock, so all calls into this code have to come from one thread.
struct CoreState
{
    bool initialized = false;
    uint32_t tick = 0;
    std::vector<lv_disp_t*> displays; // in registration order
    // The first display registered; when it is removed, the oldest remaining one takes its place.
    lv_disp_t* defaultDisp = nullptr;
    std::vector<lv_indev_t*> indevs;
};

CoreState& core()
{
    static CoreState state;
    return state;
}

// Redraws the whole screen, since dirty is a single flag and no changed areas are kept. Each band
// is drawn into the same buffer, so flush_cb must have copied the pixels by the time it returns.
void refreshDisplay(lv_disp_t* disp)
{
    lv_disp_drv_t* drv = disp->driver;
    lv_disp_draw_buf_t* drawBuf = drv->draw_buf;
    // Cleared before drawing, so that an invalidation made by the flush callback asks for another
    // refresh instead of being lost.
    disp->dirty = false;
    if (!drawBuf || !drawBuf->buf1 || !drv->flush_cb || drv->hor_res <= 0 || drv->ver_res <= 0)
        return;
    // The main display has 8000 pixels for a width of 800: 10 lines a band, 48 bands for 480
    // lines.
    const int lines = static_cast<int>(drawBuf->size / static_cast<uint32_t>(drv->hor_res));
    if (lines < 1) {
        std::fprintf(stderr, "lvgl: draw buffer of %u pixels holds no line of %d\n", drawBuf->size, drv->hor_res);
        return;
    }
    auto* pixels = static_cast<lv_color_t*>(drawBuf->buf1);
    for (int y = 0; y < drv->ver_res; y += lines) {
        // Inclusive, and cut at the bottom: a height of 25 with 10 lines a band gives 0-9, 10-19
        // and 20-24.
        const int y2 = std::min<int>(y + lines, drv->ver_res) - 1;
        lvgldraw::Band band{pixels, {0, static_cast<lv_coord_t>(y), static_cast<lv_coord_t>(drv->hor_res - 1),
                                     static_cast<lv_coord_t>(y2)}};
        if (disp->screen)
            lvglwidgets::drawObject(band, disp->screen);
        drawBuf->flushing = 1;
        // Set before the callback, because lv_disp_flush_is_last reads it from inside.
        drawBuf->flushing_last = y2 == drv->ver_res - 1;
        drv->flush_cb(drv, &band.area, pixels);
        // The flush may have removed this display (its owner went away).
        if (std::find(core().displays.begin(), core().displays.end(), disp) == core().displays.end())
            return;
        drawBuf->flushing = 0;
    }
    drawBuf->flushing_last = 0;
}

// Compares the sample with indev->pressed to tell press, hold and release apart. The object hit at
// the press stays the target until the release, even when the pointer leaves it; the click events
// are sent only if the release is inside it.
void sendPointerEvents(lv_indev_t* indev, const lv_indev_data_t& data)
{
    const bool pressedNow = data.state == LV_INDEV_STATE_PRESSED;
    indev->point = data.point;
    if (pressedNow && !indev->pressed) {
        indev->pressed = true;
        lv_disp_t* disp = indev->driver->disp ? indev->driver->disp : lv_disp_get_default();
        lv_obj_t* screen = disp ? disp->screen : nullptr;
        indev->active = screen ? lvglcore::hitTest(screen, data.point) : nullptr;
        if (indev->active) {
            lv_obj_t* obj = indev->active;
            lv_obj_add_state(obj, LV_STATE_PRESSED);
            lvglwidgets::pressed(obj, data.point);
            // The widget's own handling may delete the object; forgetObject then clears active,
            // and obj must not be used any more.
            if (indev->active)
                lv_event_send(obj, LV_EVENT_PRESSED, indev);
        }
    } else if (pressedNow) {
        if (indev->active) {
            lvglwidgets::pressing(indev->active, data.point);
            if (indev->active)
                lv_event_send(indev->active, LV_EVENT_PRESSING, indev);
        }
    } else if (indev->pressed) {
        indev->pressed = false;
        lv_obj_t* obj = indev->active;
        // Cleared before the events go out, so active no longer tells whether obj was deleted; the
        // steps below ask lv_obj_is_valid instead.
        indev->active = nullptr;
        if (obj) {
            lv_area_t coords;
            lv_obj_get_coords(obj, &coords);
            const bool inside = data.point.x >= coords.x1 && data.point.x <= coords.x2 && data.point.y >= coords.y1
                                && data.point.y <= coords.y2;
            lv_obj_clear_state(obj, LV_STATE_PRESSED);
            // Each step may delete the object (an event callback cleaning
            // the screen): stop at once when it is gone.
            lv_event_send(obj, LV_EVENT_RELEASED, indev);
            if (lv_obj_is_valid(obj))
                lvglwidgets::released(obj, data.point, inside);
            if (inside && lv_obj_is_valid(obj))
                lv_event_send(obj, LV_EVENT_SHORT_CLICKED, indev);
            if (inside && lv_obj_is_valid(obj))
                lv_event_send(obj, LV_EVENT_CLICKED, indev);
        }
    }
}

// A read callback that keeps asking to be called again is cut off here, so
// a faulty driver cannot hang the GUI thread.
constexpr int maxReadsPerPoll = 64;

void readIndev(lv_indev_t* indev)
{
    if (!indev->driver->read_cb)
        return;
    for (int i = 0; i < maxReadsPerPoll; ++i) {
        lv_indev_data_t data{};
        // Starts from the last known state, so a callback that writes nothing causes no press or
        // release.
        data.point = indev->point;
        data.state = indev->pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
        indev->driver->read_cb(indev->driver, &data);
        if (indev->driver->type == LV_INDEV_TYPE_POINTER)
            sendPointerEvents(indev, data);
        // Lets one poll deliver a whole backlog, such as the press and release of a quick click
        // that touchpad_read hands out one at a time.
        if (!data.continue_reading)
            break;
    }
}

} // namespace

lv_color_t lv_color_make(uint8_t r, uint8_t g, uint8_t b)
{
    lv_color_t color;
    // Packs to RGB565 by dropping low bits: 0xFF, 0x80, 0x40 become 0xF800, 0x0400 and 0x0008,
    // together 0xFC08.
    color.full = static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    return color;
}

lv_color_t lv_color_hex(uint32_t c)
{
    // Takes 0xRRGGBB; each cast keeps the low byte, so bits above the red are ignored.
    return lv_color_make(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
}

void lv_init(void)
{
    // Until this is set lv_timer_handler returns without reading input or drawing.
    core().initialized = true;
}

bool lv_is_initialized(void)
{
    return core().initialized;
}

void lv_tick_inc(uint32_t tick_period)
{
    core().tick += tick_period;
}

uint32_t lv_tick_get(void)
{
    return core().tick;
}

uint32_t lv_timer_handler(void)
{
    CoreState& state = core();
    if (!state.initialized)
        return 1;
    // Input first, so what it changes is drawn in the same round. Copies: a
    // callback may register or remove devices and displays.
    const std::vector<lv_indev_t*> indevs = state.indevs;
    for (lv_indev_t* indev : indevs) {
        // An earlier callback may have deleted this device, so its pointer is looked up in the
        // live list before it is used.
        if (std::find(state.indevs.begin(), state.indevs.end(), indev) == state.indevs.end())
            continue;
        // Unsigned subtraction stays right when the tick wraps: tick 5 and lastRead 0xFFFFFFFB
        // give 10.
        if (state.tick - indev->lastRead < lvglcore::readPeriod)
            continue;
        indev->lastRead = state.tick;
        readIndev(indev);
    }
    const std::vector<lv_disp_t*> displays = state.displays;
    for (lv_disp_t* disp : displays) {
        if (std::find(state.displays.begin(), state.displays.end(), disp) == state.displays.end())
            continue;
        if (state.tick - disp->lastRefresh < lvglcore::refreshPeriod)
            continue;
        disp->lastRefresh = state.tick;
        if (disp->dirty)
            refreshDisplay(disp);
    }
    return lvglcore::refreshPeriod;
}

void lv_disp_draw_buf_init(lv_disp_draw_buf_t* draw_buf, void* buf1, void* buf2, uint32_t size_in_px_cnt)
{
    *draw_buf = lv_disp_draw_buf_t{};
    draw_buf->buf1 = buf1;
    draw_buf->buf2 = buf2;
    // Counted in pixels, not bytes; refreshDisplay divides it by the width to get whole lines.
    draw_buf->size = size_in_px_cnt;
}

void lv_disp_drv_init(lv_disp_drv_t* driver)
{
    *driver = lv_disp_drv_t{};
    driver->hor_res = 320;
    driver->ver_res = 240;
}

// Keeps the driver by pointer: it belongs to the caller and must outlive the display, as must its
// draw buffer.
lv_disp_t* lv_disp_drv_register(lv_disp_drv_t* driver)
{
    CoreState& state = core();
    auto* disp = new lv_disp_t;
    disp->driver = driver;
    // The first refresh comes one full period after registration at the earliest.
    disp->lastRefresh = state.tick;
    state.displays.push_back(disp);
    if (!state.defaultDisp)
        state.defaultDisp = disp;
    disp->screen = lvglcore::newObject(nullptr, &lv_obj_class);
    // Only the screen gets its display set here; displayOf finds it for the other objects by
    // climbing to the screen.
    disp->screen->disp = disp;
    disp->screen->w = driver->hor_res;
    disp->screen->h = driver->ver_res;
    lv_obj_set_style_bg_color(disp->screen, lv_color_hex(0xFFFFFF), LV_PART_MAIN);
    return disp;
}

void lv_disp_remove(lv_disp_t* disp)
{
    CoreState& state = core();
    auto it = std::find(state.displays.begin(), state.displays.end(), disp);
    // A null, unknown or already removed display is ignored.
    if (!disp || it == state.displays.end())
        return;
    // Input devices are detached while the screen still exists, since isBoundTo climbs the object
    // tree to find the display.
    for (lv_indev_t* indev : state.indevs) {
        if (indev->driver->disp == disp)
            indev->driver->disp = nullptr;
        if (indev->active && lvglcore::isBoundTo(indev->active, disp))
            indev->active = nullptr;
    }
    state.displays.erase(it);
    if (state.defaultDisp == disp)
        state.defaultDisp = state.displays.empty() ? nullptr : state.displays.front();
    lv_obj_t* screen = disp->screen;
    // Detached before the deletion, so that code run by it cannot reach the dying screen through
    // the display.
    disp->screen = nullptr;
    if (screen)
        lv_obj_del(screen);
    // The driver and its buffers are left alone; their owner may release them from here on.
    delete disp;
}

bool lv_disp_flush_is_last(lv_disp_drv_t* disp_drv)
{
    return disp_drv && disp_drv->draw_buf && disp_drv->draw_buf->flushing_last;
}

void lv_disp_flush_ready(lv_disp_drv_t* disp_drv)
{
    if (disp_drv && disp_drv->draw_buf) {
        disp_drv->draw_buf->flushing = 0;
    }
}

lv_disp_t* lv_disp_get_default(void)
{
    return core().defaultDisp;
}

// Walks the displays in registration order: null gives the first, and the last or an unknown one
// gives null.
lv_disp_t* lv_disp_get_next(lv_disp_t* disp)
{
    const std::vector<lv_disp_t*>& displays = core().displays;
    if (!disp)
        return displays.empty() ? nullptr : displays.front();
    auto it = std::find(displays.begin(), displays.end(), disp);
    if (it == displays.end() || ++it == displays.end())
        return nullptr;
    return *it;
}

lv_disp_drv_t* lv_disp_get_drv(lv_disp_t* disp)
{
    return disp ? disp->driver : nullptr;
}

lv_obj_t* lv_disp_get_scr_act(lv_disp_t* disp)
{
    if (!disp)
        disp = lv_disp_get_default();
    return disp ? disp->screen : nullptr;
}

lv_obj_t* lv_scr_act(void)
{
    return lv_disp_get_scr_act(nullptr);
}

void lv_disp_invalidate(lv_disp_t* disp)
{
    // Only marks the display; the drawing happens in a later lv_timer_handler round.
    if (disp)
        disp->dirty = true;
}

void lv_indev_drv_init(lv_indev_drv_t* driver)
{
    *driver = lv_indev_drv_t{};
}

lv_indev_t* lv_indev_drv_register(lv_indev_drv_t* driver)
{
    CoreState& state = core();
    // If no display exists yet this stays null, and sendPointerEvents looks up the default one at
    // each press.
    if (!driver->disp)
        driver->disp = state.defaultDisp;
    auto* indev = new lv_indev_t;
    // Kept by pointer, so changing the driver's disp later, as init_disp does, redirects the
    // device at once.
    indev->driver = driver;
    indev->lastRead = state.tick;
    state.indevs.push_back(indev);
    return indev;
}

void lv_indev_delete(lv_indev_t* indev)
{
    std::vector<lv_indev_t*>& indevs = core().indevs;
    auto it = std::find(indevs.begin(), indevs.end(), indev);
    if (it == indevs.end())
        return;
    // Out of the list before the delete, so the lookup in lv_timer_handler skips a device removed
    // during the round.
    indevs.erase(it);
    delete indev;
}

namespace lvglcore {

lv_disp_t* displayOf(const lv_obj_t* obj)
{
    while (obj && obj->parent)
        obj = obj->parent;
    return obj ? obj->disp : nullptr;
}

bool isBoundTo(const lv_obj_t* obj, const lv_disp_t* disp)
{
    return displayOf(obj) == disp;
}

// Compares this exact object, not its children, so each deleted object needs its own call.
void forgetObject(const lv_obj_t* obj)
{
    for (lv_indev_t* indev : core().indevs) {
        if (indev->active == obj)
            indev->active = nullptr;
    }
}

} // namespace lvglcore
