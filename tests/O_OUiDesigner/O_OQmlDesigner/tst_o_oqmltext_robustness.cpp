// The QML designer's reader (Qt's own QML parser beneath it) against
// hostile texts, built with AddressSanitizer and UBSan and Qt's asserts on:
// design texts with Connections blocks, functions and nested objects,
// mutated with pieces of QML. Every text the reader takes writes back as a
// text that reads as the same tree, and that text writes back unchanged; an
// id comes from the key "id" alone; what Qt's parser refuses is refused with
// its line, and objects nested past the depth bound are refused with their
// reason. Generated designs written the way people write QML read as
// generated: values and function bodies whole, members the designer does
// not model kept as written, every comment beside the member it annotates.
// No text is taken with a word left out.

#include "O_OQmlText.h"
#include "QmlDesignGenerator.h"
#include "SeededMutations.h"

#include <QSet>
#include <QVector>
#include <QTest>

#include <algorithm>

namespace {

const QString quick = QStringLiteral("import QtQuick 2.15\n");
const QString controls = QStringLiteral("import QtQuick.Controls 2.15\n");

// A sample need not be readable as it stands. The third one holds "function g {", a head without
// parameters, which unreadableTextRefusedWithItsLine expects to be refused. What the samples share
// is that each puts something awkward into the mutations: Connections inside Connections, braces
// in strings, comments, templates and regular expressions, members on one line, comments outside
// the root.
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
        quick + "Item {\n    MouseArea {\n        onClicked: {\n            if (pressed) {\n"
                "                counter = counter + 1\n            }\n            Qt.quit()\n        }\n"
                "        width: 3\n    }\n    height: 5\n    Text { text: \"Press } to go on\"; width: 3 }\n"
                "    label: 'it\\'s {' /* } */ // {\n    Component.onCompleted: console.log(`a ${b + `}`}\n  }`)\n"
                "    model: [\n        {k: \"]\"},\n        2\n    ]\n    anchors { fill: parent; margins: 2 }\n"
                "    font {\n        bold: true\n    }\n}\n",
        "// a design {\npragma Singleton\n" + quick + "/* } */ Item {\n    property int counter; signal moved(int x)\n"
                "    required property string name\n    enum Mode {\n        Off, On\n    }\n"
                "    Behavior on x { NumberAnimation { duration: 200 } }\n    // a note {\n"
                "    Rectangle { w1: 3; h1: \"x}\"; readonly property int twice: 2 * 3 }\n"
                "    onMoved: if (x) counter++; else counter--\n}\n// end }\n",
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
        // Pieces of values.
        QStringLiteral("onClicked: {\n"), QStringLiteral("text: \"} {\"\n"), QStringLiteral("model: [\n"),
        QStringLiteral("]"), QStringLiteral("("), QStringLiteral(")"), QStringLiteral(";"),
        QStringLiteral("anchors {\n"), QStringLiteral("Text { width: 3 }\n"),
        // Members kept as written, value sources, text around the root.
        QStringLiteral("Behavior on x {\n"), QStringLiteral(" on "), QStringLiteral("property int counter\n"),
        QStringLiteral("required property string name"), QStringLiteral("signal moved(int x)\n"),
        QStringLiteral("enum E { A, B }\n"), QStringLiteral("pragma Singleton\n"), QStringLiteral("// c {\n"),
        QStringLiteral("/* } */"), QStringLiteral("; "), QStringLiteral("w1: 3; h1: \"x}\"\n"), QStringLiteral("else"),
        // Past the depth bound in one piece.
        QStringLiteral("Item {\n").repeated(300),
    };
}

// The values of the text's "id" lines: the key "id" alone before the first
// colon, blanks around key and value left out, at the line's start or after
// a brace that opens or closes an object there; a '}' in the value may close
// its object.
QSet<QString> idLineValues(const QString& text)
{
    // The set is generous on purpose: it may hold strings that are no id at all, but the id that
    // was meant has to be among them. For "Text { id: a }" the first round finds "Text { id"
    // before the colon and adds nothing; the second starts after the '{', finds the key "id" and
    // adds "a }" and then "a".
    QSet<QString> values;
    for (const QString& whole : text.split(QLatin1Char('\n'))) {
        // Each round looks at the rest of the line from just after a brace. A brace that ends the
        // line makes from equal to the size, which leaves an empty rest without a colon; a from of
        // -1 ends the loop.
        for (int from = 0; from >= 0 && from <= whole.size();) {
            const QString line = whole.mid(from);
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon >= 0 && line.left(colon).trimmed() == QLatin1String("id")) {
                const QString value = line.mid(colon + 1);
                values.insert(value.trimmed());
                // Which '}' ends the value is not known here, so the part before each one is
                // added. " a } }" gives "a }" and "a", besides the whole "a } }" inserted above.
                for (int end = value.indexOf(QLatin1Char('}')); end >= 0; end = value.indexOf(QLatin1Char('}'), end + 1))
                    values.insert(value.left(end).trimmed());
            }
            // The search starts at from, which lies behind the brace found last, so each round
            // moves on by at least one character and the loop ends.
            const auto brace = std::find_if(whole.cbegin() + from, whole.cend(),
                                            [](QChar c) { return c == QLatin1Char('{') || c == QLatin1Char('}'); });
            from = brace == whole.cend() ? -1 : int(brace - whole.cbegin()) + 1;
        }
    }
    return values;
}

// An id the reader kept that no "id" line of the text gives, or a null
// string: an id comes from the key "id" and from nothing else.
QString idWithoutItsLine(const O_OQmlNodeText& node, const QSet<QString>& idLines)
{
    // An object without an id is fine and passes. Only membership counts: the set covers the whole
    // text, so an id that ended up in the wrong object is not noticed here but by the comparisons
    // of trees.
    if (!node.id.isEmpty() && !idLines.contains(node.id))
        return node.id;
    for (const O_OQmlNodeText& inner : node.connections + node.children) {
        const QString missing = idWithoutItsLine(inner, idLines);
        // A null string means that nothing was found. An id returned from below is not empty and
        // therefore not null, so the first stray id travels up through all levels unchanged.
        if (!missing.isNull())
            return missing;
    }
    return QString();
}

