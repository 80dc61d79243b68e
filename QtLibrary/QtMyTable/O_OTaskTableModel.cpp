/*
 * Keeps a task's command lines in three columns with the End row last, and turns user edits into
 * undo steps. Entered text is first cleared of field breaks, then checked against the row limit or
 * the line's kind, and only then pushed on the stack, several steps bundled in a macro so that one
 * undo reverts them together. After rows come or go, modifyVerticalHeader() renumbers them and
 * enforces the limit. Wholesale rewrites write the cells directly and clear the undo stack
 * instead. Messages and undo availability reach the page through the host, which may be absent.
 */
#include "O_OTaskTableModel.h"

#include "O_OCommandVocabulary.h"
#include "O_OTaskTableCommand.h"
#include "O_OTaskTableHost.h"
#include "Tr.h"

#include <QItemSelectionModel>
#include <QTableWidgetItem>
#include <QTimer>

namespace {

// A TAB or a line end inside a command text or a note would cut the field
// or split the row of the program file: each becomes a blank.
bool blankFieldBreaks(QString& text)
{
    bool changed = false;
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // One blank per character, so the length stays the same and a CR LF pair becomes two
            // blanks.
            c = QLatin1Char(' ');
            changed = true;
        }
    }
    return changed;
}

} // namespace

bool O_OTaskTableModel::blankBreaks(QString& detail, QString& annotation)
{
    // Both fields are treated before the test; joining the calls with || would leave the note
    // untouched whenever the text had a break.
    const bool inDetail = blankFieldBreaks(detail);
    const bool inNote = blankFieldBreaks(annotation);
    if (!inDetail && !inNote)
        return false;
    if (m_host)
        emit m_host->modeMessage(tr("Tabs and line breaks in a command or a note are replaced by blanks"));
    return true;
}

O_OTaskTableModel::O_OTaskTableModel(QObject* parent)
    : O_OCommandTableModel(parent)
{
    setColumnCount(3);
    setHorizontalHeaderItem(Command, new QTableWidgetItem(tr("Command")));
    setHorizontalHeaderItem(Explain, new QTableWidgetItem(tr("Explain in detail")));
    setHorizontalHeaderItem(Annotation, new QTableWidgetItem(tr("User Annotation")));
    initRow();

    setItemSelectionModel(itemSelectionModel);
    connect(this, &O_OTaskTableModel::cannotExceed180Line, this, &O_OTaskTableModel::showRowLimitMessage);

    // Starting a running QTimer begins its 30 ms anew, so quick successive edits of a definition
    // put off the update of the other tasks until typing pauses.
    propagationTimer = new QTimer(this);
    propagationTimer->setInterval(30);
    connect(propagationTimer, &QTimer::timeout, this, &O_OTaskTableModel::shortcutVariableToOther,
            Qt::UniqueConnection);
}

O_OTaskTableModel::~O_OTaskTableModel() = default;

// The connections are remembered so that a second call can cut them first; otherwise the former
// host would go on receiving this table's signals, and the same host set twice would get each one
// double. A null host just unties the table.
void O_OTaskTableModel::setHost(O_OTaskTableHost* host)
{
    for (const auto& c : qAsConst(m_hostConnections))
        disconnect(c);
    m_hostConnections.clear();
    m_host = host;
    if (!host)
        return;
    m_hostConnections << connect(this, &O_OTaskTableModel::hasTableChanged, host,
                                 &O_OTaskTableHost::hasTableChanged)
                      << connect(&undoStack, &QUndoStack::canUndoChanged, host,
                                 &O_OTaskTableHost::canUndoChanged)
                      << connect(&undoStack, &QUndoStack::canRedoChanged, host,
                                 &O_OTaskTableHost::canRedoChanged);
}

O_OTaskTableHost* O_OTaskTableModel::host() const
{
    return m_host;
}

// False without a host, since the number of that task depends on the numbering the host holds.
bool O_OTaskTableModel::isShortcutVariableTask() const
{
    return m_host && taskNumber == m_host->shortcutVariableTask();
}

