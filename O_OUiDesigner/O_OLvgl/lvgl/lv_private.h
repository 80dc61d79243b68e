#pragma once
// Internal records of our LVGL layer, shared by its sources only.

#include "lvgl.h"

#include <string>
#include <vector>

struct lv_event_dsc_t
{
    lv_event_cb_t cb;
    lv_event_code_t filter;
    void* user_data;
};

struct lv_calendar_data_t
{
    lv_calendar_date_t today{2020, 1, 1};
    lv_calendar_date_t showed{2020, 1, 1};
    lv_calendar_date_t* highlighted = nullptr;
    uint16_t highlightedCount = 0;
    int pressedDay = 0; // 0: none
};

struct _lv_obj_t
{
    const lv_obj_class_t* cls = &lv_obj_class;
    lv_obj_t* parent = nullptr;
    lv_disp_t* disp = nullptr; // screens only
    std::vector<lv_obj_t*> children;

    // Position relative to the parent as given, resolved by `align`.
    lv_coord_t x = 0;
    lv_coord_t y = 0;
    lv_coord_t w = 100;
    lv_coord_t h = 100;
    bool wContent = false;
    bool hContent = false;
    lv_align_t align = LV_ALIGN_TOP_LEFT;

    std::vector<lv_style_t*> styles;
    lv_style_t local{0, 0, {}};
    lv_style_t localIndicator{0, 0, {}};

    std::vector<lv_event_dsc_t> events;
    void* userData = nullptr;
    lv_obj_flag_t flags = LV_OBJ_FLAG_CLICKABLE;
    lv_state_t state = LV_STATE_DEFAULT;
    bool deleting = false;

    // Widget data.
    std::string text;        // label, UTF-8
    std::u32string glyphs;   // label, decoded
    int32_t min = 0, max = 100, value = 0; // slider
    lv_color_t ledColor{};
    uint8_t bright = 255;
    lv_calendar_data_t* calendar = nullptr;
};

struct _lv_disp_t
{
    lv_disp_drv_t* driver = nullptr;
    lv_obj_t* screen = nullptr;
    bool dirty = true;
    uint32_t lastRefresh = 0;
};

struct _lv_indev_t
{
    lv_indev_drv_t* driver = nullptr;
    uint32_t lastRead = 0;
    lv_point_t point{0, 0};
    bool pressed = false;
    lv_obj_t* active = nullptr; // the object being pressed
};

struct _lv_event_t
{
    lv_obj_t* target;
    lv_obj_t* current;
    lv_event_code_t code;
    void* userData;
    void* param;
};

namespace lvglcore {
constexpr uint32_t refreshPeriod = 30; // ms between display refreshes
constexpr uint32_t readPeriod = 30;    // ms between pointer reads

bool isBoundTo(const lv_obj_t* obj, const lv_disp_t* disp);
lv_disp_t* displayOf(const lv_obj_t* obj);
// Called when an object goes: input devices let go of it.
void forgetObject(const lv_obj_t* obj);
lv_obj_t* newObject(lv_obj_t* parent, const lv_obj_class_t* cls);
// Topmost clickable object under the point on the screen.
lv_obj_t* hitTest(lv_obj_t* screen, lv_point_t point);
} // namespace lvglcore

namespace lvgldraw {
// A band of the display being rendered: `buf` holds area's pixels row by row.
struct Band
{
    lv_color_t* buf;
    lv_area_t area;
};
void fillRect(const Band& band, const lv_area_t& rect, lv_coord_t radius, lv_color_t color);
void strokeRect(const Band& band, const lv_area_t& rect, lv_coord_t radius, lv_coord_t width, lv_color_t color);
// Text with its top-left corner at (x, y), clipped to `clip` and the band.
void text(const Band& band, const lv_area_t& clip, lv_coord_t x, lv_coord_t y, const std::u32string& glyphs,
          lv_color_t color);
lv_coord_t textWidth(const std::u32string& glyphs);
lv_coord_t lineHeight();
std::u32string decodeUtf8(const std::string& text);
lv_color_t mix(lv_color_t front, lv_color_t back, uint8_t alpha);
} // namespace lvgldraw

namespace lvglwidgets {
void drawObject(const lvgldraw::Band& band, lv_obj_t* obj);
// What a press, a move while pressed and a release do to the widget.
void pressed(lv_obj_t* obj, lv_point_t point);
void pressing(lv_obj_t* obj, lv_point_t point);
void released(lv_obj_t* obj, lv_point_t point, bool inside);
void destroy(lv_obj_t* obj);
lv_coord_t contentWidth(const lv_obj_t* obj);
lv_coord_t contentHeight(const lv_obj_t* obj);
} // namespace lvglwidgets

namespace lvglstyle {
constexpr uint32_t radiusSet = 1u << 0;
constexpr uint32_t bgColorSet = 1u << 1;
} // namespace lvglstyle

namespace lvglwidgets {
// The theme's values where no style sets one.
lv_color_t defaultBgColor(const lv_obj_t* obj, lv_part_t part);
lv_coord_t defaultRadius(const lv_obj_t* obj, lv_part_t part);
} // namespace lvglwidgets
