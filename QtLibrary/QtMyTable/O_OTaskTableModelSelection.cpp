// Selection, clipboard, search and error marks of a task table.

#include "O_OTaskTableModel.h"

#include "O_OTaskTableCommand.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMap>
#include <QTableWidgetItem>
#include <QTimer>

void O_OTaskTableModel::setItemSelectionModel(QItemSelectionModel* selectionModel)
{
    // One connection per table: a second call must not double every signal.
    disconnect(m_currentRowConnection);
    itemSelectionModel = selectionModel;
    if (selectionModel)
        m_currentRowConnection = connect(selectionModel, &QItemSelectionModel::currentRowChanged, this,
                                         &O_OTaskTableModel::currentRowChangedSlot);
    if (m_rowNotifierConnection) {
        disconnect(m_rowNotifierConnection);
        m_rowNotifierConnection = {};
        connectRowChanged();
    }
}

void O_OTaskTableModel::connectRowChanged()
{
    disconnect(m_rowNotifierConnection);
    if (!itemSelectionModel)
        return;
    m_rowNotifierConnection = connect(itemSelectionModel, &QItemSelectionModel::currentRowChanged, this,
                                      &O_OTaskTableModel::notifyRowChanged);
}

void O_OTaskTableModel::notifyRowChanged(const QModelIndex& current, const QModelIndex& previous)
{
    const QString detail = text(current.row(), Explain);
    if (detail.isEmpty())
        return;
    emit currentRowChanged(current, previous, detail, text(current.row(), Annotation));
    emit hasTableChanged();
}

void O_OTaskTableModel::selectRowAt(int row, bool current)
{
    if (!itemSelectionModel)
        return;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    if (current)
        flags |= QItemSelectionModel::Current;
    itemSelectionModel->setCurrentIndex(index(row, Explain), flags);
}

void O_OTaskTableModel::selectedRow(int row)
{
    if (rowCount() < 1)
        return;
    selectRowAt(qMax(row, 0), false);
}

void O_OTaskTableModel::selectedAll()
{
    if (rowCount() < 2 || !itemSelectionModel)
        return;
    itemSelectionModel->select(QItemSelection(index(0, 0), index(rowCount() - 2, columnCount() - 1)),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void O_OTaskTableModel::clearSelection()
{
    if (itemSelectionModel)
        itemSelectionModel->clear();
}

void O_OTaskTableModel::up()
{
    if (rowCount() < 2 || !itemSelectionModel)
        return;
    const int current = itemSelectionModel->currentIndex().row();
    if (current == 0)
        return;
    // With no current row the index asked for (-2) is not valid.
    itemSelectionModel->setCurrentIndex(index(current - 1, Explain), QItemSelectionModel::Select
                                                                          | QItemSelectionModel::Current
                                                                          | QItemSelectionModel::Rows);
}

void O_OTaskTableModel::down()
{
    if (rowCount() < 2 || !itemSelectionModel)
        return;
    const int current = itemSelectionModel->currentIndex().row();
    if (current + 2 == rowCount())
        return;
    selectRowAt(current + 1, true);
}

void O_OTaskTableModel::copy()
{
    if (!itemSelectionModel)
        return;
    // Whole rows, whatever cells of them are selected: pairing the selected
    // cells would mix rows when a selection is not made of whole rows.
    QMap<int, Pair> lines;
    // The END row closes every task, which keeps its own: it is left out.
    const int endRow = rowCount() - 1;
    bool endLeftOut = false;
    for (const QModelIndex& index : itemSelectionModel->selectedIndexes()) {
        if (index.model() != this || index.column() == Command)
            continue;
        if (index.row() == endRow) {
            endLeftOut = true;
            continue;
        }
        lines.insert(index.row(), Pair(text(index.row(), Explain), text(index.row(), Annotation)));
    }
    if (lines.isEmpty()) {
        if (endLeftOut && m_host)
            emit m_host->modeMessage(tr("The END row is not copied: every task ends with its own"));
        return;
    }
    QString clip;
    for (const Pair& line : qAsConst(lines))
        clip += line.first + QLatin1Char('\t') + line.second + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(clip, QClipboard::Clipboard);
}

void O_OTaskTableModel::cut()
{
    if (!itemSelectionModel || !itemSelectionModel->currentIndex().isValid())
        return;
    copy();
    deleted();
}

void O_OTaskTableModel::deleted()
{
    if (!itemSelectionModel)
        return;
    auto* removal = new O_OTaskTableRemoveRowsCommand(this);
    if (removal->isEmpty()) {
        delete removal;
        return;
    }
    undoStack.push(removal);
    setDataChanged(0, 0, rowCount() - 1, Explain, {});
    modifyVerticalHeader();
    startPropagation();
    emit hasTableChanged();
}

void O_OTaskTableModel::paste()
{
    const QString clip = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (clip.isEmpty())
        return;
    QList<Pair> pairs;
    for (QString line : clip.split(QLatin1Char('\n'))) {
        // Text copied on Windows ends its lines in CR LF; the CR would stay
        // in the annotation and reach the files and the controller.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.contains(QLatin1Char('\t')))
            continue;
        // A note with a TAB of its own keeps its rest; addCommand blanks
        // the TAB and says so.
        const int tab = line.indexOf(QLatin1Char('\t'));
        pairs << Pair(line.left(tab), line.mid(tab + 1));
    }
    if (pairs.isEmpty())
        return;
    addCommand(pairs);
    startPropagation();
    search();
}

void O_OTaskTableModel::setSearchText(const QString& text)
{
    searchText = text;
    search();
}

void O_OTaskTableModel::search()
{
    if (searchText.trimmed().isEmpty()) {
        for (int r = 0; r < rowCount(); ++r) {
            for (int c = 0; c < columnCount(); ++c)
                setIsSearch(r, c, false);
        }
        set_isSearched(false);
        return;
    }
    isSearched = false;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            const bool hit = text(r, c).contains(searchText, Qt::CaseSensitive);
            setIsSearch(r, c, hit);
            if (hit)
                isSearched = true;
        }
    }
    emit isSearchedChanged();
}

void O_OTaskTableModel::searchOne(int row, int column)
{
    if (searchText.trimmed().isEmpty())
        return;
    const bool hit = text(row, column).contains(searchText, Qt::CaseSensitive);
    setIsSearch(row, column, hit);
    if (hit && !isSearched)
        set_isSearched(true);
}

void O_OTaskTableModel::setIsSearch(int row, int column, bool hit)
{
    setDataAndEmit(row, column, hit, IsSearch);
}

void O_OTaskTableModel::setIsError(int row, bool error)
{
    if (row < 0 || row >= rowCount())
        return;
    for (int c = 0; c < columnCount(); ++c)
        setData(row, c, error, IsError);
    verticalHeaderItem(row)->setData(IsError, error);
    setDataChanged(row, 0, row, columnCount() - 1, {IsError});
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    refreshErrorFlag();
}

bool O_OTaskTableModel::hasErrorRows() const
{
    for (int r = 0; r < rowCount(); ++r) {
        if (const QTableWidgetItem* header = verticalHeaderItem(r)) {
            if (header->data(IsError).toBool())
                return true;
        }
    }
    return false;
}

// The task switcher shows a task red while any of its rows is: the flag
// follows the marks, not the latest call that set one.
void O_OTaskTableModel::refreshErrorFlag()
{
    set_isError(hasErrorRows());
}
