/*
 * Lays out, writes and reads back the rows of a pulse line. PulseCommandAttribute picks the layout
 * from the changed row and hands on to pulseModeRows, pulseUnitRows and pulseValueRow, each of
 * which fills the rows under its own choice with defaults. PulseCommandCommand turns the rows into
 * text, with pulseDistance writing the value and its unit, and PulseCommandAnalysis finds the same
 * marks in a text and replays the choices from the top row down. Forward and Reverse keep their
 * unit in row 2; Location has a sign there, which moves unit, mode and value one row down.
 */
#include "O_OAttributeTableModel.h"

#include "O_OAttributeText.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "Tr.h"

// Pulse lines: one action of a pulse-output axis.

namespace AT = O_OAttributeText;

namespace {

// The values are the item positions of the mode list in row 1, so the order here and in
// PulseCommandAttribute must stay the same.
enum PulseMode {
    PulseSpeed = 0,
    PulseForward,
    PulseReverse,
    PulseBraking,
    PulseWaiting,
    PulseSetSoftZero,
    PulseBackSoftZero,
    PulseDuty,
    PulseSlowDown,
    PulseAcceleration,
    PulsePositionMemory,
    PulseBreakpoint,
    PulseLocation,
};

// Both directions share one layout: unit in row 2, mode in row 3, value in row 4.
bool isTravel(int mode)
{
    return mode == PulseForward || mode == PulseReverse;
}

// The position of the first "C" when a decimal digit follows it, else -1.
int counterMarkAt(const QString& text)
{
    // The size test stands before at(), which must not be asked for a character past the end, as
    // when the text ends in \"C\".
    const int at = text.indexOf(QLatin1Char('C'));
    return at >= 0 && at + 1 < text.size() && text.at(at + 1).isDigit() ? at : -1;
}

} // namespace

// The layer is the changed row and the status its new item. What rows 2 to 4 mean depends on the
// mode in row 1, so those layers check the mode before they rebuild anything.
void O_OAttributeTableModel::PulseCommandAttribute(int layer, int status)
{
    const Tr* words = Tr::instance();
    if (rowCount() == 0) {
        setRowCount(2);
        nameRow(0, tr("Pulse X or Y") + ":");
        setItemComboBox(0, 1, {lineWord("P-X"), lineWord("P-Y"), lineWord("P-Z"), lineWord("P-W")}, 0);
        nameRow(1, tr("Pulse Mode") + ":");
        setItemComboBox(1, 1,
                        {lineWord("Speed"), tr("Forward"), tr("Reverse"), lineWord("Braking"), lineWord("Waiting"),
                         tr("Set Soft Zero"), tr("BACK Soft Zero"), lineWord("Duty"), lineWord("SlowDown"),
                         lineWord("AccelerationTime"), words->positionMemoryJY, lineWord("Breakpoint Continuation"),
                         words->location},
                        0);
    }
    switch (layer) {
    case 0:
        // A change of axis must not disturb the action below it. Only straight after the first
        // build, when there are just two rows, does this layer go on to lay out the mode.
        if (rowCount() > 2)
            return;
        pulseModeRows(status);
        break;
    case 1:
        pulseModeRows(status);
        break;
    case 2:
        // In Speed row 2 chooses the source of the value and in Location it is the sign. Neither
        // changes the rows below, so only the travel modes rebuild here.
        if (isTravel(choice(1)))
            pulseUnitRows(2, status);
        break;
    case 3:
        // Row 3 is the mode row for travel but the unit row for Location, hence two different
        // rebuilds for the same layer.
        if (isTravel(choice(1)))
            pulseValueRow(choice(2), 4, status);
        else if (choice(1) == PulseLocation)
            pulseUnitRows(3, status);
        break;
    case 4:
        if (choice(1) == PulseLocation)
            pulseValueRow(choice(3), 5, status);
        break;
    default:
        break;
    }
}

