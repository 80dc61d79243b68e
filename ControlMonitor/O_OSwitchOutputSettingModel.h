#pragma once

#include "O_OAnnotationSettingModel.h"

// The annotations of the switch outputs Y00…Y31, keys "Y05OFF" / "Y05ON" in
// the English UI.
class O_OSwitchOutputSettingModel : public O_OAnnotationSettingModel
{
    Q_OBJECT
public:
    O_OSwitchOutputSettingModel();

protected:
    O_OPointQmlInterface* pointInterface(int point) const override;
};
