#pragma once

#include <QQuickItem>

class QQuickTableView;

// A basic table right of a row header that scrolls with it vertically.
class O_OTableLeft : public QQuickItem
{
    Q_OBJECT
public:
    O_OTableLeft(const QString& tableDelegate, const QString& rowHeaderDelegate,
                 int rowHeaderWidth, QQuickItem* parent = nullptr);

    QQuickTableView* rowHeader = nullptr;
    QQuickTableView* table = nullptr;
};
