#pragma once

#include <QQuickItem>

class QQuickListView;
class QQuickWindow;

// Base of the palette lists. Every palette renders the samples of its entries
// in one shared window, made by the first palette and kept for the run.
class O_OUiDragList : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OUiDragList(QQuickItem* parent = nullptr);

    // Null until the first palette is built.
    static QQuickWindow* sampleWindow();

    // The palette's ten rows, made by createListView; null until then.
    QQuickListView* listView = nullptr;

protected:
    // A list of ten rows of `delegate` (a registered QML type) filling the
    // palette, its delegates reused.
    void createListView(const QString& delegate);
};
