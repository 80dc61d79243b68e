/*
 * Declares a list row that is also a button of an exclusive group. A new modelItem leads through
 * modelItemInit() to reused(), both virtual, so a subclass can extend the set-up or just fill its
 * row.
 */
#pragma once

#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

class La;

// Checkable, auto-exclusive list delegate; same protocol as O_OListViewItem.
class O_OListViewAbstractButton : public QQuickAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QObject* modelItem READ getModelItem WRITE set_modelItem NOTIFY modelItemChanged)
public:
    explicit O_OListViewAbstractButton(QQuickItem* parent = nullptr);
    ~O_OListViewAbstractButton() override;

    QObject* getModelItem() const { return modelItem; }
    int index() const;

    // Takes ownership of both rules; frees the previous ones.
    void setLayout(La* width, La* height);
    // Applies the held rule; without a rule or a view the width stays.
    void setTheW();
    void setTheH();

    La* theW = nullptr;
    La* theH = nullptr;
    // Source of index(), which gives -1 while this is null.
    QObject* delegateModelItem = nullptr;
    QObject* attached = nullptr;
    QQuickItem* view = nullptr;
    QObject* modelItem = nullptr;

public slots:
    void set_modelItem(QObject* value);
    void setTheSize();
    // Called at the end of the set-up as well as on the view's signal.
    virtual void reused() {}
    virtual void pooled() {}
    virtual void modelItemInit();

signals:
    void modelItemChanged();
};
