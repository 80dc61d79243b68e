#pragma once

#include "O_OListViewItem.h"

class O_OButtonTextImage;

// One button of the PLC tool bar's rows: as high as its list, square unless
// a word of its caption needs more width, holding the picture and word of its
// row and index and wired to its row's handler when its list makes it.
class O_OPLCToolBarItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OPLCToolBarItem(QQuickItem* parent = nullptr);

    O_OButtonTextImage* button = nullptr;

public slots:
    void reused() override;

private:
    // In the tool bar's source, beside the rows' lists and handlers.
    void wire();
};
