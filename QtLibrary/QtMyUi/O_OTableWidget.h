/*
 * Gathers the ten items that make up one table and the mouse state for dragging across them. The
 * items arrive one at a time through the properties, whose slots take the new value and whose
 * signals tell QML bindings to read it again. Until then the pointers are null, so nothing here
 * can count on the order in which the items are handed in. The private functions work on these
 * shared pointers and on the row numbers kept between mouse events.
 */
#pragma once

#include <QObject>

class O_OTableBase;
class O_OTableBaseModel;
class O_OTableView;
class QItemSelectionModel;
class QQuickItem;
class QQuickItemDelegate;
class QQuickMouseArea;
class QQuickMouseEvent;
class QQuickRectangle;
class QQuickScrollBar;

// Controller of the table widget document: keeps the row header scrolled with
// the table and gives whole-row selection with the mouse (press and drag on
// the table, Ctrl to add, toggling on the row header, the corner button to
// select all, the column header to clear) with scrolling past the edges.
class O_OTableWidget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root READ get_root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* leftTopBackground READ get_leftTopBackground WRITE set_leftTopBackground NOTIFY leftTopBackgroundChanged)
    Q_PROPERTY(QQuickItemDelegate* leftTopButton READ get_leftTopButton WRITE set_leftTopButton NOTIFY leftTopButtonChanged)
    Q_PROPERTY(O_OTableBase* tableBase READ get_tableBase WRITE set_tableBase NOTIFY tableBaseChanged)
    Q_PROPERTY(O_OTableBase* columnHeader READ get_columnHeader WRITE set_columnHeader NOTIFY columnHeaderChanged)
    Q_PROPERTY(O_OTableBase* rowHeader READ get_rowHeader WRITE set_rowHeader NOTIFY rowHeaderChanged)
    Q_PROPERTY(QQuickMouseArea* tableViewMouseArea READ get_tableViewMouseArea WRITE set_tableViewMouseArea NOTIFY tableViewMouseAreaChanged)
    Q_PROPERTY(QQuickMouseArea* rowHeaderMouseArea READ get_rowHeaderMouseArea WRITE set_rowHeaderMouseArea NOTIFY rowHeaderMouseAreaChanged)
    Q_PROPERTY(QQuickMouseArea* columnHeaderMouseArea READ get_columnHeaderMouseArea WRITE set_columnHeaderMouseArea NOTIFY columnHeaderMouseAreaChanged)
    Q_PROPERTY(QQuickScrollBar* tableViewScrollBar READ get_tableViewScrollBar WRITE set_tableViewScrollBar NOTIFY tableViewScrollBarChanged)
public:
    // Selection commands: select or deselect whole rows.
    static constexpr int SelectRows = 34;
    // Both values are sums of QItemSelectionModel flags: 34 is Rows (32) plus Select (2), 36 is
    // Rows (32) plus Deselect (4). Neither contains Clear (1), so using one leaves the selection
    // of other rows as it was.
    static constexpr int DeselectRows = 36;

    explicit O_OTableWidget(QObject* parent = nullptr);

    // The getters hand out the stored pointer without a check; a caller that runs before the
    // property is set gets null.
    QQuickItem* get_root() const { return root; }
    QQuickRectangle* get_leftTopBackground() const { return leftTopBackground; }
    QQuickItemDelegate* get_leftTopButton() const { return leftTopButton; }
    O_OTableBase* get_tableBase() const { return tableBase; }
    O_OTableBase* get_columnHeader() const { return columnHeader; }
    O_OTableBase* get_rowHeader() const { return rowHeader; }
    QQuickMouseArea* get_tableViewMouseArea() const { return tableViewMouseArea; }
    QQuickMouseArea* get_rowHeaderMouseArea() const { return rowHeaderMouseArea; }
    QQuickMouseArea* get_columnHeaderMouseArea() const { return columnHeaderMouseArea; }
    QQuickScrollBar* get_tableViewScrollBar() const { return tableViewScrollBar; }

    // Writing to a field directly emits no change signal, so bindings would keep the old item; go
    // through the slots. These are plain pointers, which do not turn null when an item is
    // destroyed.
    QQuickItem* root = nullptr;
    QQuickRectangle* leftTopBackground = nullptr;
    QQuickItemDelegate* leftTopButton = nullptr;
    // The table and its two headers share one type, so the compiler will not notice if two of them
    // are swapped.
    O_OTableBase* tableBase = nullptr;
    O_OTableBase* columnHeader = nullptr;
    O_OTableBase* rowHeader = nullptr;
    const int autoScrollFactor = 1;
    // Model rows count from 0, so -1 matches no row.
    int dragAnchorRow = -1;
    bool pressPending = false;
    QQuickMouseArea* tableViewMouseArea = nullptr;
    QQuickMouseArea* rowHeaderMouseArea = nullptr;
    QQuickMouseArea* columnHeaderMouseArea = nullptr;
    QQuickScrollBar* tableViewScrollBar = nullptr;
    // The row the row-header handler took last; each widget drags on its own.
    int rowHeaderDragRow = -1;

signals:
    void rootChanged();
    void leftTopBackgroundChanged();
    void leftTopButtonChanged();
    void tableBaseChanged();
    void columnHeaderChanged();
    void rowHeaderChanged();
    void tableViewMouseAreaChanged();
    void rowHeaderMouseAreaChanged();
    void columnHeaderMouseAreaChanged();
    void tableViewScrollBarChanged();

public slots:
    void set_root(QQuickItem* value);
    void set_leftTopBackground(QQuickRectangle* value);
    void set_leftTopButton(QQuickItemDelegate* value);
    void set_tableBase(O_OTableBase* value);
    void set_columnHeader(O_OTableBase* value);
    void set_rowHeader(O_OTableBase* value);
    void set_tableViewMouseArea(QQuickMouseArea* value);
    void set_rowHeaderMouseArea(QQuickMouseArea* value);
    void set_columnHeaderMouseArea(QQuickMouseArea* value);
    void set_tableViewScrollBar(QQuickScrollBar* value);

private:
    // From here on these are ordinary functions, not slots: they can be connected by function
    // pointer or lambda inside the class, but not by name or from QML.
    O_OTableView* mainView() const;
    O_OTableBaseModel* mainModel() const;
    QItemSelectionModel* selection() const;
    bool isLastRow(int row) const;
    void selectAllRows();
    void clearAllRows();
    void syncRowHeader();
    void sizeTableViewMouseArea();
    void anchorAt(int row);
    void edgeScroll(qreal y);
    // A mouse event is valid only while its signal is being handled, so what is needed later must
    // be copied out, not the pointer kept.
    void tablePressed(QQuickMouseEvent* event);
    void tablePositionChanged(QQuickMouseEvent* event);
    void tableReleased(QQuickMouseEvent* event);
    void rowHeaderPressed(QQuickMouseEvent* event);
    void rowHeaderPositionChanged(QQuickMouseEvent* event);
    void toggleRowHeaderRow(int row);
};
