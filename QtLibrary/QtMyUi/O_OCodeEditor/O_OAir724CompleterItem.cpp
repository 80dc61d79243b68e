#include "O_OAir724CompleterItem.h"

#include "La.h"
#include "O_OTextLeftAuto.h"

#include <QAbstractItemModel>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {
constexpr double rowHeight = 25;
constexpr double textMargin = 3;
}

O_OAir724CompleterItem::O_OAir724CompleterItem(QQuickItem* parent)
    : O_OListViewDelegateButton(parent)
{
    setLayout(new La(La::Fill, 1.0), new La(La::Fixed, rowHeight));
    text = new O_OTextLeftAuto(this);
    QQuickAnchors* anchors = QQuickItemPrivate::get(text)->anchors();
    anchors->setFill(this);
    anchors->setMargins(textMargin);
    // A click only moves the highlight: the word goes in with Return.
    if (auto button = qobject_cast<QQuickAbstractButton*>(itemDelegate)) {
        connect(button, &QQuickAbstractButton::clicked, this, [this] {
            if (view)
                view->setProperty("currentIndex", index());
        });
    }
}

void O_OAir724CompleterItem::modelItemInit()
{
    // Set first: the base runs reused(), which reads through it.
    modelItemGuard = modelItem;
    O_OListViewDelegateButton::modelItemInit();
    if (view)
        connect(view, SIGNAL(currentIndexChanged()), this, SLOT(updateHighlighted()),
                Qt::UniqueConnection);
}

void O_OAir724CompleterItem::updateHighlighted()
{
    // A model reset destroys the row's model object before the row itself.
    if (itemDelegate && view && modelItemGuard)
        itemDelegate->setProperty("highlighted", view->property("currentIndex").toInt() == index());
}

void O_OAir724CompleterItem::reused()
{
    O_OListViewDelegateButton::reused();
    updateHighlighted();
    if (!view || !modelItemGuard)
        return;
    auto model = qvariant_cast<QAbstractItemModel*>(view->property("model"));
    if (model)
        text->setText(model->data(model->index(index(), 0), Qt::DisplayRole).toString());
}
