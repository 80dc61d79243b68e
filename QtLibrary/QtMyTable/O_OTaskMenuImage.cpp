// The settings menu as the controller's image: hex text of big-endian 16-bit
// words behind a 16-byte header. Offsets are in hex digits.

#include "O_OTaskMenu.h"

#include "O_O.h"
#include "Tr.h"

#include <QRegExp>

namespace {

// The run/stop words start right behind the 32-digit header in both layouts, so this offset is
// used without LargeShift; the ones below are for the small layout and get the shift added.
constexpr int RunStopAt = 32;
constexpr int LanguageAt = 192;
constexpr int FilterAt = 1616;
// Two conversions of 12 words each take 96 digits, up to 1724 in the small layout.
constexpr int ConversionAt = 1628;
// Seven words of port 1 take 28 digits and end where port 2 begins, so neither record can grow
// without moving the next.
constexpr int Port1At = 2080;
constexpr int Port2At = 2108;
// Four axes of 15 words, 60 digits each, end at 2832, where the first coder begins.
constexpr int AxesAt = 2592;
constexpr int Coder1At = 2832;
constexpr int Coder2At = 2872;
constexpr int ConversionWords = 24;

// The ascending table the default images carry (67 words). Only its bounds
// and first words are fixed; the words between are spread evenly.
QString menuAscendingTable(bool withoutMiddle)
{
    struct Anchor { int index; int value; };
    const Anchor anchors[] = {{0, 0x0060}, {1, 0x039b}, {2, 0x06cf}, {3, 0x0904},
                              {24, 0x4d68}, {35, 0x70c2}, {65, 0xd1d7}, {66, 0xd2ff}};
    // The full table is 67 words, 268 digits; without the middle it is 55 words, 220 digits. The
    // default images replace exactly those lengths, and a different one would shift everything
    // behind it.
    QString table;
    for (int i = 0; i < 67; ++i) {
        // The copy in the large image lacks the 25th to 36th words.
        if (withoutMiddle && i >= 24 && i <= 35)
            continue;
        int value = 0;
        for (int a = 0; a + 1 < int(sizeof(anchors) / sizeof(anchors[0])); ++a) {
            const Anchor& lo = anchors[a];
            const Anchor& hi = anchors[a + 1];
            if (i >= lo.index && i <= hi.index) {
                // The product is formed before the integer division; dividing the indexes first
                // would give 0 for the words between two anchors. Word 4 lies between 0x0904 and
                // 0x4d68: 2308 + 17508 * 1 / 21 = 3141, written as 0c45.
                value = lo.value + (hi.value - lo.value) * (i - lo.index) / (hi.index - lo.index);
                break;
            }
        }
        table += QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0'));
    }
    return table;
}

// The end is the last digit of the last word: 120 to 191 writes 18 words. A word that would run
// past the end is not written. The word must have four digits, or the image changes length.
void menuFill(QString& image, int from, int toInclusive, const QString& word)
{
    for (int at = from; at + 3 <= toInclusive; at += 4)
        image.replace(at, 4, word);
}

// Builds an image of zeros, so whatever the default images do not fill stays zero. The slot text
// must have four characters; it fills the last word of the header, digits 28 to 31.
QString menuImageHead(int digits, const char* slot)
{
    QString image(digits, QLatin1Char('0'));
    image.replace(0, 4, QStringLiteral("EDDA"));
    image.replace(28, 4, QLatin1String(slot));
    return image;
}

// The words every menu image carries from 1568 on (small layout).
void menuCommonWords(QString& image, int shift)
{
    // The words at 1576 and 1588 are passed over and keep their zeros. The fill below ends at
    // 1615, right before the input filter.
    image.replace(1568 + shift, 4, QStringLiteral("03e8"));
    image.replace(1572 + shift, 4, QStringLiteral("0514"));
    image.replace(1580 + shift, 4, QStringLiteral("03e8"));
    image.replace(1584 + shift, 4, QStringLiteral("0514"));
    menuFill(image, 1592 + shift, 1615 + shift, QStringLiteral("03e8"));
}

// Negative values become 0 and larger ones keep their low 16 bits, so 65536 also gives 0. The
// field offsets count on four digits per word.
QString menuWord(long value)
{
    return O_O::LongtoHex(static_cast<unsigned long>(value < 0 ? 0 : value & 0xFFFF));
}

// The value a word spells, and its last character as a decimal digit.
int menuWordValue(const QString& image, int at)
{
    bool ok = false;
    // The word is read as hex, and one that does not parse counts as 0.
    const int value = image.mid(at, 4).toInt(&ok, 16);
    return ok ? value : 0;
}

// Suits only fields that hold 0 to 9: "0012" gives 2 and "000a" gives 0. The caller must make sure
// the word lies inside the image, which stm32ToMenu() does by checking the length first.
int menuWordDigit(const QString& image, int at)
{
    const QChar c = image.at(at + 3);
    return c.isDigit() ? c.digitValue() : 0;
}

// Reverses menuDigitWords() except for the separators, which the caller puts back. The result has
// exactly count characters, so it can be cut at fixed positions.
QString menuDigitsOf(const QString& image, int at, int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar('0' + menuWordDigit(image, at + 4 * i));
    return digits;
}

// One word per decimal digit of a text, separators dropped; exactly count
// words, missing digits written as 0.
QString menuDigitWords(const QString& text, int count)
{
    // Digits are placed by position, not by value, so texts need their leading zeros: "010.00"
    // becomes 0 1 0 0 0, while "10.00" would become 1 0 0 0 0 and be decoded as "100.00". Digits
    // beyond count are dropped.
    QString words;
    int written = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || written == count)
            continue;
        words += menuWord(c.digitValue());
        ++written;
    }
    for (; written < count; ++written)
        words += menuWord(0);
    return words;
}

