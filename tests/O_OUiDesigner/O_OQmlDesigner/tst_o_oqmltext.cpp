// The QML designer's reader against Qt's own engine: every form people
// write reads, is written, loads in QQmlComponent and builds the same object
// tree as the text it came from (every simple property of every object, the
// signals each declares, the children), with each comment written beside
// what it annotated; what QQmlComponent refuses for its syntax, the reader
// refuses on the same line; the suite's mutated designs agree with Qt both
// ways; and a design pasted into the designer, written as Run and a copy
// write it, reads back and loads with every line it was given.
#include "O_OQmlData.h"
#include "O_OQmlEngine.h"
#include "O_OQmlText.h"
#include "SeededMutations.h"
#include "Ui.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

const QString quick = QStringLiteral("import QtQuick 2.15\n");

// A class name without the number Qt gives each component's own types.
QString classOf(const QObject* object)
{
    static const QRegularExpression suffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    return QString::fromLatin1(object->metaObject()->className()).remove(suffix);
}

QString valueText(const QVariant& value)
{
    QVariant plain = value;
    if (plain.userType() == qMetaTypeId<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    const int type = plain.userType();
    if (QMetaType::typeFlags(type) & QMetaType::PointerToQObject) {
        const QObject* object = plain.value<QObject*>();
        return object ? classOf(object) : QStringLiteral("null");
    }
    QString text;
    QDebug(&text).nospace() << plain;
    return text;
}

// An object and what it holds, one line an object: its class, every
// readable property that is a value (objects by their class), the signals
// it declares; its child items in order, its other children sorted. The
// designer writes an object's properties by name: the order they are
// declared in (and their signals with them) is no part of what they mean.
QString treeOf(const QObject* object, int depth = 0)
{
    const QMetaObject* meta = object->metaObject();
    QStringList parts;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isReadable() || QByteArray(property.typeName()).startsWith("QQmlListProperty"))
            continue;
        parts << QString::fromLatin1(property.name()) + QLatin1Char('=') + valueText(property.read(object));
    }
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            parts << QLatin1String("signal ") + QString::fromLatin1(meta->method(i).methodSignature());
    }
    parts.sort();
    QString text = QString(depth * 2, QLatin1Char(' ')) + classOf(object) + QLatin1Char(' ') + parts.join(QLatin1Char(' '));
    QStringList others;
    for (const QObject* child : object->children()) {
        if (!qobject_cast<const QQuickItem*>(child))
            others << treeOf(child, depth + 1);
    }
    others.sort();
    for (const QString& other : others)
        text += QLatin1Char('\n') + other;
    if (const auto* item = qobject_cast<const QQuickItem*>(object)) {
        for (const QQuickItem* child : item->childItems())
            text += QLatin1Char('\n') + treeOf(child, depth + 1);
    }
    return text;
}

struct Loaded {
    std::unique_ptr<QObject> object;
    QList<QQmlError> errors;
};

Loaded load(QQmlEngine* engine, const QString& text)
{
    QQmlComponent component(engine);
    component.setData(text.toUtf8(), QUrl(QStringLiteral("file:///design.qml")));
    Loaded loaded;
    if (component.isReady())
        loaded.object.reset(component.create());
    loaded.errors = component.errors();
    return loaded;
}

QString errorsOf(const QList<QQmlError>& errors)
{
    QStringList lines;
    for (const QQmlError& error : errors)
        lines << error.toString();
    return lines.join(QLatin1Char('\n'));
}

// The text's written form, or a null string with the reason in `error`.
QString readAndWritten(const QString& text, QString* error)
{
    O_OQmlDocumentText document;
    if (!O_OQmlText::parse(text, &document, error))
        return QString();
    return O_OQmlText::write(document);
}

// The next line after `from` that holds code (no comment alone).
QString nextCodeLine(const QStringList& lines, int from)
{
    for (int i = from; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1String("//")) && !line.startsWith(QLatin1String("/*")))
            return line;
    }
    return QString();
}

