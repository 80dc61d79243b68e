// The LVGL designer engine on a canvas in an offscreen window, driven by real
// mouse events: press rules, the group drag and its one macro, pastes from
// the tool bar and from drops, delete and undo keeping order, the rubber
// band, and the widgets' lives across commands and reloads.
#include "DesignerMouse.h"
#include "LvglDesignRig.h"
#include "O_OLvgl.h"
#include "O_OLvglCommand.h"
#include "O_OLvglData.h"
#include "O_OLvglDataRoot.h"
#include "O_OLvglDragBorder.h"
#include "O_OLvglDropArea.h"
#include "O_OLvglEngine.h"
#include "O_OUiDragBorderMouseArea.h"
#include "O_OUiQuickDrag.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

namespace {

// Position here is relative to the parent item, not the scene. For a widget's item that gives the
// place a design stores, so tests can compare it with pasted numbers directly.
QRectF geometryOf(const QQuickItem* item)
{
    return QRectF(item->x(), item->y(), item->width(), item->height());
}

// Builds page text for one kind, with each widget 120 by 60 and an empty id, so that the engine
// has to number them. Places {0,0} and {200,0} give one "Button" array of two objects that differ
// only in x. An empty list gives an empty array.
QByteArray buttons(const QList<QPoint>& places, const QString& kind = QStringLiteral("Button"))
{
    QStringList widgets;
    for (const QPoint& place : places)
        widgets << QStringLiteral(R"({"h":60,"id":"","w":120,"x":%1,"y":%2,"z":0})").arg(place.x()).arg(place.y());
    // The two-argument form of arg fills both places in one pass, so a percent sign inside the
    // joined widgets could not be taken for a place marker.
    return QStringLiteral(R"({"%1":[%2]})").arg(kind, widgets.join(QLatin1Char(','))).toUtf8();
}

} // namespace

// Qt Test calls init and cleanup around each test function and each data row, so every case starts
// with its own engine, window and canvas. A test may therefore count on Button1 being the first
// free id and on a history that holds only its own steps.
class tst_O_OLvglEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pressRules();
    void controlPressOnSelectedCarriesTheSelection();
    void groupDragIsOneMacroUndoneInOneStep();
    void fractionalDragRecordsWholePixels();
    void pressWithoutMoveRecordsNothing();
    void handleResizesTheGroup();
    void pastePlacement_data();
    void pastePlacement();
    void toolBarPastePlacesCopiesAtFiftyFifty();
    void dropPastesAtTheDropPoint();
    void unusableTextPastesNothing_data();
    void unusableTextPastesNothing();
    void deleteAndUndoKeepOrder();
    void undoOfPasteHidesAndRedoSelects();
    void rubberBandSkipsHiddenWidgets();
    void lineBandSelectsNothing();
    void droppedCommandReleasesHiddenWidgets();
    void reloadClearsSelectionAndHistory();
    void directDeleteNeverPoolsAHeldWidget();
    void canvasSizeReachesThePage();

private:
    QList<O_OLvglData*> pasteAt(int x, int y, const QByteArray& text);
    QPoint centreOf(O_OLvglData* node) const;
    void dragFrame(O_OLvglData* node, QPoint by, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QStringList ids() const;

    // Made in init and deleted in cleanup, the window and the engine alike. The canvas is not
    // deleted by name, because it is created under the window's content item.
    QQuickWindow* window = nullptr;
    O_OLvglEngine* engine = nullptr;
    O_OLvglDropArea* canvas = nullptr;
};

void tst_O_OLvglEngine::initTestCase()
{
    O_OLvgl::instance();
}

