/*
 * Draws one switcher row, whose background follows its checked, searched and error states. A
 * change in one of them emits a signal, and refreshBackground works out the colour again from the
 * three together. When the list recycles the row, reused() sets the checked state and the file
 * name from the row's new index.
 */
#include "O_OAir724SwitchListItem.h"

#include "La.h"
#include "O_OAir724SwitchItem.h"
#include "O_OAir724SwitchTask.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

O_OAir724SwitchListItem::O_OAir724SwitchListItem(QQuickItem* parent)
    : O_OListViewAbstractButton(parent)
{
    setLayout(new La(La::Fill), new La(La::Fixed, 30));
    item = new O_OAir724SwitchItem(this);
    O_OUi::anchorsFill(item, this);
    item->background->border()->setColor(QColor(0x00, 0x80, 0x00));
    item->background->border()->setWidth(1);
    connect(this, &QQuickAbstractButton::checkedChanged, this, &O_OAir724SwitchListItem::refreshBackground,
        Qt::DirectConnection);
    connect(this, &O_OAir724SwitchListItem::isErrorChanged, this, &O_OAir724SwitchListItem::refreshBackground,
        Qt::DirectConnection);
    connect(this, &O_OAir724SwitchListItem::isSearchedChanged, this, &O_OAir724SwitchListItem::refreshBackground,
        Qt::DirectConnection);
    // The name has the whole row.
    item->buttons->setVisible(false);
    // The signals report changes, so the starting colour has to be set here.
    refreshBackground();
}

void O_OAir724SwitchListItem::setIsError(bool value)
{
    if (isError == value)
        return;
    isError = value;
    emit isErrorChanged();
}

void O_OAir724SwitchListItem::setIsSearched(bool value)
{
    if (isSearched == value)
        return;
    isSearched = value;
    emit isSearchedChanged();
}

QColor O_OAir724SwitchListItem::rowColor() const
{
    // The order of the tests is the priority: a checked row is blue even when it is also searched
    // or in error, and gold hides the error colour.
    if (isChecked())
        return QColor(0x1e, 0x90, 0xff);
    if (isSearched)
        return QColor(0xff, 0xd7, 0x00);
    if (isError)
        return QColor(0xf0, 0x80, 0x80);
    return QColor(Qt::white);
}

void O_OAir724SwitchListItem::refreshBackground()
{
    item->background->setColor(rowColor());
}

void O_OAir724SwitchListItem::reused()
{
    O_OListViewAbstractButton::reused();
    const int at = index();
    auto* list = qobject_cast<QQuickListView*>(view);
    // A row taken over from another index must not keep that index's mark:
    // it is the selected row exactly when its index is the current one.
    setChecked(list && at >= 0 && list->currentIndex() == at);
    const QString listName = list ? list->property("filePaths").toString() : QString();
    // An index outside the list, such as -1, gives an empty name.
    item->text->setText(O_OAir724SwitchTask::names(listName).value(at));
}
