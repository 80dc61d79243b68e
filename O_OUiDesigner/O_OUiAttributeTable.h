#pragma once

#include <QQuickItem>

class O_ODragBorder;
class O_OQTableModel;

// Bare two-column geometry table of the designers; it shows labels only.
class O_OUiAttributeTable : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OUiAttributeTable(QQuickItem* parent = nullptr);
    ~O_OUiAttributeTable() override;

    void qmlDataSelectedChanged(O_ODragBorder* frame);

    QQuickItem* tableView = nullptr;
    O_OQTableModel* model = nullptr;
};
