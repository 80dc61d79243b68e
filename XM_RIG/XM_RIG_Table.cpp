/*
 * Builds one column of named value cells and keeps it in step with a channel's record in both
 * directions. The constructor makes the rows for the given mode and files each value item by row
 * number in items32 or items16, which later methods go through to find a cell. Incoming values run
 * from setData through setValues to show32 or show16, which format them and, for the work mode,
 * also switch the visible rows and the current unit. Operator edits run the other way, through
 * editValue or a choice button to textEdit. getData and getWriteData read the cells back through
 * cellValue, so its parsing must mirror display, including the shared isMicroAmp state.
 */
#include "XM_RIG_Table.h"

#include "La.h"
#include "O_OFrame.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_ORadioButton.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "XM_RIG_ChoiceRow.h"
#include "XM_RIG_TableFormat.h"

#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

namespace {

const QString blank = QStringLiteral("----");
const QString blankDuration = QStringLiteral("00/00:00:00");
const QString microAmp = QStringLiteral("μA");
const QString milliAmp = QStringLiteral("mA");
// Kept as constants because setAiOrClutch swaps this name with the clutch one at run time. The
// definition must stay above XM_RIG_Table::texts, which copies it while the statics of this file
// are initialized in order.
const QString dynamicLimitText = QStringLiteral("动态电流报警上限值");
const QString clutchLimitText = QStringLiteral("离合器电流报警上限值");

enum class Cell { None, Text, Edit, Duration, Choice };

// These rows hold an O_OTextLeftAuto, and the other non-choice rows an O_OLineEdit2. The static
// casts below rely on this split, so a row moved here must also change its builder. show16 handles
// no text rows, so they must stay in the 32-bit block.
bool isTextRow(int row)
{
    return row == 0 || row == 1 || row == 13;
}

bool isDurationRow(int row)
{
    return row == XM_RIG_Table::AgingTime || row == XM_RIG_Table::RunTime;
}

// Both rows must lie in the 16-bit block: show32 knows only text and edit cells and would cast a
// choice layout to the wrong type.
bool isChoiceRow(int row)
{
    return row == XM_RIG_Table::WorkMode || row == XM_RIG_Table::Status;
}

// Rows neither mode builds, and those only the channel table has.
bool builtIn(int mode, int row)
{
    static const QList<int> never = {2, 3, 16, 21, 23};
    static const QList<int> channelOnly = {0, 1, 10, 13};
    return !never.contains(row) && (mode == 0 || !channelOnly.contains(row));
}

// For rows 0 and 1 this is just the starting unit, matching isMicroAmp = true; setAiUnit changes
// it later. Rows 4 and 6 keep theirs: the static limit stays in μA and the dynamic limit in mA.
QString unitOf(int row)
{
    switch (row) {
    case 0: case 1: case 4: return microAmp;
    case 6: return milliAmp;
    case 7: case 13: return QStringLiteral("次");
    case 9: case 10: return QStringLiteral("天/时:分:秒");
    case 22: return QStringLiteral("V");
    default: return QStringLiteral("ms");
    }
}

// Indexed by the status number, like the buttons of the status row, so it needs at least as many
// entries as that row has names: eight in mode 0.
const QList<QColor> statusMarks = {
    QColor(182, 5, 6), QColor(178, 151, 0), QColor(0xa9, 0xa9, 0xa9), QColor(100, 178, 0),
    QColor(26, 0, 179), QColor(41, 41, 41), QColor(183, 5, 156), QColor(0, 179, 173)};

// A QQuickRectangle is white unless told otherwise, so no colour is set. The white cells cover the
// table's background, which shows through the gaps as grid lines and frame.
QQuickRectangle* whiteCell(QQuickItem* content)
{
    auto cell = new QQuickRectangle(nullptr);
    O_OUi::setParentAnchorsFill(content, cell);
    return cell;
}

// Returns null when the cell's background is not a button; callers test the result before
// connecting to it.
QQuickAbstractButton* clickable(O_OItemDelegateTextFrame* cell, const QString& text, const QColor& frame)
{
    cell->text->setText(text);
    cell->frame->setBorder(frame);
    auto button = qobject_cast<QQuickAbstractButton*>(cell->background);
    // The cell must not take the focus from the edit it confirms: losing it
    // hides the cell before its click lands.
    if (button)
        button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A list shorter than the block reads as zeros instead of running past its end. Only the upper
// bound is checked, so the position must not be negative.
template<typename T>
T valueAt(const QList<T>& values, int position)
{
    return position < values.size() ? values.at(position) : T(0);
}

} // namespace

const QList<QString> XM_RIG_Table::texts = {
    QStringLiteral("电流当前值"), QStringLiteral("电流最大值"), QStringLiteral("电流最小值"),
    QStringLiteral("电流平均值"), QStringLiteral("静态电流报警值"), QStringLiteral("静态电流报警过滤时间"),
    dynamicLimitText, QStringLiteral("离合器设置循环次数"), QStringLiteral("动态电流报警过滤时间"),
    QStringLiteral("设置老化时间"), QStringLiteral("已经运行时间"), QStringLiteral("延时通电时间"),
    QStringLiteral("延时采集时间"), QStringLiteral("离合器当前循环次数"), QStringLiteral("工作模式"),
    QStringLiteral("当前状态"), QStringLiteral("当前温度"), QStringLiteral("离合器停顿时间1"),
    QStringLiteral("离合器停顿时间2"), QStringLiteral("离合器正转时间"), QStringLiteral("离合器反转时间"),
    QStringLiteral("离合器限位功能"), QStringLiteral("过压设置"), QStringLiteral("限位开关超时时间")};

const QList<QColor> XM_RIG_Table::colors = {
    QColor(0xb3, 0x00, 0x01), QColor(0xc5, 0xab, 0x17), QColor(0xdc, 0xdc, 0xdc), QColor(0x66, 0xb4, 0x01),
    QColor(0x20, 0x05, 0xb7), QColor(0x34, 0x34, 0x34), QColor(0xb7, 0x06, 0x9d), QColor(0x16, 0xc4, 0xbe)};

// An unknown status takes the colour of status 0: both -1 and 8 give the first entry.
QColor XM_RIG_Table::statusColor(int status)
{
    return colors.value(status >= 0 && status < colors.size() ? status : 0);
}

XM_RIG_Table::XM_RIG_Table(int mode, QQuickItem* parent)
    : QQuickItem(parent)
    , mode(mode)
{
    background = new QQuickRectangle(this);
    background->setZ(-1);
    background->setColor(mode == 0 ? QColor(Qt::red) : QColor(Qt::black));
    O_OUi::anchorsFill(background, this);

    auto root = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    root->spacing = 1;
    for (int row = 0; row < rowCount; ++row) {
        // items32 and items16 together must gain exactly one entry per row, since valueItem finds
        // a cell by position alone. A row that is not built therefore adds a null; skipping it
        // would shift the rows after it.
        QList<QQuickItem*>& items = row < XM_RIG_Device::uint32Count ? items32 : items16;
        if (!builtIn(mode, row)) {
            items.append(nullptr);
            continue;
        }
        auto rowLayout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        rowLayout->spacing = 1;
        // The two groups are shown in turn by setAiOrClutch. The starting state, with clutch rows
        // hidden, has to agree with isAi = true, or the first call for the ai state would return
        // early and leave the wrong rows visible. Rows the mode does not build never reach either
        // list.
        if (QList<int>{4, 5, 8, 9, 10}.contains(row)) {
            aiRows.append(rowLayout);
        } else if (QList<int>{7, 13, 17, 18, 19, 20}.contains(row)) {
            // Hidden before it joins the column: hidden after, each row
            // would solve the whole column once more.
            rowLayout->setVisible(false);
            clutchRows.append(rowLayout);
        }

        auto name = new O_OTextCenterAuto(nullptr);
        name->setText(texts.at(row));
        // The dynamic limit is built in both modes, so setAiOrClutch can use this pointer without
        // a null test.
        if (row == DynamicLimit)
            dynamicLimitName = name;
        // In a channel table the status row holds more marks than the others, so its name gives up
        // width: a sixth of the row instead of an equal share.
        const La nameWidth = mode == 0 && row == Status ? La(La::WidthPart, 6) : La(La::Fill);
        rowLayout->push_back(whiteCell(name), nameWidth, La(La::Fill));
        rowLayout->push_back(buildCell(row), La(La::Fill), La(La::Fill));
        root->push_back(rowLayout, La(La::Fill), La(La::Fill));
    }
    O_OUi::setParentAnchorsMargins(root, this, mode == 0 ? 3 : 1);
}

XM_RIG_Table::~XM_RIG_Table() = default;

// The value cell of a row; its value item goes into items32 or items16.
QQuickItem* XM_RIG_Table::buildCell(int row)
{
    QQuickItem* value = nullptr;
    QQuickItem* content = nullptr;
    if (isTextRow(row)) {
        content = buildTextCell(row);
        // The builder returns the layout that wraps text and unit; the property carries the inner
        // item whose text is read and written. A choice cell needs none, as its layout is itself
        // the value item.
        value = content->property("valueItem").value<QQuickItem*>();
    } else if (isChoiceRow(row)) {
        content = value = buildChoiceCell(row);
    } else {
        content = buildEditCell(row);
        value = content->property("valueItem").value<QQuickItem*>();
    }
    (row < XM_RIG_Device::uint32Count ? items32 : items16).append(value);
    return whiteCell(content);
}

QQuickItem* XM_RIG_Table::buildTextCell(int row)
{
    auto layout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    layout->push_back(new QQuickItem(nullptr), La(La::Fixed, 6), La(La::Fill));
    auto text = new O_OTextLeftAuto(nullptr);
    text->setText(blank);
    layout->push_back(text, La(La::Fill), La(La::Fill));
    auto unit = new O_OTextCenterAuto(nullptr);
    unit->setText(unitOf(row));
    layout->push_back(unit, La(La::WidthPart, 6), La(La::Fill));
    if (row == CurrentNow || row == CurrentMax)
        unitTexts.append(unit);
    layout->setProperty("valueItem", QVariant::fromValue<QQuickItem*>(text));
    return layout;
}

QQuickItem* XM_RIG_Table::buildEditCell(int row)
{
    auto layout = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    auto edit = new O_OLineEdit2(nullptr);
    if (isDurationRow(row)) {
        // The mask accepts digits in fixed places, so the dashes of an empty cell would not fit.
        // Duration rows use blankDuration as their empty text here and in setDefault.
        edit->setInputMask(QStringLiteral("00/00:00:00"));
        edit->setText(blankDuration);
        edit->setReadOnly(row == RunTime);
    } else {
        edit->setText(blank);
    }
    layout->push_back(edit, La(La::Fill), La(La::Fill));
    auto unit = new O_OTextCenterAuto(nullptr);
    unit->setText(unitOf(row));
    // "天/时:分:秒" is as long as the value it names: in a third of the cell
    // its font shrank to a smudge beside the value. Both fit at one size in halves.
    layout->push_back(unit, La(La::WidthPart, isDurationRow(row) ? 2 : 6), La(La::Fill));
    layout->setProperty("valueItem", QVariant::fromValue<QQuickItem*>(edit));

    // textEdited fires for typing but not for setText, so neither values shown by setData nor a
    // limit corrected by editValue come back as further edits.
    if (mode != 0) {
        connect(edit, &QQuickTextInput::textEdited, this,
                [this, row, edit] { emit textEdit(row, editValue(row, edit)); });
        return layout;
    }
    auto buttons = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    buttons->spacing = 3;
    buttons->setVisible(false);
    layout->push_back(buttons, La(La::WidthPart, 4), La(La::Fill));
    // The two cells are controls made from QML: made for every edit row of
    // the zone page's sixteen tables they took most of the rig's start, and
    // only the row being typed in ever shows them. They come with the
    // row's first focus.
    auto follow = [this, row, edit, buttons] {
        if (edit->hasActiveFocus() && buttons->childItems().isEmpty())
            buildEditButtons(row, edit, buttons);
        buttons->setVisible(edit->hasActiveFocus() && edit->isCursorVisible() && !edit->isReadOnly());
    };
    connect(edit, &QQuickItem::activeFocusChanged, buttons, follow);
    connect(edit, &QQuickTextInput::cursorVisibleChanged, buttons, follow);
    return layout;
}

// A button's position is the register value, so hidden choices stay in the row: work mode 2 must
// still be selectable by show16 and readable through checkedIndex.
QQuickItem* XM_RIG_Table::buildChoiceCell(int row)
{
    QStringList names;
    if (row == WorkMode)
        names = QStringList{QStringLiteral("静态"), QStringLiteral("动态"), QString()};
    else if (mode == 0)
        names = QStringList{QStringLiteral("停止"), QStringLiteral("运行"), QStringLiteral("暂停"), QStringLiteral("合格"),
                            QStringLiteral("过流"), QStringLiteral("无产品"), QStringLiteral("过压"), QStringLiteral("超时")};
    else
        names = QStringList{QStringLiteral("停止"), QStringLiteral("运行"), QStringLiteral("暂停")};
    O_OLayout* layout = XM_RIG_ChoiceRow::create(names);
    const QList<O_ORadioButton*>& buttons = *XM_RIG_ChoiceRow::buttons(layout);
    for (int k = 0; k < buttons.size(); ++k) {
        O_ORadioButton* button = buttons.at(k);
        if (row == Status)
            button->color = statusMarks.at(k);
        // Work mode 2 (clutch) is set by the device or a model, never by a click here;
        // the statuses past "暂停" are the controller's own.
        if ((row == WorkMode && k == 2) || (row == Status && k >= 3)) {
            button->setVisible(false);
            button->setEnabled(false);
        }
        connect(button, &QQuickMouseArea::clicked, this, [this, row, k] {
            // The value goes out first, then the pair -1, -1, which names no row and carries no
            // value. A slot must test for row -1 before using it as an index.
            emit textEdit(row, k);
            emit textEdit(-1, -1);
        });
    }
    XM_RIG_ChoiceRow::setChecked(buttons.first(), true);
    return layout;
}

void XM_RIG_Table::buildEditButtons(int row, O_OLineEdit2* edit, O_OLayout* buttons)
{
    auto cancelCell = new O_OItemDelegateTextFrame(nullptr);
    auto okCell = new O_OItemDelegateTextFrame(nullptr);
    buttons->push_back(cancelCell, La(La::Fill), La(La::Fill));
    buttons->push_back(okCell, La(La::Fill), La(La::Fill));
    if (auto cancel = clickable(cancelCell, QStringLiteral("取消"), QColor(0x8b, 0x00, 0x00))) {
        // Cancelling sends no value, only the closing -1, -1. The typed text is not put back here;
        // it stays until a later setData or setDefault overwrites it.
        connect(cancel, &QQuickAbstractButton::clicked, this, [this, edit, buttons] {
            edit->setFocus(false);
            buttons->setVisible(false);
            emit textEdit(-1, -1);
        });
    }
    if (auto ok = clickable(okCell, QStringLiteral("确定"), QColor(0x00, 0x64, 0x00))) {
        connect(ok, &QQuickAbstractButton::clicked, this,
                [this, row, edit, buttons] { confirmEdit(row, edit, buttons); });
    }
}

// The value is read and sent while the field is still open, so a limit that editValue corrects is
// already visible when the focus goes.
void XM_RIG_Table::confirmEdit(int row, O_OLineEdit2* edit, QQuickItem* buttons)
{
    emit textEdit(row, editValue(row, edit));
    edit->setFocus(false);
    buttons->setVisible(false);
}

// What an operator's text sends; a limit the controller cannot take is
// replaced by its largest value, and the field shows what was sent.
int XM_RIG_Table::editValue(int row, O_OLineEdit2* edit)
{
    // The field is rewritten only when the parser reports that it cut the duration; otherwise the
    // operator's own text stays as typed.
    if (row == AgingTime) {
        bool limited = false;
        const quint32 ms = XM_RIG_TableFormat::parseDuration(edit->text(), &limited);
        if (limited)
            edit->setText(XM_RIG_TableFormat::duration(ms));
        return int(ms);
    }
    if (row == StaticLimit || row == DynamicLimit) {
        bool ok = true;
        // Both limits are compared in μA, though the dynamic one is typed in mA with three
        // decimals. Typing 2500 there gives 2500000, above currentLimit, so the field changes to
        // 2000 and 2000000 is sent. In the static row 1500 is sent as it is.
        const qint64 v = row == DynamicLimit ? XM_RIG_TableFormat::parseFixedPoint(edit->text(), 3)
                                             : edit->text().trimmed().toLongLong(&ok);
        if (ok && v >= 0 && v <= currentLimit)
            return int(v);
        // Only the static limit can get here, since the fixed-point parser does not touch ok. Text
        // that is no number, such as the dashes of an empty cell, sends 0 and is left standing.
        if (!ok)
            return 0;
        edit->setText(row == DynamicLimit ? QStringLiteral("2000") : QStringLiteral("2000000"));
        return currentLimit;
    }
    return cellValue(row);
}

// The register value a built cell stands for, without limits.
int XM_RIG_Table::cellValue(int row) const
{
    QQuickItem* item = valueItem(row);
    if (isChoiceRow(row))
        return XM_RIG_ChoiceRow::checkedIndex(item);
    const QString text = isTextRow(row) ? static_cast<O_OTextLeftAuto*>(item)->text()
                                        : static_cast<O_OLineEdit2*>(item)->text();
    if (isDurationRow(row))
        return int(XM_RIG_TableFormat::parseDuration(text));
    // Must use the same rows and decimals as display. With mA shown, a current of 1500 μA appears
    // with three decimals and has to be read back as 1500; with μA shown it is a plain integer.
    if (row == DynamicLimit || ((row == CurrentNow || row == CurrentMax) && !isMicroAmp))
        return int(XM_RIG_TableFormat::parseFixedPoint(text, 3));
    if (row == Voltage)
        return int(XM_RIG_TableFormat::parseFixedPoint(text, 2));
    return XM_RIG_TableFormat::integer(text);
}

QString XM_RIG_Table::display(int row, quint32 value) const
{
    if (((row == CurrentNow || row == CurrentMax) && !isMicroAmp) || row == DynamicLimit)
        return XM_RIG_TableFormat::fixedPoint(value, 3);
    if (isDurationRow(row))
        return XM_RIG_TableFormat::duration(value);
    if (row == Voltage)
        return XM_RIG_TableFormat::fixedPoint(value, 2);
    return QString::number(value);
}

bool XM_RIG_Table::isBuilt(int row) const
{
    return valueItem(row) != nullptr;
}

// Maps a row number to its block: rows from uint32Count on are counted from zero in items16. Null
// means either a row out of range or one this mode does not build.
QQuickItem* XM_RIG_Table::valueItem(int row) const
{
    if (row < 0 || row >= rowCount)
        return nullptr;
    return row < XM_RIG_Device::uint32Count ? items32.value(row) : items16.value(row - XM_RIG_Device::uint32Count);
}

// The record must not be null. Its lists are only read during the call and the pointer is not
// kept, so the caller's ownership is unchanged.
void XM_RIG_Table::setData(XM_RIG_Device::AllSender* record, bool wide, int index)
{
    setValues(record->uint32Values, record->uint16Values, wide, index);
}

void XM_RIG_Table::setData(const XM_RIG_Device::ChannelValues& values, bool wide, int index)
{
    setValues(values.uint32Values, values.uint16Values, wide, index);
}

// An index inside the chosen block updates that position; any other, such as -1, shows the whole
// block. For the 16-bit block the index counts from the block's start, so work mode is 14 -
// uint32Count.
void XM_RIG_Table::setValues(const QList<uint>& values32, const QList<ushort>& values16, bool wide, int index)
{
    if (wide) {
        if (index >= 0 && index < XM_RIG_Device::uint32Count) {
            show32(values32, index, true);
            return;
        }
        for (int p = 0; p < XM_RIG_Device::uint32Count; ++p)
            show32(values32, p, false);
        return;
    }
    if (index >= 0 && index < XM_RIG_Device::uint16Count) {
        show16(values16, index);
        return;
    }
    for (int p = 0; p < XM_RIG_Device::uint16Count; ++p)
        show16(values16, p);
    // The background follows the status on whole-block updates; a list too short to hold the
    // status counts as status 0.
    background->setColor(statusColor(valueAt(values16, Status - XM_RIG_Device::uint32Count)));
}

void XM_RIG_Table::show32(const QList<uint>& values, int position, bool single)
{
    if (!isBuilt(position))
        return;
    // A single report of position 0 refreshes the maximum too. Rows 2 and 3 are in the loop but
    // not built, so the null test passes over them. In mode 1 row 0 is absent and the method has
    // already returned.
    if (position == CurrentNow && single) {
        // The present current comes with its companions; its colour says
        // whether the maximum stands above it.
        for (int row = 0; row < 4; ++row) {
            if (auto text = static_cast<O_OTextLeftAuto*>(valueItem(row)))
                text->setText(display(row, valueAt(values, row)));
        }
        auto now = static_cast<O_OTextLeftAuto*>(valueItem(CurrentNow));
        // Now 300 and maximum 450 give dark green; 450 and 450, or a list with fewer than two
        // values, give dark red. The test below avoids setting a colour that is already there.
        const QColor colour = values.size() >= 2 && values.at(1) > values.at(0) ? QColor(0x00, 0x64, 0x00)
                                                                                : QColor(0x8b, 0x00, 0x00);
        if (now->color() != colour)
            now->setColor(colour);
        return;
    }
    const QString text = display(position, valueAt(values, position));
    if (isTextRow(position))
        static_cast<O_OTextLeftAuto*>(valueItem(position))->setText(text);
    else
        static_cast<O_OLineEdit2*>(valueItem(position))->setText(text);
}

void XM_RIG_Table::show16(const QList<ushort>& values, int position)
{
    const int row = XM_RIG_Device::uint32Count + position;
    if (!isBuilt(row))
        return;
    const ushort h = valueAt(values, position);
    if (isChoiceRow(row)) {
        // The first argument is null because no button was clicked; the choice is given by number.
        // This path does not emit textEdit itself.
        emit static_cast<O_OLayout*>(valueItem(row))->exclusive(nullptr, h);
        // Work mode decides the layout and the unit together: 0 shows the ai rows in μA, 1 the ai
        // rows in mA, and 2 the clutch rows, also with mA.
        if (row == WorkMode) {
            setAiOrClutch(h != 2);
            setAiUnit(h == 0);
        }
        return;
    }
    static_cast<O_OLineEdit2*>(valueItem(row))->setText(display(row, h));
}

// Writes through setText and setChecked, not through the operator's path, and covers both modes by
// skipping null items. Choices return to their first entry rather than to a blank.
void XM_RIG_Table::setDefault()
{
    for (int row = 0; row < rowCount; ++row) {
        QQuickItem* item = valueItem(row);
        if (!item)
            continue;
        if (isChoiceRow(row))
            XM_RIG_ChoiceRow::setChecked(XM_RIG_ChoiceRow::buttons(item)->first(), true);
        else if (isTextRow(row))
            static_cast<O_OTextLeftAuto*>(item)->setText(blank);
        else
            static_cast<O_OLineEdit2*>(item)->setText(isDurationRow(row) ? blankDuration : blank);
    }
}

// Does nothing when the state is unchanged, so the repeated reports of a running channel do not
// toggle rows and make the column lay itself out again.
void XM_RIG_Table::setAiOrClutch(bool ai)
{
    if (ai == isAi)
        return;
    isAi = ai;
    for (QQuickItem* row : qAsConst(aiRows))
        row->setVisible(ai);
    for (QQuickItem* row : qAsConst(clutchRows))
        row->setVisible(!ai);
    dynamicLimitName->setText(ai ? dynamicLimitText : clutchLimitText);
}

// Changes the unit labels and how rows 0 and 1 are formatted and parsed from now on; it does not
// convert text already shown. In mode 1 unitTexts is empty and just the flag changes.
void XM_RIG_Table::setAiUnit(bool micro)
{
    if (micro == isMicroAmp)
        return;
    isMicroAmp = micro;
    for (O_OTextCenterAuto* unit : qAsConst(unitTexts))
        unit->setText(micro ? microAmp : milliAmp);
}

// Keys are table row numbers, not positions within a block. Measured text rows are left out, and
// so is a choice with nothing checked, whose negative index is no register value.
QMap<int, int> XM_RIG_Table::getWriteData() const
{
    QMap<int, int> data;
    for (int row = 0; row < rowCount; ++row) {
        if (!isBuilt(row) || isTextRow(row))
            continue;
        const int value = cellValue(row);
        if (isChoiceRow(row) && value < 0)
            continue;
        data.insert(row, value);
    }
    return data;
}

// Starts from a new record, so rows this mode does not build and unchecked choices keep the values
// newAllSender gave them. Unlike getWriteData it includes the text rows. The table keeps no
// pointer to the record it returns.
XM_RIG_Device::AllSender* XM_RIG_Table::getData() const
{
    XM_RIG_Device::AllSender* record = XM_RIG_Device::newAllSender();
    for (int row = 0; row < rowCount; ++row) {
        if (!isBuilt(row))
            continue;
        const int value = cellValue(row);
        if (row < XM_RIG_Device::uint32Count)
            record->uint32Values[row] = uint(value);
        else if (!isChoiceRow(row) || value >= 0)
            record->uint16Values[row - XM_RIG_Device::uint32Count] = ushort(value);
    }
    return record;
}

void XM_RIG_Table::setWriteData(QMap<int, int>&)
{
}
