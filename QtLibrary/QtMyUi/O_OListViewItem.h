#pragma once

#include <QPointer>
#include <QQuickItem>

class La;

// Base of list delegates written in code. A QML component binds
// "modelItem: model"; the delegate then finds its view, sizes itself by its
// rules and runs reused(), where a subclass reads index() and fills itself.
class O_OListViewItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QObject* modelItem READ getModelItem WRITE set_modelItem NOTIFY modelItemChanged)
public:
    explicit O_OListViewItem(QQuickItem* parent = nullptr);
    ~O_OListViewItem() override;

    QObject* getModelItem() const { return modelItem; }
    int index() const;

    // Takes ownership of both rules; frees the previous ones.
    void setLayout(La* width, La* height);
    void setTheW(La* rule = nullptr);
    void setTheH(La* rule = nullptr);

    QObject* attached = nullptr;
    QQuickItem* view = nullptr;
    // The view owns its model objects and deletes them when its model is
    // replaced, possibly before the rows bound to them go.
    QPointer<QObject> modelItem;
    QPointer<QObject> delegateModelItem;
    La* theW = nullptr;
    La* theH = nullptr;

public slots:
    void set_modelItem(QObject* value);
    void setTheSize();
    virtual void reused() {}
    virtual void pooled() {}
    virtual void modelItemInit();

signals:
    void modelItemChanged();
};
