#pragma once
// The simulator's reader of its JSON screen description and the builders
// that put its widgets on LVGL pages. Every query parses the whole text
// (a Latin-1, zero-terminated layout text) again.

#include "lvgl.h"

#include <QList>
#include <QStringList>

#include <cstdint>

constexpr int lvglSimNameSize = 12;
constexpr int lvglSimTextSize = 64;

// A record whose name is empty was missing or incomplete in the text and
// is not built.
struct ButtonData
{
    char name[lvglSimNameSize];
    int16_t width, height, x, y;
    uint16_t layout;
    uint32_t color; // 0xRRGGBB
    uint32_t ID;
    char text[lvglSimTextSize]; // Latin-1, zero-terminated
};

struct SwitchData
{
    char name[lvglSimNameSize];
    int16_t width, height, x, y;
    uint32_t color;
    uint32_t ID;
};

struct SliderData
{
    char name[lvglSimNameSize];
    int16_t width, height;
    uint16_t max, min;
    int16_t x, y;
    uint32_t ID;
    uint32_t color;
};

struct LedData
{
    char name[lvglSimNameSize];
    int16_t width, height, x, y;
    uint32_t ID;
    uint32_t color;
};

struct PageData
{
    uint32_t ID;
    uint32_t color;
};

// The number of pages to build: the root "quantity", bounded by the last
// "UI<n>" page the text describes (at least one) and by a maximum; 0 when
// the text is no description.
int GetUIQuantity(const char* json);
// What the readers refused since the last clear, each naming its page,
// widget and key ("UI1 button btn1: \"color\" 1e+300 is outside ...").
const QStringList& LvglSimulatorProblems();
void ClearLvglSimulatorProblems();
// A kind's "quantity" on the page; 0 when the page has no such kind.
int GetButtonQuantity(const char* json, const char* page);
int GetSwitchQuantity(const char* json, const char* page);
int GetSliderQuantity(const char* json, const char* page);
int GetLedQuantity(const char* json, const char* page);
// "quantity" records in widget order, zero-initialised, for the caller to
// free(); null when the page has no such kind.
ButtonData* GetCreateButtonData(const char* json, const char* page);
SwitchData* GetCreateSwitchData(const char* json, const char* page);
SliderData* GetCreateSliderData(const char* json, const char* page);
LedData* GetCreateLedData(const char* json, const char* page);
// True when the text is a JSON object with a usable root "quantity".
bool IsScreenDescription(const char* json);

lv_obj_t* page_Create(PageData page);
lv_obj_t* buttonWidget_Create(const ButtonData* data, lv_obj_t* parent);
lv_obj_t* switchWidget_Create(const SwitchData* data, lv_obj_t* parent);
lv_obj_t* sliderWidget_Create(const SliderData* data, lv_obj_t* parent);
lv_obj_t* ledWidget_Create(const LedData* data, lv_obj_t* parent);
void Button_handler(lv_event_t* event);
void Switch_handler(lv_event_t* event);
// Keeps a slider's label (the event's user data) on the slider's value.
void Slider_handler(lv_event_t* event);

extern QList<lv_obj_t*> win_contanier;
extern lv_style_t obj_style;
extern lv_obj_t* slider_label;
extern int buttonID;
extern int switchID;
