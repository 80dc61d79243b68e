// The QML designer's line grammar. It reads the texts the designer writes and
// what users paste. Values, function bodies and the lines it does not know
// are read as the language writes them (strings, templates, comments and
// brackets over any number of lines), so none of their braces ends an
// object; a line it does not know is passed over whole. What it cannot read
// (a string, comment or bracket left open) is refused with its line, never
// dropped, and nothing it keeps can make the written text read back
// otherwise.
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
            } else if (c == QLatin1Char(';') && m_ending == AtSemicolonToo && m_open.empty()) {
                return i;
            }
            if (isWordChar(c)) {
                if (!m_inWord)
                    m_word.clear();
                m_word += c;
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
        m_word.clear();
        m_inWord = false;
    }

    void punctuation(QChar c)
    {
        m_last = c;
        m_word.clear();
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
            return keywords.contains(m_word);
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
    QString m_word;
    bool m_inWord = false;
    QString m_fault;
    int m_faultRow = 0;
};


// Blanks around a body line are left out where they are no part of a string
// or template; a line of blanks alone is no line.
void keepBodyLine(const QString& segment, bool verbatimStart, bool verbatimEnd, QStringList* lines)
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
    lines->append(segment.mid(first, end - first));
}

// "function" as a word at the head of a trimmed line.
bool isFunctionHead(const QString& line)
{
    if (!line.startsWith(functionKeyword))
        return false;
    if (line.size() == functionKeyword.size())
        return true;
    const QChar next = line.at(functionKeyword.size());
    return next.isSpace() || next == QLatin1Char('(') || next == QLatin1Char('{');
}

void writeHead(const O_OQmlNodeText& node, QString* text)
{
    *text += node.typeName + QStringLiteral(" {\n");
    if (!node.id.isEmpty())
        *text += QStringLiteral("id:") + node.id + QLatin1Char('\n');
    for (auto it = node.properties.cbegin(); it != node.properties.cend(); ++it) {
        for (const QString& value : it.value())
            *text += it.key() + QLatin1Char(':') + value + QLatin1Char('\n');
    }
    for (const auto& line : node.geometry)
        *text += line.first + QStringLiteral(": ") + line.second + QLatin1Char('\n');
    for (auto it = node.functions.cbegin(); it != node.functions.cend(); ++it) {
        *text += functionKeyword + QLatin1Char(' ') + it.key() + QStringLiteral(" {\n");
        for (const QString& line : it.value())
            *text += line + QLatin1Char('\n');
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
            *text += QStringLiteral("}\n");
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
    return typeName == other.typeName && id == other.id && properties == other.properties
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
bool isGroupHead(const QString& line)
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
bool isImport(const QString& line)
{
    static const QString keyword = QStringLiteral("import");
    return line.startsWith(keyword) && (line.size() == keyword.size() || line.at(keyword.size()).isSpace());
}

// The first row, from (row, column) on, that holds more than blanks and
// comments; -1 when there is none.
int firstRowWithText(const QStringList& lines, int row, int column)
{
    bool inComment = false;
    for (int r = row; r < lines.size(); ++r, column = 0) {
        const QString& text = lines.at(r);
        for (int i = column; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
            if (inComment) {
                if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                    inComment = false;
                    ++i;
                }
            } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                break;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                inComment = true;
                ++i;
            } else if (!c.isSpace()) {
                return r;
            }
        }
    }
    return -1;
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
    };

    enum class Step { Next, Done, Failed };

    Step readLine(int row);
    Step readHead(int row, int lead, int brace);
    Step readGroup(int row, int lead, int brace);
    Step readFunction(int row, int lead, int braceRow, int braceColumn);
    Step readProperty(int row, int lead, int colon);
    Step passOver(int row, int lead);
    Step close(int row, int lead);

    // The text from `from` on its row to the end of what the scanner reads
    // as one value; false (with the fault said) when it cannot be read.
    bool scanValue(int row, int from, ScriptScanner::Ending ending, QString* value);
    // Puts the rest of a row back, from `column`, to be read again.
    Step again(int row, int column);
    Step fail(int row, const QString& reason);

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
        if (step == Step::Done)
            break;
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
    const QString line = text.mid(lead).trimmed();
    const QChar c = line.at(0);
    const int brace = line.indexOf(QLatin1Char('{'));
    const int colon = line.indexOf(QLatin1Char(':'));
    // Lines before the first object head have no object to go to; only the
    // imports among them are kept.
    if (m_open.isEmpty()) {
        if (isUpper(c) && brace > 0 && (colon < 0 || colon > brace))
            return readHead(row, lead, lead + brace);
        if (isImport(line) && !m_document->imports.contains(text.mid(lead) + QLatin1Char('\n')))
            m_document->imports.append(text.mid(lead) + QLatin1Char('\n'));
        return Step::Next;
    }
    if (c == QLatin1Char('}'))
        return close(row, lead);
    int braceRow = 0;
    int braceColumn = 0;
    if (isFunctionHead(line) && findBodyBrace(m_lines, row, &braceRow, &braceColumn))
        return readFunction(row, lead, braceRow, braceColumn);
    if (isUpper(c) && brace > 0 && (colon < 0 || colon > brace))
        return readHead(row, lead, lead + brace);
    if ((isUpper(c) || isLower(c)) && colon > 0 && (brace < 0 || brace > colon))
        return readProperty(row, lead, lead + colon);
    if (isGroupHead(line))
        return readGroup(row, lead, lead + brace);
    return passOver(row, lead);
}

