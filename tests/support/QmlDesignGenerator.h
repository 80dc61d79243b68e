#pragma once
// Generated QML designs, each with the document the designer's reader must
// give for it: the robustness test checks the reader against them and the
// reading benchmark times it on them, so both see the same designs.

#include "O_OQmlText.h"

#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

// Generated designs written as people write QML: indented, functions with
// real bodies (blocks, object literals, lines holding ':', calls on
// capitalised names, strings and comments holding braces, templates over
// several lines, regular expressions), heads and closing braces in the
// styles people use; value sources, declarations without a value, signals,
// enums, pragmas and comments before, inside and after the objects, and
// several members on one line. What the reader gives must be the document
// generated.
class DesignGenerator
{
public:
    explicit DesignGenerator(quint32 seed) : m_random(seed) {}

    // The document and its text.
    QPair<O_OQmlDocumentText, QString> design()
    {
        const QString quick = QStringLiteral("import QtQuick 2.15\n");
        m_text.clear();
        m_text.reserve(8192);
        m_handlerOverLines = false;
        m_braceOnOneLine = false;
        m_membersOnALine = false;
        m_keptMembers = 0;
        m_valueSources = 0;
        m_pending.clear();
        O_OQmlDocumentText document;
        document.imports.append(quick);
        // Pragmas and comments among the imports.
        static const QStringList outside = {"pragma Singleton", "// a design { with braces",
                                            "/* over lines,\n   } a brace */"};
        // Comments after the last import or pragma stand before the root's
        // head; the others among them.
        const int before = pick(4);
        const int importAt = pick(before + 1);
        QStringList lines;
        int lastHeaderItem = importAt;
        for (int n = 0; n <= before; ++n) {
            lines.append(n == importAt ? QString() : any(outside));
            if (lines.last().startsWith(QLatin1String("pragma")))
                lastHeaderItem = std::max(lastHeaderItem, n);
        }
        for (int n = 0; n <= before; ++n) {
            if (n == importAt) {
                m_text += quick;
                continue;
            }
            (n < lastHeaderItem || lines.at(n).startsWith(QLatin1String("pragma")) ? document.header : m_pending)
                    .append(lines.at(n));
            write(0, lines.at(n));
        }
        object(QStringLiteral("Item"), 0, &document.root);
        if (pick(4) == 0) {
            const QString line = any({"// the end }", "/* } */"});
            document.trailer.append(line);
            write(0, line);
        }
        return {document, m_text};
    }

private:
    // A body line, and whether it goes on a template's text (written as it
    // is: an indent would be part of the text).
    struct Line {
        QString text;
        bool verbatim;
    };

    int pick(int count) { return int(m_random.bounded(quint32(count))); }

    template <class T>
    const T& any(const QList<T>& list) { return list.at(pick(list.size())); }

    // A literal choice, without a list made for it at every call.
    QString any(std::initializer_list<const char*> list) { return QString::fromUtf8(list.begin()[pick(int(list.size()))]); }

    void write(int indent, const QString& line)
    {
        m_text.resize(m_text.size() + indent * 4, QLatin1Char(' '));
        m_text += line;
        m_text += QLatin1Char('\n');
    }

    // The comments written since the last member stand before the next.
    QStringList takePending()
    {
        QStringList pending;
        pending.swap(m_pending);
        return pending;
    }

    void annotate(O_OQmlNodeText* node, const QString& key)
    {
        if (!m_pending.isEmpty())
            node->notes[key].append(takePending());
    }

    void object(const QString& type, int depth, O_OQmlNodeText* node)
    {
        node->typeName = type;
        node->comments = takePending();
        write(depth, type + QStringLiteral(" {"));
        const int entries = pick(6);
        for (int e = 0; e < entries; ++e) {
            const int kind = pick(depth < 3 ? 9 : 6) - 1;
            if (kind <= 0) {
                property(depth + 1, node);
            } else if (kind <= 2) {
                function(depth + 1, node);
            } else if (kind == 3) {
                keptMember(depth + 1, node);
            } else if (kind == 4) {
                membersOnALine(depth + 1, node);
            } else if (kind == 5) {
                valueSource(depth + 1, node);
            } else if (kind == 6) {
                node->children.append(O_OQmlNodeText());
                object(any({"Item", "Rectangle", "MouseArea", "Text"}), depth + 1, &node->children.last());
            } else {
                node->connections.append(O_OQmlNodeText());
                O_OQmlNodeText& connections = node->connections.last();
                connections.typeName = QStringLiteral("Connections");
                connections.comments = takePending();
                write(depth + 1, QStringLiteral("Connections {"));
                write(depth + 2, QStringLiteral("target: parent"));
                connections.properties[QStringLiteral("target")].append(QStringLiteral(" parent"));
                function(depth + 2, &connections);
                connections.closing = takePending();
                write(depth + 1, QStringLiteral("}"));
            }
        }
        node->closing = takePending();
        write(depth, QStringLiteral("}"));
    }