// Where the comment stands in the written text: the member it trails on its
// line, or the first line of code after it. Null when it is not there.
QString annotatedBy(const QString& written, const QString& comment)
{
    const QStringList lines = written.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int at = lines.at(i).indexOf(comment);
        if (at < 0)
            continue;
        const QString before = lines.at(i).left(at).trimmed();
        return before.isEmpty() ? nextCodeLine(lines, i + 1) : before;
    }
    return QString();
}

} // namespace

class tst_O_OQmlText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formsReadWriteAndMeanTheSame_data();
    void formsReadWriteAndMeanTheSame();
    void textsQtRefusesAreRefusedOnItsLine_data();
    void textsQtRefusesAreRefusedOnItsLine();
    void mutatedDesignsAgreeWithQt();
    void designPastedWrittenReopenedAndRunWhole();

private:
    std::unique_ptr<QQmlEngine> qml;
};

void tst_O_OQmlText::initTestCase()
{
    qml = std::make_unique<QQmlEngine>();
}

void tst_O_OQmlText::formsReadWriteAndMeanTheSame_data()
{
    QTest::addColumn<QString>("members"); // in the root Item, after its id
    QTest::addColumn<QStringList>("annotations"); // "comment=>the line of code it annotates, as written"
    QTest::newRow("a sum continued by a trailing operator") << "width: 10 +\n        20" << QStringList();
    QTest::newRow("a condition continued by a leading ?")
            << "property bool wide: true\nheight: wide\n        ? 100 : 50" << QStringList();
    QTest::newRow("a condition continued by a leading &&")
            << "property bool a: true\nproperty bool b: false\nvisible: a\n        && !b" << QStringList();
    QTest::newRow("a member chain continued by a leading .")
            << "property string s: \"a-b\"\nproperty string t: s\n        .replace(\"-\", \"+\")\n        .toUpperCase()"
            << QStringList();
    QTest::newRow("call arguments over lines") << "width: Math.max(\n    10,\n    20)" << QStringList();
    QTest::newRow("object and array literals over lines")
            << "property var o: ({\n    a: 1,\n    b: [2,\n        3]\n})\nproperty var list: [\n    1,\n    2\n]"
            << QStringList();
    QTest::newRow("grouped and attached properties")
            << "Rectangle {\n    anchors { fill: parent; margins: 2 }\n    border.width: 3\n"
               "    border { color: \"red\" }\n    Component.onCompleted: objectName = \"done\"\n"
               "    Keys.enabled: false\n}"
            << QStringList();
    QTest::newRow("a state list")
            << "states: [\n    State {\n        name: \"on\"\n        PropertyChanges { target: root; width: 5 }\n"
               "    },\n    State { name: \"off\" }\n]\nstate: \"on\""
            << QStringList();
    QTest::newRow("handler blocks with ;")
            << "property int n: 0\nComponent.onCompleted: { n = 3; n = n * 2; objectName = 'n' + n; }" << QStringList();
    QTest::newRow("function handlers")
            << "signal ping(int v)\nproperty int got: 0\nonPing: function(v) { got = v }\n"
               "Component.onCompleted: ping(7)"
            << QStringList();
    QTest::newRow("regular expressions and strings holding braces and quotes")
            << "property string s: \"a } { \\\" b\"\nproperty string q: 'it\\'s {'\n"
               "property bool m: /[}{]\\d{2}/.test(\"}12\")\nfunction f(x) {\n    return x.replace(/[{}]/g, \"}\") + '{'\n}\n"
               "property string r: f(\"{a}\")"
            << QStringList();
    QTest::newRow("template strings over lines")
            << "property string t: `first {\n  } kept as it is  \n${width}`\nfunction g() {\n    return `a\n    }  b`\n}\n"
               "property string u: g()"
            << QStringList();
    QTest::newRow("inline components")
            << "component Tag: Rectangle {\n    property string label: \"x\"\n    width: 4\n}\nTag { label: \"y\" }"
            << QStringList();
    QTest::newRow("aliases, default, readonly, required")
            << "property alias innerWidth: inner.width\ndefault property alias content: inner.data\n"
               "readonly property int twice: 2 * 3\ncomponent Req: Item { required property string name }\n"
               "Req { name: \"r\" }\nItem { id: inner; width: 7 }"
            << QStringList();
    QTest::newRow("enums with values")
            << "enum Mode {\n    Off = 1,\n    On = 4\n}\nenum Side { Left, Right }\nproperty int mode: 4" << QStringList();
    QTest::newRow("value sources")
            << "Behavior on x { NumberAnimation { duration: 200 } }\n"
               "NumberAnimation on opacity { from: 0; to: 1; running: false }"
            << QStringList();
    QTest::newRow("nested ids referring to each other")
            << "Item {\n    id: a\n    width: b.width + 1\n    Item {\n        id: b\n        width: 10\n"
               "        height: a.width\n    }\n}"
            << QStringList();
    QTest::newRow("comments trailing a binding, before a child, before a property")
            << "width: 100 // the page's width\n// the height\nheight: 50\nColumn {\n    Text { text: \"first\" }\n"
               "    // the second row\n    Text { text: \"second\" }\n}"
            << QStringList{"// the page's width=>width: 100", "// the height=>height: 50",
                           "// the second row=>Text {"};
    QTest::newRow("comments before a function, a declaration and after a child's brace")
            << "/* doubles */\nfunction twice(x) { return 2 * x }\n// how many\nproperty int count\n"
               "Rectangle {\n    color: \"red\"\n} // the red one\n// nothing after this"
            << QStringList{"/* doubles */=>function twice(x) {", "// how many=>property int count",
                           "// the red one=>}", "// nothing after this=>}"};
}

