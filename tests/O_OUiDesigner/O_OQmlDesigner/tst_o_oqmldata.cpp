// The QML design node and the designer's QML reader: the text a node writes, how it
// builds and hangs its item, and which node trees texts give.
#include "O_OQmlData.h"
#include "O_OQmlDragBorder.h"
#include "O_OQmlDragListItem.h"
#include "O_OQmlEngine.h"
#include "QmlDesignRig.h"
#include "Ui.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>
#include <QSignalSpy>

namespace {
// The line break belongs to the string: a node keeps its imports as whole lines, and the tests
// compare them that way.
const QString quick = QStringLiteral("import QtQuick 2.15\n");
const QString controls = QStringLiteral("import QtQuick.Controls 2.15\n");
}

// All slots work on one engine, so pasted nodes pile up under uiRoot. Tests therefore compare with
// a count taken just before, never with a fixed number of children.
class tst_O_OQmlData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void combineQml_data();
    void combineQml();
    void createBuildsOnceAndHangsUnderParent();
    void layoutNodeMakesNoItem();
    void failedTextLeavesNodeCreatedWithoutItem();
    void copyFromIsDeepAndDetached();
    void clearAndRelease();
    void parse_data();
    void parse();
    void parsedImports();
    void connectionsFirstTakesNoNode();
    void namelessFunctionRefusedWithAMessage();
    void objectsInConnectionsWriteBackInPlace();
    void pasteRefusalSaid_data();
    void pasteRefusalSaid();
    void nestedObjectsGetItems();
    void keptMembersBuildWithTheItem();
    void paletteTextsParse_data();
    void paletteTextsParse();

private:
    // The text pasted at (0, 0), as a drop or the clipboard gives it.
    O_OQmlData* pasted(const QString& text);

    // A child of the test object, which deletes it.
    O_OQmlEngine* engine = nullptr;
};

void tst_O_OQmlData::initTestCase()
{
    engine = new O_OQmlEngine(this);
}

// The count before the paste is the index of the first new child: with two children there, the
// pasted one is at 2. When nothing was placed that index is out of range, and value() gives null
// instead of failing.
O_OQmlData* tst_O_OQmlData::pasted(const QString& text)
{
    const int before = engine->uiRoot->childDatas().size();
    engine->pasteWithJson(short(0), short(0), QJsonDocument(QJsonArray{text}).toJson());
    return engine->uiRoot->childDatas().value(before);
}

void tst_O_OQmlData::combineQml_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QVariantMap>("functions");
    QTest::addColumn<bool>("withImport");
    QTest::addColumn<QString>("text");
    // Without an import the node gives an empty text, even though its type, id and property are
    // set.
    QTest::newRow("no import writes nothing")
        << "Rectangle" << "r1" << QVariantMap{{"x", QStringList{" 1"}}} << QVariantMap() << false << QString();
    // A value is stored as everything after the colon, so " 10" gives "x: 10" with its blank. The
    // function's first line follows its opening brace directly, and the others each take a line.
    QTest::newRow("properties and a function")
        << "Rectangle" << "r1" << QVariantMap{{"x", QStringList{" 10"}}}
        << QVariantMap{{"f()", QStringList{"a()", "b()"}}} << true
        << quick + "Rectangle {\nid:r1\nx: 10\nfunction f() {a()\nb()\n}\n}\n";
    // The values are out of numeric order on purpose: sorting them would show.
    QTest::newRow("three values, three lines in their order")
        << "Item" << "i" << QVariantMap{{"states", QStringList{" 3", " 1", " 2"}}} << QVariantMap() << true
        << quick + "Item {\nid:i\nstates: 3\nstates: 1\nstates: 2\n}\n";
    // A key whose list is empty counts as absent, so neither x nor g() may leave a trace.
    QTest::newRow("empty lists and no id write nothing")
        << "Item" << "" << QVariantMap{{"x", QStringList()}} << QVariantMap{{"g()", QStringList()}} << true
        << quick + "Item {\n}\n";
}

void tst_O_OQmlData::combineQml()
{
    QFETCH(QString, type);
    QFETCH(QString, id);
    QFETCH(QVariantMap, properties);
    QFETCH(QVariantMap, functions);
    QFETCH(bool, withImport);
    QFETCH(QString, text);
    O_OQmlData node;
    if (withImport)
        node.imports.insert(quick);
    node.typeName = type;
    node.id = id;
    // The table carries its lists inside a QVariantMap, so each one is turned back into a
    // QStringList before it goes into the node.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        node.properties.insert(it.key(), it.value().toStringList());
    for (auto it = functions.cbegin(); it != functions.cend(); ++it)
        node.functions.insert(it.key(), it.value().toStringList());
    // The node stands alone on the stack, without an engine or a parent: writing its text needs
    // neither.
    QCOMPARE(node.combineQml(), text);
}

