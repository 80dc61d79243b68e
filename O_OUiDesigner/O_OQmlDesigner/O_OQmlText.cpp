// The QML designer's line grammar. It reads the texts the designer writes and
// what users paste. Values, function bodies and the members it does not
// model are read as the language writes them (strings, templates, comments
// and brackets over any number of lines), so none of their braces ends an
// object; a member it does not model (a declaration without a value, a
// signal, an enum, a comment) is kept whole as written. What it cannot read
// (a string, comment or bracket left open, text outside the root object) is
// refused with its line, never dropped, and nothing it keeps can make the
// written text read back otherwise.
#include "O_OQmlText.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

const QString connectionsType = QStringLiteral("Connections");
const QString functionKeyword = QStringLiteral("function");

bool isUpper(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c.unicode() > 0x7F && c.category() == QChar::Letter_Uppercase);
}

bool isLower(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c.unicode() > 0x7F && c.category() == QChar::Letter_Lowercase);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Follows JavaScript text, a function's body from just after its opening
// brace or a property's value from just after its colon, so that braces in
// strings, template literals, regular expressions and comments, and those
// of the text's own blocks and object literals, do not end it. Line by
// line: feed() reads a line's characters, endLine() its end. What the
// language cannot read (a string left open at its line's end, a closing
// bracket of the wrong kind in a value) is a fault, with its row.
class ScriptScanner
{
public:
    enum Start { Body, Value };
    enum Ending { AtClosingBrace, AtSemicolonToo };

    // Rows count from 0, the text's lines from 1.
    ScriptScanner(Start start, int row, Ending ending = AtClosingBrace)
        : m_start(start)
        , m_ending(ending)
    {
        if (start == Body)
            m_open.push_back({Block, row});
    }

    // The column of the character that ends the text: the '}' that closes a
    // body, or in a value a '}' that closes nothing of the value's (its
    // object's own) or, where asked, a ';' outside every bracket; -1 when
    // the line ends first or a fault was met.
    int feed(const QString& line, int from, int row)
    {
        const int size = line.size();
        for (int i = from; i < size; ++i) {
            const QChar c = line.at(i);
            const QChar next = i + 1 < size ? line.at(i + 1) : QChar();
            switch (m_mode) {
            case BlockComment:
                if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                    m_mode = Code;
                    ++i;
                }
                continue;
            case Quoted:
                if (c == QLatin1Char('\\')) {
                    if (i + 1 < size)
                        ++i;
                    else
                        m_continued = true;
                } else if (c == m_quote) {
                    m_mode = Code;
                    operand();
                }
                continue;
            case Regex:
            case RegexClass:
                if (c == QLatin1Char('\\'))
                    ++i;
                else if (m_mode == RegexClass)
                    m_mode = c == QLatin1Char(']') ? Regex : RegexClass;
                else if (c == QLatin1Char('['))
                    m_mode = RegexClass;
                else if (c == QLatin1Char('/')) {
                    m_mode = Code;
                    operand();
                }
                continue;
            case Code:
                break;
            }
            if (top() == Template) {
                if (c == QLatin1Char('\\')) {
                    ++i;
                } else if (c == QLatin1Char('`')) {
                    m_open.pop_back();
                    operand();
                } else if (c == QLatin1Char('$') && next == QLatin1Char('{')) {
                    m_open.push_back({Substitution, row});
                    punctuation(QLatin1Char('{'));
                    ++i;
                }
                continue;
            }
            if (c.isSpace()) {
                m_inWord = false;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('/'))
                return -1; // the rest of the line is a comment
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                m_mode = BlockComment;
                m_modeRow = row;
                ++i;
                continue;
            }
            if (c == QLatin1Char('/') && regexMayStart()) {
                m_mode = Regex;
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                m_mode = Quoted;
                m_modeRow = row;
                m_quote = c;
                continue;
            }
            if (c == QLatin1Char('`')) {
                m_open.push_back({Template, row});
                continue;
            }
            if (c == QLatin1Char('{')) {
                m_open.push_back({Block, row});
            } else if (c == QLatin1Char('(')) {
                m_open.push_back({Paren, row});
            } else if (c == QLatin1Char('[')) {
                m_open.push_back({Bracket, row});
            } else if (c == QLatin1Char('}') || c == QLatin1Char(')') || c == QLatin1Char(']')) {
                if (close(c, row))
                    return i;
                if (!m_fault.isEmpty())
                    return -1;
            } else if (c == QLatin1Char(';') && m_ending == AtSemicolonToo && m_open.empty()
                       && !elseFollows(line, i + 1)) {
                return i;
            }
            if (isWordChar(c)) {
                if (!m_inWord)
                    m_wordSize = 0;
                if (m_wordSize < keywordLength)
                    m_word[m_wordSize] = c;
                ++m_wordSize;
                m_inWord = true;
                m_last = c;
            } else {
                punctuation(c);
            }
        }
        return -1;
    }

    // A line's end closes a line comment and a regular expression; a string
    // not continued with a backslash ends there unclosed, which JavaScript
    // does not take; a template or a block comment goes on.
    void endLine()
    {
        if (m_mode == Quoted && !m_continued && m_fault.isEmpty())
            fault(m_modeRow, QCoreApplication::translate("O_OQmlText", "a string without its closing quote"));
        if (m_mode == Regex || m_mode == RegexClass)
            m_mode = Code;
        m_continued = false;
        m_inWord = false;
    }

    // Blanks here belong to a string or a template's text.
    bool verbatim() const { return m_mode == Quoted || top() == Template; }

    // A value is whole once nothing of it is left open at a line's end.
    bool whole() const { return m_mode == Code && m_open.empty(); }

    const QString& faultText() const { return m_fault; }
    int faultRow() const { return m_faultRow; }

    // Why the text is not whole, and the row of what is left open, for a
    // text that ends first.
    QString unclosed(int* row) const
    {
        if (m_mode == BlockComment) {
            *row = m_modeRow;
            return QCoreApplication::translate("O_OQmlText", "a comment without its closing */");
        }
        if (m_mode == Quoted) {
            *row = m_modeRow;
            return QCoreApplication::translate("O_OQmlText", "a string without its closing quote");
        }
        const OpenAt& last = m_open.back();
        *row = last.row;
        if (last.kind == Template)
            return QCoreApplication::translate("O_OQmlText", "a template string without its closing `");
        return QCoreApplication::translate("O_OQmlText", "a '%1' without its closing '%2'")
                .arg(opener(last.kind))
                .arg(closer(last.kind));
    }

