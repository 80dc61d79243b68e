#pragma once

#include <QString>
#include <Qt>

class O_OLayout;
class QObject;
class QQuickItem;
class QQuickTableView;

// Pieces of the header combinations of basic tables.
namespace O_OTableCombination {
// A layout of the given direction (O_OLayout::Type) filling `parent`.
O_OLayout* fillingLayout(int type, QQuickItem* parent);
// A basic table showing `delegateType` cells, QObject child of `owner`.
QQuickTableView* basicTable(const QString& delegateType, QObject* owner);
// `follower` scrolls with `leader` in the given direction.
void follow(QQuickTableView* follower, QQuickTableView* leader, Qt::Orientation direction);
}
