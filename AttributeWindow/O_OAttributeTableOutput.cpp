/*
 * Lays out, writes and reads back the attribute rows of output lines and of the 32-point patterns.
 * For each, an attribute method builds rows from the choices made so far, a command method turns
 * the rows into line text, and an analysis method parses such text back into rows. Row numbers,
 * item order and text form are shared by the three, so a change in one needs its match in the
 * others. Output rows depend on the choices above them and are rebuilt from the top down. The last
 * row stays unnamed, and its value goes to attributeToCentral beside the text.
 */
#include "O_OAttributeTableModel.h"

#include "O_OAttributeText.h"
#include "Tr.h"

// Output lines (switch output, analog output in two firmware forms, memory
// target) and the 32-point patterns of And, Huo and CombinedOutputY.

namespace AT = O_OAttributeText;

namespace {

constexpr int PatternPoints = 32;

// Versions compare segment by segment, so 5.10 counts as later than 5.5. A null version number
// sorts below 5.5 and gets the earlier form.
bool isOutputForm55(const QVersionNumber& version)
{
    return version >= QVersionNumber(5, 5);
}

} // namespace

// The layer is the row whose choice changed and the status is its new item. Only rows below that
// one are cleared and built again, so the choices above it survive.
void O_OAttributeTableModel::outputAttribute(int layer, int status)
{
    const bool v55 = isOutputForm55(versionMap.value(Output));
    // On an empty table the caller's layer and status are overridden, so the first build always
    // ends with the complete switch output rows under item 0.
    if (rowCount() == 0) {
        setRowCount(1);
        nameRow(0, tr("Output Mode") + ":");
        setItemComboBox(0, 1,
                        {tr("Switch Output") + "Y", QString::fromUtf8("模拟量输出Ao"), QString::fromUtf8("记忆目标M-Ai")},
                        0);
        layer = 0;
        status = 0;
    }
    switch (layer) {
    case 0:
        clearContentsBelowRow(0);
        if (status == 0) {
            // The row count is one more than the named rows: rows 0 to 2 hold the attributes and
            // row 3 is the unnamed last row that outputCommand passes on separately.
            setRowCount(4);
            nameRow(1, tr("SwitchY") + ":");
            nameRow(2, tr("Output state") + ":");
            setItemComboBox(2, 1, {lineWord("ON"), lineWord("OFF"), lineWord("Overturn")}, 0);
        } else if (status == 1) {
            setRowCount(6);
            nameRow(1, tr("AnalogAo") + ":");
            setItemComboBox(1, 1, {QStringLiteral("Ao0"), QStringLiteral("Ao1")}, 0);
            nameRow(2, tr("AoOutput Mode") + ":");
            // Both lists keep the same meaning per index and differ in wording only, so choice(2)
            // can be tested without regard to the firmware form.
            if (v55)
                setItemComboBox(2, 1,
                                {tr("Output Value ="), tr("Output Value = follow Ai"), tr("Output Value = (+ or -)")},
                                0);
            else
                setItemComboBox(2, 1, {tr("Output Value ="), tr("Output Value follow Ai"), tr("Output Value + or -")},
                                0);
            outputAnalogRows(v55, 0);
        } else if (status == 2) {
            setRowCount(3);
            nameRow(1, tr("SaveData M-Ai") + ":");
            setItemComboBox(1, 1, {QStringLiteral("M-Ai0"), QStringLiteral("M-Ai1")}, 0);
        }
        break;
    case 2:
        // Row 2 also exists for switch output, where it holds the output state. Without this test,
        // choosing OFF there would build analog rows.
        if (choice(0) == 1)
            outputAnalogRows(v55, status);
        break;
    case 3:
        // Row 3 decides the row below it only when row 2 is at item 0. For the other two items it
        // holds the input or the sign, and neither changes the layout.
        if (choice(0) == 1 && choice(2) == 0)
            outputValueRow(v55, status);
        break;
    case 4:
        // Before 5.5 row 4 is a plain text value. From 5.5 on it can be a choice of its own, with
        // the operand one row further down.
        if (v55 && choice(0) == 1)
            outputOperandRows(choice(2), status);
        break;
    default:
        break;
    }
}