private:
    enum Mode { Code, Quoted, Regex, RegexClass, BlockComment };
    enum Open : char { Block, Substitution, Template, Paren, Bracket };
    struct OpenAt {
        Open kind;
        int row;
    };

    static QChar opener(Open kind)
    {
        return kind == Paren ? QLatin1Char('(') : kind == Bracket ? QLatin1Char('[') : QLatin1Char('{');
    }

    static QChar closer(Open kind)
    {
        return kind == Paren ? QLatin1Char(')') : kind == Bracket ? QLatin1Char(']') : QLatin1Char('}');
    }

    Open top() const { return m_open.empty() ? Block : m_open.back().kind; }

    // "if (a) b(); else c()" is one statement: its ';' ends no member.
    static bool elseFollows(const QString& line, int from)
    {
        static const QString keyword = QStringLiteral("else");
        while (from < line.size() && line.at(from).isSpace())
            ++from;
        const int end = from + keyword.size();
        return line.midRef(from, keyword.size()) == keyword && (end >= line.size() || !isWordChar(line.at(end)));
    }

    // True when the closer ends the text. A body only counts braces, as it
    // always has: a bracket there that closes nothing is the body's own
    // business. A value's brackets must pair.
    bool close(QChar c, int row)
    {
        if (m_start == Body) {
            if (c != QLatin1Char('}')) {
                if (!m_open.empty() && closer(m_open.back().kind) == c)
                    m_open.pop_back();
                return false;
            }
            while (m_open.back().kind == Paren || m_open.back().kind == Bracket)
                m_open.pop_back();
            m_open.pop_back();
            return m_open.empty();
        }
        if (m_open.empty()) {
            if (c == QLatin1Char('}'))
                return true;
            fault(row, QCoreApplication::translate("O_OQmlText", "a '%1' that closes nothing").arg(c));
            return false;
        }
        const OpenAt last = m_open.back();
        if (closer(last.kind) != c) {
            fault(row, QCoreApplication::translate("O_OQmlText", "a '%1' where the '%2' of line %3 wants its '%4'")
                               .arg(c)
                               .arg(opener(last.kind))
                               .arg(last.row + 1)
                               .arg(closer(last.kind)));
            return false;
        }
        m_open.pop_back();
        return false;
    }

    void fault(int row, const QString& text)
    {
        m_fault = text;
        m_faultRow = row;
    }

    void operand()
    {
        m_last = QLatin1Char('a');
        m_wordSize = 0;
        m_inWord = false;
    }

    void punctuation(QChar c)
    {
        m_last = c;
        m_wordSize = 0;
        m_inWord = false;
    }

    // A '/' in code starts a regular expression where an operand is due:
    // after an operator, an opening bracket or a keyword; otherwise it divides.
    bool regexMayStart() const
    {
        if (isWordChar(m_last)) {
            static const QStringList keywords = {
                    QStringLiteral("return"), QStringLiteral("typeof"), QStringLiteral("case"),
                    QStringLiteral("do"),     QStringLiteral("else"),   QStringLiteral("in"),
                    QStringLiteral("of"),     QStringLiteral("new"),    QStringLiteral("delete"),
                    QStringLiteral("void"),   QStringLiteral("throw"),  QStringLiteral("instanceof"),
                    QStringLiteral("yield"),  QStringLiteral("await")};
            return m_wordSize <= keywordLength && keywords.contains(QString::fromRawData(m_word, m_wordSize));
        }
        return QStringLiteral("(,=:[!&|?{};+-*%<>~^").contains(m_last);
    }

    const Start m_start;
    const Ending m_ending;
    // Innermost last; a body's own brace at the bottom.
    std::vector<OpenAt> m_open;
    Mode m_mode = Code;
    int m_modeRow = 0;
    QChar m_quote;
    bool m_continued = false;
    QChar m_last = QLatin1Char('{');
    // The word just read, as far as a keyword goes: no keyword is longer,
    // and a text's every word read into a string of its own cost more than
    // the rest of the scan.
    static constexpr int keywordLength = 10;
    QChar m_word[keywordLength];
    int m_wordSize = 0;
    bool m_inWord = false;
    QString m_fault;
    int m_faultRow = 0;
};


