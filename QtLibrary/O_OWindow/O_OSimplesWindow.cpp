/*
 * Stacks a content area and a button row over a coloured ground, once, when the base calls init
 * before the first show. The constructor only stores the count. The buttons exist after init, so a
 * subclass's init has to run this one before it labels and connects them.
 */
#include "O_OSimplesWindow.h"

#include "La.h"
#include "O_OColors.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OUi.h"
#include "Ui.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

namespace {

// 35/19 of the base font's line height.
constexpr double buttonRowLines = 1.8421052631578947;

} // namespace

O_OSimplesWindow::O_OSimplesWindow(int buttonCount, Qt::WindowModality modality)
    : O_OWindow(modality), buttonCount(buttonCount)
{
}

void O_OSimplesWindow::init()
{
    resize(650, 650);

    auto* ground = new QQuickRectangle;
    ground->setColor(grayWhite);
    // Far below the default of 0, so the ground stays behind the column and whatever a subclass
    // adds at normal depth.
    ground->setZ(-65535);
    O_OUi::setParentAnchorsFill(ground, contentItem());

    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, contentItem());
    column->spacing = 6;
    O_OUi::setParentAnchorsMargins(column, contentItem(), 6);
    centerArea = new QQuickItem;
    column->push_back(centerArea, La(La::Fill), La(La::Fill));

    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, column);
    row->spacing = 6;
    column->push_back(row, La(La::Fill), La(La::Fixed, Ui::fontCnY(buttonRowLines)));
    row->push_back(new QQuickItem, La(La::Fill), La(La::Fill));
    for (int i = 0; i < buttonCount; ++i) {
        auto* button = qobject_cast<QQuickButton*>(Ui::instance()->create(Ui::Button));
        if (!button) {
            O_ODEBUG << "window button not created:" << i;
            continue;
        }
        row->push_back(button, La(La::Fill), La(La::Fill));
        // Only created buttons are listed: after a failure the list is shorter than buttonCount
        // and later buttons move down an index.
        buttons.append(button);
    }
    column->refresh();
    row->refresh();
}
