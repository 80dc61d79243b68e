/*
 * Shows one row of the device list and turns clicks on it into device choices. The texts are
 * looked up through the page's static helpers by view and row index, so an entry can be handed to
 * another row. A click moves the view's current index, flips the tick, and posts the id to the PLC
 * document or the Air724 device by page kind. The view's current index is the state the entries
 * share: when it moves, entries of other rows drop their ticks.
 */
#include "PagePointDeviceItem.h"

#include "Kv.h"
#include "La.h"
#include "O_OAir724.h"
#include "O_OAir724Device.h"
#include "O_OLayout.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "PagePointDevice.h"

#include <QColor>
#include <QUrl>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

namespace {

constexpr int plcPage = 1;
constexpr int air724Page = 2;
// Matched as a prefix, so an id such as "PLC_WiFi_12" takes the WiFi-direct path as well.
const QString wifiDirectId = QStringLiteral("PLC_WiFi");

} // namespace

PagePointDeviceItem::PagePointDeviceItem(QQuickItem* parent)
    : O_OListViewDelegateItem(parent)
{
    setLayout(new La(La::Fill), new La(La::HeightPart, 8));

    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    O_OUi::anchorsFill(row, this);
    tickBox = new QQuickRectangle;
    tickBox->setColor(QColor(0x80, 0x80, 0x80));
    tickBox->setRadius(6);
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    row->push_back(tickBox, La(La::HeightPart, 1.0), La(La::Fill));
    row->push_back(column, La(La::Fill), La(La::Fill));

    tick = new QQuickColorImage(tickBox);
    tick->setSource(QUrl(QStringLiteral("qrc:/QtKorvane/QtKorvane/tick.png")));
    O_OUi::anchorsFill(tick, tickBox);
    tick->setVisible(false);

    postscript = new O_OTextLeftAuto;
    id = new O_OTextLeftAuto;
    column->push_back(postscript, La(La::Fill), La(La::Fill));
    column->push_back(id, La(La::Fill), La(La::HeightPart, 3));
    column->refresh();
    row->refresh();
}

void PagePointDeviceItem::modelItemInit()
{
    O_OListViewDelegateItem::modelItemInit();
    // Unique connections let this run again for the same entry. A second connection would call
    // clicked() twice, and the second call would undo the tick set by the first.
    if (auto* button = qobject_cast<QQuickAbstractButton*>(itemDelegate))
        connect(button, &QQuickAbstractButton::clicked, this, &PagePointDeviceItem::clicked, Qt::UniqueConnection);
    if (auto* list = qobject_cast<QQuickListView*>(view))
        connect(list, &QQuickListView::currentIndexChanged, this, &PagePointDeviceItem::currentIndexChanged,
                Qt::UniqueConnection);
}

// An entry made late or handed to another row shows that row, not the one
// it showed before.
void PagePointDeviceItem::reused()
{
    takeTexts();
}

void PagePointDeviceItem::takeTexts()
{
    // An entry bound to no row has a negative index and keeps the texts it had.
    const int at = index();
    if (at < 0 || !view)
        return;
    id->setText(PagePointDevice::entryId(view, at));
    postscript->setText(PagePointDevice::entryPostscript(view, at));
}

int PagePointDeviceItem::pageKind() const
{
    return view ? view->property("deviceTpye").toInt() : 0;
}

void PagePointDeviceItem::currentIndexChanged()
{
    // This only removes ticks. The entry whose row became current is left alone, since clicked()
    // decides whether its tick shows.
    if (!view || view->property("currentIndex").toInt() != index())
        tick->setVisible(false);
}

void PagePointDeviceItem::clicked()
{
    if (view)
        view->setProperty("currentIndex", index());
    // Read after the current index was moved: that change runs currentIndexChanged() on this
    // entry, which leaves the tick of the current row untouched.
    const bool untick = tick->isVisible();
    tick->setVisible(!untick);
    // Removing the tick leaves the binding as it is: both receivers ignore an empty id.
    const QString text = untick ? QString() : id->text();
    const int kind = pageKind();
    if (kind == plcPage) {
        O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
        if (!document)
            return;
        // Copied here on the GUI thread and carried into the posted call, so the document's thread
        // does not read the Kv object itself.
        const QString listenError = Kv::instance()->wifiDirectListenError;
        QMetaObject::invokeMethod(document, [document, text, untick, listenError] {
            if (!untick && text.startsWith(wifiDirectId)) {
                document->wifiDirectListenError = listenError;
                document->pointDeviceWiFi(true);
            } else {
                document->pointDevice(text);
            }
        });
    } else if (kind == air724Page) {
        O_OAir724Device* device = O_OAir724::instance()->device;
        if (!device)
            return;
        QMetaObject::invokeMethod(device, [device, text] { device->pointDevice(text); });
    }
}
