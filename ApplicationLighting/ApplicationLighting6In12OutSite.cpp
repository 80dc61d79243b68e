// The workshop cells of the site map and the devices that serve their boxes.

#include "ApplicationLighting6In12Out.h"

#include "ElectricBox.h"
#include "La.h"
#include "LightingItems.h"
#include "LightingPlan.h"
#include "O_OFrame.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OUi.h"
#include "O_OZoomItem.h"

#include <QtQuick/private/qquickevents_p_p.h>
#include <QCoreApplication>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {

int cellCount(int row)
{
    switch (row) {
    case 0:
        return 6;
    case 1:
        return 4;
    case 2:
        return 5;
    default:
        return 0;
    }
}

// Qt's mid: count -1 is the rest of the list.
template <class T> QList<T> part(const QList<T>& list, const LightingPlan::DevicePart& devicePart)
{
    return list.mid(devicePart.start, devicePart.count);
}

} // namespace

O_OLayoutMargin* ApplicationLighting6In12Out::create(int row, int column, O_OZoomObject* node)
{
    auto* cell = new O_OLayoutMargin(O_OLayout::Column, 6, nullptr);
    QQuickRectangle* shadow = createShadow(nullptr);
    shadow->setVisible(false);
    O_OUi::setParentAnchorsFill(shadow, cell);
    const int n = cellCount(row);
    const QList<QQuickItem*> cells = columnLayoutItems(cell, n);

    const LightingPlan::WorkshopLayout* layout = LightingPlan::workshop(row, column);
    if (layout) {
        QHash<int, FloorList> floors;
        QHash<int, QList<ElectricBox*>> floorBoxes;
        O_OLayout* topRow = nullptr;
        for (int floor : layout->floors) {
            floors[floor] = getWorkshopInfos(row, column, floor);
            QQuickItem* strip = createLayer(node, floors[floor], floorBoxes[floor], true);
            if (row == 0 && column == 0 && (floor == 5 || floor == 6)) {
                // Floors 5 and 6 share the top cell, each as wide as its boxes need.
                if (!topRow) {
                    topRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
                    O_OUi::setParentAnchorsFill(topRow, cells.at(0));
                }
                topRow->push_back(strip, La(La::WidthPart, floor == 5 ? 1.625 : 2.6), La());
            } else {
                O_OUi::setParentAnchorsFill(strip, cells.value(n - 1 - floor));
            }
            if (row == 1 && column == 6)
                cell->setVisible(false);
        }
        if (row == 0 && column == 0) {
            const QList<ElectricBox*>& first = floorBoxes[1];
            O_ODEBUG << "=electricBoxsListTelectricBoxsListT===" << first.size() << first.size() / 2
                     << first.mid(0, first.size() / 2) << first.mid(first.size() / 2);
        }
        for (const LightingPlan::DeviceLayout& deviceLayout : layout->devices) {
            QList<ElectricBox*> boxes;
            FloorList pairs;
            for (const LightingPlan::DevicePart& devicePart : deviceLayout.parts) {
                boxes += part(floorBoxes[devicePart.floor], devicePart);
                pairs += part(floors[devicePart.floor], devicePart);
            }
            auto* device = new DeviceElectricBox(boxes);
            deviceNames[row][column][deviceLayout.name] = device;
            saveWorkshopInfos(row, column, device, pairs);
        }
    }

    O_OFrame* titleFrame = createWorkshopTitle(layout, "ApplicationLighting6In12Out");
    // The middle band's workshops are too narrow for a long name on one line
    // at a size that reads: there it takes a second line, and the frame's
    // width less a thin margin ("Commercialization" alone fills 104 px of a
    // 106 px box at 9 px). Only here: the group window's title rows hold one
    // line.
    if (auto* title = titleFrame->findChild<O_OTextCenterAuto*>()) {
        title->setWrapMode(QQuickText::WordWrap);
        O_OTextFit::fit(title, siteTitleFloor, O_OTextFit::lineCeiling);
        O_OUi::setParentAnchorsMargins(title, titleFrame, 1, 1, 1, 1);
        siteTitles << title;
    }
    // The path bar names the workshop a user zoomed into.
    if (layout)
        node->name = workshopTitle(layout, "ApplicationLighting6In12Out");
    if (n > 0)
        O_OUi::setParentAnchorsFill(titleFrame, cells.at(n - 1));

    auto* area = new QQuickMouseArea;
    area->setHoverEnabled(true);
    connect(area, &QQuickMouseArea::hoveredChanged, this, [this, area, node, shadow] {
        O_ODEBUG << "涂装车间1==hovered==" << (area->hovered() ? "true" : "false");
        shadow->setVisible(zoomItem->currentItemObj != node && area->hovered());
    });
    connect(area, &QQuickMouseArea::doubleClicked, this, [this, node, shadow] {
        if (zoomItem->currentItemObj == node)
            return;
        zoomItem->zoom(node);
        shadow->setVisible(false);
    });
    area->setZ(-1);
    O_OUi::setParentAnchorsFill(area, cell);
    return cell;
}