void tst_O_OLvglEngine::init()
{
    engine = new O_OLvglEngine;
    window = new QQuickWindow;
    window->resize(800, 600);
    canvas = new O_OLvglDropArea(window->contentItem(), engine);
    // The canvas fills the window from its top left corner, so canvas, scene and window
    // coordinates agree. Tests use plain points such as (700, 500) for mouse events because of
    // this.
    canvas->setSize(QSizeF(800, 600));
    window->show();
    // Mouse events need a window that is on screen as far as the platform plugin is concerned, so
    // no test starts before the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_O_OLvglEngine::cleanup()
{
    // The engine goes first, while the canvas, which is the parent item of its page, still stands.
    delete engine;
    engine = nullptr;
    delete window;
    window = nullptr;
}

// Finds the new widgets by comparing the page before and after by pointer, because the paste
// call's result is not used here. The list follows page order and is empty when nothing was
// placed. Widgets of any kind are found, not only buttons.
QList<O_OLvglData*> tst_O_OLvglEngine::pasteAt(int x, int y, const QByteArray& text)
{
    const QList<O_OLvglData*> before = engine->currentPage->childDatas();
    // The engine takes short coordinates, so x and y must lie between -32768 and 32767 or the cast
    // changes them.
    engine->pasteWithJson(short(x), short(y), text);
    QList<O_OLvglData*> added;
    for (O_OLvglData* node : engine->currentPage->childDatas()) {
        if (!before.contains(node))
            added << node;
    }
    return added;
}

// Reads the frame as it stands now, in scene coordinates. Call it again after a move, since an
// earlier point does not follow the widget.
QPoint tst_O_OLvglEngine::centreOf(O_OLvglData* node) const
{
    QQuickItem* frame = node->dragBorder;
    return frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2)).toPoint();
}

void tst_O_OLvglEngine::dragFrame(O_OLvglData* node, QPoint by, Qt::KeyboardModifiers modifiers)
{
    // Starting at the centre keeps the press on the frame's body and away from the handles, which
    // would resize instead of move.
    dragBy(window, centreOf(node), by, modifiers);
}

// Lists only widgets of the Button kind, in page order. Image buttons are left out, although their
// ids also begin with "Button".
QStringList tst_O_OLvglEngine::ids() const
{
    QStringList list;
    for (O_OLvglData* node : engine->currentPage->children.value(O_OLvgl::Button))
        list << node->id;
    return list;
}

void tst_O_OLvglEngine::pressRules()
{
    // The buttons span x 0 to 120, 200 to 320 and 400 to 520, so each centre hits exactly one
    // widget.
    const QList<O_OLvglData*> nodes = pasteAt(0, 0, buttons({{0, 0}, {200, 0}, {400, 0}}));
    QCOMPARE(nodes.size(), 3);
    O_OLvglData* a = nodes.at(0);
    O_OLvglData* b = nodes.at(1);
    O_OLvglData* c = nodes.at(2);
    // A paste selects what it placed. Without this call the first plain press would hit a selected
    // widget and keep all three.
    engine->clearSelect();

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(a));
    QCOMPARE(engine->selection, QList<O_OLvglData*>{a});
    // The selection list and the frames' own flags are separate state that must agree, so both are
    // checked after a press.
    QVERIFY(a->dragBorder->selected);
    QVERIFY(!b->dragBorder->selected);

    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, centreOf(b));
    // A control press adds to the selection, and the list keeps the order of the presses.
    QCOMPARE(engine->selection, (QList<O_OLvglData*>{a, b}));
    QVERIFY(a->dragBorder->selected && b->dragBorder->selected);

    // A plain press on a selected widget keeps the whole selection.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(b));
    QCOMPARE(engine->selection, (QList<O_OLvglData*>{a, b}));

    // A plain press on a widget outside the selection replaces the whole selection, where the
    // press on b above left it alone.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(c));
    QCOMPARE(engine->selection, QList<O_OLvglData*>{c});
    QVERIFY(!a->dragBorder->selected && !b->dragBorder->selected);

    // A press on empty canvas clears.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(700, 500));
    QVERIFY(engine->selection.isEmpty());
    QVERIFY(!engine->currentBorder);
}

