#pragma once

#include <QList>
#include <QQuickItem>

class O_OLineEdit2;

// The six rows of the attribute panel, 30 pixels each, one pixel apart.
class O_OLvglAttributeBase : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OLvglAttributeBase(QQuickItem* parent = nullptr);

    // The rows in order.
    enum Row { IdRow, XRow, YRow, ZRow, WidthRow, HeightRow, RowCount };
    // The rows' labels in order.
    static const QStringList& labels();

    QList<O_OLineEdit2*> edits;
};
