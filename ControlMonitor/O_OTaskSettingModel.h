#pragma once

#include "O_OAnnotationSettingModel.h"

// The annotations of the task buttons, keys "Task05Stop" / "Task05Run" in the
// English UI. Slot 19 is task 20: the grid has no task 19.
class O_OTaskSettingModel : public O_OAnnotationSettingModel
{
    Q_OBJECT
public:
    O_OTaskSettingModel();

protected:
    QString pointNumber(int point) const override;
    int pointOfNumber(uint number) const override;
    O_OPointQmlInterface* pointInterface(int point) const override;
};
