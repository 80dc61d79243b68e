/*
 * Builds the command frames sent to a controller and takes its replies apart, in free functions
 * that share no changing state. A frame gets its password before the check function runs, so the
 * code is computed over the final bytes; clockFrame ends in checkCodeFrame for the same reason. On
 * the reading side identityAnswered cuts one reply out of a stream and hands it to
 * parseIdentification, which derives the task type through taskTypeFor. The upload and annotation
 * helpers work on whatever buffer the caller holds.
 */
#include "O_OPlcProtocol.h"

#include "O_O.h"

#include <QJsonParseError>
#include <QStringList>
#include <QtEndian>

namespace O_OPlcProtocol {

QByteArray withPassword(QByteArray frame, const QString& password, int at)
{
    // 24 digits decode to exactly 12 bytes, so the frame keeps its length; any other count would
    // shift what follows. A frame too short for the area comes back unchanged.
    if (!password.isEmpty() && frame.size() >= at + passwordBytes)
        frame.replace(at, passwordBytes, QByteArray::fromHex(password.toLatin1()));
    return frame;
}

QByteArray checkCodeFrame(const QByteArray& frame, const QString& password)
{
    return O_O::byte_plcCheck(withPassword(frame, password, passwordAt));
}

QByteArray screenFrame(const QByteArray& frame, const QString& password)
{
    // The only controller frames checked by a CRC-16 instead of its own code.
    return O_O::byteCRC16(withPassword(frame, password, screenPasswordAt));
}

QByteArray clockFrame(const QDateTime& at, const QString& password)
{
    // The zeros fill the area that checkCodeFrame overwrites at byte 2, so the date must come
    // after them; with an empty password they stay.
    QByteArray frame = QByteArray::fromHex("E3DA") + QByteArray(passwordBytes, '\0');
    for (int value : {at.date().year(), at.date().month(), at.date().day(), at.time().hour(), at.time().minute(),
                      at.time().second()})
        frame.append(QByteArray::fromHex(O_O::LongtoHex(ulong(value)).toLatin1()));
    return checkCodeFrame(frame, password);
}

bool passwordFromEntries(const QString& first, const QString& second, QString* area)
{
    const QString entered = first + second;
    // Only the sum counts: entries of 5 and 7 characters pass as well as 6 and 6.
    if (entered.size() != passwordBytes)
        return false;
    QString digits;
    for (const QChar c : entered) {
        // A letter read as 0 would lock the controller with a password the
        // user never typed.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // '7' becomes "07", so twelve characters give the 24 digits that withPassword decodes to
        // twelve bytes of 0 to 9.
        digits += QLatin1Char('0') + c;
    }
    *area = digits;
    return true;
}

int taskTypeFor(const QVersionNumber& version, QChar letter)
{
    // The letter outranks the version: 4.9 with Y gives 67, 4.9 without it 23. A null version
    // sorts below 5.0 and gives 23 too.
    if (letter == QLatin1Char('Y'))
        return 67;
    return version < QVersionNumber(5, 0) ? 23 : 67;
}

int menuImageLength(const QVersionNumber& version)
{
    // Segments compare as numbers, so 5.10 is later than 5.4 and gets the longer image.
    return version < QVersionNumber(5, 4) ? menuImageSize : menuImageSizeV54;
}

int uploadImageLength(int number, int menuSlot, const QVersionNumber& version)
{
    return number == menuSlot ? menuImageLength(version) : taskImageSize;
}

const QByteArray& uploadImageHead()
{
    static const QByteArray head = QByteArray::fromHex("E1DA");
    return head;
}

void cutToUploadImage(QByteArray& buffer)
{
    const QByteArray& head = uploadImageHead();
    const int keep = head.size();
    if (buffer.size() <= keep)
        return;
    const int at = buffer.indexOf(head);
    // With a head at 7, seven bytes go. With none in ten bytes, eight go, and a trailing E1
    // survives to meet its DA in the next read.
    buffer.remove(0, at < 0 ? buffer.size() - keep : at);
}

bool parseIdentification(const QString& hex, const QVersionNumber& version, Identity* identity, bool rawLines)
{
    QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    const int nul = rawLines ? -1 : bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    QStringList lines;
    for (int at = 0; at < bytes.size();) {
        int end = bytes.indexOf("\r\n", at);
        if (end < 0)
            end = bytes.size();
        // Empty lines are not counted, while a last line without CR LF is.
        if (end > at)
            lines.append(QString::fromLatin1(bytes.mid(at, end - at)));
        at = end + 2;
    }
    if (lines.size() != 4)
        return false;
    // Starts from the caller's values, so a field whose line is absent keeps what it had.
    Identity found = *identity;
    found.version = version;
    // Cut from the hex text, not from the lines, because the truncation at a zero byte may have
    // shortened them. This relies on the reply ending in CR LF: of 100 digits, 72 to 95 are the
    // identifier.
    found.uniqueId = hex.mid(hex.size() - 4 - 24, 24).toUpper();
    for (const QString& line : lines) {
        const QString value = line.section(QLatin1Char(':'), 1, 1);
        if (line.contains(QLatin1String("Model:"))) {
            found.isPlc = value.toUpper() == QLatin1String("PLC");
            found.model = found.isPlc ? QStringLiteral("PLC") : value;
        } else if (line.contains(QLatin1String("Type:"))) {
            found.type = value.toUpper() == QLatin1String("PLC") ? QStringLiteral("PLC") : value;
        } else if (line.contains(QLatin1String("Ver:"))) {
            QString versionText = value;
            const QChar last = versionText.isEmpty() ? QChar() : versionText.back();
            QChar letter;
            // "5.4Y" splits into letter Y and text "5.4", giving version 5.4 and task type 67.
            // Without a "." the task type follows from the version passed in.
            if (!versionText.isEmpty() && !last.isDigit()) {
                letter = last;
                versionText.chop(1);
            }
            found.versionText = versionText;
            if (versionText.contains(QLatin1Char('.'))) {
                const QStringList parts = versionText.split(QLatin1Char('.'));
                found.version = QVersionNumber(int(parts.at(0).toUInt()), int(parts.at(1).toUInt()));
            }
            found.taskType = taskTypeFor(found.version, letter);
        }
    }
    *identity = found;
    return true;
}

QString identityAnswered(const QByteArray& received)
{
    // "Model:", "Type:" and "Ver:" lines and the identifier, each closed by
    // CR LF; a dialler may send anything before it.
    constexpr int lines = 4;
    const int start = received.indexOf("Model:");
    if (start < 0)
        return QString();
    int end = start;
    // Each pass needs one more CR LF; after the fourth, end lies just past the reply, and later
    // bytes are ignored.
    for (int line = 0; line < lines; ++line) {
        end = received.indexOf("\r\n", end);
        if (end < 0)
            return QString();
        end += 2;
    }
    const QByteArray reply = received.mid(start, end - start);
    Identity identity;
    if (!parseIdentification(QString::fromLatin1(reply.toHex()), QVersionNumber(), &identity, true))
        return QString();
    // The version as the controller gives it, its generation letter with it.
    QString version;
    // The parser strips the letter from versionText, so the line is read again here; trimmed()
    // removes the CR that splitting at LF leaves.
    for (const QByteArray& line : reply.split('\n')) {
        if (line.startsWith("Ver:"))
            version = QString::fromLatin1(line.mid(4)).trimmed();
    }
    QStringList parts = {identity.model, identity.type, version};
    parts.removeAll(QString());
    // A whole reply with no values still gives "?", since an empty result means that no
    // identification has been recognised.
    return parts.isEmpty() ? QStringLiteral("?") : parts.join(QLatin1Char(' '));
}

QList<QByteArray> userDataPages(const QByteArray& block)
{
    QList<QByteArray> pages;
    if (block.isEmpty() || block.size() > userDataLimit)
        return pages;
    // 500 bytes give pages of 240, 240 and 20. The page size is even, so only the last page can
    // need padding.
    for (int at = 0; at < block.size(); at += userDataPage) {
        QByteArray page = block.mid(at, userDataPage);
        if (page.size() % 2)
            page.append('\0');
        pages.append(page);
    }
    return pages;
}

bool readAnnotations(const QByteArray& block, QJsonDocument* document)
{
    *document = QJsonDocument();
    // The block is Qt's compressed form: a big-endian length word, then a
    // zlib stream. A zero length is a compressed empty text. A length no
    // stream of this size can give (zlib expands at most 1032 times) is a
    // damaged block; qUncompress would reserve it before failing.
    constexpr quint32 zlibMostExpansion = 1032;
    const quint32 declared = block.size() < 4 ? 0 : qFromBigEndian<quint32>(block.constData());
    if (declared == 0)
        return true;
    // For a block of 100 bytes, a declared 200000 gives 193 and is refused, while 100000 gives 96
    // and goes on to qUncompress.
    if (declared / zlibMostExpansion > quint32(block.size()))
        return false;
    QByteArray text = qUncompress(block);
    if (text.isEmpty())
        return false;
    text = text.trimmed();
    if (text.isEmpty())
        return true;
    // The order matters, as each step corrects quotes set by an earlier one. {a:{b:c},d:e} becomes
    // {"a":{"b":"c},d":"e} after the third replacement and {"a":{"b":"c"},"d":"e} after the last.
    text.replace("{", "{\"");
    text.replace(":", "\":\"");
    text.replace(":\"{", ":{");
    text.replace(",", "\",\"");
    text.replace("}\",", "},");
    text.replace("},\"{", "},{");
    text.replace("},", "\"},");
    // No comma follows the final value, so no replacement closed it: its quote goes before the
    // first brace after the last quote.
    const int lastQuote = text.lastIndexOf('"');
    const int brace = text.indexOf('}', qMax(lastQuote, 0));
    if (brace >= 0)
        text.insert(brace, '"');
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject())
        return false;
    *document = parsed;
    return true;
}

} // namespace O_OPlcProtocol
