#include "O_OAttributeTableModel.h"

#include "O_O.h"
#include "O_OTaskImageCodec.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "Tr.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QTableWidgetItem>
#include <QTimer>

#include <cmath>

O_OAttributeTableModel::O_OAttributeTableModel()
    : O_OCommandTableModel(nullptr)
{
    setColumnCount(2);
    setHorizontalHeaderItem(0, new QTableWidgetItem(tr("Attribute")));
    setHorizontalHeaderItem(1, new QTableWidgetItem(tr("Attribute") + tr("Value")));

    // A compose that falls inside the guard is not dropped: it is written
    // once the guard has passed, with whatever the rows hold by then.
    m_pendingCompose = new QTimer(this);
    m_pendingCompose->setSingleShot(true);
    m_pendingCompose->setTimerType(Qt::PreciseTimer);
    connect(m_pendingCompose, &QTimer::timeout, this, &O_OAttributeTableModel::composeNow);

    composeTimer.start();
    setVersionLatest();
}

O_OAttributeTableModel::~O_OAttributeTableModel() = default;

namespace {

QString translatedChoice(const QString& item)
{
    // A context of its own: a choice picked by its place is translated here,
    // apart from the words lines are written in.
    static const char context[] = "O_OAttributeChoice";
    const QByteArray source = item.toUtf8();
    const QString whole = QCoreApplication::translate(context, source.constData());
    if (whole != item)
        return whole;
    // A point number or a sign before the word: "3 ON", "x OFF", "+ Plus".
    static const QRegularExpression marked(QStringLiteral("^([0-9]+|[^A-Za-z0-9 ]+|x) (.+)$"));
    const QRegularExpressionMatch match = marked.match(item);
    if (!match.hasMatch())
        return item;
    const QByteArray word = match.captured(2).toUtf8();
    const QString shownWord = QCoreApplication::translate(context, word.constData());
    return shownWord == match.captured(2) ? item : match.captured(1) + QLatin1Char(' ') + shownWord;
}

} // namespace

QString O_OAttributeTableModel::shownChoice(const QString& item)
{
    // The rows are built again on every edit, each with its combo items: an
    // item's shown text is kept for as long as the language stays.
    thread_local QHash<QString, QString> known;
    thread_local int knownFor = -1;
    const int generation = O_OCommandVocabulary::wordsGeneration();
    if (generation != knownFor || known.size() > 4096) {
        known.clear();
        knownFor = generation;
    }
    const auto found = known.constFind(item);
    if (found != known.constEnd())
        return *found;
    const QString shown = translatedChoice(item);
    known.insert(item, shown);
    return shown;
}

void O_OAttributeTableModel::setItemComboBox(int row, int column, const QStringList& items, int currentIndex)
{
    QStringList shown = items;
    for (QString& item : shown)
        item = shownChoice(item);
    O_OCommandTableModel::setItemComboBox(row, column, shown, currentIndex);
}

// ---- hook-up ---------------------------------------------------------------

void O_OAttributeTableModel::setHost(O_OTaskTableHost* host)
{
    if (m_host == host)
        return;
    disconnect(m_hostTaskType);
    disconnect(m_hostTableAdded);
    if (m_host) {
        for (O_OTaskTableModel* table : m_host->tables())
            disconnect(table, &O_OTaskTableModel::currentRowChanged, this,
                       &O_OAttributeTableModel::centralToAttribute);
    }
    m_host = host;
    if (!host)
        return;
    // Tables entered after this moment are connected as they come, so no
    // table is left without a panel whatever the order of start-up.
    for (O_OTaskTableModel* table : host->tables())
        connectTable(table);
    m_hostTableAdded = connect(host, &O_OTaskTableHost::tableAdded, this, &O_OAttributeTableModel::connectTable);
    m_hostTaskType = connect(host, &O_OTaskTableHost::taskTypeChanged, this,
                             &O_OAttributeTableModel::onTaskTypeChanged);
    onTaskTypeChanged();
}

