/*
 * Builds, writes and reads the rows of jump, loop, task control and history lines. Attribute
 * methods lay out the rows or rename one when a list changes, Command methods send the joined text
 * to attributeToCentral, and Analysis methods set the rows from such a text. Reading relies on the
 * digit widths and separators used in writing. The modes of a task control line also depend on
 * flowTaskClass, which its three methods must use alike so that a list position keeps its meaning.
 */
#include "O_OAttributeTableModel.h"

#include "O_OAttributeText.h"
#include "Tr.h"

// Jump, Loop, TaskControl and History lines.

namespace AT = O_OAttributeText;

namespace {

// The class of a task table for the modes a TaskControl line offers.
enum class FlowTaskClass { Ordinary, Scan, Dater, Other };

// The same task number can fall into different classes: task 18 is Scan in general but Ordinary
// under type 67, where Scan covers 60 to 62. Numbers outside the listed ranges, negative ones
// included, are Other.
FlowTaskClass flowTaskClass(int taskType, int task)
{
    if (taskType == 67) {
        if (task >= 0 && task <= 59)
            return FlowTaskClass::Ordinary;
        if (task >= 60 && task <= 62)
            return FlowTaskClass::Scan;
        return task == 64 ? FlowTaskClass::Dater : FlowTaskClass::Other;
    }
    if (task >= 0 && task <= 17)
        return FlowTaskClass::Ordinary;
    if (task == 18)
        return FlowTaskClass::Scan;
    return task == 20 ? FlowTaskClass::Dater : FlowTaskClass::Other;
}

} // namespace

void O_OAttributeTableModel::jumpAttribute(int layer, int status)
{
    Q_UNUSED(layer)
    if (rowCount() == 3) {
        // status is the item picked in row 0, the one list of this form. Just the label changes
        // and the entered number stays; jumpCommand applies the matching bound later.
        if (status == 0)
            nameRow(1, tr("Line Number") + ":");
        else if (status == 1)
            nameRow(1, tr("C Counter") + ":");
        return;
    }
    // Row 2 is the unnamed last row whose text is passed on beside the line.
    setRowCount(3);
    nameRow(0, Tr::instance()->useVariable);
    setItemComboBox(0, 1, {tr("NO"), tr("C Counter")}, 0);
    nameRow(1, tr("Line Number") + ":");
}

