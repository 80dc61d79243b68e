// The QML designer engine with real mouse events on its canvas: press rules,
// the group drag and its one macro, undo and redo by the recorded steps,
// pastes, ids, delete, editing scope, layouts, and the pool of nodes.
#include "DesignerMouse.h"
#include "KTry.h"
#include "O_OQmlCommand.h"
#include "O_OQmlData.h"
#include "O_OQmlDragBorder.h"
#include "O_OQmlDropArea.h"
#include "O_OQmlEngine.h"
#include "O_OUiQuickDrag.h"
#include "QmlDesignRig.h"
#include "Ui.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUndoStack>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Writes a rectangle with its own x and y, which a paste uses for the distances between the items
// it places. An empty id leaves out the id line altogether.
QString rectangleText(double x, double y, double w = 40, double h = 30, const QString& id = QString())
{
    QString text = QStringLiteral("import QtQuick 2.15\nRectangle {\n");
    if (!id.isEmpty())
        text += QStringLiteral("id: %1\n").arg(id);
    return text + QStringLiteral("x: %1\ny: %2\nwidth: %3\nheight: %4\n}\n").arg(x).arg(y).arg(w).arg(h);
}

// Packs the texts into the JSON array that pasteWithJson reads; one paste of several texts gives
// one undo step.
QByteArray array(const QStringList& texts)
{
    QJsonArray json;
    for (const QString& text : texts)
        json.append(text);
    return QJsonDocument(json).toJson();
}

// The item's place and size in its parent's coordinates as one value, so that a whole geometry can
// be compared or shifted at once.
QRectF geometryOf(const QQuickItem* item)
{
    return QRectF(item->x(), item->y(), item->width(), item->height());
}

} // namespace

// Each case gets a new engine and a new window from init, so undo counts, generated ids such as
// kv_Item_1 and the pool of nodes start afresh and the cases do not depend on their order.
class tst_O_OQmlEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void constructionAndRoot();
    void pressRules();
    void controlPressOnSelectedStartsCopyDrag();
    void groupDragOneMacroUndoRedo();
    void fractionalMoveRecordsWholePixels();
    void releaseWithoutChangePushesNothing();
    void resizeByHandleRecordsWidthAndHeight();
    void rubberBandSelects();
    void selectionSignal();
    void pastePlacement();
    void pasteIds();
    void nestedDuplicateIdsRenamed();
    void pasteCornerSkipsNodesWithoutItem();
    void pasteWrapsCoordinates_data();
    void pasteWrapsCoordinates();
    void unusablePasteAddsNothing_data();
    void unusablePasteAddsNothing();
    void goodPasteWithdrawsTheRefusalBefore();
    void deleteUndoRedo();
    void cutThenPaste();
    void duplicateIsDeep();
    void doubleClickEntersScope();
    void layoutAndBreakLayout();
    void poolNeverReusesHeldNodes();
    void historyIsBounded();
    void deletedNodesFreedOnceNoStepHoldsThem();
    void undonePasteFreedWhenANewStepDropsIt();

private:
    // Fails softly: a refused paste gives an empty list.
    QList<O_OQmlData*> pasteAt(int x, int y, const QStringList& texts);
    // Gives window coordinates, as the mouse functions of Qt Test expect them.
    QPoint centreOf(O_OQmlData* node) const;
    void dragFrame(O_OQmlData* node, QPoint by, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QQuickWindow* window = nullptr;
    // Owned by the case; made before the window in init and deleted after it in cleanup.
    O_OQmlEngine* engine = nullptr;
};

// Puts the engine's canvas into a bare window. No designer is involved, so the canvas starts at
// the window's origin and canvas and window coordinates are the same.
void tst_O_OQmlEngine::init()
{
    engine = new O_OQmlEngine;
    window = new QQuickWindow;
    window->resize(800, 600);
    engine->dropArea->setParentItem(window->contentItem());
    engine->dropArea->setSize(QSizeF(800, 600));
    // Called once the canvas has its size, which the shown item has to fill.
    engine->refresh();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

// The canvas leaves the window before the window is deleted, because it belongs with the engine,
// which goes last.
void tst_O_OQmlEngine::cleanup()
{
    engine->dropArea->setParentItem(nullptr);
    delete window;
    window = nullptr;
    delete engine;
    engine = nullptr;
}

// Counts the children of the scope first and returns those after that count, so it needs a paste
// to append. It reads uiRoot both times and so also works inside an entered item.
QList<O_OQmlData*> tst_O_OQmlEngine::pasteAt(int x, int y, const QStringList& texts)
{
    const int before = engine->uiRoot->childDatas().size();
    engine->pasteWithJson(short(x), short(y), array(texts));
    return engine->uiRoot->childDatas().mid(before);
}

// Uses the frame and not the item, since the frame is what takes the mouse. The point follows the
// node, so a case that needs the place before a drag has to keep it.
QPoint tst_O_OQmlEngine::centreOf(O_OQmlData* node) const
{
    QQuickItem* frame = node->dragBorder;
    return frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2)).toPoint();
}