// Sets the row count for a mode to its named rows plus one unnamed last row. Speed names rows 0 to
// 3 and so has 5 rows; a mode without parameters names only two and has 3.
void O_OAttributeTableModel::pulseModeRows(int mode)
{
    const Tr* words = Tr::instance();
    clearContentsBelowRow(1);
    const QStringList units = {"mm" + tr("millimeter"), tr("Circle Number"), tr("Pulse Number")};
    switch (mode) {
    case PulseSpeed:
        setRowCount(5);
        nameRow(2, tr("Use Sval's Value?"));
        setItemComboBox(2, 1, {tr("Speed Value KHz:"), QStringLiteral("Sval")}, 0);
        nameRow(3, tr("Value") + ":");
        break;
    case PulseForward:
    case PulseReverse:
        setRowCount(6);
        nameRow(2, tr("Pulse Unit") + ":");
        setItemComboBox(2, 1, units, 0);
        // The unit list starts at item 0, so the rows for that unit follow at once and the new
        // layout is complete without a further choice.
        pulseUnitRows(2, 0);
        break;
    case PulseDuty:
        setRowCount(4);
        nameRow(2, tr("Ratio %") + ":");
        break;
    case PulseAcceleration:
        setRowCount(4);
        nameRow(2, lineWord("AccelerationTime") + ":");
        break;
    case PulseLocation:
        setRowCount(7);
        nameRow(2, tr("PlusMinus") + ":");
        setItemComboBox(2, 1, {words->positive, words->negative}, 0);
        nameRow(3, tr("Pulse Unit") + ":");
        setItemComboBox(3, 1, units, 0);
        pulseUnitRows(3, 0);
        break;
    case PulseBraking:
    case PulseWaiting:
    case PulseSetSoftZero:
    case PulseBackSoftZero:
    case PulseSlowDown:
    case PulsePositionMemory:
    case PulseBreakpoint:
        setRowCount(3);
        break;
    default:
        break;
    }
}

// The mode row below the unit row `unitRow`, for the chosen unit.
void O_OAttributeTableModel::pulseUnitRows(int unitRow, int unit)
{
    // The position of the unit row is what tells Location from travel: row 3 for Location, row 2
    // for the travel modes.
    const bool location = unitRow == 3;
    const int modeRow = unitRow + 1;
    clearContentsBelowRow(unitRow);
    QString name;
    QStringList modes;
    const QString value = tr("Value");
    const QString lval = tr("Use Lval's Value");
    const QString counter = tr("C Counter");
    const QString limitless = lineWord("Limitless");
    if (unit == 0 || unit == 1) {
        name = (unit == 0 ? tr("mm Mode") : tr("Turns Mode")) + ":";
        // Location offers no Limitless, so the item numbers shift: the counter is item 2 here but
        // item 3 for travel. With pulses as unit there is no Lval either, which makes it 1 and 2.
        modes = location ? QStringList{value, lval, counter} : QStringList{value, lval, limitless, counter};
    } else if (unit == 2) {
        name = tr("Pulse Number") + Tr::instance()->type + ":";
        modes = location ? QStringList{value, counter} : QStringList{value, limitless, counter};
    } else {
        // An unknown unit ends here with the rows below already cleared, so no value of the former
        // unit remains.
        return;
    }
    nameRow(modeRow, name);
    setItemComboBox(modeRow, 1, modes, 0);
    pulseValueRow(unit, modeRow + 1, 0);
}

// The value row `row` named by the chosen mode; Limitless has none.
void O_OAttributeTableModel::pulseValueRow(int unit, int row, int mode)
{
    // Row 5 belongs to Location and row 4 to travel. The name lists must follow the item order of
    // the mode lists in pulseUnitRows, with an empty name holding the place of Limitless.
    const bool location = row == 5;
    clearContentsBelowRow(row - 1);
    QStringList names;
    if (unit == 2)
        names = location ? QStringList{tr("Value") + ":", tr("C Counter") + ":"}
                         : QStringList{tr("Value") + ":", QString(), tr("C Counter") + ":"};
    else
        names = location ? QStringList{tr("Value") + ":", QStringLiteral("Lval:"), tr("C Counter") + ":"}
                         : QStringList{tr("Value") + ":", QStringLiteral("Lval:"), QString(), tr("C Counter") + ":"};
    if (mode < 0 || mode >= names.size())
        return;
    if (location) {
        setRowCount(7);
        nameRow(row, names.at(mode));
        return;
    }
    // Limitless needs no value, so row 4 turns into the unnamed last row. Choosing another mode
    // afterwards brings the sixth row back.
    if (names.at(mode).isEmpty()) {
        setRowCount(5);
        return;
    }
    setRowCount(6);
    nameRow(row, names.at(mode));
}

