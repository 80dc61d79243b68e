/*
 * Assembles a dialog in two stages. The constructor creates the button bar, so setButton can fill
 * it before init, which the base runs ahead of the first show, puts a centre area and that bar
 * into one column. A click then closes the window and reports the button's position in the list.
 */
#include "O_ODialogWindowBase.h"

#include "La.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"

#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

#include <algorithm>

namespace {

// Buttons are a sixth of the bar wide, narrower only when there are more.
constexpr int minimumShares = 6;

} // namespace

O_ODialogWindowBase::O_ODialogWindowBase(const QString& title, Qt::WindowModality modality)
    : O_OWindow(modality)
{
    setTitle(title.isEmpty() ? Tr::instance()->warning : title);
    buttonBar = new QQuickItem;
}

void O_ODialogWindowBase::setCenterItem(QQuickItem* item)
{
    if (!centerItem) {
        centerItem = item;
        return;
    }
    O_OUi::setParentAnchorsFill(item, centerItem);
}

void O_ODialogWindowBase::setButton(const QStringList& texts)
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, buttonBar);
    row->spacing = 6;
    row->push_back(new QQuickItem, La(La::Fill), La(La::Fill));
    // Two texts give 6 shares: each button takes a sixth and the empty item the rest. Eight texts
    // give 8, an eighth each.
    const double share = std::max<int>(texts.size(), minimumShares);
    for (int i = 0; i < texts.size(); ++i) {
        auto* button = qobject_cast<QQuickAbstractButton*>(Ui::instance()->create(Ui::Button));
        if (!button) {
            O_ODEBUG << "dialog button not created:" << texts.at(i);
            continue;
        }
        button->setText(texts.at(i));
        row->push_back(button, La(La::WidthPart, share), La(La::Fill));
        // i is the position in texts, so a button that could not be created does not shift the
        // answers of the others. Slots run after close.
        connect(button, &QQuickAbstractButton::clicked, this, [this, i] {
            close();
            emit clicked(i);
        });
    }
    O_OUi::setParentAnchorsFill(row, buttonBar);
    row->refresh();
}

void O_ODialogWindowBase::init()
{
    resize(350, 200);
    setMinimumSize(QSize(350, 200));

    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, contentItem());
    auto* centerArea = new QQuickItem(column);
    if (centerItem)
        O_OUi::setParentAnchorsFill(centerItem, centerArea);
    // The pointer changes its meaning here: an item set later fills this area instead of waiting
    // for init.
    centerItem = centerArea;
    column->push_back(centerArea, La(La::Fill), La(La::Fill));
    column->push_back(buttonBar, La(La::Fill), La(La::HeightPart, 4));
    O_OUi::setParentAnchorsFill(column, contentItem());
    column->refresh();
}
