/*
 * Writes a program as text and reads such text back. compose() puts out the title, the task word,
 * a header with rows for each task, and the menu section. parse() goes the other way in three
 * steps: it finds the task word in the current or the other UI language, settles the numbering (23
 * or 67), then walks the lines once and collects task blocks and menu pages. The numbering has to
 * be settled before the walk, since it decides which task numbers are ignored. Trouble is reported
 * in the returned Reading.
 */
#include "O_OPLCProgramText.h"

#include "O_OCommandTableModel.h"
#include "O_OCommandVocabulary.h"
#include "O_OTaskMenu.h"
#include "Tr.h"

#include <QCoreApplication>
#include <QSet>

namespace {

enum ProgramRole { OrdinaryRole = 0, ScanRole, SystemTimeRole, DaterRole, ShortcutRole };

// The other UI language's title and task word, to tell a file of that
// language from a file that has no task section.
const QString englishTitle = QStringLiteral("Simple PLC All-in-one Machine Programming");
const QString chineseTitle = QStringLiteral("简易PLC一体机编程");
const QString englishTask = QStringLiteral("Task");
const QString chineseTask = QStringLiteral("程序");

// The Chinese text is passed as the disambiguation, which takes part in the lookup. Without a
// matching translation the English text comes back.
QString programTr(const char* text, const char* chinese)
{
    return QCoreApplication::translate("O_OPLCDevice", text, chinese);
}

// "Task:" then two digits, then a blank or "(": the task number, else -1.
int programHeaderNumber(const QString& line, const QString& prefix)
{
    // "Task:05      Run" gives 5 and "Task:60(ScanType)Stop" gives 60; "Task:5 Run" and "Task:123"
    // give -1.
    const int at = prefix.size();
    if (line.size() < at + 3)
        return -1;
    const QChar a = line.at(at);
    const QChar b = line.at(at + 1);
    const QChar c = line.at(at + 2);
    // isDigit() also accepts the digits of other scripts. The bound at '9' keeps them out, as the
    // sum below counts from '0'.
    if (!a.isDigit() || !b.isDigit() || a.unicode() > '9' || b.unicode() > '9')
        return -1;
    if (c != QLatin1Char(' ') && c != QLatin1Char('('))
        return -1;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

// The menu heading line ("Total Menu:", " 总菜单 :"): its word padded with
// blanks or bare, as older files of this program carry it.
bool isMenuHeading(const QString& line, const QString& heading)
{
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    return O_OTaskMenu::withoutPadding(line.left(colon))
            == O_OTaskMenu::withoutPadding(heading.left(heading.indexOf(QLatin1Char(':'))));
}

// True for the system time task, for which compose() writes a header without rows, and for numbers
// past the shortcut task. Task 64 is thus read under 67 but ignored under 23.
bool programIgnored(int taskType, int n)
{
    return taskType == 67 ? (n > 65 || n == 63) : (n > 21 || n == 19);
}

// The words that frame a program text in one UI language.
struct ProgramFrameWords
{
    QString task;
    QString scan;
    QString run;
    QString stop;
    QString end;        // the End row's command name; its detail adds 16 hyphens
    QString totalMenu;  // the menu heading line, colon included
};

// The braces fill ProgramFrameWords by position. All its fields are strings, so a swapped pair
// would still compile.
ProgramFrameWords currentFrameWords()
{
    const Tr* w = Tr::instance();
    return {w->task, w->scanType, w->run, w->stop,
            O_OCommandVocabulary::current()->oldName.at(O_OCommandTableModel::End),
            O_OPLCProgramText::totalMenuLine()};
}

// The other UI language's words, fixed: the translation of that language
// need not be installed to read its files.
ProgramFrameWords otherFrameWords()
{
    // The current task word decides: "Task" selects the Chinese words, anything else the English
    // ones.
    if (Tr::instance()->task == englishTask)
        return {chineseTask, QStringLiteral("扫描型"), QStringLiteral("启动"), QStringLiteral("停止"),
                QStringLiteral("结束"), QStringLiteral("总菜单:")};
    return {englishTask, QStringLiteral("ScanType"), QStringLiteral("Run"), QStringLiteral("Stop"),
            QStringLiteral("END"), QStringLiteral("Total Menu:")};
}

// The whole trimmed line must equal the word, so a header such as "Task:00" does not match. The
// first match counts; -1 means none. parse() looks for the title line with it too.
int programTaskLine(const QStringList& lines, const QString& task)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed() == task)
            return i;
    }
    return -1;
}

