#pragma once

#include <QPointer>
#include <QQuickItem>

class O_OTableBaseModel;
class O_OTableTopLeft;
class O_OTableView;
class O_OTaskTableModel;
class QQuickMouseArea;

// The table of one task: its column titles, row numbers and lines, with
// mouse selection (press, Control-press, drag, drag along the row numbers,
// the corner button).
class O_OPLCTable : public QQuickItem
{
    Q_OBJECT
public:
    // The task model stays its owner's: the tables view keeps the models
    // from the program's start, before any view exists.
    O_OPLCTable(O_OTaskTableModel* model, QQuickItem* parent = nullptr);
    // A table of the same make on another model, with cell types of its own
    // (registered QML types of the same family).
    O_OPLCTable(O_OTableBaseModel* model, const QString& itemType, const QString& topType, const QString& leftType,
                QQuickItem* parent);

    void initTableModel();
    void initTableViewMouseArea();
    void initTopHeaderMouseArea();
    void initLeftHeaderMouseArea();

    O_OTableTopLeft* headerTable = nullptr;
    O_OTableView* mainView = nullptr;
    O_OTableView* topView = nullptr;
    O_OTableView* leftView = nullptr;
    QPointer<O_OTableBaseModel> model;
    int dragAnchorRow = -1;
    bool pressFlag = false;
    QQuickMouseArea* mainMouseArea = nullptr;
    QQuickMouseArea* leftMouseArea = nullptr;
    QQuickMouseArea* topMouseArea = nullptr;
    // Scrolls the current row into view, no further, once the view has
    // taken the change in; pending until then.
    void revealCurrentRow();
    bool revealPending = false;

private:
    void handlePointer(double x, double y, Qt::KeyboardModifiers modifiers);
    void selectRange(int from, int to, int current);
    void toggleRowAt(double y, bool pressed);
    void selectAllButEnd();
};
