/*
 * Builds a two-column grid of names and editors for the global rig values and passes edits on as a
 * row number and a value. The constructor walks the names, makes either a pair of radio buttons or
 * a number field for a row, and records the editor in items at the same index. User input goes out
 * through textEdit, while setData goes the opposite way and writes values into those editors. Row
 * numbers are the shared key, so names, choices, items and the values list must keep the same
 * order.
 */
#include "XM_RIG_TableGlobal.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_ORadioButton.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "XM_RIG_ChoiceRow.h"
#include "XM_RIG_TableFormat.h"

#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {

// This row has a name but gets no line in the grid. Its null entry in items keeps later rows
// aligned, so index 6 is still the mode row.
constexpr int brakeRow = 5;

// The default case serves row 6. A further choice row needs its own case here as well as an entry
// in isGlobalChoice.
QStringList choicesOfGlobal(int row)
{
    switch (row) {
    case 0: return {QStringLiteral("停止"), QStringLiteral("继续")};
    case 4: return {QStringLiteral("继续计时"), QStringLiteral("停止计时")};
    default: return {QStringLiteral("橱柜模式"), QStringLiteral("流水线模式")};
    }
}

bool isGlobalChoice(int row)
{
    return row == 0 || row == 4 || row == 6;
}

// Relies on the default white of QQuickRectangle, so no colour is set.
QQuickRectangle* whiteGlobalCell(QQuickItem* content)
{
    auto cell = new QQuickRectangle(nullptr);
    if (content)
        O_OUi::setParentAnchorsFill(content, cell);
    return cell;
}

} // namespace

const QList<QString> XM_RIG_TableGlobal::texts = {
    QStringLiteral("警告后是否停止"), QStringLiteral("识别有负载过滤电流"), QStringLiteral("识别有负载过滤时间"),
    QStringLiteral("识别无负载过滤时间"), QStringLiteral("无负载是否计时"), QStringLiteral("离合器是否刹车"),
    QStringLiteral("模式切换")};

XM_RIG_TableGlobal::XM_RIG_TableGlobal(QQuickItem* parent)
    : QQuickItem(parent)
{
    // The black rectangle lies behind the cells and shows through the 1 px spacings and margin,
    // which draws the grid lines.
    auto background = new QQuickRectangle(this);
    background->setColor(Qt::black);
    background->setZ(-1);
    O_OUi::anchorsFill(background, this);

    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    column->spacing = 1;
    for (int row = 0; row < texts.size(); ++row) {
        if (row == brakeRow) {
            items.append(nullptr);
            continue;
        }
        auto line = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        line->spacing = 1;
        auto name = new O_OTextCenterAuto(nullptr);
        name->setText(texts.at(row));
        line->push_back(whiteGlobalCell(name), La(La::Fill), La(La::Fill));
        QQuickItem* valueItem = nullptr;
        // For a choice the placed item and the recorded item are the same layout. For a number the
        // layout is placed, but the line edit inside it is recorded through the reference
        // parameter.
        QQuickItem* content = isGlobalChoice(row) ? (valueItem = buildChoice(row)) : buildNumber(row, valueItem);
        items.append(valueItem);
        line->push_back(whiteGlobalCell(content), La(La::Fill), La(La::Fill));
        column->push_back(line, La(La::Fill), La(La::Fill));
    }
    O_OUi::setParentAnchorsMargins(column, this, 1);
}

// Buttons report their position, 0 or 1, except the second button of row 0, which reports
// keepGoing.
QQuickItem* XM_RIG_TableGlobal::buildChoice(int row)
{
    O_OLayout* layout = XM_RIG_ChoiceRow::create(choicesOfGlobal(row));
    const QList<O_ORadioButton*>& buttons = *XM_RIG_ChoiceRow::buttons(layout);
    for (int j = 0; j < buttons.size(); ++j) {
        // The warning register takes 65535 for "继续".
        const int data = row == 0 && j == 1 ? keepGoing : j;
        connect(buttons.at(j), &QQuickMouseArea::clicked, this, [this, row, data] { emit textEdit(row, data); });
    }
    return layout;
}

QQuickItem* XM_RIG_TableGlobal::buildNumber(int row, QQuickItem*& valueItem)
{
    auto layout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    auto edit = new O_OLineEdit2(nullptr);
    edit->setText(QStringLiteral("----"));
    layout->push_back(edit, La(La::Fill), La(La::Fill));
    auto unit = new O_OTextCenterAuto(nullptr);
    unit->setText(row == 1 ? QStringLiteral("μA") : QStringLiteral("ms"));
    layout->push_back(unit, La(La::WidthPart, 6), La(La::Fill));
    // textEdited is emitted for user input and not for setText, so values loaded by setData are
    // not reported back as edits.
    connect(edit, &QQuickTextInput::textEdited, this,
            [this, row, edit] { emit textEdit(row, XM_RIG_TableFormat::integer(edit->text())); });
    valueItem = edit;
    return layout;
}

// Expects one value per row, including the row without an editor. A shorter list leaves the
// remaining rows as they are, and surplus values are ignored.
void XM_RIG_TableGlobal::setData(const QList<int>& values)
{
    for (int row = 0; row < values.size() && row < items.size(); ++row) {
        QQuickItem* item = items.at(row);
        if (!item)
            continue;
        // Any value but 0 selects the second button, so both 1 and the 65535 of the warning row
        // work.
        if (isGlobalChoice(row))
            XM_RIG_ChoiceRow::setChecked(XM_RIG_ChoiceRow::buttons(item)->at(values.at(row) != 0 ? 1 : 0), true);
        else
            static_cast<O_OLineEdit2*>(item)->setText(QString::number(values.at(row)));
    }
}