void tst_O_OLvglEngine::controlPressOnSelectedCarriesTheSelection()
{
    const QList<O_OLvglData*> nodes = pasteAt(10, 10, buttons({{0, 0}, {200, 0}}));
    QCOMPARE(engine->selection, nodes);
    O_OLvglDragBorder* frame = nodes.at(0)->dragBorder;
    // The drag starts after the press is delivered; its mime data is set at once.
    QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, centreOf(nodes.at(0)));
    // Read while the button is still down, before the release ends the press.
    const QVariantMap mime = O_OUiQuickDrag::mimeData(frame->dragAttached);
    QCOMPARE(mime.keys(), QStringList{"Lvgl"});
    // The drag carries the page text of both selected widgets, not only of the one under the
    // mouse.
    QCOMPARE(mime.value("Lvgl").toString().toUtf8(), O_OLvglData::toJsonPage(engine->selection));
    QCOMPARE(O_OUiQuickDrag::supportedActions(frame->dragAttached), int(Qt::CopyAction));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, centreOf(nodes.at(0)));
    // The control press did not take the pressed widget out of the selection, and the drag's data
    // left the page's own selection as it was.
    QCOMPARE(engine->selection.size(), 2);
}

void tst_O_OLvglEngine::groupDragIsOneMacroUndoneInOneStep()
{
    // The group is placed by its corner, so the buttons start at (100, 100) and (300, 150). Moving
    // by (30, 20) must give (130, 120) and (330, 170).
    const QList<O_OLvglData*> nodes = pasteAt(100, 100, buttons({{0, 0}, {200, 50}}));
    engine->clearSelect();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(nodes.at(0)));
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, centreOf(nodes.at(1)));
    // The paste is already on the stack. The count before the drag is then also the index of the
    // next command, which is how the macro is fetched below.
    const int before = engine->undoStack->count();
    dragFrame(nodes.at(0), QPoint(30, 20));
    QCOMPARE(geometryOf(nodes.at(0)->item), QRectF(130, 120, 120, 60));
    QCOMPARE(geometryOf(nodes.at(1)->item), QRectF(330, 170, 120, 60));
    QCOMPARE(engine->undoStack->count(), before + 1);
    const QUndoCommand* macro = engine->undoStack->command(before);
    QCOMPARE(macro->text(), QStringLiteral("allMouseReleased"));
    // The macro has one command per axis, not one per widget: two widgets moved both ways still
    // give two children, x before y.
    QCOMPARE(macro->childCount(), 2);
    auto* x = dynamic_cast<const O_OLvglXCommand*>(macro->child(0));
    auto* y = dynamic_cast<const O_OLvglYCommand*>(macro->child(1));
    // A child of another type makes the cast give null, so this must hold before the deltas are
    // read.
    QVERIFY(x && y);
    QCOMPARE(x->delta, short(30));
    QCOMPARE(y->delta, short(20));
    // The release ends the gesture, so no frame remains current.
    QVERIFY(!engine->currentBorder);

    engine->undo();
    QCOMPARE(geometryOf(nodes.at(0)->item), QRectF(100, 100, 120, 60));
    QCOMPARE(geometryOf(nodes.at(1)->item), QRectF(300, 150, 120, 60));
    engine->redo();
    QCOMPARE(geometryOf(nodes.at(0)->item), QRectF(130, 120, 120, 60));
    QCOMPARE(geometryOf(nodes.at(1)->item), QRectF(330, 170, 120, 60));
}

void tst_O_OLvglEngine::fractionalDragRecordsWholePixels()
{
    const QList<O_OLvglData*> nodes = pasteAt(100, 100, buttons({{0, 0}}));
    O_OLvglDragBorder* frame = nodes.first()->dragBorder;
    // Taken before the frame is moved, and used for both press and release. The mouse itself adds
    // no movement, so 10.6 is the whole distance.
    const QPoint at = centreOf(nodes.first());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    // What a drag by 10.6 pixels leaves: the frame followed by the engine.
    frame->setX(frame->x() + 10.6);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    const QUndoCommand* macro = engine->undoStack->command(engine->undoStack->count() - 1);
    // Only x changed, so there is no y command with a delta of zero.
    QCOMPARE(macro->childCount(), 1);
    // The distance is cut to a whole number, not rounded: 10.6 becomes 10, not 11.
    QCOMPARE(dynamic_cast<const O_OLvglXCommand*>(macro->child(0))->delta, short(10));
    engine->undo();
    // The item stood at 110.6 and undo takes back the recorded 10, which leaves 100.6. The
    // comparison is fuzzy because these fractions have no exact binary form.
    QVERIFY(qFuzzyCompare(nodes.first()->item->x(), 100.6));
}

