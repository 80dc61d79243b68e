/*
 * Holds the values the task tables ask for (numbering, shown page, permitted kinds) and a register
 * of the tables by task number. Setters signal only a real change; the kind masks carry no signal
 * and are read afresh on each query.
 */
#include "O_OTaskTableHost.h"

#include "O_OTaskTableModel.h"

O_OTaskTableHost::O_OTaskTableHost(QObject* parent)
    : QObject(parent)
{
}

int O_OTaskTableHost::taskType() const
{
    return m_taskType;
}

void O_OTaskTableHost::setTaskType(int taskType)
{
    if (m_taskType == taskType)
        return;
    m_taskType = taskType;
    emit taskTypeChanged();
}

int O_OTaskTableHost::shownTask() const
{
    return m_shownTask;
}

void O_OTaskTableHost::setShownTask(int task)
{
    if (m_shownTask == task)
        return;
    m_shownTask = task;
    emit shownTaskChanged();
}

int O_OTaskTableHost::shortcutVariableTask() const
{
    return m_taskType == 67 ? 65 : 21;
}

void O_OTaskTableHost::setAllowedKinds(const QHash<int, quint32>& byPage)
{
    m_allowed = byPage;
}

// With a mask of 5 (binary 101) for the shown page, kinds 0 and 2 pass and kind 1 does not. The
// range test keeps the shift inside the 32 bits.
bool O_OTaskTableHost::isKindAllowed(int kind) const
{
    if (kind < 0 || kind > 24)
        return false;
    return (m_allowed.value(m_shownTask, 0u) >> kind) & 1u;
}

void O_OTaskTableHost::addTable(O_OTaskTableModel* table)
{
    if (!table)
        return;
    m_tables.insert(table->taskNumber, table);
    // Searches by pointer, since the dying object's task number can no longer be read.
    connect(table, &QObject::destroyed, this, [this, table] {
        for (auto it = m_tables.begin(); it != m_tables.end();) {
            if (it.value() == table)
                it = m_tables.erase(it);
            else
                ++it;
        }
    });
    table->setHost(this);
    emit tableAdded(table);
}

QMap<int, O_OTaskTableModel*> O_OTaskTableHost::tables() const
{
    return m_tables;
}

O_OTaskTableModel* O_OTaskTableHost::table(int task) const
{
    return m_tables.value(task, nullptr);
}