O_OTaskTableHost* O_OAttributeTableModel::host() const
{
    return m_host;
}

void O_OAttributeTableModel::connectTable(O_OTaskTableModel* table)
{
    if (!table)
        return;
    // Queued: the table finishes its own selection change before the panel
    // rebuilds, and a compose then finds the new current row in place.
    connect(table, &O_OTaskTableModel::currentRowChanged, this, &O_OAttributeTableModel::centralToAttribute,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void O_OAttributeTableModel::onTaskTypeChanged()
{
    if (taskTypeInForce() == 67)
        setVersionLatest();
    else
        setVersion4_8();
}

O_OTaskTableModel* O_OAttributeTableModel::editedTable() const
{
    if (!editedIndex.isValid())
        return nullptr;
    return qobject_cast<O_OTaskTableModel*>(const_cast<QAbstractItemModel*>(editedIndex.model()));
}

int O_OAttributeTableModel::editedTask() const
{
    if (O_OTaskTableModel* table = editedTable())
        return table->taskNumber;
    return m_host ? m_host->shownTask() : -1;
}

int O_OAttributeTableModel::taskTypeInForce() const
{
    if (O_OTaskTableModel* table = editedTable()) {
        if (table->host())
            return table->host()->taskType();
    }
    return m_host ? m_host->taskType() : 67;
}

bool O_OAttributeTableModel::isShortcutVariableTable() const
{
    O_OTaskTableModel* table = editedTable();
    return table && table->isShortcutVariableTask();
}

// ---- taking a line ---------------------------------------------------------

void O_OAttributeTableModel::centralToAttribute(const QModelIndex& current, const QModelIndex& previous,
                                                QString detail, const QString& annotation)
{
    Q_UNUSED(previous)
    rowChanged = true;
    emit rowChangedChanged(true);

    // The rows still hold the line taken last: whatever the user changed is
    // written into that line (the table it belongs to), not into whichever
    // row the new table calls previous.
    if (m_pendingCompose->isActive() || changed) {
        if (attributeType != Undefined && attributeType != EmptyLine && attributeType != End && editedIndex.isValid())
            composeNow();
        m_pendingCompose->stop();
        setChanged(false);
    }

    if (current.row() < 0 || current.column() < 0 || !current.model()) {
        setRowCount(0);
        setHeader(tr("Attribute"));
        setKind(Undefined);
        return;
    }

    editedIndex = current;

    const AttributeType named = stringToAttributeTypeEnum(detail);
    if (named != Undefined) {
        // The kind first: builders of several kinds (Wait, Scan, If) read it.
        setKind(named);
        createInitAttributeType(named);
        set_isAttributeInit(false);
        return;
    }

    AttributeType kind = isShortcutVariableTable() ? ShortcutVariable : analysisCommandAttributeType(detail);
    set_isAttributeInit(true);
    setKind(kind);
    createInitAttributeType(kind);
    const int parsed = analysisCommand(detail, kind);
    if (parsed >= Delay && parsed <= History)
        setItemText(rowCount() - 1, 1, annotation);
}

void O_OAttributeTableModel::createInitAttributeType(AttributeType kind)
{
    QString header = tr("Attribute") + "(" + attributeTypeEnumToString(kind) + ")";
    if (kind == Counter)
        header += "V" + versionMap.value(Counter).toString();
    setHeader(header);
    setRowCount(0);
    createAttributeType(kind, 0, 0);
}

void O_OAttributeTableModel::createAttributeType(AttributeType kind, int layer, int status)
{
    const KindEntry* entry = kindEntry(kind);
    if (!entry || !entry->build) {
        setRowCount(0);
        return;
    }
    // The annotation belongs to the line, not to a row: a rebuild that moves
    // the last row takes it along, and the row that held it before (now a
    // value row, if it stays) starts empty.
    const int before = rowCount();
    const QString note = before > 0 ? value(before - 1) : QString();
    entry->build(this, kind, layer, status);
    const int after = rowCount();
    if (after == 0)
        return;
    if (before > 0) {
        const int oldLast = before - 1;
        if (oldLast != after - 1 && oldLast < after && data(oldLast, 1, QuickType).toInt() != ComboBox)
            setItemText(oldLast, 1, QString());
        setItemText(after - 1, 1, note);
    }
    nameRow(after - 1, tr("User Annotation") + ":");
}

int O_OAttributeTableModel::analysisCommand(QString& detail, AttributeType& kind)
{
    if (rowCount() < 2)
        return -2;
    const KindEntry* entry = kindEntry(kind);
    if (entry && entry->parse)
        entry->parse(this, detail);
    return kind == Undefined ? -1 : int(kind);
}

// ---- composing -------------------------------------------------------------

void O_OAttributeTableModel::attributeToCommand()
{
    const qint64 guardNs = qint64(ComposeGuardMs) * 1000000;
    const qint64 since = composeTimer.nsecsElapsed();
    if (since > guardNs) {
        composeNow();
        return;
    }
    if (!m_pendingCompose->isActive())
        m_pendingCompose->start(int(std::ceil(double(guardNs - since) / 1e6)) + 1);
}

void O_OAttributeTableModel::composeNow()
{
    m_pendingCompose->stop();
    composeTimer.restart();
    const KindEntry* entry = kindEntry(attributeType);
    if (entry && entry->compose && rowCount() > 0)
        entry->compose(this);
}

void O_OAttributeTableModel::flushPendingCompose()
{
    if (m_pendingCompose->isActive())
        composeNow();
}

void O_OAttributeTableModel::attributeToCentral(const QString& detail, const QString& annotation)
{
    O_OTaskTableModel* table = editedTable();
    if (table && !table->attributeToCentral(editedIndex, detail, annotation))
        emit message(tr("The line keeps its command: \"%1\" reads as another command.").arg(detail));
}

// ---- the user's changes ----------------------------------------------------

void O_OAttributeTableModel::layerChanged(int layer, int status)
{
    if (layer < 0 || status < 0 || layer >= rowCount()) {
        qDebug() << "O_OAttributeTableModel::layerChanged ignored" << layer << status;
        return;
    }
    if (status == getItemComboBoxCurrentIndex(layer)) {
        attributeToCommand();
        return;
    }
    // Announced: the cell draws the picked item, also where the rebuild
    // leaves its row alone.
    setItemComboBoxCurrentIndex(layer, status);
    createAttributeType(AttributeType(attributeType), layer, status);
    attributeToCommand();
    setChanged(true);
}

void O_OAttributeTableModel::setItemComboBoxCurrentIndexAndChanged(int layer, int status)
{
    createAttributeType(AttributeType(attributeType), layer, status);
    setItemComboBoxCurrentIndex(layer, status);
}

void O_OAttributeTableModel::textChanged(int row, int column)
{
    if (row < 0 || column < 0) {
        qDebug() << "O_OAttributeTableModel::textChanged ignored" << row << column;
        return;
    }
    attributeToCommand();
    setChanged(true);
}

void O_OAttributeTableModel::clearContentsBelowRow(int row)
{
    for (int i = rowCount() - 1; i > row; --i)
        setItemText(i, 1, QString());
}

void O_OAttributeTableModel::clear()
{
    flushPendingCompose();
    setRowCount(0);
    setHeader(tr("Attribute"));
    setKind(Undefined);
    editedIndex = QModelIndex();
}

void O_OAttributeTableModel::qDebugObjcect(QObject* object)
{
    qDebug() << "object:" << object << (object ? object->metaObject()->className() : "");
    if (object)
        object->dumpObjectTree();
}

// ---- shared number composers -----------------------------------------------

namespace {

bool isDataRegisterName(const QString& text)
{
    return text.size() == 2 && QStringLiteral("ABCDE").contains(text.at(0)) && text.at(1).isDigit();
}

QString withoutBlanksUpper(QString text)
{
    return text.remove(QLatin1Char(' ')).toUpper();
}

} // namespace

void O_OAttributeTableModel::addDataReg(QString& out, int max, int row)
{
    const QString name = withoutBlanksUpper(value(row));
    if (isDataRegisterName(name))
        out += name;
    else
        out += limit(max, 0, 2, 0, row);
}

void O_OAttributeTableModel::addDoubleDataReg(QString& out, double max, double min, int intDigits, int decimals,
                                              QString text)
{
    const QString name = withoutBlanksUpper(text);
    if (isDataRegisterName(name)) {
        out += name;
        return;
    }
    bool ok = false;
    const qulonglong number = text.toULongLong(&ok, 10);
    out += O_O::doubleLimitToQString(max, min, intDigits, decimals, ok ? double(number) : 0.0);
}

// ---- versions ----------------------------------------------------------------

void O_OAttributeTableModel::setVersion(const QVersionNumber& version)
{
    for (int kind = Delay; kind <= ShortcutVariable; ++kind)
        versionMap.insert(kind, version);
}

void O_OAttributeTableModel::setVersion4_8()
{
    setVersion(QVersionNumber(4, 8));
}

void O_OAttributeTableModel::setVersion5_4()
{
    setVersion4_8();
    versionMap.insert(Counter, QVersionNumber(5, 4));
}

void O_OAttributeTableModel::setVersion5_5()
{
    setVersion5_4();
    versionMap.insert(Output, QVersionNumber(5, 5));
}

void O_OAttributeTableModel::setVersionLatest()
{
    setVersion5_5();
}

void O_OAttributeTableModel::setVersion(int kind, const QVersionNumber& version)
{
    auto it = versionMap.find(kind);
    if (it != versionMap.end())
        *it = version;
}

void O_OAttributeTableModel::setVersion(const QString& text)
{
    const int v = text.indexOf(QLatin1Char('V'));
    versionMap.insert(attributeType, QVersionNumber::fromString(text.mid(v + 1)));
    // The rows return to the kind's defaults for the new version; the line's
    // annotation stays with the line.
    const QString note = rowCount() > 0 ? value(rowCount() - 1) : QString();
    createInitAttributeType(AttributeType(attributeType));
    if (rowCount() > 0)
        setItemText(rowCount() - 1, 1, note);
}

QVersionNumber O_OAttributeTableModel::judgeVersion(const QString& detail)
{
    // One rule for the panel and the task encoder: it lives with the codec.
    return O_OTaskImageCodec::commandVersion(detail);
}

// ---- state -----------------------------------------------------------------

bool O_OAttributeTableModel::get_isAttributeInit() const
{
    return isAttributeInit;
}

void O_OAttributeTableModel::set_isAttributeInit(bool isAttributeInit)
{
    if (this->isAttributeInit == isAttributeInit)
        return;
    this->isAttributeInit = isAttributeInit;
    emit isAttributeInitChanged();
}

int O_OAttributeTableModel::getAttributeType() const
{
    return attributeType;
}

void O_OAttributeTableModel::setChanged(bool changed)
{
    if (this->changed == changed)
        return;
    this->changed = changed;
    emit changedChanged();
}

void O_OAttributeTableModel::setKind(int kind)
{
    if (attributeType == kind)
        return;
    attributeType = kind;
    emit attributeTypeChanged();
}

void O_OAttributeTableModel::setHeader(const QString& text)
{
    horizontalHeaderItem(0)->setText(text);
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// ---- cell helpers of the families -------------------------------------------

void O_OAttributeTableModel::nameRow(int row, const QString& name)
{
    setItemText(row, 0, name);
}

QString O_OAttributeTableModel::value(int row) const
{
    return data(row, 1, Qt::DisplayRole).toString();
}

QString O_OAttributeTableModel::limit(double max, double min, int intDigits, int decimals, int row)
{
    return doubleLimitToQString(max, min, intDigits, decimals, row);
}

int O_OAttributeTableModel::choice(int row) const
{
    return getItemComboBoxCurrentIndex(row);
}
