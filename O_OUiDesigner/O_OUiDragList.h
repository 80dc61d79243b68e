#pragma once

#include <QQuickItem>

class QQuickListView;

// Base of the palette lists.
class O_OUiDragList : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OUiDragList(QQuickItem* parent = nullptr);

    // The palette's ten rows, made by createListView; null until then.
    QQuickListView* listView = nullptr;

protected:
    // A list of ten rows of `delegate` (a registered QML type) filling the
    // palette, its delegates reused.
    void createListView(const QString& delegate);
};