void tst_O_OQmlEngine::dragFrame(O_OQmlData* node, QPoint by, Qt::KeyboardModifiers modifiers)
{
    dragBy(window, centreOf(node), by, modifiers);
}

// Checks what a new engine offers before any action: a root that is also the scope, its item shown
// on the canvas, and an undo stack that building the root has not touched.
void tst_O_OQmlEngine::constructionAndRoot()
{
    QVERIFY(engine->root);
    QCOMPARE(engine->uiRoot, engine->root);
    QCOMPARE(engine->root->id, QStringLiteral("kv_rootItem"));
    QCOMPARE(engine->root->typeName, QStringLiteral("Item"));
    QVERIFY(engine->root->item);
    QCOMPARE(engine->uiItem, engine->root->item);
    // The canvas shows the edited item, filling it, under its mouse area.
    QCOMPARE(engine->uiItem->parentItem(), engine->dropArea);
    QCOMPARE(engine->uiItem->size(), engine->dropArea->size());
    QCOMPARE(engine->dropArea->mimeKey, QByteArray("QtItem"));
    QVERIFY(engine->undoStack->count() == 0);
    QCOMPARE(engine->root->dragBorder->z(), 65534.0);
}

// Walks through plain and Control presses in one sequence, each step starting from the selection
// the one before left.
void tst_O_OQmlEngine::pressRules()
{
    // The rectangles are 40 wide and land at x = 10, 110 and 210, so a press at the centre of one
    // can hit no other.
    const QList<O_OQmlData*> nodes = pasteAt(10, 10, {rectangleText(0, 0), rectangleText(100, 0), rectangleText(200, 0)});
    QCOMPARE(nodes.size(), 3);
    // Needed because the paste has selected all three; the first press is meant to meet an
    // unselected frame.
    engine->clearSelect();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(nodes[0]));
    QCOMPARE(engine->selectedDatas, QList<O_OQmlData*>{nodes[0]});
    QVERIFY(nodes[0]->dragBorder->selected);
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, centreOf(nodes[1]));
    // The list keeps the order of selecting, not the order in the tree.
    QCOMPARE(engine->selectedDatas, (QList<O_OQmlData*>{nodes[0], nodes[1]}));
    // A selected frame pressed without Control keeps the group, to move it.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(nodes[0]));
    QCOMPARE(engine->selectedDatas, (QList<O_OQmlData*>{nodes[0], nodes[1]}));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(nodes[2]));
    // A plain press on an unselected frame replaces the group, unlike the press on a selected one
    // just before.
    QCOMPARE(engine->selectedDatas, QList<O_OQmlData*>{nodes[2]});
    QVERIFY(!nodes[0]->dragBorder->selected && !nodes[1]->dragBorder->selected);
    // The background clears the selection.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(700, 500));
    QVERIFY(engine->selectedDatas.isEmpty());
    QVERIFY(!nodes[2]->dragBorder->selected);
}

void tst_O_OQmlEngine::controlPressOnSelectedStartsCopyDrag()
{
    O_OQmlData* node = pasteAt(50, 50, {rectangleText(0, 0)}).value(0);
    QVERIFY(node);
    QQuickDragAttached* drag = node->dragBorder->dragAttached;
    const int defaultType = O_OUiQuickDrag::dragType(drag);
    // Starts at -1 so that the wait below can tell that the timer has not read the drag yet.
    int typeDuringDrag = -1;
    int actionsDuringDrag = -1;
    // A platform drag runs its own loop until the button goes up.
    QTimer::singleShot(0, this, [&] {
        // Runs as soon as an event loop turns, be it the drag's own or the one of the wait below,
        // and so reads the type while the button is still down. The release that follows ends the
        // drag.
        typeDuringDrag = O_OUiQuickDrag::dragType(drag);
        actionsDuringDrag = O_OUiQuickDrag::supportedActions(drag);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, centreOf(node));
    });
    // The node is still selected from the paste, which makes this a Control press on a selected
    // frame.
    QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, centreOf(node));
    KTRY_COMPARE(typeDuringDrag, int(O_OUiQuickDrag::Automatic));
    QCOMPARE(actionsDuringDrag, int(Qt::CopyAction));
    // Makes sure the button counts as up in the window too before the next click, even if the drag
    // took the first release.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centreOf(node));
    // A plain press on an unselected frame restores the frame's own drag.
    engine->clearSelect();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(node));
    QCOMPARE(O_OUiQuickDrag::dragType(drag), defaultType);
}

