// The QML designer's reader and writer. A text is read with Qt's own QML
// parser, the one its engine uses: what Qt refuses is refused with the
// parser's message and line, and what Qt reads is read. Each member keeps
// the source text its locations span, and each comment of the parser's
// list stands beside the member it annotates. This is the one file that
// includes Qt's private parser headers: a later Qt touches it alone.
#include "O_OQmlText.h"

#include <QCoreApplication>
#include <QVarLengthArray>

#include <QtQml/private/qqmljsast_p.h>
#include <QtQml/private/qqmljsastvisitor_p.h>
#include <QtQml/private/qqmljsengine_p.h>
#include <QtQml/private/qqmljslexer_p.h>
#include <QtQml/private/qqmljsparser_p.h>

#include <algorithm>
#include <vector>

namespace {

using namespace QQmlJS;

const QString connectionsType = QStringLiteral("Connections");
const QString functionKeyword = QStringLiteral("function");
const QString functionNote = QStringLiteral("function ");

QString translated(const char* text)
{
    return QCoreApplication::translate("O_OQmlText", text);
}

// The spans of the string and template literals of a function's body: the
// line ends and blanks in them are the literal's own.
class LiteralSpans : public AST::Visitor
{
public:
    bool visit(AST::StringLiteral* node) override
    {
        add(node);
        return false;
    }
    bool visit(AST::TemplateLiteral* node) override
    {
        add(node);
        return true;
    }
    void throwRecursionDepthError() override { tooDeep = true; }

    bool holds(int offset) const
    {
        return std::any_of(spans.cbegin(), spans.cend(),
                           [offset](const std::pair<int, int>& span) { return offset >= span.first && offset < span.second; });
    }

    std::vector<std::pair<int, int>> spans;
    // Nested past the visitor's bound: every line is then kept as written.
    bool tooDeep = false;

private:
    void add(AST::Node* node)
    {
        spans.emplace_back(int(node->firstSourceLocation().begin()), int(node->lastSourceLocation().end()));
    }
};

// A comment as written, delimiters included.
struct Comment {
    int begin;
    int end;
};

// A member's place in its object: its own text [begin, end), the comments
// after it on its line (its end then runs to the last of them), and the
// comments that stood before it.
struct Span {
    int begin;
    int end;
    int endWithTrailing;
    QStringList leading;
    QStringList trailing;
};

class Reader
{
public:
    Reader(const QString& code, const QList<SourceLocation>& comments)
        : m_code(code)
    {
        m_comments.reserve(comments.size());
        for (const SourceLocation& location : comments) {
            // The parser's locations leave out the delimiters.
            const int begin = int(location.begin()) - 2;
            const bool block = m_code.midRef(begin, 2) == QLatin1String("/*");
            m_comments.push_back({begin, int(location.end()) + (block ? 2 : 0)});
        }
        std::sort(m_comments.begin(), m_comments.end(), [](const Comment& a, const Comment& b) { return a.begin < b.begin; });
    }

    bool read(AST::UiProgram* program, O_OQmlDocumentText* document);
    const QString& error() const { return m_error; }

private:
    bool readMembers(AST::UiObjectMemberList* members, int from, int to, O_OQmlNodeText* node, const QString& prefix,
                     int depth, QStringList leading, QString* lastKey);
    bool readMember(AST::Node* member, Span& span, O_OQmlNodeText* node, const QString& prefix, int depth,
                    QString* lastKey);
    bool readObject(AST::UiObjectInitializer* initializer, int headBegin, O_OQmlNodeText* node, int depth);
    bool readFunction(AST::FunctionExpression* function, Span& span, O_OQmlNodeText* node);
    bool readId(AST::UiScriptBinding* binding, Span& span, O_OQmlNodeText* node);
    static bool isGroup(AST::UiObjectDefinition* definition);
    static bool flattens(AST::UiObjectDefinition* group, int depth);

