// The QML designer's line grammar against hostile texts, built with
// AddressSanitizer and UBSan and Qt's asserts on: design texts with
// Connections blocks, functions and nested objects, mutated with the
// grammar's own lines. Every text the parser takes writes back as a text
// that reads as the same tree, and that text writes back unchanged; an id
// comes from the key "id" alone; a function without a name or without its
// end, and objects nested past the depth bound, are refused with their
// reason. Function bodies are JavaScript: they are read whole, as generated
// trees written the way people write QML show.

#include "O_OQmlText.h"
#include "SeededMutations.h"

#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

const QString quick = QStringLiteral("import QtQuick 2.15\n");
const QString controls = QStringLiteral("import QtQuick.Controls 2.15\n");

QStringList samples()
{
    return {
        quick + "Item {\nid: kv_rootItem\nwidth: 800\nheight: 480\nRectangle {\nid: kv_Rectangle_1\n"
                "color: 'steelblue'\nx: 10\ny: 20\n}\nText {\nid: kv_Text_1\ntext: 'hello'\n}\n}\n",
        quick + controls + "Item {\nid: page\nButton {\nid: b1\ntext: 'Go'\nonClicked: {}\n}\n"
                           "Connections {\ntarget: b1\nfunction onClicked() {\nconsole.log(1)\n}\n"
                           "Rectangle {\nid: inside\nwidth: 5\n}\nText {\ntext: 'x'\n}\n}\n"
                           "Slider {\nid: s1\nfrom: 0\nto: 100\n}\n}\n",
        quick + "Rectangle {\nid: r\nfunction f(a) {\nif (a) {\ncall(a)\n}\nafter()\n}\n"
                "function g {\nreturn\n}\nConnections {\ntarget: r\nConnections {\ntarget: r\n"
                "Item {\nx: 1\n}\n}\n}\nItem {\nItem {\nItem {\nid: deep\n}\n}\n}\n}\n",
        quick + "Item {\n    MouseArea {\n        function onClicked() {\n            if (pressed) {\n"
                "                counter = counter + 1\n            }\n            var o = {a: 1}\n"
                "            Qt.quit()\n        }\n        width: 3\n    }\n    height: 5\n}\n",
        quick + "Item {\n    function f(s) { return \"}\" + '{' }\n    function g(x)\n    {\n"
                "        var t = `a ${x + `}`} {\n  kept  \n`\n        /* } */ var r = /[}]\\d{2}/.test(s) // }\n"
                "        return x / 2\n    } width: 4\n    Text {\n        text: 'a:b'\n    }\n}\n",
    };
}

QStringList tokens()
{
    return {
        QStringLiteral("Connections {\n"), QStringLiteral("Item {\n"), QStringLiteral("Rectangle{\n"),
        QStringLiteral("}\n"), QStringLiteral("}"), QStringLiteral("{"), QStringLiteral("\n"),
        QStringLiteral("function f {\n"), QStringLiteral("function{\n"), QStringLiteral("function {\n"),
        QStringLiteral("id: a\n"), QStringLiteral("id:\n"), QStringLiteral("x: 1\n"), QStringLiteral(":"),
        quick, QStringLiteral("import"), QStringLiteral("import x"), QStringLiteral("  "),
        QStringLiteral("\r\n"), QStringLiteral("\u00c4bc {\n"), QStringLiteral("\u00e4bc\n"),
        QStringLiteral("width: {x}\n"), QStringLiteral("Text {\ntext: 'a:b'\n}\n"),
        // Keys that begin with "id" and are not the id.
        QStringLiteral("identifier: 3\n"), QStringLiteral("id}: x {\n"), QStringLiteral("idx: a\n"),
        QStringLiteral("id : b\n"), QStringLiteral("id"),
        // Functions with empty bodies.
        QStringLiteral("function e {\n}\n"), QStringLiteral("function f {\n}\n"),
        // Pieces of function bodies.
        QStringLiteral("`"), QStringLiteral("${"), QStringLiteral("'"), QStringLiteral("\""), QStringLiteral("/*"),
        QStringLiteral("*/"), QStringLiteral("//"), QStringLiteral("/"), QStringLiteral("\\"),
        QStringLiteral("Qt.quit()\n"), QStringLiteral("var o = {a: 1}\n"), QStringLiteral("function h() { x() }\n"),
        // Past the depth bound in one piece.
        QStringLiteral("Item {\n").repeated(300),
    };
}

