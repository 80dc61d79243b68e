#pragma once

#include <QList>
#include <QMetaObject>
#include <QQuickItem>

class O_OTable;

// Cell of an O_OTable: binds itself to the table through the table view's
// attached object and sizes its column by the table's width.
class O_OTableItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QObject* modelItem READ get_modelItem WRITE set_modelItem NOTIFY modelItemChanged)
public:
    explicit O_OTableItem(QQuickItem* parent = nullptr);

    QObject* get_modelItem() const { return modelItem; }
    void modelItemInit();
    void averageWidth();
    void distributeWidth();

    QObject* attached = nullptr;
    O_OTable* view = nullptr;
    QObject* modelItem = nullptr;
    QObject* delegateModelItem = nullptr;
    int row = -1;
    int column = -1;

signals:
    void modelItemChanged();

public slots:
    void set_modelItem(QObject* value);
    virtual void pooled();
    virtual void reused();

private:
    int currentColumn() const;
    void applyAverageWidth();
    void applyDistributedWidth();
    void connectWidthTriggers(void (O_OTableItem::*apply)());
    void switchToDistributed();

    QList<QMetaObject::Connection> widthTriggers;
};
