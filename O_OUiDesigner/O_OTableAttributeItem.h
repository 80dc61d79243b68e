#pragma once

#include "O_OTableItemText.h"

#include <QList>
#include <functional>
#include <QMetaObject>

class QQuickMouseArea;

// A cell of the page designer's attribute table (x, y, z, width, height,
// script of the selected element): names are read-only; a value applies to
// the selected element at each keystroke, one history step per
// editing of a cell (its keystrokes while it has the focus). The script
// value is linked both ways with the script window. While no element is
// current (nothing selected, or several), the value cells show nothing and
// take no typing: what they held belongs to no element on the canvas.
class O_OTableAttributeItem : public O_OTableItemText
{
    Q_OBJECT
public:
    explicit O_OTableAttributeItem(QQuickItem* parent = nullptr);

    static constexpr int scriptRow = 5;
    // Present while the cell shows the script name.
    QQuickMouseArea* scriptNameArea = nullptr;

public slots:
    void pooled() override;
    void reused() override;

private:
    void bind();
    void unbind();
    void valueEdited();
    void applyGeometry(int value);
    void applyScript(const QString& script);
    // A value cell follows the canvas's current element: blank and read-only
    // while there is none, the model's value again once there is one.
    void showCurrent();
    // Copies one side of the script link to the other, not back again.
    void echo(const std::function<void()>& copy);

    int boundRow = -1;
    int boundColumn = -1;
    // This binding's editing: its keystrokes make one history step.
    quint64 cellEdit = 0;
    QList<QMetaObject::Connection> links;
    // Breaks the echo between the script cell and the script window.
    bool linking = false;
    // The cell is blank because no element is current.
    bool blank = false;
    // showCurrent() is setting the text: it is no edit.
    bool showing = false;
};
