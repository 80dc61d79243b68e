// The QML designer's line grammar against hostile texts, built with
// AddressSanitizer and UBSan and Qt's asserts on: design texts with
// Connections blocks, functions and nested objects, mutated with the
// grammar's own lines. Every text the parser takes writes back as a text
// that reads as the same tree, and that text writes back unchanged; a
// function without a name is refused with its reason.

#include "O_OQmlText.h"
#include "SeededMutations.h"

#include <QTest>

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
    };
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
    for (const QString& text : texts) {
        O_OQmlDocumentText first;
        QString error;
        if (!O_OQmlText::parse(text, &first, &error)) {
            QVERIFY2(!error.isEmpty(), qPrintable(text));
            continue;
        }
        ++accepted;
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
}

QTEST_APPLESS_MAIN(tst_O_OQmlText_robustness)
#include "tst_o_oqmltext_robustness.moc"