// The values of the text's "id" lines: the key "id" alone before the first
// colon, blanks around key and value left out.
QSet<QString> idLineValues(const QString& text)
{
    QSet<QString> values;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0 && line.left(colon).trimmed() == QLatin1String("id"))
            values.insert(line.mid(colon + 1).trimmed());
    }
    return values;
}

// An id the reader kept that no "id" line of the text gives, or a null
// string: an id comes from the key "id" and from nothing else.
QString idWithoutItsLine(const O_OQmlNodeText& node, const QSet<QString>& idLines)
{
    if (!node.id.isEmpty() && !idLines.contains(node.id))
        return node.id;
    for (const O_OQmlNodeText& inner : node.connections + node.children) {
        const QString missing = idWithoutItsLine(inner, idLines);
        if (!missing.isNull())
            return missing;
    }
    return QString();
}

int depthOf(const O_OQmlNodeText& node)
{
    int deepest = 0;
    for (const O_OQmlNodeText& inner : node.connections + node.children)
        deepest = std::max(deepest, depthOf(inner));
    return deepest + 1;
}

QString describe(const O_OQmlNodeText& node, int depth = 0)
{
    QString text = QString(depth * 2, QLatin1Char(' ')) + node.typeName + QLatin1Char('#') + node.id;
    for (auto it = node.properties.cbegin(); it != node.properties.cend(); ++it)
        text += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('|'));
    for (auto it = node.functions.cbegin(); it != node.functions.cend(); ++it)
        text += QLatin1String(" <") + it.key() + QLatin1Char('>') + it.value().join(QLatin1Char('|'));
    for (const O_OQmlNodeText& connection : node.connections)
        text += QLatin1String("\n[C]") + describe(connection, depth + 1);
    for (const O_OQmlNodeText& child : node.children)
        text += QLatin1Char('\n') + describe(child, depth + 1);
    return text;
}


// Generated designs written as people write QML: indented, functions with
// real bodies (blocks, object literals, lines holding ':', calls on
// capitalised names, strings and comments holding braces, templates over
// several lines, regular expressions), heads and closing braces in the
// styles people use. What the reader gives must be the tree generated.
class DesignGenerator
{
public:
    explicit DesignGenerator(quint32 seed) : m_random(seed) {}