void tst_O_OLvglEngine::pressWithoutMoveRecordsNothing()
{
    const QList<O_OLvglData*> nodes = pasteAt(100, 100, buttons({{0, 0}}));
    const int before = engine->undoStack->count();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(nodes.first()));
    // A click without movement must not push even an empty macro, or the user would have an undo
    // step that changes nothing.
    QCOMPARE(engine->undoStack->count(), before);
}

void tst_O_OLvglEngine::handleResizesTheGroup()
{
    const QList<O_OLvglData*> nodes = pasteAt(100, 100, buttons({{0, 0}, {0, 200}}));
    // The paste selected both; the bottom-right handle of the first resizes.
    O_OLvglDragBorder* frame = nodes.first()->dragBorder;
    QQuickItem* handle = frame->areas[O_OUiDragBorder::BottomRight];
    // Measured once, before the drag, since the handle moves along with the corner it resizes.
    const QPoint start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + QPoint(10, 5));
    // Moves are measured from the press and do not add up: (10, 5) and then (20, 10) grow the
    // widget by 20 by 10, from 120 by 60 to 140 by 70, not by 30 by 15.
    QTest::mouseMove(window, start + QPoint(20, 10));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(20, 10));
    QCOMPARE(nodes.at(0)->item->size(), QSizeF(140, 70));
    QCOMPARE(nodes.at(1)->item->size(), QSizeF(140, 70));
    const QUndoCommand* macro = engine->undoStack->command(engine->undoStack->count() - 1);
    // Dragging the bottom-right corner leaves the top-left one in place, so width and height are
    // recorded without x or y commands.
    QCOMPARE(macro->childCount(), 2);
    QVERIFY(dynamic_cast<const O_OLvglWCommand*>(macro->child(0)));
    QVERIFY(dynamic_cast<const O_OLvglHCommand*>(macro->child(1)));
    engine->undo();
    QCOMPARE(nodes.at(1)->item->size(), QSizeF(120, 60));
}

void tst_O_OLvglEngine::pastePlacement_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QList<QPointF>>("places");
    // The group's corner is the smallest x and smallest y, here (-5, 0). Moving it to (100, 100)
    // shifts everything by (105, 100), so (20, 30) lands on (125, 130).
    QTest::newRow("corner of the group lands on the point")
        << QByteArray(R"({"Button":[{"x":-5,"y":0,"w":10,"h":10},{"x":20,"y":30,"w":10,"h":10}]})") << QPoint(100, 100)
        << QList<QPointF>{{100, 100}, {125, 130}};
    // The smallest x comes from the second widget and the smallest y from the first, so the corner
    // (20, 10) belongs to neither. Moved to (0, 0), the widgets land on (30, 0) and (0, 50).
    QTest::newRow("corner from every widget")
        << QByteArray(R"({"Button":[{"x":50,"y":10},{"x":20,"y":60}]})") << QPoint(0, 0)
        << QList<QPointF>{{30, 0}, {0, 50}};
}

void tst_O_OLvglEngine::pastePlacement()
{
    QFETCH(QByteArray, text);
    QFETCH(QPoint, at);
    QFETCH(QList<QPointF>, places);
    const QList<O_OLvglData*> nodes = pasteAt(at.x(), at.y(), text);
    // Checked first, because the loop below reads both lists with one index.
    QCOMPARE(nodes.size(), places.size());
    for (int i = 0; i < nodes.size(); ++i) {
        QCOMPARE(nodes.at(i)->item->position(), places.at(i));
        // Marking placed the frame on its moved item.
        QCOMPARE(nodes.at(i)->dragBorder->position(), places.at(i));
    }
    QCOMPARE(engine->selection, nodes);
}

