/*
 * Turns a counter line into table rows and back again. CCounterAttribute lays out the rows, and a
 * pick in certain lists makes it rebuild the dependent rows through counterReferenceRows and
 * counterOperandRow. CCounterCommand joins the rows into the line's text, and CCounterAnalysis
 * fills the rows from such a text. The three share list positions, fixed character places and the
 * Counter entry of versionMap, so a change to one must be carried into the others. Rows are filled
 * from the top down, because rebuilding clears what stands below.
 */
#include "O_OAttributeTableModel.h"

#include "O_OAttributeText.h"
#include "Tr.h"

// Counter lines in their three firmware forms: 4.8 (before 5.1), 5.1, and
// 5.3 (later than 5.1, with three more reference objects).

namespace AT = O_OAttributeText;

namespace {

// Position of "====" in the reference list. It is the one reference without a calculation, so it
// gets a shorter table.
constexpr int EqualsReference = 4;

bool isCounterForm48(const QVersionNumber& version)
{
    // QVersionNumber compares segment by segment: 5.0.9 is below 5.1, while 5.1 and 5.1.2 are not.
    // A null version has no segments and so also counts as below 5.1.
    return version < QVersionNumber(5, 1);
}

bool hasCalculation(int reference)
{
    // These references are followed by a sign and an operand. Position 4 assigns directly, and -1
    // for no choice is refused too.
    return (reference >= 0 && reference <= 3) || (reference >= 5 && reference <= 7);
}

// The number of the first character after the first word, 0 when it is no digit.
int digitAfterWord(const QString& text, const QString& word)
{
    // One digit is read, so "NTC1+Cval05" gives 1. The fallback 0 picks the first item of a list.
    const QString piece = AT::pieceAfter(text, word);
    return !piece.isEmpty() && piece.at(0).isDigit() ? piece.at(0).digitValue() : 0;
}

} // namespace

// layer is the row whose list changed and status the item picked there; layer 0 builds the table
// from the start.
void O_OAttributeTableModel::CCounterAttribute(int layer, int status)
{
    const Tr* words = Tr::instance();
    const QVersionNumber version = versionMap.value(Counter);
    if (isCounterForm48(version)) {
        // Five rows mean this form is already built. No choice in it changes the other rows, so
        // later calls leave the entered values alone.
        if (rowCount() == 5)
            return;
        // Row 4 stays unnamed: the command methods hand the text of the last row to
        // attributeToCentral beside the line, so the layouts keep a spare row at the end.
        setRowCount(5);
        nameRow(0, tr("C Counter") + ":");
        nameRow(1, tr("C Counter Mode") + ":");
        setItemComboBox(1, 1, {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("=")}, 0);
        nameRow(2, tr("Using variables") + "?");
        setItemComboBox(2, 1, {tr("NO"), QStringLiteral("Cval"), QStringLiteral("Cxx")}, 0);
        nameRow(3, tr("Value") + ":");
        return;
    }
    switch (layer) {
    case 0: {
        setRowCount(2);
        nameRow(0, tr("C Counter") + ":");
        nameRow(1, tr("Reference Object") + ":");
        QStringList references = {tr("C Counter"), tr("External Register") + "R:", tr("Code"), tr("Pulse"),
                                  QStringLiteral("====")};
        // These land on positions 5 to 7, behind "====" at 4, so the first five references keep
        // the same numbers in both newer forms.
        if (version > QVersionNumber(5, 1))
            references << words->revSpeed << QStringLiteral("Ai") << QStringLiteral("NTC");
        setItemComboBox(1, 1, references, 0);
        counterReferenceRows(0);
        break;
    }
    case 1:
        counterReferenceRows(status);
        break;
    case 2:
        // Row 2 holds the operand kind just for "====". In a calculation it belongs to the
        // reference itself, and a change there must not clear the sign and operand.
        if (choice(1) == EqualsReference)
            counterOperandRow(3, status);
        break;
    case 4:
        if (hasCalculation(choice(1)))
            counterOperandRow(5, status);
        break;
    // Row 3 of a calculation holds the sign, which alters no other row.
    default:
        break;
    }
}