// Dragging one selected frame moves the whole selection, and the release records it as one step.
// Undo and redo must bring back the geometry and the selection alike.
void tst_O_OQmlEngine::groupDragOneMacroUndoRedo()
{
    const QList<O_OQmlData*> nodes = pasteAt(10, 10, {rectangleText(0, 0), rectangleText(100, 0), rectangleText(200, 0)});
    engine->clearSelect();
    engine->select(nodes, true);
    // Also the index of the step the drag will push, which is read with it further down.
    const int commands = engine->undoStack->count();
    QList<QRectF> before;
    for (O_OQmlData* node : nodes)
        before << geometryOf(node->item);
    const QPoint start = centreOf(nodes[1]);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    // The drag goes in small moves, with the first one pixel long to get it started, as a user's
    // hand would do it.
    QTest::mouseMove(window, start + QPoint(1, 0));
    QTest::mouseMove(window, start + QPoint(6, 0));
    // The followers keep up with every move, not only at the release.
    QCOMPARE(nodes[0]->item->x(), nodes[1]->item->x() - 100);
    QCOMPARE(nodes[2]->item->x(), nodes[1]->item->x() + 100);
    QTest::mouseMove(window, start + QPoint(11, 0));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(11, 0));
    const double moved = nodes[1]->item->x() - before[1].x();
    // The distance is read from the item and not assumed to be 11, since the start of the drag may
    // use up a pixel. The followers are then held to exactly this distance.
    QVERIFY(moved >= 10);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(geometryOf(nodes[i]->item), before[i].translated(moved, 0));
    QCOMPARE(engine->undoStack->count(), commands + 1);
    const QUndoCommand* macro = engine->undoStack->command(commands);
    QCOMPARE(macro->text(), QStringLiteral("allMouseReleased"));
    // Only x changed, so the macro has one child and none for y, width or height. That child lists
    // all three nodes; there is not one command for each.
    QCOMPARE(macro->childCount(), 1);
    auto* x = dynamic_cast<const O_OQmlXCommand*>(macro->child(0));
    QVERIFY(x);
    QCOMPARE(int(x->delta), int(moved));
    QCOMPARE(x->datas, nodes);
    engine->undo();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(geometryOf(nodes[i]->item), before[i]);
    // Undo brings back the selection as well, in the same order, so the group can be dragged again
    // at once.
    QCOMPARE(engine->selectedDatas, nodes);
    for (O_OQmlData* node : nodes)
        QVERIFY(node->dragBorder->selected);
    engine->redo();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(geometryOf(nodes[i]->item), before[i].translated(moved, 0));
    QCOMPARE(engine->selectedDatas, nodes);
}

void tst_O_OQmlEngine::fractionalMoveRecordsWholePixels()
{
    O_OQmlData* node = pasteAt(40, 40, {rectangleText(0, 0)}).value(0);
    const QPoint centre = centreOf(node);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre);
    // Moved directly between press and release, because the mouse events here come in whole
    // pixels.
    node->dragBorder->setX(node->dragBorder->x() + 12.7);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(node->item->x(), 52.7);
    const QUndoCommand* macro = engine->undoStack->command(engine->undoStack->count() - 1);
    QCOMPARE(int(dynamic_cast<const O_OQmlXCommand*>(macro->child(0))->delta), 12);
    engine->undo();
    QCOMPARE(node->item->x(), 40.7);
    engine->redo();
    QCOMPARE(node->item->x(), 52.7);
}

// A click presses and releases with nothing moved. It must leave no empty step in the history, yet
// still end the press by clearing pressedBorder.
void tst_O_OQmlEngine::releaseWithoutChangePushesNothing()
{
    O_OQmlData* node = pasteAt(40, 40, {rectangleText(0, 0)}).value(0);
    const int commands = engine->undoStack->count();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(node));
    QCOMPARE(engine->undoStack->count(), commands);
    QVERIFY(!engine->pressedBorder);
}

void tst_O_OQmlEngine::resizeByHandleRecordsWidthAndHeight()
{
    O_OQmlData* node = pasteAt(100, 100, {rectangleText(0, 0, 40, 30)}).value(0);
    engine->clearSelect();
    engine->select({node}, true);
    QQuickItem* handle = node->dragBorder->rects[O_OUiDragBorder::BottomRight];
    // The point (5, 5) is taken in the handle's own coordinates, so the press lands on the handle
    // and not on the frame beneath it.
    const QPoint start = handle->mapToScene(QPointF(5, 5)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + QPoint(20, 10));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(20, 10));
    // Pulling the bottom right corner by (20, 10) turns 40 by 30 into 60 by 40, while the top left
    // corner stays at (100, 100).
    QCOMPARE(geometryOf(node->item), QRectF(100, 100, 60, 40));
    const QUndoCommand* macro = engine->undoStack->command(engine->undoStack->count() - 1);
    // Two children for the two values that changed, width before height; x and y did not change
    // and get none.
    QCOMPARE(macro->childCount(), 2);
    QCOMPARE(int(dynamic_cast<const O_OQmlWCommand*>(macro->child(0))->delta), 20);
    QCOMPARE(int(dynamic_cast<const O_OQmlHCommand*>(macro->child(1))->delta), 10);
    engine->undo();
    QCOMPARE(geometryOf(node->item), QRectF(100, 100, 40, 30));
}

