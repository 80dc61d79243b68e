#pragma once

#include "O_OPointQmlInterface.h"

// One switch input X00…X31 of the control monitor; shown only.
class O_OSwitchInputQmlInterface : public O_OPointQmlInterface
{
    Q_OBJECT
public:
    // Joins the data object's list of inputs; leaves it when destroyed.
    explicit O_OSwitchInputQmlInterface(QObject* parent = nullptr);
    ~O_OSwitchInputQmlInterface() override;

    Q_INVOKABLE void setIndex(int index);

    QString defaultText() const override;
};
