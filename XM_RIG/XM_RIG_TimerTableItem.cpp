/*
 * Shows and edits one step of the timer table as a numbered row with a type choice and a seconds
 * field. The row holds no step data of its own: reused loads it from the global timerTable by row
 * index, and the two edit handlers write changes back there and emit changed. Loading must not
 * look like an edit, so the combo box is disconnected meanwhile.
 */
#include "XM_RIG_TimerTableItem.h"

#include "La.h"
#include "O_OColors.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Ui.h"
#include "XM_RIG_TimerTable.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

namespace {
constexpr int rowHeight = 30;
}

XM_RIG_TimerTableItem::XM_RIG_TimerTableItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    setLayout(new La(La::Fill), new La(La::Fixed, rowHeight));
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = 1;
    for (int i = 0; i < 3; ++i) {
        auto cell = new QQuickRectangle(nullptr);
        cell->setColor(darkColor);
        cells.append(cell);
        // The number cell has a fixed width equal to the row height; the other two share the rest.
        row->push_back(cell, i == 0 ? La(La::Fixed, rowHeight) : La(La::Fill), La(La::Fill));
    }
    number = new O_OTextCenterAuto(nullptr);
    O_OUi::setParentAnchorsFill(number, cells.at(0));

    comboBox = qobject_cast<QQuickComboBox*>(made.keep(Ui::instance()->create(Ui::ComboBox)));
    if (comboBox) {
        // The position of a choice is stored as the step's type, so the order must stay none, run,
        // stop.
        comboBox->setModel(QStringList{QStringLiteral("无"), QStringLiteral("运行时间"), QStringLiteral("停止时间")});
        O_OUi::setParentAnchorsFill(comboBox, cells.at(1));
        // The style pads the shown choice by 6 px above and below: in a
        // 30 px row that left 18 px for a 24 px line.
        if (QQuickItem* shown = comboBox->contentItem()) {
            shown->setProperty("topPadding", 0);
            shown->setProperty("bottomPadding", 0);
        }
        // Connected after the model is set, so an index change caused by the model is not written
        // to a step.
        connect(comboBox, &QQuickComboBox::currentIndexChanged, this,
                &XM_RIG_TimerTableItem::comboBoxCurrentIndexChanged, Qt::UniqueConnection);
    }

    auto secondsLayout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    secondsEdit = new O_OLineEdit2(nullptr);
    // An explicit size before the hidden row is first solved: while the
    // input follows its implicit size, fitting its font changes that size
    // and fits again, without end.
    secondsEdit->setSize(QSizeF(rowHeight, rowHeight));
    secondsLayout->push_back(secondsEdit, La(La::Fill), La(La::Fill));
    auto unit = new O_OTextCenterAuto(nullptr);
    unit->setText(QStringLiteral("秒"));
    secondsLayout->push_back(unit, La(La::WidthPart, 6), La(La::Fill));
    // Hidden at first, in line with a step of type 0, which has no length to edit.
    secondsLayout->setVisible(false);
    O_OUi::setParentAnchorsFill(secondsLayout, cells.at(2));
    secondsRow = secondsLayout;
    // textEdited comes from typing, not from setText, so neither loading a row nor the countdown
    // alters the stored seconds.
    connect(secondsEdit, &QQuickTextInput::textEdited, this, &XM_RIG_TimerTableItem::secondsEdited);
    O_OUi::setParentAnchorsFill(row, this);
}

// Called by refresh for the rows that exist, and without a combo box it does nothing. The handler
// is reconnected last, after the index is set.
void XM_RIG_TimerTableItem::reused()
{
    if (!comboBox)
        return;
    // Loading the row writes nothing back.
    disconnect(comboBox, &QQuickComboBox::currentIndexChanged, this,
               &XM_RIG_TimerTableItem::comboBoxCurrentIndexChanged);
    O_OListViewItem::reused();
    const int row = index();
    for (QQuickRectangle* cell : qAsConst(cells))
        cell->setColor(row % 2 == 0 ? darkColor : lightColor);
    number->setText(QString::number(row + 1));
    // value() yields a default step for an index outside the list, so a row without a valid index
    // shows type 0 and 0 seconds.
    const XM_RIG_TimerTable::TimerData step = timerTable ? timerTable->steps.value(row) : XM_RIG_TimerTable::TimerData();
    secondsEdit->setText(QString::number(step.seconds));
    comboBox->setCurrentIndex(step.type);
    // The handler that normally switches this is disconnected here, so the visibility has to be
    // set by hand.
    secondsRow->setVisible(comboBox->currentIndex() != 0);
    connect(comboBox, &QQuickComboBox::currentIndexChanged, this,
            &XM_RIG_TimerTableItem::comboBoxCurrentIndexChanged, Qt::UniqueConnection);
}

// Nothing to save: edits are written to the steps as they are made.
void XM_RIG_TimerTableItem::pooled()
{
}

// The seconds field follows the choice even when there is no table or valid row to store it in.
// The type is stored before changed is emitted, so receivers read the new value.
void XM_RIG_TimerTableItem::comboBoxCurrentIndexChanged()
{
    const int type = comboBox->currentIndex();
    secondsRow->setVisible(type != 0);
    const int row = index();
    if (!timerTable || row < 0 || row >= timerTable->steps.size())
        return;
    timerTable->steps[row].type = type;
    emit timerTable->changed(row);
}

void XM_RIG_TimerTableItem::secondsEdited()
{
    const int row = index();
    if (!timerTable || row < 0 || row >= timerTable->steps.size())
        return;
    bool ok = false;
    const int seconds = secondsEdit->text().trimmed().toInt(&ok);
    // Empty, non-numeric or too large text is stored as 0, which start treats as a step without a
    // wait.
    timerTable->steps[row].seconds = ok ? seconds : 0;
    emit timerTable->changed(row);
}
