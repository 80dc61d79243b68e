#pragma once
// The main 800 x 480 display, the pointer and the clock of the LVGL runtime:
// free functions and process-wide state with the names the LVGL glue uses.

#include "lvgl.h"

class QImage;
class O_OLvglPaintedItem;

constexpr int lvglMainWidth = 800;
constexpr int lvglMainHeight = 480;
constexpr int lvglBufferLines = 10;

extern lv_color_t buf_1[lvglMainWidth * lvglBufferLines];
extern lv_disp_draw_buf_t draw_buf_dsc_1;
extern lv_disp_drv_t disp_drv;
extern lv_disp_t* lv_disp;
extern lv_indev_drv_t indev_drv;
extern lv_indev_t* lv_pointer;
extern int touchpad_x;
extern int touchpad_y;
extern int touchpad_state;
extern int touchpad_old_state;
// The item whose image shows the main display; null while there is none.
extern O_OLvglPaintedItem* lvglPaintedItem;
extern int cnt;

lv_disp_t* init_disp();
lv_indev_t* init_pointer();
void disp_flush(lv_disp_drv_t* driver, const lv_area_t* area, lv_color_t* pixels);
void touchpad_read(lv_indev_drv_t* driver, lv_indev_data_t* data);
void lv_integr_timer();
lv_indev_t* lv_integr_run();
void lv_integr_update_pointer(int x, int y, int state);
// Forgets the pointer changes not yet read (a new display item starts clean).
void lv_integr_reset_pointer();

// Copies a flushed area into the image, widening RGB565 by shifts alone.
void lvglCopyArea(QImage& image, const lv_area_t* area, const lv_color_t* pixels);

// Demo screens for trying LVGL without a design.
void* lvglAppMain(void* argument);
void lvgl_app_main();
void lv_example_get_started_3_obj(lv_obj_t* parent);
void lv_example_get_started_3_disp(lv_disp_t* display);
void lv_example_calendar_999();
