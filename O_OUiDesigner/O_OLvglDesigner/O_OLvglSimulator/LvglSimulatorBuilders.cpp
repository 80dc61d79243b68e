#include "LvglSimulatorBuilders.h"

#include "O_OLvglOs.h"
#include "O_OLvglPort.h"

#include <cJSON.h>

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <memory>

QList<lv_obj_t*> win_contanier;
lv_style_t obj_style;
lv_obj_t* slider_label = nullptr;
int buttonID = 0;
int switchID = 0;

namespace {

constexpr uint32_t pageWidth = 800;
constexpr uint32_t pageHeight = 480;
constexpr lv_coord_t sliderLabelGap = 10;
constexpr double maxQuantity = 65535;
// A description of more pages than this is no screen set anyone drew: the
// rest would only cost memory and start-up time.
constexpr int maxPages = 64;

QStringList problems;

// Kept for the caller to say where the user looks.
void problem(const QString& text)
{
    problems.append(text);
}

struct JsonDeleter
{
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using JsonTree = std::unique_ptr<cJSON, JsonDeleter>;

JsonTree parse(const char* json)
{
    return JsonTree(json ? cJSON_Parse(json) : nullptr);
}

// A count must be a whole number from 0 to 65535: -1 read as unsigned
// would build 65535 widgets.
bool readQuantity(const cJSON* object, int* quantity)
{
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, "quantity");
    if (!cJSON_IsNumber(item) || item->valuedouble < 0 || item->valuedouble > maxQuantity
        || item->valuedouble != std::floor(item->valuedouble))
        return false;
    *quantity = static_cast<int>(item->valuedouble);
    return true;
}

bool readNumber(const cJSON* object, const char* name, double* value)
{
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, name);
    if (!cJSON_IsNumber(item))
        return false;
    *value = item->valuedouble;
    return true;
}

// A whole value of T, or a refusal naming the key: a number beyond T's
// range has no value of T (casting it is undefined).
template<typename T>
bool toWhole(double number, const char* where, const char* key, T* value)
{
    const double whole = std::trunc(number);
    if (!(whole >= double(std::numeric_limits<T>::lowest()) && whole <= double(std::numeric_limits<T>::max()))) {
        problem(QStringLiteral("%1: \"%2\" %3 is outside %4..%5")
                        .arg(QString::fromLatin1(where), QString::fromLatin1(key), QString::number(number, 'g', 12))
                        .arg(qint64(std::numeric_limits<T>::lowest()))
                        .arg(quint64(std::numeric_limits<T>::max())));
        return false;
    }
    *value = static_cast<T>(whole);
    return true;
}

template<typename T>
bool readWhole(const cJSON* object, const char* name, const char* where, T* value)
{
    double number = 0;
    return readNumber(object, name, &number) && toWhole(number, where, name, value);
}

// The first two entries of an array fill the pair; absent ones stay as
// they are (zero). False when an entry is out of its type's range.
template<typename T>
bool readPair(const cJSON* object, const char* name, const char* where, T* first, T* second)
{
    const cJSON* array = cJSON_GetObjectItemCaseSensitive(object, name);
    if (!cJSON_IsArray(array))
        return true;
    const cJSON* entry = array->child;
    if (cJSON_IsNumber(entry) && !toWhole(entry->valuedouble, where, name, first))
        return false;
    if (entry && cJSON_IsNumber(entry->next) && !toWhole(entry->next->valuedouble, where, name, second))
        return false;
    return true;
}

// Colour and identifier, required of every widget.
template<typename Record>
bool readColourAndId(const cJSON* widget, const char* where, Record* record)
{
    return readWhole(widget, "color", where, &record->color) && readWhole(widget, "ID", where, &record->ID);
}

const cJSON* kindObject(const cJSON* root, const char* page, const char* kind)
{
    const cJSON* pageObject = cJSON_GetObjectItemCaseSensitive(root, page);
    const cJSON* object = cJSON_GetObjectItemCaseSensitive(pageObject, kind);
    return cJSON_IsObject(object) ? object : nullptr;
}

int kindQuantity(const char* json, const char* page, const char* kind)
{
    const JsonTree root = parse(json);
    int quantity = 0;
    const cJSON* object = kindObject(root.get(), page, kind);
    if (object && !readQuantity(object, &quantity))
        qDebugC("simulator: %s %s has no usable \"quantity\"", page, kind);
    return quantity;
}

