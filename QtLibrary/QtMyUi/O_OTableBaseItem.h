#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class O_OTableBase;
class O_OTableBaseModel;
class O_OTableView;
class QQuickItem;
class QQuickRectangle;
class QQuickTableViewAttached;

// Controller declared inside a table cell delegate: finds the cell's view and
// its O_OTableBase, sizes the column, paints the cell by row parity, selection
// and the model's marks, and refreshes whenever the view recycles the cell.
class O_OTableBaseItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root READ get_root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QObject* modelItem READ get_modelItem WRITE set_modelItem NOTIFY modelItemChanged)
    Q_PROPERTY(QQuickRectangle* background READ get_background WRITE set_background NOTIFY backgroundChanged)
public:
    explicit O_OTableBaseItem(QObject* parent = nullptr);

    QQuickItem* get_root() const { return root; }
    QObject* get_modelItem() const { return modelItem; }
    QQuickRectangle* get_background() const { return background; }

    // -1 while the cell has no model item.
    int row() const;
    int column() const;
    // The model of the cell's table base; null while there is none.
    O_OTableBaseModel* tableModel() const;
    void setDarkRow(const QColor& color);
    void setLightRow(const QColor& color);
    void connectTableBase();
    void averageWidth();
    void distributeWidth();

    bool selected = false;
    bool isError = false;
    bool isSearched = false;
    QColor darkRow;
    QColor lightRow;
    QColor selectedRow;
    QColor normalDarkRow;
    QColor normalLightRow;
    QColor normalSelectedRow;
    QQuickTableViewAttached* tableViewAttached = nullptr;
    O_OTableBase* tableBase = nullptr;
    QQuickItem* root = nullptr;
    // The delegate's model object; a reused delegate is told so before its
    // binding hands it the new one, and the old one may be gone by then.
    QPointer<QObject> modelItem;
    QQuickRectangle* background = nullptr;

signals:
    void selectedChanged();
    void isErrorChanged();
    void isSearchedChanged();
    void darkRowChanged();
    void lightRowChanged();
    void selectedRowChanged();
    void rootChanged();
    void modelItemChanged();
    void backgroundChanged();

public slots:
    void set_root(QQuickItem* value);
    void set_modelItem(QObject* value);
    void set_background(QQuickRectangle* value);
    virtual void reused();
    virtual void pooled();
    virtual void refreshColor();

private:
    O_OTableView* view() const;
    void chooseWidthRule();
    void applyAverageWidth();
    void applyDistributedWidth();
    void switchToDistributed();
    void putNormalColors();
};


