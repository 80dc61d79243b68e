#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

#include "O_OGlobal.h"

namespace {

void report(O_OTaskTableHost* host, const QString& message)
{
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
    record.runStopDefault = m_host && m_host->taskMenu ? m_host->taskMenu->runStopDefault(taskNumber) : 0;
    record.olderBase = olderBase;
    return record;
}

QString O_OTaskTableModel::encodeImage(const O_OTaskImageContext& record, bool skipEmpty)
{
    QStringList details;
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
    if (!decoded.checkCodeOk)
        return false;

    const QStringList& rows = decoded.rows;
    const int last = rows.size() - 1;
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
    // Steps recorded before the upload would replay rows that are gone.
    undoStack.clear();

    // Only these controllers keep the annotations the table can read back.
    const QVersionNumber version(record.firmware.majorVersion(), record.firmware.minorVersion());
    if (version >= QVersionNumber(5, 3) && version <= QVersionNumber(5, 6))
        stm32ANTToCentral(annotationDocument);
    emit hasTableChanged();
    return true;
}
