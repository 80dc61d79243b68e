#pragma once

#include <QQuickItem>

class QQuickTableView;

// A basic table under a column header that scrolls with it horizontally.
class O_OTableTop : public QQuickItem
{
    Q_OBJECT
public:
    O_OTableTop(const QString& tableDelegate, const QString& columnHeaderDelegate,
                int columnHeaderHeight, QQuickItem* parent = nullptr);

    QQuickTableView* columnHeader = nullptr;
    QQuickTableView* table = nullptr;
};