void O_OAttributeTableModel::jumpCommand()
{
    QString detail = kindWords().jump + "  " + lineWord("Hn ====");
    // A counter is written with two digits and a line number with three, up to 179. jumpAnalysis
    // takes back just that many characters.
    if (choice(0) != 0)
        detail += "C" + limit(99, 0, 2, 0, 1);
    else
        detail += limit(179, 0, 3, 0, 1);
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::jumpAnalysis(QString& detail)
{
    // A "C" anywhere in the text means a counter, so the words in front of the number may not
    // contain one.
    if (detail.contains(QLatin1Char('C'))) {
        setItemComboBoxCurrentIndexAndChanged(0, 1);
        setItemText(1, 1, AT::last(detail, 2));
    } else {
        setItemComboBoxCurrentIndexAndChanged(0, 0);
        setItemText(1, 1, AT::last(detail, 3));
    }
}

void O_OAttributeTableModel::loopAttribute(int layer, int status)
{
    Q_UNUSED(layer)
    if (rowCount() == 4) {
        // The list is in row 1 and decides what the number in row 2 means. As in jumpAttribute, an
        // existing table is relabelled and keeps its values.
        if (status == 0)
            nameRow(2, tr("Times") + ":");
        else if (status == 1)
            nameRow(2, QStringLiteral("Cval:"));
        else
            nameRow(2, QStringLiteral("C:"));
        return;
    }
    setRowCount(4);
    nameRow(0, tr("Line Number") + ":");
    nameRow(1, Tr::instance()->useVariable);
    setItemComboBox(1, 1, {tr("NO"), QStringLiteral("Cval"), tr("C Counter")}, 0);
    nameRow(2, tr("Times") + ":");
}

void O_OAttributeTableModel::loopCommand()
{
    QString detail = kindWords().loop + "  " + limit(179, 0, 3, 0, 0) + lineWord("Hn");
    switch (choice(1)) {
    case 0:
        detail += limit(9999, 0, 4, 0, 2) + lineWord("Ts");
        break;
    case 1:
        detail += "Cval" + limit(49, 0, 2, 0, 2);
        break;
    default:
        detail += "C" + limit(99, 0, 2, 0, 2);
        break;
    }
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::loopAnalysis(QString& detail)
{
    // The line number is the last three characters before the Hn word, whichever form follows.
    setItemText(0, 1, AT::last(AT::part(detail, lineWord("Hn"), 0), 3));
    // "Cval" must be tested before the single "C" it contains.
    if (detail.contains(QLatin1String("Cval"))) {
        setItemComboBoxCurrentIndexAndChanged(1, 1);
        setItemText(2, 1, AT::last(detail, 2));
    } else if (detail.contains(QLatin1Char('C'))) {
        setItemComboBoxCurrentIndexAndChanged(1, 2);
        setItemText(2, 1, AT::last(detail, 2));
    } else {
        setItemComboBoxCurrentIndexAndChanged(1, 0);
        // The four digits stand right behind the Hn word, so taking the first four leaves the Ts
        // word off.
        setItemText(2, 1, AT::first(AT::part(detail, lineWord("Hn"), 1), 4));
    }
}

void O_OAttributeTableModel::TaskControlAttribute()
{
    // The mode list is made once and is not adapted afterwards while the table has three rows.
    if (rowCount() == 3)
        return;
    setRowCount(3);
    nameRow(0, tr("Task Number") + ":");
    nameRow(1, tr("Task Mode") + ":");
    // The first three modes are common to the classes, so positions 0 to 2 mean the same in each.
    QStringList modes = {lineWord("Pause"), lineWord("Stop"), tr("Run")};
    switch (flowTaskClass(taskTypeInForce(), editedTask())) {
    case FlowTaskClass::Ordinary:
        modes << lineWord("Hold") << tr("Reset") << lineWord("Wait and Stop");
        break;
    case FlowTaskClass::Scan:
        modes << lineWord("Hold") << tr("Reset") << lineWord("Wait and Stop") << tr("Run/Pause")
              << lineWord("Run/Stop") << lineWord("Run/Hold");
        break;
    case FlowTaskClass::Dater:
        // Takes position 3, which is Hold for the Ordinary and Scan classes. The other two methods
        // have to allow for this shift.
        modes << lineWord("Wait and Stop");
        break;
    case FlowTaskClass::Other:
        break;
    }
    setItemComboBox(1, 1, modes, 0);
}

void O_OAttributeTableModel::TaskControlCommand()
{
    // The class comes from the task being edited, not from the task number entered in row 0.
    const bool dater = flowTaskClass(taskTypeInForce(), editedTask()) == FlowTaskClass::Dater;
    // Indexed by the position in the mode list, so the order must match TaskControlAttribute. With
    // no mode chosen, value gives an empty string.
    const QStringList words = {lineWord("Pause"),
                               lineWord("Stop"),
                               Tr::instance()->run,
                               dater ? lineWord("Wait and Stop") : lineWord("Hold"),
                               lineWord("Rst"),
                               lineWord("Wait and Stop"),
                               lineWord("Run/Paus"),
                               lineWord("Run/Stop"),
                               lineWord("Run/Hold")};
    QString detail = Tr::instance()->task + limit(64, 0, 2, 0, 0) + "     " + words.value(choice(1));
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::TaskControlAnalysis(QString& detail)
{
    // The five spaces written by TaskControlCommand end the first part, whose last two characters
    // are the task number.
    setItemText(0, 1, AT::last(AT::part(detail, QStringLiteral("     "), 0), 2));
    const bool slash = detail.contains(QLatin1Char('/'));
    const bool dater = flowTaskClass(taskTypeInForce(), editedTask()) == FlowTaskClass::Dater;
    int item = -1;
    // Double modes such as "Run/Stop" contain the single words, so the single tests for these need
    // a line without a slash. "Wait and Stop" comes before "Stop" for the same reason. Its
    // position is 3 for the Dater class and 5 for the others.
    if (!slash && (detail.contains(lineWord("Pause")) || detail.contains(lineWord("Paus"))))
        item = 0;
    else if (detail.contains(lineWord("Wait and Stop")))
        item = dater ? 3 : 5;
    else if (!slash && detail.contains(lineWord("Stop")))
        item = 1;
    else if (!slash && detail.contains(Tr::instance()->run))
        item = 2;
    else if (!slash && detail.contains(lineWord("Hold")))
        item = 3;
    else if (!slash && detail.contains(lineWord("Rst")))
        item = 4;
    else if (slash && detail.contains(lineWord("Run/Paus")))
        item = 6;
    else if (slash && detail.contains(lineWord("Run/Stop")))
        item = 7;
    else if (slash && detail.contains(lineWord("Run/Hold")))
        item = 8;
    // An unknown mode leaves item at -1 and the list untouched.
    if (item >= 0)
        setItemComboBoxCurrentIndexAndChanged(1, item);
}

void O_OAttributeTableModel::historyAttribute(int layer, int status)
{
    // A finished table is rebuilt just for layer 0 with status 0, which sets both lists back to
    // their first items. Other picks change no rows.
    if (rowCount() == 4 && (layer != 0 || status != 0))
        return;
    const Tr* words = Tr::instance();
    setRowCount(4);
    nameRow(0, words->history + ":");
    setItemComboBox(0, 1, {tr("Switch Input") + "X", tr("Switch Output") + "Y"}, 0);
    nameRow(1, tr("Value") + ":");
    nameRow(2, words->trigger + ":");
    setItemComboBox(2, 1, {words->open, words->close, words->malfunction}, 0);
}

void O_OAttributeTableModel::historyCommand()
{
    const Tr* words = Tr::instance();
    const int trigger = choice(2);
    // Input 5 with the first trigger gives the history word, "X05", four spaces, a dash and the
    // word for open. A trigger other than 0 or 1 is written as malfunction.
    const QString detail = words->history + (choice(0) == 0 ? "X" : "Y") + limit(31, 0, 2, 0, 1) + "    -"
            + (trigger == 0 ? words->open : trigger == 1 ? words->close : words->malfunction);
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::historyAnalysis(QString& detail)
{
    const Tr* words = Tr::instance();
    // The "X" is sought in the whole line, so the history word may not contain one; without an "X"
    // the line counts as "Y".
    setItemComboBoxCurrentIndex(0, detail.contains(QLatin1Char('X')) ? 0 : 1);
    // Four spaces and the dash close the part that ends in the two-digit number.
    setItemText(1, 1, AT::last(AT::part(detail, QStringLiteral("    -"), 0), 2));
    // A line with neither the open nor the close word is read as malfunction, matching the
    // fallback in historyCommand.
    setItemComboBoxCurrentIndex(2, detail.contains(words->open) ? 0 : detail.contains(words->close) ? 1 : 2);
}
