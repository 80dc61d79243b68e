#pragma once
// The part of the LVGL 8.3 interface that the screen previews and the
// simulator use, implemented here: an object tree with styles and events,
// the widgets those screens need, displays rendered in bands into RGB565
// draw buffers and a pointer input device. Colour depth 16, no byte swap.
// Everything runs on one thread (the GUI thread); nothing here locks.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LV_COLOR_DEPTH 16
#define LV_COLOR_16_SWAP 0

typedef int16_t lv_coord_t;
typedef uint8_t lv_res_t;
enum { LV_RES_INV = 0, LV_RES_OK = 1 };

#define LV_RADIUS_CIRCLE 0x7FFF
#define LV_SIZE_CONTENT 0x7FFE

typedef struct {
    lv_coord_t x1;
    lv_coord_t y1;
    lv_coord_t x2;
    lv_coord_t y2;
} lv_area_t;

typedef struct {
    lv_coord_t x;
    lv_coord_t y;
} lv_point_t;

// RGB565 with red in the top bits; stored low byte first.
typedef union {
    struct {
        uint16_t blue : 5;
        uint16_t green : 6;
        uint16_t red : 5;
    } ch;
    uint16_t full;
} lv_color_t;

lv_color_t lv_color_make(uint8_t r, uint8_t g, uint8_t b);
lv_color_t lv_color_hex(uint32_t c);

/* Core and clock */
void lv_init(void);
bool lv_is_initialized(void);
void lv_tick_inc(uint32_t tick_period);
uint32_t lv_tick_get(void);
// Runs what is due: reads the input devices, then refreshes the displays
// that have something to draw. Returns the time until the next is due.
uint32_t lv_timer_handler(void);

/* Displays */
typedef struct _lv_disp_draw_buf_t {
    void* buf1;
    void* buf2;
    uint32_t size; // pixels
    volatile int flushing;
    volatile int flushing_last;
} lv_disp_draw_buf_t;

struct _lv_disp_drv_t;
typedef struct _lv_disp_t lv_disp_t;
typedef void (*lv_disp_flush_cb_t)(struct _lv_disp_drv_t* disp_drv, const lv_area_t* area, lv_color_t* color_p);

typedef struct _lv_disp_drv_t {
    lv_coord_t hor_res;
    lv_coord_t ver_res;
    lv_disp_draw_buf_t* draw_buf;
    lv_disp_flush_cb_t flush_cb;
    void* user_data;
} lv_disp_drv_t;

void lv_disp_draw_buf_init(lv_disp_draw_buf_t* draw_buf, void* buf1, void* buf2, uint32_t size_in_px_cnt);
void lv_disp_drv_init(lv_disp_drv_t* driver);
// The driver is kept by pointer, as LVGL does: it must outlive the display.
lv_disp_t* lv_disp_drv_register(lv_disp_drv_t* driver);
// Deletes the display's screens and forgets it; null is ignored.
void lv_disp_remove(lv_disp_t* disp);
bool lv_disp_flush_is_last(lv_disp_drv_t* disp_drv);
void lv_disp_flush_ready(lv_disp_drv_t* disp_drv);
lv_disp_t* lv_disp_get_default(void);
lv_disp_t* lv_disp_get_next(lv_disp_t* disp);
lv_disp_drv_t* lv_disp_get_drv(lv_disp_t* disp);

struct _lv_obj_t;
typedef struct _lv_obj_t lv_obj_t;
lv_obj_t* lv_disp_get_scr_act(lv_disp_t* disp);
lv_obj_t* lv_scr_act(void);
// Marks the whole display to be drawn again at the next refresh.
void lv_disp_invalidate(lv_disp_t* disp);

/* Input devices */
typedef enum {
    LV_INDEV_TYPE_NONE = 0,
    LV_INDEV_TYPE_POINTER,
    LV_INDEV_TYPE_KEYPAD,
    LV_INDEV_TYPE_BUTTON,
    LV_INDEV_TYPE_ENCODER,
} lv_indev_type_t;

typedef enum { LV_INDEV_STATE_RELEASED = 0, LV_INDEV_STATE_PRESSED } lv_indev_state_t;

typedef struct {
    lv_point_t point;
    uint32_t key;
    uint32_t btn_id;
    int16_t enc_diff;
    lv_indev_state_t state;
    // Set by the read callback when it has more to report at once.
    bool continue_reading;
} lv_indev_data_t;

typedef struct _lv_indev_drv_t {
    lv_indev_type_t type;
    void (*read_cb)(struct _lv_indev_drv_t* indev_drv, lv_indev_data_t* data);
    lv_disp_t* disp; // null: the default display at registration
    void* user_data;
} lv_indev_drv_t;

typedef struct _lv_indev_t lv_indev_t;
void lv_indev_drv_init(lv_indev_drv_t* driver);
lv_indev_t* lv_indev_drv_register(lv_indev_drv_t* driver);
void lv_indev_delete(lv_indev_t* indev);