QString menuConversionWords(const QString& text)
{
    // The minus sign is a separator here, so no part can be negative. Empty parts are skipped,
    // which moves the later ones forward.
    QStringList parts = text.split(QRegExp(QStringLiteral("[-/]")), Qt::SkipEmptyParts);
    QString digits;
    for (int i = 0; i < parts.size(); ++i) {
        const double value = parts.at(i).toDouble();
        // The widths 2, 2, 4 and 4 add up to the 12 digits that stm32ToMenu() cuts apart at the
        // same places.
        digits += i < 2 ? O_O::doubleLimitToQString(99, 0, 2, 0, value)
                        : O_O::doubleLimitToQString(9999, 0, 4, 0, value);
    }
    return menuDigitWords(digits, 12);
}

} // namespace

QString O_OTaskMenu::defaultImage23()
{
    QString image = menuImageHead(ImageDigits, "0016");
    // The 21 run/stop words end at 115; the word at 116 stays zero before this filler.
    menuFill(image, 120, 191, QStringLiteral("ffff"));
    image.replace(292, 4, QStringLiteral("0001"));
    menuFill(image, 352, 543, QStringLiteral("ffff"));
    menuFill(image, 1344, 1567, QStringLiteral("ffff"));
    menuCommonWords(image, 0);
    menuFill(image, 1724, 2079, QStringLiteral("ffff"));
    menuFill(image, 2128, 2591, QStringLiteral("ffff"));
    menuFill(image, 2992, 3615, QStringLiteral("ffff"));
    // 3616 plus 268 is 3884, where the next fill starts, so the table leaves no gap.
    image.replace(3616, 268, menuAscendingTable(false));
    menuFill(image, 3884, 4127, QStringLiteral("ffff"));
    image.replace(4128, 268, menuAscendingTable(false));
    menuFill(image, 4396, 5663, QStringLiteral("ffff"));
    menuFill(image, 5864, 8031, QStringLiteral("ffff"));
    return image;
}

QString O_OTaskMenu::defaultImage67()
{
    QString image = menuImageHead(ImageDigits, "0042");
    // Up to the port records this follows the small image moved by LargeShift: the word at 292
    // there is at 1156 here, and the fill from 1344 starts at 2208. The run/stop area does not
    // move but is longer, ending at 291.
    menuFill(image, 296, 1055, QStringLiteral("ffff"));
    image.replace(1156, 4, QStringLiteral("0001"));
    menuFill(image, 1216, 1407, QStringLiteral("ffff"));
    menuFill(image, 2208, 2431, QStringLiteral("ffff"));
    menuCommonWords(image, LargeShift);
    // Filler of the conversion field, which firmware below 5.4 does not take.
    menuFill(image, 2508, 2523, QStringLiteral("0009"));
    menuFill(image, 2524, 2539, QStringLiteral("0008"));
    menuFill(image, 2588, 2943, QStringLiteral("ffff"));
    menuFill(image, 3000, 3455, QStringLiteral("ffff"));
    menuFill(image, 3856, 6175, QStringLiteral("ffff"));
    image.replace(6176, 268, menuAscendingTable(false));
    menuFill(image, 6444, 7199, QStringLiteral("ffff"));
    image.replace(7200, 220, menuAscendingTable(true));
    menuFill(image, 7420, 8031, QStringLiteral("ffff"));
    return image;
}

