// The QML designer's line grammar. It reads the texts the designer writes and
// what users paste, so it takes any text: a line it does not know is passed
// over, and nothing it keeps can make the written text read back otherwise.
#include "O_OQmlText.h"

#include <QCoreApplication>
#include <QRegularExpression>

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

// Follows a function body as JavaScript text from just after its opening
// brace, so that braces in strings, template literals, regular expressions
// and comments, and those of the body's own blocks and object literals, do
// not end it. Line by line: feed() reads a line's characters, endLine() its
// end.
class BodyScanner
{
public:
    // The column of the '}' that closes the body, or -1 when the line ends first.
    int feed(const QString& line, int from)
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
            if (m_open.back() == Template) {
                if (c == QLatin1Char('\\')) {
                    ++i;
                } else if (c == QLatin1Char('`')) {
                    m_open.pop_back();
                    operand();
                } else if (c == QLatin1Char('$') && next == QLatin1Char('{')) {
                    m_open.push_back(Substitution);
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
                ++i;
                continue;
            }
            if (c == QLatin1Char('/') && regexMayStart()) {
                m_mode = Regex;
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                m_mode = Quoted;
                m_quote = c;
                continue;
            }
            if (c == QLatin1Char('`')) {
                m_open.push_back(Template);
                continue;
            }
            if (c == QLatin1Char('{')) {
                m_open.push_back(Block);
            } else if (c == QLatin1Char('}')) {
                m_open.pop_back();
                if (m_open.empty())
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

    // A line's end closes a line comment, a regular expression and a string
    // not continued with a backslash; a template or a block comment goes on.
    void endLine()
    {
        if ((m_mode == Quoted && !m_continued) || m_mode == Regex || m_mode == RegexClass)
            m_mode = Code;
        m_continued = false;
        m_inWord = false;
    }

    // Blanks here belong to a string or a template's text.
    bool verbatim() const { return m_mode == Quoted || m_open.back() == Template; }

private:
    enum Mode { Code, Quoted, Regex, RegexClass, BlockComment };
    enum Open : char { Block, Substitution, Template };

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

    // Innermost last; the body's own brace at the bottom.
    std::vector<Open> m_open{Block};
    Mode m_mode = Code;
    QChar m_quote;
    bool m_continued = false;
    QChar m_last = QLatin1Char('{');
    QString m_word;
    bool m_inWord = false;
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

struct FunctionRead {
    bool ok = true;
    int lastRow = 0; // the row of the body's closing brace
};

// The body of the function whose opening brace is at (row, column): every
// line up to the brace that closes it, kept whole. What follows that brace
// on its line is passed over, as a line the grammar does not know.
FunctionRead readBody(const QStringList& lines, int row, int column, QStringList* body)
{
    BodyScanner scanner;
    FunctionRead read;
    for (int from = column + 1;; from = 0) {
        const QString& text = lines.at(row);
        const bool verbatimStart = scanner.verbatim();
        const int end = scanner.feed(text, from);
        if (end >= 0) {
            keepBodyLine(text.mid(from, end - from), verbatimStart, false, body);
            read.lastRow = row;
            return read;
        }
        keepBodyLine(text.mid(from), verbatimStart, scanner.verbatim(), body);
        scanner.endLine();
        if (++row == lines.size()) {
            read.ok = false;
            return read;
        }
    }
}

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

bool O_OQmlText::parse(const QString& text, O_OQmlDocumentText* document, QString* error)
{
    *document = O_OQmlDocumentText();
    // The open objects, innermost last. A Connections block is open like any
    // object: what it holds is its own, and its "}" returns to its owner.
    QList<O_OQmlNodeText*> open;
    bool haveRoot = false;
    // Every "import" up to its line's end is an import, wherever it stands,
    // and the objects start after the last one. A last line without its end
    // is read as the writer will end it, or the text would read otherwise
    // once written.
    static const QRegularExpression importReg(QStringLiteral("import.*\\n"));
    const QString ended = text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n');
    int bodyStart = 0;
    QRegularExpressionMatchIterator matches = importReg.globalMatch(ended);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (!document->imports.contains(match.captured()))
            document->imports.append(match.captured());
        bodyStart = match.capturedEnd();
    }
    QStringList lines = ended.mid(bodyStart).split(QLatin1Char('\n'));
    // CR LF texts read as LF ones, inside a template's text too.
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    for (int at = 0; at < lines.size(); ++at) {
        const QString line = lines.at(at).trimmed();
        if (line.isEmpty())
            continue;
        const QChar c = line.at(0);
        if (isUpper(c)) {
            if (!line.endsWith(QLatin1Char('{')) || line.contains(QLatin1Char(':')))
                continue;
            QString typeName = line.left(line.size() - 1);
            typeName.remove(QLatin1Char(' '));
            // Blanks left out could join an "import" that the written head
            // would then be read as: such a head is none.
            if (typeName.contains(QLatin1String("import")))
                continue;
            const bool isConnections = typeName == connectionsType;
            O_OQmlNodeText* node = nullptr;
            if (open.size() >= O_OQmlText::maxDepth) {
                *error = QCoreApplication::translate("O_OQmlText", "Objects nested deeper than %1 levels: \"%2\"")
                                 .arg(O_OQmlText::maxDepth)
                                 .arg(line);
                return false;
            }
            if (!haveRoot) {
                if (isConnections) {
                    *error = QCoreApplication::translate("O_OQmlText", "A Connections block cannot be the root object");
                    return false;
                }
                haveRoot = true;
                node = &document->root;
            } else {
                QList<O_OQmlNodeText>& list = isConnections ? open.last()->connections : open.last()->children;
                list.append(O_OQmlNodeText());
                node = &list.last();
            }
            node->typeName = typeName;
            open.append(node);
            continue;
        }
        // Lines before the first object head have no object to go to.
        if (open.isEmpty())
            continue;
        O_OQmlNodeText* current = open.last();
        int braceRow = 0;
        int braceColumn = 0;
        if (isFunctionHead(line) && findBodyBrace(lines, at, &braceRow, &braceColumn)) {
            // The name is all between the keyword and the brace, parameters
            // and their types included.
            const QString head = braceRow == at ? lines.at(at).left(braceColumn).trimmed() : line;
            const QString functionName = head.mid(functionKeyword.size()).trimmed();
            if (functionName.isEmpty()) {
                *error = QCoreApplication::translate("O_OQmlText", "A function without a name: \"%1\"").arg(line);
                return false;
            }
            QStringList body;
            const FunctionRead read = readBody(lines, braceRow, braceColumn, &body);
            if (!read.ok) {
                *error = QCoreApplication::translate("O_OQmlText", "A function without its end: \"%1\"").arg(line);
                return false;
            }
            // A function with an empty body is a function still. A second
            // one of the same name replaces the first, as in JavaScript: two
            // bodies run together would read as other code.
            current->functions.insert(functionName, body);
            at = read.lastRow;
            continue;
        }
        if (isLower(c)) {
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0)
                continue;
            if (line.count(QLatin1Char('{')) != line.count(QLatin1Char('}')))
                continue;
            // Only the key "id" itself: "identifier: 3" is a property.
            if (line.leftRef(colon).trimmed() == QLatin1String("id"))
                current->id = line.mid(colon + 1).trimmed();
            else
                current->properties[line.left(colon)].append(line.mid(colon + 1));
            continue;
        }
        if (c == QLatin1Char('}')) {
            open.removeLast();
            // The root is closed: the rest is no part of it.
            if (open.isEmpty())
                break;
        }
    }
    if (!haveRoot) {
        *error = QCoreApplication::translate("O_OQmlText", "No QML object in the text");
        return false;
    }
    return true;
}

QString O_OQmlText::write(const O_OQmlDocumentText& document)
{
    QString text = document.imports.join(QString());
    writeObject(document.root, &text);
    return text;
}
