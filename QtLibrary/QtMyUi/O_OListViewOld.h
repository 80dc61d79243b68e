#pragma once

#include <QQuickItem>

class O_OQTableModel;

// A QML ListView over the rows of a cell table model, without delegate reuse.
class O_OListViewOld : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OListViewOld(QQuickItem* parent = nullptr);

    void create(const QString& delegateType);
    // The current count refreshes every shown entry; another count resizes.
    void setRowCount(int count);
    // Resizes, then has every existing delegate run pooled() and reused().
    void setRowCountButton(int count);

    QObject* listView = nullptr;
    O_OQTableModel* tableModel = nullptr;
};