    // Lines written as given, those after the first indented as the first
    // (as a member over lines is written); the text the reader keeps of them.
    QString lines(int indent, const QStringList& lines)
    {
        QStringList written;
        for (const QString& line : lines)
            written << (written.isEmpty() ? line : QString(indent * 4, QLatin1Char(' ')) + line);
        write(indent, written.join(QLatin1Char('\n')));
        return written.join(QLatin1Char('\n'));
    }

    // Members the designer keeps as written: declarations without a value,
    // signals and enums, on one line or over lines; comments, which stand
    // before the member that follows them.
    void keptMember(int indent, O_OQmlNodeText* node)
    {
        static const QList<QStringList> members = {
                {"// a note { with braces"},
                {"signal picked(var o) // } a brace"},
                {"signal moved(", "    int x,", "    real y)"},
                {"enum Mode {", "    Off, // }", "    On", "}"},
                {"/* a comment", "   } over lines {", "*/"},
                {"property var handler // {"},
                {"enum Mode { Off, On }"},
        };
        const int kind = pick(members.size() + 2);
        const QStringList member = kind < members.size() ? members.at(kind) : QStringList{any(joinableMembers())};
        const QString written = lines(indent, member);
        if (written.startsWith(QLatin1Char('/'))) {
            m_pending.append(written);
            return;
        }
        node->kept.append(takePending());
        node->kept.append(written);
        ++m_keptMembers;
    }

    static const QStringList& joinableMembers()
    {
        static const QStringList members = {
                "property int counter", "required property string name", "property var cache",
                "default property list<QtObject> content", "property list<Item> items",
                "signal moved(int x, real y)", "signal done()",
        };
        return members;
    }

    // Two or three members on one line, "w1: 3; h1: \"x}\"; signal done()",
    // a ';' after the last one or not.
    void membersOnALine(int indent, O_OQmlNodeText* node)
    {
        static const QStringList values = {
                "3", "'red'", "\"a:b\"", "parent", "\"x}\"", "'it\\'s {'", "`a ${b + `}`} {`",
                "4 /* { */ + 1", "(mouse) => { g(mouse) }", "[1, '];']", "f({a: \";\"})",
        };
        QStringList written;
        const int count = 2 + pick(2);
        for (int n = 0; n < count; ++n) {
            if (pick(2) == 0) {
                const QString member = any(joinableMembers());
                written << member;
                node->kept.append(takePending());
                node->kept.append(member);
                ++m_keptMembers;
                continue;
            }
            const QString key = any({"w1", "h1", "text", "readonly property int twice"});
            const QString value = any(values);
            written << key + QStringLiteral(": ") + value;
            annotate(node, key);
            node->properties[key].append(QLatin1Char(' ') + value);
        }
        write(indent, written.join(any({"; ", ";", " ; "})) + (pick(3) == 0 ? QStringLiteral(";") : QString()));
        m_membersOnALine = true;
    }

    // "Type on property { … }" on one line or over lines.
    void valueSource(int indent, O_OQmlNodeText* node)
    {
        const QString type = any({"Behavior", "NumberAnimation", "SpringAnimation"});
        const QString target = any({"x", "opacity", "anchors.leftMargin"});
        node->children.append(O_OQmlNodeText());
        O_OQmlNodeText& source = node->children.last();
        source.comments = takePending();
        source.typeName = type;
        source.onProperty = target;
        const QString head = type + any({" on ", "  on  "}) + target + QStringLiteral(" {");
        if (type == QLatin1String("Behavior")) {
            source.children.append(O_OQmlNodeText());
            source.children.last().typeName = QStringLiteral("NumberAnimation");
            source.children.last().properties[QStringLiteral("duration")].append(QStringLiteral(" 200"));
            if (pick(2) == 0) {
                write(indent, head + QStringLiteral(" NumberAnimation { duration: 200 } }"));
            } else {
                write(indent, head);
                write(indent + 1, QStringLiteral("NumberAnimation { duration: 200 }"));
                write(indent, QStringLiteral("}"));
            }
        } else {
            source.properties[QStringLiteral("duration")].append(QStringLiteral(" 200"));
            source.properties[QStringLiteral("loops")].append(QStringLiteral(" 2"));
            write(indent, head + QStringLiteral(" duration: 200; loops: 2 }"));
        }
        ++m_valueSources;
    }