void tst_O_OQmlEngine::rubberBandSelects()
{
    // These land at (100, 100), (300, 100) and (500, 300).
    const QList<O_OQmlData*> nodes = pasteAt(100, 100, {rectangleText(0, 0), rectangleText(200, 0), rectangleText(400, 200)});
    engine->clearSelect();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
    QTest::mouseMove(window, QPoint(320, 150));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(320, 150));
    // Touching is enough. The band runs from (80, 80) to (320, 150): it covers the first rectangle
    // whole, but the second, from x = 300 to 340, only by half. The third lies outside.
    QCOMPARE(engine->selectedDatas, (QList<O_OQmlData*>{nodes[0], nodes[1]}));
    QVERIFY(nodes[0]->dragBorder->selected && nodes[1]->dragBorder->selected);
    QVERIFY(!nodes[2]->dragBorder->selected);
}

// The signal carries the frame when exactly one node is selected and null otherwise, so a listener
// that shows one node's properties knows when to empty itself. Only the last signal is looked at,
// as one action may send more than one.
void tst_O_OQmlEngine::selectionSignal()
{
    const QList<O_OQmlData*> nodes = pasteAt(10, 10, {rectangleText(0, 0), rectangleText(100, 0)});
    QSignalSpy selected(engine, &O_OQmlEngine::qmlDataSelectedChanged);
    engine->clearSelect();
    engine->select({nodes[0]}, true);
    QCOMPARE(selected.last().at(0).value<O_OQmlDragBorder*>(), nodes[0]->dragBorder);
    // A second select adds to the selection: now there are two, so the signal carries null.
    engine->select({nodes[1]}, true);
    QCOMPARE(selected.last().at(0).value<O_OQmlDragBorder*>(), nullptr);
    engine->deselect({nodes[1]}, true);
    // With one of the two gone the signal names the one that is left, not the one just deselected.
    QCOMPARE(selected.last().at(0).value<O_OQmlDragBorder*>(), nodes[0]->dragBorder);
    QVERIFY(!nodes[1]->dragBorder->selected);
    engine->selectedAll();
    QCOMPARE(engine->selectedDatas.size(), 2);
    QCOMPARE(selected.last().at(0).value<O_OQmlDragBorder*>(), nullptr);
}

// The pasted group is moved so that the top left corner of all its items together meets the paste
// point. Here that corner is x = 30 from the first and y = 20 from the second, so the shift is
// (70, 80): (30, 40) goes to (100, 120) and (50, 20) to (120, 100).
void tst_O_OQmlEngine::pastePlacement()
{
    const QList<O_OQmlData*> nodes = pasteAt(100, 100, {rectangleText(30, 40), rectangleText(50, 20)});
    QCOMPARE(nodes.size(), 2);
    QCOMPARE(nodes[0]->item->position(), QPointF(100, 120));
    QCOMPARE(nodes[1]->item->position(), QPointF(120, 100));
    QCOMPARE(nodes[0]->dragBorder->position(), QPointF(100, 120));
    QCOMPARE(engine->selectedDatas, nodes);
    QCOMPARE(nodes[0]->item->parentItem(), engine->root->item);
    // Undo takes them out and restores the selection of before.
    engine->undo();
    QVERIFY(engine->uiRoot->childDatas().isEmpty());
    // The item still exists after the undo, since redo needs it; it has only left the scene.
    QVERIFY(!nodes[0]->item->parentItem());
    QVERIFY(engine->selectedDatas.isEmpty());
}

// The top item of a paste gets a new id made from its type and a running number, even when its own
// id would have been free.
void tst_O_OQmlEngine::pasteIds()
{
    const QString item = QStringLiteral("import QtQuick 2.15\nItem {\nid: unique\n}\n");
    QCOMPARE(pasteAt(0, 0, {item}).value(0)->id, QStringLiteral("kv_Item_1"));
    QCOMPARE(pasteAt(0, 0, {item}).value(0)->id, QStringLiteral("kv_Item_2"));
    // The engine's context knows the item by its new id, so that expressions in the design can
    // refer to it.
    QCOMPARE(engine->context->contextProperty(QStringLiteral("kv_Item_2")).value<QObject*>(),
             engine->uiRoot->childDatas().last()->item);
}