// Writes the value and unit of a distance. The mode number is first turned into a form name,
// because the same number means different things: with mm as unit, item 2 is Limitless for travel
// but the counter for Location. An item outside the list leaves the value part empty.
QString O_OAttributeTableModel::pulseDistance(int unit, int mode, int row, bool location)
{
    const QString limitless = lineWord("Limitless");
    if (unit == 0 || unit == 1) {
        QString part;
        const QStringList forms = location ? QStringList{"value", "lval", "counter"}
                                           : QStringList{"value", "lval", "limitless", "counter"};
        const QString form = forms.value(mode);
        if (form == QLatin1String("value"))
            part = limit(9999.99, 0, 4, 2, row);
        else if (form == QLatin1String("lval"))
            part = "=Lval" + limit(24, 0, 2, 0, row);
        else if (form == QLatin1String("limitless"))
            part = limitless;
        else if (form == QLatin1String("counter"))
            part = "C" + limit(99, 0, 2, 0, row);
        // A blank separates the value from mm or the circle word, while the pulse word below
        // follows its value directly. The analysis takes the absence of both mm and the circle
        // word to mean pulses.
        return part + " " + (unit == 0 ? QStringLiteral("mm") : lineWord("CircleQ"));
    }
    QString part;
    const QStringList forms = location ? QStringList{"value", "counter"} : QStringList{"value", "limitless", "counter"};
    const QString form = forms.value(mode);
    if (form == QLatin1String("value"))
        part = limit(999999999, 0, 9, 0, row);
    else if (form == QLatin1String("limitless"))
        part = limitless;
    else if (form == QLatin1String("counter"))
        part = "C" + limit(99, 0, 2, 0, row);
    return part + lineWord("Ps");
}

// Builds the text as axis, blank and action, and passes the last row's value along with it. A
// refused Waiting returns before attributeToCentral is reached.
void O_OAttributeTableModel::PulseCommandCommand()
{
    const Tr* words = Tr::instance();
    const int mode = choice(1);
    if (mode == PulseWaiting && editedTaskIsScan()) {
        // The controller has no waiting slot in a scan task: the line keeps
        // its text, the user is told and sees the line's own mode again.
        // The application carries it to the bottom message window.
        emit message(tr("A scan task takes no Waiting: the line keeps its command."));
        showLineAgain();
        return;
    }
    QString body;
    switch (mode) {
    case PulseSpeed:
        body = lineWord("Speed");
        // The value is asked for with three places before the point and two after it, six
        // characters such as \"120.50\", which is the length the analysis cuts out after the word.
        if (choice(2) == 0)
            body += limit(150, 0, 3, 2, 3) + "KHz";
        else if (choice(2) == 1)
            body += "=Sval" + limit(24, 0, 2, 0, 3);
        break;
    case PulseForward:
    case PulseReverse:
        // Any unit other than 0 or 1 is written as pulses, including the case of no valid choice.
        body = (mode == PulseForward ? lineWord("FWD") : lineWord("REV")) + " "
                + pulseDistance(choice(2) == 0 || choice(2) == 1 ? choice(2) : 2, choice(3), 4, false);
        break;
    case PulseBraking:
        body = "   " + lineWord("Braking") + "   ";
        break;
    case PulseWaiting:
        body = "   " + lineWord("Waiting") + "   ";
        break;
    case PulseSetSoftZero:
        body = "  " + lineWord("SetSoftZero") + "  ";
        break;
    case PulseBackSoftZero:
        body = "  " + lineWord("BACKSoftZero") + "  ";
        break;
    case PulseDuty:
        // Only the tens digit is kept, so 47 becomes \"40%\": the duty goes in steps of ten and is
        // cut down, not rounded.
        body = lineWord("Duty") + limit(90, 0, 2, 0, 2).left(1) + "0%";
        break;
    case PulseSlowDown:
        body = "  " + lineWord("SlowDown") + "  ";
        break;
    case PulseAcceleration:
        // The first two of four digits are kept and two zeros added, so 1550 becomes \"1500ms\".
        // The time is cut down to whole hundreds.
        body = lineWord("AccelerationTime") + limit(2000, 0, 4, 0, 2).left(2) + "00ms";
        break;
    case PulsePositionMemory:
        body = "   " + words->positionMemoryJY + "   ";
        break;
    case PulseBreakpoint:
        body = "   " + lineWord("Breakpoint Continuation") + "   ";
        break;
    case PulseLocation:
        // The sign takes exactly one character, a blank for positive or a minus. The value
        // therefore starts at the third character after the word in either case, and the analysis
        // counts on that.
        body = words->location + " " + (choice(2) == 0 ? QStringLiteral(" ") : QStringLiteral("-"))
                + pulseDistance(choice(3) == 0 || choice(3) == 1 ? choice(3) : 2, choice(4), 5, true);
        break;
    default:
        break;
    }
    const QStringList axes = {lineWord("P-X"), lineWord("P-Y"), lineWord("P-Z"), lineWord("P-W")};
    attributeToCentral(axes.value(choice(0)) + " " + body, value(rowCount() - 1));
}

