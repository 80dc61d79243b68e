/*
 * Builds, writes and reads back the attribute rows of four kinds of line: delay, T timer, M timer
 * counter and coder. For each kind the Attribute method lays out the rows, the Command method
 * joins them into a detail text and passes it to attributeToCentral with the last row's value, and
 * the Analysis method parses such a text into the rows again. Command and Analysis must agree on
 * character positions, and Command relies on the row count that Attribute set.
 */
#include "O_OAttributeTableModel.h"

#include "O_OAttributeText.h"
#include "Tr.h"

// Delay, Timer_T, Timer_M and Coder lines.

namespace AT = O_OAttributeText;

void O_OAttributeTableModel::timerDelayAttribute(int layer, int status)
{
    Q_UNUSED(layer)
    if (rowCount() == 0) {
        // Only an empty table gets the mode row, so a later call with another status leaves the
        // mode box as it stands.
        setRowCount(1);
        nameRow(0, tr("Delay Mode") + ":");
        setItemComboBox(0, 1, {tr("Normal Delay"), tr("Use M TimerCounter")}, 0);
    }
    if (status == 0) {
        // Row 5 gets no name here; timerDelayCommand hands its value on separately, as the last
        // row.
        setRowCount(6);
        nameRow(1, tr("Hour") + ":");
        nameRow(2, tr("Minute") + ":");
        nameRow(3, tr("Second") + ":");
        nameRow(4, tr("Ten milliseconds") + ":");
    } else if (status == 1) {
        setRowCount(3);
        nameRow(1, tr("M TimerCounter") + ":");
    }
}

void O_OAttributeTableModel::timerDelayCommand()
{
    QString detail = kindWords().delay;
    const int mode = choice(0);
    if (mode == 0) {
        detail += "  " + limit(99, 0, 2, 0, 1) + ":" + limit(59, 0, 2, 0, 2) + ":" + limit(59, 0, 2, 0, 3) + "."
                + limit(99, 0, 2, 0, 4);
    } else if (mode == 1) {
        detail += "==M" + limit(99, 0, 2, 0, 1);
    }
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::timerDelayAnalysis(QString& detail)
{
    if (detail.contains(QLatin1Char(':'))) {
        setItemComboBoxCurrentIndex(0, 0);
        // A text ending in 01:02:03.04 splits so that 01 closes the first part, 02 is the second
        // and 03.04 the third; a missing part reads as empty.
        const QStringList parts = detail.split(QLatin1Char(':'));
        setItemText(1, 1, AT::last(parts.value(0), 2));
        setItemText(2, 1, parts.value(1));
        setItemText(3, 1, AT::first(parts.value(2), 2));
        // Without a third part there are no hundredths either.
        setItemText(4, 1, parts.size() > 2 ? AT::last(detail, 2) : QString());
        return;
    }
    setItemComboBoxCurrentIndexAndChanged(0, 1);
    setItemText(1, 1, AT::last(detail, 2));
}

void O_OAttributeTableModel::timerAttribute()
{
    setRowCount(2);
    nameRow(0, tr("Timer Number") + ":");
    nameRow(1, tr("User Annotation") + ":");
}

void O_OAttributeTableModel::timerCommand()
{
    // The time is a fixed zero text; only the number, 0 to 24, comes from the table, and
    // timerAnalysis reads it back from the two characters after the T.
    attributeToCentral("T" + limit(24, 0, 2, 0, 0) + "  00:00:00.00", value(rowCount() - 1));
}

void O_OAttributeTableModel::timerAnalysis(QString& detail)
{
    setItemText(0, 1, detail.mid(1, 2));
}

void O_OAttributeTableModel::MTimerCounterAttribute()
{
    // Three rows mean the table is already built; going on would reset the mode box to its first
    // entry.
    if (rowCount() == 3)
        return;
    setRowCount(3);
    nameRow(0, tr("M TimerCounter") + ":");
    nameRow(1, tr("M TimerCounter Mode") + ":");
    setItemComboBox(1, 1, {lineWord("Set0"), Tr::instance()->run, lineWord("Pause")}, 0);
}

void O_OAttributeTableModel::MTimerCounterCommand()
{
    QString detail = "M" + limit(99, 0, 2, 0, 0) + "     ";
    switch (choice(1)) {
    case 0:
        detail += lineWord("Set0");
        break;
    case 1:
        detail += Tr::instance()->run;
        break;
    case 2:
        detail += lineWord("Pause");
        break;
    // A choice outside 0 to 2 sends the number without a mode word.
    default:
        break;
    }
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::MTimerCounterAnalysis(QString& detail)
{
    setItemText(0, 1, detail.mid(1, 2));
    // The first word found decides; a text with none of them leaves the box unchanged.
    if (detail.contains(lineWord("Set0")))
        setItemComboBoxCurrentIndexAndChanged(1, 0);
    else if (detail.contains(Tr::instance()->run))
        setItemComboBoxCurrentIndexAndChanged(1, 1);
    else if (detail.contains(lineWord("Paus")))
        setItemComboBoxCurrentIndexAndChanged(1, 2);
}

void O_OAttributeTableModel::CoderAttribute()
{
    if (rowCount() == 2)
        return;
    setRowCount(2);
    nameRow(0, kindWords().coder + ":");
    setItemComboBox(0, 1, {QStringLiteral("0"), QStringLiteral("1")}, 0);
}

void O_OAttributeTableModel::CoderCommand()
{
    const QString detail = kindWords().coder + (choice(0) == 0 ? "0" : "1") + QString(10, QLatin1Char(' '))
            + lineWord("Set0");
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::CoderAnalysis(QString& detail)
{
    // The whole text is searched and 1 is tried first, so a text holding both digits selects 1.
    if (detail.contains(QLatin1Char('1')))
        setItemComboBoxCurrentIndexAndChanged(0, 1);
    else if (detail.contains(QLatin1Char('0')))
        setItemComboBoxCurrentIndexAndChanged(0, 0);
}