// The words of a text (names, numbers, keywords) and how often each stands
// there.
QMap<QString, int> wordsOf(const QString& text)
{
    // Everything but letters, digits, '_' and '$' separates words and is not counted. "import
    // QtQuick 2.15" gives import, QtQuick, 2 and 15, once each. Braces, quotes and semicolons may
    // thus change between text and written text without wordLost seeing it.
    QMap<QString, int> words;
    QString word;
    // The blank added at the end closes the last word; without it a text ending in a letter or
    // digit would lose that word from the count.
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            word += c;
        } else if (!word.isEmpty()) {
            // For a word not yet in the map, operator[] puts in a 0 first, so its first occurrence
            // counts as 1.
            ++words[word];
            word.clear();
        }
    }
    return words;
}

int linesReading(const QString& text, const QString& line)
{
    // The text's lines are trimmed before they are compared, which also takes off the '\r' that
    // the "\r\n" piece leaves. The line to look for is compared as given, so the caller has to
    // trim it, as wordLost does.
    const QStringList lines = text.split(QLatin1Char('\n'));
    return int(std::count_if(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.trimmed() == line; }));
}

// A word of the text that the written text holds fewer times: what the
// reader dropped while it took the text. An import given twice is one
// import; the writer may write a word more often (a group's name before
// each of its keys), never less.
QString wordLost(const QString& text, const QString& written, const QStringList& imports)
{
    // This map holds what the written text owes. It starts with all words of the text and is
    // lowered below for repeated imports, before it is held against the words written.
    QMap<QString, int> given = wordsOf(text);
    for (const QString& import : imports) {
        // How many more times the import's line stands in the text than in the written one. Given
        // twice and written once, that is 1, and each word of the import is taken off the debt
        // once. At 0 or below the inner loop does not run, so an import written as often as given
        // changes nothing.
        const int twice = linesReading(text, import.trimmed()) - linesReading(written, import.trimmed());
        const QMap<QString, int> words = wordsOf(import);
        for (auto it = words.cbegin(); twice > 0 && it != words.cend(); ++it)
            given[it.key()] -= twice * it.value();
    }
    // A word that was not written at all has no entry here, and value() gives 0 for it, so it is
    // reported like a word written too seldom. Words found in the written text alone are not
    // looked at.
    const QMap<QString, int> kept = wordsOf(written);
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        if (kept.value(it.key()) < it.value())
            return it.key();
    }
    // Null stands for nothing lost; a lost word is not empty, so isNull() at the caller tells the
    // two apart.
    return QString();
}

int depthOf(const O_OQmlNodeText& node)
{
    // An object without inner objects has depth 1. Connections blocks count like children, as the
    // depth bound counts them, so the result can be compared with O_OQmlText::maxDepth directly.
    // The function calls itself once per level, which is fine for trees the reader took, since it
    // refuses deeper ones.
    int deepest = 0;
    for (const O_OQmlNodeText& inner : node.connections + node.children)
        deepest = std::max(deepest, depthOf(inner));
    return deepest + 1;
}

QString describe(const O_OQmlNodeText& node, int depth = 0)
{
    // Expected strings in the data functions are written in this form, so a changed mark or order
    // here breaks them. In order: comments before the object, type, " on " property, '#' id, '~'
    // kept members, key=value, <function>body, @key@ notes, '$' closing comments, '}' trailing
    // comment, then the inner objects on lines of their own, two blanks deeper for each level.
    QString text = QString(depth * 2, QLatin1Char(' '));
    for (const QString& comment : node.comments)
        text += comment + QLatin1Char(' ');
    text += node.typeName;
    if (!node.onProperty.isEmpty())
        text += QLatin1String(" on ") + node.onProperty;
    // The '#' is written even without an id, so "Item# width= 3" shows that the object has none.
    text += QLatin1Char('#') + node.id;
    for (const QString& member : node.kept)
        text += QLatin1String(" ~") + member;
    // Values are printed as stored, with the blank that followed the colon: "width: 3" shows as
    // "width= 3". The expected strings list properties by key and not in the order of the text, as
    // with label, model, text in membersSharingALine_data.
    for (auto it = node.properties.cbegin(); it != node.properties.cend(); ++it)
        text += QLatin1Char(' ') + it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('|'));
    for (auto it = node.functions.cbegin(); it != node.functions.cend(); ++it)
        text += QLatin1String(" <") + it.key() + QLatin1Char('>') + it.value().join(QLatin1Char('|'));
    for (auto it = node.notes.cbegin(); it != node.notes.cend(); ++it)
        text += QLatin1String(" @") + it.key() + QLatin1Char('@') + it.value().join(QLatin1Char('|'));
    for (const QString& comment : node.closing)
        text += QLatin1String(" $") + comment;
    if (!node.trailing.isEmpty())
        text += QLatin1String(" }") + node.trailing;
    // Connections blocks are held apart from the children and marked "[C]", so a block that
    // strayed among the children gives another description although its contents are the same.
    for (const O_OQmlNodeText& connection : node.connections)
        text += QLatin1String("\n[C]") + describe(connection, depth + 1);
    for (const O_OQmlNodeText& child : node.children)
        text += QLatin1Char('\n') + describe(child, depth + 1);
    return text;
}

// The text reads as the expected tree, and what the writer makes of it reads
// as the same tree and is written the same again.
void verifyReadAndWrittenAs(const QString& text, const O_OQmlNodeText& expected)
{
    // A failed QVERIFY2 or QCOMPARE returns from this helper and not from the test that called it.
    // The tests therefore call it as their last statement; code placed after such a call would run
    // on after a failure.
    O_OQmlDocumentText first;
    QString error;
    QVERIFY2(O_OQmlText::parse(text, &first, &error), qPrintable(error));
    // Only the root's tree is compared. Imports, header and trailer are left to documentDiffers.
    QVERIFY2(first.root == expected,
             qPrintable(text + "\n---- read as\n" + describe(first.root) + "\n---- expected\n" + describe(expected)));
    // The writer need not give back the text it came from, as it may move and regroup members.
    // What is asked is that its own output is stable: the second text must equal the first one
    // written.
    const QString written = O_OQmlText::write(first);
    O_OQmlDocumentText second;
    QVERIFY2(O_OQmlText::parse(written, &second, &error), qPrintable(error));
    // The second tree is held against the expected one as well, so a fault that the writer brings
    // in shows here even if the first read was right.
    QVERIFY2(second.root == expected, qPrintable(written + "\n---- read as\n" + describe(second.root)));
    QCOMPARE(O_OQmlText::write(second), written);
}

} // namespace

// QTest runs each private slot as a test, and a slot named like another with "_data" added is run
// before it to fill its table. Renaming one of a pair without the other leaves QFETCH without its
// columns.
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
    void valuesReadWhole_data();
    void valuesReadWhole();
    void membersSharingALine_data();
    void membersSharingALine();
    void unreadableTextRefusedWithItsLine_data();
    void unreadableTextRefusedWithItsLine();
    void textAroundTheRoot_data();
    void textAroundTheRoot();
    void generatedDesignsReadAsGenerated();
};

