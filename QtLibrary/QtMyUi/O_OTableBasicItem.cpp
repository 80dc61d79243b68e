/*
 * Binds a cell to its table view and keeps its size in step with it. Setting the model item runs
 * modelItemInit, which finds the view through its attached object, connects the reuse and resize
 * signals, then sizes and fills the cell. setTheSize turns the two rules theW and theH into an
 * implicit width and height. Reuse here only re-reads row and column, so subclasses extend reused
 * to refresh what they show.
 */
#include "O_OTableBasicItem.h"

#include "La.h"

#include <QAbstractItemModel>
#include <QtQuick/private/qquicktableview_p.h>

namespace {

// Null when the view's model is not an item model object, for instance a plain row count, so
// callers need a fallback.
QAbstractItemModel* objectModel(const QQuickTableView* view)
{
    const QVariant model = view->model();
    return model.canConvert<QObject*>() ? qobject_cast<QAbstractItemModel*>(model.value<QObject*>())
                                        : nullptr;
}

// Splits a length evenly after taking out the gaps: 302 px for 3 columns with spacing 1 gives (302
// - 2) / 3 = 100. A count below one is taken as one, which avoids a division by zero.
double share(double whole, int count, double spacing)
{
    const int n = qMax(1, count);
    return (whole - (n - 1) * spacing) / n;
}

} // namespace

O_OTableBasicItem::O_OTableBasicItem(QQuickItem* parent)
    : QQuickItem(parent)
    , theW(new La(La::EqualShare, 1.0))
    , theH(new La(La::EqualShare, 1.0))
{
    setImplicitSize(100, 30);
}

// The cell owns both rules, so code that puts another rule in their place has to delete the old
// one.
O_OTableBasicItem::~O_OTableBasicItem()
{
    delete theW;
    delete theH;
}

void O_OTableBasicItem::set_modelItem(QObject* value)
{
    if (modelItem == value)
        return;
    modelItem = value;
    modelItemInit();
    emit modelItemChanged();
}

void O_OTableBasicItem::modelItemInit()
{
    // Direct children only, so the attached object of an item nested deeper in the cell is not
    // picked up.
    attached = findChild<QQuickTableViewAttached*>(QString(), Qt::FindDirectChildrenOnly);
    if (auto* tableAttached = qobject_cast<QQuickTableViewAttached*>(attached)) {
        view = tableAttached->view();
        connect(tableAttached, &QQuickTableViewAttached::reused, this, &O_OTableBasicItem::reused);
        connect(tableAttached, &QQuickTableViewAttached::pooled, this, &O_OTableBasicItem::pooled);
    }
    if (view) {
        connect(view, &QQuickItem::widthChanged, this, &O_OTableBasicItem::setTheSize);
        connect(view, &QQuickItem::heightChanged, this, &O_OTableBasicItem::setTheSize);
    }
    // Must be set before reused, which reads row and column from it.
    delegateModelItem = modelItem;
    setTheSize();
    reused();
}

void O_OTableBasicItem::reused()
{
    if (!delegateModelItem)
        return;
    row = delegateModelItem->property("row").toInt();
    column = delegateModelItem->property("column").toInt();
}

void O_OTableBasicItem::pooled() {}

void O_OTableBasicItem::changeSize() {}

void O_OTableBasicItem::setTheW()
{
    if (!theW || !view)
        return;
    double width = implicitWidth();
    // Types 2 and 3 divide the view's width or height by the rule's value: in an 800 by 400 view,
    // value 4 gives 200 or 100.
    switch (theW->type) {
    case 0: width = view->width(); break;
    case 1: width = theW->value; break;
    case 2: width = view->width() / theW->value; break;
    case 3: width = view->height() / theW->value; break;
    case 4: {
        const QAbstractItemModel* model = objectModel(view);
        width = model ? share(view->width(), model->columnCount(), view->columnSpacing())
                      : view->width();
        break;
    }
    default: break;
    }
    setImplicitWidth(width);
    // A column whose share is zero hides its cells.
    setVisible(implicitWidth() >= 0.01);
}

void O_OTableBasicItem::setTheH()
{
    if (!theH || !view)
        return;
    double height = implicitHeight();
    switch (theH->type) {
    case 0: height = view->height(); break;
    case 1: height = theH->value; break;
    case 2: height = view->width() / theH->value; break;
    case 3: height = view->height() / theH->value; break;
    case 4: {
        // A model that is no item model but converts to int counts as that many rows; otherwise a
        // single row takes the whole height.
        const QVariant modelValue = view->model();
        int rows = 1;
        if (const QAbstractItemModel* model = objectModel(view))
            rows = model->rowCount();
        else if (modelValue.canConvert<int>())
            rows = modelValue.toInt();
        height = share(view->height(), rows, view->rowSpacing());
        break;
    }
    default: break;
    }
    setImplicitHeight(height);
}

void O_OTableBasicItem::setTheSize()
{
    // A view not laid out yet can be of negative size (its parent's nothing
    // less its margins): cells sized to that would leave the view columns and
    // rows it cannot measure, so they wait for a view with room.
    if (!view || view->width() <= 0 || view->height() <= 0)
        return;
    setTheW();
    setTheH();
    // Called last so that overrides see both new sizes.
    changeSize();
}
