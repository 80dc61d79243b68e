#include "O_OListButtonUnderText.h"

#include "O_OButtonUnderText.h"

#include <O_OGlobal.h>

#include <QUrl>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {
// Makes the view create every button that fits into it at once, so each
// registers once.
constexpr int cacheBuffer = 10000;
}

O_OListButtonUnderText::O_OListButtonUnderText(QObject* parent)
    : QObject(parent)
{
    connect(this, &O_OListButtonUnderText::itemWidthChanged, this, [this] {
        for (O_OButtonUnderText* button : qAsConst(buttons))
            if (button->root)
                button->root->setWidth(itemWidth);
    });
    connect(this, &O_OListButtonUnderText::itemHeightChanged, this, [this] {
        for (O_OButtonUnderText* button : qAsConst(buttons))
            if (button->root)
                button->root->setHeight(itemHeight);
    });
}

void O_OListButtonUnderText::set_root(QQuickListView* value)
{
    if (root == value)
        return;
    root = value;
    if (root)
        root->setCacheBuffer(cacheBuffer);
    emit rootChanged();
}

void O_OListButtonUnderText::set_actions(const QStringList& value)
{
    if (actions == value)
        return;
    actions = value;
    emit actionsChanged();
}

void O_OListButtonUnderText::set_sources(const QStringList& value)
{
    if (sources == value)
        return;
    sources = value;
    emit sourcesChanged();
}

void O_OListButtonUnderText::addButton(int index, O_OButtonUnderText* button)
{
    if (!button) {
        O_ODEBUG << "no button for index" << index;
        return;
    }
    const bool added = buttons.value(index) != button;
    buttons[index] = button;
    // A button that goes (the list shrank, its delegate was destroyed) must
    // not be resized afterwards; a newer one under the same index stays.
    connect(button, &QObject::destroyed, this, [this, index, button] {
        if (buttons.value(index) == button)
            buttons.remove(index);
    });
    if (button->root)
        button->root->setSize(QSizeF(itemWidth, itemHeight));
    // An index beyond the lists shows no caption and no picture.
    if (button->text)
        button->text->setText(actions.value(index));
    if (button->image)
        button->image->setSource(QUrl(sources.value(index)));
    if (added)
        emit buttonAdded(index, button);
}
