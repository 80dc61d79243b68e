// The widgets: how each is made, drawn and pressed.

#include "lv_private.h"

#include <algorithm>
#include <cstdio>

// Makes the widgets, measures and paints them, and turns presses into new values. An object's
// class pointer alone decides its kind: drawing, theme defaults, content size and press handling
// each branch on it, while the widget's data sits in the common object record. Drawing starts at
// drawObject, which walks down the tree and paints parents before children into the band. Input
// arrives through pressed, pressing and released, which store the new value first and then send
// VALUE_CHANGED, so handlers can read it. The calendar's painting and its hit test share one grid
// and one weekday calculation.
const lv_obj_class_t lv_btn_class{&lv_obj_class, "lv_btn"};
const lv_obj_class_t lv_label_class{&lv_obj_class, "lv_label"};
const lv_obj_class_t lv_slider_class{&lv_obj_class, "lv_slider"};
const lv_obj_class_t lv_switch_class{&lv_obj_class, "lv_switch"};
const lv_obj_class_t lv_led_class{&lv_obj_class, "lv_led"};
const lv_obj_class_t lv_calendar_class{&lv_obj_class, "lv_calendar"};
const lv_obj_class_t lv_calendar_header_dropdown_class{&lv_obj_class, "lv_calendar_header_dropdown"};