// Blanks around a body line are left out where they are no part of a string
// or template; a line of blanks alone is no line.
void keepBodyLine(const QStringRef& segment, bool verbatimStart, bool verbatimEnd, QStringList* lines)
{
    int first = 0;
    int end = segment.size();
    if (!verbatimEnd) {
        while (end > 0 && segment.at(end - 1).isSpace())
            --end;
    }
    if (!verbatimStart) {
        while (first < end && segment.at(first).isSpace())
            ++first;
    }
    if (first == end && !verbatimStart && !verbatimEnd)
        return;
    lines->append(segment.mid(first, end - first).toString());
}

// "function" as a word at the head of a trimmed line.
bool isFunctionHead(const QStringRef& line)
{
    if (!line.startsWith(functionKeyword))
        return false;
    if (line.size() == functionKeyword.size())
        return true;
    const QChar next = line.at(functionKeyword.size());
    return next.isSpace() || next == QLatin1Char('(') || next == QLatin1Char('{');
}

void writeLines(const QStringList& lines, QString* text)
{
    for (const QString& line : lines) {
        *text += line;
        *text += QLatin1Char('\n');
    }
}

void writeHead(const O_OQmlNodeText& node, QString* text)
{
    *text += node.typeName;
    if (!node.onProperty.isEmpty()) {
        *text += QLatin1String(" on ");
        *text += node.onProperty;
    }
    *text += QLatin1String(" {\n");
    if (!node.id.isEmpty()) {
        *text += QLatin1String("id:");
        *text += node.id;
        *text += QLatin1Char('\n');
    }
    writeLines(node.kept, text);
    for (auto it = node.properties.cbegin(); it != node.properties.cend(); ++it) {
        for (const QString& value : it.value()) {
            *text += it.key();
            *text += QLatin1Char(':');
            *text += value;
            *text += QLatin1Char('\n');
        }
    }
    for (const auto& line : node.geometry) {
        *text += line.first;
        *text += QLatin1String(": ");
        *text += line.second;
        *text += QLatin1Char('\n');
    }
    for (auto it = node.functions.cbegin(); it != node.functions.cend(); ++it) {
        *text += functionKeyword;
        *text += QLatin1Char(' ');
        *text += it.key();
        *text += QLatin1String(" {\n");
        writeLines(it.value(), text);
        *text += QStringLiteral("}\n");
    }
}

