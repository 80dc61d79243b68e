#include "ElectricBoxText.h"

#include "O_OFrame.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OUi.h"

namespace {
constexpr int boxNameFloor = 6;
}

ElectricBoxText::ElectricBoxText(QQuickItem* parent)
    : QQuickItem(parent)
{
    frame = new O_OFrame(QColor(0xFF, 0xFF, 0), 1);
    frame->setColor(QColorConstants::Transparent);
    O_OUi::setParentAnchorsMargins(frame, this, 2);
    text = new O_OTextCenterAuto;
    // The group window shows every box of the site at once, the busiest
    // rows in boxes 9 px high: a name shrinks below the labels' usual
    // floor rather than paint over its neighbours, which the user picks by
    // name.
    O_OTextFit::fit(text, boxNameFloor, O_OTextFit::lineCeiling);
    text->setText(QStringLiteral("XXXX"));
    text->setColor(QColorConstants::Svg::white);
    O_OUi::setParentAnchorsMargins(text, frame, 1);
}

void ElectricBoxText::setSelected(bool value)
{
    if (value == selected)
        return;
    selected = value;
    frame->setColor(selected ? QColor(QColorConstants::Svg::green) : QColor(QColorConstants::Transparent));
}