namespace {

const lv_color_t primary = lv_color_hex(0x2196F3);
const lv_color_t primaryLight = lv_color_hex(0xBBDEFB);
const lv_color_t grey = lv_color_hex(0xBDBDBD);
const lv_color_t border = lv_color_hex(0xE0E0E0);
const lv_color_t white = lv_color_hex(0xFFFFFF);
const lv_color_t textDark = lv_color_hex(0x212121);
constexpr lv_coord_t calendarHeaderHeight = 30;
constexpr int calendarRows = 7; // weekday names and six weeks

lv_area_t coordsOf(const lv_obj_t* obj)
{
    lv_area_t area;
    lv_obj_get_coords(obj, &area);
    return area;
}

// Both ends belong to the area, so 0 to 99 is 100 wide and x2 = x1 - 1 is 0 wide.
lv_coord_t width(const lv_area_t& a)
{
    return static_cast<lv_coord_t>(a.x2 - a.x1 + 1);
}

lv_coord_t height(const lv_area_t& a)
{
    return static_cast<lv_coord_t>(a.y2 - a.y1 + 1);
}

// Sakamoto's day of the week: 0 Sunday.
int weekday(int year, int month, int day)
{
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year. For 1 February 2024 the sum is 2023 + 505 - 20 + 5 + 3 + 1 = 2517, and 2517 %
    // 7 = 4, a Thursday. The month must be 1 to 12, as it indexes the table.
    if (month < 3)
        year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Centuries are leap years only when divisible by 400: February has 28 days in 1900 and 29 in
    // 2000.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[(month - 1) % 12];
}

// Widens byte by byte, which is right for ASCII only, such as the digits and weekday names used
// here.
std::u32string ascii(const char* text)
{
    return std::u32string(text, text + std::char_traits<char>::length(text));
}

// The grid of day cells: below the header when the calendar has one.
lv_area_t calendarGrid(const lv_obj_t* calendar)
{
    lv_area_t area = coordsOf(calendar);
    // Only direct children count as headers. For a calendar at rows 0 to 239 with a header 30 high
    // at its top, the grid starts at row 30 and has 210 rows, 30 for each line of cells.
    for (const lv_obj_t* child : calendar->children) {
        if (child->cls == &lv_calendar_header_dropdown_class)
            area.y1 = static_cast<lv_coord_t>(coordsOf(child).y2 + 1);
    }
    return area;
}

// The day under the point in the showed month; 0 when none.
int calendarDayAt(const lv_obj_t* calendar, lv_point_t point)
{
    const lv_area_t grid = calendarGrid(calendar);
    // Besides rejecting outside points, this rules out an empty grid, so the divisions below never
    // divide by zero.
    if (point.x < grid.x1 || point.x > grid.x2 || point.y < grid.y1 || point.y > grid.y2)
        return 0;
    const int col = (point.x - grid.x1) * 7 / width(grid);
    const int row = (point.y - grid.y1) * calendarRows / height(grid);
    // The first row holds the weekday names.
    if (row == 0)
        return 0;
    const lv_calendar_date_t& showed = calendar->calendar->showed;
    const int first = weekday(showed.year, showed.month, 1);
    // In a month starting on Thursday, first is 4: column 4 of the first week gives 0 + 4 - 4 + 1
    // = 1, and column 3 gives 0, a blank cell.
    const int day = (row - 1) * 7 + col - first + 1;
    return day >= 1 && day <= daysInMonth(showed.year, showed.month) ? day : 0;
}

// The whole date must match, so highlights in other months can stay in the list without showing.
bool isHighlighted(const lv_calendar_data_t& data, int day)
{
    for (uint16_t i = 0; i < data.highlightedCount; ++i) {
        const lv_calendar_date_t& d = data.highlighted[i];
        if (d.year == data.showed.year && d.month == data.showed.month && d.day == day)
            return true;
    }
    return false;
}

void drawCalendar(const lvgldraw::Band& band, const lv_obj_t* obj, const lv_area_t& area)
{
    const lv_calendar_data_t& data = *obj->calendar;
    lvgldraw::fillRect(band, area, 4, lv_obj_get_style_bg_color(obj, LV_PART_MAIN));
    lvgldraw::strokeRect(band, area, 4, 1, border);
    const lv_area_t grid = calendarGrid(obj);
    // At least 1, so that a tiny calendar still has cells of positive size. A width of 240 gives
    // cells of 34 and leaves two columns over on the right.
    const int cellW = std::max(1, width(grid) / 7);
    const int cellH = std::max(1, height(grid) / calendarRows);
    static const char* const names[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    const lv_coord_t line = lvgldraw::lineHeight();
    auto cellText = [&](int row, int col, const std::u32string& text, lv_color_t color) {
        // Text wider than its cell gets a negative offset and spills evenly to both sides; it is
        // clipped to the calendar, not to the cell.
        const int x = grid.x1 + col * cellW + (cellW - lvgldraw::textWidth(text)) / 2;
        const int y = grid.y1 + row * cellH + (cellH - line) / 2;
        lvgldraw::text(band, area, static_cast<lv_coord_t>(x), static_cast<lv_coord_t>(y), text, color);
    };
    for (int col = 0; col < 7; ++col)
        cellText(0, col, ascii(names[col]), textDark);
    const int first = weekday(data.showed.year, data.showed.month, 1);
    const int days = daysInMonth(data.showed.year, data.showed.month);
    for (int day = 1; day <= days; ++day) {
        // Counts cells from the Sunday of the first week. With first = 4, day 1 is index 4, in row
        // 1, and day 4 is index 7, which starts row 2. The latest case, first = 6 and day 31, is
        // index 36 in row 6, so six weeks are enough.
        const int index = first + day - 1;
        const int row = 1 + index / 7;
        const int col = index % 7;
        // One pixel is left free on each side, so neighbouring cells are two pixels apart: with
        // 34-pixel cells, the first spans 1 to 32 and the next starts at 35.
        const lv_area_t cell{static_cast<lv_coord_t>(grid.x1 + col * cellW + 1),
                             static_cast<lv_coord_t>(grid.y1 + row * cellH + 1),
                             static_cast<lv_coord_t>(grid.x1 + (col + 1) * cellW - 2),
                             static_cast<lv_coord_t>(grid.y1 + (row + 1) * cellH - 2)};
        lv_color_t color = textDark;
        // Fill, outline and number are painted in this order, since each one would be covered by a
        // later fill.
        if (isHighlighted(data, day)) {
            lvgldraw::fillRect(band, cell, 4, primary);
            color = white;
        }
        const bool today = data.today.year == data.showed.year && data.today.month == data.showed.month
                           && data.today.day == day;
        if (today)
            lvgldraw::strokeRect(band, cell, 4, 1, primary);
        char number[12];
        std::snprintf(number, sizeof number, "%d", day);
        cellText(row, col, ascii(number), color);
    }
}

// The header stores no date of its own. It reads the parent's showed month on each drawing, so it
// cannot fall out of step with the calendar.
void drawCalendarHeader(const lvgldraw::Band& band, const lv_obj_t* obj, const lv_area_t& area)
{
    lvgldraw::fillRect(band, area, 0, lv_obj_get_style_bg_color(obj, LV_PART_MAIN));
    const lv_obj_t* calendar = obj->parent;
    // Under a parent that is not a calendar, only the background is painted.
    if (!calendar || !calendar->calendar)
        return;
    char title[16];
    std::snprintf(title, sizeof title, "%04d %02d", calendar->calendar->showed.year,
                  calendar->calendar->showed.month);
    const std::u32string text = ascii(title);
    const int x = area.x1 + (width(area) - lvgldraw::textWidth(text)) / 2;
    const int y = area.y1 + (height(area) - lvgldraw::lineHeight()) / 2;
    lvgldraw::text(band, area, static_cast<lv_coord_t>(x), static_cast<lv_coord_t>(y), text, textDark);
}

// Where the slider's knob stands: 0 at the minimum, 1000 at the maximum.
int sliderPermille(const lv_obj_t* obj)
{
    // An empty or reversed range counts as the minimum, which also avoids dividing by zero.
    if (obj->max <= obj->min)
        return 0;
    // Widened to 64 bits before multiplying by 1000, which could overflow 32 bits on large ranges.
    // In a range of 0 to 100, a value of 25 gives 250.
    return static_cast<int>(int64_t(obj->value - obj->min) * 1000 / (obj->max - obj->min));
}

// Paints the track, then the filled part up to the knob's centre, then the knob over both.
void drawSlider(const lvgldraw::Band& band, const lv_obj_t* obj, const lv_area_t& area)
{
    lvgldraw::fillRect(band, area, LV_RADIUS_CIRCLE, lv_obj_get_style_bg_color(obj, LV_PART_MAIN));
    // Width less one, so that the maximum lands on the last pixel: 150 wide at 500 gives 149 * 500
    // / 1000 = 74 from the left.
    const int knobX = area.x1 + (width(area) - 1) * sliderPermille(obj) / 1000;
    const lv_area_t indicator{area.x1, area.y1, static_cast<lv_coord_t>(knobX), area.y2};
    lvgldraw::fillRect(band, indicator, LV_RADIUS_CIRCLE, lv_obj_get_style_bg_color(obj, LV_PART_INDICATOR));
    // The knob is taller than the track: a height of 10 gives a radius of 8 and a knob 17 pixels
    // across.
    const int r = height(area) / 2 + 3;
    const int cy = area.y1 + height(area) / 2;
    const lv_area_t knob{static_cast<lv_coord_t>(knobX - r), static_cast<lv_coord_t>(cy - r),
                         static_cast<lv_coord_t>(knobX + r), static_cast<lv_coord_t>(cy + r)};
    lvgldraw::fillRect(band, knob, LV_RADIUS_CIRCLE, lv_obj_get_style_bg_color(obj, LV_PART_INDICATOR));
}

void drawSwitch(const lvgldraw::Band& band, const lv_obj_t* obj, const lv_area_t& area)
{
    const bool on = obj->state & LV_STATE_CHECKED;
    // A checked switch takes the indicator part's colour, so styling that part changes the "on"
    // look.
    lvgldraw::fillRect(band, area, LV_RADIUS_CIRCLE,
                       lv_obj_get_style_bg_color(obj, on ? LV_PART_INDICATOR : LV_PART_MAIN));
    const int inset = std::max(2, height(area) / 10);
    const int d = height(area) - 2 * inset;
    // The same margin is kept at either end. A switch 50 by 25 has inset 2 and a knob of 21, which
    // covers columns 2 to 22 when off and 27 to 47 when on.
    const int x1 = on ? area.x2 - inset - d + 1 : area.x1 + inset;
    const lv_area_t knob{static_cast<lv_coord_t>(x1), static_cast<lv_coord_t>(area.y1 + inset),
                         static_cast<lv_coord_t>(x1 + d - 1), static_cast<lv_coord_t>(area.y1 + inset + d - 1)};
    lvgldraw::fillRect(band, knob, LV_RADIUS_CIRCLE, white);
}

// Uses the LED's own colour and brightness; background styles have no effect on it.
void drawLed(const lvgldraw::Band& band, const lv_obj_t* obj, const lv_area_t& area)
{
    // Dimmed towards black as the brightness falls.
    const lv_color_t color = lvgldraw::mix(obj->ledColor, lv_color_hex(0), obj->bright);
    lvgldraw::fillRect(band, area, LV_RADIUS_CIRCLE, color);
}

void drawLabel(const lvgldraw::Band& band, const lv_obj_t* obj, const lv_area_t& area)
{
    // Only a direct parent of exactly the button class counts, as white text would vanish on the
    // theme's white backgrounds.
    const bool onButton = obj->parent && obj->parent->cls == &lv_btn_class;
    lvgldraw::text(band, area, area.x1, area.y1, obj->glyphs, onButton ? white : textDark);
}

void drawSelf(const lvgldraw::Band& band, lv_obj_t* obj, const lv_area_t& area)
{
    const lv_obj_class_t* cls = obj->cls;
    if (cls == &lv_label_class)
        drawLabel(band, obj, area);
    else if (cls == &lv_slider_class)
        drawSlider(band, obj, area);
    else if (cls == &lv_switch_class)
        drawSwitch(band, obj, area);
    else if (cls == &lv_led_class)
        drawLed(band, obj, area);
    else if (cls == &lv_calendar_class)
        drawCalendar(band, obj, area);
    else if (cls == &lv_calendar_header_dropdown_class)
        drawCalendarHeader(band, obj, area);
    else {
        const lv_coord_t radius = lv_obj_get_style_radius(obj, LV_PART_MAIN);
        lv_color_t color = lv_obj_get_style_bg_color(obj, LV_PART_MAIN);
        // Black at 60 of 255 darkens a held button by about a quarter, whatever colour its style
        // gives it.
        if (cls == &lv_btn_class && (obj->state & LV_STATE_PRESSED))
            color = lvgldraw::mix(lv_color_hex(0), color, 60);
        lvgldraw::fillRect(band, area, radius, color);
        // Plain objects get a border but screens, which have no parent, do not.
        if (cls == &lv_obj_class && obj->parent)
            lvgldraw::strokeRect(band, area, radius, 2, border);
    }
}

// Maps the point's x to a value, for the first press and for drags alike.
void setSliderFromPoint(lv_obj_t* obj, lv_point_t point)
{
    const lv_area_t area = coordsOf(obj);
    // Width less one lets the last pixel reach the maximum, and at least 1 avoids dividing by zero
    // on a very narrow slider.
    const int span = std::max(1, width(area) - 1);
    // A drag past either end holds the value at that end. At offset 74 of 149 in a range of 0 to
    // 100, the result is 7400 / 149 = 49, rounded down.
    const int offset = std::clamp(point.x - area.x1, 0, span);
    const int32_t value = obj->min + static_cast<int32_t>(int64_t(obj->max - obj->min) * offset / span);
    // Moves that stay on the same value send no event.
    if (value == obj->value)
        return;
    lv_slider_set_value(obj, value, LV_ANIM_OFF);
    // Comes last because a handler may delete the slider.
    lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
}

lv_obj_t* makeWidget(lv_obj_t* parent, const lv_obj_class_t* cls, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t* obj = lvglcore::newObject(parent, cls);
    // Written directly, without the setters, because newObject has already marked the display
    // dirty for an object with a parent.
    obj->w = w;
    obj->h = h;
    return obj;
}

} // namespace

namespace lvglwidgets {

lv_color_t defaultBgColor(const lv_obj_t* obj, lv_part_t part)
{
    const lv_obj_class_t* cls = obj->cls;
    if (cls == &lv_btn_class)
        return primary;
    if (cls == &lv_slider_class)
        return part == LV_PART_INDICATOR ? primary : primaryLight;
    if (cls == &lv_switch_class)
        return part == LV_PART_INDICATOR ? primary : grey;
    if (cls == &lv_calendar_header_dropdown_class)
        return lv_color_hex(0xEEEEEE);
    return white;
}

// Screens get square corners, so that their fill reaches every pixel.
lv_coord_t defaultRadius(const lv_obj_t* obj, lv_part_t)
{
    if (obj->cls == &lv_btn_class || obj->cls == &lv_obj_class)
        return obj->parent ? 8 : 0;
    return 0;
}

lv_coord_t contentWidth(const lv_obj_t* obj)
{
    // Takes its width from the parent on each call, so resizing the calendar resizes the header
    // too.
    if (obj->cls == &lv_calendar_header_dropdown_class && obj->parent)
        return lv_obj_get_width(obj->parent);
    return obj->cls == &lv_label_class ? lvgldraw::textWidth(obj->glyphs) : 0;
}

lv_coord_t contentHeight(const lv_obj_t* obj)
{
    return obj->cls == &lv_label_class ? lvgldraw::lineHeight() : 0;
}

// Paints the object and then its children in list order, so later siblings cover earlier ones;
// hitTest searches the other way round to match. Hiding an object hides everything below it.
void drawObject(const lvgldraw::Band& band, lv_obj_t* obj)
{
    if (obj->flags & LV_OBJ_FLAG_HIDDEN)
        return;
    const lv_area_t area = coordsOf(obj);
    // Children may lie outside their parent (a slider's label under it), so
    // only the object itself is skipped when it misses the band.
    if (area.y2 >= band.area.y1 && area.y1 <= band.area.y2 && area.x1 <= area.x2)
        drawSelf(band, obj, area);
    for (lv_obj_t* child : obj->children)
        drawObject(band, child);
}

void pressed(lv_obj_t* obj, lv_point_t point)
{
    if (obj->cls == &lv_slider_class)
        setSliderFromPoint(obj, point);
}

// Called for moves while pressed, so the slider follows the pointer even beyond its own area.
void pressing(lv_obj_t* obj, lv_point_t point)
{
    if (obj->cls == &lv_slider_class)
        setSliderFromPoint(obj, point);
}

void released(lv_obj_t* obj, lv_point_t point, bool inside)
{
    // Letting go outside cancels the click for switches and calendars. A slider keeps the value it
    // took while pressed.
    if (!inside)
        return;
    if (obj->cls == &lv_switch_class) {
        if (obj->state & LV_STATE_CHECKED)
            lv_obj_clear_state(obj, LV_STATE_CHECKED);
        else
            lv_obj_add_state(obj, LV_STATE_CHECKED);
        // The state has changed by now, so a handler sees the new one.
        lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
    } else if (obj->cls == &lv_calendar_class) {
        const int day = calendarDayAt(obj, point);
        // Blank cells, the weekday row and the header area leave the earlier pressed day as it was
        // and send nothing.
        if (day == 0)
            return;
        obj->calendar->pressedDay = day;
        lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
    }
}

// Called from deleteTree for each object. The pointer is null for widgets other than calendars,
// and deleting null does nothing. The highlighted dates belong to the caller and are not freed.
void destroy(lv_obj_t* obj)
{
    delete obj->calendar;
    obj->calendar = nullptr;
}

} // namespace lvglwidgets

lv_obj_t* lv_btn_create(lv_obj_t* parent)
{
    return makeWidget(parent, &lv_btn_class, 100, 50);
}

lv_obj_t* lv_label_create(lv_obj_t* parent)
{
    lv_obj_t* obj = makeWidget(parent, &lv_label_class, 0, 0);
    obj->wContent = true;
    obj->hContent = true;
    // hitTest then passes over the label, so a press on a button's text reaches the button.
    obj->flags &= ~LV_OBJ_FLAG_CLICKABLE;
    lv_label_set_text(obj, "Text");
    return obj;
}

// Null is taken as an empty text. The decoded glyphs must change together with the text, since
// measuring and drawing read only the glyphs.
void lv_label_set_text(lv_obj_t* obj, const char* text)
{
    lv_obj_invalidate(obj);
    obj->text = text ? text : "";
    obj->glyphs = lvgldraw::decodeUtf8(obj->text);
}

// The pointer refers to the label's own string and is good only until the text changes or the
// label is deleted.
const char* lv_label_get_text(const lv_obj_t* obj)
{
    return obj->text.c_str();
}

lv_obj_t* lv_slider_create(lv_obj_t* parent)
{
    return makeWidget(parent, &lv_slider_class, 150, 10);
}

void lv_slider_set_range(lv_obj_t* obj, int32_t min, int32_t max)
{
    obj->min = min;
    obj->max = max;
    // Brings the current value into the new range: 80 becomes 50 when the range shrinks to 0 to
    // 50.
    lv_slider_set_value(obj, obj->value, LV_ANIM_OFF);
}

// Sends no event; only changes made by the pointer do, through setSliderFromPoint.
void lv_slider_set_value(lv_obj_t* obj, int32_t value, lv_anim_enable_t)
{
    lv_obj_invalidate(obj);
    // std::clamp requires min <= max, so a reversed range falls back to min.
    obj->value = obj->min <= obj->max ? std::clamp(value, obj->min, obj->max) : obj->min;
}

int32_t lv_slider_get_value(const lv_obj_t* obj)
{
    return obj->value;
}

int32_t lv_slider_get_min_value(const lv_obj_t* obj)
{
    return obj->min;
}

int32_t lv_slider_get_max_value(const lv_obj_t* obj)
{
    return obj->max;
}

lv_obj_t* lv_switch_create(lv_obj_t* parent)
{
    return makeWidget(parent, &lv_switch_class, 50, 25);
}

lv_obj_t* lv_led_create(lv_obj_t* parent)
{
    lv_obj_t* obj = makeWidget(parent, &lv_led_class, 40, 40);
    obj->ledColor = primary;
    obj->bright = 255;
    return obj;
}

void lv_led_set_color(lv_obj_t* led, lv_color_t color)
{
    lv_obj_invalidate(led);
    led->ledColor = color;
}

lv_color_t lv_led_get_color(const lv_obj_t* led)
{
    return led->ledColor;
}

void lv_led_on(lv_obj_t* led)
{
    lv_obj_invalidate(led);
    led->bright = 255;
}

void lv_led_off(lv_obj_t* led)
{
    lv_obj_invalidate(led);
    // Dim rather than black: a full 5-bit channel of 31 is drawn as (31 * 80 + 127) / 255 = 10.
    led->bright = 80;
}

uint8_t lv_led_get_brightness(const lv_obj_t* led)
{
    return led->bright;
}

lv_obj_t* lv_calendar_create(lv_obj_t* parent)
{
    lv_obj_t* obj = makeWidget(parent, &lv_calendar_class, 240, 240);
    // Owned by the object and freed in destroy. Other widgets have none, and the calendar
    // functions below use it without checking, so they must be given an object made here.
    obj->calendar = new lv_calendar_data_t;
    return obj;
}

void lv_calendar_set_today_date(lv_obj_t* obj, uint32_t year, uint32_t month, uint32_t day)
{
    lv_obj_invalidate(obj);
    obj->calendar->today = {static_cast<uint16_t>(year), static_cast<int8_t>(month), static_cast<int8_t>(day)};
}

void lv_calendar_set_showed_date(lv_obj_t* obj, uint32_t year, uint32_t month)
{
    // An invalid month is ignored, leaving the old one showing, because weekday uses the month as
    // a table index.
    if (month < 1 || month > 12)
        return;
    lv_obj_invalidate(obj);
    obj->calendar->showed = {static_cast<uint16_t>(year), static_cast<int8_t>(month), 1};
    // The pressed day belonged to the month shown before and would otherwise be reported as a date
    // in the new one.
    obj->calendar->pressedDay = 0;
}

void lv_calendar_set_highlighted_dates(lv_obj_t* obj, lv_calendar_date_t highlighted[], uint16_t date_num)
{
    lv_obj_invalidate(obj);
    // The array is not copied: the caller must keep it alive and at least date_num long while the
    // calendar uses it. Edits to it appear at the next drawing.
    obj->calendar->highlighted = highlighted;
    obj->calendar->highlightedCount = highlighted ? date_num : 0;
}

// Points into the calendar's own record, so it follows later changes and ends with the object.
const lv_calendar_date_t* lv_calendar_get_today_date(const lv_obj_t* obj)
{
    return &obj->calendar->today;
}

const lv_calendar_date_t* lv_calendar_get_showed_date(const lv_obj_t* obj)
{
    return &obj->calendar->showed;
}

uint16_t lv_calendar_get_highlighted_dates_num(const lv_obj_t* obj)
{
    return obj->calendar->highlightedCount;
}

// Joins the stored day with the showed year and month. Before any day has been pressed it returns
// LV_RES_INV and leaves date untouched.
lv_res_t lv_calendar_get_pressed_date(const lv_obj_t* obj, lv_calendar_date_t* date)
{
    const lv_calendar_data_t& data = *obj->calendar;
    if (data.pressedDay == 0)
        return LV_RES_INV;
    *date = {data.showed.year, data.showed.month, static_cast<int8_t>(data.pressedDay)};
    return LV_RES_OK;
}

// The parent should be the calendar itself, since the title, the width and the grid's offset all
// depend on that direct link.
lv_obj_t* lv_calendar_header_dropdown_create(lv_obj_t* parent)
{
    lv_obj_t* header = makeWidget(parent, &lv_calendar_header_dropdown_class, 0, calendarHeaderHeight);
    // Presses on the header fall through to the calendar, where calendarDayAt finds no day above
    // the grid.
    header->flags &= ~LV_OBJ_FLAG_CLICKABLE;
    // The header spans the calendar and follows its size.
    header->wContent = true;
    return header;
}