// Depth first with a stack of its own: a tree built by the designer rather
// than read is not bound by the reader's depth.
void writeObject(const O_OQmlNodeText& root, QString* text)
{
    struct Open {
        const O_OQmlNodeText* node;
        int next; // connections first, then children
    };
    std::vector<Open> open{{&root, 0}};
    writeHead(root, text);
    while (!open.empty()) {
        Open& top = open.back();
        const O_OQmlNodeText& node = *top.node;
        const int connections = node.connections.size();
        if (top.next >= connections + node.children.size()) {
            *text += QLatin1String("}\n");
            open.pop_back();
            continue;
        }
        const int at = top.next++;
        const O_OQmlNodeText& inner = at < connections ? node.connections.at(at) : node.children.at(at - connections);
        writeHead(inner, text);
        open.push_back({&inner, 0});
    }
}

} // namespace

bool O_OQmlNodeText::operator==(const O_OQmlNodeText& other) const
{
    return typeName == other.typeName && onProperty == other.onProperty && id == other.id && kept == other.kept
           && properties == other.properties
           && geometry == other.geometry && functions == other.functions && connections == other.connections
           && children == other.children;
}

namespace {

// The brace that opens a function's body on its head line: the first one
// outside the parameters' parentheses (a default value may hold braces), or
// -1; `balanced` tells whether the head's parentheses are all closed.
int headBrace(const QString& line, bool* balanced)
{
    int depth = 0;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = std::max(0, depth - 1);
        else if (c == QLatin1Char('{') && depth == 0)
            return i;
    }
    *balanced = depth == 0;
    return -1;
}

// Where the function's body opens: at the head's first brace outside its
// parentheses; for a head whose parentheses are closed, at a brace that
// comes first on the next line that is not blank; else at the head's first
// brace, wherever it stands.
bool findBodyBrace(const QStringList& lines, int headRow, int* row, int* column)
{
    const QString& head = lines.at(headRow);
    bool balanced = true;
    *row = headRow;
    *column = headBrace(head, &balanced);
    if (*column >= 0)
        return true;
    for (int next = headRow + 1; balanced && next < lines.size(); ++next) {
        const QString line = lines.at(next).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('{'))) {
            *row = next;
            *column = lines.at(next).indexOf(QLatin1Char('{'));
            return true;
        }
        break;
    }
    *column = head.indexOf(QLatin1Char('{'));
    return *column >= 0;
}

} // namespace

namespace {

// "name {" opening a group of properties, as in "anchors {" or "font {".
bool isGroupHead(const QStringRef& line)
{
    if (line.isEmpty() || line.at(0) < QLatin1Char('a') || line.at(0) > QLatin1Char('z'))
        return false;
    int i = 1;
    while (i < line.size() && line.at(i).unicode() < 0x80 && (isWordChar(line.at(i)) || line.at(i) == QLatin1Char('.'))
           && line.at(i) != QLatin1Char('$'))
        ++i;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    return i < line.size() && line.at(i) == QLatin1Char('{');
}

// A line's first character that is no blank, or -1.
int firstNonBlank(const QString& line)
{
    for (int i = 0; i < line.size(); ++i) {
        if (!line.at(i).isSpace())
            return i;
    }
    return -1;
}

// "import" as a word at the head of a trimmed line.
bool isImport(const QStringRef& line)
{
    static const QString keyword = QStringLiteral("import");
    return line.startsWith(keyword) && (line.size() == keyword.size() || line.at(keyword.size()).isSpace());
}

// "word" as a word at the head of a trimmed line.
bool startsWithWord(const QStringRef& line, const QString& word)
{
    return line.startsWith(word) && (line.size() == word.size() || !isWordChar(line.at(word.size())));
}

bool isComment(const QStringRef& line)
{
    return line.startsWith(QLatin1String("//")) || line.startsWith(QLatin1String("/*"));
}

// A name as QML writes a type or a property: words joined by dots.
bool isQualifiedName(const QStringRef& name)
{
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return isWordChar(c) || c == QLatin1Char('.'); })
           && !name.endsWith(QLatin1Char('.')) && !name.contains(QLatin1String(".."));
}

// What stands before an object's brace: "Type", or "Type on property" for a
// value source. False for anything else, which is no object head.
bool readObjectHead(const QStringRef& head, QString* typeName, QString* onProperty)
{
    // Its words, at most three (every object has one: no list made for it).
    QStringRef words[3];
    int count = 0;
    for (int i = 0; i < head.size();) {
        if (head.at(i).isSpace()) {
            ++i;
            continue;
        }
        int end = i;
        while (end < head.size() && !head.at(end).isSpace())
            ++end;
        if (count == 3)
            return false;
        words[count++] = head.mid(i, end - i);
        i = end;
    }
    const bool valueSource = count == 3 && words[1] == QLatin1String("on");
    if (!(count == 1 || valueSource) || !isQualifiedName(words[0]))
        return false;
    if (valueSource && !isQualifiedName(words[2]))
        return false;
    *typeName = words[0].toString();
    *onProperty = valueSource ? words[2].toString() : QString();
    return true;
}

