#include "O_OTextCenterAuto.h"

#include "O_OTextFit.h"

O_OTextCenterAuto::O_OTextCenterAuto(QQuickItem* parent)
    : QQuickText(parent)
{
    setHAlign(QQuickText::AlignHCenter);
    setVAlign(QQuickText::AlignVCenter);
    O_OTextFit::fit(this, O_OTextFit::lineFloor, O_OTextFit::lineCeiling);
}
