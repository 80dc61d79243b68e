/*
 * Translates a task between the table's detail texts and the hex image exchanged with the
 * controller. Encoding writes a header, asks a slot encoder for the words of each command row and
 * pads the rest with zero slots; decoding tests the check code first and then turns slots back
 * into texts until one cannot be read. The task class, derived from numbering and task number,
 * decides which commands fit and which decoder is used. Both directions take their surroundings
 * from the context record and report problems as messages in the result.
 */
#include "O_OTaskImageCodec.h"

#include "O_O.h"
#include "O_OCommandTableModel.h"
#include "O_OCommandVocabulary.h"
#include "O_OTaskImageSlots.h"
#include "Tr.h"

#include <QCoreApplication>

namespace {

QString twoDigits(int task)
{
    return O_O::doubleLimitToQString(65, 0, 2, 0, task);
}

// Builds the task prefix, the message and the offending detail text in angle brackets.
QString rowMessage(int task, const QString& message, const QString& detail)
{
    return O_OTaskImageCodec::taskPrefix(task) + QLatin1Char(' ') + message + QLatin1Char('<') + detail
           + QLatin1Char('>');
}

// Parses a slot of 68 hex digits; false when it is short or not hex.
bool readSlot(const QString& text, O_OTaskImageSlots::Slot& slot)
{
    // A slice past the end of a short image comes out shorter than 68 digits and is refused here.
    if (text.size() != O_OTaskImageCodec::SlotDigits)
        return false;
    for (int k = 0; k < O_OTaskImageCodec::SlotWords; ++k) {
        const QString digits = text.mid(4 * k, 4);
        bool ok = false;
        const uint value = digits.toUInt(&ok, 16);
        // toUInt accepts a leading sign, so "+12A" would otherwise pass as a hex word.
        if (!ok || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
            return false;
        slot.text << digits;
        slot.value << quint16(value);
    }
    return true;
}

} // namespace

// Sorts a task number into its class; the order of the tests matters, as each relies on the
// earlier ones. Under numbering 67, tasks below 60 are ordinary, 60 to 62 scan, 63 system time, 64
// dater, 65 shortcut and higher ones menu tasks. Under any other numbering the same steps fall at
// 18, 19, 20 and 21.
O_OTaskImageCodec::TaskClass O_OTaskImageCodec::taskClass(int numbering, int task)
{
    if (task < firstScanTask(numbering))
        return Ordinary;
    if (numbering == 67) {
        if (task <= 62)
            return ScanTask;
        if (task == 63)
            return SystemTime;
    } else {
        if (task == 18)
            return ScanTask;
        if (task == 19)
            return SystemTime;
    }
    if (task == daterTask(numbering))
        return DaterTask;
    if (task == shortcutTask(numbering))
        return ShortcutTask;
    return MenuTask;
}

QString O_OTaskImageCodec::taskPrefix(int task)
{
    return Tr::instance()->task + twoDigits(task);
}

// Checks all rows before giving up, so one call reports every faulty row it finds. The image stays
// empty unless all rows pass and the commands fit into 180 slots.
O_OTaskImageCodec::Encoded O_OTaskImageCodec::encode(const QStringList& details,
                                                     const O_OTaskImageContext& context, bool skipEmpty)
{
    Encoded result;
    if (skipEmpty && details.size() < 2)
        return result;

    // Held for the whole loop, so all rows are matched against the same vocabulary.
    const QSharedPointer<const O_OCommandVocabulary> words = O_OCommandVocabulary::current();
    const O_OTaskImageSlots::Context slotContext{context, taskClass(context.numbering, context.task)};
    auto fault = [&result](int row, const QString& message) {
        result.faultyRows << row;
        result.messages << message;
    };

    // Fourteen fixed bytes, then the run/stop default as byte 14 and the task number as byte 15,
    // counted from zero. The mask keeps each to one byte, and so the header to 32 digits.
    QString image = QStringLiteral("EDDA000000000000000000000000")
                    + O_O::LongtoHex(static_cast<unsigned long>(context.runStopDefault & 0xFF)).right(2)
                    + O_O::LongtoHex(static_cast<unsigned long>(context.task & 0xFF)).right(2);
    int usedSlots = 0;
    const int last = details.size() - 1;
    for (int j = 0; j <= last; ++j) {
        const QString& detail = details.at(j);
        const int name = O_OCommandTableModel::nameToKind(*words, detail);
        // A text that is merely a command's name has no settings yet. The test comes before the
        // last row is skipped, so a bare name there is reported as well.
        if (name >= O_OCommandTableModel::Delay && name <= O_OCommandTableModel::History) {
            fault(j, rowMessage(context.task, O_OTaskImageSlots::word("Uninitialized command"), detail));
            continue;
        }
        // The last row and empty lines use no slot, so later commands close up: with row 1 empty,
        // row 2 goes into slot 1.
        if (j == last || name == O_OCommandTableModel::EmptyLine)
            continue;

        O_OTaskImageSlots::Row row;
        // Keeps the table row, which can be higher than the slot number once empty lines were
        // skipped.
        row.index = j;
        // Shortcut rows hold variables, not commands, so they bypass the kind lookup and the class
        // check.
        if (slotContext.taskClass == ShortcutTask) {
            O_OTaskImageSlots::encodeShortcutVariable(detail, slotContext, row);
        } else {
            const int kind = O_OCommandTableModel::detailToKind(*words, detail);
            if (kind <= O_OCommandTableModel::Undefined || kind > O_OCommandTableModel::End) {
                fault(j, rowMessage(context.task, O_OTaskImageSlots::word("Unrecognized  command"), detail));
                continue;
            }
            if (!O_OTaskImageSlots::kindFits(slotContext.taskClass, kind)) {
                fault(j, rowMessage(context.task, O_OTaskImageSlots::word("Command not allowed in this task"), detail));
                continue;
            }
            // A kind without an encoder leaves the words empty, and the size check below then
            // reports the row.
            if (const O_OTaskImageSlots::Encoder encoder = O_OTaskImageSlots::encoderFor(kind))
                encoder(detail, slotContext, row);
        }
        // An encoder signals failure through the message, which is passed on as it stands.
        if (!row.message.isEmpty()) {
            fault(j, row.message);
            continue;
        }
        // A row that cannot fill its slot (a missing action word, an End text
        // above the last row, a kind written by no slot) would shift every
        // later slot: it is reported here rather than sent.
        if (row.words.size() != SlotWords || row.words.join(QString()).size() != SlotDigits) {
            fault(j, rowMessage(context.task, O_OTaskImageSlots::word("Incomplete command"), detail));
            continue;
        }
        image += row.words.join(QString());
        ++usedSlots;
    }
    // One faulty row or more than 180 used slots leaves the image empty, so a partial task is
    // never handed out.
    if (!result.faultyRows.isEmpty() || usedSlots > SlotCount)
        return result;
    // Fills up to the fixed length: with 2 commands, 178 slots of 68 zeros follow.
    const QString freeSlot = QStringLiteral("0000").repeated(SlotWords);
    for (; usedSlots < SlotCount; ++usedSlots)
        image += freeSlot;
    // A last check on the total of 32 + 180 * 68 = 12272 digits.
    if (image.size() == ImageDigits)
        result.image = image;
    return result;
}

// Reads the task number even when the check code is wrong, so that the error message can name the
// task. In that case no rows are returned, and the caller has to look at checkCodeOk before
// replacing its table.
O_OTaskImageCodec::Decoded O_OTaskImageCodec::decode(const QString& image, const O_OTaskImageContext& context)
{
    Decoded result;
    bool ok = false;
    // Byte 14 is the task's run/stop default and byte 15 its number; read
    // together they would name task 65 for every task that runs at power-up.
    result.taskNumber = qBound(0, int(image.mid(30, 2).toUInt(&ok, 16)), 65);

    // The lower bound keeps the length from going negative for an image under 4 digits. A full
    // upload has 12276 digits, of which 12272 are body.
    const QString body = image.left(qMax(0, image.size() - CheckDigits));
    const QString check = image.right(CheckDigits);
    // The controller may send either case; both name the same bytes.
    result.checkCodeOk = image.size() > CheckDigits
                         && O_O::plcCheckCode(body).compare(check, Qt::CaseInsensitive) == 0;
    if (!result.checkCodeOk) {
        result.messages << Tr::instance()->task + QLatin1Char(':') + twoDigits(result.taskNumber)
                               + QLatin1Char(' ') + Tr::instance()->checkCodeError;
        return result;
    }
    result.messages << O_OTaskImageSlots::word("Successful get the Task") + QLatin1Char(':') + twoDigits(result.taskNumber);

    const QSharedPointer<const O_OCommandVocabulary> words = O_OCommandVocabulary::current();
    const O_OTaskImageSlots::Context slotContext{context, taskClass(context.numbering, context.task)};
    // Brings the digits to one case, so slot decoders get the same text whichever case was sent.
    const QString usedSlots = body.mid(HeaderDigits, SlotCount * SlotDigits).toLower();
    for (int i = 0; i < SlotCount; ++i) {
        O_OTaskImageSlots::Slot slot;
        if (!readSlot(usedSlots.mid(i * SlotDigits, SlotDigits), slot))
            break;
        // The first word of the slot, together with the task class, selects the decoder.
        const O_OTaskImageSlots::Decoder decoder = O_OTaskImageSlots::decoderFor(slotContext.taskClass, slot.value[0]);
        const QString text = decoder ? decoder(slot, slotContext) : QString();
        // The first slot without a decoder or without a text ends the task; slots after it are not
        // read.
        if (text.isEmpty())
            break;
        result.rows << text;
    }
    // The table holds 180 rows with its End row; a full image's last command
    // has no place, and showing it as the End row would lose it on the next
    // download. The user is told instead.
    if (result.rows.size() >= SlotCount) {
        const QString dropped = result.rows.takeLast();
        // Counted as well as reported, so a caller can notice the loss without reading messages.
        ++result.commandsLost;
        result.messages << rowMessage(context.task, O_OTaskImageSlots::word("The table cannot hold this command"), dropped);
    }
    // The End row is added here, so an image with a good check code gives at least one row and at
    // most 180.
    result.rows << words->display.value(O_OCommandTableModel::End);
    return result;
}

// Ignores spaces and case: "b 3" passes as "B3". The size is tested first, which keeps the two
// character reads in range.
bool O_OTaskImageCodec::isABCDE(QString text)
{
    text.remove(QLatin1Char(' '));
    text = text.toUpper();
    return text.size() == 2 && QStringLiteral("ABCDE").contains(text.at(0)) && text.at(1).isDigit();
}

// Adds ten per letter step and the last digit to the base: "B3" with base 16 gives 16 + 3 + 10 =
// 29, written in hex. A letter outside A to E or a last character that is no digit counts as 0, so
// callers wanting strict input test isABCDE first.
QString O_OTaskImageCodec::ABCDE2stm32(QString text, int base)
{
    text.remove(QLatin1Char(' '));
    text = text.toUpper();
    const int step = text.isEmpty() ? 0 : qMax(0, int(QStringLiteral("ABCDE").indexOf(text.at(0))));
    const int units = text.isEmpty() ? 0 : qMax(0, text.at(text.size() - 1).digitValue());
    return O_O::LongtoHex(static_cast<unsigned long>(base + units + 10 * step));
}

// Covers 0 to 49: 13 gives "B3" and 49 gives "E9", while values outside give an empty text.
QString O_OTaskImageCodec::int2ABCDE(int value)
{
    if (value < 0 || value / 10 > 4)
        return QString();
    return QString(QLatin1Char(char('A' + value / 10))) + QString::number(value % 10);
}

QVersionNumber O_OTaskImageCodec::commandVersion(const QString& detail)
{
    const QSharedPointer<const O_OCommandVocabulary> words = O_OCommandVocabulary::current();
    if (O_OCommandTableModel::detailToKind(*words, detail) != O_OCommandTableModel::Counter)
        return QVersionNumber();
    // The new counter form has an equals sign as its fourth character; a shorter text or another
    // character there means the old form.
    if (detail.size() < 4 || detail.at(3) != QLatin1Char('='))
        return O_OFirmwareGate::oldCounterCommand();
    const Tr* tr = Tr::instance();
    // The speed names are compared in Tr's wording, so the detail text has to be in the same
    // language.
    if (detail.contains(tr->revSpeed) || detail.contains(tr->revolveSpeed) || detail.contains(QLatin1String("Ai"))
        || detail.contains(QLatin1String("NTC")))
        return O_OFirmwareGate::counterSources();
    return O_OFirmwareGate::newCounter();
}

bool O_OTaskImageCodec::versionAccepts(const QVersionNumber& firmware, const QVersionNumber& required, int kind)
{
    if (required.segmentCount() == 0)
        return false;
    if (kind != O_OCommandTableModel::Counter)
        return true;
    // The decoder renders the old form below 5.1, so a controller's own
    // lines go back to it unchanged.
    if (required < O_OFirmwareGate::newCounter())
        return firmware < O_OFirmwareGate::newCounter();
    // A counter line that needs 5.3 is refused at 5.2, while one that needs 5.1 passes.
    return firmware >= required;
}
