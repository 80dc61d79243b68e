#pragma once

#include <QQuickItem>

class La;
class QQuickTableView;

// Base of the cells of the code-built tables: binds itself to its table view
// through the view's attached object when `modelItem` arrives, sizes itself by
// its two rules against the view and refills itself on every reuse.
class O_OTableBasicItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QObject* modelItem READ get_modelItem WRITE set_modelItem NOTIFY modelItemChanged)
public:
    explicit O_OTableBasicItem(QQuickItem* parent = nullptr);
    ~O_OTableBasicItem() override;

    QObject* get_modelItem() const { return modelItem; }
    void setTheW();
    void setTheH();

    La* theW = nullptr;
    La* theH = nullptr;
    int row = -1;
    int column = -1;
    QQuickTableView* view = nullptr;
    QObject* delegateModelItem = nullptr;
    QObject* attached = nullptr;
    QObject* modelItem = nullptr;

signals:
    void modelItemChanged();

public slots:
    void set_modelItem(QObject* value);
    virtual void reused();
    virtual void pooled();
    virtual void changeSize();
    virtual void modelItemInit();
    void setTheSize();
};
