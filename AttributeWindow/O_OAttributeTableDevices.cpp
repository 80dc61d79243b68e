/*
 * Lays out, writes and reads back the date, TX and TW lines. For each kind an Attribute method
 * builds the rows, a Command method joins their values into one text for attributeToCentral, and
 * an Analysis method takes such a text apart by fixed places, last characters and separators. The
 * Command and Analysis methods of a kind must therefore agree on widths, spaces and list
 * positions. TX and TW lines end in a port suffix, which cutAtPorts removes before the rest is
 * read.
 */
#include "O_OAttributeTableModel.h"

#include "O_OAttributeText.h"
#include "Tr.h"

// Date lines, and the TX and TW lines to devices on the RS-485 ports.

namespace AT = O_OAttributeText;

void O_OAttributeTableModel::DateAttribute(int layer, int status)
{
    // An empty table gets its mode list first and then goes on as if mode 0 had just been picked,
    // whatever arguments came in.
    if (rowCount() == 0) {
        setRowCount(1);
        nameRow(0, tr("Date Mode") + ":");
        // The modes are the lines' own opening words.
        setItemComboBox(0, 1, kindWords().dateWords, 0);
        layer = 0;
        status = 0;
    }
    // The weekday rows hold lists too, and a pick in one of them must not rebuild the table and
    // lose the other days.
    if (layer != 0)
        return;
    clearContentsBelowRow(0);
    if (status == 3) {
        // Row 0 is the mode, rows 1 to 7 are the days, and row 8 is the spare last row whose text
        // goes to attributeToCentral.
        setRowCount(9);
        const QStringList days = {tr("Sunday"),   tr("Monday"), tr("Tuesday"), tr("Wednesday"),
                                  tr("Thursday"), tr("Friday"), tr("Saturday")};
        for (int day = 0; day < 7; ++day) {
            nameRow(day + 1, days.at(day));
            // Item 0 leaves the day out and item 1 is its digit, counted from Sunday as 0.
            // DateCommand and DateAnalysis rely on these two positions.
            setItemComboBox(day + 1, 1, {QStringLiteral("-"), QString::number(day)}, 0);
        }
    } else if (status >= 0 && status <= 4) {
        setRowCount(4);
        nameRow(1, tr("Begin") + ":");
        nameRow(2, tr("End") + ":");
        const bool time = status == 4;
        // Text and mask are set for the other modes as well, so a change from times to years
        // leaves neither colons nor a time mask behind.
        for (int row = 1; row <= 2; ++row) {
            setItemText(row, 1, time ? QStringLiteral("00:00:00") : QString());
            setItemInputMask(row, 1, time ? QStringLiteral("HH:HH:HH") : QString());
        }
    }
}

// Cuts a year from 2000 to 2099 down to its distance from 2000, because DateCommand writes the
// "20" itself: 2024 becomes 24. Entries such as 24, 1999 or plain text stay as they are.
void O_OAttributeTableModel::shortenYear(int row)
{
    bool ok = false;
    const int year = value(row).trimmed().toInt(&ok);
    if (ok && year >= 2000 && year <= 2099)
        setItemText(row, 1, QString::number(year - 2000));
}

void O_OAttributeTableModel::DateCommand()
{
    QString detail;
    const QString three = QStringLiteral("   ");
    switch (choice(0)) {
    case 0:
        // Both rows must be shortened before addDataReg is called with the bound 99, which a full
        // 2024 would exceed.
        shortenYear(1);
        shortenYear(2);
        // Years 24 and 25 give "2024-2025" after the mode word and a space.
        detail = kindWords().dateWords.value(0) + " 20";
        addDataReg(detail, 99, 1);
        detail += "-20";
        addDataReg(detail, 99, 2);
        break;
    case 1:
    case 2: {
        const int max = choice(0) == 1 ? 12 : 31;
        detail = (choice(0) == 1 ? kindWords().dateWords.value(1) : kindWords().dateWords.value(2)) + three;
        addDataReg(detail, max, 1);
        // The dash with three spaces on either side is the separator DateAnalysis splits on, so
        // the two must change together.
        detail += three + "-" + three;
        addDataReg(detail, max, 2);
        break;
    }
    case 3:
        detail = kindWords().dateWords.value(3) + "    ";
        for (int day = 1; day <= 7; ++day) {
            // Seven characters result, one for each day: Sunday and Tuesday picked give "0-2----".
            // A day with no choice counts as left out.
            const int picked = choice(day);
            detail += picked == 1 ? QString::number(day - 1) : QStringLiteral("-");
        }
        break;
    case 4: {
        detail = kindWords().dateWords.value(4);
        for (int row = 1; row <= 2; ++row) {
            // A value without both colons reads its missing fields as empty.
            const QStringList parts = value(row).split(QLatin1Char(':'));
            // The space between the two times is where DateAnalysis divides them.
            if (row == 2)
                detail += " ";
            // Two digits for each field and two colons make eight characters, as in "08:30:00",
            // the length DateAnalysis takes for a time.
            addDoubleDataReg(detail, 23, 0, 2, 0, parts.value(0));
            detail += ":";
            addDoubleDataReg(detail, 59, 0, 2, 0, parts.value(1));
            detail += ":";
            addDoubleDataReg(detail, 59, 0, 2, 0, parts.value(2));
        }
        break;
    }
    default:
        break;
    }
    attributeToCentral(detail, value(rowCount() - 1));
}