void tst_O_OLvglEngine::toolBarPastePlacesCopiesAtFiftyFifty()
{
    const QList<O_OLvglData*> nodes = pasteAt(100, 50, buttons({{0, 0}, {200, 30}}));
    QCOMPARE(ids(), (QStringList{"Button1", "Button2"}));
    // Set up after the first paste, so it holds only signals from the copy and the second paste.
    QSignalSpy selected(engine, &O_OLvglEngine::dataSelectedChanged);
    engine->copy();
    engine->pasteWithClipboard(short(50), short(50));
    QCOMPARE(engine->currentPage->children.value(O_OLvgl::Button).size(), 4);
    // Pasted widgets are added after the existing ones of their kind, so everything from index 2
    // on is a copy.
    const QList<O_OLvglData*> copies = engine->currentPage->children.value(O_OLvgl::Button).mid(2);
    QCOMPARE(copies.at(0)->item->position(), QPointF(50, 50));
    // The originals stand at (100, 50) and (300, 80). Moving their corner to (50, 50) shifts both
    // by -50 in x only, which gives (250, 80) for the second.
    QCOMPARE(copies.at(1)->item->position(), QPointF(250, 80));
    // Copies get ids of their own: the first free ones.
    QCOMPARE(ids(), (QStringList{"Button1", "Button2", "Button3", "Button4"}));
    QCOMPARE(engine->selection, copies);
    QVERIFY(!selected.isEmpty());
    // With two widgets selected there is no single frame to report, so the last signal carries
    // null.
    QCOMPARE(selected.last().at(0).value<O_OLvglDragBorder*>(), nullptr);
    QVERIFY(!nodes.at(0)->dragBorder->selected);
}

void tst_O_OLvglEngine::dropPastesAtTheDropPoint()
{
    // The drop point has fractions and the engine takes whole numbers: (120.9, 40.2) is cut to
    // (120, 40), not rounded to 121.
    canvas->pasteWithJson(QPointF(120.9, 40.2), QByteArray(R"({"ImageButton":[{"h":100,"id":"","w":100,"x":0,"y":0,"z":0}]})"));
    const QList<O_OLvglData*> images = engine->currentPage->children.value(O_OLvgl::ImageButton);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first()->id, QStringLiteral("Button1"));
    QCOMPARE(geometryOf(images.first()->item), QRectF(120, 40, 100, 100));
    QCOMPARE(engine->selection, images);
    engine->undo();
    QVERIFY(!images.first()->item->isVisible());
    // Undo takes the widget out of the page but does not destroy it. The list copied earlier still
    // holds a valid pointer, which the line above relies on.
    QVERIFY(engine->currentPage->children.value(O_OLvgl::ImageButton).isEmpty());
}

void tst_O_OLvglEngine::unusableTextPastesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    // The rows cover text that does not parse, a top level that is no object, an object without
    // widgets, and one whose only kind is not accepted. All four must end in the same message.
    QTest::newRow("not JSON") << QByteArray("{");
    QTest::newRow("array") << QByteArray(R"([{"Button":[{}]}])");
    QTest::newRow("no widgets") << QByteArray("{}");
    QTest::newRow("only kinds the page text does not carry") << QByteArray(R"({"Slider":[{}]})");
}

void tst_O_OLvglEngine::unusableTextPastesNothing()
{
    QFETCH(QByteArray, text);
    const int commands = engine->undoStack->count();
    // Comparing the whole design as text also catches a widget that was added without a command.
    const QByteArray before = engine->root->toJson();
    QSignalSpy said(engine, &O_OLvglEngine::message);
    engine->pasteWithJson(short(10), short(10), text);
    QCOMPARE(engine->undoStack->count(), commands);
    QCOMPARE(engine->root->toJson(), before);
    // Nothing appears, so the user is told why.
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.first().first().toString(), QStringLiteral("Nothing placed: a design keeps only buttons and image buttons"));
}

