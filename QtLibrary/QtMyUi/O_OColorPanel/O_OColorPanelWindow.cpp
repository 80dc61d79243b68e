/*
 * Connects the four colour parts to each other and to one callback. A pick in any part arrives in
 * its colorChanged slot, which updates the other parts that show the colour and then calls the
 * callback. The shared flag onlyOneChanged is held for that whole time, so signals caused by the
 * updates end at the guard. Parts are built in init, and setColor skips those that do not exist
 * yet.
 */
#include "O_OColorPanelWindow.h"

#include "ColorPanelBtn.h"
#include "La.h"
#include "O_OColorPanelBar.h"
#include "O_OColorPanelButton.h"
#include "O_OColorPanelHSB.h"
#include "O_OColorPicker.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OUi.h"
#include "Tr.h"

bool O_OColorPanelWindow::onlyOneChanged = false;

namespace {
// Sets the re-entry guard for one reaction; false when one is running.
class Guard
{
public:
    explicit Guard(bool& flag)
        : m_flag(flag)
        , m_taken(!flag)
    {
        m_flag = true;
    }
    ~Guard()
    {
        // Only the guard that set the flag clears it; a nested one must leave it set for the outer
        // reaction still running.
        if (m_taken)
            m_flag = false;
    }
    bool taken() const { return m_taken; }

private:
    bool& m_flag;
    bool m_taken;
};
}

O_OColorPanelWindow* O_OColorPanelWindow::i()
{
    // Built on the first call and then kept, so all callers share one window and its single
    // callback.
    static O_OColorPanelWindow* window = new O_OColorPanelWindow;
    return window;
}

O_OColorPanelWindow::O_OColorPanelWindow()
    : O_OWindow(Qt::NonModal)
{
    setTitle(Tr::instance()->ColorPanel);
    setWidth(650);
    setHeight(600);
}

void O_OColorPanelWindow::init()
{
    auto column = new O_OLayout(O_OLayout::Column);
    auto top = new O_OLayout(O_OLayout::Row);
    colorHSB = new O_OColorPanelHSB;
    colorBar = new O_OColorPanelBar;
    colorBar->setStaticMode(false);
    // The slots use the other parts without null checks, so no part may emit before init has
    // created them all.
    connect(colorHSB, &O_OColorPanelHSB::colorChangedAll, this, &O_OColorPanelWindow::colorChangedHSB);
    connect(colorBar, &O_OColorPanelBar::colorChangedAll, this, &O_OColorPanelWindow::colorChangedBar);
    top->push_back(colorHSB, La(), La());
    top->push_back(colorBar, La(La::WidthPart, 10.0), La());
    column->push_back(top, La(), La());

    auto bottom = new O_OLayout(O_OLayout::Row);
    colorButton = new O_OColorPanelButton;
    connect(colorButton->colorPanelBtn, &ColorPanelBtn::colorChanged, this, &O_OColorPanelWindow::colorChangedBtn);
    bottom->push_back(colorButton, La(), La());
    colorPicker = new O_OColorPicker;
    bottom->push_back(colorPicker, La(La::WidthPart, 4.0), La());
    connect(colorPicker, &O_OColorPicker::colorChanged, this, &O_OColorPanelWindow::colorChangedPicker);
    column->push_back(bottom, La(), La());
    O_OUi::setParentAnchorsFill(column, contentItem());
}

void O_OColorPanelWindow::show(std::function<void(const QColor&)> newCallback)
{
    // Replaces the previous caller's callback. It is kept until the next show, so whatever it
    // captures has to stay valid that long.
    callback = std::move(newCallback);
    O_OWindow::show();
}

void O_OColorPanelWindow::show(const QColor& color, std::function<void(const QColor&)> newCallback)
{
    show(std::move(newCallback));
    // Comes after show because setColor passes over missing parts. The callback is not told of
    // this starting colour, as setColor holds the guard.
    setColor(color);
}

void O_OColorPanelWindow::setColor(const QColor& color)
{
    // taken is not checked here: the colour is applied even when a callback calls this during a
    // reaction, and the guard only keeps the parts' signals from starting another one.
    Guard guard(onlyOneChanged);
    if (colorHSB)
        colorHSB->setPercent(100);
    if (colorBar) {
        colorBar->setTopColor(color);
        colorBar->setBorderColor(color);
    }
    if (colorPicker)
        colorPicker->setColor(color);
}

void O_OColorPanelWindow::call(const QColor& color)
{
    if (callback)
        callback(color);
}

void O_OColorPanelWindow::colorChangedBar(QColor color, double, double percent)
{
    Guard guard(onlyOneChanged);
    if (!guard.taken())
        return;
    // The bar's percent sets the size of the field's cursor; 49.9 is cut to 49. The bar's own top
    // colour is left alone, as the pick came from its gradient.
    colorHSB->setPercent(int(percent));
    colorPicker->setColor(color);
    call(color);
}

void O_OColorPanelWindow::colorChangedHSB(QColor color, double, double)
{
    Guard guard(onlyOneChanged);
    if (!guard.taken())
        return;
    colorBar->setTopColor(color);
    colorBar->setBorderColor(color);
    colorPicker->setColor(color);
    call(color);
}

void O_OColorPanelWindow::colorChangedBtn(QColor color)
{
    Guard guard(onlyOneChanged);
    if (!guard.taken())
        return;
    // A colour from the grid is taken at full strength, so the field's cursor returns to its
    // largest size.
    colorHSB->setPercent(100);
    colorBar->setTopColor(color);
    colorBar->setBorderColor(color);
    colorPicker->setColor(color);
    call(color);
}

void O_OColorPanelWindow::colorChangedPicker(QColor color)
{
    Guard guard(onlyOneChanged);
    if (!guard.taken())
        return;
    O_ODEBUG << "colorChangedPicker==" << color;
    colorHSB->setPercent(100);
    colorBar->setTopColor(color);
    colorBar->setBorderColor(color);
    call(color);
}
