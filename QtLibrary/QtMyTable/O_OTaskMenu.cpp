/*
 * Holds the menu's values and converts the serial settings between table indexes, texts and
 * QSerialPort properties. The constructor and resetToDefaults() both go through setDefaults(), and
 * setTaskType() reshapes the run/stop list when the numbering changes. Port settings pass through
 * two index tables in both directions: an index is looked up to configure a port, and a port is
 * matched against the table to get its index back. Page titles are matched in the UI language and
 * then in both stored languages, so a program file can be read under either UI.
 */
#include "O_OTaskMenu.h"

#include "O_O.h"
#include "O_OTaskMenuModel.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// A QPointer turns null when the menu is destroyed, so shared() then returns null instead of a
// dangling pointer, and the next menu constructed takes the place.
QPointer<O_OTaskMenu> sharedTaskMenu;

// The baud table of the image, by index.
constexpr int menuBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 576000};
// Eleven entries give the valid indexes 0 to 10.
constexpr int menuBaudCount = int(sizeof(menuBaudRates) / sizeof(menuBaudRates[0]));

// The position of an entry in the table below is the index stored in the image, so reordering
// entries would change what stored images mean.
struct MenuSerialFormat
{
    const char* text;
    QSerialPort::DataBits dataBits;
    QSerialPort::Parity parity;
    QSerialPort::StopBits stopBits;
};

// The data formats by index; odd parity is written with the digit zero.
const MenuSerialFormat menuSerialFormats[] = {
    {"8N1", QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop},
    {"801", QSerialPort::Data8, QSerialPort::OddParity, QSerialPort::OneStop},
    {"8E1", QSerialPort::Data8, QSerialPort::EvenParity, QSerialPort::OneStop},
    {"7N2", QSerialPort::Data7, QSerialPort::NoParity, QSerialPort::TwoStop},
    {"702", QSerialPort::Data7, QSerialPort::OddParity, QSerialPort::TwoStop},
    {"7E2", QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::TwoStop},
    {"8N2", QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::TwoStop},
    {"802", QSerialPort::Data8, QSerialPort::OddParity, QSerialPort::TwoStop},
    {"8E2", QSerialPort::Data8, QSerialPort::EvenParity, QSerialPort::TwoStop},
};
constexpr int menuFormatCount = int(sizeof(menuSerialFormats) / sizeof(menuSerialFormats[0]));

// These are baud index 7 and format index 0, the same values the port-to-index lookups fall back
// to.
void resetMenuPort(QSerialPort& port)
{
    port.setBaudRate(115200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
}

} // namespace

// m_taskType already holds 67 from its initializer when setDefaults() runs, so a new menu starts
// with 65 run/stop entries. setDefaults() leaves the three images alone, so they have to be filled
// here.
O_OTaskMenu::O_OTaskMenu(QObject* parent)
    : QObject(parent)
    , imageTask23(defaultImage23())
    , imageTask67(defaultImage67())
    , imageTask67V54(defaultImage67V54())
{
    setDefaults();
    if (!sharedTaskMenu)
        sharedTaskMenu = this;
}

O_OTaskMenu* O_OTaskMenu::shared()
{
    return sharedTaskMenu;
}

void O_OTaskMenu::setShared(O_OTaskMenu* menu)
{
    sharedTaskMenu = menu;
}

// Sets the fields without emitting a signal or refreshing a page; a caller that wants the pages to
// follow has to call refreshPages() itself.
void O_OTaskMenu::setDefaults()
{
    taskDefault.clear();
    // Numbering 67 lists tasks 0 to 64; any other value is handled as the small numbering with
    // tasks 0 to 20.
    const int entries = m_taskType == 67 ? 65 : 21;
    for (int task = 0; task < entries; ++task)
        taskDefault << 0;
    language = 25;
    backlightMinutes = 0;
    writeCmd1 = 0;
    writeCmd2 = 0;
    resetMenuPort(serialPort1);
    resetMenuPort(serialPort2);
    deviceAddress1 = 1;
    deviceAddress2 = 0;
    touchScreenMode = false;
    activeInterval1 = 500;
    activeInterval2 = 500;
    remoteLink = 0;
    inputFilter = 3;
    tempDisplayInSrc1 = 0;
    tempDisplayInSrc2 = 0;
    analogConversion0 = QStringLiteral("00-00/0000-0000");
    analogConversion1 = QStringLiteral("00-00/0000-0000");
    // Emptied first so that a repeated reset leaves four axes, not eight.
    pulseSettings.clear();
    for (int axis = 0; axis < 4; ++axis)
        pulseSettings << PulseSetting();
    coder1Type = QStringLiteral("0400");
    coder1Length = QStringLiteral("0100.00");
    coder2Type = QStringLiteral("0400");
    coder2Length = QStringLiteral("0100.00");
}

