/*
 * A checkable row that shows one day's name. Its text comes from historyModel each time the row is
 * reused, and a press on the cell checks the row and hands that text to historyWindow->selectDay.
 */
#include "XM_RIG_HistoryItem.h"

#include "La.h"
#include "O_OFrame.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "XM_RIG_HistoryWindow.h"

namespace {
constexpr int dayRowHeight = 40;
}

XM_RIG_HistoryItem::XM_RIG_HistoryItem(QQuickItem* parent)
    : O_OListViewAbstractButton(parent)
{
    setLayout(new La(La::Fill), new La(La::Fixed, dayRowHeight));
    setCheckable(true);
    setAutoExclusive(true);
    cell = new O_OItemDelegateTextFrame(nullptr);
    cell->frame->setBorder(QColor(0x00, 0x00, 0x8B));
    cell->frame->setColor(Qt::transparent);
    O_OUi::setParentAnchorsMargins(cell, this, 1);
    // Hung on checkedChanged and not on the press, so that the check set in reused() colours the
    // row too.
    connect(this, &QQuickAbstractButton::checkedChanged, this, [this] {
        cell->frame->setColor(isChecked() ? QColor(0xAD, 0xD8, 0xE6) : QColor(Qt::transparent));
    });
    if (auto button = qobject_cast<QQuickAbstractButton*>(cell->background)) {
        connect(button, &QQuickAbstractButton::clicked, this, [this] {
            setChecked(true);
            if (historyWindow)
                historyWindow->selectDay(cell->text->text());
        });
    }
}

void XM_RIG_HistoryItem::reused()
{
    O_OListViewAbstractButton::reused();
    // A row is used again for other days: the day is looked up by the present index, and the
    // selected day's row is checked when it comes back.
    const QString day = historyModel.value(index());
    cell->text->setText(day);
    if (historyWindow && day == historyWindow->selectedDay)
        setChecked(true);
}

void XM_RIG_HistoryItem::pooled()
{
}