// One record per widget number; a widget that is missing or lacks a required
// member leaves its record empty (no name), and is not built.
template<typename Record, typename Fill>
Record* readRecords(const char* json, const char* page, const char* kind, const char* pattern, Fill fill)
{
    const JsonTree root = parse(json);
    const cJSON* object = kindObject(root.get(), page, kind);
    if (!object)
        return nullptr;
    int quantity = 0;
    readQuantity(object, &quantity);
    auto* records = static_cast<Record*>(std::calloc(static_cast<size_t>(quantity > 0 ? quantity : 1), sizeof(Record)));
    if (!records)
        return nullptr;
    for (int k = 1; k <= quantity; ++k) {
        // Numbers up to 65535 keep every name within its 11 characters.
        char name[2 * lvglSimNameSize] = {};
        std::snprintf(name, sizeof name, pattern, k);
        const cJSON* widget = cJSON_GetObjectItemCaseSensitive(object, name);
        Record* record = &records[k - 1];
        const QByteArray where = QByteArray(page) + ' ' + kind + ' ' + name;
        if (!cJSON_IsObject(widget) || !readColourAndId(widget, where.constData(), record)
            || !fill(widget, where.constData(), record)) {
            *record = Record{};
            qDebugC("simulator: %s %s %s is missing or incomplete", page, kind, name);
            continue;
        }
        std::memcpy(record->name, name, lvglSimNameSize - 1);
    }
    return records;
}

// A button's label: the first entry of the first entry of "child".
const cJSON* buttonLabel(const cJSON* button)
{
    const cJSON* child = cJSON_GetObjectItemCaseSensitive(button, "child");
    const cJSON* first = child ? child->child : nullptr;
    const cJSON* label = first ? first->child : nullptr;
    return cJSON_IsObject(label) ? label : nullptr;
}

lv_color_t colour(uint32_t rgb)
{
    return lv_color_hex(rgb);
}

void* userData(uint32_t id)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

// What every widget takes from its record: identifier, place, size and
// background colour.
void setUp(lv_obj_t* obj, uint32_t id, int16_t x, int16_t y, int16_t width, int16_t height, uint32_t rgb)
{
    lv_obj_set_user_data(obj, userData(id));
    lv_obj_set_pos(obj, x, y);
    lv_obj_set_size(obj, width, height);
    lv_obj_set_style_bg_color(obj, colour(rgb), LV_PART_MAIN);
}

// The main display's screen; the default display only while there is none.
lv_obj_t* pageScreen()
{
    return lv_disp ? lv_disp_get_scr_act(lv_disp) : lv_scr_act();
}

} // namespace

bool IsScreenDescription(const char* json)
{
    const JsonTree root = parse(json);
    int quantity = 0;
    return cJSON_IsObject(root.get()) && readQuantity(root.get(), &quantity);
}

int GetUIQuantity(const char* json)
{
    const JsonTree root = parse(json);
    int quantity = 0;
    if (!cJSON_IsObject(root.get()) || !readQuantity(root.get(), &quantity)) {
        qDebugC("simulator: the layout is no JSON object with a usable \"quantity\"");
        return 0;
    }
    // A count is no description: pages past the last "UI<n>" the text holds
    // would all be empty. One page stays, as a description without any.
    int described = quantity > 0 ? 1 : 0;
    for (const cJSON* item = root->child; item; item = item->next) {
        const QByteArray key(item->string ? item->string : "");
        bool ok = false;
        const int n = key.startsWith("UI") ? key.mid(2).toInt(&ok) : 0;
        if (ok && n > described && n <= quantity && cJSON_IsObject(item) && key == "UI" + QByteArray::number(n))
            described = n;
    }
    if (described > maxPages) {
        problem(QStringLiteral("\"quantity\" %1: only the first %2 pages are shown").arg(quantity).arg(maxPages));
        described = maxPages;
    }
    return described;
}

const QStringList& LvglSimulatorProblems()
{
    return problems;
}

void ClearLvglSimulatorProblems()
{
    problems.clear();
}

int GetButtonQuantity(const char* json, const char* page)
{
    return kindQuantity(json, page, "button");
}

int GetSwitchQuantity(const char* json, const char* page)
{
    return kindQuantity(json, page, "switch");
}

int GetSliderQuantity(const char* json, const char* page)
{
    return kindQuantity(json, page, "slider");
}

int GetLedQuantity(const char* json, const char* page)
{
    return kindQuantity(json, page, "LED");
}

ButtonData* GetCreateButtonData(const char* json, const char* page)
{
    return readRecords<ButtonData>(json, page, "button", "btn%d", [](const cJSON* widget, const char* where, ButtonData* record) {
        const cJSON* label = buttonLabel(widget);
        const cJSON* text = cJSON_GetObjectItemCaseSensitive(label, "text");
        if (!cJSON_IsString(text) || !readWhole(label, "layout", where, &record->layout))
            return false;
        // Bounded: a longer text is cut to 63 bytes.
        std::strncpy(record->text, text->valuestring, sizeof record->text - 1);
        return readPair(widget, "size", where, &record->width, &record->height)
               && readPair(widget, "pos", where, &record->x, &record->y);
    });
}

SwitchData* GetCreateSwitchData(const char* json, const char* page)
{
    return readRecords<SwitchData>(json, page, "switch", "sw%d", [](const cJSON* widget, const char* where, SwitchData* record) {
        return readPair(widget, "size", where, &record->width, &record->height)
               && readPair(widget, "pos", where, &record->x, &record->y);
    });
}

