#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>

class O_OTableBaseModel;
class O_OTableView;
class QItemSelection;
class QModelIndex;
class QQuickRectangle;

// Controller declared inside an O_OTableView document: sets the view up for
// vertical scrolling, throttles its layout passes, gives it its model and
// carries data and selection changes to the loaded cells.
class O_OTableBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(O_OTableView* root READ get_root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* background READ get_background WRITE set_background NOTIFY backgroundChanged)
public:
    explicit O_OTableBase(QObject* parent = nullptr);

    O_OTableView* get_root() const { return root; }
    QQuickRectangle* get_background() const { return background; }
    void set_model(O_OTableBaseModel* value);
    void rootInit();
    void forceLayout();
    void connectModel();

    // A request this long after the last pass runs one at once; nearer ones
    // leave it to the trailing pass. Tests widen it, so that a burst stays a
    // burst however slowly a busy machine runs it.
    static inline qint64 immediateGapMs = 10;
    bool layoutPending = false;
    O_OTableView* root = nullptr;
    QQuickRectangle* background = nullptr;
    O_OTableBaseModel* model = nullptr;
    // Invalid until the first pass: no pass yet counts as long ago.
    QElapsedTimer lastLayout;
    QList<double> widths;

signals:
    void rootChanged();
    void backgroundChanged();
    void modelChanged();
    void widthsChanged();

public slots:
    void set_root(O_OTableView* value);
    void set_background(QQuickRectangle* value);

private:
    bool layoutDueAfter(qint64 ms) const;
    void layoutNow();
    void firstVisible();
    void refreshCells(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void followSelection(const QItemSelection& selected, const QItemSelection& deselected);
};
