#pragma once

#include "O_OImagePaintedItem.h"

#include "lvgl.h"

#include <memory>
#include <vector>

// A small LVGL display of its own showing one sample widget of a kind; the
// palette and the design model use it as a widget's picture.
class O_OLvglPaintedSingleItem : public O_OImagePaintedItem
{
    Q_OBJECT
public:
    explicit O_OLvglPaintedSingleItem(int kind, QQuickItem* parent = nullptr);
    ~O_OLvglPaintedSingleItem() override;

    void setUiType(int kind);
    void initDisplay();
    lv_disp_t* create_lv_disp(lv_disp_drv_t* driver);

    int kind() const { return uiType; }
    lv_disp_t* display() const { return disp; }
    // True once LVGL has flushed a whole frame into the picture: before that
    // it is blank and a grab of it shows nothing.
    bool hasDrawn() const { return drawn; }
    void markDrawn() { drawn = true; }

private:
    void removeDisplay();

    int uiType = -1;
    // Kinds without a preview keep 0 x 0 and make no display.
    int previewWidth = 0;
    int previewHeight = 0;
    std::vector<lv_color_t> buffer;
    std::unique_ptr<lv_disp_draw_buf_t> drawBuf;
    std::unique_ptr<lv_disp_drv_t> driver;
    lv_disp_t* disp = nullptr;
    bool drawn = false;
};
