// The text forms of a task table: program-file rows, the annotation text
// stored in the controller, and annotations read back from it.

#include "O_OTaskTableModel.h"

#include "O_OCommandVocabulary.h"

#include <QJsonValue>
#include <QTableWidgetItem>

namespace {

// The stored annotation text is a brace-and-colon form that the read-back
// parses without escapes. Characters of that form inside an annotation are
// stored as their full-width look-alikes, so every task's annotations still
// come back, and the note reads the same to the user.
QString storedAnnotation(QString text)
{
    text.replace(QLatin1Char(','), QChar(0xFF0C));
    text.replace(QLatin1Char(':'), QChar(0xFF1A));
    text.replace(QLatin1Char('{'), QChar(0xFF5B));
    text.replace(QLatin1Char('}'), QChar(0xFF5D));
    return text;
}

} // namespace

QString O_OTaskTableModel::centralToFile() const
{
    const auto words = O_OCommandVocabulary::current();
    const bool shortcutTask = isShortcutVariableTask();
    const int last = rowCount() - 1;
    QString file;
    for (int r = 0; r <= last; ++r) {
        const QTableWidgetItem* header = verticalHeaderItem(r);
        file += (header ? header->text() : QString()) + QLatin1Char('\t');
        const QString detail = text(r, Explain);
        const AttributeType kind = shortcutTask ? ShortcutVariable : compatibleKind(*words, detail);
        // A row the vocabulary does not know (a text from another language)
        // keeps its text; only the kind's old name is left empty.
        QString oldName;
        if (r == last)
            oldName = words->oldName.at(End);
        else if (kind != Undefined)
            oldName = words->oldName.at(kind);
        file += oldName + QLatin1Char('\t') + detail + QLatin1Char('\t') + text(r, Annotation)
                + QLatin1Char('\n');
    }
    return file;
}

void O_OTaskTableModel::fileToCentral(const QList<Pair>& rows, bool task67)
{
    if (rows.isEmpty()) {
        initRow();
        return;
    }
    const int last = rows.size() - 1;
    setRowCount(0);
    setRowCount(rows.size());
    for (int r = 0; r <= last; ++r) {
        writeText(r, Command, r == last ? attributeTypeEnumToCommand(End)
                                        : explainToCmd(taskNumber, rows.at(r).first, task67));
        writeText(r, Explain, rows.at(r).first);
        writeText(r, Annotation, rows.at(r).second);
    }
    setDataChanged(0, 0, last, columnCount() - 1, {QuickType, Qt::DisplayRole});
    modifyVerticalHeader();
    // Steps recorded before the file was read would replay rows that are gone.
    undoStack.clear();
}

QString O_OTaskTableModel::combineAnnotation() const
{
    QString combined = QString::number(taskNumber) + QStringLiteral(":{");
    bool found = false;
    for (int r = 0; r < rowCount(); ++r) {
        const QString a = text(r, Annotation).trimmed();
        if (a.isEmpty())
            continue;
        combined += QString::number(r) + QLatin1Char(':') + storedAnnotation(a) + QLatin1Char(',');
        found = true;
    }
    if (combined.endsWith(QLatin1Char(',')))
        combined.chop(1);
    combined += QLatin1Char('}');
    return found ? combined : QString();
}

void O_OTaskTableModel::stm32ANTToCentral(const QJsonObject& annotationDocument)
{
    if (annotationDocument.isEmpty())
        return;
    const QJsonValue ant = annotationDocument.value(QStringLiteral("ANT"));
    if (!ant.isObject() || ant.toObject().isEmpty())
        return;
    const QJsonValue task = ant.toObject().value(QString::number(taskNumber));
    if (!task.isObject() || task.toObject().isEmpty())
        return;
    const QJsonObject rows = task.toObject();
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        bool isNumber = false;
        const int row = it.key().toInt(&isNumber);
        // A key that is no number names no row; it must not land on row 0.
        if (!isNumber || row < 0 || row >= rowCount())
            continue;
        setDataAndEmit(row, Annotation, it.value().toVariant().toString(), Qt::DisplayRole);
    }
}
