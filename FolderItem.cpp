/*
 * Ties a row's background, button and label together as the document hands them over, and colours
 * the row by two states: checked and opened. The button's checked state drives refreshColor(), and
 * a double click sets isSelect and announces it. The announcement lets the owning list clear the
 * mark on its other rows, which it does by resetting isSelect and calling refreshColor() itself.
 */
#include "FolderItem.h"

#include "O_OUi.h"

#include <QColor>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

FolderItem::FolderItem(QObject* parent)
    : QObject(parent)
{
}

void FolderItem::set_background(QQuickRectangle* value)
{
    if (background == value)
        return;
    background = value;
    if (background && background->parentItem())
        O_OUi::anchorsFill(background, background->parentItem());
    emit backgroundChanged();
}

void FolderItem::set_root(QQuickItemDelegate* value)
{
    if (root == value)
        return;
    root = value;
    initRoot();
    emit rootChanged();
}

void FolderItem::set_fileName(QQuickText* value)
{
    if (fileName == value)
        return;
    fileName = value;
    if (fileName && fileName->parentItem())
        O_OUi::anchorsFill(fileName, fileName->parentItem());
    emit fileNameChanged();
}

void FolderItem::initRoot()
{
    if (!root)
        return;
    // One current row per list: the buttons of a list share a parent item.
    root->setCheckable(true);
    root->setAutoExclusive(true);
    connect(root, &QQuickAbstractButton::checkedChanged, this, &FolderItem::refreshColor);
    connect(root, &QQuickAbstractButton::doubleClicked, this, [this] {
        // A second double click on the opened row announces nothing, so the list has no marks to
        // clear again.
        if (isSelect)
            return;
        isSelect = true;
        if (background)
            background->setColor(QColor(QColorConstants::Svg::lightblue));
        // Sent after the flag is set, because the list reads isSelect to tell a new mark from a
        // cleared one.
        emit isSelectChanged();
    });
}

void FolderItem::refreshColor()
{
    if (!background)
        return;
    // Opened is tested before checked: a row that is both stays light blue.
    if (isSelect)
        background->setColor(QColor(QColorConstants::Svg::lightblue));
    else if (root && root->isChecked())
        background->setColor(QColor(QColorConstants::Svg::lightcoral));
    else
        background->setColor(QColor(QColorConstants::Svg::white));
}