// The run/stop page of the other language, in this language's words, so
// that the menu reads the defaults.
QStringList runStopInCurrentWords(const QStringList& lines, const ProgramFrameWords& from)
{
    const ProgramFrameWords to = currentFrameWords();
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        QStringList fields = line.split(QLatin1Char('\t'));
        // Run and stop are replaced when they fill the whole field, so longer texts containing
        // them stay as they are. A task field keeps its colon and number: "程序:05" becomes
        // "Task:05" when English is current.
        for (QString& field : fields) {
            if (field == from.run)
                field = to.run;
            else if (field == from.stop)
                field = to.stop;
            else if (field.startsWith(from.task + QLatin1Char(':')))
                field = to.task + field.mid(from.task.size());
        }
        out << fields.join(QLatin1Char('\t'));
    }
    return out;
}

} // namespace

QString O_OPLCProgramText::titleWord()
{
    return programTr("Simple PLC All-in-one Machine Programming", "简易PLC一体机编程");
}

QString O_OPLCProgramText::totalMenuLine()
{
    return O_OTaskMenu::paddedHeading(Tr::instance()->totalMenu, QStringLiteral("Total Menu")) + QLatin1Char(':');
}

// Any taskType other than 67 is treated as 23. The same number can change its role: 20 is the
// dater table under 23 and an ordinary task under 67.
int O_OPLCProgramText::taskRole(int taskType, int task)
{
    if (taskType == 67) {
        if (task >= 60 && task <= 62)
            return ScanRole;
        switch (task) {
        case 63: return SystemTimeRole;
        case 64: return DaterRole;
        case 65: return ShortcutRole;
        default: return OrdinaryRole;
        }
    }
    switch (task) {
    case 18: return ScanRole;
    case 19: return SystemTimeRole;
    case 20: return DaterRole;
    case 21: return ShortcutRole;
    default: return OrdinaryRole;
    }
}

QString O_OPLCProgramText::headerLine(int taskType, int task, bool runs)
{
    const Tr* w = Tr::instance();
    const QString runStop = runs ? w->run : w->stop;
    QString word;
    switch (taskRole(taskType, task)) {
    case ScanRole: word = w->scanType; break;
    case DaterRole: word = w->dater; break;
    case ShortcutRole: word = w->shortcutVariable; break;
    default: break;
    }
    // Gives for example "Task:60(ScanType)Run". The number needs no padding because the special
    // tasks start at 18, and programHeaderNumber() wants exactly two digits. The system time task
    // has no word and takes the ordinary form below.
    if (!word.isEmpty())
        return w->task + QLatin1Char(':') + QString::number(task) + QLatin1Char('(') + word + QLatin1Char(')') + runStop
               + QLatin1Char('\n');
    // Padded to two digits for the reader: task 5 that runs gives "Task:05      Run".
    return w->task + QLatin1Char(':') + QStringLiteral("%1").arg(task, 2, 10, QLatin1Char('0'))
           + QStringLiteral("      ") + runStop + QLatin1Char('\n');
}

QString O_OPLCProgramText::compose(const Program& program)
{
    QString text;
    text.reserve(64 * 1024);
    text += titleWord() + QLatin1Char('\n') + Tr::instance()->task + QLatin1Char('\n');
    for (auto it = program.rowText.constBegin(); it != program.rowText.constEnd(); ++it) {
        const int n = it.key();
        // A task past the end of taskDefault is written as stopped.
        const bool runs = n < program.taskDefault.size() && program.taskDefault.at(n) != 0;
        text += headerLine(program.taskType, n, runs);
        // The rows go in as they stand, so each value must end with a line break, or the next
        // header would be joined to its last row and not be found by parse().
        if (taskRole(program.taskType, n) != SystemTimeRole)
            text += it.value();
    }
    text += totalMenuLine() + QLatin1Char('\n') + program.menuSection;
    return text;
}

O_OPLCProgramText::Reading O_OPLCProgramText::parse(const QString& text)
{
    return parse(text, ReadOptions());
}