void tst_O_OQmlText_robustness::namelessFunctionRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("function{") << QStringLiteral("function{");
    QTest::newRow("function {") << QStringLiteral("function {");
    // The blanks check that the head is judged by what it says and not by how it is spaced.
    QTest::newRow("blanks around") << QStringLiteral("   function   {  ");
}

void tst_O_OQmlText_robustness::namelessFunctionRefused()
{
    QFETCH(QString, line);
    O_OQmlDocumentText document;
    QString error;
    QVERIFY(!O_OQmlText::parse(quick + "Item {\n" + line + "\nx()\n}\n}\n", &document, &error));
    // Qt's parser refuses it, on the function's line.
    QVERIFY2(error.startsWith(QLatin1String("Line 3: ")), qPrintable(error));
}

void tst_O_OQmlText_robustness::objectsInConnectionsStayThere()
{
    O_OQmlDocumentText document;
    QString error;
    // The Button after the block shows that the block ends where its brace stands: were Rectangle
    // or Text handed to the root, or Button to the block, one of the counts below would differ.
    QVERIFY(O_OQmlText::parse(quick + "Item {\nConnections {\ntarget: a\nRectangle {\n}\nText {\n}\n}\n"
                                      "Button {\n}\n}\n",
                              &document, &error));
    // The root keeps the block in its connections and not in its children, which is why the root
    // has one child here and not two.
    QCOMPARE(document.root.connections.size(), 1);
    QCOMPARE(document.root.connections.first().children.size(), 2);
    QCOMPARE(document.root.children.size(), 1);
    QCOMPARE(document.root.children.first().typeName, QStringLiteral("Button"));
}

void tst_O_OQmlText_robustness::everyAcceptedTextReadsBackAsWritten()
{
    const QStringList texts =
            SeededMutations::corpus(SeededMutations::seed(20261213u), samples(), tokens(), 9000, 6);
    // Counted because the checks in the lower half of the loop run for accepted texts alone. If
    // the reader came to refuse nearly everything, the loop would pass without having checked
    // much; the bound at the end makes that a failure.
    int accepted = 0;
    for (const QString& text : texts) {
        // Document and error are new for each text, so nothing left from an earlier one can pass
        // for a result of this one.
        O_OQmlDocumentText first;
        QString error;
        // A refusal is a good outcome for a mutated text, as long as it gives a reason. That
        // reason has to begin with a line or be one of the two that concern the text as a whole.
        if (!O_OQmlText::parse(text, &first, &error)) {
            QVERIFY2(!error.isEmpty(), qPrintable(text));
            // Only what concerns the whole text has no line to name.
            const bool whole = error.startsWith(QLatin1String("No QML object"))
                               || error.startsWith(QLatin1String("A Connections block"));
            QVERIFY2(whole || error.startsWith(QLatin1String("Line ")), qPrintable(text + "\n----\n" + error));
            continue;
        }
        ++accepted;
        // The depth is checked first because the steps after it, the id search, the writer and the
        // comparison among them, go through the whole tree.
        QVERIFY2(depthOf(first.root) <= O_OQmlText::maxDepth, qPrintable(QString::number(depthOf(first.root))));
        const QString strayId = idWithoutItsLine(first.root, idLineValues(text));
        QVERIFY2(strayId.isNull(), qPrintable(text + "\n---- took as an id: " + strayId));
        const QString written = O_OQmlText::write(first);
        // This has to be checked against the original text. A word dropped in the first read is
        // missing from the first tree, from the written text and from the second tree alike, so
        // the comparison of the trees below would find them equal.
        const QString lost = wordLost(text, written, first.imports);
        QVERIFY2(lost.isNull(), qPrintable(text + "\n---- written as\n" + written + "\n---- without: " + lost));
        O_OQmlDocumentText second;
        QVERIFY2(O_OQmlText::parse(written, &second, &error), qPrintable(text + "\n----\n" + error));
        // Written as a condition with QFAIL so that both trees are described only when they
        // differ, and not for each accepted text.
        if (second.root != first.root) {
            QFAIL(qPrintable(text + "\n---- read as\n" + describe(first.root) + "\n---- written and read as\n"
                             + describe(second.root)));
        }
        // Compared as sets, so neither the order of the imports nor a repeated one matters for
        // mutated texts. For generated designs documentDiffers asks for the same imports in the
        // same order.
        QCOMPARE(QSet<QString>(second.imports.begin(), second.imports.end()),
                 QSet<QString>(first.imports.begin(), first.imports.end()));
        QCOMPARE(second.header, first.header);
        QCOMPARE(second.trailer, first.trailer);
        // Writing must have settled after one round: a writer that moved something each time would
        // change a design on every save, even if each text read as the same tree.
        QCOMPARE(O_OQmlText::write(second), written);
    }
    qInfo("%d mutated texts: %d read and written back with every word, %d refused with their reason",
          int(texts.size()), accepted, int(texts.size()) - accepted);
    // Most mutations make texts Qt's parser refuses (an object cut in two,
    // a stray brace): those are refused with the parser's line.
    QVERIFY2(accepted > 200, qPrintable(QString::number(accepted)));
}

void tst_O_OQmlText_robustness::depthBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // levels counts the outer Item too. With 3 levels the text has "Item {", the head twice and
    // three closing braces, so it is always balanced and a refusal can only come from the depth or
    // the head.
    const auto nested = [](const QString& head, int levels) {
        return quick + "Item {\n" + head.repeated(levels - 1) + QStringLiteral("}\n").repeated(levels);
    };
    // This row and the next stand on both sides of the bound, 256 and 257, so a bound that is off
    // by one fails one of them.
    QTest::newRow("256 levels are read") << nested(QStringLiteral("Item {\n"), 256) << true;
    QTest::newRow("257 levels are refused") << nested(QStringLiteral("Item {\n"), 257) << false;
    // The outer Item and 256 Connections blocks make 257 levels. If blocks were not counted, this
    // text would be taken.
    QTest::newRow("Connections blocks count as levels") << nested(QStringLiteral("Connections {\n"), 257) << false;
    // A megabyte of nesting overflowed the stack when written and freed.
    QTest::newRow("60000 levels are refused") << nested(QStringLiteral("Item {\n"), 60000) << false;
    // Here no brace is closed at all, so depthBound expects the parser's own message and not the
    // designer's reason about the depth.
    QTest::newRow("60000 levels never closed") << quick + QStringLiteral("Item {\n").repeated(60000) << false;
    // Groups too deep to read as keys are kept whole as written.
    QTest::newRow("60000 levels of groups")
            << quick + "Item {\n" + QStringLiteral("font {\n").repeated(60000) + "a: 1\n" + QStringLiteral("}\n").repeated(60001)
            << true;
}

