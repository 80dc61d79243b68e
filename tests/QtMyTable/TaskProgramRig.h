#pragma once

#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

#include <QAbstractItemModelTester>
#include <QHash>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QVector>

#include <memory>
#include <vector>

// A program of 66 task tables on one host, as the programming page keeps
// them: the numbering, the kinds each page allows and the shown page are
// published on the host, messages are spied on its signals.
class TaskProgramRig
{
public:
    using Pair = O_OTaskTableModel::Pair;

    static quint32 bits(std::initializer_list<int> kinds)
    {
        quint32 mask = 0;
        for (int k : kinds)
            mask |= 1u << k;
        return mask;
    }
    static quint32 ordinaryMask()
    {
        return bits({1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23});
    }
    static quint32 scanMask() { return bits({2, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23}); }
    static quint32 daterMask() { return bits({8, 17, 19, 23}); }
    static quint32 shortcutMask() { return bits({21, 23}); }

    explicit TaskProgramRig(int taskType = 67)
        : rowLimit(&host, &O_OTaskTableHost::rowLimitMessage)
        , modeMessage(&host, &O_OTaskTableHost::modeMessage)
    {
        for (int task = 0; task <= 65; ++task) {
            auto* table = new O_OTaskTableModel(&host);
            table->taskNumber = task;
            host.addTable(table);
            tables << table;
            testers.emplace_back(new QAbstractItemModelTester(
                    table, QAbstractItemModelTester::FailureReportingMode::QtTest));
        }
        setTaskType(taskType);
        host.setShownTask(0);
        current() = this;
    }
    ~TaskProgramRig()
    {
        if (current() == this)
            current() = nullptr;
    }
    TaskProgramRig(const TaskProgramRig&) = delete;
    TaskProgramRig& operator=(const TaskProgramRig&) = delete;

    void setTaskType(int taskType)
    {
        host.setTaskType(taskType);
        QHash<int, quint32> masks;
        masks.insert(-1, ordinaryMask());
        const bool t67 = taskType == 67;
        for (int page = 0; page <= 66; ++page) {
            quint32 mask = 0;
            if (page <= (t67 ? 59 : 17))
                mask = ordinaryMask();
            else if (t67 ? (page >= 60 && page <= 62) : page == 18)
                mask = scanMask();
            else if (page == (t67 ? 64 : 20))
                mask = daterMask();
            else if (page == (t67 ? 65 : 21))
                mask = shortcutMask();
            masks.insert(page, mask);
        }
        host.setAllowedKinds(masks);
    }

    O_OTaskTableModel* table(int task) const { return tables.at(task); }

    // Rows written straight into the cells, as the program-file reader does;
    // the End row closes them.
    static void load(O_OTaskTableModel* table, const QList<Pair>& rows)
    {
        // The tester checks the whole table at every signal: through the
        // three writes of each of 180 rows that is most of a test's time.
        // The loaded table is checked once, whole, when its tester is made
        // again; the edits the cases make are checked as they happen.
        TaskProgramRig* rig = current();
        const int tester = rig ? int(rig->tables.indexOf(table)) : -1;
        if (tester >= 0)
            rig->testers.at(size_t(tester)).reset();
        const auto checkAgain = qScopeGuard([rig, tester, table] {
            if (tester >= 0)
                rig->testers.at(size_t(tester)).reset(new QAbstractItemModelTester(
                        table, QAbstractItemModelTester::FailureReportingMode::QtTest));
        });
        table->setRowCount(0);
        table->setRowCount(rows.size() + 1);
        const bool t67 = !table->host() || table->host()->taskType() == 67;
        for (int r = 0; r < rows.size(); ++r) {
            table->setItemText(r, Command,
                               O_OCommandTableModel::explainToCmd(table->taskNumber, rows.at(r).first, t67));
            table->setItemText(r, Explain, rows.at(r).first);
            table->setItemText(r, Annotation, rows.at(r).second);
        }
        const int last = rows.size();
        table->setItemText(last, Command, O_OCommandTableModel::attributeTypeEnumToCommand(O_OCommandTableModel::End));
        table->setItemText(last, Explain, O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End));
        table->modifyVerticalHeader();
    }

    static QList<Pair> commands(int count, const QString& prefix = QStringLiteral("Delay 00:00:"))
    {
        QList<Pair> rows;
        for (int i = 0; i < count; ++i)
            rows << Pair(prefix + QString::number(i).rightJustified(2, QLatin1Char('0')) + QStringLiteral(".00"),
                         QString());
        return rows;
    }

    static QStringList column(const O_OTaskTableModel* table, int column, int role = Qt::DisplayRole)
    {
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << table->data(r, column, role).toString();
        return texts;
    }

    static QStringList headers(const O_OTaskTableModel* table)
    {
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << table->headerData(r, Qt::Vertical).toString();
        return texts;
    }

    static int currentRow(const O_OTaskTableModel* table)
    {
        return table->itemSelectionModel->currentIndex().row();
    }

    static void makeCurrent(O_OTaskTableModel* table, int row)
    {
        table->itemSelectionModel->setCurrentIndex(table->index(row, Explain),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    O_OTaskTableHost host;
    QVector<O_OTaskTableModel*> tables;
    // Every table is checked through every edit; the testers go before the
    // host takes the tables with it.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    QSignalSpy rowLimit;
    QSignalSpy modeMessage;

private:
    // The rig of the case running, for load() to find a table's tester.
    static TaskProgramRig*& current()
    {
        static TaskProgramRig* rig = nullptr;
        return rig;
    }
};