// The text before a member's colon names a property ("width", "font.bold",
// "property int count", "readonly property var o"): what holds a ';', a
// bracket, a quote or a comment is another member that a colon follows on
// its line, as in "signal moved(int x); width: 3".
bool isPropertyKey(const QStringRef& key)
{
    static const QString others = QStringLiteral(";([\"'`/");
    return std::none_of(key.cbegin(), key.cend(), [](QChar c) { return others.contains(c); });
}

// Reads a text line by line. Where one line holds more than one thing (a
// head and its first property, a value and the brace of its object, a
// function's closing brace and what follows), the rest of the line is put
// back in its row and read again, so the row stays the text's own.
class Reader
{
public:
    Reader(const QStringList& lines, O_OQmlDocumentText* document)
        : m_lines(lines)
        , m_document(document)
    {
    }

    bool read(QString* error);

private:
    // An open object, or a group of its properties ("anchors {"), whose
    // keys take the group's name before them.
    struct Scope {
        O_OQmlNodeText* node;
        int row;
        QString head; // as written, for a refusal to name it
        QString prefix;
        int keys = 0; // read in a group
    };

    enum class Step { Next, Failed };

    Step readLine(int row);
    Step readOutside(int row, int lead);
    Step readHead(int row, int lead, int brace, const QString& typeName, const QString& onProperty);
    Step readGroup(int row, int lead, int brace);
    Step readFunction(int row, int lead, int braceRow, int braceColumn);
    Step readProperty(int row, int lead, int colon);
    Step keep(int row, int lead);
    Step readComment(int row, int lead, QStringList* into);
    Step close(int row, int lead);

    // The text from `from` on its row to the end of what the scanner reads
    // as one value; false (with the fault said) when it cannot be read.
    bool scanValue(int row, int from, ScriptScanner::Ending ending, QString* value);
    // Puts the rest of a row back, from `column`, to be read again.
    Step again(int row, int column);
    Step fail(int row, const QString& reason);
    // Past a ';' that ends a member, at a '}' that ends its object, or on
    // the next row.
    Step afterMember();

    static int lineOf(int row) { return row + 1; }

    QStringList m_lines;
    O_OQmlDocumentText* m_document;
    QList<Scope> m_open;
    bool m_haveRoot = false;
    QString m_error;
    // Where the last value read ended: its row, and the column of what ends
    // it on that row (-1: the row's end).
    int m_endRow = 0;
    int m_endColumn = -1;
    // The row to read next: the one after, unless a step read several or
    // put the rest of a row back.
    int m_next = 0;
};

bool Reader::read(QString* error)
{
    for (int row = 0; row < m_lines.size();) {
        m_next = row + 1;
        const Step step = readLine(row);
        if (step == Step::Failed) {
            *error = m_error;
            return false;
        }
        row = m_next;
    }
    if (!m_haveRoot) {
        *error = QCoreApplication::translate("O_OQmlText", "No QML object in the text");
        return false;
    }
    if (!m_open.isEmpty()) {
        const Scope& last = m_open.last();
        *error = QCoreApplication::translate("O_OQmlText", "Line %1: \"%2\" without its closing '}'")
                         .arg(lineOf(last.row))
                         .arg(last.head);
        return false;
    }
    return true;
}