void tst_O_OQmlText_robustness::depthBound()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    O_OQmlDocumentText document;
    QString error;
    // One comparison serves both kinds of row: a deep text that is taken fails as well as a text
    // within the bound that is refused.
    QCOMPARE(O_OQmlText::parse(text, &document, &error), accepted);
    if (!accepted) {
        // Never closed, Qt's parser refuses it at the text's end.
        const bool closed = text.count(QLatin1Char('}')) == text.count(QLatin1Char('{'));
        // Which message is due depends on the braces. Equal numbers of '{' and '}' mean that Qt's
        // parser could read the text and the bound refused it; otherwise the parser gave up before
        // the depth mattered.
        QVERIFY2(error.contains(closed ? QLatin1String("nested deeper than 256 levels") : QLatin1String("Expected token")),
                 qPrintable(error));
        return;
    }
    // Two rows get this far. The 256 nested objects leave nothing in kept and must be exactly as
    // deep as the bound allows; the 60000 groups become a single kept member that begins with
    // their outermost head.
    if (document.root.kept.isEmpty())
        QCOMPARE(depthOf(document.root), O_OQmlText::maxDepth);
    else
        QVERIFY(document.root.kept.first().startsWith(QLatin1String("font {")));
    O_OQmlDocumentText again;
    QVERIFY(O_OQmlText::parse(O_OQmlText::write(document), &again, &error));
    // The round trip matters most for the groups: the kept text is written back and parsed again
    // at its full 60000 levels.
    QVERIFY(again.root == document.root);
}

void tst_O_OQmlText_robustness::keysAndEmptyBodies_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("read"); // as describe() gives it
    QTest::newRow("id") << QStringLiteral("id: a") << QStringLiteral("Item#a");
    // The blanks around the id are dropped, while a property's value keeps the one after its
    // colon, as "identifier= 3" in the next row shows.
    QTest::newRow("id with blanks before the colon") << QStringLiteral("  id  : a ") << QStringLiteral("Item#a");
    QTest::newRow("identifier is a property") << QStringLiteral("identifier: 3")
                                              << QStringLiteral("Item# identifier= 3");
    QTest::newRow("idx is a property, the id stays") << QStringLiteral("id: a\nidx: 3")
                                                     << QStringLiteral("Item#a idx= 3");
    // A reader that looked for the word import line by line would take this label for an import
    // and lose the property.
    QTest::newRow("an import word in a value is the value's")
            << QStringLiteral("label: 'import me'\nwidth: 5") << QStringLiteral("Item# label= 'import me' width= 5");
    // A function with an empty body has to stay in the tree. It shows as "<f()>" with nothing
    // behind it, and its key is the head with its parameters, not the bare name.
    QTest::newRow("empty body") << QStringLiteral("function f() {\n}") << QStringLiteral("Item# <f()>");
    QTest::newRow("empty and full bodies")
            << QStringLiteral("function f() {\n}\nfunction g() {\nrun()\n}") << QStringLiteral("Item# <f()> <g()>run()");
}

// The lines in an Item read as `read`, and so does what the writer writes
// of them.
void checkReadAs(const QString& lines, const QString& read)
{
    // The checks return from this helper alone, so the tests call it last. It compares
    // descriptions where verifyReadAndWrittenAs compares trees, which lets a row give its expected
    // result as one string.
    O_OQmlDocumentText document;
    QString error;
    QVERIFY2(O_OQmlText::parse(quick + "Item {\n" + lines + "\n}\n", &document, &error), qPrintable(error));
    QCOMPARE(describe(document.root), read);
    O_OQmlDocumentText again;
    QVERIFY2(O_OQmlText::parse(O_OQmlText::write(document), &again, &error), qPrintable(error));
    QCOMPARE(describe(again.root), read);
}

void tst_O_OQmlText_robustness::keysAndEmptyBodies()
{
    QFETCH(QString, lines);
    QFETCH(QString, read);
    checkReadAs(lines, read);
}

