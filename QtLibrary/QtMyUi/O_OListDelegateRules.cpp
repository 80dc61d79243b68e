/*
 * Converts a size rule into a delegate's width or height, measured against the view, and reads a
 * row's index from its model item. Both apply functions share ruleExtent(), whose false result
 * leaves the delegate's size alone.
 */
#include "O_OListDelegateRules.h"

#include "La.h"

#include <QQuickItem>
#include <QVariant>

namespace O_OListDelegateRules {
namespace {
bool ruleExtent(const La* rule, const QQuickItem* view, bool width, double* result)
{
    if (!rule || !view)
        return false;
    switch (rule->type) {
    case 0: *result = width ? view->width() : view->height(); return true;
    case 1: *result = rule->value; return true;
    // Divides the view's width even when a height is being set: value 4 in a view 400 wide gives
    // 100 for either extent.
    case 2: *result = view->width() / rule->value; return true;
    case 3: *result = view->height() / rule->value; return true;
    default: return false;
    }
}
}

void applyWidth(QQuickItem* delegate, const La* rule, const QQuickItem* view)
{
    double value = 0;
    if (ruleExtent(rule, view, true, &value))
        delegate->setWidth(value);
}

void applyHeight(QQuickItem* delegate, const La* rule, const QQuickItem* view)
{
    double value = 0;
    if (ruleExtent(rule, view, false, &value))
        delegate->setHeight(value);
}

int index(const QObject* delegateModelItem)
{
    if (!delegateModelItem)
        return -1;
    bool ok = false;
    const int value = delegateModelItem->property("index").toInt(&ok);
    // A missing property yields an invalid variant, which clears ok.
    return ok ? value : -1;
}
}