Reader::Step Reader::readHead(int row, int lead, int brace)
{
    QString typeName = m_lines.at(row).mid(lead, brace - lead);
    typeName.remove(QLatin1Char(' '));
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
            keepBodyLine(text.mid(from, end - from), verbatimStart, false, &body);
            // A function with an empty body is a function still. A second
            // one of the same name replaces the first, as in JavaScript: two
            // bodies run together would read as other code.
            m_open.last().node->functions.insert(functionName, body);
            return again(at, end + 1);
        }
        keepBodyLine(text.mid(from), verbatimStart, scanner.verbatim(), &body);
        scanner.endLine();
        if (!scanner.faultText().isEmpty())
            return fail(scanner.faultRow(), scanner.faultText());
    }
}

Reader::Step Reader::readProperty(int row, int lead, int colon)
{
    const Scope& scope = m_open.last();
    // In a group, as in "font { pixelSize: 12; bold: true }", a ';' ends
    // the value: the group's keys are written one by one with its name.
    const bool inGroup = !scope.prefix.isEmpty();
    QString value;
    if (!scanValue(row, colon + 1, inGroup ? ScriptScanner::AtSemicolonToo : ScriptScanner::AtClosingBrace, &value))
        return Step::Failed;
    const QString key = m_lines.at(row).mid(lead, colon - lead);
    // Only the key "id" itself: "identifier: 3" is a property. An id is a
    // name: one over lines is none the language takes.
    if (!inGroup && key.trimmed() == QLatin1String("id")) {
        if (value.contains(QLatin1Char('\n')))
            return fail(row, QCoreApplication::translate("O_OQmlText", "an id over several lines: \"%1\"")
                                     .arg(m_lines.at(row).trimmed()));
        scope.node->id = value.trimmed();
    } else {
        scope.node->properties[scope.prefix + key].append(value);
    }
    if (m_endColumn < 0) {
        m_next = m_endRow + 1;
        return Step::Next;
    }
    // A ';' is read past; a '}' closes the object or group.
    const bool semicolon = m_lines.at(m_endRow).at(m_endColumn) == QLatin1Char(';');
    return again(m_endRow, m_endColumn + (semicolon ? 1 : 0));
}

// A line the grammar does not know ("signal moved()", a comment, "enum
// E { A }") is passed over, but read as the language writes it so that
// its brackets, strings and comments do not end its object.
Reader::Step Reader::passOver(int row, int lead)
{
    QString ignored;
    if (!scanValue(row, lead, ScriptScanner::AtClosingBrace, &ignored))
        return Step::Failed;
    if (m_endColumn < 0) {
        m_next = m_endRow + 1;
        return Step::Next;
    }
    return again(m_endRow, m_endColumn);
}

Reader::Step Reader::close(int row, int lead)
{
    m_open.removeLast();
    // The root is closed: what follows it belongs to no object, and a text
    // that goes on (a second object, a stray line) is refused, not dropped.
    if (m_open.isEmpty()) {
        const int rest = firstRowWithText(m_lines, row, lead + 1);
        if (rest >= 0)
            return fail(rest, QCoreApplication::translate("O_OQmlText", "text after the root object's closing '}'"));
        return Step::Done;
    }
    return again(row, lead + 1);
}

bool Reader::scanValue(int row, int from, ScriptScanner::Ending ending, QString* value)
{
    ScriptScanner scanner(ScriptScanner::Value, row, ending);
    QStringList parts;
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
        if (end >= 0) {
            parts.append(text.mid(from, end - from));
            m_endRow = at;
            m_endColumn = end;
            break;
        }
        parts.append(text.mid(from));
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
    *value = parts.join(QLatin1Char('\n'));
    // Blanks after the value are none of it; those inside are its own.
    int end = value->size();
    while (end > 0 && value->at(end - 1).isSpace())
        --end;
    value->truncate(end);
    return true;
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
    QString text = document.imports.join(QString());
    writeObject(document.root, &text);
    return text;
}