// Looks for the opening words one after another; a text with none of them leaves the rows
// unchanged. The mode is picked before the values are set, because DateAttribute clears the rows
// below row 0 when the mode changes.
void O_OAttributeTableModel::DateAnalysis(QString& detail)
{
    const QString separator = QStringLiteral("   -   ");
    if (detail.contains(kindWords().dateWords.value(0))) {
        setItemComboBoxCurrentIndexAndChanged(0, 0);
        // The part before the first dash ends in the begin year, so "2024-2025" gives 24 here and
        // 25 below. This needs a mode word without a dash.
        setItemText(1, 1, AT::last(AT::part(detail, QStringLiteral("-"), 0), 2));
        setItemText(2, 1, AT::last(detail, 2));
    } else if (detail.contains(kindWords().dateWords.value(1)) || detail.contains(kindWords().dateWords.value(2))) {
        // Months and days have the same layout, so one branch reads both and just the mode
        // differs.
        setItemComboBoxCurrentIndexAndChanged(0, detail.contains(kindWords().dateWords.value(1)) ? 1 : 2);
        setItemText(1, 1, AT::last(AT::part(detail, separator, 0), 2));
        setItemText(2, 1, AT::last(detail, 2));
    } else if (detail.contains(kindWords().dateWords.value(3))) {
        setItemComboBoxCurrentIndexAndChanged(0, 3);
        // The length check protects days.at(day), which needs seven characters. With a shorter
        // text the day lists stay as they are.
        if (detail.size() >= 7) {
            const QString days = AT::last(detail, 7);
            for (int day = 0; day < 7; ++day)
                setItemComboBoxCurrentIndexAndChanged(day + 1, days.at(day) == QLatin1Char('-') ? 0 : 1);
        }
    } else if (detail.contains(kindWords().dateWords.value(4))) {
        setItemComboBoxCurrentIndexAndChanged(0, 4);
        // The first space must be the one between the times, so the mode word may hold no space.
        setItemText(1, 1, AT::last(AT::part(detail, QStringLiteral(" "), 0), 8));
        setItemText(2, 1, AT::last(detail, 8));
    }
}

// ---- TX --------------------------------------------------------------------

namespace {

const QString kPort1 = QStringLiteral(" 485-1");
const QString kPort2 = QStringLiteral(" 485-2");

// Cuts the text at whichever port suffix comes first; a text without one comes back whole. The
// suffix has to go because its dash and digits would upset the tests on dashes and last
// characters. The argument is a copy, so the caller's line keeps its port.
QString cutAtPorts(QString text)
{
    const int one = text.indexOf(kPort1);
    if (one >= 0)
        text.truncate(one);
    const int two = text.indexOf(kPort2);
    if (two >= 0)
        text.truncate(two);
    return text;
}

} // namespace

