#pragma once

#include "O_OWindow.h"

#include <QColor>

#include <functional>

class O_OColorPanelBar;
class O_OColorPanelButton;
class O_OColorPanelHSB;
class O_OColorPicker;

// The colour-choosing window: hue field, colour bar, button grid and picker.
// Every colour the user picks in one of them is handed to the caller's
// callback and shown in the others.
class O_OColorPanelWindow : public O_OWindow
{
    Q_OBJECT
public:
    static O_OColorPanelWindow* i();

    void show(std::function<void(const QColor&)> callback);
    void show(const QColor& color, std::function<void(const QColor&)> callback);
    void setColor(const QColor& color);

    O_OColorPanelHSB* hsb() const { return colorHSB; }
    O_OColorPanelBar* bar() const { return colorBar; }
    O_OColorPanelButton* buttons() const { return colorButton; }
    O_OColorPicker* picker() const { return colorPicker; }

protected:
    void init() override;

private slots:
    void colorChangedHSB(QColor color, double hue, double sat);
    void colorChangedBar(QColor color, double value, double percent);
    void colorChangedBtn(QColor color);
    void colorChangedPicker(QColor color);

private:
    O_OColorPanelWindow();
    void call(const QColor& color);

    // One reaction at a time: the parts a reaction changes may report back.
    static bool onlyOneChanged;

    std::function<void(const QColor&)> callback;
    O_OColorPanelHSB* colorHSB = nullptr;
    O_OColorPanelBar* colorBar = nullptr;
    O_OColorPanelButton* colorButton = nullptr;
    O_OColorPicker* colorPicker = nullptr;
};
