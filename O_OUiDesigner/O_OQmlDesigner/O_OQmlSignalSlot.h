#pragma once

#include <QQuickWindow>

class O_OQmlDragBorder;
class QTableModel;

// The signal connection editor: one row per function of the selected node's
// first Connections block.
class O_OQmlSignalSlot : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_OQmlSignalSlot(QWindow* parent = nullptr);
    ~O_OQmlSignalSlot() override;

    void qmlDataSelectedChanged(O_OQmlDragBorder* dragBorder);

    QObject* listView = nullptr;
    QTableModel* model = nullptr;
};