// Each form, in an Item between its id and its "}", with a comment between
// the imports and the root: read, written, and the written text builds in
// Qt the tree the given one builds.
void tst_O_OQmlText::formsReadWriteAndMeanTheSame()
{
    QFETCH(QString, members);
    QFETCH(QStringList, annotations);
    const QString text = quick + "// the root of the page\nItem {\n    id: root\n" + members + "\n}\n";
    QString error;
    const QString written = readAndWritten(text, &error);
    QVERIFY2(!written.isNull(), qPrintable(text + "\n----\n" + error));

    const Loaded given = load(qml.get(), text);
    QVERIFY2(given.object, qPrintable(text + "\n----\n" + errorsOf(given.errors)));
    const Loaded again = load(qml.get(), written);
    QVERIFY2(again.object, qPrintable(written + "\n----\n" + errorsOf(again.errors)));
    const QString tree = treeOf(given.object.get());
    const QString writtenTree = treeOf(again.object.get());
    if (writtenTree != tree)
        QFAIL(qPrintable(written + "\n---- builds\n" + writtenTree + "\n---- where the given text builds\n" + tree));

    QCOMPARE(annotatedBy(written, QStringLiteral("// the root of the page")), QStringLiteral("Item {"));
    QVERIFY2(written.indexOf(QLatin1String("// the root")) > written.indexOf(QLatin1String("import")),
             qPrintable(written));
    for (const QString& annotation : annotations) {
        const QStringList pair = annotation.split(QStringLiteral("=>"));
        QCOMPARE(annotatedBy(written, pair.at(0)), pair.at(1));
    }
    // What is written reads as written.
    QCOMPARE(readAndWritten(written, &error), written);
}

void tst_O_OQmlText::textsQtRefusesAreRefusedOnItsLine_data()
{
    QTest::addColumn<QString>("members"); // in an Item on line 2
    QTest::newRow("an open sum") << "width: 10 +\n";
    QTest::newRow("an unclosed object") << "Rectangle {\n    width: 2\n";
    QTest::newRow("a member without a colon") << "width 10\n";
    QTest::newRow("a bare function keyword before ;") << "function; f0(a) {\n    return a\n}\n";
    QTest::newRow("a bare property keyword before ;") << "property;\n";
    QTest::newRow("a bare signal keyword before ;") << "signal;\n";
    QTest::newRow("a string left open") << "property string s: \"a }\nwidth: 3\n";
    QTest::newRow("a bracket closed by a brace") << "property var m: [\n    1, 2}\n";
    QTest::newRow("a function without parameters") << "function f {\n}\n";
}