bool O_OTaskTableModel::get_isError() const
{
    return isError;
}

void O_OTaskTableModel::set_isError(bool isError)
{
    if (this->isError == isError)
        return;
    this->isError = isError;
    emit isErrorChanged();
}

bool O_OTaskTableModel::get_isSearched() const
{
    return isSearched;
}

void O_OTaskTableModel::set_isSearched(bool isSearched)
{
    if (this->isSearched == isSearched)
        return;
    this->isSearched = isSearched;
    emit isSearchedChanged();
}

QString O_OTaskTableModel::text(int row, int column) const
{
    return data(row, column, Qt::DisplayRole).toString();
}

// Leaves no undo step, unlike stackSetData(); the rewrites that use it clear the history
// afterwards.
void O_OTaskTableModel::writeText(int row, int column, const QString& text)
{
    setData(row, column, int(Text), QuickType);
    setData(row, column, text, Qt::DisplayRole);
}

void O_OTaskTableModel::initRow()
{
    // Going through zero rows discards the old cells, so no text, note or mark of a former first
    // row survives in the new End row.
    setRowCount(0);
    setRowCount(1);
    verticalHeaderItem(0)->setText(QStringLiteral("0"));
    writeText(0, Command, attributeTypeEnumToCommand(End));
    writeText(0, Explain, attributeTypeEnumToString(End));
    setDataChanged(0, 0, 0, 1, {});
    emit headerDataChanged(Qt::Vertical, 0, 0);
    // Steps recorded before the rewrite would replay rows that are gone.
    undoStack.clear();
}

void O_OTaskTableModel::clearExcludeEnd()
{
    const int n = rowCount();
    if (n < 1)
        return;
    // The End row is copied to the top before the table is cut to one row, as the cut drops the
    // original. With 5 rows, row 4 is copied into row 0 and rows 1 to 4 go.
    setItemText(0, Command, text(n - 1, Command));
    setItemText(0, Explain, text(n - 1, Explain));
    setItemText(0, Annotation, QString());
    setRowCount(1);
    undoStack.clear();
}

void O_OTaskTableModel::copyFrom(O_OTaskTableModel* other)
{
    // Copying a table onto itself would lose everything, because the rows are dropped before the
    // source is read.
    if (!other || other == this)
        return;
    setRowCount(0);
    setRowCount(other->rowCount());
    const int columns = qMin(columnCount(), other->columnCount());
    for (int r = 0; r < other->rowCount(); ++r) {
        for (int c = 0; c < columns; ++c)
            writeText(r, c, other->text(r, c));
    }
    setDataChanged(0, 0, rowCount() - 1, columnCount() - 1, {QuickType, Qt::DisplayRole});
    undoStack.clear();
}

// Numbers the rows that have a detail text, starting at 0, and skips the others, so a row's number
// can be smaller than its index. The count kept in numberedRowCount is what addCommand() checks
// the limit against, so this must run after rows are added or removed.
void O_OTaskTableModel::modifyVerticalHeader()
{
    int n = 0;
    int row179 = -1;
    for (int r = 0; r < rowCount(); ++r) {
        if (text(r, Explain).isEmpty())
            continue;
        // Remembers the index of the row numbered 179, which differs from 179 when blank rows lie
        // above it.
        if (n == MaxNumberedRows - 1)
            row179 = r;
        verticalHeaderItem(r)->setText(QString::number(n));
        ++n;
    }
    numberedRowCount = n;
    if (n > MaxNumberedRows) {
        emit cannotExceed180Line();
        // Everything from the row numbered 179 up to the End row goes, so
        // the End row takes number 179.
        const int last = rowCount() - 1;
        // With 182 numbered rows and no blanks, row179 is 179 and last is 181: two rows go and the
        // End row moves up to index 179.
        if (row179 >= 0 && row179 < last)
            removeRows(row179, last - row179);
        numberedRowCount = MaxNumberedRows;
        verticalHeaderItem(rowCount() - 1)->setText(QString::number(MaxNumberedRows - 1));
    }
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    refreshErrorFlag();
}