void O_OAttributeTableModel::TXCommandAttribute()
{
    // Six rows mean the table is built. No choice here changes the other rows, so later calls have
    // nothing to do.
    if (rowCount() == 6)
        return;
    const Tr* words = Tr::instance();
    setRowCount(6);
    nameRow(0, tr("External device address") + ":");
    nameRow(1, tr("Register address") + ":");
    nameRow(2, tr("Value Type") + ":");
    const QString all = "(" + words->all + ")";
    // Positions 0 to 15 are the case numbers in TXCommandCommand and the items picked in
    // TXCommandAnalysis, so the order must stay the same in all three.
    setItemComboBox(2, 1,
                    {tr("Register value"), QStringLiteral("Cvalxx"), tr("External Register") + "R", tr("C Counter"),
                     words->switchInput + "X", words->switchOutput + "Y", words->analogInput + "Ai",
                     QStringLiteral("NTC"), QStringLiteral("T0-T24"), words->runStop, "Aval" + all, "Cval" + all,
                     "Sval" + all, "Lval" + all, QStringLiteral("C0-C99"), QStringLiteral("R0-R49")},
                    0);
    nameRow(3, tr("Value") + ":");
    nameRow(4, "485" + words->type + ":");
    setItemComboBox(4, 1, {QStringLiteral("485-1"), QStringLiteral("485-2")}, 0);
}

// Gives the point number for an X or Y kind, or ".All" when the row is empty or holds no number. A
// typed 0 is a real point and is told apart from an empty row.
QString O_OAttributeTableModel::txPointText(int row)
{
    bool ok = false;
    const uint number = value(row).toUInt(&ok, 10);
    if (ok && ((number >= 1 && number <= 30) || (number == 0 && value(row).trimmed().startsWith(QLatin1Char('0')))))
        return limit(31, 0, 2, 0, row);
    return QStringLiteral(".All");
}

