#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;

// Controller of the older pages' task switcher ("SwitchTaskQml.qml"). Only
// what a page that holds one needs so far: the switcher's column, which
// fills its parent item.
class SwitchTask : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root READ getRoot WRITE set_root NOTIFY rootChanged)
public:
    explicit SwitchTask(QObject* parent = nullptr);

    QQuickItem* getRoot() const;

    QPointer<QQuickItem> root;

signals:
    void rootChanged();

public slots:
    void set_root(QQuickItem* value);
};