// Which task numbers are scan tasks depends on the task type in force: 60 to 62 for type 67, and
// 18 alone for any other type.
bool O_OAttributeTableModel::editedTaskIsScan() const
{
    const int task = editedTask();
    return taskTypeInForce() == 67 ? (task >= 60 && task <= 62) : task == 18;
}

// Rebuilds the rows from the line as it stands in the task table, which discards the choice just
// made. Without a table there is nothing to read and the rows stay as they are.
void O_OAttributeTableModel::showLineAgain()
{
    O_OTaskTableModel* table = editedTable();
    if (!table)
        return;
    QString present = table->data(editedIndex.row(), 1, Qt::DisplayRole).toString();
    const QString note = table->data(editedIndex.row(), 2, Qt::DisplayRole).toString();
    AttributeType kind = AttributeType(attributeType);
    createInitAttributeType(kind);
    // A text that is itself the name of an attribute kind carries no parameters to parse, so the
    // initial rows are left standing.
    if (stringToAttributeTypeEnum(present) == Undefined)
        analysisCommand(present, kind);
    // The note goes in last because the analysis can change the number of rows, and only then is
    // the final last row known.
    setItemText(rowCount() - 1, 1, note);
}

// Tests for the words of each mode in turn, and the first match wins. Text that matches none
// leaves the mode row alone.
void O_OAttributeTableModel::PulseCommandAnalysis(QString& detail)
{
    const Tr* words = Tr::instance();
    const QString& text = detail;
    // Picks must run from the top row down with the text after them, since a new choice clears and
    // rebuilds the rows beneath it.
    const auto pick = [this](int row, int item) { setItemComboBoxCurrentIndexAndChanged(row, item); };
    // Gives what follows the first occurrence of the word, or an empty string when the word is
    // absent, so the cuts made from it need no check of their own.
    const auto after = [&text](const QString& word) {
        const int at = text.indexOf(word);
        return at < 0 ? QString() : text.mid(at + word.size());
    };
    const QStringList axes = {lineWord("P-X"), lineWord("P-Y"), lineWord("P-Z"), lineWord("P-W")};
    for (int axis = 0; axis < axes.size(); ++axis) {
        if (text.contains(axes.at(axis))) {
            pick(0, axis);
            break;
        }
    }
    const bool hasUnitWord = text.contains(QLatin1String("mm")) || text.contains(lineWord("CircleQ"));
    const int counterAt = counterMarkAt(text);
    const QString counterDigits = counterAt >= 0 ? text.mid(counterAt + 1, 2) : QString();
    if (text.contains(lineWord("Speed"))) {
        pick(1, PulseSpeed);
        if (text.contains(QLatin1String("Sval"))) {
            pick(2, 1);
            setItemText(3, 1, AT::last(text, 2));
        } else {
            pick(2, 0);
            setItemText(3, 1, AT::first(after(lineWord("Speed")), 6));
        }
    } else if (text.contains(lineWord("FWD")) || text.contains(lineWord("REV"))) {
        const bool forward = text.contains(lineWord("FWD"));
        const QString word = forward ? lineWord("FWD") : lineWord("REV");
        pick(1, forward ? PulseForward : PulseReverse);
        // The value stands after the word and one blank; without the blank
        // there is no value to read.
        const QString afterWord = after(word);
        const QString valuePart = afterWord.startsWith(QLatin1Char(' ')) ? afterWord.mid(1) : QString();
        if (hasUnitWord) {
            pick(2, text.contains(QLatin1String("mm")) ? 0 : 1);
            // The named forms are tested first and the plain value is what remains. The item
            // numbers passed to pick are those of the travel list with all four modes.
            if (text.contains(QLatin1String("Lval"))) {
                pick(3, 1);
                setItemText(4, 1, AT::first(after(QStringLiteral("Lval")), 2));
            } else if (text.contains(lineWord("Limitless"))) {
                pick(3, 2);
            } else if (counterAt >= 0) {
                pick(3, 3);
                setItemText(4, 1, counterDigits);
            } else {
                pick(3, 0);
                // Seven characters cover four digits, the point and two decimals, as in \"1234.56
                // mm\"; the blank and the unit fall away.
                setItemText(4, 1, AT::first(valuePart, 7));
            }
        } else {
            // With pulses as unit the list has no Lval, so Limitless is item 1 and the counter
            // item 2.
            pick(2, 2);
            if (text.contains(lineWord("Limitless"))) {
                pick(3, 1);
            } else if (counterAt >= 0) {
                pick(3, 2);
                setItemText(4, 1, counterDigits);
            } else {
                pick(3, 0);
                setItemText(4, 1, AT::first(valuePart, 9));
            }
        }
    } else if (text.contains(lineWord("Braking"))) {
        pick(1, PulseBraking);
    } else if (text.contains(lineWord("Waiting"))) {
        pick(1, PulseWaiting);
    } else if (text.contains(lineWord("SetSoftZero"))) {
        pick(1, PulseSetSoftZero);
    } else if (text.contains(lineWord("BACKSoftZero"))) {
        pick(1, PulseBackSoftZero);
    } else if (text.contains(lineWord("Duty"))) {
        pick(1, PulseDuty);
        // The last three characters are two digits and the percent sign, so \"40%\" gives \"40\".
        setItemText(2, 1, AT::first(AT::last(text, 3), 2));
    } else if (text.contains(lineWord("SlowDown"))) {
        pick(1, PulseSlowDown);
    } else if (text.contains(lineWord("AccelerationTime"))) {
        pick(1, PulseAcceleration);
        // The text ends in four digits and \"ms\": from \"1500ms\" the first four characters give
        // the time.
        setItemText(2, 1, AT::first(AT::last(text, 6), 4));
    } else if (text.contains(words->positionMemoryJY)) {
        pick(1, PulsePositionMemory);
    } else if (text.contains(lineWord("Breakpoint Continuation"))) {
        pick(1, PulseBreakpoint);
    } else if (text.contains(words->location)) {
        pick(1, PulseLocation);
        const QString afterWord = after(words->location);
        // The sign stands after the word and a blank.
        const QString sign = afterWord.startsWith(QLatin1Char(' ')) ? afterWord.mid(1, 1) : QString();
        // A positive sign needs no pick, because choosing Location has just built row 2 with item
        // 0.
        if (sign == QLatin1String("-"))
            pick(2, 1);
        // Two characters are skipped, the blank and the sign, so both \" -1234.56 mm\" and the
        // form with a second blank leave \"1234.56 mm\".
        const QString v = afterWord.startsWith(QLatin1Char(' ')) ? afterWord.mid(2) : QString();
        if (hasUnitWord) {
            pick(3, text.contains(QLatin1String("mm")) ? 0 : 1);
            if (text.contains(QLatin1String("Lval"))) {
                pick(4, 1);
                setItemText(5, 1, AT::first(after(QStringLiteral("Lval")), 2));
            } else if (counterAt >= 0) {
                // Location has no Limitless, so its counter is item 2 here and item 1 under
                // pulses.
                pick(4, 2);
                setItemText(5, 1, counterDigits);
            } else {
                pick(4, 0);
                setItemText(5, 1, AT::first(v, 7));
            }
        } else {
            pick(3, 2);
            if (counterAt >= 0) {
                pick(4, 1);
                setItemText(5, 1, counterDigits);
            } else {
                pick(4, 0);
                // The pulse word is attached to the number without a blank, so it is removed by
                // its own length. Text that does not end in it is taken whole.
                const QString ps = lineWord("Ps");
                setItemText(5, 1, v.endsWith(ps) ? v.left(v.size() - ps.size()) : v);
            }
        }
    }
}