void tst_O_OQmlData::createBuildsOnceAndHangsUnderParent()
{
    O_OQmlData* parent = engine->getQmlData();
    parent->toBeAnItem(QStringLiteral("p"));
    // toBeAnItem alone gives the node its import, its type and its id, so its text is complete
    // before an item exists.
    QCOMPARE(parent->combineQml(), quick + "Item {\nid:p\n}\n");
    // The parent has no parent of its own that would get it built, and the child needs an item to
    // hang under.
    parent->create();
    QVERIFY(parent->item);
    O_OQmlData* child = engine->getQmlData();
    child->toBeAnItem(QStringLiteral("c"));
    // The spy is set before the child gets its parent, as that call is what builds the item.
    QSignalSpy items(child, &O_OUiData::itemChanged);
    child->setTheParent(parent);
    // No create() was called on the child: setTheParent built its item and said so once.
    QCOMPARE(items.count(), 1);
    QVERIFY(child->isCreated);
    QCOMPARE(child->item->parentItem(), parent->item);
    QVERIFY(child->dragBorder->isVisible());
    QQuickItem* first = child->item;
    // A second create() must keep the item and send no signal, or pointers held elsewhere would go
    // stale.
    child->create();
    QCOMPARE(child->item, first);
    QCOMPARE(items.count(), 1);
    // Taken out of the design: the item leaves its parent item, the frame hides.
    child->dragBorder->setSelected(true);
    // The item is only unhooked, not deleted, which is why first can still be asked for its
    // parent. The frame was selected just before to show that leaving the design also clears that.
    child->setTheParent(nullptr);
    QVERIFY(!first->parentItem());
    QVERIFY(!child->dragBorder->selected);
    QVERIFY(!child->dragBorder->isVisible());
}

void tst_O_OQmlData::layoutNodeMakesNoItem()
{
    O_OQmlData* layout = engine->getQmlData();
    layout->setLayout(Ui::RowLayout);
    QVERIFY(layout->isLayout());
    // The whole set is compared: a layout node has the Layouts import and nothing else.
    QCOMPARE(layout->imports, QSet<QString>{QStringLiteral("import QtQuick.Layouts 1.15\n")});
    layout->create();
    // isCreated says that create() has run, not that there is an item. Code that uses the item has
    // to check the pointer itself.
    QVERIFY(layout->isCreated);
    QVERIFY(!layout->item);
    // A child of a layout keeps its item where it is.
    O_OQmlData* holder = engine->getQmlData();
    // The child hangs under a real item first, so that a move into the layout has a known place to
    // be compared with.
    holder->toBeAnItem(QStringLiteral("h"));
    holder->create();
    O_OQmlData* child = engine->getQmlData();
    child->toBeAnItem(QStringLiteral("lc"));
    child->setTheParent(holder);
    QCOMPARE(child->item->parentItem(), holder->item);
    child->setTheParent(layout);
    QCOMPARE(child->item->parentItem(), holder->item);
    // Any other kind leaves the imports alone.
    O_OQmlData other;
    other.imports.insert(quick);
    other.setLayout(Ui::GridLayout);
    QCOMPARE(other.type, int(Ui::GridLayout));
    QCOMPARE(other.imports, QSet<QString>{quick});
}

void tst_O_OQmlData::failedTextLeavesNodeCreatedWithoutItem()
{
    // No import and no type, so there is no text to build from.
    O_OQmlData empty;
    empty.create();
    QVERIFY(empty.isCreated);
    QVERIFY(!empty.item);
    O_OQmlData broken;
    broken.imports.insert(quick);
    // Here there is a text, but QML knows no such type. Both ways end the same: created, with a
    // null item.
    broken.typeName = QStringLiteral("NoSuchType");
    broken.create();
    QVERIFY(broken.isCreated);
    QVERIFY(!broken.item);
}

