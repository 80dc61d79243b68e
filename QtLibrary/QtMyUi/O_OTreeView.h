#pragma once

#include <QQuickItem>

// A QML ListView of O_OTreeViewItem rows; its user sets the model.
class O_OTreeView : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OTreeView(QQuickItem* parent = nullptr);

    QObject* listView = nullptr;
};
