/*
 * Implements a list row that acts as a checkable button and takes its size from two rules. Setting
 * modelItem starts the set-up: modelItemInit() finds the view, connects to its reuse and resize
 * signals, applies the rules and runs reused(). Rules can be given before or after that.
 */
#include "O_OListViewAbstractButton.h"

#include "La.h"
#include "O_OListDelegateRules.h"
#include "Ui.h"

#include <QVariant>

O_OListViewAbstractButton::O_OListViewAbstractButton(QQuickItem* parent)
    : QQuickAbstractButton(parent)
{
    setCheckable(true);
    setAutoExclusive(true);
    setImplicitSize(100, 30);
}

O_OListViewAbstractButton::~O_OListViewAbstractButton()
{
    delete theW;
    delete theH;
}

int O_OListViewAbstractButton::index() const
{
    return O_OListDelegateRules::index(delegateModelItem);
}

void O_OListViewAbstractButton::set_modelItem(QObject* value)
{
    if (modelItem == value)
        return;
    modelItem = value;
    modelItemInit();
    emit modelItemChanged();
}

void O_OListViewAbstractButton::modelItemInit()
{
    attached = Ui::findDirectChild(this, "QQuickListViewAttached");
    view = attached ? qvariant_cast<QQuickItem*>(attached->property("view")) : nullptr;
    if (attached) {
        // The set-up runs again for each new model item; UniqueConnection keeps the handlers from
        // piling up.
        connect(attached, SIGNAL(reused()), this, SLOT(reused()), Qt::UniqueConnection);
        connect(attached, SIGNAL(pooled()), this, SLOT(pooled()), Qt::UniqueConnection);
    }
    setTheSize();
    if (view) {
        connect(view, &QQuickItem::widthChanged, this, &O_OListViewAbstractButton::setTheSize,
                Qt::UniqueConnection);
        connect(view, &QQuickItem::heightChanged, this, &O_OListViewAbstractButton::setTheSize,
                Qt::UniqueConnection);
    }
    // Has to precede reused(), as an override that calls index() reads this pointer.
    delegateModelItem = modelItem;
    reused();
}

void O_OListViewAbstractButton::setLayout(La* width, La* height)
{
    // Passing the rule already held must not free it, hence the comparison. Null removes the rule.
    if (width != theW) {
        delete theW;
        theW = width;
    }
    if (height != theH) {
        delete theH;
        theH = height;
    }
    if (view)
        setTheSize();
}

void O_OListViewAbstractButton::setTheW()
{
    O_OListDelegateRules::applyWidth(this, theW, view);
}

void O_OListViewAbstractButton::setTheH()
{
    O_OListDelegateRules::applyHeight(this, theH, view);
}

void O_OListViewAbstractButton::setTheSize()
{
    setTheW();
    setTheH();
}
