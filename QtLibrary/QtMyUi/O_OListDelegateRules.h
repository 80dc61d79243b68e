#pragma once

class La;
class QObject;
class QQuickItem;

// Size rules of code-written delegates, read against their view.
namespace O_OListDelegateRules {
// Sets the delegate's width by the rule; null or an unknown type leaves it.
void applyWidth(QQuickItem* delegate, const La* rule, const QQuickItem* view);
void applyHeight(QQuickItem* delegate, const La* rule, const QQuickItem* view);
// The `index` of the delegate model's item behind a delegate; -1 without one.
int index(const QObject* delegateModelItem);
}
