#include "ElectricBoxText.h"

#include "O_OFrame.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

ElectricBoxText::ElectricBoxText(QQuickItem* parent)
    : QQuickItem(parent)
{
    frame = new O_OFrame(QColor(0xFF, 0xFF, 0), 1);
    frame->setColor(QColorConstants::Transparent);
    O_OUi::setParentAnchorsMargins(frame, this, 2);
    text = new O_OTextCenterAuto;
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