    // A property as people write them: plain values, one-line strings,
    // comments and templates holding braces and quotes, handlers, arrays
    // and templates over lines, groups of properties.
    void property(int indent, O_OQmlNodeText* node)
    {
        static const QStringList oneLine = {
                "3", "'red'", "\"a:b\"", "parent", "{x}",
                "\"Press } to go on\"", "'it\\'s {'", "\"\\\"}\" + '{'", "4 // } a brace in a comment",
                "4 /* { */ + 1", "`a ${b + `}`} {`", "f({a: [1, ']']}) // {", "(mouse) => { g(mouse) }",
        };
        const int kind = pick(6);
        if (kind == 0) {
            const QString key = any({"width", "height", "color", "text", "anchors.fill"});
            const QString written = any(oneLine);
            value(indent, node, key, {{written, false}});
            m_braceOnOneLine = m_braceOnOneLine || written.contains(QLatin1Char('{')) || written.contains(QLatin1Char('}'));
            return;
        }
        if (kind <= 2) { // a handler over lines, blocks in it
            QVector<Line> body;
            const int statements = 1 + pick(4);
            for (int s = 0; s < statements; ++s)
                statement(0, &body);
            const QString opener = any({"{", "(mouse) => {", "function() {"});
            QVector<Line> lines{{opener, false}};
            for (const Line& line : body)
                lines.append(line.verbatim ? line : Line{QString(4, QLatin1Char(' ')) + line.text, false});
            lines.append({QStringLiteral("}"), false});
            value(indent, node, any({"onClicked", "onPressed", "Component.onCompleted", "onTextChanged"}),
                  lines);
            m_handlerOverLines = true;
            return;
        }
        if (kind == 3) { // an array over lines, closing brackets in its strings and comments
            value(indent, node, QStringLiteral("model"),
                  {{"[", false}, {"    {k: \"]\", v: '['},", false}, {"    [1, [2]], // ]", false}, {"]", false}});
            return;
        }
        if (kind == 4) { // a template over lines, its blanks its own
            value(indent, node, QStringLiteral("text"),
                  {{"`first {", false}, {"  } kept as it is  ", true}, {"${x}`", true}});
            return;
        }
        // A group: its keys are read with its name before them.
        const QString group = any({"anchors", "font", "border"});
        if (node->properties.contains(group + QStringLiteral(".a")))
            return;
        const QString a = any(oneLine.mid(0, 4));
        const QString b = any(oneLine.mid(0, 4));
        annotate(node, group + QStringLiteral(".a"));
        node->properties[group + QStringLiteral(".a")].append(QLatin1Char(' ') + a);
        node->properties[group + QStringLiteral(".b")].append(QLatin1Char(' ') + b);
        if (pick(2) == 0) {
            write(indent, group + QStringLiteral(" { a: ") + a + QStringLiteral("; b: ") + b + QStringLiteral(" }"));
            return;
        }
        write(indent, group + QStringLiteral(" {"));
        write(indent + 1, QStringLiteral("a: ") + a);
        write(indent + 1, QStringLiteral("b: ") + b);
        write(indent, QStringLiteral("}"));
    }

    // "key: " and the value's lines, those after the first indented as the
    // key (but for a template's text); the value is all after the colon.
    void value(int indent, O_OQmlNodeText* node, const QString& key, const QVector<Line>& lines)
    {
        QStringList written;
        for (const Line& line : lines)
            written << (line.verbatim || written.isEmpty() ? line.text : QString(indent * 4, QLatin1Char(' ')) + line.text);
        write(indent, key + QStringLiteral(": ") + written.join(QLatin1Char('\n')));
        annotate(node, key);
        node->properties[key].append(QLatin1Char(' ') + written.join(QLatin1Char('\n')));
    }