void O_OTaskTableModel::showRowLimitMessage()
{
    const Tr* words = Tr::instance();
    const QString message = words->task + QString::number(taskNumber) + QLatin1Char(':')
                            + words->cannotExceed180Line;
    if (m_host)
        emit m_host->rowLimitMessage(message);
    else
        qWarning("%s", qPrintable(message));
}

void O_OTaskTableModel::currentRowChangedSlot(const QModelIndex& current, const QModelIndex& previous)
{
    // A lost current row is reported even while row signals are off, so the panel doesn't keep
    // showing a line that is gone.
    if (!current.isValid()) {
        if (m_host)
            emit m_host->currentRowCleared();
        return;
    }
    if (!rowSignalsEnabled)
        return;
    emit currentRowChanged(current, previous, text(current.row(), Explain), text(current.row(), Annotation));
}

void O_OTaskTableModel::startPropagation()
{
    if (isShortcutVariableTask())
        propagationTimer->start();
}

// ---- edits ---------------------------------------------------------------

void O_OTaskTableModel::stackSetData(int row, int column, const QVariant& value, int role)
{
    // The old value has to be read here: push() runs the step's redo() at once, and the cell holds
    // the new value when it returns.
    undoStack.push(new O_OTaskTableSetDataCommand(this, row, column, data(row, column, Qt::DisplayRole),
                                                  value, role));
}

void O_OTaskTableModel::stackInsertRows(int row, int count)
{
    undoStack.push(new O_OTaskTableInsertRowsCommand(this, row, count));
    modifyVerticalHeader();
}

void O_OTaskTableModel::undo()
{
    // Undoing can insert or remove rows and so move the current one; the panel must not be fed
    // from these passing states.
    rowSignalsEnabled = false;
    if (undoStack.canUndo())
        undoStack.undo();
    modifyVerticalHeader();
    emit hasTableChanged();
    rowSignalsEnabled = true;
}

void O_OTaskTableModel::redo()
{
    if (undoStack.canRedo())
        undoStack.redo();
    modifyVerticalHeader();
    emit hasTableChanged();
}

// Inserts the commands as new rows in a single undo step. A list that would break the row limit is
// refused whole, before the table is touched.
void O_OTaskTableModel::addCommand(const QList<Pair>& entered)
{
    if (entered.isEmpty())
        return;
    QList<Pair> commands = entered;
    bool blanked = false;
    for (Pair& p : commands) {
        // The |= form runs the call even when blanked is already true; a short-circuiting || would
        // skip the later fields.
        blanked |= blankFieldBreaks(p.first);
        blanked |= blankFieldBreaks(p.second);
    }
    if (blanked && m_host)
        emit m_host->modeMessage(tr("Tabs and line breaks in a command or a note are replaced by blanks"));
    int n = numberedRowCount;
    // A full table refuses at once when the first command has text. A first command without text
    // goes on to the count below, as such rows take no number.
    if (n >= MaxNumberedRows && !commands.first().first.isEmpty()) {
        emit cannotExceed180Line();
        return;
    }
    for (const Pair& p : commands) {
        if (!p.first.isEmpty())
            ++n;
    }
    // With 178 numbered rows, two more texts give 180 and pass, three give 181 and are refused.
    // The End row is part of the count.
    if (n > MaxNumberedRows) {
        emit cannotExceed180Line();
        const Tr* words = Tr::instance();
        if (m_host)
            emit m_host->modeMessage(words->paste + words->fail);
        return;
    }

    undoStack.beginMacro(QStringLiteral("addCommand"));
    const int r = rowCount();
    const QModelIndex current = itemSelectionModel ? itemSelectionModel->currentIndex() : QModelIndex();
    int p = 0;
    // An empty table gets its End row first; p stays 0, so the new rows land above it.
    if (r == 0) {
        insertRows(0, 1);
        writeText(0, Command, attributeTypeEnumToCommand(End));
        writeText(0, Explain, attributeTypeEnumToString(End));
    } else if (r > 1 && current.isValid()) {
        // New rows go below the current one, except at the End row, whose place they take so that
        // it remains last. In a table of 5 rows, current row 1 gives p = 2 and current row 4 gives
        // p = 4.
        p = current.row() == r - 1 ? current.row() : current.row() + 1;
    }
    const int k = commands.size();
    stackInsertRows(p, k);

    const auto words = O_OCommandVocabulary::current();
    const bool shortcutTask = isShortcutVariableTask();
    // Without a host the numbering counts as 67, the same default the host starts with.
    const bool task67 = !m_host || m_host->taskType() == 67;
    for (int i = 0; i < k; ++i) {
        const int row = p + i;
        const QString& detail = commands.at(i).first;
        // In the shortcut-variable task a line is a definition whatever its text says, so the
        // vocabulary is not asked.
        const int kind = shortcutTask ? ShortcutVariable : compatibleKind(*words, detail);
        // A kind the shown page may not hold, or a missing host, leaves the row with only its
        // note.
        if (m_host && m_host->isKindAllowed(kind)) {
            stackSetData(row, Command, explainToCmd(taskNumber, detail, task67));
            stackSetData(row, Explain, detail);
        }
        stackSetData(row, Annotation, commands.at(i).second);
        if (!shortcutTask)
            shortcutVarRow(row);
    }

    clearSelection();
    for (int i = 0; i < k && rowCount() > 0; ++i)
        selectRowAt(p + i, false);
    // Needed again after stackInsertRows(), which numbered the rows before their texts were
    // written.
    modifyVerticalHeader();
    undoStack.endMacro();
    emit hasTableChanged();
}