void O_OAttributeTableModel::TXCommandCommand()
{
    const Tr* words = Tr::instance();
    // Device 1 and register 10 give "TX=01R00010V". TXCommandAnalysis reads the device at
    // characters 3 and 4 and the register at 6 to 10, so the widths are fixed.
    QString detail = "TX=" + limit(99, 0, 2, 0, 0) + "R" + limit(65535, 0, 5, 0, 1) + "V";
    const QString all = "(" + words->all + ")";
    switch (choice(2)) {
    case 0: detail += limit(65535, 0, 5, 0, 3); break;
    case 1: detail += "Cval" + limit(49, 0, 2, 0, 3); break;
    case 2: detail += "R" + limit(99, 0, 2, 0, 3); break;
    case 3: detail += "C" + limit(99, 0, 2, 0, 3); break;
    case 4: detail += "X" + txPointText(3); break;
    case 5: detail += "Y" + txPointText(3); break;
    case 6: detail += "Ai" + limit(1, 0, 1, 0, 3); break;
    case 7: detail += "NTC" + limit(1, 0, 1, 0, 3); break;
    // Kinds 8 to 15 stand for whole groups or a state and write a set text, without reading row 3.
    case 8: detail += QStringLiteral("T0-T24"); break;
    case 9: detail += words->runStop; break;
    case 10: detail += "Aval" + all; break;
    case 11: detail += "Cval" + all; break;
    case 12: detail += "Sval" + all; break;
    case 13: detail += "Lval" + all; break;
    case 14: detail += QStringLiteral("C0-C99"); break;
    case 15: detail += QStringLiteral("R0-R49"); break;
    default: break;
    }
    detail += choice(4) == 0 ? kPort1 : kPort2;
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::TXCommandAnalysis(QString& detail)
{
    const Tr* words = Tr::instance();
    // The port must be read from the full line, since the next step cuts it off.
    setItemComboBoxCurrentIndexAndChanged(4, detail.contains(kPort2) ? 1 : 0);
    const QString text = cutAtPorts(detail);
    setItemText(0, 1, text.mid(3, 2));
    setItemText(1, 1, text.mid(6, 5));
    const auto pick = [this](int item) { setItemComboBoxCurrentIndexAndChanged(2, item); };
    // With the port gone, a dash points to a range such as "C0-C99", which must not be read as a
    // single counter or register.
    const bool dash = text.contains(QLatin1Char('-'));
    // "Cval" with the word for all in the text is left to its own test further down.
    if (text.contains(QLatin1String("Cval")) && !text.contains(words->all)) {
        pick(1);
        setItemText(3, 1, AT::last(text, 2));
    } else if (AT::last(text, 3).contains(QLatin1Char('R')) && !dash) {
        // A TX line has an "R" before the register address, so the search covers just the last
        // three characters. The dash test keeps out "R0-R49", which ends in "R49".
        pick(2);
        setItemText(3, 1, AT::last(text, 2));
    } else if (text.contains(QLatin1Char('C')) && !text.contains(QLatin1String("NTC")) && !text.contains(words->all)
               && !dash) {
        // "NTC", the forms for all and "C0-C99" hold a "C" too and are shut out before a single
        // counter is assumed.
        pick(3);
        setItemText(3, 1, AT::last(text, 2));
    } else if (AT::last(text, 5).contains(QLatin1Char('X')) || text.contains(QLatin1Char('Y'))) {
        // The line opens with "TX", so "X" is sought in the last five characters, just enough for
        // "X.All".
        pick(AT::last(text, 5).contains(QLatin1Char('X')) ? 4 : 5);
        // An "l" among the last two characters can come from ".All" but not from a point number.
        setItemText(3, 1, AT::last(text, 2).contains(QLatin1Char('l')) ? QStringLiteral(".All") : AT::last(text, 2));
    } else if (text.contains(QLatin1String("Ai"))) {
        pick(6);
        setItemText(3, 1, AT::last(text, 1));
    } else if (text.contains(QLatin1String("NTC"))) {
        pick(7);
        setItemText(3, 1, AT::last(text, 1));
    } else if (text.contains(QLatin1String("T0-T24"))) {
        pick(8);
    } else if (text.contains(words->runStop)) {
        pick(9);
    } else if (text.contains("Aval(" + words->all + ")")) {
        pick(10);
    } else if (text.contains("Cval(" + words->all + ")")) {
        pick(11);
    } else if (text.contains("Sval(" + words->all + ")")) {
        pick(12);
    } else if (text.contains("Lval(" + words->all + ")")) {
        pick(13);
    } else if (text.contains(QLatin1String("C0-C99"))) {
        pick(14);
    } else if (text.contains(QLatin1String("R0-R49"))) {
        pick(15);
    } else {
        // A text with none of the marks above is taken as a plain register value, written five
        // digits wide.
        pick(0);
        setItemText(3, 1, AT::last(text, 5));
    }
}

// ---- TW --------------------------------------------------------------------

void O_OAttributeTableModel::TWCommandAttribute()
{
    if (rowCount() == 5)
        return;
    setRowCount(5);
    nameRow(0, tr("External device address") + ":");
    nameRow(1, tr("Channel") + ":");
    nameRow(2, tr("Channel Mode") + ":");
    setItemComboBox(2, 1, {lineWord("ON"), lineWord("OFF")}, 0);
    nameRow(3, "485" + Tr::instance()->type + ":");
    setItemComboBox(3, 1, {QStringLiteral("485-1"), QStringLiteral("485-2")}, 0);
}

void O_OAttributeTableModel::TWCommandCommand()
{
    // With the words as spelled here, device 1, channel 5 and the first port give "TW=01    CH005
    // ON 485-1".
    const QString detail = "TW=" + limit(99, 0, 2, 0, 0) + "    " + lineWord("CH") + limit(999, 0, 3, 0, 1) + " "
            + (choice(2) == 0 ? lineWord("ON") : lineWord("OFF")) + (choice(3) == 0 ? kPort1 : kPort2);
    attributeToCentral(detail, value(rowCount() - 1));
}

void O_OAttributeTableModel::TWCommandAnalysis(QString& detail)
{
    setItemComboBoxCurrentIndexAndChanged(3, detail.contains(kPort2) ? 1 : 0);
    const QString text = cutAtPorts(detail);
    const int equals = text.indexOf(QLatin1Char('='));
    // Without the check, a missing "=" would give -1 + 1 = 0 and the first two letters would pass
    // as the address.
    setItemText(0, 1, equals < 0 ? QString() : text.mid(equals + 1, 2));
    const int channel = text.indexOf(lineWord("CH"));
    // The offset uses the length of the word lineWord returns, so the three digits are found
    // whatever that length is.
    setItemText(1, 1, channel < 0 ? QString() : text.mid(channel + lineWord("CH").size(), 3));
    // With neither word in the text the list keeps its present choice.
    if (text.contains(lineWord("ON")))
        setItemComboBoxCurrentIndexAndChanged(2, 0);
    else if (text.contains(lineWord("OFF")))
        setItemComboBoxCurrentIndexAndChanged(2, 1);
}
