/*
 * Numbers and styles switch cells as they register, turns their clicks into coil writes and
 * colours them from the replies. addItem() gives a cell its number, label and click handler; a
 * click runs toggle(), which sends the write together with the cell's delegate; received05 brings
 * that delegate back, and showState() stores and paints the state. Cells and device may come in
 * either order, since a click looks up the bound device when it happens. A cell's number doubles
 * as its coil address.
 */
#include "SwitchControl.h"

#include "O_ODevicePLC.h"
#include "O_OGlobal.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

#include <algorithm>

namespace {

const QColor offColor(211, 211, 211); // SVG lightgray
const QColor onColor(0x23, 0xd1, 0x17);
constexpr qreal cornerRadius = 6;

// A quarter of the smaller side keeps "Y31" inside the narrowest cell.
void fitLabel(QQuickRectangle* rectangle, QQuickText* text)
{
    QFont font = text->font();
    // Cut to whole pixels: a 90 x 50 cell gives int(12.5) = 12. QFont takes no pixel size below 1,
    // so a cell still without a size gets 1.
    font.setPixelSize(std::max(1, int(0.25 * std::min(rectangle->width(), rectangle->height()))));
    text->setFont(font);
}

} // namespace

SwitchControl::SwitchControl(QObject* parent)
    : QObject(parent)
{
}

SwitchControl::~SwitchControl() = default;

QString SwitchControl::label(int n)
{
    return (n < 10 ? QStringLiteral("Y0") : QStringLiteral("Y")) + QString::number(n);
}

void SwitchControl::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void SwitchControl::set_gridLayout(QQuickItem* value)
{
    if (gridLayout == value)
        return;
    gridLayout = value;
    if (gridLayout) {
        if (gridLayout->parentItem())
            O_OUi::anchorsFill(gridLayout, gridLayout->parentItem());
        // GridLayout has no header in Qt 5: its shape goes through its
        // meta-object, which says so when the item is no grid.
        if (!gridLayout->setProperty("columns", columns) || !gridLayout->setProperty("rows", rows))
            O_ODEBUG << "the switch grid is no GridLayout:" << gridLayout->metaObject()->className();
    }
    emit gridLayoutChanged();
}

void SwitchControl::addItem(QQuickRectangle* rectangle, QQuickText* text, QQuickItemDelegate* itemDelegate)
{
    // Returning before a number is taken keeps the numbering free of gaps.
    if (!rectangle || !text || !itemDelegate) {
        O_ODEBUG << "a switch cell without rectangle, text or delegate is not registered";
        return;
    }
    const int n = next;
    rectangle->setColor(offColor);
    rectangle->setRadius(cornerRadius);
    text->setText(label(n));
    // The rectangle is the context of the resize connections and ends them when it goes; the label
    // may go earlier, so it is held guarded.
    QPointer<QQuickText> guardedText(text);
    auto resize = [rectangle, guardedText] {
        if (guardedText)
            fitLabel(rectangle, guardedText);
    };
    connect(rectangle, &QQuickItem::widthChanged, rectangle, resize);
    connect(rectangle, &QQuickItem::heightChanged, rectangle, resize);
    // The signals report later changes only, so the present size is applied here.
    fitLabel(rectangle, text);
    O_OUi::anchorsCenterIn(text, rectangle);
    if (itemDelegate->parentItem())
        O_OUi::anchorsFill(itemDelegate, itemDelegate->parentItem());
    if (cells.contains(n) && cells[n].itemDelegate)
        disconnect(cells[n].itemDelegate, &QQuickAbstractButton::clicked, this, nullptr);
    cells[n] = Button{rectangle, text, itemDelegate, false};
    next = n + 1;
    connectCell(n);
}

void SwitchControl::connectCell(int n)
{
    QQuickItemDelegate* delegate = cells[n].itemDelegate;
    connect(delegate, &QQuickAbstractButton::clicked, this, [this, n] { toggle(n); });
}

O_ODevicePLC_Modbus* SwitchControl::device() const
{
    return boundDevice;
}

void SwitchControl::connectDevice(O_ODevicePLC_Modbus* device)
{
    // Binding the same device again would connect its signals twice.
    if (boundDevice == device)
        return;
    if (boundDevice)
        disconnect(boundDevice, nullptr, this, nullptr);
    boundDevice = device;
    if (!device)
        return;
    connect(device, &QObject::destroyed, this, [this] { boundDevice = nullptr; });
    // Our own writes come back with the cell's delegate: the state the
    // controller took is what the cell shows from then on.
    connect(device, &O_ODeviceUi::received05, this, [this](QObject* object, ushort coil, ushort on) {
        const auto cell = cells.constFind(coil);
        // A reply to another sender's write of the same coil leaves the cell as it is.
        if (cell != cells.constEnd() && cell->itemDelegate == object)
            showState(coil, on != 0);
    });
}

bool SwitchControl::toggle(int n)
{
    const auto cell = cells.constFind(n);
    if (!boundDevice || cell == cells.constEnd() || !cell->itemDelegate)
        return false;
    // The shown state stays until the reply: a click on an off cell sends on, and showState()
    // changes the colour later.
    boundDevice->set05(cell->itemDelegate, ushort(n), !cell->on);
    return true;
}

void SwitchControl::showState(int n, bool on)
{
    // operator[] would create an empty cell for an unknown number, so the caller looks the coil up
    // first.
    Button& cell = cells[n];
    cell.on = on;
    if (cell.rectangle)
        cell.rectangle->setColor(on ? onColor : offColor);
}