void tst_O_OLvglEngine::deleteAndUndoKeepOrder()
{
    pasteAt(0, 0, buttons({{0, 0}, {150, 0}, {300, 0}, {450, 0}}));
    const QByteArray design = engine->root->toJson();
    const QList<O_OLvglData*> all = engine->currentPage->children.value(O_OLvgl::Button);
    engine->clearSelect();
    // The second and fourth are chosen because they are not neighbours. If undo simply appended
    // them, the order would be Button1, Button3, Button2, Button4 and the test would fail.
    engine->select({all.at(1), all.at(3)}, true);
    engine->deleted();
    QCOMPARE(ids(), (QStringList{"Button1", "Button3"}));
    QVERIFY(engine->selection.isEmpty());
    QVERIFY(!all.at(1)->item->isVisible());
    QVERIFY(!all.at(1)->dragBorder->isVisible());
    QSignalSpy selected(engine, &O_OLvglEngine::dataSelectedChanged);
    engine->undo();
    // Compares pointers, so undo must bring back the same widgets at their old indexes, not equal
    // new ones.
    QCOMPARE(engine->currentPage->children.value(O_OLvgl::Button), all);
    QCOMPARE(engine->root->toJson(), design);
    // Undo also selects what it restored, and only that.
    QCOMPARE(engine->selection, (QList<O_OLvglData*>{all.at(1), all.at(3)}));
    QVERIFY(!all.at(0)->dragBorder->selected);
    QCOMPARE(selected.last().at(0).value<O_OLvglDragBorder*>(), nullptr);
    engine->redo();
    QCOMPARE(ids(), (QStringList{"Button1", "Button3"}));
}

void tst_O_OLvglEngine::undoOfPasteHidesAndRedoSelects()
{
    const QList<O_OLvglData*> nodes = pasteAt(0, 0, buttons({{0, 0}, {200, 0}}));
    engine->undo();
    QVERIFY(engine->selection.isEmpty());
    QVERIFY(engine->currentPage->children.value(O_OLvgl::Button).isEmpty());
    // The kind keeps its empty list after its last widget has gone. The size is the design's own
    // 800 by 480, not the 800 by 600 of the canvas.
    QCOMPARE(engine->root->toJson(), QByteArray(R"({"size":[800,480],"ui":[{"Button":[]}],"version":"1.0.0"})"));
    engine->redo();
    QCOMPARE(engine->selection, nodes);
    QCOMPARE(engine->currentPage->children.value(O_OLvgl::Button), nodes);
}

void tst_O_OLvglEngine::rubberBandSkipsHiddenWidgets()
{
    const QList<O_OLvglData*> nodes = pasteAt(100, 100, buttons({{0, 0}, {200, 0}, {0, 200}}));
    engine->clearSelect();
    engine->select({nodes.at(1)}, true);
    engine->deleted();
    // From empty canvas over all three; the band's edge touches the third.
    const QPoint start(50, 50);
    // The band ends at y 300, exactly the top edge of the third button, so touching is enough to
    // be selected. The second lies in its path but was deleted, and must stay out.
    const QPoint end(400, 300);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, QPoint(200, 200));
    QTest::mouseMove(window, end);
    QVERIFY(canvas->selectRect->isVisible());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    QCOMPARE(engine->selection, (QList<O_OLvglData*>{nodes.at(0), nodes.at(2)}));
    QVERIFY(!canvas->selectRect->isVisible());
}

void tst_O_OLvglEngine::lineBandSelectsNothing()
{
    const QList<O_OLvglData*> nodes = pasteAt(100, 100, buttons({{0, 0}}));
    QCOMPARE(engine->selection, nodes);
    // The line at y 130 runs through the middle of the button, which spans y 100 to 160. A band
    // without height still selects nothing, and the press has cleared the selection left by the
    // paste.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 130));
    QTest::mouseMove(window, QPoint(300, 130));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 130));
    QVERIFY(engine->selection.isEmpty());
}