/* Objects */
typedef struct _lv_obj_class_t {
    const struct _lv_obj_class_t* base_class;
    const char* name;
} lv_obj_class_t;

extern const lv_obj_class_t lv_obj_class;
extern const lv_obj_class_t lv_btn_class;
extern const lv_obj_class_t lv_label_class;
extern const lv_obj_class_t lv_slider_class;
extern const lv_obj_class_t lv_switch_class;
extern const lv_obj_class_t lv_led_class;
extern const lv_obj_class_t lv_calendar_class;
extern const lv_obj_class_t lv_calendar_header_dropdown_class;

typedef uint8_t lv_align_t;
enum {
    LV_ALIGN_DEFAULT = 0,
    LV_ALIGN_TOP_LEFT,
    LV_ALIGN_TOP_MID,
    LV_ALIGN_TOP_RIGHT,
    LV_ALIGN_BOTTOM_LEFT,
    LV_ALIGN_BOTTOM_MID,
    LV_ALIGN_BOTTOM_RIGHT,
    LV_ALIGN_LEFT_MID,
    LV_ALIGN_RIGHT_MID,
    LV_ALIGN_CENTER,
    LV_ALIGN_OUT_TOP_LEFT,
    LV_ALIGN_OUT_TOP_MID,
    LV_ALIGN_OUT_TOP_RIGHT,
    LV_ALIGN_OUT_BOTTOM_LEFT,
    LV_ALIGN_OUT_BOTTOM_MID,
    LV_ALIGN_OUT_BOTTOM_RIGHT,
};

typedef uint32_t lv_part_t;
typedef uint32_t lv_state_t;
typedef uint32_t lv_style_selector_t;
enum {
    LV_PART_MAIN = 0x000000,
    LV_PART_INDICATOR = 0x020000,
    LV_PART_KNOB = 0x030000,
};
enum {
    LV_STATE_DEFAULT = 0x0000,
    LV_STATE_CHECKED = 0x0001,
    LV_STATE_PRESSED = 0x0020,
};

typedef uint32_t lv_obj_flag_t;
enum {
    LV_OBJ_FLAG_HIDDEN = 1u << 0,
    LV_OBJ_FLAG_CLICKABLE = 1u << 1,
};

lv_obj_t* lv_obj_create(lv_obj_t* parent);
void lv_obj_del(lv_obj_t* obj);
void lv_obj_clean(lv_obj_t* obj);
lv_obj_t* lv_obj_get_parent(const lv_obj_t* obj);
lv_obj_t* lv_obj_get_screen(const lv_obj_t* obj);
uint32_t lv_obj_get_child_cnt(const lv_obj_t* obj);
lv_obj_t* lv_obj_get_child(const lv_obj_t* obj, int32_t id);
const lv_obj_class_t* lv_obj_get_class(const lv_obj_t* obj);
bool lv_obj_check_type(const lv_obj_t* obj, const lv_obj_class_t* class_p);
bool lv_obj_is_valid(const lv_obj_t* obj);

void lv_obj_set_pos(lv_obj_t* obj, lv_coord_t x, lv_coord_t y);
void lv_obj_set_x(lv_obj_t* obj, lv_coord_t x);
void lv_obj_set_y(lv_obj_t* obj, lv_coord_t y);
void lv_obj_set_size(lv_obj_t* obj, lv_coord_t w, lv_coord_t h);
void lv_obj_set_width(lv_obj_t* obj, lv_coord_t w);
void lv_obj_set_height(lv_obj_t* obj, lv_coord_t h);
void lv_obj_align(lv_obj_t* obj, lv_align_t align, lv_coord_t x_ofs, lv_coord_t y_ofs);
void lv_obj_align_to(lv_obj_t* obj, const lv_obj_t* base, lv_align_t align, lv_coord_t x_ofs, lv_coord_t y_ofs);
void lv_obj_center(lv_obj_t* obj);
// Position relative to the parent, and size, as drawn.
lv_coord_t lv_obj_get_x(const lv_obj_t* obj);
lv_coord_t lv_obj_get_y(const lv_obj_t* obj);
lv_coord_t lv_obj_get_width(const lv_obj_t* obj);
lv_coord_t lv_obj_get_height(const lv_obj_t* obj);
// Absolute display coordinates.
void lv_obj_get_coords(const lv_obj_t* obj, lv_area_t* coords);

void lv_obj_add_flag(lv_obj_t* obj, lv_obj_flag_t f);
void lv_obj_clear_flag(lv_obj_t* obj, lv_obj_flag_t f);
bool lv_obj_has_flag(const lv_obj_t* obj, lv_obj_flag_t f);
void lv_obj_add_state(lv_obj_t* obj, lv_state_t state);
void lv_obj_clear_state(lv_obj_t* obj, lv_state_t state);
bool lv_obj_has_state(const lv_obj_t* obj, lv_state_t state);

