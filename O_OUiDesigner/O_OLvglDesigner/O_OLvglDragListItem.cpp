#include "O_OLvglDragListItem.h"

#include "La.h"
#include "O_O.h"
#include "O_OLvgl.h"
#include "O_OLvglData.h"
#include "O_OLvglPaintedSingleItem.h"
#include "O_OLvglPort.h"

#include <QCoreApplication>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

namespace {
// LVGL runs its handler every sixth tick of the 10 ms clock and refreshes a
// display 30 ms after the last refresh: a few handler runs draw any preview;
// the bound only guards against a display that never flushes.
constexpr int previewTickLimit = 120;
}

O_OLvglDragListItem::O_OLvglDragListItem(QQuickItem* parent)
    : O_OUiDragListItem(parent)
{
    setLayout(new La(La::Fill, 1.0), new La(La::HeightPart, 10));
}

const QList<int>& O_OLvglDragListItem::kinds()
{
    static const QList<int> rows{O_OLvgl::ImageButton, O_OLvgl::Slider};
    return rows;
}

void O_OLvglDragListItem::setUiType()
{
    const int row = index();
    if (row >= 0 && row < kinds().size())
        uiType = kinds().at(row);
}

QString O_OLvglDragListItem::getText()
{
    return QCoreApplication::translate("O_OLvglDragListItem", O_OLvgl::enumStrUiType(uiType).toUtf8().constData());
}

QQuickItem* O_OLvglDragListItem::createItem()
{
    if (uiType == O_OLvgl::ImageButton) {
        auto* image = new QQuickColorImage;
        image->setSize(QSizeF(100, 100));
        image->setFillMode(QQuickImage::PreserveAspectFit);
        image->setSource(QUrl(QStringLiteral("qrc:/QtKorvane/QtKorvane/Designer/ButtonBlue.png")));
        return image;
    }
    auto* preview = new O_OLvglPaintedSingleItem(uiType);
    // The picture is grabbed right after: it must hold a flushed frame.
    for (int tick = 0; tick < previewTickLimit && !preview->hasDrawn(); ++tick)
        lv_integr_timer();
    return preview;
}

QVariantMap O_OLvglDragListItem::getMimeData()
{
    O_OLvglData* node = O_OLvglData::getLvglData();
    node->type = uiType;
    auto* item = new QQuickItem;
    const QSize size = O_OLvgl::geometry.value(uiType, QSize(-1, -1));
    item->setSize(size);
    node->item = item;
    QByteArray text = O_OLvglData::toJsonPage({node});
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    // The node goes back to the pool; the stand-in item goes with it.
    O_OLvglData::releaseRecursive(node);
    return O_O::setMimeData(QStringLiteral("Lvgl"), QString::fromUtf8(text));
}
