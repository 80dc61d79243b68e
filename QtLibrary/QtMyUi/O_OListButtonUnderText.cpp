/*
 * Keeps the buttons of a list view at one common size and hands them their captions and pictures.
 * Buttons arrive through addButton(), possibly long after the list was set up, so they are held by
 * index and announced by buttonAdded, which forEachButton() and wireButtons() use to reach the
 * late ones. A requested size enters through followSize(), is limited by fitWidth() and spreads to
 * the buttons through the size signals. The static functions apply one size or one visibility to
 * several lists.
 */
#include "O_OListButtonUnderText.h"

#include "O_OButtonUnderText.h"

#include <O_OGlobal.h>

#include <QUrl>
#include <algorithm>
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
        // qAsConst keeps the loop from detaching the shared map.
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
    if (root) {
        root->setCacheBuffer(cacheBuffer);
        // The share of the width left for a button depends on the view, so a resize of the view
        // fits the buttons again.
        connect(root, &QQuickItem::widthChanged, this, &O_OListButtonUnderText::fitWidth);
    }
    fitWidth();
    emit rootChanged();
}

void O_OListButtonUnderText::set_actions(const QStringList& value)
{
    if (actions == value)
        return;
    actions = value;
    fitWidth();
    emit actionsChanged();
}

void O_OListButtonUnderText::set_sources(const QStringList& value)
{
    if (sources == value)
        return;
    sources = value;
    emit sourcesChanged();
}

// Registering a button again under its index refreshes its size, caption and picture without a new
// announcement. Another button under a taken index replaces the old one and is announced.
void O_OListButtonUnderText::addButton(int index, O_OButtonUnderText* button)
{
    if (!button) {
        O_ODEBUG << "no button for index" << index;
        return;
    }
    // value() gives null for a free index, so a first registration counts as added too.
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
    // Emitted last, so that listeners get a button already sized and filled.
    if (added)
        emit buttonAdded(index, button);
}

// Both lists are assigned before either signal goes out: a listener to the first signal already
// sees the matching second list, and fitWidth() counts the new captions. Unlike the setters, this
// emits even when the lists are equal.
void O_OListButtonUnderText::present(bool visible, const QStringList& pictures, const QStringList& captions)
{
    if (root) {
        root->setVisible(visible);
        root->setClip(true);
        root->setOrientation(QQuickListView::Horizontal);
    }
    sources = pictures;
    actions = captions;
    fitWidth();
    emit sourcesChanged();
    emit actionsChanged();
}

// Each call adds its own connection, so calling this twice with the same callback runs it twice
// for every later button.
void O_OListButtonUnderText::forEachButton(QObject* context,
                                           const std::function<void(int, O_OButtonUnderText*)>& made)
{
    for (auto it = buttons.constBegin(); it != buttons.constEnd(); ++it)
        made(it.key(), it.value());
    // A view makes its buttons when it is laid out, which may be long after.
    connect(this, &O_OListButtonUnderText::buttonAdded, context, made);
}

void O_OListButtonUnderText::wireButtons(QObject* context, Trigger trigger, const std::function<void(int)>& act)
{
    forEachButton(context, [context, trigger, act](int index, O_OButtonUnderText* button) {
        QQuickItemDelegate* control = button ? button->root : nullptr;
        if (!control)
            return;
        if (button->text) {
            button->text->setFontSizeMode(QQuickText::Fit);
            button->text->setMinimumPixelSize(1);
        }
        // Captures copies of the callback and the index, since it runs long after this call has
        // returned.
        auto run = [act, index] { act(index); };
        if (trigger == Trigger::Pressed)
            connect(control, &QQuickAbstractButton::pressed, context, run);
        else
            connect(control, &QQuickAbstractButton::clicked, context, run);
    });
}

// The height is taken as given, while the width may be reduced by fitWidth().
void O_OListButtonUnderText::followSize(double width, double height)
{
    largestWidth = width;
    fitWidth();
    if (!qFuzzyCompare(itemHeight, height)) {
        itemHeight = height;
        emit itemHeightChanged();
    }
}

// A list squeezed by its tool bar cut its last buttons off ("CloseCOM"
// half out of the window, "Firmware" under the next list): every button of
// the list stays in its width.
void O_OListButtonUnderText::fitWidth()
{
    if (largestWidth <= 0)
        return;
    double width = largestWidth;
    const int n = actions.size();
    // The gaps are taken off before the rest is shared. A view 430 wide with spacing 10 and 4
    // actions leaves (430 - 30) / 4 = 100, so a requested 120 becomes 100 and a requested 80
    // stays. Without a view, actions or a view width, the requested width stands.
    if (root && n > 0 && root->width() > 0)
        width = std::min(width, (root->width() - root->spacing() * (n - 1)) / n);
    // Gaps wider than the view make the share negative: 20 wide, spacing 10 and 4 actions give
    // -2.5, raised to 1 here. The floor also keeps the new width away from zero, where
    // qFuzzyCompare does not work well.
    width = std::max(width, 1.0);
    if (qFuzzyCompare(itemWidth, width))
        return;
    itemWidth = width;
    emit itemWidthChanged();
}

// Copies the size the file button has at this moment. Nothing is connected, so a later resize of
// the button needs another call.
void O_OListButtonUnderText::followButton(const O_OButtonUnderText* fileButton, Lists lists)
{
    const QQuickItemDelegate* button = fileButton ? fileButton->root : nullptr;
    if (!button)
        return;
    for (O_OListButtonUnderText* list : lists)
        if (list)
            list->followSize(button->width(), button->height());
}

// Null lists and lists without a view are skipped. The work lists are set last, so a list named in
// both groups follows the work face.
void O_OListButtonUnderText::showFace(bool fileFace, Lists fileLists, Lists workLists)
{
    for (O_OListButtonUnderText* list : fileLists)
        if (list && list->root)
            list->root->setVisible(fileFace);
    for (O_OListButtonUnderText* list : workLists)
        if (list && list->root)
            list->root->setVisible(!fileFace);
}