void O_OTaskMenu::resetToDefaults()
{
    setDefaults();
}

// A task number outside the list reads as 0, stop. An entry of 0x0101 yields 1.
int O_OTaskMenu::runStopDefault(int task) const
{
    return task >= 0 && task < taskDefault.size() ? taskDefault.at(task) & 0xFF : 0;
}

int O_OTaskMenu::taskType() const
{
    return m_taskType;
}

// The list is reshaped before the signal goes out, so a slot on numberingChanged sees the new
// length. Going from 67 to 23 drops tasks 18 to 59 and 61 to 63, and task 19 starts as stop.
void O_OTaskMenu::setTaskType(int taskType)
{
    const int n = taskType == 67 ? 65 : 21;
    const QList<ushort> old = taskDefault;
    // The length is tested, not the old type, so calling again with the same numbering keeps the
    // entries.
    if (old.size() != n) {
        QList<ushort> fresh;
        for (int i = 0; i < n; ++i)
            fresh << 0;
        // Tasks 0 to 17 are ordinary under both numberings; the first scan
        // task and the dater keep their defaults across the change.
        for (int i = 0; i < 18 && i < old.size(); ++i)
            fresh[i] = old.at(i);
        // The old list must reach the highest index read here. Task 60 becomes 18 and 64 becomes
        // 20; the other branch is the exact reverse.
        if (n == 21 && old.size() > 64) {
            fresh[18] = old.at(60);
            fresh[20] = old.at(64);
        } else if (n == 65 && old.size() > 20) {
            fresh[60] = old.at(18);
            fresh[64] = old.at(20);
        }
        taskDefault = fresh;
    }
    if (m_taskType == taskType)
        return;
    m_taskType = taskType;
    emit numberingChanged();
}

// The page titles in both languages, by page; the Chinese ones are the
// translations the program file carries under the Chinese UI.
const char* const pageTitleWords[O_OTaskMenu::PageCount][2] = {
    {"Task Run Or Stop by default", "程序默认启停"},
    {"System Settings", "系统设置"},
    {"Communication Settings", "通信设置"},
    {"Analog & temperature setting", "模拟量&温度设置"},
    {"Pulse output setting", "脉冲输出设置"},
};

QString O_OTaskMenu::pageTitle(int page)
{
    if (page < 0 || page >= PageCount)
        return QString();
    // Qt returns the source text when it finds no translation, so the English title comes back
    // then. The second word is passed as the disambiguation, not as a fallback text.
    return QCoreApplication::translate("O_OTaskMenuModel", pageTitleWords[page][0], pageTitleWords[page][1]);
}

QString O_OTaskMenu::pageTitleInFile(int page)
{
    if (page < 0 || page >= PageCount)
        return QString();
    return paddedHeading(pageTitle(page), QLatin1String(pageTitleWords[page][0]));
}

QString O_OTaskMenu::paddedHeading(const QString& word, const QString& english)
{
    // Equal words mean no translation took effect. Otherwise existing blanks are stripped first,
    // so the result has one blank on each side, not two.
    if (word == english)
        return word;
    return QLatin1Char(' ') + withoutPadding(word) + QLatin1Char(' ');
}

