/*
 * Builds a horizontal list of four debug buttons and turns a click into an operation code for the
 * page's current controller. The bar's constructor fills the picture and word lists before it
 * makes the list view, and each entry then dresses its own button in reused() by its index. A
 * click passes through secondRowClicked() to operation(), and the resulting code is queued to the
 * driver. The list pointer and both string lists are shared at file level without a lock.
 */
#include "O_OPLCToolBar2.h"

#include "La.h"
#include "O_OButtonTextImage.h"
#include "O_ODevicePLCPlus.h"
#include "O_OLayout.h"
#include "O_OLineBottom.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCToolBar.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"

#include <QPointer>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

namespace {
// The one second tool bar's list, pictures and words; never freed.
QQuickListView* listViewDebug = nullptr;
QList<QString>* sourcesDebug = nullptr;
QList<QString>* textsDebug = nullptr;

void buildSecondRow()
{
    // One test covers both lists, since they are filled together; a second bar reuses them. Keep
    // them equally long: reused() checks an index against the pictures only.
    if (sourcesDebug)
        return;
    const Tr* w = Tr::instance();
    sourcesDebug = new QList<QString>;
    for (const char* name : {"Debug.png", "Down1.png", "Up1.png", "Quicken.png"})
        sourcesDebug->append(O_OPLCToolBar::imageUrl(QString::fromLatin1(name)));
    textsDebug = new QList<QString>{w->debug, w->upX, w->downX, w->quicken};
}

void secondRowClicked(int index)
{
    O_OPLC* page = O_OPLC::instance();
    // The page's copy: the document's own member is worker thread 0's.
    O_ODevicePLCPlus* driver = page->currentDriver.data();
    // The debug state is read at the click, not when the queued call runs. Index 0 gives
    // PLCDebugStop while debugging; index 2 outside debugging gives -1, so nothing is posted.
    const bool debugging = page->toolBar && page->toolBar->debugIsOpened;
    const int code = O_OPLCToolBarItem2::operation(index, debugging);
    if (!driver || code < 0)
        return;
    QPointer<O_ODevicePLCPlus> target(driver);
    // With the driver as context the call runs in the driver's own thread, and Qt drops it if the
    // driver is destroyed first.
    QMetaObject::invokeMethod(
            driver,
            [target, code] {
                if (target)
                    target->doing(code);
            },
            Qt::QueuedConnection);
}
} // namespace

O_OPLCToolBar2::O_OPLCToolBar2(QObject*, QQuickItem* parent)
    : QQuickItem(parent)
{
    O_OPLC::registerTableCells();
    buildSecondRow();
    auto* background = new QQuickRectangle(this);
    background->setZ(-1);
    O_OUi::anchorsFill(background, this);
    new O_OLineBottom(this);
    auto* outer = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    auto* inner = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, outer);
    QObject* created = Ui::instance()->create(Ui::ListView, QStringLiteral("O_OPLCToolBarItem2"));
    listViewDebug = qobject_cast<QQuickListView*>(created);
    if (listViewDebug) {
        listViewDebug->setSpacing(2);
        listViewDebug->setOrientation(QQuickListView::Horizontal);
        // An integer model numbers the entries 0 to 3, one for each picture. listViewDebug must be
        // set by now, because reused() leaves a button bare when its view is any other list.
        listViewDebug->setModel(4);
        listViewDebug->setClip(true);
        listViewDebug->setParent(inner);
        inner->push_back(listViewDebug, La(La::Fill), La(La::Fill));
    } else {
        // Null or an object of another type ends here; deleting null does nothing. The bar keeps
        // its background and layouts, without buttons.
        qWarning("PLC second tool bar: its row not made");
        delete created;
    }
    outer->push_back(inner, La(La::Fill), La(La::Fill));
    O_OUi::anchorsFill(outer, this);
    inner->refresh();
    outer->refresh();
}

O_OPLCToolBarItem2::O_OPLCToolBarItem2(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    setLayout(new La(La::HeightPart, 1), new La(La::Fill));
}

int O_OPLCToolBarItem2::operation(int index, bool debugging)
{
    switch (index) {
    case 0: return debugging ? O_ODevice::PLCDebugStop : O_ODevice::PLCDebugRun;
    case 1: return debugging ? O_ODevice::PLCBackStep : -1;
    case 2: return debugging ? O_ODevice::PLCNextStep : -1;
    case 3: return debugging ? O_ODevice::PLCQuicken : -1;
    default: return -1;
    }
}

void O_OPLCToolBarItem2::reused()
{
    O_OListViewItem::reused();
    // Making a new button on each reuse keeps click connections from piling up, which would send
    // one click's code several times. deleteLater() lets the old button finish a signal it may
    // still be handling.
    if (button)
        button->deleteLater();
    button = new O_OButtonTextImage(O_OPLCToolBar::labelShare, this);
    O_OUi::anchorsFill(button, this);
    const int at = index();
    if (!view || view != listViewDebug || !sourcesDebug || at < 0 || at >= sourcesDebug->size())
        return;
    button->image->setSource(QUrl(sourcesDebug->at(at)));
    button->text->setText(textsDebug->at(at));
    if (auto* control = qobject_cast<QQuickAbstractButton*>(button->background))
        connect(control, &QQuickAbstractButton::clicked, this, [at] { secondRowClicked(at); });
}
