/*
 * Holds the state of one header cell: its place, its colours and the items it is drawn with. The
 * setters store a value and emit its signal only when it differs, and a new row reaches the
 * background through that signal. Writing the public fields directly skips both the signal and the
 * repaint.
 */
#pragma once

#include <QColor>
#include <QObject>

class QQuickItem;
class QQuickRectangle;
class QQuickText;

// Row-header cell controller kept for the header tables; no document uses it.
class O_OTableVerticalHeaderItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int column READ get_column WRITE set_column NOTIFY columnChanged)
    Q_PROPERTY(int row READ get_row WRITE set_row NOTIFY rowChanged)
    Q_PROPERTY(QQuickItem* root READ get_root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* backgroundRectangle READ get_backgroundRectangle WRITE set_backgroundRectangle NOTIFY backgroundRectangleChanged)
    Q_PROPERTY(QQuickText* textText READ get_textText WRITE set_textText NOTIFY textTextChanged)
public:
    explicit O_OTableVerticalHeaderItem(QObject* parent = nullptr);

    int get_column() const { return column; }
    int get_row() const { return row; }
    QQuickItem* get_root() const { return root; }
    QQuickRectangle* get_backgroundRectangle() const { return backgroundRectangle; }
    QQuickText* get_textText() const { return textText; }

    // While true, a row change leaves the background's colour as it is.
    bool selected = false;
    // Used for odd rows; a new colour shows at the next repaint, not at once.
    QColor darkRow;
    QColor lightRow;
    int column = -1;
    int row = -1;
    // This pointer and the two after it are borrowed: the class deletes none of the items.
    QQuickItem* root = nullptr;
    QQuickRectangle* backgroundRectangle = nullptr;
    QQuickText* textText = nullptr;

signals:
    void selectedChanged();
    void columnChanged();
    void rowChanged();
    void rootChanged();
    void backgroundRectangleChanged();
    void textTextChanged();

public slots:
    void set_column(int value);
    void set_row(int value);
    void set_root(QQuickItem* value);
    void set_backgroundRectangle(QQuickRectangle* value);
    void set_textText(QQuickText* value);

private:
    void paintRow();
    void repaintUnlessSelected();
};
