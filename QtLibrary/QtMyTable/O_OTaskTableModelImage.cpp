/*
 * Turns the rows of a task table into the controller's image text and back. Both directions first
 * build an imageContext(), which holds what the codec needs besides the rows. Encoding hands the
 * Explain texts to O_OTaskImageCodec and marks the rows it faults; decoding lets the codec check
 * the image before the table is rebuilt from the result. Messages of both directions leave through
 * report().
 */
#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

#include "O_ODeviceBase.h"
#include "O_OGlobal.h"

#include <QThread>

namespace {

void report(O_OTaskTableHost* host, const QString& message)
{
    // Without a host the message goes to the log. The fixed "%s" format keeps percent signs in a
    // message from being read as format directives.
    if (host)
        emit host->modeMessage(message);
    else
        qWarning("%s", qPrintable(message));
}

} // namespace

O_OTaskImageContext O_OTaskTableModel::imageContext(const QVersionNumber& firmware, const QString& typeText,
                                                    bool olderBase) const
{
    O_OTaskImageContext record;
    record.numbering = m_host ? m_host->taskType() : 67;
    record.task = taskNumber;
    record.firmware = firmware;
    record.typeText = typeText;
    const O_OTaskMenu* menu = m_host ? m_host->taskMenu.data() : nullptr;
    // The shortcut-variable task has no run/stop entry under either
    // numbering (the list ends at 64, or at 20 under numbering 23).
    const bool hasEntry = taskNumber != O_OTaskImageCodec::shortcutTask(record.numbering);
    record.runStopDefault = menu && hasEntry ? menu->runStopDefault(taskNumber) : 0;
    // The shorter of the two lists ends the loop, and a missing menu ends it at once; axes not
    // reached keep the record's initial units.
    for (int axis = 0; menu && axis < int(record.pulseUnits.size()) && axis < menu->pulseSettings.size(); ++axis)
        record.pulseUnits[axis] = menu->pulseSettings.at(axis).unit;
    record.olderBase = olderBase;
    return record;
}

QString O_OTaskTableModel::encodeFor(const QVersionNumber& firmware, const QString& typeText, bool olderBase,
                                     bool skipEmpty)
{
    // Encoding reads the cells and sets error marks on them, so it is confined to the thread the
    // table lives in. A refused call gives an empty string.
    if (QThread::currentThread() != thread()) {
        qWarning("task %d: image refused, asked outside the table's thread", taskNumber);
        return QString();
    }
    return encodeImage(imageContext(firmware, typeText, olderBase), skipEmpty);
}

QString O_OTaskTableModel::centralToStm32(O_ODeviceBase* device, bool flag)
{
    if (!device)
        return encodeFor(QVersionNumber(3, 2), QString(), true, flag);
    return encodeFor(device->version, device->type, true, flag);
}

void O_OTaskTableModel::stm32ToCentral(O_ODeviceBase* device, QString& image)
{
    // The older devices live in this table's thread: the image is decoded
    // here, with what the controller said of itself.
    const QVersionNumber firmware = device ? device->version : QVersionNumber(3, 2);
    const QString typeText = device ? device->type : QString();
    applyImage(image, imageContext(firmware, typeText, true));
}

bool O_OTaskTableModel::judgeVersion(const QVersionNumber& firmware, const QVersionNumber& required,
                                     O_OCommandTableModel::AttributeType kind)
{
    return O_OTaskImageCodec::versionAccepts(firmware, required, kind);
}

bool O_OTaskTableModel::judgeVersion(const QVersionNumber& firmware, const QString& text)
{
    return O_OTaskImageCodec::versionAccepts(firmware, O_OTaskImageCodec::commandVersion(text),
                                             analysisCommandAttributeType(text));
}

QString O_OTaskTableModel::encodeImage(const O_OTaskImageContext& record, bool skipEmpty)
{
    QStringList details;
    // Every row goes in, the closing one too, in table order, so the codec's faulty row numbers
    // can be used as table rows below.
    for (int r = 0; r < rowCount(); ++r)
        details << text(r, Explain);
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode(details, record, skipEmpty);
    for (int i = 0; i < encoded.faultyRows.size(); ++i) {
        setIsError(encoded.faultyRows.at(i), true);
        report(m_host, encoded.messages.value(i));
    }
    O_ODEBUG << "task" << record.task << "image bytes" << encoded.image.size() / 2;
    return encoded.image;
}

bool O_OTaskTableModel::applyImage(const QString& image, const O_OTaskImageContext& record,
                                   const QJsonObject& annotationDocument)
{
    const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(image, record);
    for (const QString& message : decoded.messages)
        report(m_host, message);
    // A failed check code leaves before the first change, so the table keeps its rows and undo
    // steps; the codec's messages have been reported by then.
    if (!decoded.checkCodeOk)
        return false;

    const QStringList& rows = decoded.rows;
    const int last = rows.size() - 1;
    // Going through zero rows drops the old rows whole, so none of their annotations or error
    // marks show up beside the new commands.
    setRowCount(0);
    setRowCount(rows.size());
    for (int r = 0; r < last; ++r) {
        writeText(r, Command, explainToCmd(taskNumber, rows.at(r), record.numbering == 67));
        writeText(r, Explain, rows.at(r));
    }
    writeText(last, Command, attributeTypeEnumToCommand(End));
    writeText(last, Explain, rows.at(last));
    setDataChanged(0, 0, rowCount() - 1, columnCount() - 1, {QuickType, Qt::DisplayRole});
    modifyVerticalHeader();
    // The table keeps 179 commands and its End row: the row limit tells the
    // user that the controller's last command was left out.
    if (decoded.commandsLost > 0)
        emit cannotExceed180Line();
    // Steps recorded before the upload would replay rows that are gone.
    undoStack.clear();

    // Only these controllers keep the annotations the table can read back.
    const QVersionNumber version(record.firmware.majorVersion(), record.firmware.minorVersion());
    // Only major and minor take part: 5.6.2 is compared as 5.6 and accepted, whereas the full
    // number would rank above 5.6 and be refused.
    if (version >= QVersionNumber(5, 3) && version <= QVersionNumber(5, 6))
        stm32ANTToCentral(annotationDocument);
    emit hasTableChanged();
    return true;
}