    // The tree and its text.
    QPair<O_OQmlNodeText, QString> design()
    {
        m_text = quick;
        O_OQmlNodeText root;
        object(QStringLiteral("Item"), 0, &root);
        return {root, m_text};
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

    void write(int indent, const QString& line) { m_text += QString(indent * 4, QLatin1Char(' ')) + line + '\n'; }

    void object(const QString& type, int depth, O_OQmlNodeText* node)
    {
        node->typeName = type;
        write(depth, type + QStringLiteral(" {"));
        const int entries = pick(6);
        for (int e = 0; e < entries; ++e) {
            const int kind = pick(depth < 3 ? 5 : 3);
            if (kind == 0) {
                const QString key = any(QStringList{"width", "height", "color", "text", "anchors.fill"});
                const QString value = any(QStringList{"3", "'red'", "\"a:b\"", "parent", "{x}"});
                write(depth + 1, key + QStringLiteral(": ") + value);
                node->properties[key].append(QLatin1Char(' ') + value);
            } else if (kind <= 2) {
                function(depth + 1, node);
            } else if (kind == 3) {
                node->children.append(O_OQmlNodeText());
                object(any(QStringList{"Item", "Rectangle", "MouseArea", "Text"}), depth + 1, &node->children.last());
            } else {
                node->connections.append(O_OQmlNodeText());
                O_OQmlNodeText& connections = node->connections.last();
                connections.typeName = QStringLiteral("Connections");
                write(depth + 1, QStringLiteral("Connections {"));
                write(depth + 2, QStringLiteral("target: parent"));
                connections.properties[QStringLiteral("target")].append(QStringLiteral(" parent"));
                function(depth + 2, &connections);
                write(depth + 1, QStringLiteral("}"));
            }
        }
        write(depth, QStringLiteral("}"));
    }

    void function(int indent, O_OQmlNodeText* node)
    {
        const QString name = any(QStringList{"onClicked()", "f(a, b)", "g()", "h(x: int): int", "k(o = {})"});
        if (node->functions.contains(name))
            return;
        QList<Line> body;
        const int statements = pick(5);
        for (int s = 0; s < statements; ++s)
            statement(0, &body);
        QStringList expected;
        for (const Line& line : body)
            expected << line.text;
        node->functions.insert(name, expected);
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

    void statement(int depth, QList<Line>* body)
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
                any(QStringList{"if (pressed) {", "for (var i = 0; i < n; ++i) {", "items.forEach(function(v) {"});
        body->append({opener, false});
        const int inner = pick(3);
        for (int s = 0; s < inner; ++s)
            statement(depth + 1, body);
        body->append({opener.endsWith(QLatin1String("(v) {")) ? QStringLiteral("})") : QStringLiteral("}"), false});
    }

    QRandomGenerator m_random;
    QString m_text;
};

} // namespace

class tst_O_OQmlText_robustness : public QObject
{
    Q_OBJECT

private slots:
    void namelessFunctionRefused_data();
    void namelessFunctionRefused();
    void objectsInConnectionsStayThere();
    void everyAcceptedTextReadsBackAsWritten();
    void depthBound_data();
    void depthBound();
    void keysAndEmptyBodies_data();
    void keysAndEmptyBodies();
    void functionBodiesReadWhole_data();
    void functionBodiesReadWhole();
    void functionWithoutItsEndRefused_data();
    void functionWithoutItsEndRefused();
    void generatedDesignsReadAsGenerated();
};

void tst_O_OQmlText_robustness::namelessFunctionRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("function{") << QStringLiteral("function{");
    QTest::newRow("function {") << QStringLiteral("function {");
    QTest::newRow("blanks around") << QStringLiteral("   function   {  ");
}

void tst_O_OQmlText_robustness::namelessFunctionRefused()
{
    QFETCH(QString, line);
    O_OQmlDocumentText document;
    QString error;
    QVERIFY(!O_OQmlText::parse(quick + "Item {\n" + line + "\nx()\n}\n}\n", &document, &error));
    QVERIFY2(error.contains(QLatin1String("without a name")), qPrintable(error));
}

void tst_O_OQmlText_robustness::objectsInConnectionsStayThere()
{
    O_OQmlDocumentText document;
    QString error;
    QVERIFY(O_OQmlText::parse(quick + "Item {\nConnections {\ntarget: a\nRectangle {\n}\nText {\n}\n}\n"
                                      "Button {\n}\n}\n",
                              &document, &error));
    QCOMPARE(document.root.connections.size(), 1);
    QCOMPARE(document.root.connections.first().children.size(), 2);
    QCOMPARE(document.root.children.size(), 1);
    QCOMPARE(document.root.children.first().typeName, QStringLiteral("Button"));
}