// Nested ids follow a gentler rule than the top item's: they change only when the name is already
// taken.
void tst_O_OQmlEngine::nestedDuplicateIdsRenamed()
{
    const QString text = QStringLiteral("import QtQuick 2.15\nItem {\nwidth: 50\nheight: 50\nRectangle {\nid: inner\n"
                                        "width: 10\nheight: 10\n}\nRectangle {\nwidth: 5\nheight: 5\n}\n}\n");
    O_OQmlData* first = pasteAt(0, 0, {text}).value(0);
    O_OQmlData* second = pasteAt(100, 0, {text}).value(0);
    QVERIFY(first && second);
    // A unique nested id stays, so references to it keep working.
    QCOMPARE(first->childDatas().value(0)->id, QStringLiteral("inner"));
    const QString renamed = second->childDatas().value(0)->id;
    QVERIFY(renamed.startsWith(QStringLiteral("kv_Rectangle_")));
    // Nested objects without an id are left without one.
    QVERIFY(second->childDatas().value(1)->id.isEmpty());
    // Both names lead to their own item. Without the renaming, the second paste would take the
    // name inner away from the first.
    QCOMPARE(engine->context->contextProperty(QStringLiteral("inner")).value<QObject*>(),
             first->childDatas().value(0)->item);
    QCOMPARE(engine->context->contextProperty(renamed).value<QObject*>(), second->childDatas().value(0)->item);
}

// The layout node has no item and so no position. Counted as (0, 0) it would become the corner of
// the group, and the rectangle would land at (230, 340) and not at (200, 300).
void tst_O_OQmlEngine::pasteCornerSkipsNodesWithoutItem()
{
    O_OQmlData* layout = engine->getQmlData();
    layout->setLayout(Ui::RowLayout);
    O_OQmlData* node = engine->fromQml(rectangleText(30, 40));
    engine->paste(short(200), short(300), QList<O_OQmlData*>{layout, node});
    QVERIFY(!layout->item);
    QCOMPARE(node->item->position(), QPointF(200, 300));
}

void tst_O_OQmlEngine::pasteWrapsCoordinates_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPointF>("position");
    // Coordinates are kept in 16 bits with a sign, so 40000 becomes 40000 - 65536 = -25536.
    QTest::newRow("40000 wraps") << QPoint(40000, 10) << QPointF(-25536, 10);
    QTest::newRow("negative stays") << QPoint(-3, 4) << QPointF(-3, 4);
}

void tst_O_OQmlEngine::pasteWrapsCoordinates()
{
    QFETCH(QPoint, point);
    QFETCH(QPointF, position);
    // This overload takes the point as it is and cuts it itself; the test does no cast here.
    engine->pasteWithJson(point, array({rectangleText(0, 0)}));
    QCOMPARE(engine->uiRoot->childDatas().last()->item->position(), position);
    // The canvas's drop truncates toward zero before it cuts to 16 bits.
    engine->dropArea->pasteWithJson(QPointF(10.7, -20.9), array({rectangleText(0, 0)}));
    QCOMPARE(engine->uiRoot->childDatas().last()->item->position(), QPointF(10, -20));
}

void tst_O_OQmlEngine::unusablePasteAddsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not JSON") << QByteArray("Rectangle {");
    QTest::newRow("not an array") << QByteArray("{\"a\": 1}");
    // A proper JSON array whose entries are no use: a number, and a text that holds no QML object.
    QTest::newRow("no usable text") << QByteArray("[1, \"no object\"]");
    QTest::newRow("empty array") << QByteArray("[]");
}

// A refused paste leaves no child and no undo step, so Ctrl+Z does not spend itself on something
// that never happened.
void tst_O_OQmlEngine::unusablePasteAddsNothing()
{
    QFETCH(QByteArray, bytes);
    const int commands = engine->undoStack->count();
    QSignalSpy said(engine, &O_OQmlEngine::message);
    engine->pasteWithJson(short(0), short(0), bytes);
    QVERIFY(engine->uiRoot->childDatas().isEmpty());
    QCOMPARE(engine->undoStack->count(), commands);
    // Never without a word: a text that does not read says why, else the
    // paste says that nothing came of it, once.
    QVERIFY(!said.isEmpty());
    if (bytes == QByteArray("[]"))
        QCOMPARE(said.count(), 1);
    // The array that starts with [1 is exempt, because there the last message may be the reason
    // its text did not read.
    QVERIFY2(bytes.startsWith("[1") || said.last().first().toString().startsWith(QStringLiteral("Nothing pasted")),
             qPrintable(said.last().first().toString()));
}

// A paste that succeeds after one that was refused ends that refusal: the
// designer's foot must not keep it. A good paste with nothing refused
// before withdraws nothing.
void tst_O_OQmlEngine::goodPasteWithdrawsTheRefusalBefore()
{
    // Message announces a refusal and refusalOver takes it back.
    QSignalSpy said(engine, &O_OQmlEngine::message);
    QSignalSpy over(engine, &O_OQmlEngine::refusalOver);
    engine->pasteWithJson(short(0), short(0), QByteArray("Rectangle {"));
    QCOMPARE(said.count(), 1);
    QCOMPARE(over.count(), 0);
    engine->pasteWithJson(short(0), short(0), array({rectangleText(0, 0)}));
    QCOMPARE(engine->uiRoot->childDatas().size(), 1);
    QCOMPARE(over.count(), 1);
    // The withdrawal carries the very text that was announced, so a listener can tell which notice
    // to remove.
    QCOMPARE(over.first().first(), said.first().first());
    engine->pasteWithJson(short(50), short(0), array({rectangleText(0, 0)}));
    // The second good paste finds no refusal open, so nothing is withdrawn twice.
    QCOMPARE(over.count(), 1);
    QCOMPARE(said.count(), 1);
}