QString O_OTaskMenu::defaultImage67V54()
{
    QString image = menuImageHead(ImageDigitsV54, "0042");
    // 2492 is ConversionAt plus LargeShift, so everything before the conversion field equals the
    // older large image. The field itself keeps its zeros instead of the filler digits.
    image.replace(0, 2492, defaultImage67().left(2492));
    menuFill(image, 2716, 2943, QStringLiteral("ffff"));
    menuFill(image, 3216, 3455, QStringLiteral("ffff"));
    menuFill(image, 4368, 10031, QStringLiteral("ffff"));
    return image;
}

bool O_OTaskMenu::isV54(const QVersionNumber& firmware)
{
    // Only major and minor count, so 5.4.1 passes like 5.4. Segments compare as numbers, so 5.10
    // is above 5.4.
    return QVersionNumber(firmware.majorVersion(), firmware.minorVersion()) >= QVersionNumber(5, 4);
}

// Returns the member itself, not a copy, so writing through the reference changes the stored
// image. Any type other than 67 uses the small image.
QString& O_OTaskMenu::imageBuffer(int taskType, const QVersionNumber& firmware)
{
    if (taskType != 67)
        return imageTask23;
    return isV54(firmware) ? imageTask67V54 : imageTask67;
}

// Overwrites the known fields in place, so words without a field keep what the default or the last
// decoded image put there. Each replacement has the length of what it replaces; otherwise later
// offsets would slip. The result carries no check code, while stm32ToMenu() expects four digits
// more.
QString O_OTaskMenu::menuToStm32(int taskType, const QVersionNumber& firmware, QStringList* problems)
{
    QString& image = imageBuffer(taskType, firmware);
    const int s = taskType == 67 ? LargeShift : 0;
    const int n = taskType == 67 ? 65 : 21;
    auto note = [problems](const QString& text) {
        if (problems)
            *problems << text;
    };

    QString words;
    // Missing entries are written as 0, so the field has its full length even when the list is
    // shorter than the numbering.
    for (int i = 0; i < n; ++i)
        words += menuWord(i < taskDefault.size() ? (taskDefault.at(i) ? 1 : 0) : 0);
    image.replace(RunStopAt, words.size(), words);

    image.replace(LanguageAt + s, 8, menuWord(language == 25 ? 0 : 1) + menuWord(backlightMinutes));

    bool baudListed = true;
    bool formatListed = true;
    // The limited address is both written and announced, while the member keeps its value: 150 is
    // sent as 99 but stays 150 here.
    const unsigned int address1 = qMin(deviceAddress1, 99u);
    words = menuWord(writeCmd1 ? 1 : 0) + menuWord(serialPortToBaudRateIndexInt(serialPort1, &baudListed))
            + menuWord(serialPortToSerialIndexInt(serialPort1, &formatListed)) + menuWord(address1)
            + menuWord(touchScreenMode ? 1 : 0) + menuWord(qMin(activeInterval1, 6000u)) + menuWord(remoteLink);
    image.replace(Port1At + s, words.size(), words);
    if (!baudListed)
        note(tr("Serial port 1: the baud rate %1 cannot be stored, 115200 is written").arg(serialPort1.baudRate()));
    if (!formatListed)
        note(tr("Serial port 1: the data format cannot be stored, 8N1 is written"));
    emit deviceAddressChanged(address1);

    // Both lookups set their flag on every call, so the results of port 1 cannot carry over. This
    // record has no touch screen or remote link word, so the interval follows the address
    // directly.
    words = menuWord(writeCmd2 ? 1 : 0) + menuWord(serialPortToBaudRateIndexInt(serialPort2, &baudListed))
            + menuWord(serialPortToSerialIndexInt(serialPort2, &formatListed)) + menuWord(qMin(deviceAddress2, 99u))
            + menuWord(qMin(activeInterval2, 6000u));
    image.replace(Port2At + s, words.size(), words);
    if (!baudListed)
        note(tr("Serial port 2: the baud rate %1 cannot be stored, 115200 is written").arg(serialPort2.baudRate()));
    if (!formatListed)
        note(tr("Serial port 2: the data format cannot be stored, 8N1 is written"));

    image.replace(FilterAt + s, 12, menuWord(inputFilter) + menuWord(tempDisplayInSrc1) + menuWord(tempDisplayInSrc2));

    // For older firmware the field is left as it is in the buffer, and the two conversion texts
    // are not sent.
    if (taskType == 67 && isV54(firmware)) {
        words = menuConversionWords(analogConversion0) + menuConversionWords(analogConversion1);
        image.replace(ConversionAt + s, words.size(), words);
    }

    words.clear();
    for (int k = 0; k < 4; ++k) {
        // value() returns a default PulseSetting for a missing axis, so four records are written
        // whatever the list's length.
        const PulseSetting p = pulseSettings.value(k);
        // Time is stored in hundreds and speed in thousands, with the rest cut off: "1000" is
        // stored as 10, and "1250" as 12, which comes back as "1200". A text that is not a number
        // is stored as 0.
        words += menuWord(p.unit) + menuDigitWords(p.subdivision, 5) + menuDigitWords(p.distancePerLap, 5)
                 + menuWord(p.accelerationTime.toInt() / 100) + menuWord(p.powerOnHoming) + menuWord(p.probeInput)
                 + menuWord(p.homingSpeed.toInt() / 1000);
    }
    image.replace(AxesAt + s, words.size(), words);

    // Four type words and six length words make the 40 digits.
    image.replace(Coder1At + s, 40, menuDigitWords(coder1Type, 4) + menuDigitWords(coder1Length, 6));
    image.replace(Coder2At + s, 40, menuDigitWords(coder2Type, 4) + menuDigitWords(coder2Length, 6));
    return image;
}

