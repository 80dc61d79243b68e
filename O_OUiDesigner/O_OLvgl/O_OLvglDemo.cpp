// Demo screens for trying LVGL without a design; nothing in the program
// starts them.

#include "O_OLvgl.h"
#include "O_OLvglOs.h"
#include "O_OLvglPort.h"

#include <QTimer>

#include <cstdio>

namespace {

// Shared between the builder and the slider handler; it points to the label of the demo built
// last.
lv_obj_t* demoLabel = nullptr;
constexpr lv_coord_t demoSliderWidth = 200;
constexpr lv_coord_t demoLabelGap = -15;

void placeDemoLabel(lv_obj_t* slider)
{
    // The alignment is computed once and does not follow later size changes, so it is repeated
    // after each new text. The negative gap lifts the label 15 pixels above the slider.
    lv_obj_align_to(demoLabel, slider, LV_ALIGN_OUT_TOP_MID, 0, demoLabelGap);
}

void demoSliderChanged(lv_event_t* event)
{
    lv_obj_t* slider = lv_event_get_target(event);
    // The label is not a child of the slider and may be deleted before it.
    if (!lv_obj_is_valid(demoLabel))
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(lv_slider_get_value(slider)));
    // LVGL copies the text, so the local buffer may go out of scope.
    lv_label_set_text(demoLabel, text);
    placeDemoLabel(slider);
}

void buildGetStarted(lv_obj_t* parent)
{
    lv_obj_t* slider = lv_slider_create(parent);
    lv_obj_set_width(slider, demoSliderWidth);
    lv_obj_center(slider);
    lv_obj_add_event_cb(slider, demoSliderChanged, LV_EVENT_VALUE_CHANGED, nullptr);
    demoLabel = lv_label_create(lv_scr_act());
    lv_label_set_text(demoLabel, "0");
    placeDemoLabel(slider);
}

// Calendar animation: a counter from 1, a step of +1, width 30 and height 500.
struct CalendarAnimation
{
    lv_obj_t* calendar = nullptr;
    int counter = 1;
    int step = 1;
    int width = 30;
    int height = 500;
};

// The calendar keeps a pointer to this array rather than a copy, so it has to outlive the widget.
lv_calendar_date_t highlightedDates[] = {{2021, 2, 6}, {2021, 2, 11}, {2022, 2, 22}};

void event_handler(lv_event_t* event)
{
    // The handler is registered for all events, so the others are filtered out here.
    if (lv_event_get_code(event) != LV_EVENT_VALUE_CHANGED)
        return;
    lv_calendar_date_t date;
    // The click comes from the button matrix inside the calendar; the current target is the
    // calendar itself, which the date query needs.
    if (lv_calendar_get_pressed_date(lv_event_get_current_target(event), &date) == LV_RES_OK)
        qDebugC("Clicked date: %02d.%02d.%d", date.day, date.month, date.year);
}

} // namespace

void lvgl_app_main()
{
    lv_example_get_started_3_obj(lv_scr_act());
}

// Ignores its argument and builds the screen on the calling thread, which has to be the GUI
// thread.
void* lvglAppMain(void*)
{
    lvgl_app_main();
    return nullptr;
}

void lv_example_get_started_3_obj(lv_obj_t* parent)
{
    buildGetStarted(parent);
}

void lv_example_get_started_3_disp(lv_disp_t* display)
{
    buildGetStarted(lv_disp_get_scr_act(display));
}

void lv_example_calendar_999()
{
    lv_obj_t* calendar = lv_calendar_create(lv_scr_act());
    lv_obj_set_size(calendar, 185, 185);
    lv_obj_align(calendar, LV_ALIGN_CENTER, 0, 27);
    lv_obj_add_event_cb(calendar, event_handler, LV_EVENT_ALL, nullptr);
    lv_calendar_set_today_date(calendar, 2021, 2, 23);
    lv_calendar_set_showed_date(calendar, 2021, 2);
    lv_calendar_set_highlighted_dates(calendar, highlightedDates, 3);
    lv_calendar_header_dropdown_create(calendar);
    // Replaces the month set above, so the calendar opens on October 2021.
    lv_calendar_set_showed_date(calendar, 2021, 10);

    // LVGL may only be called from the GUI thread: the animation runs on a
    // timer there, not on a thread of its own.
    auto* animation = new CalendarAnimation;
    animation->calendar = calendar;
    // Deleting the calendar only clears the pointer; the next timer tick sees that and frees the
    // animation and the timer.
    lv_obj_add_event_cb(
        calendar,
        [](lv_event_t* event) { static_cast<CalendarAnimation*>(lv_event_get_user_data(event))->calendar = nullptr; },
        LV_EVENT_DELETE, animation);
    auto* timer = new QTimer(O_OLvgl::instance());
    QObject::connect(timer, &QTimer::timeout, timer, [timer, animation] {
        if (!animation->calendar) {
            // The timer is still emitting its signal here, so its deletion is deferred.
            timer->deleteLater();
            delete animation;
            return;
        }
        // The first tick gives 31 x 499 and the 400th 430 x 100, where the step turns negative.
        // The counter restarts at 0, not 1, so later runs take 401 ticks: the next one ends at 29
        // x 501, and the size then swings between these two.
        const int before = animation->counter++;
        animation->width += animation->step;
        animation->height -= animation->step;
        if (before == 400) {
            animation->counter = 0;
            animation->step = -animation->step;
        }
        lv_obj_set_size(animation->calendar, static_cast<lv_coord_t>(animation->width),
                        static_cast<lv_coord_t>(animation->height));
    });
    timer->start(10);
}
