// How the other tasks follow the shortcut-variable definitions: timer rows
// take the text of their timer's definition, rows naming a value carry its
// definition as clue text. Written straight into the cells, not undoable.

#include "O_OTaskTableModel.h"

#include "O_OCommandVocabulary.h"
#include "O_OTaskTableHost.h"

#include <QHash>
#include <QTableWidgetItem>
#include <QTimer>
#include <QVector>

namespace {

const QString TimerMarker = QStringLiteral("T");
const QString MapMarker = QStringLiteral("M-Ai");
const QString ValueMarkers[] = {QStringLiteral("Aval"), QStringLiteral("Cval"), QStringLiteral("Sval"),
                                QStringLiteral("Lval")};
const QString ZeroTime = QStringLiteral(" 00:00:00.00");

// The two characters after the first occurrence of the marker; fewer when
// the text ends sooner, never a read past its end.
QString variableNumber(const QString& text, const QString& marker)
{
    const int at = text.indexOf(marker);
    return at < 0 ? QString() : text.mid(at + marker.size(), 2);
}

QString upToBlank(const QString& text)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

QString cellText(const O_OTaskTableModel* table, int row, int column)
{
    const QTableWidgetItem* cell = table->item(row, column);
    return cell ? cell->data(Qt::DisplayRole).toString() : QString();
}

} // namespace

void O_OTaskTableModel::shortcutVarRow(int row)
{
    if (!m_host || isShortcutVariableTask())
        return;
    const O_OTaskTableModel* definitions = m_host->table(m_host->shortcutVariableTask());
    if (!definitions)
        return;
    const auto words = O_OCommandVocabulary::current();
    const QString h = cellText(this, row, Explain);
    if (nameToKind(*words, h) != Undefined)
        return;
    const bool timer = detailToKind(*words, h) == Timer_T;
    bool namesValue = h.contains(MapMarker);
    for (const QString& m : ValueMarkers)
        namesValue = namesValue || h.contains(m);
    if (!timer && !namesValue)
        return;

    const QString timerName = h.left(3);
    for (int r = 0; r < definitions->rowCount(); ++r) {
        const QString f = cellText(definitions, r, Explain);
        if (timer && f.left(3) == timerName) {
            setItemText(row, Explain, f);
            continue;
        }
        for (const QString& m : ValueMarkers) {
            if (h.contains(m) && f.contains(m) && variableNumber(h, m) == variableNumber(f, m)) {
                setDataAndEmit(row, Explain, f, PLCShortcutVarClew);
                break;
            }
        }
    }
}

void O_OTaskTableModel::shortcutVarOneToOther(O_OTaskTableModel* table, const QString& d)
{
    if (!table)
        return;
    const auto words = O_OCommandVocabulary::current();
    const bool timerDefinition = d.startsWith(TimerMarker);
    QString marker;
    if (!timerDefinition) {
        for (const QString& m : ValueMarkers) {
            if (d.startsWith(m))
                marker = m;
        }
        if (marker.isEmpty())
            return;
    }
    const QString name = upToBlank(d);
    const QString number = variableNumber(d, marker);
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString t = cellText(table, r, Explain);
        if (nameToKind(*words, t) != Undefined)
            continue;
        if (timerDefinition) {
            if (detailToKind(*words, t) == Timer_T && upToBlank(t) == name)
                table->setItemText(r, Explain, d);
        } else if (t.contains(marker) && variableNumber(t, marker) == number) {
            table->setDataAndEmit(r, Explain, d, PLCShortcutVarClew);
        }
    }
}

// The whole refresh gives what resetting every row and then carrying each
// definition into each table in turn would give, but reaches each row once
// through an index of the definitions: 65 tables of 180 rows against a full
// definitions task would otherwise cost two million row tests per keystroke.
void O_OTaskTableModel::shortcutVariableToOther()
{
    propagationTimer->stop();
    if (!m_host)
        return;
    const int shortcutTask = m_host->shortcutVariableTask();
    const QMap<int, O_OTaskTableModel*> tables = m_host->tables();
    const auto words = O_OCommandVocabulary::current();

    // Definitions in table order: timer definitions by timer name, value
    // definitions by marker and number.
    QVector<QString> definitions;
    QHash<QString, QVector<int>> timerDefinitions;
    QHash<QString, QVector<int>> valueDefinitions;
    for (int r = 0; r < rowCount(); ++r) {
        const QString d = cellText(this, r, Explain);
        const AttributeType named = nameToKind(*words, d);
        if (named == ShortcutVariable || named == EmptyLine || named == End)
            continue;
        const int at = definitions.size();
        definitions << d;
        if (d.startsWith(TimerMarker)) {
            timerDefinitions[upToBlank(d)] << at;
            continue;
        }
        for (const QString& m : ValueMarkers) {
            if (d.startsWith(m)) {
                valueDefinitions[m + variableNumber(d, m)] << at;
                break;
            }
        }
    }

    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        if (it.key() < 0 || it.key() >= shortcutTask || !it.value())
            continue;
        O_OTaskTableModel* table = it.value();
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString t = cellText(table, r, Explain);
            if (nameToKind(*words, t) != Undefined)
                continue;

            if (detailToKind(*words, t) == Timer_T) {
                const QString name = upToBlank(t);
                QString detail = name + ZeroTime;
                // Each matching definition applies while the row still reads
                // as a timer row taking part.
                for (int at : timerDefinitions.value(name)) {
                    if (nameToKind(*words, detail) != Undefined || detailToKind(*words, detail) != Timer_T)
                        break;
                    detail = definitions.at(at);
                }
                if (detail != t)
                    table->setItemText(r, Explain, detail);
            }

            const QString current = cellText(table, r, Explain);
            int last = -1;
            for (const QString& m : ValueMarkers) {
                if (!current.contains(m))
                    continue;
                const QVector<int> found = valueDefinitions.value(m + variableNumber(current, m));
                if (!found.isEmpty())
                    last = qMax(last, found.last());
            }
            const QString clue = last < 0 ? QString() : definitions.at(last);
            if (table->data(r, Explain, PLCShortcutVarClew).toString() != clue
                || !table->data(r, Explain, PLCShortcutVarClew).isValid())
                table->setDataAndEmit(r, Explain, clue, PLCShortcutVarClew);
        }
    }
}