void tst_O_OQmlEngine::deleteUndoRedo()
{
    const QList<O_OQmlData*> nodes = pasteAt(10, 10, {rectangleText(0, 0), rectangleText(100, 0)});
    engine->clearSelect();
    engine->select(nodes, true);
    engine->deleted();
    QVERIFY(engine->uiRoot->childDatas().isEmpty());
    QVERIFY(engine->selectedDatas.isEmpty());
    QVERIFY(!nodes[0]->item->parentItem());
    // The frame is checked apart from the item: it lies on the canvas, so taking the item out of
    // its parent does not hide it.
    QVERIFY(!nodes[0]->dragBorder->isVisible());
    // A deleted node stays in use: the history holds it.
    QVERIFY(engine->usedDatas.contains(nodes[0]));
    engine->undo();
    // The same node objects come back in the same order, not copies, so other steps in the history
    // that point to them stay valid.
    QCOMPARE(engine->uiRoot->childDatas(), nodes);
    QCOMPARE(engine->selectedDatas, nodes);
    QCOMPARE(nodes[1]->item->parentItem(), engine->root->item);
    QVERIFY(nodes[1]->dragBorder->isVisible() && nodes[1]->dragBorder->selected);
    engine->redo();
    QVERIFY(engine->uiRoot->childDatas().isEmpty());
}

// A cut is a copy to the clipboard followed by a delete. The odd size of 44 by 33 makes the item
// easy to know again after the paste.
void tst_O_OQmlEngine::cutThenPaste()
{
    O_OQmlData* node = pasteAt(10, 10, {rectangleText(0, 0, 44, 33)}).value(0);
    const QString id = node->id;
    engine->clearSelect();
    engine->select({node}, true);
    engine->cut();
    QVERIFY(engine->uiRoot->childDatas().isEmpty());
    const QJsonDocument clip = QJsonDocument::fromJson(QGuiApplication::clipboard()->text().toUtf8());
    QVERIFY(clip.isArray());
    QCOMPARE(clip.array().size(), 1);
    engine->pasteWithClipboard(QPoint(300, 200));
    const QList<O_OQmlData*> pasted = engine->uiRoot->childDatas();
    QCOMPARE(pasted.size(), 1);
    // The paste builds a new node with a new id. The old one is still held by the history, and
    // undoing the cut would bring it back beside the copy.
    QVERIFY(pasted[0] != node);
    QVERIFY(pasted[0]->id != id);
    QCOMPARE(geometryOf(pasted[0]->item), QRectF(300, 200, 44, 33));
}

// Duplicating must copy the functions, the Connections and the nested objects, and build items for
// the copy; nothing may be shared with the original.
void tst_O_OQmlEngine::duplicateIsDeep()
{
    const QString text = QStringLiteral("import QtQuick 2.15\nRectangle {\nwidth: 60\nheight: 20\ncolor: 'red'\n"
                                        "function f() {\ncall()\n}\nConnections {\ntarget: x\nfunction onA() {\nb()\n}\n}\n"
                                        "Rectangle {\nwidth: 4\nheight: 4\n}\n}\n");
    O_OQmlData* node = pasteAt(10, 10, {text}).value(0);
    engine->clearSelect();
    engine->select({node}, true);
    engine->pasteWithSelected(short(200), short(100));
    O_OQmlData* copy = engine->uiRoot->childDatas().last();
    QVERIFY(copy != node);
    // The two descriptions can differ only by the node's own id, so that is replaced by the same
    // word in both before they are compared.
    QCOMPARE(describe(copy).replace(copy->id, QStringLiteral("ID")), describe(node).replace(node->id, QStringLiteral("ID")));
    // Also fails if neither node has a Connections object, since two null pointers are equal.
    QVERIFY(copy->connections.value(0) != node->connections.value(0));
    QVERIFY(copy->item);
    QCOMPARE(copy->item->position(), QPointF(200, 100));
    QCOMPARE(copy->item->property("color").value<QColor>(), QColor(Qt::red));
    QVERIFY(copy->childDatas().value(0)->item);
}