void lv_obj_set_user_data(lv_obj_t* obj, void* user_data);
void* lv_obj_get_user_data(const lv_obj_t* obj);
void lv_obj_invalidate(const lv_obj_t* obj);

/* Styles */
typedef struct {
    uint32_t set; // which of the values below are set
    lv_coord_t radius;
    lv_color_t bg_color;
} lv_style_t;

void lv_style_init(lv_style_t* style);
void lv_style_reset(lv_style_t* style);
void lv_style_set_radius(lv_style_t* style, lv_coord_t value);
void lv_style_set_bg_color(lv_style_t* style, lv_color_t value);
void lv_obj_add_style(lv_obj_t* obj, lv_style_t* style, lv_style_selector_t selector);
void lv_obj_remove_style_all(lv_obj_t* obj);
void lv_obj_set_style_bg_color(lv_obj_t* obj, lv_color_t value, lv_style_selector_t selector);
void lv_obj_set_style_radius(lv_obj_t* obj, lv_coord_t value, lv_style_selector_t selector);
lv_color_t lv_obj_get_style_bg_color(const lv_obj_t* obj, lv_part_t part);
lv_coord_t lv_obj_get_style_radius(const lv_obj_t* obj, lv_part_t part);

/* Events */
typedef enum {
    LV_EVENT_ALL = 0,
    LV_EVENT_PRESSED,
    LV_EVENT_PRESSING,
    LV_EVENT_PRESS_LOST,
    LV_EVENT_SHORT_CLICKED,
    LV_EVENT_LONG_PRESSED,
    LV_EVENT_LONG_PRESSED_REPEAT,
    LV_EVENT_CLICKED,
    LV_EVENT_RELEASED,
    LV_EVENT_VALUE_CHANGED = 28,
    LV_EVENT_DELETE = 33,
} lv_event_code_t;

typedef struct _lv_event_t lv_event_t;
typedef void (*lv_event_cb_t)(lv_event_t* e);

void lv_obj_add_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb, lv_event_code_t filter, void* user_data);
lv_res_t lv_event_send(lv_obj_t* obj, lv_event_code_t event_code, void* param);
lv_event_code_t lv_event_get_code(lv_event_t* e);
lv_obj_t* lv_event_get_target(lv_event_t* e);
lv_obj_t* lv_event_get_current_target(lv_event_t* e);
void* lv_event_get_user_data(lv_event_t* e);
void* lv_event_get_param(lv_event_t* e);

/* Widgets */
lv_obj_t* lv_btn_create(lv_obj_t* parent);

lv_obj_t* lv_label_create(lv_obj_t* parent);
// UTF-8 text; the label keeps its own copy.
void lv_label_set_text(lv_obj_t* obj, const char* text);
const char* lv_label_get_text(const lv_obj_t* obj);

typedef enum { LV_ANIM_OFF = 0, LV_ANIM_ON } lv_anim_enable_t;
lv_obj_t* lv_slider_create(lv_obj_t* parent);
void lv_slider_set_range(lv_obj_t* obj, int32_t min, int32_t max);
void lv_slider_set_value(lv_obj_t* obj, int32_t value, lv_anim_enable_t anim);
int32_t lv_slider_get_value(const lv_obj_t* obj);
int32_t lv_slider_get_min_value(const lv_obj_t* obj);
int32_t lv_slider_get_max_value(const lv_obj_t* obj);

lv_obj_t* lv_switch_create(lv_obj_t* parent);

lv_obj_t* lv_led_create(lv_obj_t* parent);
void lv_led_set_color(lv_obj_t* led, lv_color_t color);
lv_color_t lv_led_get_color(const lv_obj_t* led);
void lv_led_on(lv_obj_t* led);
void lv_led_off(lv_obj_t* led);
uint8_t lv_led_get_brightness(const lv_obj_t* led);

typedef struct {
    uint16_t year;
    int8_t month; // 1..12
    int8_t day;   // 1..31
} lv_calendar_date_t;

lv_obj_t* lv_calendar_create(lv_obj_t* parent);
void lv_calendar_set_today_date(lv_obj_t* obj, uint32_t year, uint32_t month, uint32_t day);
void lv_calendar_set_showed_date(lv_obj_t* obj, uint32_t year, uint32_t month);
// The array is kept by pointer, as LVGL does: it must outlive the calendar.
void lv_calendar_set_highlighted_dates(lv_obj_t* obj, lv_calendar_date_t highlighted[], uint16_t date_num);
const lv_calendar_date_t* lv_calendar_get_today_date(const lv_obj_t* obj);
const lv_calendar_date_t* lv_calendar_get_showed_date(const lv_obj_t* obj);
uint16_t lv_calendar_get_highlighted_dates_num(const lv_obj_t* obj);
lv_res_t lv_calendar_get_pressed_date(const lv_obj_t* obj, lv_calendar_date_t* date);
lv_obj_t* lv_calendar_header_dropdown_create(lv_obj_t* parent);

#ifdef __cplusplus
}
#endif
