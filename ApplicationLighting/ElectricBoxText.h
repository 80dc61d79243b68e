#pragma once
// A box label of the multiple-choice map: the box name in a frame that
// turns green while the box is selected.

#include <QList>
#include <QQuickItem>

#include "ApplicationLighting6In12Out.h"

class O_OFrame;
class O_OTextCenterAuto;

class ElectricBoxText : public QQuickItem
{
    Q_OBJECT
public:
    explicit ElectricBoxText(QQuickItem* parent = nullptr);

    void setSelected(bool selected);

    O_OFrame* frame = nullptr;
    O_OTextCenterAuto* text = nullptr;
    QList<int> modbusList;
    ApplicationLighting6In12Out::DeviceElectricBox* device = nullptr;
    bool selected = false;
    int row = -1;
    int column = -1;
    int floor = -1;
};