void tst_O_OQmlText_robustness::functionBodiesReadWhole_data()
{
    // The three columns are the function as it stands in the design, the key it is stored under
    // and the lines of its body. Body lines are expected trimmed and without blank lines, and the
    // braces of the body itself are not part of them.
    QTest::addColumn<QString>("function"); // as written in the design
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("body");
    QTest::newRow("blocks, an object literal, a call on Qt")
            << "function onClicked() {\n    if (pressed) {\n        counter = counter + 1\n    }\n"
               "    var o = {a: 1}\n    Qt.quit()\n}"
            << "onClicked()"
            << QStringList{"if (pressed) {", "counter = counter + 1", "}", "var o = {a: 1}", "Qt.quit()"};
    // "a: 1" and "x ? o : null" look like properties to a reader that splits lines at a colon;
    // here they have to remain lines of the body.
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
    // The inner template stands within the substitution of the outer one, so its backquotes do not
    // end the outer template and the braces in both are plain text. Only the '}' after the inner
    // template closes the "${".
    QTest::newRow("templates with substitutions")
            << "function f(x) {\n    var t = `} ${x + `{`} }`\n}" << "f(x)" << QStringList{"var t = `} ${x + `{`} }`"};
    // Lines that begin inside a template are part of its string, so trimming them would change
    // what the function returns. "      }  " therefore keeps its blanks on both sides, unlike
    // lines of code.
    QTest::newRow("a template over lines keeps its blanks")
            << "function f() {\n    return `a\n      }  \n  b`\n}" << "f()"
            << QStringList{"return `a", "      }  ", "  b`"};
    // A backslash at the line's end carries the string on to the next line, whose leading blanks
    // then belong to the string and have to stay.
    QTest::newRow("a string continued past its line")
            << "function f() {\n    var s = 'a\\\n  }  '\n}" << "f()" << QStringList{"var s = 'a\\", "  }  '"};
    // Lines within a block comment are trimmed like code, as "    }" becoming "}" shows, since
    // blanks there change nothing in what runs.
    QTest::newRow("comments holding braces")
            << "function f() {\n    // }\n    g() /* } */\n    /*\n    }\n    */\n}" << "f()"
            << QStringList{"// }", "g() /* } */", "/*", "}", "*/"};
    // A '/' begins a regular expression after '=' and divides after a value. Taken the wrong way
    // round, the brace in [}] would end the body, or the two divisions would swallow the text
    // between them as an expression.
    QTest::newRow("regular expressions and division")
            << "function f(s) {\n    var r = /[}]\\d{2}/g\n    return s.length / 2 / r.lastIndex\n}" << "f(s)"
            << QStringList{"var r = /[}]\\d{2}/g", "return s.length / 2 / r.lastIndex"};
    QTest::newRow("inner functions and arrows")
            << "function f() {\n    var g = function() { return 1 }\n    arr.forEach(x => {\n        h(x)\n    })\n}"
            << "f()" << QStringList{"var g = function() { return 1 }", "arr.forEach(x => {", "h(x)", "})"};
    QTest::newRow("on one line") << "function f() { return {a: 1} }" << "f()" << QStringList{"return {a: 1}"};
    QTest::newRow("the brace on the next line") << "function f()\n{\n    g()\n}" << "f()" << QStringList{"g()"};
    // Parameter types and the result type belong to the key: everything between the word function
    // and the body's brace is kept as the name.
    QTest::newRow("typed parameters") << "function f(a: int): int {\n    return a\n}" << "f(a: int): int"
                                      << QStringList{"return a"};
    // The first brace after the name is not the body's here. The head goes on to the closing
    // parenthesis, so the key is "f(o = {})".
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
    // Nothing is put between the import and the Item, and the function stands on lines of its own,
    // so the row alone decides how the body looks.
    const QString text = quick + "Item {\n    MouseArea {\n" + function + "\n        width: 3\n    }\n"
                         + "    height: 5\n}\n";
    O_OQmlNodeText expected;
    expected.typeName = QStringLiteral("Item");
    // The stored value has the blank after the colon in it, so the expected one is " 5"; "5" would
    // not compare equal.
    expected.properties.insert(QStringLiteral("height"), {QStringLiteral(" 5")});
    O_OQmlNodeText mouseArea;
    mouseArea.typeName = QStringLiteral("MouseArea");
    mouseArea.properties.insert(QStringLiteral("width"), {QStringLiteral(" 3")});
    mouseArea.functions.insert(name, body);
    expected.children.append(mouseArea);

    verifyReadAndWrittenAs(text, expected);
}

// In each row the Item is left open as well as the function. In the rows after the first a brace
// does stand in the text, but in a place where it closes nothing.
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
    // The rows differ in where the parser gives up, some at the text's end and some at the token
    // left open, so only the form of the reason is checked. Exact lines are the matter of
    // unreadableTextRefusedWithItsLine.
    QVERIFY2(error.startsWith(QLatin1String("Line ")), qPrintable(error));
}

void tst_O_OQmlText_robustness::valuesReadWhole_data()
{
    QTest::addColumn<QString>("written"); // in the MouseArea, before its width
    QTest::addColumn<QStringList>("read"); // the MouseArea's other properties, "key=value"
    // Unlike the lines of a function body, a value's lines keep their indentation: the text after
    // the colon is stored as one string with its line breaks in it.
    QTest::newRow("a handler over lines")
            << "        onClicked: {\n            counter = counter + 1\n            Qt.quit()\n        }"
            << QStringList{"onClicked= {\n            counter = counter + 1\n            Qt.quit()\n        }"};
    QTest::newRow("a handler whose lines hold colons and capitals")
            << "onClicked: {\nvar o = x ? {a: 1} : b\nText.foo = 2\n}"
            << QStringList{"onClicked= {\nvar o = x ? {a: 1} : b\nText.foo = 2\n}"};
    QTest::newRow("nested handlers")
            << "onClicked: {\n  if (a) {\n    items.forEach(function(v) {\n      f(v)\n    })\n  }\n}"
            << QStringList{"onClicked= {\n  if (a) {\n    items.forEach(function(v) {\n      f(v)\n    })\n  }\n}"};
    QTest::newRow("an arrow handler") << "onPressed: (mouse) => {\n  g(mouse)\n}"
                                      << QStringList{"onPressed= (mouse) => {\n  g(mouse)\n}"};
    QTest::newRow("an attached handler") << "Component.onCompleted: {\n  Qt.quit()\n}"
                                         << QStringList{"Component.onCompleted= {\n  Qt.quit()\n}"};
    QTest::newRow("a brace in a one-line string") << "text: \"Press } to go on\""
                                                  << QStringList{"text= \"Press } to go on\""};
    QTest::newRow("quotes and braces in one-line strings")
            << "text: 'it\\'s {' + \"\\\"}\"" << QStringList{"text= 'it\\'s {' + \"\\\"}\""};
    // A comment behind a value on the same line is stored as part of that value, so it goes back
    // to the same place when written. The brace in it must not close the MouseArea.
    QTest::newRow("a line comment holding a brace") << "height: 4 // }" << QStringList{"height= 4 // }"};
    QTest::newRow("a block comment over lines holding braces")
            << "height: 4 /* }\n  { */" << QStringList{"height= 4 /* }\n  { */"};
    QTest::newRow("a template string with braces and a substitution")
            << "text: `a ${b + `}`} {`" << QStringList{"text= `a ${b + `}`} {`"};
    QTest::newRow("a template string over lines keeps its blanks")
            << "text: `first }  \n  kept  \n`" << QStringList{"text= `first }  \n  kept  \n`"};
    QTest::newRow("an array over lines") << "model: [\n  {k: \"]\"},\n  [2] // ]\n]"
                                         << QStringList{"model= [\n  {k: \"]\"},\n  [2] // ]\n]"};
    QTest::newRow("a call over lines") << "height: Math.max(\n  1,\n  2)" << QStringList{"height= Math.max(\n  1,\n  2)"};
    // A group is no object of its own in the tree. Each of its keys becomes a property with the
    // group's name in front, so "fill: parent" inside anchors is stored as "anchors.fill".
    QTest::newRow("a group over lines") << "anchors {\n  fill: parent\n  margins: 2\n}"
                                        << QStringList{"anchors.fill= parent", "anchors.margins= 2"};
    QTest::newRow("a group on one line") << "font { pixelSize: 12; bold: true }"
                                         << QStringList{"font.bold= true", "font.pixelSize= 12"};
}