Reader::Step Reader::readLine(int row)
{
    const QString& text = m_lines.at(row);
    const int lead = firstNonBlank(text);
    if (lead < 0)
        return Step::Next;
    if (m_open.isEmpty())
        return readOutside(row, lead);
    // Read before the row is touched: a step may put part of it back.
    const QStringRef line = text.midRef(lead).trimmed();
    const QChar c = line.at(0);
    const int brace = line.indexOf(QLatin1Char('{'));
    const int colon = line.indexOf(QLatin1Char(':'));
    if (c == QLatin1Char('}'))
        return close(row, lead);
    // An empty member, as in "width: 3;;": nothing to keep.
    if (c == QLatin1Char(';'))
        return again(row, lead + 1);
    if (isComment(line))
        return readComment(row, lead, &m_open.last().node->kept);
    const bool property = (isUpper(c) || isLower(c)) && colon > 0 && (brace < 0 || brace > colon)
                          && isPropertyKey(line.left(colon));
    const bool inGroup = !m_open.last().prefix.isEmpty();
    if (inGroup && !property && !isGroupHead(line)) {
        // A group holds keys: an object or a member there would be written
        // out of it, its group's name left behind.
        return fail(row, QCoreApplication::translate("O_OQmlText", "\"%1\" in the group \"%2\"")
                                 .arg(line.toString(), m_open.last().head.trimmed()));
    }
    if (isFunctionHead(line)) {
        int braceRow = 0;
        int braceColumn = 0;
        if (!findBodyBrace(m_lines, row, &braceRow, &braceColumn))
            return fail(row, QCoreApplication::translate("O_OQmlText", "a function without its body: \"%1\"")
                                     .arg(line.toString()));
        return readFunction(row, lead, braceRow, braceColumn);
    }
    QString typeName;
    QString onProperty;
    if (isUpper(c) && brace > 0 && (colon < 0 || colon > brace)) {
        // "Qt.callLater(function() {" or "My Item {" is no object: kept.
        if (!readObjectHead(line.left(brace), &typeName, &onProperty))
            return keep(row, lead);
        return readHead(row, lead, lead + brace, typeName, onProperty);
    }
    if (property)
        return readProperty(row, lead, lead + colon);
    if (isGroupHead(line))
        return readGroup(row, lead, lead + brace);
    return keep(row, lead);
}

// Outside the root object: before it imports, pragmas and comments, after
// it comments alone. Nothing else there belongs to the design, and nothing
// is dropped: other text is refused.
Reader::Step Reader::readOutside(int row, int lead)
{
    const QString& text = m_lines.at(row);
    const QStringRef line = text.midRef(lead).trimmed();
    if (isComment(line))
        return readComment(row, lead, m_haveRoot ? &m_document->trailer : &m_document->header);
    if (m_haveRoot)
        return fail(row, QCoreApplication::translate("O_OQmlText", "text after the root object's closing '}'"));
    if (isImport(line)) {
        const QString import = text.mid(lead) + QLatin1Char('\n');
        if (!m_document->imports.contains(import))
            m_document->imports.append(import);
        return Step::Next;
    }
    if (startsWithWord(line, QStringLiteral("pragma"))) {
        m_document->header.append(line.toString());
        return Step::Next;
    }
    const int brace = line.indexOf(QLatin1Char('{'));
    const int colon = line.indexOf(QLatin1Char(':'));
    QString typeName;
    QString onProperty;
    if (isUpper(line.at(0)) && brace > 0 && (colon < 0 || colon > brace)
        && readObjectHead(line.left(brace), &typeName, &onProperty)) {
        if (!onProperty.isEmpty())
            return fail(row, QCoreApplication::translate("O_OQmlText", "a value source cannot be the root object: \"%1\"")
                                     .arg(line.toString()));
        return readHead(row, lead, lead + brace, typeName, onProperty);
    }
    return fail(row, QCoreApplication::translate("O_OQmlText", "text before the root object: \"%1\"").arg(line.toString()));
}

Reader::Step Reader::readHead(int row, int lead, int brace, const QString& typeName, const QString& onProperty)
{
    if (m_open.size() >= O_OQmlText::maxDepth) {
        return fail(row, QCoreApplication::translate("O_OQmlText", "objects nested deeper than %1 levels: \"%2\"")
                                 .arg(O_OQmlText::maxDepth)
                                 .arg(m_lines.at(row).trimmed()));
    }
    const bool isConnections = typeName == connectionsType;
    O_OQmlNodeText* node = nullptr;
    if (!m_haveRoot) {
        if (isConnections) {
            m_error = QCoreApplication::translate("O_OQmlText", "A Connections block cannot be the root object");
            return Step::Failed;
        }
        m_haveRoot = true;
        node = &m_document->root;
    } else {
        O_OQmlNodeText* owner = m_open.last().node;
        QList<O_OQmlNodeText>& list = isConnections ? owner->connections : owner->children;
        list.append(O_OQmlNodeText());
        node = &list.last();
    }
    node->typeName = typeName;
    node->onProperty = onProperty;
    m_open.append({node, row, m_lines.at(row).mid(lead, brace + 1 - lead), QString()});
    return again(row, brace + 1);
}