// Builds rows 3 and below for the item chosen in row 2. The earlier form always keeps six rows
// with the operand in row 4; the 5.5 form uses row 4 as a further choice for items 1 and 2 and
// moves the operand to row 5.
void O_OAttributeTableModel::outputAnalogRows(bool v55, int status)
{
    clearContentsBelowRow(2);
    const QStringList ais = {QStringLiteral("Ai0"), QStringLiteral("Ai1")};
    const Tr* words = Tr::instance();
    switch (status) {
    case 0:
        nameRow(3, tr("Use Aval's Value") + ":");
        setItemComboBox(3, 1, {QStringLiteral("="), QStringLiteral("Aval")}, 0);
        outputValueRow(v55, 0);
        break;
    case 1:
        nameRow(3, tr("FollowAi") + ":");
        setItemComboBox(3, 1, ais, 0);
        if (v55) {
            nameRow(4, tr("Follow") + words->mode + ":");
            setItemComboBox(4, 1,
                            {words->positiveProportion + "Ai [V5.4]",
                             words->inverseRatio + QString::fromUtf8("↕Ai [V5.4]"), words->limitAmplitude + " [V5.5]"},
                            0);
            // Row 4 was just set to item 0, so its operand row is built for status 0 at once. The
            // same holds for the call under the sign choice.
            outputOperandRows(1, 0);
        } else {
            nameRow(4, tr("coefficient") + ":");
            setItemText(4, 1, QStringLiteral("1.00"));
        }
        break;
    case 2:
        nameRow(3, "+ " + tr("Or") + " -:");
        setItemComboBox(3, 1, {QStringLiteral("+"), QStringLiteral("-")}, 0);
        if (v55) {
            nameRow(4, words->mode + ":");
            setItemComboBox(4, 1, {words->value, QStringLiteral("Cval"), tr("CounterC")}, 0);
            outputOperandRows(2, 0);
        } else {
            nameRow(4, tr("Value") + ":");
        }
        break;
    default:
        break;
    }
}

void O_OAttributeTableModel::outputValueRow(bool v55, int status)
{
    clearContentsBelowRow(3);
    // Coming from a follow or plus/minus layout the table may have seven rows. Going back to six
    // makes row 5 the last row again. The earlier form never leaves six, so it needs no reset.
    if (v55)
        setRowCount(6);
    if (status == 0)
        nameRow(4, tr("Value") + ":");
    else if (status == 1)
        nameRow(4, QStringLiteral("Aval:"));
}

// Here row2Item is the item of row 2 and status the item of row 4. Row 2 at item 0 has no operand
// row, so nothing happens for it.
void O_OAttributeTableModel::outputOperandRows(int row2Item, int status)
{
    if (row2Item == 1) {
        clearContentsBelowRow(4);
        if (status == 0 || status == 1) {
            setRowCount(7);
            nameRow(5, tr("coefficient") + ":");
            setItemText(5, 1, QStringLiteral("1.00"));
        } else if (status == 2) {
            // The amplitude limit takes no coefficient, so the table shrinks by one row and row 5
            // becomes the unnamed last row.
            setRowCount(6);
        }
    } else if (row2Item == 2) {
        clearContentsBelowRow(4);
        setRowCount(7);
        const QStringList names = {tr("Value") + ":", QStringLiteral("Cval:"), QStringLiteral("C:")};
        if (status >= 0 && status < names.size())
            nameRow(5, names.at(status));
    }
}

