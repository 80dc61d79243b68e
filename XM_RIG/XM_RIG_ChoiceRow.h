#pragma once
// A row of radio buttons in the rig's tables: an O_OLayout whose dynamic
// property "buttons" points to its list of O_ORadioButton. The buttons form
// one exclusive choice through the layout's exclusive signal: a button that
// becomes checked clears the others, exclusive(nullptr, e) checks button e,
// or clears the choice when e is no button's index.

#include <QList>
#include <QStringList>

class O_OLayout;
class O_ORadioButton;
class QQuickItem;

class XM_RIG_ChoiceRow
{
public:
    XM_RIG_ChoiceRow() = delete;

    // The row with one button per text, each sharing the width equally. The
    // list lives as long as the row.
    static O_OLayout* create(const QStringList& texts);
    static QList<O_ORadioButton*>* buttons(const QQuickItem* row);
    // Checks or unchecks the button the way a click would be seen
    // (flag, mark, checkedChanged), unless it is so already.
    static void setChecked(O_ORadioButton* button, bool checked);
    // The index of the first checked button, -1 when none is.
    static int checkedIndex(const QQuickItem* row);
};