// Both checks come before the first write, so a refused image leaves buffer and values as they
// were. After that the body goes into the buffer, the values are read from there, and the pages
// are refreshed last.
bool O_OTaskMenu::stm32ToMenu(int taskType, const QVersionNumber& firmware, const QString& image, QString* error)
{
    // An empty image is turned away without a message and without setting *error.
    if (image.isEmpty())
        return false;
    const QString totalMenu = Tr::instance()->totalMenu;
    QString& buffer = imageBuffer(taskType, firmware);
    auto refuse = [&](const QString& text) {
        emit message(text);
        if (error)
            *error = text;
        return false;
    };
    // Only an image of the buffer's own length is taken: a short one would
    // be read past its end, a longer one is not this controller's.
    if (image.size() != buffer.size() + CheckDigits)
        return refuse(totalMenu + QLatin1Char(' ')
                      + tr("image of %1 hex digits, expected %2: nothing changed")
                                .arg(image.size())
                                .arg(buffer.size() + CheckDigits));
    // The check code covers the header too, but only the part behind the header is copied, so the
    // buffer keeps its own first 32 digits.
    const QString body = image.left(image.size() - CheckDigits);
    // Hex letters may come in either case, so both sides are lowered before comparing.
    if (O_O::plcCheckCode(body).toLower() != image.right(CheckDigits).toLower())
        return refuse(totalMenu + Tr::instance()->checkCodeError);
    emit message(QStringLiteral("Successful get the Task") + QLatin1Char(' ') + totalMenu);

    // The whole body: a kept tail would go back to the next controller.
    buffer.replace(RunStopAt, body.size() - RunStopAt, body.mid(RunStopAt));
    const int s = taskType == 67 ? LargeShift : 0;
    const int n = taskType == 67 ? 65 : 21;

    // The list is not resized here: words beyond its length are ignored, so setTaskType() has to
    // have set the numbering before.
    for (int i = 0; i < n && i < taskDefault.size(); ++i)
        taskDefault[i] = menuWordDigit(buffer, RunStopAt + 4 * i) ? 1 : 0;
    // Sent before the other fields are decoded, so a directly connected slot should read only the
    // run/stop values.
    emit taskDefaultChanged();

    language = menuWordDigit(buffer, LanguageAt + s) == 0 ? 25 : 31;
    backlightMinutes = menuWordValue(buffer, LanguageAt + s + 4);

    inputFilter = menuWordDigit(buffer, FilterAt + s);
    // The limit is the last enum value, 14. A filler word "ffff" reads as 65535 and becomes 14
    // too.
    tempDisplayInSrc1 = qBound(0, menuWordValue(buffer, FilterAt + s + 4), int(R09));
    tempDisplayInSrc2 = qBound(0, menuWordValue(buffer, FilterAt + s + 8), int(R09));

    // Below 5.4 the field holds filler, not conversions.
    if (taskType == 67 && isV54(firmware)) {
        // The argument counts words, so 12 selects the second conversion. The digits 041201000200
        // become "04-12/0100-0200".
        auto conversion = [&buffer, s](int first) {
            const QString d = menuDigitsOf(buffer, ConversionAt + s + 4 * first, 12);
            return d.mid(0, 2) + QLatin1Char('-') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4, 4) + QLatin1Char('-')
                   + d.mid(8, 4);
        };
        analogConversion0 = conversion(0);
        analogConversion1 = conversion(12);
    }

    int at = Port1At + s;
    writeCmd1 = menuWordDigit(buffer, at) ? 1 : 0;
    // The whole word is read because index 10 is "000a", which menuWordDigit() would turn into 0.
    baudRateIndexToSerialPortInt(serialPort1, menuWordValue(buffer, at + 4));
    serialIndexToSerialPortInt(serialPort1, menuWordDigit(buffer, at + 8));
    deviceAddress1 = unsigned(menuWordValue(buffer, at + 12));
    touchScreenMode = menuWordDigit(buffer, at + 16) != 0;
    activeInterval1 = unsigned(menuWordValue(buffer, at + 20));
    // The encoder writes this word from the member; digits 3 to 9 are limited to 2, the last enum
    // value.
    remoteLink = qBound(0, menuWordDigit(buffer, at + 24), int(KV_Cloud));
    emit deviceAddressChanged(deviceAddress1);

    at = Port2At + s;
    writeCmd2 = menuWordDigit(buffer, at) ? 1 : 0;
    baudRateIndexToSerialPortInt(serialPort2, menuWordValue(buffer, at + 4));
    serialIndexToSerialPortInt(serialPort2, menuWordDigit(buffer, at + 8));
    deviceAddress2 = unsigned(menuWordValue(buffer, at + 12));
    activeInterval2 = unsigned(menuWordValue(buffer, at + 16));

    // The size test keeps the index valid if the list holds fewer than four axes; no entries are
    // added.
    for (int k = 0; k < 4 && k < pulseSettings.size(); ++k) {
        at = AxesAt + s + 60 * k;
        PulseSetting& p = pulseSettings[k];
        p.unit = menuWordDigit(buffer, at);
        p.subdivision = menuDigitsOf(buffer, at + 4, 5);
        // Five digits without a point, so "01000" becomes "010.00".
        const QString lap = menuDigitsOf(buffer, at + 24, 5);
        p.distancePerLap = lap.left(3) + QLatin1Char('.') + lap.mid(3);
        // Undoes the division by 100 and pads to four digits: word 10 gives "1000", word 5 gives
        // "0500".
        p.accelerationTime = QString::number(menuWordValue(buffer, at + 44) * 100).rightJustified(4, QLatin1Char('0'));
        p.powerOnHoming = menuWordDigit(buffer, at + 48);
        p.probeInput = menuWordValue(buffer, at + 52);
        p.homingSpeed = QString::number(menuWordValue(buffer, at + 56) * 1000).rightJustified(4, QLatin1Char('0'));
    }
    // The length starts 16 digits in, behind the four type words; its digits "010000" become
    // "0100.00".
    auto coder = [&buffer](int from, QString& type, QString& length) {
        type = menuDigitsOf(buffer, from, 4);
        const QString d = menuDigitsOf(buffer, from + 16, 6);
        length = d.left(4) + QLatin1Char('.') + d.mid(4);
    };
    coder(Coder1At + s, coder1Type, coder1Length);
    coder(Coder2At + s, coder2Type, coder2Length);

    // Called after the last field is stored, so no page is filled from a mix of old and new
    // values.
    refreshPages();
    return true;
}