// Entering an item makes it the scope: it moves onto the canvas in place of the root's item, and
// later pastes go into it. Entering is an undo step of its own.
void tst_O_OQmlEngine::doubleClickEntersScope()
{
    const QList<O_OQmlData*> nodes = pasteAt(10, 10, {rectangleText(0, 0, 200, 150), rectangleText(300, 0)});
    engine->clearSelect();
    engine->select({nodes[1]}, true);
    QSignalSpy shown(engine, &O_OQmlEngine::uiItemChanged);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(nodes[0]));
    QCOMPARE(engine->uiRoot, nodes[0]);
    QCOMPARE(engine->uiItem, nodes[0]->item);
    QCOMPARE(nodes[0]->item->parentItem(), engine->dropArea);
    QVERIFY(engine->selectedDatas.isEmpty());
    QVERIFY(shown.count() >= 1);
    // A paste now goes into the entered item.
    O_OQmlData* inner = pasteAt(5, 5, {rectangleText(0, 0, 10, 10)}).value(0);
    QCOMPARE(inner->parent(), nodes[0]);
    // The first undo takes back the inner paste, the second the entering.
    engine->undo();
    engine->undo();
    QCOMPARE(engine->uiRoot, engine->root);
    QCOMPARE(engine->uiItem, engine->root->item);
    // The selection of before the double click is back, although entering had emptied it.
    QCOMPARE(engine->selectedDatas.size(), 1);
    engine->redo();
    // One redo repeats the entering only; the inner paste would need another.
    QCOMPARE(engine->uiRoot, nodes[0]);
    QVERIFY(engine->selectedDatas.isEmpty());
}

// A layout is a node in the tree without an item of its own: it takes the selected nodes as
// children, while their items stay under the scope's item.
void tst_O_OQmlEngine::layoutAndBreakLayout()
{
    const QList<O_OQmlData*> nodes = pasteAt(10, 10, {rectangleText(0, 0), rectangleText(100, 0)});
    engine->clearSelect();
    engine->select(nodes, true);
    const int commands = engine->undoStack->count();
    engine->layout(Ui::RowLayout);
    // Making the layout node and moving two nodes into it count as a single step for the user.
    QCOMPARE(engine->undoStack->count(), commands + 1);
    QCOMPARE(engine->undoStack->command(commands)->text(), QStringLiteral("layout"));
    auto* layout = qobject_cast<O_OQmlData*>(nodes[0]->parent());
    QVERIFY(layout && layout->isLayout());
    QCOMPARE(layout->parent(), engine->uiRoot);
    QCOMPARE(layout->childDatas(), nodes);
    // Children of a layout keep their items where they are.
    QCOMPARE(nodes[1]->item->parentItem(), engine->root->item);
    engine->undo();
    QCOMPARE(engine->uiRoot->childDatas(), nodes);
    // After the undo the layout is out of the tree but kept by the history, so redo brings back
    // this same object, which the rest of the case relies on.
    QVERIFY(!layout->parent());
    engine->redo();
    engine->clearSelect();
    engine->select({layout}, true);
    // Read before the layout is broken, because the item it comes from is replaced by that step.
    const QPointF placed = nodes[1]->item->position();
    engine->breakLayout();
    QCOMPARE(engine->undoStack->command(engine->undoStack->count() - 1)->text(), QStringLiteral("breakLayout"));
    QCOMPARE(engine->uiRoot->childDatas(), nodes);
    QVERIFY(!layout->parent());
    // The items are made again, in the place of the ones they replace.
    QVERIFY(nodes[1]->item);
    QCOMPARE(nodes[1]->item->position(), placed);
    QCOMPARE(nodes[1]->item->parentItem(), engine->root->item);
    engine->undo();
    QCOMPARE(layout->parent(), engine->uiRoot);
    QCOMPARE(layout->childDatas(), nodes);
}

// A released node goes to the pool at once, but it may be handed out again only when no undo step
// refers to it. Otherwise an undo would work on a node that has become something else.
void tst_O_OQmlEngine::poolNeverReusesHeldNodes()
{
    O_OQmlData* node = pasteAt(10, 10, {rectangleText(0, 0)}).value(0);
    O_OQmlDragBorder* oldFrame = node->dragBorder;
    // Taken out of the tree before its release, so the design no longer refers to a node lying in
    // the pool.
    node->setTheParent(nullptr);
    node->release();
    QVERIFY(engine->freeDatas.contains(node));
    QVERIFY(!engine->usedDatas.contains(node));
    // The paste command still holds it.
    O_OQmlData* other = engine->getQmlData();
    QVERIFY(other != node);
    // Dropping the history drops the paste step, the last holder of the node.
    engine->clearHistory();
    O_OQmlData* reused = engine->getQmlData();
    QCOMPARE(reused, node);
    // A new frame, wired as a new node's: a press selects it.
    QVERIFY(reused->dragBorder && reused->dragBorder != oldFrame);
    QCOMPARE(reused->dragBorder->qmlData, reused);
    // The node is filled again by hand, with an id and a size, since a node from the pool is
    // blank; paste then builds its item.
    reused->toBeAnItem(QStringLiteral("again"));
    reused->properties.insert(QStringLiteral("width"), {QStringLiteral(" 30")});
    reused->properties.insert(QStringLiteral("height"), {QStringLiteral(" 30")});
    engine->paste(short(400), short(400), {reused});
    engine->clearSelect();
    // Goes through the new frame with a real click, which would select nothing if the frame had
    // not been connected to the engine again.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(reused));
    QCOMPARE(engine->selectedDatas, QList<O_OQmlData*>{reused});
}

