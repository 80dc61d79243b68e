#pragma once

#include "../QtMyTable/TaskProgramRig.h"
#include "O_OAttributeTableModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <QTest>

// The attribute panel beside a program of 66 task tables: a line is written
// into a table, made its current row and handed to the panel the way the
// table announces it; a compose is read back from the table's cell.
class AttributePanelRig
{
public:
    using K = O_OCommandTableModel;

    explicit AttributePanelRig(int taskType = 67)
        : program(taskType)
    {
    }

    // The display name that a line just added from the palette carries.
    static QString nameOf(int kind) { return K::attributeTypeEnumToString(K::AttributeType(kind)); }

    QModelIndex take(int task, const QString& detail, const QString& annotation = QString())
    {
        O_OTaskTableModel* table = program.table(task);
        TaskProgramRig::load(table, {{detail, annotation}});
        TaskProgramRig::makeCurrent(table, 0);
        const QModelIndex line = table->index(0, Explain);
        panel.centralToAttribute(line, QModelIndex(), detail, annotation);
        return line;
    }

    // Composes once the guard has passed, so the compose is written at once.
    // Sleeps just what is left of it: a plain wait checks first after 10 ms,
    // more than twice the guard, at every compose of every case.
    void waitGuard()
    {
        const qint64 guardNs = qint64(O_OAttributeTableModel::ComposeGuardMs) * 1000000;
        QDeadlineTimer deadline(200);
        QCoreApplication::processEvents();
        qint64 left = guardNs - panel.composeTimer.nsecsElapsed();
        while (left >= 0 && !deadline.hasExpired()) {
            QThread::usleep(static_cast<unsigned long>(left / 1000 + 1));
            QCoreApplication::processEvents();
            left = guardNs - panel.composeTimer.nsecsElapsed();
        }
        QVERIFY(left < 0);
    }

    QString compose(int task)
    {
        waitGuard();
        panel.attributeToCommand();
        return text(task);
    }

    QString text(int task, int row = 0, int column = Explain) const
    {
        return program.table(task)->data(row, column, Qt::DisplayRole).toString();
    }

    // Edits as the view makes them: "r=text" writes a value cell, "r#i"
    // chooses item i of the combo cell of row r.
    void apply(const QStringList& edits)
    {
        for (const QString& edit : edits) {
            const int hash = edit.indexOf(QLatin1Char('#'));
            const int equals = edit.indexOf(QLatin1Char('='));
            if (hash > 0 && (equals < 0 || hash < equals)) {
                panel.layerChanged(edit.left(hash).toInt(), edit.mid(hash + 1).toInt());
            } else if (equals > 0) {
                panel.setItemText(edit.left(equals).toInt(), 1, edit.mid(equals + 1));
            }
        }
    }

    // Each row as the view shows it: "name|value", a combo's value being its
    // current item.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < panel.rowCount(); ++r) {
            const QString name = panel.data(r, 0, Qt::DisplayRole).toString();
            QString value;
            if (panel.data(r, 1, O_OTableBaseModel::QuickType).toInt() == O_OTableBaseModel::ComboBox)
                value = panel.getItemComboBoxCurrentString(r);
            else
                value = panel.data(r, 1, Qt::DisplayRole).toString();
            out << name + "|" + value;
        }
        return out;
    }

    QStringList values() const
    {
        QStringList out;
        for (const QString& row : rows())
            out << row.section(QLatin1Char('|'), 1);
        return out;
    }

    QStringList names() const
    {
        QStringList out;
        for (const QString& row : rows())
            out << row.section(QLatin1Char('|'), 0, 0);
        return out;
    }

    TaskProgramRig program;
    O_OAttributeTableModel panel;
};
