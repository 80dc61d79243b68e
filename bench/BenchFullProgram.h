/*
 * The constructor fills a host with tables that share one command pattern and switches on entries
 * of the menu's taskDefault, so a benchmark has a loaded program as soon as the object exists.
 */
#pragma once
// A full program of numbering 67: 66 tables of 179 commands and End, and a
// settings menu with every other task running by default.

#include <QMap>

#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

struct BenchFullProgram
{
    O_OTaskTableHost host;
    O_OTaskMenu menu;
    QMap<int, O_OTaskTableModel*> tables;

    BenchFullProgram()
    {
        for (int task = 0; task <= 65; ++task) {
            auto* table = new O_OTaskTableModel(&host);
            table->taskNumber = task;
            host.addTable(table);
            tables.insert(task, table);
            QList<O_OTaskTableModel::Pair> rows;
            for (int r = 0; r < 179; ++r) {
                // The pattern repeats every four rows: of the 179, cases 0 to 2 get 45 rows each
                // and the last gets 44.
                switch (r % 4) {
                case 0: rows << qMakePair(QStringLiteral("Delay 00:00:01.00"), QStringLiteral("wait a second")); break;
                case 1: rows << qMakePair(QStringLiteral("Output Y00 ON"), QString()); break;
                case 2: rows << qMakePair(QStringLiteral("Jump 001"), QString()); break;
                default: rows << qMakePair(QStringLiteral("Wait X00 ON"), QStringLiteral("note")); break;
                }
            }
            rows << qMakePair(QStringLiteral("END----------------"), QString());
            table->fileToCentral(rows, true);
        }
        // Steps by two: entries 0, 2, 4 and so on are set, the odd ones keep their value.
        for (int t = 0; t < menu.taskDefault.size(); t += 2)
            menu.taskDefault[t] = 1;
    }
};
