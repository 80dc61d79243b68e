/*
 * Runs one card of the device list. The row's model object, the root item and the labels arrive
 * through setters in no fixed order, so refresh copes with labels that are not there yet, and the
 * menu waits until the shared component is idle. refresh is the centre: a new model object, a
 * reused row and a click on a card without a page all lead to it. Records, links, failures and
 * pages stay in the Kv registry; the card looks them up by its current row each time.
 */
#include "PageDeviceItem.h"

#include "Kv.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "QmlComponent.h"
#include "Tr.h"
#include "Ui.h"

#include <QColor>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QtQuick/private/qquickitemview_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquickmenu_p.h>
#include <QtQuickTemplates2/private/qquickmenuitem_p.h>

namespace {

constexpr int retryMs = 200;
// Cards shown at once: a list 640 high gives cards of 80.
constexpr double cardsPerList = 8.0;
// "Not known yet": the SVG lightgray, well apart from the offline grey #808080
// (Qt::lightGray is #c0c0c0, too close to it).
constexpr QRgb unknownColour = 0xffd3d3d3;

// QJsonObject keeps its keys sorted, so a row means the n-th key in that order, whatever the order
// of insertion. A row out of range, -1 included, gives an empty record.
QJsonObject recordAt(int row)
{
    const QJsonObject& records = Kv::instance()->deviceInfos;
    const QStringList keys = records.keys();
    if (row < 0 || row >= keys.size())
        return QJsonObject();
    return records.value(keys.at(row)).toObject();
}

} // namespace

PageDeviceItem::PageDeviceItem(QObject* parent)
    : QObject(parent)
{
    refresh();
    auto paintGray = [this] {
        if (headPortrait)
            headPortrait->setColor(QColor(unknownColour));
    };
    paintGray();
    connect(this, &PageDeviceItem::headPortraitChanged, this, paintGray);
}

// Tries the kinds in a fixed order: serial, then IMEI, then WiFi direct; a record that matches
// none gives an empty string. Port "3" with "115200", "8", "N" and "1" becomes "COM3 115200 8 N
// 1". The values must be stored as strings, since toString gives an empty text for a JSON number.
QString PageDeviceItem::connectionText(const QJsonObject& record)
{
    const QStringList serial = {Kv::COM, Kv::baudRate, Kv::dataBit, Kv::parityBit, Kv::stopBit};
    bool isSerial = true;
    // One absent key is enough to rule out serial, so a partly filled record falls through to the
    // tests below.
    for (const QString& key : serial)
        isSerial = isSerial && record.contains(key);
    if (isSerial) {
        QString port = record.value(Kv::COM).toString();
        // A Linux port name is shown as it is; a bare number becomes COMn.
        if (!port.startsWith(QStringLiteral("COM")) && !port.startsWith(QLatin1Char('/'))
            && !port.startsWith(QStringLiteral("tty")))
            port.prepend(QStringLiteral("COM"));
        QStringList parts = {port};
        // Starts at 1 because the port, entry 0, is already in with its prefix settled.
        for (int i = 1; i < serial.size(); ++i)
            parts << record.value(serial.at(i)).toString();
        return parts.join(QLatin1Char(' '));
    }
    if (record.contains(Kv::IMEI))
        return record.value(Kv::IMEI).toString();
    if (record.value(Kv::uiPath).toString().startsWith(QStringLiteral(":/PLC_WiFi")))
        return QStringLiteral("PLC_") + tr("WiFiDirect", "WiFi直连");
    return QString();
}

int PageDeviceItem::row() const
{
    // Read from the model object on each call, not stored, so the row stays right when the view
    // renumbers its cards. Without a model object it is -1, which the callers' range checks turn
    // away.
    return delegateModelItem ? delegateModelItem->property("index").toInt() : -1;
}

void PageDeviceItem::set_delegateModel(QObject* value)
{
    if (delegateModel == value)
        return;
    delegateModel = value;
    delegateModelItem = value;
    // Before the signal, so that its listeners find the labels already updated.
    refresh();
    emit delegateModelChanged();
}

