/*
 * Puts a label and a framed input into a row that fills this item; the label's rule uses the
 * divisor and the input fills the rest.
 */
#include "O_OLineEditAutoFrameText.h"

#include "La.h"
#include "O_OColor.h"
#include "O_OLayout.h"
#include "O_OLineEditAutoFrame.h"
#include "O_OTextAutoCenter.h"
#include "O_OUi.h"

namespace {
constexpr int labelFloor = 10;
constexpr int labelCeiling = 65535;
}

O_OLineEditAutoFrameText::O_OLineEditAutoFrameText(const QString& text, int divisor, QQuickItem* parent)
    : QQuickItem(parent)
{
    // Made without a parent; setParentAnchorsFill below makes this item its owner. golbalLimit is
    // read once, here.
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    label = new O_OTextAutoCenter(labelFloor, labelCeiling);
    label->setText(text);
    row->push_back(label, La(La::WidthPart, divisor), La(La::Fill));
    edit = new O_OLineEditAutoFrame(O_OColor::randomColor(), 1);
    row->push_back(edit, La(La::Fill), La(La::Fill));
    O_OUi::setParentAnchorsFill(row, this);
}
