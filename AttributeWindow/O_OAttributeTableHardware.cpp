/*
 * Builds, writes and reads the panel rows of the external hardware line and of the shortcut
 * variable line with its six forms. For each, an Attribute method lays out the rows, a Command
 * method joins their values into the line's text, and an Analysis method cuts that text back into
 * the rows. Writer and reader must agree on words, separators and digit counts, since values are
 * picked by fixed widths. The last row is left for the annotation.
 */
#include "O_OAttributeTableModel.h"

#include "O_OAttributeText.h"

// ReadExternalHardware and ShortcutVariable lines.

namespace AT = O_OAttributeText;

void O_OAttributeTableModel::ExternalHardwareAttribute()
{
    // A newly taken line comes here with no rows and is built; a change of the length combo comes
    // back with six rows, and the typed values must stay.
    if (rowCount() == 6)
        return;
    setRowCount(6);
    nameRow(0, tr("Hardware address") + ":");
    nameRow(1, tr("Register address") + " H:");
    setItemText(1, 1, QStringLiteral("0000"));
    setItemInputMask(1, 1, QStringLiteral("HHHH"));
    nameRow(2, lineWord("Length") + ":");
    setItemComboBox(2, 1, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 0);
    nameRow(3, tr("Value Save As R:"));
    nameRow(4, QStringLiteral("~R:"));
}

