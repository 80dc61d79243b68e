/*
 * Runs one switcher row: it takes the items the QML document hands over, styles each on arrival,
 * and keeps the background colour in step with the row's state. Three inputs feed that colour: the
 * button's checked state, the search mark and the error mark. Each of them leads to
 * refreshBackground(), which works the colour out afresh, so the order of changes does not matter.
 * The two toggles only receive captions and, for stop, colours.
 */
#include "SwitchTaskItem.h"

#include "O_OButtonCenterText.h"
#include "O_OColors.h"
#include "Tr.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

namespace {
const QColor chosenRowColor(30, 144, 255);
const QColor rowBorderColor(0, 128, 0);
const QColor stopPressedColor(139, 0, 0);
const QColor stopHoveredColor(255, 0, 0);
const QColor stopCheckedColor(240, 128, 128);
} // namespace

void SwitchTaskItem::captionToggle(O_OButtonCenterText* toggle, const QString& caption)
{
    // The caption shows the button's text; the toggle's document may hand
    // its button over after the toggle itself.
    auto write = [toggle, caption] {
        // Tested on every call, since the toggle may still be without its button.
        if (toggle->root)
            toggle->root->setText(caption);
    };
    // Covers a button already in place; the connection below covers a later or replaced one.
    write();
    // The toggle is also the context object, so the handler goes away with it. The caption is
    // captured by value and outlives the caller's string.
    connect(toggle, &O_OButtonCenterText::rootChanged, toggle, write);
}

SwitchTaskItem::SwitchTaskItem(QObject* parent)
    : QObject(parent)
{
    connect(this, &SwitchTaskItem::isErrorChanged, this, &SwitchTaskItem::refreshBackground);
    connect(this, &SwitchTaskItem::isSearchedChanged, this, &SwitchTaskItem::refreshBackground);
}

void SwitchTaskItem::set_root(QQuickButton* value)
{
    if (root == value)
        return;
    root = value;
    if (root) {
        root->setCheckable(true);
        // One chosen row in the whole list: the rows share the list's
        // content item as parent.
        root->setAutoExclusive(true);
    }
    // Runs for null too, so the hook to the former button is dropped.
    wireBackground();
    emit rootChanged();
}

void SwitchTaskItem::set_background(QQuickRectangle* value)
{
    if (background == value)
        return;
    background = value;
    if (background) {
        background->border()->setColor(rowBorderColor);
        background->border()->setWidth(1);
    }
    wireBackground();
    emit backgroundChanged();
}

void SwitchTaskItem::set_text(QQuickText* value)
{
    if (text == value)
        return;
    text = value;
    emit textChanged();
}

void SwitchTaskItem::set_run(O_OButtonCenterText* value)
{
    if (run == value)
        return;
    run = value;
    if (run)
        captionToggle(run, Tr::instance()->rn);
    emit runChanged();
}

void SwitchTaskItem::set_stop(O_OButtonCenterText* value)
{
    if (stop == value)
        return;
    stop = value;
    if (stop) {
        // Argument order: pressed, hovered, checked.
        stop->setColors(stopPressedColor, stopHoveredColor, stopCheckedColor);
        captionToggle(stop, Tr::instance()->stp);
    }
    emit stopChanged();
}

void SwitchTaskItem::setError(bool value)
{
    if (isError == value)
        return;
    isError = value;
    emit isErrorChanged();
}

void SwitchTaskItem::setSearched(bool value)
{
    if (isSearched == value)
        return;
    isSearched = value;
    emit isSearchedChanged();
}

// QML hands the button and the background over in no fixed order: the
// background follows the button once both are known.
void SwitchTaskItem::wireBackground()
{
    // Without this, a replaced button would keep repainting the row, and each handover would add
    // another connection. On the first call the handle is empty and nothing happens.
    disconnect(checkedHook);
    if (root && background)
        checkedHook = connect(root, &QQuickAbstractButton::checkedChanged, this, &SwitchTaskItem::refreshBackground);
    refreshBackground();
}

void SwitchTaskItem::refreshBackground()
{
    // Marks may be set before the items arrive; the flags keep them until wireBackground() calls
    // again.
    if (!root || !background)
        return;
    // A search hit is shown over an error mark.
    if (root->isChecked())
        background->setColor(chosenRowColor);
    else if (isSearched)
        background->setColor(searchLightColor);
    else if (isError)
        background->setColor(errorLightColor);
    else
        background->setColor(Qt::white);
}

QQuickButton* SwitchTaskItem::getRoot() const
{
    return root;
}

QQuickRectangle* SwitchTaskItem::getBackground() const
{
    return background;
}

QQuickText* SwitchTaskItem::getText() const
{
    return text;
}

O_OButtonCenterText* SwitchTaskItem::getRun() const
{
    return run;
}

O_OButtonCenterText* SwitchTaskItem::getStop() const
{
    return stop;
}
