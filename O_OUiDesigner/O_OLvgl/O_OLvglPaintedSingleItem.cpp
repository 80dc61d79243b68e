/*
 * Gives each preview item a small LVGL display of its own and copies what LVGL draws there into
 * the item's image. setUiType removes the former display, takes the size for the kind, has
 * initDisplay build and register a new one and puts the sample widget on its screen. LVGL hands
 * the flush callback only a driver, so a shared hash leads from the driver back to the item.
 * Driver, draw buffer and pixels belong to the item and must stay in place until removeDisplay has
 * unregistered the display.
 */
#include "O_OLvglPaintedSingleItem.h"

#include "O_OLvgl.h"
#include "O_OLvglPort.h"

#include <QHash>

namespace {

QHash<lv_disp_drv_t*, O_OLvglPaintedSingleItem*>& lvglPaintedItems()
{
    static QHash<lv_disp_drv_t*, O_OLvglPaintedSingleItem*> items;
    return items;
}

void preview_disp_flush(lv_disp_drv_t* driver, const lv_area_t* area, lv_color_t* pixels)
{
    const bool last = lv_disp_flush_is_last(driver);
    if (O_OLvglPaintedSingleItem* item = lvglPaintedItems().value(driver)) {
        lvglCopyArea(item->image, area, pixels);
        // A frame arrives in several bands; repainting and marking wait for the last one, so that
        // a half-drawn picture does not count as drawn.
        if (last) {
            item->markDrawn();
            item->update();
        }
    }
    lv_disp_flush_ready(driver);
}

constexpr int sliderInsetWidth = 50;
constexpr int sliderInsetHeight = 60;
constexpr int sliderLabelGap = 10;

} // namespace

O_OLvglPaintedSingleItem::O_OLvglPaintedSingleItem(int kind, QQuickItem* parent)
    : O_OImagePaintedItem(parent)
{
    // Must come first: it fills in the preview size that the next two lines use.
    setUiType(kind);
    setSize(QSizeF(previewWidth, previewHeight));
    setImplicitSize(previewWidth, previewHeight);
}

O_OLvglPaintedSingleItem::~O_OLvglPaintedSingleItem()
{
    removeDisplay();
}

void O_OLvglPaintedSingleItem::removeDisplay()
{
    if (!disp)
        return;
    // The hash entry goes while the driver still exists, since its address is the key.
    // lv_disp_remove then deletes the screen as well.
    lvglPaintedItems().remove(driver.get());
    lv_disp_remove(disp);
    disp = nullptr;
}

void O_OLvglPaintedSingleItem::setUiType(int kind)
{
    uiType = kind;
    // The registered display points to the driver and buffers that initDisplay replaces, so it has
    // to go before them.
    removeDisplay();
    if (kind == O_OLvgl::Button) {
        const QSize size = O_OLvgl::geometry.value(O_OLvgl::Button);
        previewWidth = size.width();
        previewHeight = size.height();
        initDisplay();
        lv_obj_t* button = lv_btn_create(lv_disp_get_scr_act(disp));
        lv_obj_set_size(button, static_cast<lv_coord_t>(previewWidth), static_cast<lv_coord_t>(previewHeight));
        lv_obj_center(button);
        lv_obj_t* label = lv_label_create(button);
        lv_label_set_text(label, "哈哈哈");
        lv_obj_center(label);
    } else if (kind == O_OLvgl::Slider) {
        const QSize size = O_OLvgl::geometry.value(O_OLvgl::Slider);
        previewWidth = size.width();
        previewHeight = size.height();
        initDisplay();
        lv_obj_t* slider = lv_slider_create(lv_disp_get_scr_act(disp));
        // The insets leave room around the slider for its label: a 200 x 100 preview gets a 150 x
        // 40 slider, with 30 pixels free below it when centred.
        lv_obj_set_size(slider, static_cast<lv_coord_t>(previewWidth - sliderInsetWidth),
                        static_cast<lv_coord_t>(previewHeight - sliderInsetHeight));
        lv_obj_center(slider);
        lv_obj_t* label = lv_label_create(slider);
        lv_label_set_text(label, "0%");
        lv_obj_align_to(label, slider, LV_ALIGN_OUT_BOTTOM_MID, 0, sliderLabelGap);
    }
}

void O_OLvglPaintedSingleItem::initDisplay()
{
    image = QImage(previewWidth, previewHeight, QImage::Format_RGB16);
    image.fill(Qt::white);
    // Room for ten lines: a preview 200 wide and 100 high gets 2000 pixels and is flushed in ten
    // bands.
    const int length = previewWidth * lvglBufferLines;
    buffer.assign(static_cast<size_t>(length), lv_color_t{});
    drawBuf = std::make_unique<lv_disp_draw_buf_t>();
    lv_disp_draw_buf_init(drawBuf.get(), buffer.data(), nullptr, static_cast<uint32_t>(length));
    driver = std::make_unique<lv_disp_drv_t>();
    disp = create_lv_disp(driver.get());
    // Registering does not flush yet, so the entry is in place before the first callback.
    lvglPaintedItems().insert(driver.get(), this);
}

lv_disp_t* O_OLvglPaintedSingleItem::create_lv_disp(lv_disp_drv_t* drv)
{
    // Resets every driver field, so it has to precede the assignments.
    lv_disp_drv_init(drv);
    drv->hor_res = static_cast<lv_coord_t>(previewWidth);
    drv->ver_res = static_cast<lv_coord_t>(previewHeight);
    drv->flush_cb = preview_disp_flush;
    drv->draw_buf = drawBuf.get();
    return lv_disp_drv_register(drv);
}
