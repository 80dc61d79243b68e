#pragma once

#include "O_OPointQmlInterface.h"

// One switch output Y00…Y31 of the control monitor; a click writes its coil.
class O_OSwitchControlQmlInterface : public O_OPointQmlInterface
{
    Q_OBJECT
public:
    static constexpr int lastPoint = 31;

    // Joins the data object's list of outputs; leaves it when destroyed.
    explicit O_OSwitchControlQmlInterface(QObject* parent = nullptr);
    ~O_OSwitchControlQmlInterface() override;

    Q_INVOKABLE void clickedIndex(int index);
    Q_INVOKABLE void setIndex(int index);

    QString defaultText() const override;
};