void PageDeviceItem::set_root(QQuickItemDelegate* value)
{
    if (root == value)
        return;
    root = value;
    connectRoot();
    emit rootChanged();
}

void PageDeviceItem::set_headPortrait(QQuickRectangle* value)
{
    if (headPortrait == value)
        return;
    headPortrait = value;
    if (headPortrait) {
        headPortrait->setRadius(10);
        headPortrait->setColor(QColor(unknownColour));
    }
    emit headPortraitChanged();
}

void PageDeviceItem::set_signalIntensity(QQuickText* value)
{
    if (signalIntensity == value)
        return;
    signalIntensity = value;
    emit signalIntensityChanged();
}

void PageDeviceItem::set_comName(QQuickText* value)
{
    if (comName == value)
        return;
    comName = value;
    emit comNameChanged();
}

void PageDeviceItem::set_postscript(QQuickText* value)
{
    if (postscript == value)
        return;
    postscript = value;
    emit postscriptChanged();
}

void PageDeviceItem::sizeToList()
{
    // A list view parents its cards to its content item, so the list is two steps up. Under any
    // other parent listView becomes null and the card keeps its size.
    QQuickItem* content = root ? root->parentItem() : nullptr;
    listView = content ? qobject_cast<QQuickListView*>(content->parentItem()) : nullptr;
    if (!listView)
        return;
    QPointer<QQuickListView> list = listView;
    auto fit = [this, list] {
        if (!list || !root)
            return;
        root->setWidth(list->width());
        root->setHeight(list->height() / cardsPerList);
    };
    // The root is the context, so these connections end with the card even though the list lives
    // on.
    connect(listView, &QQuickItem::widthChanged, root, fit);
    connect(listView, &QQuickItem::heightChanged, root, fit);
    fit();
}

void PageDeviceItem::connectRoot()
{
    if (!root)
        return;
    QQuickItem* content = root->parentItem();
    // The content item may not be in the list yet; sizing then waits for its parent to change.
    if (content && content->parentItem())
        sizeToList();
    else if (content)
        connect(content, &QQuickItem::parentChanged, root, [this] { sizeToList(); });

    for (QObject* child : root->children()) {
        if (auto* found = qobject_cast<QQuickItemViewAttached*>(child)) {
            attached = found;
            break;
        }
    }
    // A recycled card keeps its labels from the former row, so it reads its record again.
    if (attached)
        connect(attached, &QQuickItemViewAttached::reused, this, &PageDeviceItem::refresh);
    connect(root, &QQuickAbstractButton::clicked, this, &PageDeviceItem::rootPressed);

    QmlComponent* shared = Ui::instance()->component;
    if (!shared || !shared->isCompletePending()) {
        buildMenu();
        return;
    }
    auto* retry = new QTimer;
    // While the component is busy the timer keeps ticking; the first idle tick stops it and builds
    // the menu, so one wait gives one menu.
    connect(retry, &QTimer::timeout, this, [this, retry] {
        QmlComponent* busy = Ui::instance()->component;
        if (busy && busy->isCompletePending())
            return;
        retry->stop();
        retry->deleteLater();
        buildMenu();
    });
    retry->start(retryMs);
}