// The value stands in a MouseArea between its head and its width, the
// MouseArea in an Item before its height: a value read in pieces ends the
// MouseArea early and moves those elsewhere.
void tst_O_OQmlText_robustness::valuesReadWhole()
{
    QFETCH(QString, written);
    QFETCH(QStringList, read);
    const QString text = quick + "Item {\n    MouseArea {\n" + written + "\n        width: 3\n    }\n"
                         + "    height: 5\n}\n";
    O_OQmlNodeText expected;
    expected.typeName = QStringLiteral("Item");
    expected.properties.insert(QStringLiteral("height"), {QStringLiteral(" 5")});
    O_OQmlNodeText mouseArea;
    mouseArea.typeName = QStringLiteral("MouseArea");
    mouseArea.properties.insert(QStringLiteral("width"), {QStringLiteral(" 3")});
    for (const QString& property : read) {
        // The first '=' is the separator and later ones belong to the value. "onPressed= (mouse)
        // => {" is cut after the nine letters of onPressed, and the arrow stays in the value.
        const int equals = property.indexOf(QLatin1Char('='));
        // The blank after the '=' in a row is part of the value, matching the one the design has
        // after its colon. A key's value is a list, so the text is appended to it and not
        // assigned.
        mouseArea.properties[property.left(equals)].append(property.mid(equals + 1));
    }
    expected.children.append(mouseArea);

    // The comparison takes in the width after the value and the height after the MouseArea, so a
    // value that ended too early or too late fails even if its own text looks right.
    verifyReadAndWrittenAs(text, expected);
}

void tst_O_OQmlText_robustness::membersSharingALine_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("read"); // as describe() gives it
    // The '}' in the string must not close the Text. If it did, width would go to the Item or be
    // refused, and height would follow in the wrong place.
    QTest::newRow("an object on one line") << QStringLiteral("Text { text: \"}\"; width: 3 }\nheight: 5")
                                           << QStringLiteral("Item# height= 5\n  Text# text= \"}\" width= 3");
    QTest::newRow("an id and a property") << QStringLiteral("id: a; width: 3") << QStringLiteral("Item#a width= 3");
    // Only the ';' outside strings, brackets, templates and comments ends a member. It is then
    // dropped: the text property keeps the one inside its quotes and the one inside its comment,
    // but not the one behind them.
    QTest::newRow("a ';' in strings, brackets, templates and comments ends no member")
            << QStringLiteral("text: \"a;b\" /* ; */; model: [1, ';']; label: `${a + ';'}`;")
            << QStringLiteral("Item# label= `${a + ';'}` model= [1, ';'] text= \"a;b\" /* ; */");
    // The ';' after "if (x)" is the whole body of the condition. Without it the next line,
    // onYChanged, would be read as that body when the text is parsed again.
    QTest::newRow("an empty statement keeps its ';', or the next line would be its body")
            << QStringLiteral("onXChanged: if (x);\nonYChanged: if (y) f(); else;\ny: 1")
            << QStringLiteral("Item# onXChanged= if (x); onYChanged= if (y) f(); else; y= 1");
    // The ';' after "b()" ends a statement and not the member, because an else follows. The one
    // after "c()" does end it, so width is a property of its own.
    QTest::newRow("if and else on one line are one value")
            << QStringLiteral("onClicked: if (a) b(); else c(); width: 3")
            << QStringLiteral("Item# onClicked= if (a) b(); else c() width= 3");
    // These have no value the designer could show, so each is kept as its own text without the
    // ';'. On output they stand before the properties.
    QTest::newRow("declarations and a signal before a property on its line")
            << QStringLiteral("property int counter; required property string name; signal moved(int x); width: 3")
            << QStringLiteral("Item# ~property int counter ~required property string name ~signal moved(int x) width= 3");
    // With a value behind the colon the whole declaration serves as the key: "readonly property
    // int twice" with the value " 2 * 3". The words before the name are kept and come back when it
    // is written.
    QTest::newRow("declarations with a value are properties")
            << QStringLiteral("readonly property int twice: 2 * 3; default property alias content: inner.data")
            << QStringLiteral("Item# default property alias content= inner.data readonly property int twice= 2 * 3");
    // A value source is an object among the children that also names the property it acts on,
    // which may have a dotted name. The number of blanks around "on" is not kept, so the second
    // row line comes back with one on each side.
    QTest::newRow("value sources") << QStringLiteral("Behavior on x { NumberAnimation { duration: 200 } }\n"
                                                     "SpringAnimation  on  anchors.leftMargin {\n  spring: 2\n}")
                                   << QStringLiteral("Item#\n  Behavior on x#\n    NumberAnimation# duration= 200\n"
                                                     "  SpringAnimation on anchors.leftMargin# spring= 2");
    // The comment is stored as a note under the key of the member after it, which is how it finds
    // its way back to that member although properties are written by key.
    QTest::newRow("a comment before a member on its line")
            << QStringLiteral("/* note } */ width: 3") << QStringLiteral("Item# width= 3 @width@/* note } */");
    QTest::newRow("a head and its first property") << QStringLiteral("Text { width: 3\n}\nheight: 5")
                                                   << QStringLiteral("Item# height= 5\n  Text# width= 3");
    QTest::newRow("a value and its object's brace") << QStringLiteral("Text {\nwidth: 3 }\nheight: 5")
                                                    << QStringLiteral("Item# height= 5\n  Text# width= 3");
    QTest::newRow("a closing brace and a property") << QStringLiteral("Text {\nwidth: 3\n} height: 5")
                                                    << QStringLiteral("Item# height= 5\n  Text# width= 3");
    QTest::newRow("a function's closing brace and a property")
            << QStringLiteral("function f() { g() } width: 4") << QStringLiteral("Item# width= 4 <f()>g()");
    // Both comments stand before height and become its notes, in their order. The line break
    // inside the signal's brackets stays as it is, because a kept member is not taken apart.
    QTest::newRow("members not modelled are kept whole, their brackets their own")
            << QStringLiteral("enum Mode { Off, On }\nsignal moved(\n  int x)\n// }\n/* }\n*/\nheight: 5")
            << QStringLiteral("Item# ~enum Mode { Off, On } ~signal moved(\n  int x) height= 5 @height@// }|/* }\n*/");
}

void tst_O_OQmlText_robustness::membersSharingALine()
{
    QFETCH(QString, lines);
    QFETCH(QString, read);
    checkReadAs(lines, read);
}