// Refused by the reader with the line QQmlComponent names for it.
void tst_O_OQmlText::textsQtRefusesAreRefusedOnItsLine()
{
    QFETCH(QString, members);
    const QString text = quick + "Item {\n" + members + "}\n";
    const Loaded loaded = load(qml.get(), text);
    QVERIFY2(!loaded.object && !loaded.errors.isEmpty(), "Qt takes the text");
    const QString line = QStringLiteral("Line %1: ").arg(loaded.errors.first().line());
    QString error;
    QVERIFY2(readAndWritten(text, &error).isNull(), qPrintable(text));
    QVERIFY2(error.startsWith(line), qPrintable(error + "\n---- Qt: " + errorsOf(loaded.errors)));
    QVERIFY2(error.contains(loaded.errors.first().description()), qPrintable(error + "\n---- Qt: " + errorsOf(loaded.errors)));
}

// Designs that load, mutated with pieces of QML: where Qt builds a text,
// the reader reads it and what it writes builds the same tree; where the
// reader refuses one, Qt refuses it too.
void tst_O_OQmlText::mutatedDesignsAgreeWithQt()
{
    const QStringList samples = {
            quick + "Item {\n    id: page\n    width: 80\n    Rectangle {\n        id: box\n        color: 'steelblue'\n"
                    "        width: page.width /\n            2\n        Text { text: \"a } {\"; x: 3 }\n    }\n"
                    "    // a note\n    function f(a) {\n        if (a) {\n            return a + 1\n        }\n"
                    "        return `t {\n  ${a}`\n    }\n    property int n: f(2)\n}\n",
            quick + "Rectangle {\n    property bool on: true\n    signal moved(int x)\n    opacity: on\n        ? 1 : 0.5\n"
                    "    anchors { margins: 2 }\n    Behavior on x { NumberAnimation { duration: 20 } }\n"
                    "    Item {\n        id: inner // the inner one\n        height: 4\n    }\n}\n",
    };
    const QStringList pieces = {
            QStringLiteral("\n"), QStringLiteral("}"), QStringLiteral("{"), QStringLiteral("Item {\n"),
            QStringLiteral("width: 3\n"), QStringLiteral("// c\n"), QStringLiteral("/* } */"), QStringLiteral(";"),
            QStringLiteral(" + 1"), QStringLiteral("\n    ? 2 : 3"), QStringLiteral("\n    && true"),
            QStringLiteral("`"), QStringLiteral("'"), QStringLiteral("("), QStringLiteral(")"),
            QStringLiteral("property int k\n"), QStringLiteral("signal s()\n"), QStringLiteral("id: z\n"),
    };
    const QStringList texts = SeededMutations::corpus(SeededMutations::seed(20261217u), samples, pieces, 800, 1);
    int built = 0;
    int refused = 0;
    for (const QString& text : texts) {
        QString error;
        const QString written = readAndWritten(text, &error);
        const Loaded given = load(qml.get(), text);
        if (written.isNull()) {
            ++refused;
            QVERIFY2(!given.object, qPrintable(text + "\n---- refused by the reader: " + error));
            continue;
        }
        if (!given.object)
            continue;
        ++built;
        const Loaded again = load(qml.get(), written);
        QVERIFY2(again.object, qPrintable(text + "\n---- written as\n" + written + "\n----\n" + errorsOf(again.errors)));
        const QString tree = treeOf(given.object.get());
        if (treeOf(again.object.get()) != tree)
            QFAIL(qPrintable(text + "\n---- written as\n" + written + "\n---- builds another tree"));
    }
    qInfo("%d mutated designs: %d built by Qt and by their written text alike, %d refused by the reader and by Qt",
          int(texts.size()), built, refused);
    QVERIFY2(built > 60, qPrintable(QString::number(built)));
    QVERIFY2(refused > 300, qPrintable(QString::number(refused)));
}

