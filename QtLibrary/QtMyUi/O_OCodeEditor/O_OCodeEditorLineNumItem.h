#pragma once

#include "O_OListViewItem.h"

class O_OTextRightAuto;
class QQuickRectangle;

// One cell of the line-number column: the row's number, right-aligned.
class O_OCodeEditorLineNumItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OCodeEditorLineNumItem(QQuickItem* parent = nullptr);

    void modelItemInit() override;
    void reused() override;

    QQuickRectangle* background = nullptr;
    O_OTextRightAuto* text = nullptr;

    // One text line of the editor the cell belongs to.
    static double lineHeight(QQuickItem* view);
};