void O_OAttributeTableModel::ExternalHardwareCommand()
{
    const QString address = value(1);
    const int length = choice(2);
    QString detail = kindWords().readAddHw + limit(99, 0, 2, 0, 0);
    // Zeros pad a short address on the left, so "1F" becomes "001FH"; qMax keeps the pad count
    // from going negative on longer text.
    detail += "-->" + lineWord("RegAdd") + QString(qMax(0, 4 - address.size()), QLatin1Char('0')) + address + "H";
    detail += "  " + lineWord("Length") + (length == 1 ? "2" : length == 2 ? "3" : "1");
    detail += "  " + lineWord("ValSaveAs:R") + limit(99, 0, 2, 0, 3) + "~R:" + limit(99, 0, 2, 0, 4);
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::ExternalHardwareAnalysis(QString& detail)
{
    setItemText(0, 1, AT::last(AT::part(detail, QStringLiteral("-->"), 0), 2));
    setItemText(1, 1, AT::first(AT::pieceAfter(detail, lineWord("RegAdd")), 4));
    const QString length = lineWord("Length");
    if (detail.contains(length + "1"))
        setItemComboBoxCurrentIndexAndChanged(2, 0);
    else if (detail.contains(length + "2"))
        setItemComboBoxCurrentIndexAndChanged(2, 1);
    else if (detail.contains(length + "3"))
        setItemComboBoxCurrentIndexAndChanged(2, 2);
    // In "ValSaveAs:R12~R:15" the search for ":R" finds 12, because the second marker has its
    // colon after the R; the last two characters give 15.
    setItemText(3, 1, AT::first(AT::pieceAfter(detail, QStringLiteral(":R")), 2));
    setItemText(4, 1, AT::last(detail, 2));
}

// The layer is the combo row that changed and the status its new item: row 0 picks the form and
// rebuilds the rows below, row 1 matters only for the pulse form.
void O_OAttributeTableModel::shortcutVariableAttribute(int layer, int status)
{
    if (rowCount() == 0) {
        setRowCount(1);
        nameRow(0, tr("Shortcut Variable") + ":");
        setItemComboBox(0, 1,
                        {tr("Timer Txx"), tr("Analog Value"), tr("Counter Value"), lineWord("Current Time"),
                         tr("Pulse Output"), tr("Analog Value M-Ai")},
                        0);
        layer = 0;
        status = 0;
    }
    if (layer == 0) {
        // Rows that survive the new count would keep values of the former form. The annotation is
        // wiped too, but createAttributeType saved it beforehand and puts it back.
        clearContentsBelowRow(0);
        switch (status) {
        case 0:
            setRowCount(7);
            nameRow(1, tr("Timer Number") + ":");
            nameRow(2, tr("Hour") + ":");
            nameRow(3, tr("Minute") + ":");
            nameRow(4, tr("Second") + ":");
            nameRow(5, tr("Ten milliseconds") + ":");
            break;
        case 1:
            setRowCount(4);
            nameRow(1, tr("Aval Number") + ":");
            nameRow(2, tr("Aval Value") + ":");
            break;
        case 2:
            setRowCount(4);
            nameRow(1, tr("Cval Number") + ":");
            nameRow(2, tr("Cval Value Times") + ":");
            break;
        case 3:
            setRowCount(2);
            break;
        case 4:
            setRowCount(5);
            nameRow(1, tr("type"));
            setItemComboBox(1, 1, {tr("Speed Value"), tr("Length Value")}, 0);
            // Named here: row 0 may not show item 4 yet while a parse selects it.
            nameShortcutPulseRows(0);
            break;
        case 5:
            setRowCount(3);
            nameRow(1, tr("M-Ai Number") + ":");
            setItemComboBox(1, 1, {QStringLiteral("M-Ai0"), QStringLiteral("M-Ai1")}, 0);
            break;
        default:
            break;
        }
        return;
    }
    // The M-Ai form also has a combo in row 1, but its rows do not depend on it.
    if (layer == 1 && choice(0) == 4) {
        clearContentsBelowRow(1);
        nameShortcutPulseRows(status);
    }
}

void O_OAttributeTableModel::nameShortcutPulseRows(int status)
{
    if (status == 0) {
        nameRow(2, tr("Sval Number") + ":");
        nameRow(3, tr("Sval Speed Value KHz") + ":");
    } else if (status == 1) {
        nameRow(2, tr("Lval Number") + ":");
        nameRow(3, tr("Lval Location Value mm/[]") + ":");
    }
}

void O_OAttributeTableModel::shortcutVariableCommand()
{
    QString detail;
    switch (choice(0)) {
    case 0:
        // Timer 12 with 10 hours, 20 minutes, 30 seconds and 40 hundredths gives "T12
        // 10:20:30.40".
        detail = "T" + limit(24, 0, 2, 0, 1) + "  " + limit(99, 0, 2, 0, 2) + ":" + limit(59, 0, 2, 0, 3) + ":"
                + limit(59, 0, 2, 0, 4) + "." + limit(99, 0, 2, 0, 5);
        break;
    case 1:
        detail = "Aval" + limit(49, 0, 2, 0, 1) + "  " + limit(99.99, 0, 2, 2, 2) + " V/mA";
        break;
    case 2:
        detail = "Cval" + limit(49, 0, 2, 0, 1) + "  " + limit(99999999, 0, 8, 0, 2) + lineWord("Ts");
        break;
    case 3:
        detail = lineWord("Current Time");
        break;
    case 4:
        if (choice(1) == 0)
            detail = "Sval" + limit(24, 0, 2, 0, 2) + "  " + limit(150, 0, 3, 2, 3) + " KHz";
        else
            detail = "Lval" + limit(24, 0, 2, 0, 2) + "  " + limit(9999.99, 0, 4, 2, 3) + " " + lineWord("mm/[]");
        break;
    case 5:
        // This form has no value row, so a constant 00.00 is written; the item only decides
        // between M-Ai00 and M-Ai01.
        detail = QStringLiteral("M-Ai0") + (choice(1) == 0 ? "0" : "1") + "  00.00 V/mA ";
        break;
    default:
        break;
    }
    attributeToCentral(detail, value(rowCount() - 1));
}

// Each branch selects the form first: that rebuilds and clears the rows below, so values set
// earlier would be lost.
void O_OAttributeTableModel::shortcutVariableAnalysis(QString& detail)
{
    const QString twoBlanks = QStringLiteral("  ");
    // The closing word of a Cval line may hold a T as well, but its count is written without
    // decimals; asking for the point too keeps it out of this branch.
    if (detail.contains(QLatin1Char('T')) && detail.contains(QLatin1Char('.'))) {
        setItemComboBoxCurrentIndexAndChanged(0, 0);
        setItemText(1, 1, AT::first(AT::pieceAfter(detail, QStringLiteral("T")), 2));
        // "T12  10:20:30.40" splits into "T12  10", "20" and "30.40", so the hour ends the first
        // piece and the seconds start the third.
        const QStringList parts = detail.split(QLatin1Char(':'));
        setItemText(2, 1, AT::last(parts.value(0), 2));
        setItemText(3, 1, parts.value(1));
        setItemText(4, 1, AT::first(parts.value(2), 2));
        setItemText(5, 1, AT::last(detail, 2));
    } else if (detail.contains(QLatin1String("Aval"))) {
        setItemComboBoxCurrentIndexAndChanged(0, 1);
        setItemText(1, 1, AT::last(AT::part(detail, twoBlanks, 0), 2));
        setItemText(2, 1, AT::first(AT::part(detail, twoBlanks, 1), 5));
    } else if (detail.contains(QLatin1String("Cval"))) {
        setItemComboBoxCurrentIndexAndChanged(0, 2);
        setItemText(1, 1, AT::last(AT::part(detail, twoBlanks, 0), 2));
        setItemText(2, 1, AT::first(AT::part(detail, twoBlanks, 1), 8));
    } else if (detail.contains(QLatin1String("Sval")) || detail.contains(QLatin1String("Lval"))) {
        const bool speed = detail.contains(QLatin1String("Sval"));
        setItemComboBoxCurrentIndexAndChanged(0, 4);
        // Row 0 must already hold item 4, as the builder checks it before naming the pulse rows.
        setItemComboBoxCurrentIndexAndChanged(1, speed ? 0 : 1);
        setItemText(2, 1, AT::last(AT::part(detail, twoBlanks, 0), 2));
        // The widths follow the composer: "150.00" has six characters, "9999.99" seven.
        setItemText(3, 1, AT::first(AT::part(detail, twoBlanks, 1), speed ? 6 : 7));
    } else if (detail.contains(QLatin1String("M-Ai"))) {
        setItemComboBoxCurrentIndexAndChanged(0, 5);
        setItemComboBoxCurrentIndexAndChanged(1, detail.contains(QLatin1String("M-Ai00")) ? 0 : 1);
    } else {
        // Text that fits no other form is shown as Current Time.
        setItemComboBoxCurrentIndexAndChanged(0, 3);
    }
}
