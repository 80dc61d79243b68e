#include "PageDevice.h"

#include "Kv.h"
#include "O_OUi.h"
#include "PageDeviceItem.h"
#include "QmlComponent.h"
#include "Tr.h"
#include "Ui.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickpage_p.h>

#include <algorithm>

namespace {

PageDeviceItem* findCard(QQuickListView* list, int index)
{
    if (!list)
        return nullptr;
    QQuickItem* item = list->itemAtIndex(index);
    return item ? item->findChild<PageDeviceItem*>() : nullptr;
}

} // namespace

PageDevice::PageDevice(QObject* parent)
    : QObject(parent)
{
    const Tr* tr = Tr::instance();
    names = {tr->deviceCenter, QStringLiteral("PLC") + tr->program};
    connect(Kv::instance(), &Kv::deviceInfosChanged, this, &PageDevice::refreshList);
    connect(this, &PageDevice::rootChanged, this, [this] {
        if (root)
            connect(root, &QQuickItem::parentChanged, this, &PageDevice::prepareDialog);
    });
}

void PageDevice::set_names(const QList<QString>& value)
{
    if (names == value)
        return;
    names = value;
    emit namesChanged();
}

void PageDevice::set_root(QQuickPage* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void PageDevice::set_listView(QQuickListView* value)
{
    if (listView == value)
        return;
    listView = value;
    initListView();
    emit listViewChanged();
}

void PageDevice::initListView()
{
    if (!listView)
        return;
    if (listView->parentItem())
        O_OUi::anchorsFill(listView, listView->parentItem());
    listView->setHighlightFollowsCurrentItem(true);
    listView->setCurrentIndex(-1);
    listView->setReuseItems(false);
}

void PageDevice::refreshList()
{
    if (!listView)
        return;
    listView->setModel(Kv::instance()->deviceInfos.size());
    const int last = listView->count() - 1;
    listView->setCurrentIndex(last);
    Kv::instance()->showDevice(last);
}

void PageDevice::setHeadPortraitColor(int index, const QColor& color)
{
    // The card may be made in the meantime: the list builds its delegates
    // after the change that announced the device.
    QTimer::singleShot(colourDelay, this, [this, index, color] {
        PageDeviceItem* card = findCard(listView, index);
        if (card && card->headPortrait)
            card->headPortrait->setColor(color);
    });
}

void PageDevice::setSignalIntensity(int index, const QString& text)
{
    PageDeviceItem* card = findCard(listView, index);
    if (card && card->signalIntensity)
        card->signalIntensity->setText(text);
}

void PageDevice::refreshCard(int index)
{
    if (PageDeviceItem* card = findCard(listView, index))
        card->refresh();
}

void PageDevice::prepareDialog()
{
    if (dialog)
        return;
    QmlComponent* shared = Ui::instance()->component;
    if (!shared || !shared->isCompletePending()) {
        createDialog();
        return;
    }
    auto* retry = new QTimer(this);
    // Named so that a test can give its ticks at once.
    retry->setObjectName(QStringLiteral("dialogRetry"));
    connect(retry, &QTimer::timeout, this, [this, retry] {
        QmlComponent* busy = Ui::instance()->component;
        if (busy && busy->isCompletePending())
            return;
        retry->stop();
        retry->deleteLater();
        if (!dialog)
            createDialog();
    });
    retry->start(retryMs);
}

void PageDevice::createDialog()
{
    Ui* ui = Ui::instance();
    dialog = qobject_cast<QQuickDialog*>(ui->createWithBody(Ui::Dialog, QByteArray()));
    if (!dialog || !root)
        return;
    dialog->setParent(root);
    dialog->setParentItem(root);
    // As wide as the page: a strip of the page beside the dialog read as
    // part of it.
    dialog->setX(0);
    dialog->setTitle(Tr::instance()->addDevice);
    dialog->setMargins(0);
    // Modal, the page dimmed behind it: a text its edge crosses (the list's
    // header, an entry) then reads as the page behind a dialog, where half
    // a line beside a bright page read as a text cut in two.
    dialog->setModal(true);
    // The style's background is a shadowed layer, which the software
    // renderer leaves out: the cards would show through the fields.
    auto* face = new QQuickRectangle;
    face->setColor(Qt::white);
    face->setRadius(2);
    dialog->setBackground(face);
    dialog->setStandardButtons(QPlatformDialogHelper::StandardButtons(QPlatformDialogHelper::Ok) | QPlatformDialogHelper::Cancel);
    QPointer<QQuickDialog> guarded = dialog;
    connect(root, &QQuickItem::widthChanged, dialog, [this, guarded] {
        guarded->setWidth(root->width());
    });
    // Half the page, or what the fields of the chosen type need to be read
    // (the serial type has eight), as far as the page reaches.
    auto place = [this, guarded] {
        if (!guarded)
            return;
        const qreal page = root->height();
        const qreal needed = guarded->implicitHeight();
        const qreal height = std::min(std::max(0.5 * page, needed), page - 20);
        guarded->setY(std::min(0.125 * page, page - height - 10));
        guarded->setHeight(height);
    };
    connect(root, &QQuickItem::heightChanged, dialog, place);
    connect(dialog, &QQuickPopup::implicitHeightChanged, dialog, place);
    auto* content = qobject_cast<QQuickItem*>(ui->create(QUrl(QStringLiteral("qrc:/AddDevice.qml"))));
    if (content) {
        QQuickItem* holder = dialog->contentItem();
        content->setParent(holder);
        content->setParentItem(holder);
        O_OUi::anchorsFill(content, holder);
        // The dialog sizes itself from its content item's implicit height.
        auto follow = [holder, content] { holder->setImplicitHeight(content->implicitHeight()); };
        connect(content, &QQuickItem::implicitHeightChanged, holder, follow);
        follow();
    }
    Kv* kv = Kv::instance();
    connect(dialog, &QQuickDialog::accepted, kv, &Kv::accepted);
    connect(dialog, &QQuickDialog::rejected, kv, &Kv::rejected);
}
