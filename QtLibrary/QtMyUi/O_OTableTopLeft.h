#pragma once

#include <QQuickItem>

class QQuickTableView;

// A basic table with a column header, a row header and a corner button.
class O_OTableTopLeft : public QQuickItem
{
    Q_OBJECT
public:
    O_OTableTopLeft(const QString& tableDelegate, const QString& columnHeaderDelegate,
                    const QString& rowHeaderDelegate, int columnHeaderHeight,
                    int rowHeaderWidth, QQuickItem* parent = nullptr);

    QQuickItem* leftTopButton = nullptr;
    QQuickTableView* columnHeader = nullptr;
    QQuickTableView* rowHeader = nullptr;
    QQuickTableView* table = nullptr;
};
