// The QML designer's line grammar against hostile texts, built with
// AddressSanitizer and UBSan and Qt's asserts on: design texts with
// Connections blocks, functions and nested objects, mutated with the
// grammar's own lines. Every text the parser takes writes back as a text
// that reads as the same tree, and that text writes back unchanged; an id
// comes from the key "id" alone; a function without a name, and objects
// nested past the depth bound, are refused with their reason.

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
    QTest::newRow("empty body") << QStringLiteral("function f {\n}") << QStringLiteral("Item# <f>");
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

QTEST_APPLESS_MAIN(tst_O_OQmlText_robustness)
#include "tst_o_oqmltext_robustness.moc"