SliderData* GetCreateSliderData(const char* json, const char* page)
{
    return readRecords<SliderData>(json, page, "slider", "slider%d", [](const cJSON* widget, const char* where, SliderData* record) {
        return readPair(widget, "pos", where, &record->x, &record->y)
               && readPair(widget, "limit", where, &record->min, &record->max)
               && readPair(widget, "size", where, &record->width, &record->height);
    });
}

LedData* GetCreateLedData(const char* json, const char* page)
{
    return readRecords<LedData>(json, page, "LED", "led%d", [](const cJSON* widget, const char* where, LedData* record) {
        return readPair(widget, "size", where, &record->width, &record->height)
               && readPair(widget, "pos", where, &record->x, &record->y);
    });
}

lv_obj_t* page_Create(PageData page)
{
    // One style for every page, made once: resetting it for a new page would
    // take its radius from the pages already made with it.
    static bool styleReady = false;
    if (!styleReady) {
        lv_style_init(&obj_style);
        lv_style_set_radius(&obj_style, 0);
        styleReady = true;
    }
    lv_obj_t* screen = pageScreen();
    if (!screen)
        return nullptr;
    lv_obj_t* obj = lv_obj_create(screen);
    lv_obj_set_style_bg_color(obj, colour(page.color), LV_PART_MAIN);
    lv_obj_set_size(obj, pageWidth, pageHeight);
    lv_obj_set_pos(obj, 0, 0);
    lv_obj_add_style(obj, &obj_style, 0);
    lv_obj_set_user_data(obj, userData(page.ID));
    return obj;
}

lv_obj_t* buttonWidget_Create(const ButtonData* data, lv_obj_t* parent)
{
    lv_obj_t* button = lv_btn_create(parent);
    setUp(button, data->ID, data->x, data->y, data->width, data->height, data->color);
    lv_obj_t* label = lv_label_create(button);
    // The record holds Latin-1; LVGL labels take UTF-8.
    const QByteArray text = QString::fromLatin1(data->text, int(strnlen(data->text, sizeof data->text))).toUtf8();
    lv_label_set_text(label, text.constData());
    lv_obj_center(label);
    lv_obj_add_event_cb(button, Button_handler, LV_EVENT_ALL, nullptr);
    return button;
}

lv_obj_t* switchWidget_Create(const SwitchData* data, lv_obj_t* parent)
{
    lv_obj_t* sw = lv_switch_create(parent);
    setUp(sw, data->ID, data->x, data->y, data->width, data->height, data->color);
    lv_obj_add_event_cb(sw, Switch_handler, LV_EVENT_ALL, nullptr);
    return sw;
}

lv_obj_t* sliderWidget_Create(const SliderData* data, lv_obj_t* parent)
{
    lv_obj_t* slider = lv_slider_create(parent);
    setUp(slider, data->ID, data->x, data->y, data->width, data->height, data->color);
    lv_slider_set_range(slider, data->min, data->max);
    slider_label = lv_label_create(slider);
    lv_label_set_text(slider_label, "0%");
    lv_obj_align_to(slider_label, slider, LV_ALIGN_OUT_BOTTOM_MID, 0, sliderLabelGap);
    lv_obj_add_event_cb(slider, Slider_handler, LV_EVENT_VALUE_CHANGED, slider_label);
    return slider;
}

void Slider_handler(lv_event_t* event)
{
    if (lv_event_get_code(event) != LV_EVENT_VALUE_CHANGED)
        return;
    lv_obj_t* slider = lv_event_get_target(event);
    auto* label = static_cast<lv_obj_t*>(lv_event_get_user_data(event));
    if (!label)
        return;
    // The label says how far along its range the knob stands.
    const int32_t min = lv_slider_get_min_value(slider);
    const int32_t max = lv_slider_get_max_value(slider);
    const int64_t percent = max > min ? int64_t(lv_slider_get_value(slider) - min) * 100 / (max - min) : 0;
    const QByteArray text = QByteArray::number(qlonglong(percent)) + '%';
    lv_label_set_text(label, text.constData());
    // A wider text stays centred under the bar.
    lv_obj_align_to(label, slider, LV_ALIGN_OUT_BOTTOM_MID, 0, sliderLabelGap);
}

lv_obj_t* ledWidget_Create(const LedData* data, lv_obj_t* parent)
{
    lv_obj_t* led = lv_led_create(parent);
    lv_obj_set_size(led, data->width, data->height);
    lv_obj_set_pos(led, data->x, data->y);
    lv_obj_set_user_data(led, userData(data->ID));
    lv_led_on(led);
    lv_led_set_color(led, colour(data->color));
    return led;
}

void Button_handler(lv_event_t* event)
{
    if (lv_event_get_code(event) == LV_EVENT_CLICKED)
        buttonID = static_cast<int>(reinterpret_cast<uintptr_t>(lv_obj_get_user_data(lv_event_get_target(event))));
}

void Switch_handler(lv_event_t* event)
{
    if (lv_event_get_code(event) == LV_EVENT_VALUE_CHANGED)
        switchID = static_cast<int>(reinterpret_cast<uintptr_t>(lv_obj_get_user_data(lv_event_get_target(event))));
}
