/*
 * Draws one lamp as a circle coloured by its status, with a second look for large live lamps: a
 * bulb over a coloured circle with a number below. Size changes run `detailRule`, which swaps the
 * two looks in the stack and builds the larger one on first need. A live lamp only reports clicks
 * and leaves its status to `setStatus`; one that is not live toggles itself first.
 */
#include "Lamp.h"

#include "DoubleCircle.h"
#include "La.h"
#include "O_OColor.h"
#include "O_OFrame.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OSquare.h"
#include "O_OStackLayoutViewVisble.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickimage_p.h>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser. The bulb lives in this static library's resources.
static void initLampResources()
{
    Q_INIT_RESOURCE(ApplicationLighting);
}

namespace {
// Above this size (both ways) a map lamp shows its bulb and number.
constexpr int detailSize = 50;
const QColor lampOn = QColorConstants::Svg::darkorange;
const QColor lampOff = QColorConstants::Svg::white;
}

Lamp::Lamp(int modbus, int index, int position, bool live, QQuickItem* parent)
    : QQuickItem(parent)
    , modbus(modbus)
    , index(index)
    , position(position)
{
    createUi(live);
}

void Lamp::createUi(bool live)
{
    stack = new O_OStackLayoutViewVisble;
    square = new O_OSquare;
    body = new O_OFrame(O_OColor::randomColor(), 1);
    body->setColor(lampOff);
    body->setBorder(QColorConstants::Svg::white, 1);
    O_OUi::setParentAnchorsFill(body, square->content);
    body->setRadius(body->width() / 2);
    // The radius has to follow each width change to stay at half the width, which keeps the body
    // round: 40 wide gives 20.
    connect(square->content, &QQuickItem::widthChanged, body, [this] { body->setRadius(body->width() / 2); });
    if (!live) {
        auto* number = new O_OTextCenterAuto;
        // Numbered within the module, while the detail view counts by `position`: a lamp with
        // index 0 and position 6 reads 1 here, whereas that view would show 7.
        number->setText(QString::number(index + 1));
        O_OUi::setParentAnchorsMargins(number, body, 3);
    }
    stack->anchorsFillPush(square);
    O_OUi::setParentAnchorsFill(stack, this);
    if (live) {
        connect(this, &QQuickItem::widthChanged, this, &Lamp::detailRule);
        connect(this, &QQuickItem::heightChanged, this, &Lamp::detailRule);
    }
    auto* area = new QQuickMouseArea;
    O_OUi::setParentAnchorsFill(area, this);
    connect(area, &QQuickMouseArea::clicked, this, [this, live] {
        O_ODEBUG << "当前点击的index是====" << position + 1 << modbus << index << (status ? "true" : "false");
        if (!live)
            setStatus(!status);
        // By now a lamp that is not live has toggled, so it sends its new status. A live lamp that
        // is off sends 0 and stays white until `setStatus` is called.
        emit clicked(modbus, index, status ? 1 : 0);
    });
}

void Lamp::detailRule()
{
    // Both sides must exceed 50: a lamp of 51 by 50 keeps the plain circle.
    if (width() > detailSize && height() > detailSize) {
        if (!detailView)
            buildDetailView();
        stack->push(detailView);
    } else {
        stack->push(square);
    }
}

void Lamp::buildDetailView()
{
    // The static runs the initialisation once for all lamps, and it has to come before the bulb's
    // `qrc:` source is set below.
    static const bool resources = (initLampResources(), true);
    Q_UNUSED(resources)
    detailView = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    detailView->spacing = 6;
    auto* holder = new QQuickItem;
    auto* circleColumn = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsFill(circleColumn, holder);
    statusCircle = new DoubleCircle;
    statusCircle->frame->setBorder(QColorConstants::Transparent);
    statusCircle->frame->setColor(QColorConstants::Transparent);
    circleColumn->push_back(statusCircle, La(), La(La::HeightPart, 1.6));
    // Drawn over the circle: the circle's colour shows through the bulb.
    auto* bulb = new QQuickImage;
    bulb->setFillMode(QQuickImage::PreserveAspectFit);
    bulb->setSource(QUrl(QStringLiteral("qrc:/QtKorvane/QtKorvane/Lamp.png")));
    bulb->setSmooth(false);
    O_OUi::setParentAnchorsFill(bulb, holder);
    detailView->push_back(holder, La(), La());
    numberLabel = new O_OTextCenterAuto;
    numberLabel->setColor(QColorConstants::Svg::white);
    numberLabel->setText(QString::number(position + 1));
    detailView->push_back(numberLabel, La(), La(La::HeightPart, 6));
    detailView->setVisible(false);
    stack->anchorsFill(detailView, false);
}

void Lamp::setStatus(bool on)
{
    status = on;
    body->setColor(on ? lampOn : lampOff);
    // The circle exists only after the detail view was built; the body is coloured in either case,
    // so shrinking back shows the current state.
    if (statusCircle)
        statusCircle->frame->setColor(on ? lampOn : QColorConstants::Transparent);
}
