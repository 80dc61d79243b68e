#pragma once

#include "O_OAnnotationSettingModel.h"

// The annotations of the switch inputs X00…X31, keys "X05BreakD" / "X05Through"
// in the English UI.
class O_OSwitchInputSettingModel : public O_OAnnotationSettingModel
{
    Q_OBJECT
public:
    O_OSwitchInputSettingModel();

protected:
    O_OPointQmlInterface* pointInterface(int point) const override;
};