void tst_O_OQmlText_robustness::everyAcceptedTextReadsBackAsWritten()
{
    const QStringList texts =
            SeededMutations::corpus(SeededMutations::seed(20261213u), samples(), tokens(), 3000, 6);
    int accepted = 0;
    int tooDeep = 0;
    for (const QString& text : texts) {
        O_OQmlDocumentText first;
        QString error;
        if (!O_OQmlText::parse(text, &first, &error)) {
            QVERIFY2(!error.isEmpty(), qPrintable(text));
            tooDeep += error.contains(QLatin1String("nested deeper")) ? 1 : 0;
            continue;
        }
        ++accepted;
        QVERIFY2(depthOf(first.root) <= O_OQmlText::maxDepth, qPrintable(QString::number(depthOf(first.root))));
        const QString strayId = idWithoutItsLine(first.root, idLineValues(text));
        QVERIFY2(strayId.isNull(), qPrintable(text + "\n---- took as an id: " + strayId));
        const QString written = O_OQmlText::write(first);
        O_OQmlDocumentText second;
        QVERIFY2(O_OQmlText::parse(written, &second, &error), qPrintable(text + "\n----\n" + error));
        QVERIFY2(second.root == first.root,
                 qPrintable(text + "\n---- read as\n" + describe(first.root) + "\n---- written and read as\n"
                            + describe(second.root)));
        QCOMPARE(QSet<QString>(second.imports.begin(), second.imports.end()),
                 QSet<QString>(first.imports.begin(), first.imports.end()));
        QCOMPARE(O_OQmlText::write(second), written);
    }
    QVERIFY(accepted > 1500);
    QVERIFY(tooDeep > 0);
}

void tst_O_OQmlText_robustness::depthBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    const auto nested = [](const QString& head, int levels) {
        return quick + "Item {\n" + head.repeated(levels - 1) + QStringLiteral("}\n").repeated(levels);
    };
    QTest::newRow("256 levels are read") << nested(QStringLiteral("Item {\n"), 256) << true;
    QTest::newRow("257 levels are refused") << nested(QStringLiteral("Item {\n"), 257) << false;
    QTest::newRow("Connections blocks count as levels") << nested(QStringLiteral("Connections {\n"), 257) << false;
    // A megabyte of nesting overflowed the stack when written and freed.
    QTest::newRow("60000 levels are refused") << nested(QStringLiteral("Item {\n"), 60000) << false;
    QTest::newRow("60000 levels never closed") << quick + QStringLiteral("Item {\n").repeated(60000) << false;
}

void tst_O_OQmlText_robustness::depthBound()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    O_OQmlDocumentText document;
    QString error;
    QCOMPARE(O_OQmlText::parse(text, &document, &error), accepted);
    if (!accepted) {
        QVERIFY2(error.contains(QLatin1String("nested deeper than 256 levels")), qPrintable(error));
        return;
    }
    QCOMPARE(depthOf(document.root), O_OQmlText::maxDepth);
    O_OQmlDocumentText again;
    QVERIFY(O_OQmlText::parse(O_OQmlText::write(document), &again, &error));
    QVERIFY(again.root == document.root);
}

void tst_O_OQmlText_robustness::keysAndEmptyBodies_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("read"); // as describe() gives it
    QTest::newRow("id") << QStringLiteral("id: a") << QStringLiteral("Item#a");
    QTest::newRow("id with blanks before the colon") << QStringLiteral("  id  : a ") << QStringLiteral("Item#a");
    QTest::newRow("identifier is a property") << QStringLiteral("identifier: 3")
                                              << QStringLiteral("Item# identifier= 3");
    QTest::newRow("idx is a property, the id stays") << QStringLiteral("id: a\nidx: 3")
                                                     << QStringLiteral("Item#a idx= 3");
    QTest::newRow("id} is a property") << QStringLiteral("id}: x {") << QStringLiteral("Item# id}= x {");
    QTest::newRow("a head whose blanks join an import is none")
            << QStringLiteral("Rectangle impor t x {\nwidth: 5\n}") << QStringLiteral("Item# width= 5");
    QTest::newRow("empty body") << QStringLiteral("function f {\n}") << QStringLiteral("Item# <f>");
    QTest::newRow("a second function of a name replaces the first")
            << QStringLiteral("function g {\n/r/*a()\n}\nfunction g {\n/r/*b\n}") << QStringLiteral("Item# <g>/r/*b");
    QTest::newRow("empty and full bodies")
            << QStringLiteral("function f {\n}\nfunction g {\nrun()\n}") << QStringLiteral("Item# <f> <g>run()");
}