// A design with forms people write, pasted into the designer, written as
// Run and a copy write it, pasted again from that text: every line given
// stands in what is written (but for the design's own id and geometry
// lines: a paste gives its objects ids of their own), the second writing is
// the first, and the text builds in Qt.
void tst_O_OQmlText::designPastedWrittenReopenedAndRunWhole()
{
    const QString design = quick
                           + "// the panel\nRectangle {\n"
                             "    id: panel\n"
                             "    property bool wide: true\n"
                             "    // half or whole\n"
                             "    opacity: wide\n"
                             "        ? 0.5 : 1\n"
                             "    property string label: \"a-b\"\n"
                             "        .replace(\"-\", \"+\")\n"
                             "        .toUpperCase() // shouted\n"
                             "    property var steps: [\n"
                             "        1,\n"
                             "        2\n"
                             "    ]\n"
                             "    border.width: 1 +\n"
                             "        1\n"
                             "    enum Mode { Off = 1, On = 4 }\n"
                             "    signal picked(int which)\n"
                             "    onPicked: function(which) { objectName = `picked ${which}` }\n"
                             "    Behavior on opacity {\n"
                             "        NumberAnimation {\n"
                             "            duration: 100\n"
                             "        }\n"
                             "    }\n"
                             "    // the caption\n"
                             "    Text {\n"
                             "        id: caption\n"
                             "        text: parent.label + ' {' + \"}\"\n"
                             "    }\n"
                             "}\n";
    O_OQmlEngine engine;
    engine.pasteWithJson(short(0), short(0), QJsonDocument(QJsonArray{design}).toJson());
    QCOMPARE(engine.uiRoot->childDatas().size(), 1);
    const QString written = engine.nestedToQml(engine.root);
    QStringList writtenLines;
    for (const QString& line : written.split(QLatin1Char('\n')))
        writtenLines << line.trimmed();
    static const QRegularExpression ownLine(QStringLiteral("^(id:|import |x:|y:|width:|height:)"));
    for (QString line : design.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || ownLine.match(line).hasMatch())
            continue;
        QVERIFY2(writtenLines.contains(line), qPrintable(written + "\n---- without\n" + line));
    }
    QCOMPARE(annotatedBy(written, QStringLiteral("// the caption")), QStringLiteral("Text {"));
    QCOMPARE(annotatedBy(written, QStringLiteral("// half or whole")), QStringLiteral("opacity: wide"));

    // Reopened: the written design reads whole and writes every line again
    // (an object not built yet writes its geometry among its properties).
    O_OQmlData* reopened = engine.fromQml(written);
    QVERIFY(reopened);
    QStringList again = engine.nestedToQml(reopened).split(QLatin1Char('\n'));
    QStringList before = written.split(QLatin1Char('\n'));
    again.sort();
    before.sort();
    QCOMPARE(again, before);

    // Run builds the text as it is written.
    QQmlComponent component(Ui::instance()->engine);
    component.setData(written.toUtf8(), QUrl());
    const std::unique_ptr<QObject> run(component.create());
    QVERIFY2(run, qPrintable(written + "\n----\n" + errorsOf(component.errors())));
    auto* panel = qobject_cast<QQuickItem*>(run.get())->childItems().value(0);
    QVERIFY(panel);
    QCOMPARE(panel->opacity(), 0.5);
    QCOMPARE(panel->property("label").toString(), QStringLiteral("A+B"));
    QVERIFY(QMetaObject::invokeMethod(panel, "picked", Q_ARG(int, 2)));
    QCOMPARE(panel->objectName(), QStringLiteral("picked 2"));
}

QTEST_MAIN(tst_O_OQmlText)
#include "tst_o_oqmltext.moc"