void tst_O_OQmlEngine::historyIsBounded()
{
    // QUndoStack accepts a limit only while it is empty, so the engine has to set it before its
    // first step.
    QCOMPARE(engine->undoStack->undoLimit(), O_OQmlEngine::historyLimit);
    for (int i = 0; i < O_OQmlEngine::historyLimit + 5; ++i)
        pasteAt(i, i, {rectangleText(0, 0)});
    QCOMPARE(engine->undoStack->count(), O_OQmlEngine::historyLimit);
    // The oldest pastes can no longer be taken back, but stay on the design.
    QCOMPARE(engine->uiRoot->childDatas().size(), O_OQmlEngine::historyLimit + 5);
}

// Paste, select all, delete: once the history has let go of a cycle, its
// nodes go back to the pool and their frames leave the canvas.
void tst_O_OQmlEngine::deletedNodesFreedOnceNoStepHoldsThem()
{
    // Taken before the first paste, to have the counts of the bare engine to return to at the end.
    const int baseFrames = engine->dropArea->childItems().size();
    const int baseUsed = engine->usedDatas.size();
    // Adds three nodes and deletes them, which makes two undo steps. The posted deletions are
    // carried out by hand, as no event loop runs between the cycles to do it.
    auto cycle = [this] {
        pasteAt(10, 10, {rectangleText(0, 0), rectangleText(50, 0), rectangleText(100, 0)});
        engine->clearSelect();
        engine->selectedAll();
        engine->deleted();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Two steps a cycle: the history is full after half its limit of cycles.
    for (int i = 0; i < O_OQmlEngine::historyLimit; ++i)
        cycle();
    const int frames = engine->dropArea->childItems().size();
    const int used = engine->usedDatas.size();
    // The history holds half its limit of cycles with three nodes each. The extra 3 are for a
    // cycle whose paste step has dropped out while its delete step still holds the nodes: a limit
    // of 100 allows 153.
    QVERIFY2(used - baseUsed <= 3 * O_OQmlEngine::historyLimit / 2 + 3, qPrintable(QString::number(used)));
    for (int i = 0; i < O_OQmlEngine::historyLimit; ++i)
        cycle();
    // The second round must leave the counts where the first did; each new cycle then frees as
    // much as it uses, and a long session does not grow.
    QCOMPARE(engine->dropArea->childItems().size(), frames);
    QCOMPARE(engine->usedDatas.size(), used);
    QVERIFY(!engine->freeDatas.isEmpty());
    // With no history at all, nothing but the design's root is in use.
    engine->clearHistory();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(engine->usedDatas.size(), baseUsed);
    QCOMPARE(engine->dropArea->childItems().size(), baseFrames);
}

// The undone paste can still be redone, so its nodes stay in use after the undo. The next paste
// cuts off that redo branch, and then they have to be let go.
void tst_O_OQmlEngine::undonePasteFreedWhenANewStepDropsIt()
{
    const QString connections = QStringLiteral("import QtQuick 2.15\nRectangle {\nwidth: 9\nheight: 9\n"
                                               "Connections {\ntarget: x\n}\nRectangle {\nwidth: 2\n}\n}\n");
    O_OQmlData* node = pasteAt(10, 10, {connections}).value(0);
    // The nested rectangle and the Connections object are nodes of their own, taken from the same
    // pool.
    QVERIFY(node && node->childDatas().size() == 1 && node->connections.size() == 1);
    O_OQmlData* child = node->childDatas().first();
    O_OQmlData* connection = node->connections.first();
    QPointer<O_OQmlDragBorder> frame = node->dragBorder;
    engine->undo();
    QVERIFY(engine->usedDatas.contains(node));
    // A new step drops the undone paste from the history: nothing can show
    // its nodes again.
    pasteAt(20, 20, {rectangleText(0, 0)});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Letting go of the top node must free what hangs below it too, or the child and the
    // connection would stay in use for good.
    for (O_OQmlData* freed : {node, child, connection}) {
        QVERIFY(!engine->usedDatas.contains(freed));
        QVERIFY(engine->freeDatas.contains(freed));
    }
    // The frame is deleted, not kept with the pooled node; a node that is used again gets a new
    // one.
    QVERIFY(!frame);
}

QTEST_MAIN(tst_O_OQmlEngine)
#include "tst_o_oqmlengine.moc"