void tst_O_OQmlData::copyFromIsDeepAndDetached()
{
    O_OQmlData* original = engine->getQmlData();
    original->toBeAnItem(QStringLiteral("orig"));
    original->type = Ui::Item;
    original->properties.insert(QStringLiteral("width"), {QStringLiteral(" 40")});
    original->functions.insert(QStringLiteral("f()"), {QStringLiteral("g()")});
    original->kept = QStringList{QStringLiteral("signal moved(int x)")};
    original->header = QStringList{QStringLiteral("// a note")};
    // The original is put into the design, so that the copy without a parent shows that the place
    // in the tree is not copied.
    original->setTheParent(engine->root);
    O_OQmlData* copy = engine->getQmlData();
    // Remembered before the copy, to show that the node keeps its own frame and does not take over
    // the original's.
    O_OQmlDragBorder* ownFrame = copy->dragBorder;
    copy->copyFrom(original);
    QCOMPARE(copy->type, int(Ui::Item));
    QCOMPARE(copy->imports, original->imports);
    QCOMPARE(copy->typeName, QStringLiteral("Item"));
    QCOMPARE(copy->id, QStringLiteral("orig"));
    QCOMPARE(copy->properties, original->properties);
    QCOMPARE(copy->functions, original->functions);
    QCOMPARE(copy->kept, original->kept);
    QCOMPARE(copy->header, original->header);
    // The copy has the content but no item yet. It builds its own at create(), from the copied
    // properties: " 40" gives a width of 40.
    QVERIFY(!copy->isCreated);
    QVERIFY(!copy->item);
    QVERIFY(!copy->parent());
    QCOMPARE(copy->dragBorder, ownFrame);
    copy->create();
    QVERIFY(copy->item);
    QCOMPARE(copy->item->width(), 40.0);
}

void tst_O_OQmlData::clearAndRelease()
{
    // The Connections block targets the node's own id, so the block ends up in connections and not
    // among the children.
    O_OQmlData* node = pasted(quick + "Item {\nid: k\nwidth: 5\nConnections {\ntarget: k\n}\n}\n");
    QVERIFY(node && node->item);
    // The block and the frame are fetched before the release, because the node has let go of both
    // afterwards.
    O_OQmlData* connection = node->connections.value(0);
    QVERIFY(connection);
    O_OQmlDragBorder* frame = node->dragBorder;
    QSignalSpy released(node, &O_OQmlData::released);
    QSignalSpy frameReleased(frame, &O_OUiDragBorder::released);
    // Releasing empties the node but does not delete it, so it can still be read below.
    node->release();
    QCOMPARE(released.count(), 1);
    QCOMPARE(frameReleased.count(), 1);
    // The link between node and frame is cut from both sides; one left over would point to
    // something already given back.
    QVERIFY(!frame->qmlData);
    QVERIFY(!node->dragBorder && !node->item && !node->isCreated);
    QVERIFY(node->typeName.isEmpty() && node->id.isEmpty() && node->imports.isEmpty());
    QVERIFY(node->properties.isEmpty() && node->connections.isEmpty());
    // A released node has type -1, which sets it apart from one that still has a kind.
    QCOMPARE(node->type, -1);
    // The release reaches the Connections block as well and empties it.
    QVERIFY(connection->properties.isEmpty());
}

