#pragma once

#include <QQuickItem>

class O_OQmlDragBorder;
class O_OQTableModel;

// The QML designer's property panel: the id and geometry of the one selected
// node, display only.
class O_OQmlAttributeTable : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OQmlAttributeTable(QQuickItem* parent = nullptr);
    ~O_OQmlAttributeTable() override;

    void qmlDataSelectedChanged(O_OQmlDragBorder* dragBorder);

    QQuickItem* tableView = nullptr;
    O_OQTableModel* model = nullptr;
};
