#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// The PLC program text file and the plain values it holds, both ways, with no
// object behind them: the document composes the text on the GUI thread from
// what the tables and the menu give, and applies what a reading gives there.
//
// The file: UTF-8 without BOM, LF line ends; the title line; the task word;
// one block per task table 0 to 65 (a header line, then the row lines, the End
// row last); "Total Menu:" and the settings menu section. All words are those
// of the UI language at the time of writing.
class O_OPLCProgramText
{
public:
    // One row of a task: the detail text and the user's note.
    using Row = QPair<QString, QString>;

    // What a program text is made of.
    struct Program
    {
        int taskType = 67;
        QMap<int, QString> rowText;     // by task: the table's row lines
        QList<ushort> taskDefault;      // run/stop defaults by task
        QString menuSection;            // the settings menu section
    };

    // What a reading gives.
    struct Reading
    {
        int taskType = 23;
        // False when the text has no task line (a new file).
        bool hasTaskSection = false;
        // The text was written under the other UI language: nothing applies.
        bool otherLanguage = false;
        // Rows by task, End row last: only the tasks the text fills.
        QMap<int, QList<Row>> tasks;
        // Settings menu pages in file order: title line and its lines.
        QList<QPair<QString, QStringList>> menuPages;
        // One line per header, row or block that could not be read as it is.
        QStringList problems;
        // Something was dropped: the file must not be saved over unasked.
        bool lossy = false;
    };

    // How a text is read. The defaults are the current page's; the older
    // pages read their files with both options on.
    struct ReadOptions
    {
        // Only a task 18 header tells the numbering: with the scan word 23,
        // else 67 (the older pages' files carry no other hint).
        bool numberingBy18Only = false;
        // A text of the other UI language is read with that language's
        // frame words (task word, headers, End mark, menu heading, run/stop)
        // instead of being refused; `otherLanguage` is still set.
        bool otherLanguageWords = false;
    };

    // At most this many numbered rows, the End row included.
    static constexpr int MaxRows = 180;

    static QString compose(const Program& program);
    static Reading parse(const QString& text);
    static Reading parse(const QString& text, const ReadOptions& options);
    // Whether a text is a program of either UI language at all: it has the
    // title line or the task line of one of them, or it is a new file's
    // numbering key. Anything else must not be opened, nor written over.
    static bool isProgram(const QString& text);
    // Whether a text is a new file's numbering key and nothing else.
    static bool isBlank(const QString& text);

    // Words of the file in the UI language.
    static QString titleWord();
    static QString totalMenuLine();
    // The role of a task under a numbering: 0 ordinary, 1 scan, 2 system
    // time, 3 dater, 4 shortcut variable.
    static int taskRole(int taskType, int task);
    // The header line of a task, LF included.
    static QString headerLine(int taskType, int task, bool runs);
};