Reader::Step Reader::readGroup(int row, int lead, int brace)
{
    if (m_open.size() >= O_OQmlText::maxDepth) {
        return fail(row, QCoreApplication::translate("O_OQmlText", "objects nested deeper than %1 levels: \"%2\"")
                                 .arg(O_OQmlText::maxDepth)
                                 .arg(m_lines.at(row).trimmed()));
    }
    const Scope& owner = m_open.last();
    const QString name = m_lines.at(row).mid(lead, brace - lead).trimmed();
    m_open.append({owner.node, row, m_lines.at(row).mid(lead, brace + 1 - lead), owner.prefix + name + QLatin1Char('.')});
    return again(row, brace + 1);
}

Reader::Step Reader::readFunction(int row, int lead, int braceRow, int braceColumn)
{
    const QString line = m_lines.at(row).mid(lead).trimmed();
    // The name is all between the keyword and the brace, parameters and
    // their types included.
    const QString head = braceRow == row ? m_lines.at(row).left(braceColumn).trimmed() : line;
    const QString functionName = head.mid(functionKeyword.size()).trimmed();
    if (functionName.isEmpty())
        return fail(row, QCoreApplication::translate("O_OQmlText", "a function without a name: \"%1\"").arg(line));
    ScriptScanner scanner(ScriptScanner::Body, braceRow);
    QStringList body;
    for (int at = braceRow, from = braceColumn + 1;; ++at, from = 0) {
        if (at == m_lines.size()) {
            int open = 0;
            const QString why = scanner.unclosed(&open);
            return fail(row, QCoreApplication::translate("O_OQmlText", "a function without its end (%1 on line %2): \"%3\"")
                                     .arg(why)
                                     .arg(lineOf(open))
                                     .arg(line));
        }
        const QString& text = m_lines.at(at);
        const bool verbatimStart = scanner.verbatim();
        const int end = scanner.feed(text, from, at);
        if (end >= 0) {
            keepBodyLine(text.midRef(from, end - from), verbatimStart, false, &body);
            // A function with an empty body is a function still. QML takes
            // no second one of a name in an object, and keeping one of the
            // two would drop the other.
            QMap<QString, QStringList>& functions = m_open.last().node->functions;
            if (functions.contains(functionName))
                return fail(row, QCoreApplication::translate("O_OQmlText", "a second function \"%1\" in one object")
                                         .arg(functionName));
            functions.insert(functionName, body);
            return again(at, end + 1);
        }
        keepBodyLine(text.midRef(from), verbatimStart, scanner.verbatim(), &body);
        scanner.endLine();
        if (!scanner.faultText().isEmpty())
            return fail(scanner.faultRow(), scanner.faultText());
    }
}

Reader::Step Reader::readProperty(int row, int lead, int colon)
{
    const Scope& scope = m_open.last();
    const bool inGroup = !scope.prefix.isEmpty();
    // A ';' ends the value, as in "Text { text: \"}\"; width: 3 }" or
    // "font { pixelSize: 12; bold: true }": the members are written one a line.
    QString value;
    if (!scanValue(row, colon + 1, ScriptScanner::AtSemicolonToo, &value))
        return Step::Failed;
    ++m_open.last().keys;
    const QString key = m_lines.at(row).mid(lead, colon - lead);
    // Only the key "id" itself: "identifier: 3" is a property. An id is a
    // name: one over lines is none the language takes.
    if (!inGroup && key.trimmed() == QLatin1String("id")) {
        if (value.contains(QLatin1Char('\n')))
            return fail(row, QCoreApplication::translate("O_OQmlText", "an id over several lines: \"%1\"")
                                     .arg(m_lines.at(row).trimmed()));
        if (!scope.node->id.isEmpty())
            return fail(row, QCoreApplication::translate("O_OQmlText", "a second id in one object: \"%1\"")
                                     .arg(m_lines.at(row).trimmed()));
        // An empty one is no id, and the writer would leave its line out.
        if (value.trimmed().isEmpty())
            return fail(row, QCoreApplication::translate("O_OQmlText", "an id without a name"));
        scope.node->id = value.trimmed();
    } else {
        scope.node->properties[scope.prefix + key].append(value);
    }
    return afterMember();
}

// A member the grammar does not model ("signal moved(int x)", "property int
// counter", "enum E { A }") is kept as written, read as the language writes
// it so that its brackets, strings and comments do not end its object.
Reader::Step Reader::keep(int row, int lead)
{
    QString member;
    if (!scanValue(row, lead, ScriptScanner::AtSemicolonToo, &member))
        return Step::Failed;
    m_open.last().node->kept.append(member);
    return afterMember();
}

