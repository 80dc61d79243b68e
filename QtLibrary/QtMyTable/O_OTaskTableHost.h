#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class O_OTaskMenu;
class O_OTaskTableModel;

// What the task tables need of the programming page, on the tables' own
// (GUI) thread. The program document lives in the worker thread and the page
// above this library: both publish values here (numbering, the kinds each
// page may hold, the shown page) and connect to the signals, so a table never
// calls across threads or up the library stack.
class O_OTaskTableHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int taskType READ taskType WRITE setTaskType NOTIFY taskTypeChanged)
    Q_PROPERTY(int shownTask READ shownTask WRITE setShownTask NOTIFY shownTaskChanged)
public:
    explicit O_OTaskTableHost(QObject* parent = nullptr);

    int taskType() const;
    void setTaskType(int taskType);
    int shownTask() const;
    void setShownTask(int task);
    // The shortcut-variable task of the numbering in force.
    int shortcutVariableTask() const;

    // Bit k set: kind k may go into the page; key -1 stands for no page shown.
    // Pages without an entry take nothing.
    void setAllowedKinds(const QHash<int, quint32>& byPage);
    bool isKindAllowed(int kind) const;

    // Registers the table of its task number and ties it to this host.
    void addTable(O_OTaskTableModel* table);
    QMap<int, O_OTaskTableModel*> tables() const;
    O_OTaskTableModel* table(int task) const;

    // The settings menu, whose run/stop defaults go into the task images.
    QPointer<O_OTaskMenu> taskMenu;

signals:
    void taskTypeChanged();
    void shownTaskChanged();
    // Relayed from every table: the program changed; undo availability.
    void hasTableChanged();
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    // The shown table lost its current row: the attribute panel empties.
    void currentRowCleared();
    // A table was entered (the attribute panel listens to its current row).
    void tableAdded(O_OTaskTableModel* table);
    // Message for the bottom window after the message mode is set back to 0,
    // shown as type 0 (the row limit).
    void rowLimitMessage(const QString& text);
    // Message shown with the type the message mode asks (a refused paste).
    void modeMessage(const QString& text);

private:
    int m_taskType = 67;
    int m_shownTask = -1;
    QHash<int, quint32> m_allowed;
    QMap<int, O_OTaskTableModel*> m_tables;
};