void tst_O_OQmlData::parse_data()
{
    QTest::addColumn<QString>("text");
    // The expected tree is written in the notation of describe(), where null stands for a text
    // that was refused.
    QTest::addColumn<QString>("tree");
    QTest::newRow("four lines") << quick + "Item {\nwidth: 100\n}\n" << "Item#{width= 100}";
    QTest::newRow("object on one line") << quick + "Rectangle { width: 3 }\n" << "Rectangle#{width= 3}";
    QTest::newRow("id line") << quick + "Button {\nid: button1\n}\n" << "Button#button1";
    QTest::newRow("identifier stays a property") << quick + "Item {\nidentifier: x\n}\n" << "Item#{identifier= x}";
    // The handler's braces and line breaks stay inside its one value, so its width: 3 must not
    // become a property of the Button. The expected text lists height first although it comes
    // later in the source.
    QTest::newRow("a handler over lines is one value, its brace its own")
        << quick + "Button {\nonClicked: {\nwidth: 3\n}\nheight: 4\n}\n" << "Button#{height= 4;onClicked= {\nwidth: 3\n}}";
    QTest::newRow("children in order")
        << quick + "Item {\nRectangle {\nid: r\n}\nText {\n}\n}\n" << "Item#(Rectangle#r,Text#)";
    QTest::newRow("connections block")
        << quick + "Item {\nConnections {\ntarget: root\nfunction onClicked() {\nconsole.log(1)\n}\n}\n}\n"
        << "Item#[Connections#{target= root}<onClicked()=console.log(1)>]";
    // Each body line is one entry, shown parted by |. The inner closing brace must not end the
    // function, Qt.quit() must not be taken for a type, nor {a: 1} for a property; width: 2 after
    // the body belongs to the Item again.
    QTest::newRow("function body read whole: upper-case line, inner block, colon")
        << quick + "Item {\nfunction f(a) {\nQt.quit()\nif (a) {\ncall(a)\n}\nvar o = {a: 1}\n}\nwidth: 2\n}\n"
        << "Item#{width= 2}<f(a)=Qt.quit()|if (a) {|call(a)|}|var o = {a: 1}>";
    QTest::newRow("a blank inside the type name names no type: refused") << quick + "My Item {\n}\n" << "null";
    // Two members on one line, parted by a semicolon, become two kept entries. The Behavior is a
    // child node that carries the property it acts on.
    QTest::newRow("a value source and members kept as written")
        << quick + "Item {\nsignal moved(int x); property int counter\nBehavior on x { NumberAnimation { duration: 200 } }\n}\n"
        << "Item#~[signal moved(int x)|property int counter](Behavior on x#(NumberAnimation#{duration= 200}))";
    QTest::newRow("text after the root is refused") << quick + "Item {\n}\nText {\n}\n" << "null";
    QTest::newRow("import inside a value is the value's")
        << quick + "Item {\nid: a\nlabel: 'import me'\nText {\n}\n}\n" << "Item#a{label= 'import me'}(Text#)";
    QTest::newRow("unclosed text is refused") << quick + "Item {\nRectangle {\nwidth: 2\n" << "null";
    QTest::newRow("no head at all") << quick + "width: 3\n" << "null";
    QTest::newRow("lines before the first head are refused, not skipped")
        << quick + "}\nid: early\nwidth: 1\nfunction f() {\nItem {\nheight: 2\n}\n" << "null";
    // The name is everything before the colon, so its key is "width " with the blank, which shows
    // as "width = 7".
    QTest::newRow("name keeps blanks before the colon")
        << quick + "Item {\nwidth : 7\n}\n" << "Item#{width = 7}";
    // The second line does not replace the first: both values stay, in the order of the text.
    QTest::newRow("repeated property adds a value")
        << quick + "Item {\nx: 1\nx: 2\n}\n" << "Item#{x= 1| 2}";
}

void tst_O_OQmlData::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);
    QCOMPARE(describe(engine->fromQml(text)), tree);
}

void tst_O_OQmlData::parsedImports()
{
    // The same import stands twice in the text but once in the set. The child must have the
    // imports too, because each node writes its own text and writes nothing without one.
    O_OQmlData* root = engine->fromQml(quick + controls + quick + "Item {\nButton {\n}\n}\n");
    QVERIFY(root);
    const QSet<QString> both{quick, controls};
    QCOMPARE(root->imports, both);
    QCOMPARE(root->childDatas().value(0)->imports, both);
}

void tst_O_OQmlData::connectionsFirstTakesNoNode()
{
    // A refused text must not leave nodes counted as used, so the number is compared before and
    // after.
    const int used = engine->usedDatas.size();
    QVERIFY(!engine->fromQml(quick + "Connections {\ntarget: x\n}\n"));
    QCOMPARE(engine->usedDatas.size(), used);
}

void tst_O_OQmlData::namelessFunctionRefusedWithAMessage()
{
    const int used = engine->usedDatas.size();
    QSignalSpy messages(engine, &O_OQmlEngine::message);
    QVERIFY(!engine->fromQml(quick + "Item {\nfunction{\ncall()\n}\n}\n"));
    QCOMPARE(messages.count(), 1);
    // Qt's parser refuses it, on the function's line.
    QVERIFY2(messages.first().at(0).toString().startsWith(QLatin1String("Line 3: ")),
             qPrintable(messages.first().at(0).toString()));
    QCOMPARE(engine->usedDatas.size(), used);
}

void tst_O_OQmlData::pasteRefusalSaid_data()
{
    QTest::addColumn<QByteArray>("bytes"); // as a drop or the clipboard gives them
    QTest::addColumn<QString>("said");
    // Wraps a text the way a good paste has it, so that these rows fail on the QML and not on the
    // JSON around it.
    const auto design = [](const QString& text) { return QJsonDocument(QJsonArray{text}).toJson(); };
    QTest::newRow("a string left open")
            << design(quick + "Item {\ntext: \"Press } to go on\nwidth: 3\n}\n") << "Line 3: ";
    QTest::newRow("a handler left open")
            << design(quick + "Item {\nMouseArea {\nonClicked: {\nQt.quit()\n}\n}\n") << "Line 8: ";
    QTest::newRow("text copied elsewhere") << QByteArray("Item { width: 3 }") << "Nothing pasted";
    // Valid JSON, but an object where an array of texts is expected.
    QTest::newRow("JSON that is no design") << QByteArray("{\"a\": 1}") << "Nothing pasted";
}