void O_OAttributeTableModel::counterReferenceRows(int reference)
{
    const Tr* words = Tr::instance();
    // Keeps the counter number in row 0 and the reference just picked in row 1.
    clearContentsBelowRow(1);
    const QStringList operands = {words->value, QStringLiteral("Cval"), tr("C Counter")};
    if (reference == EqualsReference) {
        setRowCount(4);
        nameRow(2, QString::fromUtf8("=====等于"));
        setItemComboBox(2, 1, operands, 0);
        counterOperandRow(3, 0);
        return;
    }
    // An unknown reference such as -1 ends here, with the rows below row 1 already emptied.
    if (!hasCalculation(reference))
        return;
    // Rows 2 to 5 must exist before they are filled. The call for row 5 at the end raises the
    // count to seven.
    setRowCount(6);
    const QStringList twoInputs = {QStringLiteral("0"), QStringLiteral("1")};
    switch (reference) {
    case 0:
        nameRow(2, tr("C Counter") + ":");
        break;
    case 1:
        nameRow(2, tr("External Register") + "R:");
        break;
    case 2:
        nameRow(2, words->code + ":");
        setItemComboBox(2, 1, twoInputs, 0);
        break;
    case 3:
        nameRow(2, words->pulse + ":");
        setItemComboBox(2, 1, {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("W")},
                        0);
        break;
    case 5:
        nameRow(2, words->revSpeed + ":");
        setItemComboBox(2, 1, twoInputs, 0);
        break;
    case 6:
        nameRow(2, QStringLiteral("Ai:"));
        setItemComboBox(2, 1, twoInputs, 0);
        break;
    // Reference 7 is the one value left here, since hasCalculation let through 0 to 3 and 5 to 7.
    default:
        nameRow(2, QStringLiteral("NTC:"));
        setItemComboBox(2, 1, twoInputs, 0);
        break;
    }
    nameRow(3, words->calculation + ":");
    setItemComboBox(3, 1,
                    {"+ " + words->plus, "- " + words->subtract, "* " + words->multiply, "/ " + words->divide}, 0);
    nameRow(4, words->value + words->type + ":");
    setItemComboBox(4, 1, operands, 0);
    counterOperandRow(5, 0);
}

void O_OAttributeTableModel::counterOperandRow(int row, int status)
{
    // Drops a value entered for the former operand kind. For row 5, rows 0 to 4 stay and the count
    // becomes 7: the operand in row 5 and the spare row 6.
    clearContentsBelowRow(row - 1);
    setRowCount(row + 2);
    if (status == 0)
        nameRow(row, Tr::instance()->value + ":");
    else if (status == 1)
        nameRow(row, QStringLiteral("Cval:"));
    else if (status == 2)
        nameRow(row, tr("C Counter") + ":");
}

// Gives the counter in a row as text for the line. With the flag set, 99 or 150 becomes "Ls" in
// the table as well as in the line, while 98 goes on to limit. "Ls" is two characters long like a
// number, so the fixed places read by CCounterAnalysis still fit.
QString O_OAttributeTableModel::counterOperand(int row, bool bigNumbersAreLs)
{
    const QString ls = QStringLiteral("Ls");
    const QString text = value(row);
    bool ok = false;
    const uint number = text.toUInt(&ok, 10);
    // Counter 99 is named "Ls": a number past 98 is that counter.
    if (bigNumbersAreLs && ok && number > 98) {
        setItemText(row, 1, ls);
        return ls;
    }
    if (text == ls)
        return ls;
    return limit(99, 0, 2, 0, row);
}