// A comment on its own, "//" to the line's end or "/*" to its "*/", kept
// as written; what follows a block comment on its line is read again.
Reader::Step Reader::readComment(int row, int lead, QStringList* into)
{
    const QString& first = m_lines.at(row);
    if (first.midRef(lead, 2) == QLatin1String("//")) {
        into->append(first.mid(lead).trimmed());
        return Step::Next;
    }
    QStringList parts;
    for (int at = row, from = lead + 2; at < m_lines.size(); ++at, from = 0) {
        const QString& text = m_lines.at(at);
        const int end = text.indexOf(QLatin1String("*/"), from);
        if (end < 0) {
            parts.append(at == row ? text.mid(lead) : text);
            continue;
        }
        parts.append(at == row ? text.mid(lead, end + 2 - lead) : text.left(end + 2));
        into->append(parts.join(QLatin1Char('\n')));
        return again(at, end + 2);
    }
    return fail(row, QCoreApplication::translate("O_OQmlText", "a comment without its closing */"));
}

Reader::Step Reader::close(int row, int lead)
{
    const Scope closed = m_open.takeLast();
    // "font { }" would be written as nothing at all.
    if (!closed.prefix.isEmpty() && closed.keys == 0)
        return fail(closed.row, QCoreApplication::translate("O_OQmlText", "a group without properties: \"%1\"")
                                        .arg(closed.head.trimmed()));
    if (!closed.prefix.isEmpty() && !m_open.isEmpty())
        m_open.last().keys += closed.keys;
    // Once the root is closed, what follows is read as outside it.
    return again(row, lead + 1);
}

bool Reader::scanValue(int row, int from, ScriptScanner::Ending ending, QString* value)
{
    ScriptScanner scanner(ScriptScanner::Value, row, ending);
    value->clear();
    for (int at = row;; ++at, from = 0) {
        if (at == m_lines.size()) {
            int open = 0;
            const QString why = scanner.unclosed(&open);
            fail(open, why);
            return false;
        }
        const QString& text = m_lines.at(at);
        const int end = scanner.feed(text, from, at);
        if (!scanner.faultText().isEmpty()) {
            fail(scanner.faultRow(), scanner.faultText());
            return false;
        }
        if (at > row)
            value->append(QLatin1Char('\n'));
        if (end >= 0) {
            value->append(text.midRef(from, end - from));
            m_endRow = at;
            m_endColumn = end;
            break;
        }
        value->append(text.midRef(from));
        scanner.endLine();
        if (!scanner.faultText().isEmpty()) {
            fail(scanner.faultRow(), scanner.faultText());
            return false;
        }
        if (scanner.whole()) {
            m_endRow = at;
            m_endColumn = -1;
            break;
        }
    }
    // Blanks after the value are none of it; those inside are its own.
    int end = value->size();
    while (end > 0 && value->at(end - 1).isSpace())
        --end;
    value->truncate(end);
    return true;
}

Reader::Step Reader::afterMember()
{
    if (m_endColumn < 0) {
        m_next = m_endRow + 1;
        return Step::Next;
    }
    const bool semicolon = m_lines.at(m_endRow).at(m_endColumn) == QLatin1Char(';');
    return again(m_endRow, m_endColumn + (semicolon ? 1 : 0));
}

Reader::Step Reader::again(int row, int column)
{
    m_lines[row] = m_lines.at(row).mid(column);
    m_next = row;
    return Step::Next;
}

Reader::Step Reader::fail(int row, const QString& reason)
{
    m_error = QCoreApplication::translate("O_OQmlText", "Line %1: %2").arg(lineOf(row)).arg(reason);
    return Step::Failed;
}

} // namespace

bool O_OQmlText::parse(const QString& text, O_OQmlDocumentText* document, QString* error)
{
    *document = O_OQmlDocumentText();
    QStringList lines = text.split(QLatin1Char('\n'));
    // CR LF texts read as LF ones, inside a template's text too.
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return Reader(lines, document).read(error);
}

QString O_OQmlText::write(const O_OQmlDocumentText& document)
{
    QString text;
    text.reserve(2048);
    writeLines(document.header, &text);
    text += document.imports.join(QString());
    writeObject(document.root, &text);
    writeLines(document.trailer, &text);
    return text;
}

bool O_OQmlText::isPragma(const QString& line)
{
    const QString trimmed = line.trimmed();
    return startsWithWord(QStringRef(&trimmed), QStringLiteral("pragma"));
}