// A paste or a drop that cannot be read places nothing and says why at
// the window's foot.
void tst_O_OQmlData::pasteRefusalSaid()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    const int before = engine->uiRoot->childDatas().size();
    QSignalSpy messages(engine, &O_OQmlEngine::message);
    engine->pasteWithJson(short(0), short(0), bytes);
    QCOMPARE(messages.count(), 1);
    // Only the start is compared, as the rest of a line message is the parser's own wording.
    QVERIFY2(messages.first().at(0).toString().startsWith(said), qPrintable(messages.first().at(0).toString()));
    QCOMPARE(engine->uiRoot->childDatas().size(), before);
}

// A design read from a text with objects in a Connections block keeps its
// shape when it is written and read again.
void tst_O_OQmlData::objectsInConnectionsWriteBackInPlace()
{
    // The Rectangle and the Text belong to the Connections block, the Button to the Item. A reader
    // that mixed them up would give three children on the Item.
    const QString text = quick + "Item {\nConnections {\ntarget: a\nRectangle {\n}\nText {\n}\n}\n"
                                 "Button {\n}\n}\n";
    O_OQmlData* root = engine->fromQml(text);
    QCOMPARE(describe(root), QStringLiteral("Item#[Connections#{target= a}(Rectangle#,Text#)](Button#)"));
    // The trees are compared and not the texts, so the written form may differ in blanks and order
    // as long as it reads back to the same nodes.
    QCOMPARE(describe(engine->fromQml(engine->nestedToQml(root))), describe(root));
}

void tst_O_OQmlData::nestedObjectsGetItems()
{
    O_OQmlData* root = pasted(quick + controls + "Item {\nwidth: 200\nButton {\nx: 5\nText {\n"
                                                 "text: 'in'\n}\n}\n}\n");
    QVERIFY(root && root->item);
    O_OQmlData* button = root->childDatas().value(0);
    QVERIFY(button && button->item);
    // Each nested node has an item of its own, and the items hang in each other just as the nodes
    // do.
    QCOMPARE(button->item->parentItem(), root->item);
    QCOMPARE(button->item->x(), 5.0);
    O_OQmlData* label = button->childDatas().value(0);
    QVERIFY(label && label->item);
    QCOMPARE(label->item->parentItem(), button->item);
}

// A handler may use what a kept declaration or signal declares: the node's
// item builds with them. A value source acts on its object's property and
// makes no item of its own.
void tst_O_OQmlData::keptMembersBuildWithTheItem()
{
    O_OQmlData* root = pasted(quick + "Rectangle {\n    property int counter; signal moved(int x)\n"
                                      "    onMoved: counter = x\n    onCounterChanged: width = counter\n"
                                      "    Behavior on width { NumberAnimation { duration: 200 } }\n}\n");
    QVERIFY(root && root->item);
    // The line is split at the semicolon into two entries, and the order of the text is kept.
    QCOMPARE(root->kept, (QStringList{"property int counter", "signal moved(int x)"}));
    // Sending the signal with 7 runs onMoved, which sets counter to 7. This works only if the
    // signal, its parameter name x and the property are all part of the built item.
    QVERIFY(QMetaObject::invokeMethod(root->item, "moved", Q_ARG(int, 7)));
    QCOMPARE(root->item->property("counter").toInt(), 7);
    O_OQmlData* behavior = root->childDatas().value(0);
    QVERIFY(behavior);
    QCOMPARE(behavior->onProperty, QStringLiteral("width"));
    // The Behavior node writes no text when asked for its own, so there is nothing to build an
    // item from.
    QVERIFY(behavior->combineQml().isEmpty());
    QVERIFY(!behavior->item);
}

void tst_O_OQmlData::paletteTextsParse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");
    // The palette's texts have no blank after the colon and no line break at the end, so they also
    // test the reader on a tighter form than the tables above.
    QTest::newRow("Text") << int(Ui::Text) << quick + "Text{\ntext:'Text'\n}" << "Text#{text='Text'}";
    QTest::newRow("Button") << int(Ui::Button) << controls + "Button{\n}" << "Button#";
}

void tst_O_OQmlData::paletteTextsParse()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, tree);
    QCOMPARE(O_OQmlDragListItem::elementText(type), text);
    O_OQmlData* root = pasted(text);
    // The palette text sets no id, so whatever id the node has after the paste is taken out before
    // the tree is compared.
    QCOMPARE(describe(root).remove(root->id), tree);
    QVERIFY(root->item);
}

// Brings up the application object and runs the slots. The moc include after it is needed because
// the Q_OBJECT class is declared in this source.
QTEST_MAIN(tst_O_OQmlData)
#include "tst_o_oqmldata.moc"