O_OPLCProgramText::Reading O_OPLCProgramText::parse(const QString& text, const ReadOptions& options)
{
    Reading reading;
    // A text that is just "Task67" has no task section, so this is where its numbering comes from.
    // Any other text starts at 23 until a header below says otherwise.
    reading.taskType = text.trimmed() == QStringLiteral("Task67") ? 67 : 23;

    QStringList lines = text.split(QLatin1Char('\n'));
    // Files saved with CR LF: one CR per line, which would end up in notes
    // and run/stop words.
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }

    ProgramFrameWords words = currentFrameWords();
    int start = programTaskLine(lines, words.task);
    if (start < 0) {
        const ProgramFrameWords other = otherFrameWords();
        // The title serves as a second sign of the other language, for a file whose task line is
        // not there.
        const QString otherTitle = titleWord() == englishTitle ? chineseTitle : englishTitle;
        const int otherStart = programTaskLine(lines, other.task);
        // Neither sign was found: the caller gets hasTaskSection false, with no problem reported.
        if (otherStart < 0 && programTaskLine(lines, otherTitle) < 0)
            return reading;
        reading.otherLanguage = true;
        if (!options.otherLanguageWords) {
            reading.problems << QCoreApplication::translate(
                    "O_OPLCDevice", "The program was written under the other language of the program; "
                                    "switch the language to open it. Nothing was changed");
            return reading;
        }
        // The title alone proves the language but leaves no tables to read.
        if (otherStart < 0)
            return reading;
        words = other;
        start = otherStart;
    }
    ++start;
    reading.hasTaskSection = true;

    const QString headerPrefix = words.task + QLatin1Char(':');
    auto isHeader = [&headerPrefix](const QString& line) { return line.startsWith(headerPrefix); };
    const QString& totalMenu = words.totalMenu;

    // The numbering comes from the first header that tells it, before any
    // table is read: ordinary task 18 or a scan task 60 to 62 under 67, the
    // scan task 18 under 23. Tasks below 18 read alike under both.
    for (int i = start; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!isHeader(line))
            continue;
        // headerLine() writes task 18 as "Task:18(ScanType)Run" under 23 and as "Task:18      Run"
        // under 67, so the scan word tells them apart.
        if (line.contains(QStringLiteral(":18"))) {
            reading.taskType = line.contains(words.scan) ? 23 : 67;
            break;
        }
        // With this option the headers of tasks 60 to 62 have no say, and a file without task 18
        // stays at 23.
        if (options.numberingBy18Only)
            continue;
        if (line.contains(QStringLiteral(":60")) || line.contains(QStringLiteral(":61"))
            || line.contains(QStringLiteral(":62"))) {
            reading.taskType = line.contains(words.scan) ? 67 : 23;
            break;
        }
    }

    const QString endRow = words.end + QStringLiteral("----------------");
    const QString currentEndRow = O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End);
    const QString endDetail = QLatin1Char('\t') + endRow;
    const QString& endName = words.end;
    // A new header, the menu heading or a page title closes a block even without an End row, so
    // one damaged task does not swallow the next.
    auto endsBlock = [&](const QString& line) {
        return isHeader(line) || isMenuHeading(line, totalMenu) || O_OTaskMenu::pageOfTitleLine(line) >= 0;
    };
    // Also marks the reading as lossy, which the refusal of the other language above does not do.
    auto problem = [&reading](const QString& text) {
        reading.problems << text;
        reading.lossy = true;
    };

    // Each branch leaves i at the first line it has not used. When only a header is skipped, its
    // rows match no branch and pass through the ++i at the bottom.
    int i = start;
    while (i < lines.size()) {
        const QString& line = lines.at(i);
        if (isHeader(line)) {
            const int n = programHeaderNumber(line, headerPrefix);
            if (n < 0) {
                problem(QCoreApplication::translate("O_OPLCDevice", "Line %1: \"%2\" is no task header, skipped")
                                .arg(i + 1)
                                .arg(line));
                ++i;
                continue;
            }
            if (programIgnored(reading.taskType, n)) {
                ++i;
                continue;
            }
            if (reading.tasks.contains(n)) {
                problem(QCoreApplication::translate("O_OPLCDevice",
                                                    "Line %1: task %2 appears again; the first block is kept")
                                .arg(i + 1)
                                .arg(n));
                ++i;
                continue;
            }
            // A header on the very last line has nothing to read after it, so the walk ends
            // without entering the task.
            if (i + 1 >= lines.size())
                break;
            QList<Row> rows;
            int numbered = 0;
            int dropped = 0;
            bool ended = false;
            int j = i + 1;
            for (; j < lines.size(); ++j) {
                const QString& row = lines.at(j);
                if (endsBlock(row))
                    break;
                const QStringList fields = row.split(QLatin1Char('\t'));
                // The End row: its detail text, or the End word in the name
                // field, which an uploaded full task writes over a command.
                const bool isEnd = row.contains(endDetail) || (fields.size() > 1 && fields.at(1) == endName);
                // Fields 2 and 3 are read below, so a row needs four. Empty lines are passed over
                // silently, and a short End row is reported but still closes the block.
                if (fields.size() < 4) {
                    if (!row.isEmpty())
                        problem(QCoreApplication::translate("O_OPLCDevice",
                                                            "Line %1: the row of task %2 is too short, skipped")
                                        .arg(j + 1)
                                        .arg(n));
                    if (isEnd) {
                        rows << Row(currentEndRow, QString());
                        ended = true;
                        ++j;
                        break;
                    }
                    continue;
                }
                if (isEnd) {
                    // The other language's End row reads as this language's.
                    rows << Row(fields.at(2) == endRow ? currentEndRow : fields.at(2), fields.at(3));
                    ended = true;
                    ++j;
                    break;
                }
                // The End row counts among the numbered rows.
                if (!fields.at(2).isEmpty()) {
                    // One place is kept for the End row. Rows with an empty field 2 are not
                    // counted and are still added once the limit is reached.
                    if (numbered == MaxRows - 1) {
                        ++dropped;
                        continue;
                    }
                    ++numbered;
                }
                rows << Row(fields.at(2), fields.at(3));
            }
            if (!ended) {
                problem(QCoreApplication::translate("O_OPLCDevice", "Task %1 has no End row; it ends at line %2")
                                .arg(n)
                                .arg(j));
                // Added so that every task entered in the reading finishes with an End row.
                rows << Row(currentEndRow, QString());
            }
            if (dropped > 0)
                problem(QCoreApplication::translate("O_OPLCDevice",
                                                    "Task %1 has more than %2 rows: %3 rows past them are left out")
                                .arg(n)
                                .arg(MaxRows)
                                .arg(dropped));
            reading.tasks.insert(n, rows);
            // Either just past the End row or on the line that closed the block, which the outer
            // loop must still examine.
            i = j;
            continue;
        }
        // A menu page is its title line and the lines after it that begin with a tab; the first
        // line without one ends it.
        const int page = O_OTaskMenu::pageOfTitleLine(line);
        if (page >= 0) {
            QStringList pageLines;
            int j = i + 1;
            while (j < lines.size() && lines.at(j).startsWith(QLatin1Char('\t')))
                pageLines << lines.at(j++);
            // Only this page's fields are put into the current words. The title line is stored as
            // the file has it.
            if (page == O_OTaskMenu::RunStopPage && reading.otherLanguage)
                pageLines = runStopInCurrentWords(pageLines, words);
            reading.menuPages << qMakePair(line, pageLines);
            i = j;
            continue;
        }
        ++i;
    }
    return reading;
}

// Trimming lets a trailing line break through, so "Task67\n" counts as blank.
bool O_OPLCProgramText::isBlank(const QString& text)
{
    const QString whole = text.trimmed();
    return whole == QStringLiteral("Task67") || whole == QStringLiteral("Task23");
}

bool O_OPLCProgramText::isProgram(const QString& text)
{
    if (isBlank(text))
        return true;
    // Holds both languages' words plus the current ones, which may come from a translation that
    // differs from the fixed texts.
    const QStringList words{englishTitle, chineseTitle, englishTask, chineseTask, titleWord(), Tr::instance()->task};
    // One matching line anywhere is enough, and trimming also removes a CR. True does not promise
    // a task section: a text with just a title line passes here, while parse() finds no tables in
    // it.
    for (const QStringRef& line : text.splitRef(QLatin1Char('\n'))) {
        if (words.contains(line.trimmed().toString()))
            return true;
    }
    return false;
}