    QString text(int begin, int end) const { return m_code.mid(begin, end - begin); }
    QString qualified(AST::UiQualifiedId* id) const;
    int endOfOwnText(int begin, int end, std::vector<Comment>* after) const;
    void place(Span& span, int limit, QStringList* carried) const;
    QStringList commentsIn(int begin, int end) const;
    bool fail(int offset, const QString& reason);
    int lineOf(int offset) const { return int(std::count(m_code.cbegin(), m_code.cbegin() + offset, QLatin1Char('\n'))) + 1; }

    const QString& m_code;
    std::vector<Comment> m_comments;
    QString m_error;
};

void addNotes(O_OQmlNodeText* node, const QString& key, const QStringList& comments)
{
    if (!comments.isEmpty())
        node->notes[key].append(comments);
}

// Qt 5.15's parser puts "required name" (a UiRequired, which is no
// UiObjectMember) among an object's members: a member list's entries are
// told apart by their node's kind alone.
AST::Node* memberNode(AST::UiObjectMemberList* it)
{
    return reinterpret_cast<AST::Node*>(it->member);
}

// "for (…);" or "if (a) b(); else;": a statement whose last part is an
// empty one ends in a ';' of its own, which a member's text keeps (written
// without it, the next line would be its body).
bool endsInEmptyStatement(AST::Statement* statement)
{
    while (statement) {
        if (AST::cast<AST::EmptyStatement*>(statement))
            return true;
        if (auto* branch = AST::cast<AST::IfStatement*>(statement))
            statement = branch->ko ? branch->ko : branch->ok;
        else if (auto* loop = AST::cast<AST::WhileStatement*>(statement))
            statement = loop->statement;
        else if (auto* loop = AST::cast<AST::ForStatement*>(statement))
            statement = loop->statement;
        else if (auto* loop = AST::cast<AST::ForEachStatement*>(statement))
            statement = loop->statement;
        else if (auto* with = AST::cast<AST::WithStatement*>(statement))
            statement = with->statement;
        else if (auto* labelled = AST::cast<AST::LabelledStatement*>(statement))
            statement = labelled->statement;
        else
            return false;
    }
    return false;
}

int firstOffset(AST::Node* member)
{
    return int(member->firstSourceLocation().begin());
}

QString Reader::qualified(AST::UiQualifiedId* id) const
{
    const int begin = int(id->firstSourceLocation().begin());
    return text(begin, int(id->lastSourceLocation().end()));
}

// Where a member's own text ends in [begin, end): before the blanks, ';' and
// comments that follow it there; those comments in `after`, in their order.
int Reader::endOfOwnText(int begin, int end, std::vector<Comment>* after) const
{
    int at = end;
    for (;;) {
        while (at > begin && m_code.at(at - 1).isSpace())
            --at;
        if (at > begin && m_code.at(at - 1) == QLatin1Char(';')) {
            --at;
            continue;
        }
        const auto comment = std::lower_bound(m_comments.cbegin(), m_comments.cend(), at,
                                              [](const Comment& c, int offset) { return c.end < offset; });
        if (comment != m_comments.cend() && comment->end == at && comment->begin >= begin) {
            after->insert(after->begin(), *comment);
            at = comment->begin;
            continue;
        }
        return at;
    }
}

// Splits the comments after a member up to `limit`: those on its line trail
// it, the others go to what follows.
void Reader::place(Span& span, int limit, QStringList* carried) const
{
    std::vector<Comment> after;
    span.end = endOfOwnText(span.begin, limit, &after);
    span.endWithTrailing = span.end;
    bool onItsLine = true;
    for (const Comment& comment : after) {
        onItsLine = onItsLine && !m_code.midRef(span.endWithTrailing, comment.begin - span.endWithTrailing).contains(QLatin1Char('\n'));
        if (onItsLine) {
            span.trailing.append(text(comment.begin, comment.end));
            span.endWithTrailing = comment.end;
        } else {
            carried->append(text(comment.begin, comment.end));
        }
    }
}

QStringList Reader::commentsIn(int begin, int end) const
{
    QStringList found;
    auto comment = std::lower_bound(m_comments.cbegin(), m_comments.cend(), begin,
                                    [](const Comment& c, int offset) { return c.begin < offset; });
    for (; comment != m_comments.cend() && comment->end <= end; ++comment)
        found.append(text(comment->begin, comment->end));
    return found;
}

bool Reader::fail(int offset, const QString& reason)
{
    m_error = translated("Line %1: %2").arg(lineOf(offset)).arg(reason);
    return false;
}

// "font { … }": Qt reads an object whose type's last name is not capitalised
// as a group of its owner's properties.
bool Reader::isGroup(AST::UiObjectDefinition* definition)
{
    AST::UiQualifiedId* last = definition->qualifiedTypeNameId;
    while (last->next)
        last = last->next;
    return last->name.isEmpty() || !last->name.at(0).isUpper();
}

// A group is read as its keys where it holds keys alone: bindings and
// groups of them, no deeper than the reader goes. Anything else is kept
// whole as written.
bool Reader::flattens(AST::UiObjectDefinition* group, int depth)
{
    if (!group->initializer->members || depth > O_OQmlText::maxDepth)
        return false;
    for (AST::UiObjectMemberList* it = group->initializer->members; it; it = it->next) {
        AST::Node* member = memberNode(it);
        if (AST::cast<AST::UiScriptBinding*>(member) || AST::cast<AST::UiArrayBinding*>(member))
            continue;
        if (auto* binding = AST::cast<AST::UiObjectBinding*>(member)) {
            if (binding->hasOnToken)
                return false;
            continue;
        }
        auto* inner = AST::cast<AST::UiObjectDefinition*>(member);
        if (!inner || !isGroup(inner) || !flattens(inner, depth + 1))
            return false;
    }
    return true;
}

bool Reader::read(AST::UiProgram* program, O_OQmlDocumentText* document)
{
    AST::UiObjectDefinition* root = program->members ? AST::cast<AST::UiObjectDefinition*>(memberNode(program->members)) : nullptr;
    if (!root) {
        m_error = translated("No QML object in the text");
        return false;
    }
    const int rootBegin = firstOffset(root);
    // Imports and pragmas; the comments among them before the imports, those
    // after the last before the root's head.
    int from = 0;
    QStringList carried;
    for (AST::UiHeaderItemList* item = program->headers; item; item = item->next) {
        Span span{int(item->headerItem->firstSourceLocation().begin()), 0, 0, {}, {}};
        document->header.append(carried);
        document->header.append(commentsIn(from, span.begin));
        carried.clear();
        const int limit = item->next ? int(item->next->headerItem->firstSourceLocation().begin()) : rootBegin;
        place(span, limit, &carried);
        const QString written = text(span.begin, span.endWithTrailing);
        if (AST::cast<AST::UiPragma*>(item->headerItem)) {
            document->header.append(written);
        } else if (!document->imports.contains(written + QLatin1Char('\n'))) {
            document->imports.append(written + QLatin1Char('\n'));
        }
        from = limit;
    }
    // Without imports or pragmas, what stands before the root is the
    // document's head.
    if (program->headers)
        document->root.comments = carried + commentsIn(from, rootBegin);
    else
        document->header = commentsIn(0, rootBegin);
    if (isGroup(root))
        return fail(rootBegin, translated("the root object has no type: \"%1\"").arg(qualified(root->qualifiedTypeNameId)));
    if (qualified(root->qualifiedTypeNameId) == connectionsType) {
        m_error = translated("A Connections block cannot be the root object");
        return false;
    }
    document->root.typeName = qualified(root->qualifiedTypeNameId);
    if (!readObject(root->initializer, rootBegin, &document->root, 1))
        return false;
    document->trailer = commentsIn(int(root->initializer->rbraceToken.end()), m_code.size());
    return true;
}

// An object's body; the comments in its head (between its type and its
// brace) stand before it.
bool Reader::readObject(AST::UiObjectInitializer* initializer, int headBegin, O_OQmlNodeText* node, int depth)
{
    if (depth > O_OQmlText::maxDepth) {
        return fail(headBegin, translated("objects nested deeper than %1 levels: \"%2\"")
                                       .arg(O_OQmlText::maxDepth)
                                       .arg(text(headBegin, int(initializer->lbraceToken.end()))));
    }
    node->comments.append(commentsIn(headBegin, int(initializer->lbraceToken.begin())));
    QString lastKey;
    return readMembers(initializer->members, int(initializer->lbraceToken.end()), int(initializer->rbraceToken.begin()),
                       node, QString(), depth, QStringList(), &lastKey);
}

// The members of an object (or of a group, its keys under `prefix`) in
// [from, to): each keeps the comments before it and after it on its line;
// those after the last stand before the object's "}".
bool Reader::readMembers(AST::UiObjectMemberList* members, int from, int to, O_OQmlNodeText* node, const QString& prefix,
                         int depth, QStringList leading, QString* lastKey)
{
    QVarLengthArray<AST::Node*, 64> list;
    for (AST::UiObjectMemberList* it = members; it; it = it->next)
        list.push_back(memberNode(it));
    int cursor = from;
    for (int i = 0; i < list.size(); ++i) {
        Span span{firstOffset(list[i]), 0, 0, {}, {}};
        leading.append(commentsIn(cursor, span.begin));
        span.leading = leading;
        leading.clear();
        const int limit = i + 1 < list.size() ? firstOffset(list[i + 1]) : to;
        place(span, limit, &leading);
        if (!readMember(list[i], span, node, prefix, depth, lastKey))
            return false;
        cursor = limit;
    }
    leading.append(commentsIn(cursor, to));
    if (prefix.isEmpty())
        node->closing.append(leading);
    else
        addNotes(node, *lastKey, leading);
    return true;
}

bool Reader::readMember(AST::Node* member, Span& span, O_OQmlNodeText* node, const QString& prefix, int depth,
                        QString* lastKey)
{
    const auto property = [&](const SourceLocation& colon, AST::Statement* statement = nullptr) {
        if (endsInEmptyStatement(statement)) {
            const int end = int(statement->lastSourceLocation().end());
            span.end = std::max(span.end, end);
            span.endWithTrailing = std::max(span.endWithTrailing, end);
        }
        const QString key = prefix.isEmpty() ? text(span.begin, int(colon.begin())) : prefix + text(span.begin, int(colon.begin()));
        addNotes(node, key, span.leading);
        node->properties[key].append(text(int(colon.end()), span.endWithTrailing));
        *lastKey = key;
        return true;
    };
    const auto child = [&](AST::UiQualifiedId* type, AST::UiObjectInitializer* initializer, const QString& onProperty) {
        const QString typeName = qualified(type);
        QList<O_OQmlNodeText>& list = typeName == connectionsType && onProperty.isEmpty() ? node->connections : node->children;
        list.append(O_OQmlNodeText());
        O_OQmlNodeText& inner = list.last();
        inner.typeName = typeName;
        inner.onProperty = onProperty;
        inner.comments = span.leading;
        inner.trailing = span.trailing.join(QLatin1Char(' '));
        return readObject(initializer, span.begin, &inner, depth + 1);
    };
    const auto keep = [&] {
        node->kept.append(span.leading);
        node->kept.append(text(span.begin, span.endWithTrailing));
        return true;
    };

    if (auto* binding = AST::cast<AST::UiScriptBinding*>(member)) {
        if (prefix.isEmpty() && !binding->qualifiedId->next && binding->qualifiedId->name == QLatin1String("id"))
            return readId(binding, span, node);
        return property(binding->colonToken, binding->statement);
    }
    if (auto* binding = AST::cast<AST::UiArrayBinding*>(member))
        return property(binding->colonToken);
    if (auto* binding = AST::cast<AST::UiObjectBinding*>(member)) {
        if (!binding->hasOnToken)
            return property(binding->colonToken);
        return child(binding->qualifiedTypeNameId, binding->initializer, qualified(binding->qualifiedId));
    }
    if (auto* definition = AST::cast<AST::UiObjectDefinition*>(member)) {
        if (!isGroup(definition))
            return child(definition->qualifiedTypeNameId, definition->initializer, QString());
        if (!flattens(definition, depth + 1))
            return keep();
        AST::UiObjectInitializer* initializer = definition->initializer;
        const QStringList before = span.leading + commentsIn(span.begin, int(initializer->lbraceToken.begin()));
        if (!readMembers(initializer->members, int(initializer->lbraceToken.end()), int(initializer->rbraceToken.begin()),
                         node, prefix + qualified(definition->qualifiedTypeNameId) + QLatin1Char('.'), depth + 1,
                         before, lastKey))
            return false;
        addNotes(node, *lastKey, span.trailing);
        return true;
    }
    if (auto* declaration = AST::cast<AST::UiPublicMember*>(member)) {
        if (declaration->type == AST::UiPublicMember::Property && (declaration->statement || declaration->binding))
            return property(declaration->colonToken, declaration->statement);
        return keep();
    }
    if (auto* source = AST::cast<AST::UiSourceElement*>(member)) {
        if (AST::FunctionExpression* function = source->sourceElement->asFunctionDefinition())
            return readFunction(function, span, node);
    }
    // Enums, inline components, "required name" and what a later Qt adds:
    // kept as written.
    return keep();
}

bool Reader::readId(AST::UiScriptBinding* binding, Span& span, O_OQmlNodeText* node)
{
    const QString id = text(int(binding->colonToken.end()), span.end).trimmed();
    auto* statement = AST::cast<AST::ExpressionStatement*>(binding->statement);
    if (!statement || !AST::cast<AST::IdentifierExpression*>(statement->expression))
        return fail(span.begin, translated("an id that is no name: \"%1\"").arg(text(span.begin, span.end)));
    // QML takes one id an object, and the designer keeps one.
    if (!node->id.isEmpty())
        return fail(span.begin, translated("a second id in one object: \"%1\"").arg(text(span.begin, span.end)));
    node->id = id;
    addNotes(node, QStringLiteral("id"), span.leading + span.trailing);
    return true;
}

bool Reader::readFunction(AST::FunctionExpression* function, Span& span, O_OQmlNodeText* node)
{
    const int bodyBegin = int(function->lbraceToken.end());
    const int bodyEnd = int(function->rbraceToken.begin());
    // The name is all between the keyword and the brace, parameters and
    // their types included.
    const QString name = text(int(function->functionToken.end()), int(function->lbraceToken.begin())).trimmed();
    if (node->functions.contains(name))
        return fail(span.begin, translated("a second function \"%1\" in one object").arg(name));
    // A body without quotes holds no string or template to look for.
    LiteralSpans literals;
    const QStringRef body = m_code.midRef(bodyBegin, bodyEnd - bodyBegin);
    if (function->body
        && (body.contains(QLatin1Char('"')) || body.contains(QLatin1Char('\'')) || body.contains(QLatin1Char('`'))))
        function->body->accept(&literals);
    // Blanks around a body line are left out where they are no part of a
    // string or template; a line of blanks alone is no line.
    QStringList lines;
    for (int at = bodyBegin; at <= bodyEnd;) {
        int end = m_code.indexOf(QLatin1Char('\n'), at);
        if (end < 0 || end > bodyEnd)
            end = bodyEnd;
        const bool verbatimStart = at > bodyBegin && (literals.tooDeep || literals.holds(at - 1));
        const bool verbatimEnd = end < bodyEnd && (literals.tooDeep || literals.holds(end));
        int first = at;
        int last = end;
        if (!verbatimEnd) {
            while (last > first && m_code.at(last - 1).isSpace())
                --last;
        }
        if (!verbatimStart) {
            while (first < last && m_code.at(first).isSpace())
                ++first;
        }
        if (first < last || verbatimStart || verbatimEnd)
            lines.append(text(first, last));
        at = end + 1;
    }
    node->functions.insert(name, lines);
    addNotes(node, functionNote + name, span.leading + span.trailing);
    return true;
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
    writeLines(node.comments, text);
    *text += node.typeName;
    if (!node.onProperty.isEmpty()) {
        *text += QLatin1String(" on ");
        *text += node.onProperty;
    }
    *text += QLatin1String(" {\n");
    QStringList written;
    const auto notes = [&](const QString& key) {
        writeLines(node.notes.value(key), text);
        written.append(key);
    };
    if (!node.id.isEmpty()) {
        notes(QStringLiteral("id"));
        *text += QLatin1String("id:");
        *text += node.id;
        *text += QLatin1Char('\n');
    }
    writeLines(node.kept, text);
    for (auto it = node.properties.cbegin(); it != node.properties.cend(); ++it) {
        notes(it.key());
        for (const QString& value : it.value()) {
            *text += it.key();
            *text += QLatin1Char(':');
            *text += value;
            *text += QLatin1Char('\n');
        }
    }
    for (const auto& line : node.geometry) {
        if (!node.properties.contains(line.first))
            notes(line.first);
        *text += line.first;
        *text += QLatin1String(": ");
        *text += line.second;
        *text += QLatin1Char('\n');
    }
    for (auto it = node.functions.cbegin(); it != node.functions.cend(); ++it) {
        notes(functionNote + it.key());
        *text += functionKeyword;
        *text += QLatin1Char(' ');
        *text += it.key();
        *text += QLatin1String(" {\n");
        writeLines(it.value(), text);
        *text += QStringLiteral("}\n");
    }
    // A comment whose member the designer has since removed still stands
    // in its object.
    for (auto it = node.notes.cbegin(); it != node.notes.cend(); ++it) {
        if (!written.contains(it.key()))
            writeLines(it.value(), text);
    }
}

void writeTail(const O_OQmlNodeText& node, QString* text)
{
    writeLines(node.closing, text);
    *text += QLatin1Char('}');
    if (!node.trailing.isEmpty()) {
        *text += QLatin1Char(' ');
        *text += node.trailing;
    }
    *text += QLatin1Char('\n');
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
            writeTail(node, text);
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
    return typeName == other.typeName && onProperty == other.onProperty && id == other.id && comments == other.comments
           && kept == other.kept && properties == other.properties && geometry == other.geometry
           && functions == other.functions && notes == other.notes && connections == other.connections
           && children == other.children && closing == other.closing && trailing == other.trailing;
}

bool O_OQmlText::parse(const QString& text, O_OQmlDocumentText* document, QString* error)
{
    *document = O_OQmlDocumentText();
    // CR LF texts read as LF ones, inside a template's text too.
    QString code = text;
    if (code.contains(QLatin1Char('\r')))
        code.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Engine engine;
    Lexer lexer(&engine);
    lexer.setCode(code, 1, true);
    Parser parser(&engine);
    if (!parser.parse() || !parser.ast()) {
        const DiagnosticMessage message = parser.diagnosticMessage();
        *error = QCoreApplication::translate("O_OQmlText", "Line %1: %2").arg(message.loc.startLine).arg(message.message);
        return false;
    }
    Reader reader(code, engine.comments());
    if (!reader.read(parser.ast(), document)) {
        *error = reader.error();
        *document = O_OQmlDocumentText();
        return false;
    }
    return true;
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
    static const QString keyword = QStringLiteral("pragma");
    return trimmed.startsWith(keyword) && (trimmed.size() == keyword.size() || trimmed.at(keyword.size()).isSpace());
}