    void function(int indent, O_OQmlNodeText* node)
    {
        const QString name = any({"onClicked()", "f(a, b)", "g()", "h(x: int): int", "k(o = {})"});
        if (node->functions.contains(name))
            return;
        QVector<Line> body;
        const int statements = pick(5);
        for (int s = 0; s < statements; ++s)
            statement(0, &body);
        QStringList expected;
        for (const Line& line : body)
            expected << line.text;
        node->functions.insert(name, expected);
        annotate(node, QStringLiteral("function ") + name);
        // The first line may stand on the head's line and the last one on
        // the closing brace's, unless a line comment would swallow the brace.
        const auto joinable = [](const Line& line) { return !line.verbatim && !line.text.contains("//"); };
        const bool allman = pick(4) == 0;
        const bool firstOnHead = !allman && !body.isEmpty() && pick(3) == 0;
        const bool lastOnClose = !body.isEmpty() && joinable(body.last()) && pick(3) == 0;
        if (allman) {
            write(indent, QStringLiteral("function ") + name);
            write(indent, QStringLiteral("{"));
        } else if (firstOnHead && body.size() == 1 && lastOnClose) {
            write(indent, QStringLiteral("function ") + name + QStringLiteral(" { ") + body.first().text
                                  + QStringLiteral(" }"));
            return;
        } else {
            write(indent, QStringLiteral("function ") + name + QStringLiteral(" {")
                                  + (firstOnHead ? QLatin1Char(' ') + body.first().text : QString()));
        }
        for (int i = firstOnHead ? 1 : 0; i < body.size(); ++i) {
            if (i == body.size() - 1 && lastOnClose)
                break;
            if (body.at(i).verbatim)
                m_text += body.at(i).text + '\n';
            else
                write(indent + 1, body.at(i).text);
        }
        write(indent, lastOnClose ? body.last().text + QStringLiteral(" }") : QStringLiteral("}"));
    }

    void statement(int depth, QVector<Line>* body)
    {
        static const QStringList simple = {
                "counter = counter + 1",
                "var o = {a: 1, b: {c: [2, 3]}}",
                "Qt.quit()",
                "Math.max(a, b)",
                "JSON.stringify({k: \"}\"})",
                "console.log(\"} {\", '{', \"\\\"}\")",
                "x = y ? {k: 1} : {k: 2}",
                "// } a closing brace in a comment",
                "/* { */ call() /* } */",
                "var r = /[{]\\d{2}}/.test(s)",
                "var q = a / b / 2",
                "var t = `a ${b ? `}` : '{'} c`",
                "return {done: true}",
                "Component.onCompleted()",
        };
        const int kind = pick(depth < 3 ? 9 : 5);
        if (kind < 5) {
            body->append({any(simple), false});
            return;
        }
        if (kind == 5) { // a template over lines, its blanks its own
            body->append({QStringLiteral("var t = `first {"), false});
            body->append({QStringLiteral("  } kept as it is  "), true});
            body->append({QStringLiteral("${x}`"), true});
            return;
        }
        if (kind == 6) { // a block comment over lines
            body->append({QStringLiteral("/*"), false});
            body->append({QStringLiteral("} {"), false});
            body->append({QStringLiteral("*/"), false});
            return;
        }
        if (kind == 7) { // an object literal over lines: its keys hold colons
            body->append({QStringLiteral("var m = {"), false});
            body->append({QStringLiteral("a: 1,"), false});
            body->append({QStringLiteral("Inner: {b: 2}"), false});
            body->append({QStringLiteral("}"), false});
            return;
        }
        const QString opener =
                any({"if (pressed) {", "for (var i = 0; i < n; ++i) {", "items.forEach(function(v) {"});
        body->append({opener, false});
        const int inner = pick(3);
        for (int s = 0; s < inner; ++s)
            statement(depth + 1, body);
        body->append({opener.endsWith(QLatin1String("(v) {")) ? QStringLiteral("})") : QStringLiteral("}"), false});
    }

    QRandomGenerator m_random;
    QString m_text;
    QStringList m_pending;

public:
    // What the last design holds.
    bool m_handlerOverLines = false;
    bool m_braceOnOneLine = false;
    bool m_membersOnALine = false;
    int m_keptMembers = 0;
    int m_valueSources = 0;
};