// QString::trimmed() would also take the TAB that marks a setting's line. The second loop stops at
// from, so a text of blanks alone gives an empty string.
QString O_OTaskMenu::withoutPadding(const QString& text)
{
    int from = 0;
    int to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// A title only has to begin the line, so a line end or other text behind it does no harm.
int O_OTaskMenu::pageOfTitleLine(const QString& line)
{
    // A setting's line begins with a TAB and is never a title.
    const QString bare = withoutPadding(line);
    if (bare.isEmpty())
        return -1;
    for (int page = 0; page < PageCount; ++page) {
        if (bare.startsWith(withoutPadding(pageTitle(page))))
            return page;
    }
    // Either language names the page: a file written under the Chinese UI
    // before its titles were translated carries the English ones.
    for (int page = 0; page < PageCount; ++page) {
        if (bare.startsWith(QLatin1String(pageTitleWords[page][0]))
            || bare.startsWith(QString::fromUtf8(pageTitleWords[page][1])))
            return page;
    }
    return -1;
}

void O_OTaskMenu::refreshPages()
{
    // The order the pages show a decoded image in.
    for (O_OTaskMenuModel* page : {pageRunStop, pageSystem, pageAnalog, pageCommunication, pagePulse}) {
        // The page pointers start out null, so the values can be used with no page registered.
        if (page)
            page->menuToModel();
    }
}

void O_OTaskMenu::markChanged()
{
    emit changed();
}

// ---- serial settings helpers ----

int O_OTaskMenu::baudRateOfIndex(int index)
{
    return index >= 0 && index < menuBaudCount ? menuBaudRates[index] : 115200;
}

QStringList O_OTaskMenu::baudRateTexts()
{
    QStringList texts;
    for (int rate : menuBaudRates)
        texts << QString::number(rate);
    return texts;
}

QStringList O_OTaskMenu::serialFormatTexts()
{
    QStringList texts;
    for (const MenuSerialFormat& format : menuSerialFormats)
        texts << QLatin1String(format.text);
    return texts;
}

void O_OTaskMenu::baudRateIndexToSerialPortInt(QSerialPort& port, int index)
{
    port.setBaudRate(baudRateOfIndex(index), QSerialPort::AllDirections);
}

void O_OTaskMenu::baudRateIndexToSerialPort(QSerialPort& port, const QString& text)
{
    // The index is a hex word: "000A" is 576000, which the last digit alone
    // would have read as 1200.
    bool ok = false;
    // Text that is not hex falls back to index 0, 1200 baud, while a hex index past the table,
    // such as "000C", gives 115200 through baudRateOfIndex().
    const int index = text.trimmed().toInt(&ok, 16);
    baudRateIndexToSerialPortInt(port, ok ? index : 0);
}

void O_OTaskMenu::serialIndexToSerialPortInt(QSerialPort& port, int index)
{
    const MenuSerialFormat& format = menuSerialFormats[index >= 0 && index < menuFormatCount ? index : 0];
    port.setDataBits(format.dataBits);
    port.setParity(format.parity);
    port.setStopBits(format.stopBits);
}

void O_OTaskMenu::serialIndexToSerialPort(QSerialPort& port, const QString& text)
{
    // One decimal digit is enough for the nine formats: "0005" picks 7E2. An empty text or one
    // ending in a letter gives index 0, 8N1.
    const QChar last = text.isEmpty() ? QChar() : text.at(text.size() - 1);
    serialIndexToSerialPortInt(port, last.isDigit() ? last.digitValue() : 0);
}

int O_OTaskMenu::serialPortToBaudRateIndexInt(const QSerialPort& port, bool* listed)
{
    const qint32 in = port.baudRate(QSerialPort::Input);
    const qint32 out = port.baudRate(QSerialPort::Output);
    for (int i = 0; i < menuBaudCount; ++i) {
        // Both directions have to agree; a port with different input and output rates counts as
        // unlisted even if each rate is in the table.
        if (in == menuBaudRates[i] && out == menuBaudRates[i]) {
            if (listed)
                *listed = true;
            return i;
        }
    }
    if (listed)
        *listed = false;
    // Only the listed flag tells this fallback from a real 115200: a port at 14400 also returns 7.
    return Baud115200;
}

QString O_OTaskMenu::serialPortToBaudRateIndex(const QSerialPort& port)
{
    return O_O::LongtoHex(static_cast<unsigned long>(serialPortToBaudRateIndexInt(port)));
}

int O_OTaskMenu::serialPortToSerialIndexInt(const QSerialPort& port, bool* listed)
{
    for (int i = 0; i < menuFormatCount; ++i) {
        const MenuSerialFormat& f = menuSerialFormats[i];
        // All three properties must match one entry. 7N1 has none, so it returns 0 with the flag
        // false.
        if (port.dataBits() == f.dataBits && port.parity() == f.parity && port.stopBits() == f.stopBits) {
            if (listed)
                *listed = true;
            return i;
        }
    }
    if (listed)
        *listed = false;
    return 0;
}

QString O_OTaskMenu::serialPortToSerialIndex(const QSerialPort& port)
{
    return O_O::LongtoHex(static_cast<unsigned long>(serialPortToSerialIndexInt(port)));
}

// The list keeps the table order, so the position is the format index: "802" gives 7. The match is
// exact, and an unknown text gives 0.
int O_OTaskMenu::serialPortStrToSerialIndexInt(const QString& text)
{
    const int index = serialFormatTexts().indexOf(text);
    return index < 0 ? 0 : index;
}
