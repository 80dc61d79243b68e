#pragma once

#include <QQuickItem>

class O_OLvglAttributeBase;
class O_OLvglDragBorder;

// The attribute panel of the LVGL designer: six labelled rows (id, x, y, z,
// width, height) showing the single selected widget's values. It records the
// frame of that widget for the row delegates. A number typed into x, y,
// width or height moves or sizes the widget at each keystroke (one undo step
// each); an id typed is taken when the row is left or Enter is pressed, and
// a refused one is said and shown back as it was.
class O_OLvglAttribute : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OLvglAttribute(QQuickItem* parent = nullptr);

    // The frame whose attributes are shown; null when none or several widgets
    // are selected.
    static O_OLvglDragBorder* dragBorder();

    O_OLvglAttributeBase* base = nullptr;

public slots:
    void dataSelectedChanged(O_OLvglDragBorder* frame);

private:
    void showFrame();
    void valueTyped(int row);
    void idEntered();

    QList<QMetaObject::Connection> frameConnections;
};