// Walks the choices in the order the rows were built and appends one piece of text per choice. The
// last argument given to limit is the row of the value, so it must follow the layout of the
// firmware form: 4 for a plain value, 5 for an operand below a row 4 choice.
void O_OAttributeTableModel::outputCommand()
{
    const Tr* words = Tr::instance();
    const bool v55 = isOutputForm55(versionMap.value(Output));
    QString detail = kindWords().output;
    switch (choice(0)) {
    case 0: {
        const QStringList states = {lineWord("ON"), lineWord("OFF"), lineWord("Overturn")};
        detail += "  Y" + limit(31, 0, 2, 0, 1) + "====" + states.value(choice(2));
        break;
    }
    case 2:
        detail += QString::fromUtf8(" 记忆目标 ") + QStringList{"M-Ai0", "M-Ai1"}.value(choice(1));
        break;
    case 1: {
        detail += "  Ao" + QStringList{"0", "1"}.value(choice(1));
        // This is read before it is known whether row 3 holds an input at all. Only the follow
        // case uses it, and an index outside the list just yields an empty string.
        const QString input = QStringList{"0", "1"}.value(choice(3));
        switch (choice(2)) {
        case 0:
            detail += " = ";
            if (choice(3) == 0)
                detail += limit(20, 0, 2, 2, 4);
            else if (choice(3) == 1)
                detail += "Aval" + limit(49, 0, 2, 0, 4);
            break;
        case 1:
            // With input 1 and coefficient 1.25 the earlier form gives \"==Ai1*1.25\", while the
            // 5.5 form gives \"=Ai1*1.25\", or \"=↕Ai1*1.25\" for the inverse ratio. The star is
            // what tells outputAnalysis that a coefficient follows.
            if (!v55) {
                detail += "==Ai" + input + "*" + limit(9.99, 0, 1, 2, 4);
            } else if (choice(4) == 0 || choice(4) == 1) {
                detail += (choice(4) == 1 ? QString::fromUtf8("=↕Ai") : QStringLiteral("=Ai")) + input + "*"
                        + limit(9.99, 0, 1, 2, 5);
            } else {
                detail += "=Ai" + input + words->limitAmplitude;
            }
            break;
        case 2: {
            const QString sign = QStringList{" + ", " - "}.value(choice(3));
            if (!v55) {
                detail += sign + limit(20, 0, 2, 2, 4);
                break;
            }
            // The sign brings its own blanks, so the text reads \"= + \" with no blank before the
            // equals sign. That keeps it apart from the \" = \" of a fixed value.
            detail += "=" + sign;
            if (choice(4) == 0)
                detail += limit(29.99, 0, 2, 2, 5);
            else if (choice(4) == 1)
                detail += "Cval" + limit(49, 0, 2, 0, 5);
            else if (choice(4) == 2)
                detail += "C" + limit(99, 0, 2, 0, 5);
            break;
        }
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    attributeToCentral(detail, value(rowCount() - 1));
}

// Expects the freshly built initial rows and tests the marks in a fixed order: Y, then Ao, then
// M-Ai. Text with none of these marks leaves the rows as they are.
void O_OAttributeTableModel::outputAnalysis(QString& detail)
{
    const QString& text = detail;
    const bool v55 = isOutputForm55(versionMap.value(Output));
    // A choice stored first and then rebuilt, as the user's own: the guards
    // of the rebuild see the new item.
    const auto select = [this](int row, int item) {
        setData(row, 1, item, ComboBoxCurrentIndex);
        createAttributeType(AttributeType(attributeType), row, item);
        setItemComboBoxCurrentIndex(row, item);
    };
    // This one only moves a choice and is meant for rows that need no new layout below them, such
    // as item 0 of row 2, whose rows select(0, 1) has already built.
    const auto set = [this](int row, int item) { setItemComboBoxCurrentIndex(row, item); };
    if (text.contains(QLatin1Char('Y'))) {
        set(0, 0);
        setItemText(1, 1, AT::first(AT::pieceAfter(text, QStringLiteral("Y")), 2));
        set(2, text.contains(lineWord("ON")) ? 0 : text.contains(lineWord("OFF")) ? 1 : 2);
        return;
    }
    if (text.contains(QLatin1String("Ao"))) {
        select(0, 1);
        set(1, text.contains(QLatin1String("Ao0")) ? 0 : 1);
        const bool plusMinus = text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'));
        // A fixed value such as \" = 12.50\" has the spaced equals sign and a decimal point,
        // whereas \" = Aval12\" has no point and falls to the next branch. From 5.5 on a star or a
        // sign also rules the fixed value out.
        if (text.contains(QLatin1String(" = ")) && text.contains(QLatin1Char('.'))
            && (!v55 || (!text.contains(QLatin1Char('*')) && !plusMinus))) {
            set(2, 0);
            set(3, 0);
            setItemText(4, 1, AT::last(text, 5));
        } else if (text.contains(QLatin1String("Aval"))) {
            set(2, 0);
            select(3, 1);
            setItemText(4, 1, AT::last(text, 2));
        } else if (text.contains(QLatin1String("Ai"))) {
            select(2, 1);
            set(3, text.contains(QLatin1String("Ai0")) ? 0 : 1);
            if (!v55) {
                setItemText(4, 1, AT::last(text, 4));
            } else if (text.contains(QLatin1Char('*'))) {
                // The choice in row 4 must come before the text, because rebuilding the operand
                // row writes 1.00 into it and would wipe a coefficient set earlier.
                select(4, text.contains(QString::fromUtf8("↕")) ? 1 : 0);
                setItemText(5, 1, AT::last(text, 4));
            } else {
                select(4, 2);
            }
        } else if (plusMinus) {
            select(2, 2);
            set(3, text.contains(QLatin1Char('+')) ? 0 : 1);
            if (!v55) {
                setItemText(4, 1, AT::last(text, 5));
            } else if (text.contains(QLatin1String("Cval"))) {
                // Cval is tested before the single C, since it contains that letter and would
                // otherwise be read as a counter.
                select(4, 1);
                setItemText(5, 1, AT::last(text, 2));
            } else if (text.contains(QLatin1Char('C'))) {
                select(4, 2);
                setItemText(5, 1, AT::last(text, 2));
            } else {
                select(4, 0);
                setItemText(5, 1, AT::last(text, 5));
            }
        }
        return;
    }
    if (text.contains(QLatin1String("M-Ai"))) {
        select(0, 2);
        set(1, text.contains(QLatin1String("M-Ai0")) ? 0 : 1);
    }
}

// ---- And, Huo, CombinedOutputY ----------------------------------------------------

void O_OAttributeTableModel::combinedAttribute(AttributeType kind)
{
    const bool outputs = kind == CombinedOutputY;
    const QString letter = outputs ? QStringLiteral("Y") : QStringLiteral("X");
    // And and Huo share the letter X, so a table built for one also fits the other. Returning here
    // keeps the choices already made instead of setting all 32 points back to none.
    if (rowCount() == PatternPoints + 1 && data(0, 0, Qt::DisplayRole).toString().contains(letter))
        return;
    setRowCount(PatternPoints + 1);
    // The words once for the 32 rows: each lookup goes through the
    // translators.
    const QString none = "- " + tr("None");
    // The leading blank matters: combinedCommand keeps two characters of the item, and \"7 ON\"
    // must give \"7 \" and not a piece of the word.
    const QString on = " " + lineWord("ON");
    const QString off = "x " + lineWord("OFF");
    const QString reverse = "^ " + tr("REVERSE");
    for (int point = 0; point < PatternPoints; ++point) {
        nameRow(point, letter + QString::number(point) + ":");
        QStringList items = {none, QString::number(point) + on, off};
        if (outputs)
            items << reverse;
        setItemComboBox(point, 1, items, 0);
    }
}

// Writes a letter and a blank, then one token per point joined by slashes. If points 0 to 3 are
// none, ON, OFF and ON, the tokens start with \"-/1/x/3\": a point that is ON is written as its
// own number.
void O_OAttributeTableModel::combinedCommand()
{
    QString detail = attributeType == And ? QStringLiteral("A ") : attributeType == Huo ? QStringLiteral("H ")
                                                                                        : QStringLiteral("Y ");
    QStringList tokens;
    for (int point = 0; point < PatternPoints && point < rowCount(); ++point)
        tokens << comboText(point).left(2).trimmed();
    detail += tokens.join(QLatin1Char('/'));
    attributeToCentral(detail, value(rowCount() - 1));
}

// The first character is the kind letter and the second a blank, so the tokens start at index 2.
// The items returned by itemOf are the list positions set up in combinedAttribute.
void O_OAttributeTableModel::combinedAnalysis(QString& detail)
{
    const QString prefix = detail.left(1);
    const QString rest = detail.mid(2);
    const auto itemOf = [&prefix](const QString& token) {
        if (token == QLatin1String("-"))
            return 0;
        if (token == QLatin1String("x"))
            return 2;
        // Only the Y list has a fourth item. For the other kinds item 3 would lie outside the
        // list, so the token counts as ON.
        if (token == QLatin1String("^"))
            return prefix.contains(QLatin1Char('Y')) ? 3 : 1;
        return 1;
    };
    QStringList tokens;
    if (rest.contains(QLatin1Char('/'))) {
        tokens = rest.split(QLatin1Char('/'));
    } else {
        // The older 16-point form: one character per point.
        for (int i = 0; i < 16 && i < rest.size(); ++i)
            tokens << rest.mid(i, 1);
    }
    // The short form sets the first 16 points only and leaves the rest as they were. Tokens beyond
    // the 32nd are ignored.
    for (int point = 0; point < tokens.size() && point < PatternPoints; ++point)
        setItemComboBoxCurrentIndex(point, itemOf(tokens.at(point).trimmed()));
}