void tst_O_OQmlText_robustness::unreadableTextRefusedWithItsLine_data()
{
    QTest::addColumn<QString>("lines"); // after the import and "Item {" (lines 1 and 2)
    QTest::addColumn<QString>("error"); // Qt's parser's line, or the designer's reason
    QTest::newRow("a string left open in a value") << "width: 3\ntext: \"Press } to go on\nheight: 5\n}\n" << "Line 4: ";
    QTest::newRow("a string left open in a function body") << "function f() {\nvar s = 'a\n}\n}\n" << "Line 4: ";
    QTest::newRow("a handler without its brace") << "onClicked: {\nfoo()\n" << "Line 5: ";
    QTest::newRow("a comment without its end") << "width: 3 /* }\n}\n" << "Line 5: ";
    QTest::newRow("a template string without its end") << "width: 3\ntext: `a\n}\n" << "Line 4: ";
    QTest::newRow("a bracket closed by a brace") << "model: [\n1, 2}\n}\n" << "Line 4: ";
    QTest::newRow("a parenthesis that closes nothing") << "width: 3)\n}\n" << "Line 3: ";
    QTest::newRow("an object without its brace") << "Rectangle {\nwidth: 2\n" << "Line 5: ";
    QTest::newRow("the root without its brace") << "width: 2\n" << "Line 4: ";
    QTest::newRow("a group without its brace") << "anchors {\nfill: parent\n" << "Line 5: ";
    QTest::newRow("an open sum") << "width: 10 +\n}\n" << "Line 4: ";
    QTest::newRow("a member without a colon") << "width 10\n}\n" << "Line 3: ";
    // Qt accepts a ';' between members, so these three rows make sure that a keyword alone in
    // front of it is refused and not silently skipped.
    QTest::newRow("a bare function keyword before ';'") << "function; f0(a) {\nreturn a\n}\n}\n" << "Line 3: ";
    QTest::newRow("a bare property keyword before ';'") << "property;\n}\n" << "Line 3: ";
    QTest::newRow("a bare signal keyword before ';'") << "signal;\n}\n" << "Line 3: ";
    QTest::newRow("a line that is no member") << "Qt.callLater(function() {\n  g()\n})\n}\n" << "Line 3: ";
    QTest::newRow("a blank inside a type's name") << "My Item {\n}\n}\n" << "Line 3: ";
    QTest::newRow("an import in an object") << "import QtQuick 2.15\n}\n" << "Line 3: ";
    QTest::newRow("a function without parameters") << "function f {\n}\n}\n" << "Line 3: ";
    QTest::newRow("a second object after the root") << "width: 2\n}\n// kept apart\nRectangle {\n}\n" << "Line 6: ";
    QTest::newRow("a stray line after the root's brace on its line") << "width: 2\n} height: 5\n" << "Line 4: ";
    QTest::newRow("a function without its body") << "function f()\nwidth: 3\n}\n" << "Line 4: ";
    QTest::newRow("an id over lines") << "id: a + (\nb)\n}\n" << "Line 3: an id that is no name";
    QTest::newRow("a second id in one object") << "id: a\nwidth: 3\nid: b\n}\n" << "Line 5: a second id in one object";
    // Functions are stored by their head, so a second "g()" would replace the first in the tree
    // and its body would be gone. The line named is that of the second one.
    QTest::newRow("a second function of a name in one object")
            << "function g() {\na()\n}\nfunction g() {\nb()\n}\n}\n" << "Line 6: a second function \"g()\" in one object";
}

// Nothing of what cannot be read is dropped: the text is refused, and the
// reason names the line where what is left open starts.
void tst_O_OQmlText_robustness::unreadableTextRefusedWithItsLine()
{
    QFETCH(QString, lines);
    QFETCH(QString, error);
    // Each row runs with both line ends. "\r\n" has to count as one line, or the lines named would
    // be wrong for files written on Windows.
    for (const QString& end : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        QString text = quick + "Item {\n" + lines;
        text.replace(QLatin1Char('\n'), end);
        O_OQmlDocumentText document;
        QString reason;
        QVERIFY2(!O_OQmlText::parse(text, &document, &reason), qPrintable(describe(document.root)));
        QVERIFY2(reason.startsWith(error), qPrintable(reason));
    }
}

// The document the text reads as is the one expected: imports, pragmas and
// comments around the root, and the tree.
QString documentDiffers(const O_OQmlDocumentText& read, const O_OQmlDocumentText& expected)
{
    // An empty result means that the documents are equal; every difference begins with a word or a
    // tree, so isEmpty() is enough for the caller. The texts are put together only once a
    // difference is found, which keeps thousands of calls cheap.
    if (read.imports != expected.imports)
        return QLatin1String("imports ") + read.imports.join(QLatin1Char('|'));
    if (read.header != expected.header)
        return QLatin1String("header ") + read.header.join(QLatin1Char('|'));
    if (read.trailer != expected.trailer)
        return QLatin1String("trailer ") + read.trailer.join(QLatin1Char('|'));
    // The tree comes last, after the short lists, so a difference in an import or a comment is
    // named as such and not buried in two whole trees.
    if (read.root != expected.root)
        return describe(read.root) + QLatin1String("\n---- generated\n") + describe(expected.root);
    return QString();
}

void tst_O_OQmlText_robustness::textAroundTheRoot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result"); // the text written, or the start of the refusal
    // A text that already has the writer's form comes back unchanged, with the comment over two
    // lines keeping its indentation.
    QTest::newRow("pragmas and comments before the root, comments after it")
            << "// file {\npragma Singleton\nimport QtQuick 2.15\n/* two\n   lines } */\nItem {\n}\n// end }\n"
            << "// file {\npragma Singleton\nimport QtQuick 2.15\n/* two\n   lines } */\nItem {\n}\n// end }\n";
    // Comments beside the root's braces get lines of their own: the one before the head goes in
    // front of the root, the one after '{' inside it, and the one after '}' behind it.
    QTest::newRow("comments on the root's head and closing lines")
            << "import QtQuick 2.15\n/* a */ Item { // b\n} // c\n"
            << "import QtQuick 2.15\n/* a */\nItem {\n// b\n}\n// c\n";
    // A comment behind an import stays on its line. One that stands between imports moves in front
    // of all of them, because the header is written before the imports.
    QTest::newRow("a comment among the imports, one after an import on its line")
            << "import QtQuick 2.15 // items\n// and controls\nimport QtQuick.Controls 2.15\nItem {\n}\n"
            << "// and controls\nimport QtQuick 2.15 // items\nimport QtQuick.Controls 2.15\nItem {\n}\n";
    // This shows the writer's order within an object: kept members, then properties by key, so
    // height comes before width, then inner objects with value sources among them. Indentation and
    // the ';' are gone, and the blanks around "on" are reduced to one.
    QTest::newRow("members kept and value sources written back")
            << "import QtQuick 2.15\nItem {\n    property int counter; signal moved(int x)\n"
               "    Behavior  on  x { NumberAnimation { duration: 200 } }\n    width: 3; height: 4;\n}\n"
            << "import QtQuick 2.15\nItem {\nproperty int counter\nsignal moved(int x)\nheight: 4\nwidth: 3\n"
               "Behavior on x {\nNumberAnimation {\nduration: 200\n}\n}\n}\n";
    QTest::newRow("a line before the root") << "import QtQuick 2.15\nwidth: 3\nItem {\n}\n" << "Line 2: ";
    QTest::newRow("a head that names no type") << "import QtQuick 2.15\nMy Item {\n}\n" << "Line 2: ";
    QTest::newRow("a value source as the root") << "import QtQuick 2.15\nBehavior on x {\n}\n" << "Line 2: ";
    QTest::newRow("a group as the root") << "import QtQuick 2.15\nfont {\n}\n" << "Line 2: the root object has no type";
    QTest::newRow("a comment before the root without its end") << "/* a\nItem {\n}\n" << "Line 1: ";
    QTest::newRow("an import after the root") << "Item {\n}\nimport QtQuick 2.15\n" << "Line 3: ";
}

