#pragma once
// A scene's start or end time, "HH:MM", as both scene editors show it.

#include "O_OLineEditFrameAuto.h"

class SceneTimeField : public O_OLineEditFrameAuto
{
    Q_OBJECT
public:
    explicit SceneTimeField(QQuickItem* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