void tst_O_OLvglEngine::droppedCommandReleasesHiddenWidgets()
{
    const QList<O_OLvglData*> pasted = pasteAt(0, 0, buttons({{0, 0}}));
    O_OLvglData* node = pasted.first();
    // The paste command counts as one holder for as long as it is on the stack, done or undone.
    QCOMPARE(node->holders, 1);
    engine->undo();
    // The undone paste can still be redone, so its widget must not be given to anyone else yet.
    QVERIFY(!O_OLvglData::isPooled(node));
    // A new step drops the undone paste: nothing can bring the widget back.
    pasteAt(0, 0, buttons({{300, 0}}));
    QVERIFY(O_OLvglData::isPooled(node));
    QCOMPARE(node->holders, 0);
}

void tst_O_OLvglEngine::reloadClearsSelectionAndHistory()
{
    const QList<O_OLvglData*> nodes = pasteAt(0, 0, buttons({{0, 0}, {200, 0}}));
    engine->clearSelect();
    engine->select({nodes.at(0)}, true);
    engine->deleted();
    engine->select({nodes.at(1)}, true);
    QSignalSpy pages(engine, &O_OLvglEngine::pageChanged);
    QString error;
    QVERIFY(!engine->load("[{", &error));
    // Text that fails to load leaves the history alone: the paste and the delete are both still
    // there, while selecting recorded nothing.
    QCOMPARE(engine->undoStack->count(), 2);
    QVERIFY(engine->load(R"({"size":[800,480],"ui":[{"Button":[{"h":60,"id":"Z","w":120,"x":5,"y":5,"z":0}]}],"version":"1.0.0"})"));
    QCOMPARE(pages.count(), 1);
    QCOMPARE(engine->undoStack->count(), 0);
    QVERIFY(engine->selection.isEmpty());
    for (O_OLvglData* node : nodes) {
        // The load may take freed widgets from the pool for the new design, so an old pointer may
        // now be a live widget. Either place is right, as long as no command holds it.
        QVERIFY(O_OLvglData::isPooled(node) || engine->inDesign(node));
        QCOMPARE(node->holders, 0);
    }
    QCOMPARE(ids(), QStringList{"Z"});
    // The load brings a new page, which must be put on the same canvas again to be seen and
    // pressed.
    QCOMPARE(engine->currentPage->item->parentItem(), canvas);
    // The loaded widget is live: it can be pressed and moved.
    O_OLvglData* loaded = engine->currentPage->children.value(O_OLvgl::Button).first();
    dragFrame(loaded, QPoint(10, 0));
    QCOMPARE(loaded->item->x(), 15.0);
}

void tst_O_OLvglEngine::directDeleteNeverPoolsAHeldWidget()
{
    const QList<O_OLvglData*> nodes = pasteAt(0, 0, buttons({{0, 0}}));
    O_OLvglData* held = nodes.first();
    // This form takes a list of widgets and, unlike the one without arguments, leaves no command
    // behind that would hold them.
    engine->deleted(nodes);
    // The paste's command still holds it: out of the page and the selection,
    // hidden, but not handed out again by the pool.
    QVERIFY(!O_OLvglData::isPooled(held));
    QVERIFY(engine->selection.isEmpty());
    QVERIFY(!engine->inDesign(held));
    QVERIFY(!held->item->isVisible());
    // A free widget goes to the pool at once.
    O_OLvglData* free = addWidget(engine->currentPage, O_OLvgl::Button, QStringLiteral("F"), QRectF(0, 0, 10, 10));
    engine->deleted({free});
    QVERIFY(O_OLvglData::isPooled(free));
    // Dropping the history lets the held one go too.
    engine->undoStack->clear();
    QVERIFY(O_OLvglData::isPooled(held));
}

void tst_O_OLvglEngine::canvasSizeReachesThePage()
{
    QQuickItem* page = engine->currentPage->item;
    QCOMPARE(page->parentItem(), canvas);
    QCOMPARE(page->size(), QSizeF(800, 600));
    canvas->setWidth(640);
    // Width and height are set one at a time, so the page has to follow each change by itself.
    canvas->setHeight(360);
    QCOMPARE(page->size(), QSizeF(640, 360));
}

QTEST_MAIN(tst_O_OLvglEngine)
#include "tst_o_olvglengine.moc"