void PageDeviceItem::buildMenu()
{
    // The root may have been cleared while the timer was waiting.
    if (!root)
        return;
    Ui* ui = Ui::instance();
    auto* menu = qobject_cast<QQuickMenu*>(ui->createWithBody(Ui::Menu, QByteArray()));
    if (!menu)
        return;
    menu->setParent(root);
    menu->setParentItem(root);
    const QString texts[] = {Tr::instance()->edit, Tr::instance()->Delete};
    for (int i = 0; i < 2; ++i) {
        auto* entry = qobject_cast<QQuickMenuItem*>(ui->createWithBody(Ui::MenuItem, QByteArray()));
        if (!entry)
            continue;
        auto* label = new O_OTextCenterAuto(entry);
        label->setParent(entry);
        O_OUi::anchorsFill(label, entry);
        label->setText(texts[i]);
        entry->setParent(menu);
        menu->insertItem(i, entry);
        // Edit is shown but disabled. Delete asks for the row when it is clicked, not when the
        // menu is built, because removing other devices shifts the rows.
        if (i == 0)
            entry->setEnabled(false);
        else
            connect(entry, &QQuickAbstractButton::clicked, this, [this] { Kv::instance()->removeDevice(row()); });
    }
    auto* rightClick = new QQuickMouseArea(root);
    rightClick->setParent(root);
    O_OUi::anchorsFill(rightClick, root);
    // The area lies over the whole card; taking only the right button lets left clicks and long
    // presses through to the card.
    rightClick->setAcceptedButtons(Qt::RightButton);
    QPointer<QQuickMenu> guarded = menu;
    connect(rightClick, &QQuickMouseArea::clicked, menu, [guarded](QQuickMouseEvent* event) {
        guarded->setX(event->x());
        guarded->setY(event->y());
        guarded->open();
    });
    connect(root, &QQuickAbstractButton::pressAndHold, menu, [this, guarded] {
        guarded->setX(root->pressX());
        guarded->setY(root->pressY());
        guarded->open();
    });
}

void PageDeviceItem::refresh()
{
    if (!delegateModelItem)
        return;
    const int r = row();
    // The records can shrink before the view drops the card; it then keeps its last texts.
    if (r < 0 || r >= Kv::instance()->deviceInfos.size())
        return;
    const QJsonObject record = recordAt(r);
    const QString note = record.value(Kv::postscript).toString();
    // Without the label the note is held in the handler and written as soon as set_postscript
    // announces it.
    if (postscript)
        postscript->setText(note);
    else
        connect(this, &PageDeviceItem::postscriptChanged, this, [this, note] {
            if (postscript)
                postscript->setText(note);
        }, Qt::DirectConnection);
    QString text = connectionText(record);
    // A WiFi-direct card says which controller holds the link, or why none
    // can reach it: on the card's own line, where it is read, in red.
    const QString key = Kv::instance()->deviceInfos.keys().value(r);
    const QString failure = Kv::instance()->deviceFailures.value(key);
    // A failure takes the place of the link text, and also turns the line red below.
    const QString link = failure.isEmpty() ? Kv::instance()->deviceLinks.value(key) : failure;
    if (!link.isEmpty())
        text += QStringLiteral(" · ") + link;
    const QColor colour = failure.isEmpty() ? QColor(Qt::black) : QColor(Qt::red);
    const bool failing = !failure.isEmpty();
    // Text and colour are captured by value, so a label that arrives later gets what this refresh
    // worked out.
    auto show = [this, text, colour, failing] {
        if (!comName)
            return;
        if (root)
            root->setProperty("failing", failing);
        comName->setText(text);
        comName->setColor(colour);
    };
    if (comName)
        show();
    else
        connect(this, &PageDeviceItem::comNameChanged, this, show, Qt::DirectConnection);
}

// A card whose record has no page of its own only refreshes its texts; the
// registry maps the row to the record, so the page shown is this card's.
void PageDeviceItem::rootPressed()
{
    const int r = row();
    // The card becomes the current one even if it has no page to show.
    if (listView)
        listView->setCurrentIndex(r);
    Kv* kv = Kv::instance();
    const QStringList keys = kv->deviceInfos.keys();
    // Uses the same sorted keys as recordAt, so row, record and page belong together; a row out of
    // range counts as having no page.
    QQuickItem* page = r >= 0 && r < keys.size() ? kv->uiItems.value(keys.at(r)) : nullptr;
    if (!page) {
        refresh();
        return;
    }
    kv->showDevice(r);
    // A page that waits for its controller to dial in tries a port it could
    // not listen on again at once, rather than at its next retry.
    if (page->metaObject()->indexOfMethod("retryListen()") >= 0)
        QMetaObject::invokeMethod(page, "retryListen");
}