// Around the root stand imports, pragmas and comments: each is kept where
// it stands, or the text is refused with its line.
void tst_O_OQmlText_robustness::textAroundTheRoot()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    O_OQmlDocumentText document;
    QString error;
    // The result column has two uses, told apart by its beginning. A text expected from the writer
    // must therefore not itself start with "Line ", or the row would be taken for a refusal.
    if (result.startsWith(QLatin1String("Line "))) {
        QVERIFY2(!O_OQmlText::parse(text, &document, &error), qPrintable(O_OQmlText::write(document)));
        QVERIFY2(error.startsWith(result), qPrintable(error));
        return;
    }
    QVERIFY2(O_OQmlText::parse(text, &document, &error), qPrintable(error));
    const QString written = O_OQmlText::write(document);
    QCOMPARE(written, result);
    O_OQmlDocumentText again;
    QVERIFY2(O_OQmlText::parse(written, &again, &error), qPrintable(error));
    // The expected result was compared above; this makes sure that it is also a text the writer
    // leaves alone from then on.
    QCOMPARE(O_OQmlText::write(again), written);
}

// Generated designs read as generated, and what the writer writes of them
// reads as the same document again: every object, every property and every
// member kept as written, every pragma and comment.
void tst_O_OQmlText_robustness::generatedDesignsReadAsGenerated()
{
    DesignGenerator generator(SeededMutations::seed(20261215u));
    // These counters do not affect whether a design passes. They show how much of each kind of
    // text the generator made, and the bounds after the loop turn a generator that has become too
    // tame into a failure.
    int withBodies = 0;
    int withHandlers = 0;
    int withBraces = 0;
    int withMembersOnALine = 0;
    int withHeader = 0;
    int keptMembers = 0;
    int valueSources = 0;
    int lines = 0;
    const int designs = 15000;
    for (int n = 0; n < designs; ++n) {
        // The generator gives the tree together with its text, so the expected result does not
        // come from the reader under test. A fault in the reader cannot hide by being in both.
        const auto [expected, text] = generator.design();
        // The failure texts are made only on a failure: 15,000 designs.
        O_OQmlDocumentText document;
        QString error;
        if (!O_OQmlText::parse(text, &document, &error))
            QFAIL(qPrintable(text + "\n----\n" + error));
        const QString misread = documentDiffers(document, expected);
        if (!misread.isEmpty())
            QFAIL(qPrintable(text + "\n---- read as\n" + misread));
        // What is written comes from the document that was read and not from the generated one, so
        // the check covers the way a design takes when it is opened and saved.
        const QString written = O_OQmlText::write(document);
        O_OQmlDocumentText again;
        if (!O_OQmlText::parse(written, &again, &error))
            QFAIL(qPrintable(written + "\n----\n" + error));
        // Compared with the generated document again, header, imports and trailer included, and
        // not just with the first read.
        const QString lost = documentDiffers(again, expected);
        if (!lost.isEmpty())
            QFAIL(qPrintable(written + "\n---- written and read as\n" + lost));
        // These sums are taken once per design, right after its checks. They are right as long as
        // the generator's members speak of the latest design alone and not of all designs so far.
        withBodies += text.contains(QLatin1String("function")) ? 1 : 0;
        withHandlers += generator.m_handlerOverLines ? 1 : 0;
        withBraces += generator.m_braceOnOneLine ? 1 : 0;
        withMembersOnALine += generator.m_membersOnALine ? 1 : 0;
        withHeader += expected.header.isEmpty() ? 0 : 1;
        keptMembers += generator.m_keptMembers;
        valueSources += generator.m_valueSources;
        lines += text.count(QLatin1Char('\n'));
    }
    // The two zeros are fixed text: any design misread or changed has ended the test through QFAIL
    // before this line is reached.
    qInfo("%d designs, %d lines, 0 misread, 0 changed in a write then read: %d with function bodies, %d with "
          "handlers over lines, %d with braces in one-line values, %d with several members on a line, %d with "
          "pragmas or comments before the root; %d members kept as written, %d value sources",
          designs, lines, withBodies, withHandlers, withBraces, withMembersOnALine, withHeader, keptMembers,
          valueSources);
    // The bounds are shares of the 15000 designs: more than 5000 with functions, 3000 with
    // handlers over lines, 1000 with braces in one-line values, 3750 with members on one line and
    // 7500 with a header. The last one counts the value sources themselves, so a design with
    // several adds more than 1.
    QVERIFY2(withBodies > designs / 3, qPrintable(QString::number(withBodies)));
    QVERIFY2(withHandlers > designs / 5, qPrintable(QString::number(withHandlers)));
    QVERIFY2(withBraces > designs / 15, qPrintable(QString::number(withBraces)));
    QVERIFY2(withMembersOnALine > designs / 4, qPrintable(QString::number(withMembersOnALine)));
    QVERIFY2(withHeader > designs / 2, qPrintable(QString::number(withHeader)));
    QVERIFY2(valueSources > designs / 4, qPrintable(QString::number(valueSources)));
}

// The main function made here sets up no application object, so tests in this class must not rely
// on one or on an event loop. The moc file is included below because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_APPLESS_MAIN(tst_O_OQmlText_robustness)
#include "tst_o_oqmltext_robustness.moc"