void tst_O_OQmlText_robustness::keysAndEmptyBodies()
{
    QFETCH(QString, lines);
    QFETCH(QString, read);
    O_OQmlDocumentText document;
    QString error;
    QVERIFY(O_OQmlText::parse(quick + "Item {\n" + lines + "\n}\n", &document, &error));
    QCOMPARE(describe(document.root), read);
    O_OQmlDocumentText again;
    QVERIFY(O_OQmlText::parse(O_OQmlText::write(document), &again, &error));
    QCOMPARE(describe(again.root), read);
}

void tst_O_OQmlText_robustness::functionBodiesReadWhole_data()
{
    QTest::addColumn<QString>("function"); // as written in the design
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("body");
    QTest::newRow("blocks, an object literal, a call on Qt")
            << "function onClicked() {\n    if (pressed) {\n        counter = counter + 1\n    }\n"
               "    var o = {a: 1}\n    Qt.quit()\n}"
            << "onClicked()"
            << QStringList{"if (pressed) {", "counter = counter + 1", "}", "var o = {a: 1}", "Qt.quit()"};
    QTest::newRow("lines holding colons")
            << "function f(x) {\n    var o = {a: 1, b: {c: 2}}\n    return x ? o : null\n}" << "f(x)"
            << QStringList{"var o = {a: 1, b: {c: 2}}", "return x ? o : null"};
    QTest::newRow("an object literal over lines")
            << "function f() {\n    return {\n        key: 1,\n        Inner: {b: 2}\n    }\n}" << "f()"
            << QStringList{"return {", "key: 1,", "Inner: {b: 2}", "}"};
    QTest::newRow("calls on capitalised names")
            << "function f() {\n    Qt.callLater(g)\n    Math.max(1, 2)\n    JSON.parse('{}')\n}" << "f()"
            << QStringList{"Qt.callLater(g)", "Math.max(1, 2)", "JSON.parse('{}')"};
    QTest::newRow("strings holding braces and quotes")
            << "function f() {\n    var a = \"}\"\n    var b = '{'\n    var c = \"\\\"}\"\n    var d = 'it\\'s }'\n}"
            << "f()" << QStringList{"var a = \"}\"", "var b = '{'", "var c = \"\\\"}\"", "var d = 'it\\'s }'"};
    QTest::newRow("templates with substitutions")
            << "function f(x) {\n    var t = `} ${x + `{`} }`\n}" << "f(x)" << QStringList{"var t = `} ${x + `{`} }`"};
    QTest::newRow("a template over lines keeps its blanks")
            << "function f() {\n    return `a\n      }  \n  b`\n}" << "f()"
            << QStringList{"return `a", "      }  ", "  b`"};
    QTest::newRow("a string continued past its line")
            << "function f() {\n    var s = 'a\\\n  }  '\n}" << "f()" << QStringList{"var s = 'a\\", "  }  '"};
    QTest::newRow("comments holding braces")
            << "function f() {\n    // }\n    g() /* } */\n    /*\n    }\n    */\n}" << "f()"
            << QStringList{"// }", "g() /* } */", "/*", "}", "*/"};
    QTest::newRow("regular expressions and division")
            << "function f(s) {\n    var r = /[}]\\d{2}/g\n    return s.length / 2 / r.lastIndex\n}" << "f(s)"
            << QStringList{"var r = /[}]\\d{2}/g", "return s.length / 2 / r.lastIndex"};
    QTest::newRow("inner functions and arrows")
            << "function f() {\n    var g = function() { return 1 }\n    arr.forEach(x => {\n        h(x)\n    })\n}"
            << "f()" << QStringList{"var g = function() { return 1 }", "arr.forEach(x => {", "h(x)", "})"};
    QTest::newRow("on one line") << "function f() { return {a: 1} }" << "f()" << QStringList{"return {a: 1}"};
    QTest::newRow("the brace on the next line") << "function f()\n{\n    g()\n}" << "f()" << QStringList{"g()"};
    QTest::newRow("typed parameters") << "function f(a: int): int {\n    return a\n}" << "f(a: int): int"
                                      << QStringList{"return a"};
    QTest::newRow("a default value holding braces")
            << "function f(o = {}) {\n    return o\n}" << "f(o = {})" << QStringList{"return o"};
    QTest::newRow("blank lines left out") << "function f() {\n\n    g()\n   \n}" << "f()" << QStringList{"g()"};
}

