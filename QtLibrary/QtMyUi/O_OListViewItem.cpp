/*
 * Links a list row written in code to its view. Setting modelItem runs modelItemInit(), which
 * looks up the attached object and the view, connects to the reuse and resize signals, sizes the
 * row and calls reused(). Rules given before the view is known are just stored; later ones take
 * effect at once.
 */
#include "O_OListViewItem.h"

#include "La.h"
#include "O_OListDelegateRules.h"
#include "Ui.h"

#include <QVariant>

O_OListViewItem::O_OListViewItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Serves as the size while no rule has set one.
    setImplicitSize(100, 30);
}

O_OListViewItem::~O_OListViewItem()
{
    delete theW;
    delete theH;
}

int O_OListViewItem::index() const
{
    return O_OListDelegateRules::index(delegateModelItem);
}

void O_OListViewItem::set_modelItem(QObject* value)
{
    if (modelItem == value)
        return;
    modelItem = value;
    modelItemInit();
    emit modelItemChanged();
}

void O_OListViewItem::modelItemInit()
{
    attached = Ui::findDirectChild(this, "QQuickListViewAttached");
    view = attached ? qvariant_cast<QQuickItem*>(attached->property("view")) : nullptr;
    if (attached) {
        connect(attached, SIGNAL(reused()), this, SLOT(reused()), Qt::UniqueConnection);
        connect(attached, SIGNAL(pooled()), this, SLOT(pooled()), Qt::UniqueConnection);
    }
    setTheSize();
    if (view) {
        // UniqueConnection matters because this runs again for each new model item.
        connect(view, &QQuickItem::widthChanged, this, &O_OListViewItem::setTheSize,
                Qt::UniqueConnection);
        connect(view, &QQuickItem::heightChanged, this, &O_OListViewItem::setTheSize,
                Qt::UniqueConnection);
    }
    // Has to precede reused(), where subclasses call index(), which reads this pointer.
    delegateModelItem = modelItem;
    reused();
}

void O_OListViewItem::setLayout(La* width, La* height)
{
    if (view) {
        setTheW(width);
        setTheH(height);
        return;
    }
    if (width != theW) {
        delete theW;
        theW = width;
    }
    if (height != theH) {
        delete theH;
        theH = height;
    }
}

// Null keeps the held rule and applies it again, so a call without an argument is a refresh.
// Another rule replaces the old one, which is freed.
void O_OListViewItem::setTheW(La* rule)
{
    if (rule && rule != theW) {
        delete theW;
        theW = rule;
    }
    O_OListDelegateRules::applyWidth(this, theW, view);
}

void O_OListViewItem::setTheH(La* rule)
{
    if (rule && rule != theH) {
        delete theH;
        theH = rule;
    }
    O_OListDelegateRules::applyHeight(this, theH, view);
}

void O_OListViewItem::setTheSize()
{
    O_OListDelegateRules::applyWidth(this, theW, view);
    O_OListDelegateRules::applyHeight(this, theH, view);
}
