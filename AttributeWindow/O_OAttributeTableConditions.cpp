/*
 * Lays out the attribute rows for Wait, If and Scan lines, composes the line's text from them and
 * reads such a text back into them. Row 0 picks the condition, and the choices in rows 2 and 3 may
 * rebuild what lies below. waitIfScanCommand() joins the cells into a text, and
 * waitIfScanAnalysis() takes it apart again, picking the outer choices before it fills the cells
 * that depend on them. Row numbers, item orders and field widths are repeated in the layout,
 * composing and parsing code, so a change to one must be carried into the others.
 */
#include "O_OAttributeTableModel.h"

#include "O_O.h"
#include "O_OAttributeText.h"
#include "Tr.h"

// The conditions of Wait, Scan and If lines: one vocabulary of thirteen
// condition kinds, with nested choices below rows 0, 2 and 3.

namespace AT = O_OAttributeText;

namespace {

// Condition kinds by their Wait/If item.
enum Condition {
    // The item number is itself the condition, so this order must match the list built in
    // waitIfScanAttribute(). BlockEnd, 12, is an item that If alone appends.
    SwitchInput = 0,
    AnalogInput,
    SwitchOutput,
    ExternalRegister,
    CounterCondition,
    TimerCondition,
    NtcTemperature,
    RegisterBit,
    AngleCondition,
    RotationSpeed,
    LengthCondition,
    UnitDistance,
    BlockEnd,
};

QStringList comparisonItems()
{
    // conditionCompare() picks from this list by position, 0 to 4. Position 2, "=", also opens a
    // second value row for angle and speed, and the analog input adds its range as item 5.
    return {QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<=")};
}

// Scan has its task item at 6: every condition from NTC on sits one lower.
int scanItemOf(int condition)
{
    // TimerCondition stays at 5, while NtcTemperature moves from 6 to 7 and UnitDistance from 11
    // to 12. The task item itself has no place in this mapping and is picked by its number.
    return condition >= NtcTemperature ? condition + 1 : condition;
}

} // namespace

// The way back from scanItemOf(), plus the task: Scan's item 7 gives 6, NtcTemperature, and item 6
// gives TaskCondition. For Wait and If the item is already the condition.
int O_OAttributeTableModel::conditionOf(int kind, int item)
{
    if (kind == Scan) {
        if (item == 6)
            return TaskCondition;
        if (item > 6)
            return item - 1;
    }
    return item;
}

// No selection, or an index beyond the list, gives an empty string, so the composed line then
// simply lacks that word.
QString O_OAttributeTableModel::comboText(int row) const
{
    const int index = choice(row);
    const QStringList items = data(row, 1, ComboBox).toStringList();
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

// `layer` is the row whose choice changed and `status` its new item. A change in row 0 lays out
// everything below it, one in row 2 or 3 only the rows under that choice, and other rows change
// nothing. An empty table first gets its row 0 and is then treated as if item 0 had been picked
// there.
void O_OAttributeTableModel::waitIfScanAttribute(int kind, int layer, int status)
{
    const Tr* words = Tr::instance();
    if (rowCount() == 0) {
        QStringList items = {tr("Switch Input") + "X",
                             tr("Analog Input") + "Ai",
                             tr("Switch Output") + "Y",
                             tr("External Register") + "R",
                             tr("Counter") + "C",
                             tr("Timer") + "M",
                             "NTC" + tr("Temperature detection"),
                             tr("External Register") + "R " + tr("Bit"),
                             tr("Angle"),
                             words->revSpeed,
                             lineWord("Length"),
                             lineWord("Unit Dis")};
        QString name = tr("Wait Mode") + ":";
        if (kind == If) {
            // The same twelve dashes and end word are composed by conditionBody() for BlockEnd, so
            // the item reads like the line it makes.
            items << QString(12, QLatin1Char('-')) + kindWords().endUpper;
            name = tr("If Mode") + ":";
        } else if (kind == Scan) {
            // Inserting at 6 pushes NTC and all after it down by one, which is the shift that
            // scanItemOf() and conditionOf() account for.
            items.insert(6, words->task);
            name = tr("Scan Mode") + ":";
        }
        setRowCount(1);
        nameRow(0, name);
        setItemComboBox(0, 1, items, 0);
        layer = 0;
        status = 0;
    }
    if (layer == 0) {
        const int condition = conditionOf(kind, status);
        if (condition == TaskCondition) {
            // The task rows keep the texts of rows 1 to 3: a former number
            // in row 1 becomes the task number.
            setRowCount(4);
            nameRow(1, tr("Task Number") + ":");
            nameRow(2, tr("Task Mode") + ":");
            setItemComboBox(2, 1, {lineWord("Pause"), words->stop, Tr::instance()->run, lineWord("Hold")}, 0);
            return;
        }
        // Unlike the task rows, the other conditions start with cleared cells, so a number typed
        // for the former condition does not carry over.
        clearContentsBelowRow(0);
        if (condition == BlockEnd && kind != If)
            return;
        conditionRows(kind, condition);
        return;
    }
    // A change in row 2 or 3 does not say which condition it belongs to, so that is read back from
    // row 0. For a task neither layer function matches, and the rows stay as they are.
    const int condition = conditionOf(kind, choice(0));
    if (layer == 2)
        conditionLayer2(condition, status);
    else if (layer == 3)
        conditionLayer3(condition, choice(2), status);
}

// Each case asks for one row more than it names here, counting the nested calls. That last row
// belongs to no condition: waitIfScanCommand() takes its value from rowCount() - 1 and passes it
// on apart from the condition text. A case that gains a named row must therefore raise its row
// count too.
void O_OAttributeTableModel::conditionRows(int kind, int condition)
{
    const Tr* words = Tr::instance();
    const QString mode = tr("Mode") + ":";
    switch (condition) {
    case SwitchInput:
        setRowCount(kind == Scan ? 4 : 7);
        nameRow(1, tr("Switch Input") + "X:");
        nameRow(2, tr("Switch Input") + mode);
        setItemComboBox(2, 1, {lineWord("ON"), lineWord("OFF"), lineWord("Rising"), lineWord("Falling")}, 0);
        // Scan has no debounce rows, so its layout ends with the mode in row 2; composing and
        // parsing make the same distinction.
        if (kind != Scan) {
            nameRow(3, words->debounceTime + ":");
            setItemComboBox(3, 1, {words->value, QStringLiteral("Cval")}, 0);
            // Builds the rows for the preset debounce item 0. The -1 stands in for the row 2 item,
            // which the switch input branch does not look at.
            conditionLayer3(SwitchInput, -1, 0);
        }
        break;
    case AnalogInput:
        setRowCount(6);
        nameRow(1, tr("Analog Input") + "Ai:");
        setItemComboBox(1, 1, {QStringLiteral("Ai0"), QStringLiteral("Ai1")}, 0);
        nameRow(2, tr("Analog Input") + mode);
        setItemComboBox(2, 1, comparisonItems() << tr("= Range of values"), 0);
        // The list in row 3 depends on the comparison in row 2, so the nested call fills it for
        // the preset ">".
        conditionLayer2(AnalogInput, 0);
        break;
    case SwitchOutput:
        setRowCount(4);
        nameRow(1, tr("Switch Ouput") + "Y:");
        nameRow(2, tr("Switch Ouput") + mode);
        setItemComboBox(2, 1, {lineWord("ON"), lineWord("OFF"), lineWord("Rising"), lineWord("Falling")}, 0);
        break;
    case ExternalRegister:
        setRowCount(6);
        nameRow(1, tr("External Register") + "R:");
        nameRow(2, tr("External Register") + mode);
        setItemComboBox(2, 1, comparisonItems(), 0);
        // Row 4 serves both items of this choice and is not rebuilt when it changes; only
        // composing tells them apart, with a ten-digit number for the value and a two-digit one up
        // to 49 for "Cval".
        nameRow(3, tr("Value Type") + ":");
        setItemComboBox(3, 1, {tr("Value"), QStringLiteral("Cval")}, 0);
        nameRow(4, tr("Value") + ":");
        break;
    case CounterCondition:
        setRowCount(6);
        nameRow(1, tr("Counter") + "C:");
        nameRow(2, tr("Counter") + "C" + mode);
        setItemComboBox(2, 1, comparisonItems(), 0);
        nameRow(3, tr("Using variables") + "?");
        setItemComboBox(3, 1, {tr("NO"), QStringLiteral("Cval"), QStringLiteral("Cxx")}, 0);
        nameRow(4, tr("Value") + ":");
        break;
    case TimerCondition:
        setRowCount(8);
        nameRow(1, tr("Timer") + "M:");
        nameRow(2, tr("Timer") + "M" + mode);
        setItemComboBox(2, 1, comparisonItems(), 0);
        nameRow(3, tr("Hour") + ":");
        nameRow(4, tr("Minute"));
        nameRow(5, tr("Second"));
        nameRow(6, tr("Ten milliseconds"));
        break;
    case NtcTemperature:
        setRowCount(6);
        nameRow(1, QStringLiteral("NTC:"));
        setItemComboBox(1, 1, {QStringLiteral("NTC0"), QStringLiteral("NTC1")}, 0);
        nameRow(2, "NTC" + mode);
        setItemComboBox(2, 1, comparisonItems(), 0);
        nameRow(3, tr("Using variables") + "?");
        setItemComboBox(3, 1, {tr("Temperature"), QStringLiteral("Aval")}, 0);
        nameRow(4, tr("Centigrade") + ":");
        break;
    case RegisterBit:
        setRowCount(5);
        nameRow(1, tr("External Register") + "R:");
        nameRow(2, tr("Position") + ":");
        // The mode sits in row 3 here, as row 2 holds the bit position. conditionEdge() writes to
        // row 2, so the parser sets this choice itself.
        nameRow(3, tr("External Register") + "R" + mode);
        setItemComboBox(3, 1, {lineWord("ON"), lineWord("OFF")}, 0);
        break;
    case AngleCondition:
    case RotationSpeed: {
        const bool angle = condition == AngleCondition;
        setRowCount(5);
        nameRow(1, (angle ? tr("Angle Number") : tr("Rotate speed Number")) + ":");
        setItemComboBox(1, 1, {QStringLiteral("0"), QStringLiteral("1")}, 0);
        nameRow(2, (angle ? tr("Angle Mode") : tr("Rotate speed Mode")) + ":");
        setItemComboBox(2, 1, comparisonItems(), 0);
        // Adds row 3 for the preset ">", which needs a single value.
        conditionLayer2(condition, 0);
        break;
    }
    case LengthCondition:
        setRowCount(6);
        nameRow(1, tr("Length Number") + ":");
        setItemComboBox(1, 1, {QStringLiteral("0"), QStringLiteral("1")}, 0);
        nameRow(2, tr("Length Mode") + ":");
        setItemComboBox(2, 1, comparisonItems(), 0);
        nameRow(3, tr("Value Type") + ":");
        setItemComboBox(3, 1, {tr("Value"), QStringLiteral("Cval")}, 0);
        nameRow(4, lineWord("Length") + ":");
        break;
    case UnitDistance:
        setRowCount(4);
        nameRow(1, tr("Section of the distance Number") + ":");
        setItemComboBox(1, 1, {QStringLiteral("0"), QStringLiteral("1")}, 0);
        // There is no comparison to choose, so the value already stands in row 2.
        nameRow(2, tr("Section of the distance") + ":");
        break;
    case BlockEnd:
        setRowCount(2);
        break;
    default:
        break;
    }
}

// `status` is the item of row 2. Conditions other than angle, speed and analog input have nothing
// that depends on it, and the call leaves their rows alone.
void O_OAttributeTableModel::conditionLayer2(int condition, int status)
{
    if (condition == AngleCondition || condition == RotationSpeed) {
        clearContentsBelowRow(2);
        const QString word = condition == AngleCondition ? tr("Angle") : Tr::instance()->revSpeed;
        // "=" asks for a range with two ends in rows 3 and 4, so six rows; each of the other
        // comparisons takes one value and five rows.
        if (status == 2) {
            setRowCount(6);
            nameRow(3, word + "0:");
            nameRow(4, word + "1:");
        } else if (status >= 0 && status <= 4) {
            setRowCount(5);
            nameRow(3, word + ":");
        }
        return;
    }
    if (condition != AnalogInput)
        return;
    clearContentsBelowRow(2);
    nameRow(3, tr("Call the variable?") + ":");
    // The items of row 3 change meaning with row 2: item 1 is "Aval~00.00" under a range but
    // "M-Ai" under a plain comparison. That is why the list starts again at item 0 and the rows
    // below are rebuilt with it.
    if (status == 5) {
        setItemComboBox(3, 1,
                        {tr("NO"), QStringLiteral("Aval~00.00"), QStringLiteral("00.00~Aval"),
                         QStringLiteral("Aval1~Aval2")},
                        0);
    } else {
        setItemComboBox(3, 1, {tr("NO"), QStringLiteral("M-Ai"), QStringLiteral("Aval"), tr("Counter") + "C"}, 0);
    }
    conditionLayer3(AnalogInput, status, 0);
}

// `status` is the item of row 3. `row2Item` matters for the analog input alone, where 0 to 4 are
// the plain comparisons and 5 is the range.
void O_OAttributeTableModel::conditionLayer3(int condition, int row2Item, int status)
{
    if (condition == SwitchInput) {
        clearContentsBelowRow(3);
        // A fixed debounce time takes two cells, seconds and ten milliseconds, while "Cval" takes
        // one cell for its number, hence seven rows against six.
        if (status == 0) {
            setRowCount(7);
            nameRow(4, tr("Duration seconds") + ":");
            nameRow(5, tr("Duration ten milliseconds") + ":");
        } else if (status == 1) {
            setRowCount(6);
            nameRow(4, QStringLiteral("Cval:"));
        }
        return;
    }
    if (condition != AnalogInput || row2Item < 0 || row2Item > 5)
        return;
    clearContentsBelowRow(3);
    // Cutting back to four rows drops what the former choice had from row 4 on before the new rows
    // are added.
    setRowCount(4);
    // A cell may have held a range with its mask before, so the text and the mask are reset
    // together; a mask left over would force the "~" form on a plain number.
    const auto textRow = [this](int row, const QString& name) {
        nameRow(row, name);
        setItemText(row, 1, QString());
        setItemInputMask(row, 1, QString());
    };
    if (row2Item < 5) {
        setRowCount(6);
        switch (status) {
        case 1:
            nameRow(4, QStringLiteral("M-Ai:"));
            setItemComboBox(4, 1, {QStringLiteral("M-Ai0"), QStringLiteral("M-Ai1")}, 0);
            break;
        case 2:
            textRow(4, QStringLiteral("Aval:"));
            break;
        case 3:
            textRow(4, QStringLiteral("C:"));
            break;
        default:
            textRow(4, tr("Value") + ":");
            break;
        }
        return;
    }
    switch (status) {
    case 0:
        setRowCount(6);
        nameRow(4, tr("Range of values") + ":");
        // The preset has the shape of the mask, so the "~" at which conditionBody() splits the
        // cell is there from the start.
        setItemText(4, 1, QStringLiteral("00.00~00.00"));
        setItemInputMask(4, 1, QStringLiteral("00.00~00.00"));
        break;
    case 1:
        setRowCount(7);
        textRow(4, QStringLiteral("Aval:"));
        textRow(5, tr("Value") + ":");
        break;
    case 2:
        setRowCount(7);
        textRow(4, tr("Value") + ":");
        textRow(5, QStringLiteral("Aval:"));
        break;
    case 3:
        setRowCount(7);
        textRow(4, QStringLiteral("Aval0:"));
        textRow(5, QStringLiteral("Aval1:"));
        break;
    default:
        break;
    }
}

// ---- composing ---------------------------------------------------------------

void O_OAttributeTableModel::waitIfScanCommand()
{
    const int kind = attributeType;
    // Every kind other than If and Scan takes the word of Wait.
    const QString prefix = kind == If ? kindWords().ifWord : kind == Scan ? kindWords().scan : kindWords().wait;
    attributeToCentral(prefix + conditionBody(kind, conditionOf(kind, choice(0))), value(rowCount() - 1));
}

// Turns the rows into the text after the kind's word. Numbers go through limit(), whose last
// argument is the row; the parser cuts most of them out by character count, so changing a width or
// a unit here breaks the reading of such lines. A choice without a matching item leaves its part
// out or gives an empty text.
QString O_OAttributeTableModel::conditionBody(int kind, int condition)
{
    const Tr* words = Tr::instance();
    // Used by the conditions that have a comparison in row 2; the others read that row in their
    // own way.
    const QString op = comboText(2);
    // The number chosen in row 1 for angle, speed, length and distance. Whatever is not item 0, no
    // selection included, counts as "1".
    const QString d = choice(1) == 0 ? QStringLiteral("0") : QStringLiteral("1");
    switch (condition) {
    case SwitchInput:
        if (kind == Scan)
            return "  X" + limit(31, 0, 2, 0, 1) + "==" + "   " + comboText(2);
        // The debounce time is two fields written without a gap: 1 second and 5 steps of ten
        // milliseconds become "0105", which the parser splits again as two and two characters.
        return "X" + limit(31, 0, 2, 0, 1) + " " + comboText(2) + " "
                + (choice(3) == 1 ? "Cval" + limit(49, 0, 2, 0, 4) : limit(99, 0, 2, 0, 4) + limit(99, 0, 2, 0, 5));
    case AnalogInput: {
        QString body = choice(1) == 0 ? QStringLiteral("Ai0") : QStringLiteral("Ai1");
        if (choice(2) == 5) {
            body += "=";
            switch (choice(3)) {
            case 0: {
                // The mask keeps a "~" in the cell; a hand-made value
                // without one reads as both ends 0.
                const QString range = value(4);
                const bool both = range.contains(QLatin1Char('~'));
                const double low = both ? range.section(QLatin1Char('~'), 0, 0).toDouble() : 0.0;
                const double high = both ? range.section(QLatin1Char('~'), 1, 1).toDouble() : 0.0;
                // Each end is limited to 0 to 20 by itself. A cell of "01.50~03.20" gives 1.5 and
                // 3.2, and both are written again with two decimals.
                body += O_O::doubleLimitToQString(20, 0, 2, 2, low) + "~" + O_O::doubleLimitToQString(20, 0, 2, 2, high);
                break;
            }
            case 1:
                body += "Aval" + limit(49, 0, 2, 0, 4) + "~" + limit(20, 0, 2, 2, 5);
                break;
            case 2:
                body += limit(20, 0, 2, 2, 4) + "~Aval" + limit(49, 0, 2, 0, 5);
                break;
            case 3:
                body += "Aval" + limit(49, 0, 2, 0, 4) + "~Aval" + limit(49, 0, 2, 0, 5);
                break;
            default:
                break;
            }
            return body;
        }
        // Without a known comparison there is nothing to put a value behind, so the text ends
        // after the input's name.
        if (choice(2) < 0 || choice(2) > 4)
            return body;
        body += op;
        switch (choice(3)) {
        case 0:
            body += limit(29.99, 0, 2, 2, 4);
            break;
        case 1:
            body += choice(4) == 0 ? QStringLiteral("M-Ai0") : QStringLiteral("M-Ai1");
            break;
        case 2:
            body += "Aval" + limit(49, 0, 2, 0, 4);
            break;
        case 3:
            body += "C" + limit(99, 0, 2, 0, 4);
            break;
        default:
            break;
        }
        return body;
    }
    case SwitchOutput:
        return "  Y" + limit(31, 0, 2, 0, 1) + "=====" + comboText(2);
    case ExternalRegister:
        // The ":" in front of "R" is what the parser looks for first to know a register comparison
        // from a bit test.
        return ":R" + limit(99, 0, 2, 0, 1) + op
                + (choice(3) == 0 ? limit(9999999999.0, 0, 10, 0, 4) : "Cval" + limit(49, 0, 2, 0, 4));
    case CounterCondition: {
        // "Ls" is kept as typed in place of a counter number. It is two characters long like the
        // number, so the parser's cuts fit both.
        const QString ls = QStringLiteral("Ls");
        QString body = " C" + (value(1) == ls ? ls : limit(99, 0, 2, 0, 1)) + op;
        switch (choice(3)) {
        case 0:
            body += limit(99999999, 0, 8, 0, 4);
            break;
        case 1:
            body += "Cval" + limit(49, 0, 2, 0, 4);
            break;
        case 2:
            body += "C" + (value(4) == ls ? ls : limit(99, 0, 2, 0, 4));
            break;
        default:
            break;
        }
        return body;
    }
    case TimerCondition:
        // The four time fields are parted by single spaces, since the parser splits them there and
        // not by width.
        return " M" + limit(99, 0, 2, 0, 1) + op + limit(99, 0, 2, 0, 3) + " " + limit(59, 0, 2, 0, 4) + " "
                + limit(59, 0, 2, 0, 5) + " " + limit(99, 0, 2, 0, 6) + " ";
    case TaskCondition: {
        // Same order as the items of row 2 in waitIfScanAttribute(); value() gives an empty string
        // for an index outside the list.
        const QStringList modes = {lineWord("Pause"), words->stop, Tr::instance()->run, lineWord("Hold")};
        return "  " + words->task + limit(59, 0, 2, 0, 1) + "  " + modes.value(choice(2));
    }
    case NtcTemperature: {
        QString body = (choice(1) == 0 ? QStringLiteral("NTC0") : QStringLiteral("NTC1")) + op;
        if (choice(3) == 0) {
            body += limit(99.9, -99.9, 2, 1, 4);
        } else if (choice(3) == 1) {
            const QString t = limit(49, -49, 2, 0, 4);
            // The sign goes in front of the word: -7 becomes "-Aval07", not "Aval-07".
            body += t.startsWith(QLatin1Char('-')) ? "-Aval" + t.mid(1) : "Aval" + t;
        }
        return body;
    }
    case RegisterBit:
        // The "===" marks a bit test; without it the parser would take the "R" for a register
        // comparison.
        return "R" + limit(99, 0, 2, 0, 1) + ":" + limit(31, 0, 2, 0, 2) + "=== "
                + (choice(3) == 0 ? lineWord("ON") : lineWord("OFF"));
    case AngleCondition: {
        const QString degree = QString(QChar(0x00B0));
        // "=" writes both ends, as in "010°-020°". The parser cuts at the "-" and takes the three
        // digits before each degree sign.
        if (choice(2) == 2)
            return lineWord("Deg") + d + "  =  " + limit(359, 0, 3, 0, 3) + degree + "-" + limit(359, 0, 3, 0, 4)
                    + degree;
        return lineWord("Deg") + d + "  " + op + "  " + limit(359, 0, 3, 0, 3) + degree;
    }
    case RotationSpeed:
        if (choice(2) == 2)
            return words->revSpeed + d + "  =  " + limit(99999, 0, 5, 0, 3) + "r-" + limit(99999, 0, 5, 0, 4) + "r";
        return words->revSpeed + d + "  " + op + "  " + limit(99999, 0, 5, 0, 3) + "r";
    case LengthCondition: {
        QString body = lineWord("Length") + d + "  " + op + "  ";
        if (choice(3) == 1) {
            QString t = limit(49, -49, 2, 0, 4);
            const bool negative = t.contains(QLatin1Char('-'));
            // As with the temperature, the sign is moved before the word, so -7 gives "-Cval07".
            body += (negative ? "-" : "") + QStringLiteral("Cval") + t.remove(QLatin1Char('-'));
        } else {
            body += limit(9999999999.99, -9999999999.99, 10, 2, 4) + "mm";
        }
        return body;
    }
    case UnitDistance:
        // The number should fill ten digits, a point and two decimals, 13 characters, and "mm"
        // makes 15; the parser relies on this length.
        return lineWord("Unit Dis") + d + "  =  " + limit(9999999999.99, 0, 10, 2, 2) + "mm";
    case BlockEnd:
        // An end line holds no cell values, only the fixed text that If shows as its last item.
        return kind == If ? QString(12, QLatin1Char('-')) + kindWords().endUpper : QString();
    default:
        return QString();
    }
}

// ---- parsing -------------------------------------------------------------------

void O_OAttributeTableModel::conditionCompare(const QString& text)
{
    const bool equals = text.contains(QLatin1Char('='));
    int item = -1;
    if (text.contains(QLatin1Char('>')) && !equals)
        item = 0;
    else if (text.contains(QLatin1Char('<')) && !equals)
        item = 1;
    else if (equals && !text.contains(QLatin1Char('>')) && !text.contains(QLatin1Char('<')))
        item = 2;
    else if (text.contains(QLatin1String(">=")))
        item = 3;
    else if (text.contains(QLatin1String("<=")))
        item = 4;
    if (item >= 0)
        setItemComboBoxCurrentIndexAndChanged(2, item);
}

// The words are tried in the order of the items in row 2 and the first one found wins; with none
// of them row 2 stays as it is.
void O_OAttributeTableModel::conditionEdge(const QString& text)
{
    int item = -1;
    if (text.contains(lineWord("ON")))
        item = 0;
    else if (text.contains(lineWord("OFF")))
        item = 1;
    else if (text.contains(lineWord("Rising")))
        item = 2;
    else if (text.contains(lineWord("Falling")))
        item = 3;
    if (item >= 0)
        setItemComboBoxCurrentIndexAndChanged(2, item);
}

// Finds the condition by marks in the text, and the first branch that matches wins, so the order
// of the tests is part of the format. Each branch picks row 0 first, which lays out the rows, and
// then works downwards. A text that matches no branch leaves the table unchanged.
void O_OAttributeTableModel::waitIfScanAnalysis(QString& detail)
{
    const Tr* words = Tr::instance();
    const QString& text = detail;
    const bool scan = attributeType == Scan;
    const auto pick = [this](int row, int item) { setItemComboBoxCurrentIndexAndChanged(row, item); };
    const auto pickCondition = [&](int condition) { pick(0, scan ? scanItemOf(condition) : condition); };
    const auto after = [&text](const QString& word, int n) { return AT::first(AT::pieceAfter(text, word), n); };
    // The digit choice of rows 1: "0" right after the word, else "1".
    const auto digitAfter = [&](const QString& word) {
        const int at = text.indexOf(word);
        pick(1, at >= 0 && text.mid(at + word.size(), 1) == QLatin1String("0") ? 0 : 1);
    };

    if (text.contains(QLatin1Char('X'))) {
        pickCondition(SwitchInput);
        setItemText(1, 1, after(QStringLiteral("X"), 2));
        conditionEdge(text);
        // A Scan line has no debounce part, and its layout has no rows for one.
        if (scan)
            return;
        if (text.contains(QLatin1String("Cval"))) {
            pick(3, 1);
            setItemText(4, 1, AT::last(text, 2));
        } else {
            pick(3, 0);
            // The last four characters are the debounce time: "0105" gives "01" for row 4 and "05"
            // for row 5. A text shorter than four characters leaves row 4 empty.
            setItemText(4, 1, text.size() >= 4 ? text.mid(text.size() - 4, 2) : QString());
            setItemText(5, 1, AT::last(text, 2));
        }
    } else if (text.contains(QLatin1String("Ai"))) {
        pickCondition(AnalogInput);
        if (text.contains(QLatin1String("Ai0")))
            pick(1, 0);
        else if (text.contains(QLatin1String("Ai1")))
            pick(1, 1);
        const QString beforeTilde = AT::part(text, QStringLiteral("~"), 0);
        // Both signs together mean a range, and the branch returns before conditionCompare() could
        // set row 2 to the plain "=".
        if (text.contains(QLatin1Char('=')) && text.contains(QLatin1Char('~'))) {
            pick(2, 5);
            // What follows "=" and "~" tells which end is a variable. In "=Aval07~12.50" only the
            // left one is: the two characters before the tilde, "07", go to row 4 and the last
            // five, "12.50", to row 5.
            const bool leftAval = text.contains(QLatin1String("=Aval"));
            const bool rightAval = text.contains(QLatin1String("~Aval"));
            if (!text.contains(QLatin1String("Aval"))) {
                pick(3, 0);
                // With two plain numbers the range stays in one cell, tilde included, as the mask
                // of row 4 expects.
                setItemText(4, 1, AT::pieceAfter(text, QStringLiteral("=")));
            } else if (leftAval && !rightAval) {
                pick(3, 1);
                setItemText(4, 1, AT::last(beforeTilde, 2));
                setItemText(5, 1, AT::last(text, 5));
            } else if (rightAval && !leftAval) {
                pick(3, 2);
                setItemText(4, 1, AT::last(beforeTilde, 5));
                setItemText(5, 1, AT::last(text, 2));
            } else {
                pick(3, 3);
                setItemText(4, 1, AT::last(beforeTilde, 2));
                setItemText(5, 1, AT::last(text, 2));
            }
            return;
        }
        conditionCompare(text);
        // The longer words come before the single "C", which is left to mean a counter, and a
        // plain number is what remains. It is read as five characters, such as "12.50".
        if (text.contains(QLatin1String("M-Ai"))) {
            pick(3, 1);
            pick(4, text.contains(QLatin1String("M-Ai0")) ? 0 : 1);
        } else if (text.contains(QLatin1String("Aval"))) {
            pick(3, 2);
            setItemText(4, 1, after(QStringLiteral("Aval"), 2));
        } else if (text.contains(QLatin1Char('C'))) {
            pick(3, 3);
            setItemText(4, 1, after(QStringLiteral("C"), 2));
        } else {
            pick(3, 0);
            setItemText(4, 1, AT::last(text, 5));
        }
    } else if (text.contains(QLatin1Char('Y'))) {
        pickCondition(SwitchOutput);
        setItemText(1, 1, after(QStringLiteral("Y"), 2));
        conditionEdge(text);
    } else if (text.contains(words->task)) {
        // Only Scan has a task item; the other kinds keep their fresh rows.
        if (!scan)
            return;
        // The plain item number, because scanItemOf() knows conditions only and would not lead to
        // the task.
        pick(0, 6);
        setItemText(1, 1, after(words->task, 2));
        if (text.contains(lineWord("Pause")) || text.contains(lineWord("Paus")))
            pick(2, 0);
        else if (text.contains(words->stop))
            pick(2, 1);
        else if (text.contains(Tr::instance()->run))
            pick(2, 2);
        else if (text.contains(lineWord("Hold")))
            pick(2, 3);
    } else if (text.contains(words->revolveSpeed) || text.contains(words->revSpeed)) {
        pickCondition(RotationSpeed);
        // Two words for the speed are accepted here, though conditionBody() writes just revSpeed;
        // the digit has to be looked for behind the one that was found.
        digitAfter(text.contains(words->revolveSpeed) ? words->revolveSpeed : words->revSpeed);
        conditionCompare(text);
        // conditionCompare() has just set row 2, and "=" there means two values. "00100r-00200r"
        // is cut at the "-", and the last six characters of each side without the "r" are the
        // numbers.
        if (choice(2) == 2) {
            setItemText(3, 1, AT::first(AT::last(AT::part(text, QStringLiteral("-"), 0), 6), 5));
            setItemText(4, 1, AT::first(AT::last(text, 6), 5));
        } else {
            setItemText(3, 1, AT::first(AT::last(text, 6), 5));
        }
    } else if (text.contains(QLatin1String(":R"))
               || (text.contains(QLatin1Char('R')) && !text.contains(QLatin1String("===")))) {
        pickCondition(ExternalRegister);
        setItemText(1, 1, after(QStringLiteral("R"), 2));
        conditionCompare(text);
        if (text.contains(QLatin1String("Cval"))) {
            pick(3, 1);
            setItemText(4, 1, AT::last(text, 2));
        } else {
            pick(3, 0);
            // Ten characters, the width that conditionBody() asks for when it writes a register
            // value.
            setItemText(4, 1, AT::last(text, 10));
        }
    } else if (text.contains(QLatin1Char('R'))) {
        pickCondition(RegisterBit);
        setItemText(1, 1, after(QStringLiteral("R"), 2));
        setItemText(2, 1, after(QStringLiteral(":"), 2));
        if (text.contains(lineWord("ON")))
            pick(3, 0);
        else if (text.contains(lineWord("OFF")))
            pick(3, 1);
    } else if (text.contains(QLatin1String(" C")) && !text.contains(lineWord("Length"))) {
        pickCondition(CounterCondition);
        setItemText(1, 1, after(QStringLiteral(" C"), 2));
        conditionCompare(text);
        if (text.contains(QLatin1String("Cval"))) {
            pick(3, 1);
            setItemText(4, 1, AT::last(text, 2));
        } else if (AT::last(text, 3).contains(QLatin1Char('C'))) {
            pick(3, 2);
            setItemText(4, 1, AT::last(text, 2));
        } else {
            pick(3, 0);
            setItemText(4, 1, AT::last(text, 8));
        }
    } else if (text.contains(QLatin1Char('M'))) {
        pickCondition(TimerCondition);
        setItemText(1, 1, after(QStringLiteral("M"), 2));
        conditionCompare(text);
        // For "M05>=01 02 03 04 " the pieces are "05>=01", "02", "03" and "04". The hour is the
        // last two characters of the first piece; the rest go to their rows as they are.
        const QStringList pieces = AT::pieceAfter(text, QStringLiteral("M")).split(QLatin1Char(' '));
        setItemText(3, 1, AT::last(pieces.value(0), 2));
        setItemText(4, 1, pieces.value(1));
        setItemText(5, 1, pieces.value(2));
        setItemText(6, 1, pieces.value(3));
    } else if (text.contains(QLatin1String("NTC"))) {
        pickCondition(NtcTemperature);
        if (text.contains(QLatin1String("NTC0")))
            pick(1, 0);
        else if (text.contains(QLatin1String("NTC1")))
            pick(1, 1);
        conditionCompare(text);
        // The length of the tail to cut: 4 for "23.5", 6 for "Aval05", and one more for a minus
        // sign. "-Aval05" is thus cut as 7 characters and becomes "-05" once the word is removed.
        int n = 4;
        if (text.contains(QLatin1String("Aval"))) {
            pick(3, 1);
            n = 6;
        } else {
            pick(3, 0);
        }
        if (text.contains(QLatin1Char('-')))
            ++n;
        setItemText(4, 1, AT::last(text, n).remove(QLatin1String("Aval")));
    } else if (text.contains(lineWord("Deg"))) {
        pickCondition(AngleCondition);
        digitAfter(lineWord("Deg"));
        conditionCompare(text);
        if (choice(2) == 2) {
            // Three digits and the degree sign make four characters, of which the first three are
            // kept: "010°" gives "010".
            setItemText(3, 1, AT::first(AT::last(AT::part(text, QStringLiteral("-"), 0), 4), 3));
            setItemText(4, 1, AT::first(AT::last(text, 4), 3));
        } else {
            setItemText(3, 1, AT::first(AT::last(text, 4), 3));
        }
    } else if (text.contains(lineWord("Length"))) {
        pickCondition(LengthCondition);
        digitAfter(lineWord("Length"));
        conditionCompare(text);
        const bool negative = text.contains(QLatin1Char('-'));
        if (text.contains(QLatin1String("Cval"))) {
            pick(3, 1);
            setItemText(4, 1, (negative ? QStringLiteral("-") : QString()) + AT::last(text, 2));
        } else {
            pick(3, 0);
            // Counted from the end, "mm" included: "0000000012.50mm" is 15 characters, of which 13
            // are the number. A minus sign adds one to both counts.
            setItemText(4, 1, negative ? AT::first(AT::last(text, 16), 14) : AT::first(AT::last(text, 15), 13));
        }
    } else if (text.contains(lineWord("Unit Dis"))) {
        pickCondition(UnitDistance);
        digitAfter(lineWord("Unit Dis"));
        setItemText(2, 1, AT::first(AT::last(text, 15), 13));
    } else if (text.contains(kindWords().endUpper)) {
        // Only If has an end item to pick, so the other kinds keep their rows.
        if (attributeType == If)
            pick(0, BlockEnd);
    }
}