// The function stands in a MouseArea between the object's head and its
// width, the MouseArea in an Item before its height: a body read in pieces
// moves those elsewhere.
void tst_O_OQmlText_robustness::functionBodiesReadWhole()
{
    QFETCH(QString, function);
    QFETCH(QString, name);
    QFETCH(QStringList, body);
    const QString text = quick + "Item {\n    MouseArea {\n" + function + "\n        width: 3\n    }\n"
                         + "    height: 5\n}\n";
    O_OQmlNodeText expected;
    expected.typeName = QStringLiteral("Item");
    expected.properties.insert(QStringLiteral("height"), {QStringLiteral(" 5")});
    O_OQmlNodeText mouseArea;
    mouseArea.typeName = QStringLiteral("MouseArea");
    mouseArea.properties.insert(QStringLiteral("width"), {QStringLiteral(" 3")});
    mouseArea.functions.insert(name, body);
    expected.children.append(mouseArea);

    O_OQmlDocumentText first;
    QString error;
    QVERIFY2(O_OQmlText::parse(text, &first, &error), qPrintable(error));
    QVERIFY2(first.root == expected,
             qPrintable(text + "\n---- read as\n" + describe(first.root) + "\n---- expected\n" + describe(expected)));
    const QString written = O_OQmlText::write(first);
    O_OQmlDocumentText second;
    QVERIFY2(O_OQmlText::parse(written, &second, &error), qPrintable(error));
    QVERIFY2(second.root == expected, qPrintable(written + "\n---- read as\n" + describe(second.root)));
    QCOMPARE(O_OQmlText::write(second), written);
}

void tst_O_OQmlText_robustness::functionWithoutItsEndRefused_data()
{
    QTest::addColumn<QString>("function");
    QTest::newRow("the text ends in the body") << QStringLiteral("function f() {\ng()\n");
    QTest::newRow("its brace in a string") << QStringLiteral("function f() {\nvar s = \"}\"\n");
    QTest::newRow("its brace in a template") << QStringLiteral("function f() {\nvar t = `\n}\n");
    QTest::newRow("its brace in a block comment") << QStringLiteral("function f() {\n/*\n}\n");
    QTest::newRow("its brace in a line comment") << QStringLiteral("function f() { // }\n");
    QTest::newRow("its brace in a regular expression") << QStringLiteral("function f() {\nvar r = /}/\n");
}

void tst_O_OQmlText_robustness::functionWithoutItsEndRefused()
{
    QFETCH(QString, function);
    O_OQmlDocumentText document;
    QString error;
    QVERIFY(!O_OQmlText::parse(quick + "Item {\n" + function, &document, &error));
    QVERIFY2(error.contains(QLatin1String("without its end")), qPrintable(error));
    QVERIFY2(error.contains(QLatin1String("function f()")), qPrintable(error));
}

void tst_O_OQmlText_robustness::generatedDesignsReadAsGenerated()
{
    DesignGenerator generator(SeededMutations::seed(20261215u));
    int withBodies = 0;
    for (int n = 0; n < 1500; ++n) {
        const auto [tree, text] = generator.design();
        O_OQmlDocumentText document;
        QString error;
        QVERIFY2(O_OQmlText::parse(text, &document, &error), qPrintable(text + "\n----\n" + error));
        QVERIFY2(document.root == tree, qPrintable(text + "\n---- read as\n" + describe(document.root)
                                                   + "\n---- generated\n" + describe(tree)));
        withBodies += text.contains(QLatin1String("function")) ? 1 : 0;
    }
    QVERIFY2(withBodies > 750, qPrintable(QString::number(withBodies)));
}

QTEST_APPLESS_MAIN(tst_O_OQmlText_robustness)
#include "tst_o_oqmltext_robustness.moc"