void O_OAttributeTableModel::CCounterCommand()
{
    const Tr* words = Tr::instance();
    QString detail;
    if (isCounterForm48(versionMap.value(Counter))) {
        const QStringList ops = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("=")};
        // Counter 05 with "+" and Cval 12 gives "C05 + Cval12". With no sign chosen, value(-1)
        // yields an empty string.
        detail = "C" + counterOperand(0, false) + " " + ops.value(choice(1)) + " ";
        switch (choice(2)) {
        case 0: detail += limit(99999999, 0, 8, 0, 3); break;
        case 1: detail += "Cval" + limit(49, 0, 2, 0, 3); break;
        case 2: detail += "C" + counterOperand(3, false); break;
        default: break;
        }
        attributeToCentral(detail, value(rowCount() - 1));
        return;
    }
    detail = "C" + counterOperand(0, true) + "=";
    const int reference = choice(1);
    if (reference == EqualsReference) {
        // Together with the "=" already written this makes six, as in "C05======Cval12".
        // CCounterAnalysis knows the form by that run of six.
        detail += QStringLiteral("=====");
        switch (choice(2)) {
        case 0: detail += limit(99999999, 0, 8, 0, 3); break;
        case 1: detail += "Cval" + limit(49, 0, 2, 0, 3); break;
        case 2: detail += "C" + counterOperand(3, true); break;
        default: break;
        }
        attributeToCentral(detail, value(rowCount() - 1));
        return;
    }
    // With nothing chosen, choice gives a negative number, and 0 is written instead.
    const QString number = QString::number(qMax(choice(2), 0));
    switch (reference) {
    case 0: detail += "C" + counterOperand(2, true); break;
    case 1: detail += "R" + limit(99, 0, 2, 0, 2); break;
    case 2: detail += words->code + number; break;
    case 3: detail += words->pulse + QStringList{"X", "Y", "Z", "W"}.value(choice(2)); break;
    case 5: detail += words->revSpeed + number; break;
    case 6: detail += "Ai" + number; break;
    case 7: detail += "NTC" + number; break;
    default: break;
    }
    detail += QStringList{"+", "-", "*", "/"}.value(choice(3));
    switch (choice(4)) {
    // The operand of a calculation is held to 9999.99, while a direct assignment goes up to
    // 99999999.
    case 0: detail += limit(9999.99, 0, 4, 2, 5); break;
    case 1: detail += "Cval" + limit(49, 0, 2, 0, 5); break;
    case 2: detail += "C" + counterOperand(5, true); break;
    default: break;
    }
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::CCounterAnalysis(QString& detail)
{
    const Tr* words = Tr::instance();
    const QString& text = detail;
    const auto pick = [this](int row, int item) { setItemComboBoxCurrentIndexAndChanged(row, item); };
    // Character 0 is the "C", so characters 1 and 2 are the counter number or "Ls".
    setItemText(0, 1, text.mid(1, 2));
    if (isCounterForm48(versionMap.value(Counter))) {
        if (text.contains(QLatin1Char('+')))
            pick(1, 0);
        else if (text.contains(QLatin1Char('-')))
            pick(1, 1);
        else if (text.contains(QLatin1Char('=')))
            pick(1, 2);
        // The line itself starts with "C", so a counter operand is sought in the last three
        // characters: "C05 + C07" ends in "C07".
        if (text.contains(QLatin1String("Cval"))) {
            pick(2, 1);
            setItemText(3, 1, AT::last(text, 2));
        } else if (AT::last(text, 3).contains(QLatin1Char('C'))) {
            pick(2, 2);
            setItemText(3, 1, AT::last(text, 2));
        } else {
            pick(2, 0);
            setItemText(3, 1, AT::last(text, 8));
        }
        return;
    }
    const QString six = QString(6, QLatin1Char('='));
    if (text.contains(six)) {
        pick(1, EqualsReference);
        // The line's leading "C" is cut off here, so a "C" in the rest belongs to the operand.
        // "Cval" is tested first because it holds a "C" as well.
        const QString p = AT::pieceAfter(text, six);
        if (p.contains(QLatin1String("Cval"))) {
            pick(2, 1);
            setItemText(3, 1, AT::last(text, 2));
        } else if (p.contains(QLatin1Char('C'))) {
            pick(2, 2);
            setItemText(3, 1, AT::last(text, 2));
        } else {
            pick(2, 0);
            setItemText(3, 1, p);
        }
        return;
    }
    // Either speed word is accepted on reading, though CCounterCommand writes revSpeed. The word
    // found is also the one digitAfterWord must search for.
    const QString w = text.contains(words->revolveSpeed) ? words->revolveSpeed : words->revSpeed;
    // In "C05=C07+C09" character 4 is the reference's "C" and characters 5 and 6 its number. The
    // added word tests keep a code or speed word with the same first letter from passing as a
    // counter or register.
    const QString at4 = text.mid(4, 1);
    if (at4 == QLatin1String("C") && !text.contains(words->code)) {
        pick(1, 0);
        setItemText(2, 1, text.mid(5, 2));
    } else if (at4 == QLatin1String("R") && !text.contains(w)) {
        pick(1, 1);
        setItemText(2, 1, text.mid(5, 2));
    } else if (text.contains(words->code)) {
        pick(1, 2);
        pick(2, digitAfterWord(text, words->code));
    } else if (text.contains(words->pulse)) {
        pick(1, 3);
        if (text.contains(QLatin1Char('X')))
            pick(2, 0);
        else if (text.contains(QLatin1Char('Y')))
            pick(2, 1);
        else if (text.contains(QLatin1Char('Z')))
            pick(2, 2);
        else if (text.contains(QLatin1Char('W')))
            pick(2, 3);
    } else if (text.contains(w)) {
        pick(1, 5);
        pick(2, digitAfterWord(text, w));
    } else if (text.contains(QLatin1String("Ai"))) {
        pick(1, 6);
        pick(2, digitAfterWord(text, QStringLiteral("Ai")));
    } else if (text.contains(QLatin1String("NTC"))) {
        pick(1, 7);
        pick(2, digitAfterWord(text, QStringLiteral("NTC")));
    }
    QString sign;
    // Same order as the list in row 3, so the index found is also the item to pick.
    const QStringList signs = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/")};
    for (int i = 0; i < signs.size(); ++i) {
        if (text.contains(signs.at(i))) {
            pick(3, i);
            sign = signs.at(i);
            break;
        }
    }
    if (sign.isEmpty())
        return;
    const QStringList pieces = text.split(sign);
    // A sign that occurs twice gives three pieces, and the operand rows are then left as they are.
    if (pieces.size() != 2)
        return;
    // "C05=C07+Cval12" splits into "C05=C07" and "Cval12", so the counter on the left cannot be
    // mistaken for the operand.
    const QString second = pieces.at(1);
    if (second.contains(QLatin1String("Cval"))) {
        pick(4, 1);
        setItemText(5, 1, AT::last(text, 2));
    } else if (second.contains(QLatin1Char('C'))) {
        pick(4, 2);
        setItemText(5, 1, AT::last(text, 2));
    } else {
        pick(4, 0);
        setItemText(5, 1, second);
    }
}