void O_OTaskTableModel::addCommand(const Pair& command)
{
    addCommand(QList<Pair>{command});
}

void O_OTaskTableModel::addCommand(const QString& detail, const QString& annotation)
{
    addCommand(Pair(detail, annotation));
}

void O_OTaskTableModel::addCommand(O_OCommandTableModel::AttributeType type)
{
    addCommand(attributeTypeEnumToString(type), QString());
}

void O_OTaskTableModel::addCommandStr(const QString& name)
{
    addCommand(stringToAttributeTypeEnum(name));
}

// True doesn't mean that something was written: a stale index or an unchanged line also gives
// true. False is kept for an edit that would change the line's kind.
bool O_OTaskTableModel::attributeToCentral(QModelIndex index, QString detail, QString annotation)
{
    if (!index.isValid() || index.model() != this)
        return true;
    // Done before the comparisons, so that they see the text as it would be stored.
    blankBreaks(detail, annotation);
    const int row = index.row();
    const int currentRow = itemSelectionModel ? itemSelectionModel->currentIndex().row() : -1;
    const QString present = text(row, Explain);
    // A line that is no longer current is left alone if its text is recognised as a command type,
    // so a late edit from the panel doesn't overwrite it.
    if (row != currentRow && stringToAttributeTypeEnum(present) != Undefined)
        return true;
    const QString presentAnnotation = text(row, Annotation);
    if (!isShortcutVariableTask()) {
        const auto words = O_OCommandVocabulary::current();
        if (compatibleKind(*words, present) != compatibleKind(*words, detail))
            return false;
    }
    // Stops an unchanged line from adding an empty undo step and reporting the program as changed.
    if (present == detail && presentAnnotation == annotation)
        return true;

    // Text and note are two steps on the stack; the macro makes one undo take back both.
    undoStack.beginMacro(QStringLiteral("attributeToCentral"));
    stackSetData(row, Explain, detail);
    stackSetData(row, Annotation, annotation);
    undoStack.endMacro();
    setDataChanged(row, Explain, row, Annotation, {});
    emit hasTableChanged();
    emit forceLayout();
    setIsError(row, false);
    if (isShortcutVariableTask())
        startPropagation();
    else
        shortcutVarRow(row);
    searchOne(row, Explain);
    searchOne(row, Annotation);
    return true;
}
