// The QML designer's window as a user meets it: key presses through the
// window, the tool bar's buttons and their tint, the object tree's rows, the
// property table's texts, the signal editor and the run window.
#include "ItemFind.h"
#include "KTry.h"
#include "O_OButtonTextImage.h"
#include "O_OQTableModel.h"
#include "O_OQmlAttributeTable.h"
#include "O_OQmlAttributeTableItem.h"
#include "O_OQmlData.h"
#include "O_OQmlDesigner.h"
#include "O_OQmlDragBorder.h"
#include "O_OQmlDragList.h"
#include "O_OQmlDragListItem.h"
#include "O_OQmlDropArea.h"
#include "O_OQmlEngine.h"
#include "O_OQmlShow.h"
#include "O_OQmlSignalSlot.h"
#include "O_OQmlToolBar.h"
#include "O_OQmlToolBarItem.h"
#include "O_OQmlTree.h"
#include "O_OQmlTreeItem.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OUiQuickDrag.h"
#include "O_OUiShowScene.h"
#include "O_OUiToolBar.h"
#include "Ui.h"
#include "QTableModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QScreen>
#include <QUndoStack>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QTest>
#include <QPointer>

namespace {

// Builds the QML text of one rectangle. The children go in with the last arg call, so a percent
// sign inside them is not taken for a place marker, and they must end in a newline because the
// closing brace follows them at once. The text has no x or y, so a paste puts the rectangle
// exactly at the paste point.
QString rectangle(int w, int h, const QString& children = QString())
{
    return QStringLiteral("import QtQuick 2.15\nRectangle {\nwidth: %1\nheight: %2\n%3}\n").arg(w).arg(h).arg(children);
}

// Packs QML texts into the JSON array of strings that the engine's paste reads. The same form
// serves for the clipboard, where each entry is one top-level item.
QByteArray array(const QStringList& texts)
{
    QJsonArray json;
    for (const QString& text : texts)
        json.append(text);
    return QJsonDocument(json).toJson();
}

using TestSupport::itemsOf;

} // namespace

// The cases share one window. The design is emptied between them, but windows opened from it, the
// signal editor and the run window, stay in the designer's fields from one case to the next. Qt
// Test runs the slots in the order they are declared, and some cases depend on that order.
class tst_O_OQmlDesigner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void layoutOfTheWindow();
    void paletteRows();
    void shortcuts_data();
    void shortcuts();
    void deleteKeys_data();
    void deleteKeys();
    void pasteButtonAtOriginControlVAtMouse();
    void toolBarButtons();
    void undoIconTint();
    void treeRowsInPreOrder();
    void attributeTableTexts_data();
    void attributeTableTexts();
    void attributeTableCells();
    // Expects that no case before it has opened the signal editor, so a case that presses that
    // button must be declared after this one.
    void signalEditor();
    void runWindowReplacesScene();
    void componentWholeThroughSaveReopenAndRun();
    // Must stay the last case: it ends with the canvas and the tree taken out of the shared
    // window, so button presses and canvas positions would no longer work for a case after it.
    void laterDesignersTakeOverTheCanvas();

private:
    QList<O_OQmlData*> pasteAt(int x, int y, const QStringList& texts);
    O_OQmlToolBarItem* button(int list, int index);
    void press(O_OQmlToolBarItem* item);

    // Made in initTestCase and deleted in cleanupTestCase; it is the one designer that all cases
    // but the last work on alone.
    O_OQmlDesigner* window = nullptr;
    // Borrowed from the window and not deleted here, since the same engine serves every designer
    // window of the process.
    O_OQmlEngine* engine = nullptr;
};

// Waits for exposure and then for activation, so that the mouse and key events of the cases reach
// a window that is on screen and has the focus.
void tst_O_OQmlDesigner::initTestCase()
{
    window = new O_OQmlDesigner;
    engine = window->engine;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Runs before every case and every data row, and componentWholeThroughSaveReopenAndRun also calls
// it halfway to empty the design.
void tst_O_OQmlDesigner::init()
{
    // Every case starts from an empty design with no history.
    engine->clearSelect();
    // The history goes before the nodes are detached: its steps hold nodes, and an undo after this
    // point would bring back parts of an earlier case.
    engine->clearHistory();
    for (O_OQmlData* node : engine->root->childDatas())
        node->setTheParent(nullptr);
    // Pastes go into uiRoot, so it has to point at the root again before refresh shows the scope.
    engine->uiRoot = engine->root;
    engine->refresh();
}

void tst_O_OQmlDesigner::cleanupTestCase()
{
    delete window;
}

// Returns just the nodes this paste added, relying on new children being appended: with two
// children before and four after, mid(2) gives the last two. A refused paste gives an empty list,
// which is why callers read it with value(0) or check its size. The short casts keep 16 bits of
// each coordinate.
QList<O_OQmlData*> tst_O_OQmlDesigner::pasteAt(int x, int y, const QStringList& texts)
{
    const int before = engine->uiRoot->childDatas().size();
    engine->pasteWithJson(short(x), short(y), array(texts));
    return engine->uiRoot->childDatas().mid(before);
}

// Finds a tool bar button by its list and its own index. List 0 holds the layout tools, the signal
// editor and Run; list 1 holds the edit buttons from Undo to Delete. Gives null when the list or
// the item is not there, so a caller that is not sure of the button checks it before use.
O_OQmlToolBarItem* tst_O_OQmlDesigner::button(int list, int index)
{
    const QList<QQuickListView*> lists = itemsOf<QQuickListView>(window->toolBar);
    if (list >= lists.size())
        return nullptr;
    // Matched by the item's index and not by its place in the search result, as the order in which
    // a list view keeps its items need not be the order of its rows.
    for (O_OQmlToolBarItem* item : itemsOf<O_OQmlToolBarItem>(lists.at(list))) {
        if (item->index() == index)
            return item;
    }
    return nullptr;
}

// Clicks with real mouse events in window coordinates. The point is centred across the item but
// only a third of the way down: in an item 60 high that is y = 20. The item must not be null.
void tst_O_OQmlDesigner::press(O_OQmlToolBarItem* item)
{
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 3)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
}

// Pins the default geometry. Across, 1280 is 160 for the palette, 800 for the canvas and 320 for
// the right-hand panels. Down, 720 less the 60 of the tool bar leaves 660, which the tree and the
// property table halve into 330 each; hence the table starts at x = 960 and y = 60 + 330 = 390.
void tst_O_OQmlDesigner::layoutOfTheWindow()
{
    QCOMPARE(window->size(), QSize(1280, 720));
    QCOMPARE(window->title(), QStringLiteral("触摸屏组态软件 (QML)"));
    QCOMPARE(window->toolBar->height(), 60.0);
    QCOMPARE(window->toolBar->width(), 1280.0);
    QQuickItem* canvas = engine->dropArea;
    const QPointF canvasAt = canvas->mapToScene(QPointF(0, 0));
    QCOMPARE(canvasAt, QPointF(160, 60));
    QCOMPARE(canvas->size(), QSizeF(1280 - 160 - 320, 660));
    QCOMPARE(engine->tree->size(), QSizeF(320, 330));
    QCOMPARE(window->attributeTable->size(), QSizeF(320, 330));
    QCOMPARE(window->attributeTable->mapToScene(QPointF(0, 0)), QPointF(960, 390));
}

// Of the ten palette rows the first two carry a sample that can be dragged; the other eight are
// blank fillers and must offer nothing to grab.
void tst_O_OQmlDesigner::paletteRows()
{
    auto* palette = window->contentItem()->findChild<O_OQmlDragList*>();
    QVERIFY(palette && palette->listView);
    QCOMPARE(palette->listView->count(), 10);
    QMap<int, O_OQmlDragListItem*> entries;
    // The rows' items appear as the view builds them, so the search is repeated. The map is
    // cleared on each try, or it could keep pointers to items the view has since dropped.
    KTRY_VERIFY((entries.clear(), [&] {
        for (O_OQmlDragListItem* item : itemsOf<O_OQmlDragListItem>(palette->listView))
            entries.insert(item->index(), item);
        return entries.size() == 10;
    }()));
    QCOMPARE(entries[0]->uiType, int(Ui::Text));
    QCOMPARE(entries[1]->uiType, int(Ui::Button));
    QCOMPARE(entries[0]->text->text(), QStringLiteral("Text"));
    QCOMPARE(entries[1]->text->text(), QStringLiteral("Button"));
    // Each row takes a tenth of the view, so all ten fit at once. A list view builds items only
    // for rows in or near its visible part, and the wait above needs all ten.
    QCOMPARE(entries[0]->height(), palette->listView->height() / 10);
    // The drag carries the same JSON array a paste reads, under the key QtItem. It is parsed
    // before the comparison, so the spacing of the JSON does not matter, while the QML text inside
    // must match to the letter.
    const QString json = O_OUiQuickDrag::mimeData(entries[0]->dragAttached).value("QtItem").toString();
    QCOMPARE(QJsonDocument::fromJson(json.toUtf8()).array(),
             QJsonArray{QStringLiteral("import QtQuick 2.15\nText{\ntext:'Text'\n}")});
    QCOMPARE(O_OUiQuickDrag::dragType(entries[1]->dragAttached), int(O_OUiQuickDrag::Automatic));
    QCOMPARE(O_OUiQuickDrag::supportedActions(entries[1]->dragAttached), int(Qt::CopyAction));
    // A blank row has type -1 and neither a mouse area nor a drag object, so a press on it cannot
    // start a drag.
    for (int row = 2; row < 10; ++row) {
        QCOMPARE(entries[row]->uiType, -1);
        QVERIFY(entries[row]->text->text().isEmpty());
        QVERIFY(!entries[row]->mouseArea && !entries[row]->dragAttached);
    }
    // The pictures are the grabs of the samples, taken inside the designer's
    // own window: no other window is ever shown for them.
    KTRY_COMPARE(entries[1]->image->status(), QQuickImageBase::Ready);
    // Ready alone would not show that a picture was really taken; a size that is not empty does.
    QVERIFY(!entries[1]->image->sourceSize().isEmpty());
    for (QWindow* other : QGuiApplication::topLevelWindows())
        QVERIFY2(other == window || !other->isVisible(), qPrintable(other->title()));
}

// Key and modifiers travel as plain ints and are cast back in the case. The last two columns are
// the undo stack's index, the number of steps now in effect, before and after the key.
void tst_O_OQmlDesigner::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("indexBefore");
    QTest::addColumn<int>("indexAfter");
    // Two undoable pastes: the stack stands at 2, or at 1 after an undo.
    QTest::newRow("Ctrl+Z undoes") << int(Qt::Key_Z) << int(Qt::ControlModifier) << 2 << 1;
    QTest::newRow("Ctrl+Shift+Z redoes") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << 1 << 2;
    QTest::newRow("Ctrl+Y redoes") << int(Qt::Key_Y) << int(Qt::ControlModifier) << 1 << 2;
    // Starts at 1 of 2 so that a wrong undo, giving 0, and a wrong redo, giving 2, would both
    // show.
    QTest::newRow("Ctrl+B does nothing") << int(Qt::Key_B) << int(Qt::ControlModifier) << 1 << 1;
}

// Watches the stack's index and not its count: undoing one of two pastes moves the index from 2 to
// 1, while the count stays 2 until a new step is pushed.
void tst_O_OQmlDesigner::shortcuts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, indexBefore);
    QFETCH(int, indexAfter);
    pasteAt(10, 10, {rectangle(40, 40)});
    pasteAt(100, 10, {rectangle(40, 40)});
    if (indexBefore == 1)
        engine->undo();
    QCOMPARE(engine->undoStack->index(), indexBefore);
    QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(engine->undoStack->index(), indexAfter);
    // Ctrl+A selects every item of the scope.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    // Compared with the children present now, so it holds for rows that end with one paste in
    // effect as well as for the one that ends with two.
    QCOMPARE(engine->selectedDatas.size(), engine->uiRoot->childDatas().size());
}

void tst_O_OQmlDesigner::deleteKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
}

void tst_O_OQmlDesigner::deleteKeys()
{
    QFETCH(int, key);
    const QList<O_OQmlData*> nodes = pasteAt(10, 10, {rectangle(40, 40), rectangle(30, 30)});
    // A paste leaves what it added selected, so the key has something to delete without a select
    // call in between.
    QCOMPARE(engine->selectedDatas, nodes);
    QTest::keyClick(window, Qt::Key(key));
    QVERIFY(engine->uiRoot->childDatas().isEmpty());
    // Other keys without Control pass on; any key with Control is taken.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    // The filter is called directly because its return value is the point: false lets the event go
    // on to the items, true keeps it from them.
    QVERIFY(!window->eventFilter(window->contentItem(), &other));
    QKeyEvent withControl(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(window->eventFilter(window->contentItem(), &withControl));
}

// The two ways to paste differ in where the item lands: the button has no useful mouse position
// and uses the origin, the key uses the place under the mouse.
void tst_O_OQmlDesigner::pasteButtonAtOriginControlVAtMouse()
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(array({rectangle(20, 20)})));
    // Index 4 of the edit list is Paste. The clipboard has to be filled before this press.
    press(button(1, 4));
    QCOMPARE(engine->uiRoot->childDatas().size(), 1);
    QCOMPARE(engine->uiRoot->childDatas().last()->item->position(), QPointF(0, 0));
    const QPoint canvasPoint(200, 150);
    // The move comes before the key, since the paste point is taken from the mouse. Canvas point
    // (200, 150) is window point (360, 210), the canvas starting at (160, 60).
    QTest::mouseMove(window, engine->dropArea->mapToScene(canvasPoint).toPoint());
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(engine->uiRoot->childDatas().size(), 2);
    QCOMPARE(engine->uiRoot->childDatas().last()->item->position(), QPointF(canvasPoint));
    // Ctrl+C copies the selection (the pasted item), Ctrl+X cuts it.
    QTest::keyClick(window, Qt::Key_X, Qt::ControlModifier);
    // One of two items is left: the second paste had moved the selection to its own item, so the
    // cut takes that one and spares the first.
    QCOMPARE(engine->uiRoot->childDatas().size(), 1);
    QCOMPARE(QJsonDocument::fromJson(QGuiApplication::clipboard()->text().toUtf8()).array().size(), 1);
}

// The two lists below fix the button order that the other cases rely on by number: in list 0, 6 is
// SignalSlot and 7 is Run; in list 1, 0 is Undo, 1 Redo, 4 Paste and 5 Delete. Whoever adds or
// moves a button must change those calls too.
void tst_O_OQmlDesigner::toolBarButtons()
{
    const QStringList layoutTexts{"RowLayout", "ColumnLayout", "GridLayout", "HorizontalSpliter",
                                  "VerticalSpliter", "BreakLayout", "SignalSlot", "Run"};
    const QStringList editTexts{"Undo", "Redo", "Copy", "Cut", "Paste", "Delete"};
    for (int i = 0; i < layoutTexts.size(); ++i) {
        O_OQmlToolBarItem* item = button(0, i);
        QVERIFY2(item, qPrintable(layoutTexts.at(i)));
        QCOMPARE(O_OUiToolBar::plain(item->button->text->text()), layoutTexts.at(i));
        // A long word wraps whole in the square button instead of ending in "…".
        KTRY_VERIFY2(!item->button->text->truncated(), qPrintable(layoutTexts.at(i)));
        QCOMPARE(item->width(), item->height());
        QVERIFY(item->button->image->source().toString().startsWith("qrc:/"));
    }
    QCOMPARE(button(0, 0)->button->image->source(), QUrl("qrc:/imagesDesigner/mac/edithlayout.png"));
    QCOMPARE(button(0, 7)->button->image->source(), QUrl("qrc:/QtKorvane/QtKorvane/forceRun.png"));
    // The designer's own icons are in the resources.
    for (const char* name : {"edithlayout", "editvlayout", "editgrid", "edithlayoutsplit", "editvlayoutsplit",
                             "editbreaklayout", "signalslottool"})
        QVERIFY2(QFile::exists(QStringLiteral(":/imagesDesigner/mac/%1.png").arg(name)), name);
    for (int i = 0; i < editTexts.size(); ++i)
        QCOMPARE(button(1, i)->button->text->text(), editTexts.at(i));
    QCOMPARE(window->toolBar->folderButton->text->text(), QStringLiteral("uiFile"));
    // The delete button acts on press.
    pasteAt(10, 10, {rectangle(40, 40)});
    press(button(1, 5));
    QVERIFY(engine->uiRoot->childDatas().isEmpty());
}

// Gray marks a button with nothing to do, transparent means no tint, so the icon shows its own
// colours. Starts with both gray because init has cleared the history, then follows one paste
// through undo and redo.
void tst_O_OQmlDesigner::undoIconTint()
{
    // Both images are fetched once and kept: the tint has to change on the existing buttons as the
    // stack moves.
    QQuickColorImage* undo = button(1, 0)->button->image;
    QQuickColorImage* redo = button(1, 1)->button->image;
    const QColor gray(0x80, 0x80, 0x80);
    QCOMPARE(undo->color(), gray);
    QCOMPARE(redo->color(), gray);
    pasteAt(10, 10, {rectangle(40, 40)});
    QCOMPARE(undo->color(), QColor(Qt::transparent));
    press(button(1, 0));
    QCOMPARE(undo->color(), gray);
    QCOMPARE(redo->color(), QColor(Qt::transparent));
    press(button(1, 1));
    QCOMPARE(redo->color(), gray);
    QCOMPARE(engine->uiRoot->childDatas().size(), 1);
}

// A node's row comes before its children's, and these before its next sibling: root 0, first
// rectangle 1, the Text inside it 2, second rectangle 3.
void tst_O_OQmlDesigner::treeRowsInPreOrder()
{
    pasteAt(10, 10, {rectangle(100, 100, QStringLiteral("Text {\ntext: 'a'\n}\n")), rectangle(30, 30)});
    QQuickListView* view = engine->tree->listView;
    KTRY_COMPARE(view->count(), 4);
    const QList<O_OQmlData*> order{engine->root, engine->root->childDatas()[0],
                                   engine->root->childDatas()[0]->childDatas()[0], engine->root->childDatas()[1]};
    for (int row = 0; row < order.size(); ++row)
        QCOMPARE(order[row]->treeRow, row);
    // The root has depth 0, so the Text two levels down has depth 2. The label is indented by two
    // spaces for each level, four for this row.
    QCOMPARE(order[2]->treeDepth, 2);
    QMap<int, O_OQmlTreeItem*> rows;
    KTRY_VERIFY((rows.clear(), [&] {
        for (O_OQmlTreeItem* item : itemsOf<O_OQmlTreeItem>(view))
            rows.insert(item->index(), item);
        return rows.size() >= 4;
    }()));
    KTRY_COMPARE(rows[0]->text->text(), QStringLiteral("Item"));
    QCOMPARE(rows[0]->text2->text(), QStringLiteral("kv_rootItem"));
    QCOMPARE(rows[1]->text->text(), QStringLiteral("  Rectangle"));
    QCOMPARE(rows[1]->text2->text(), order[1]->id);
    QCOMPARE(rows[2]->text->text(), QStringLiteral("    Text"));
    QCOMPARE(rows[3]->text->text(), QStringLiteral("  Rectangle"));
    QCOMPARE(rows[1]->height(), 30.0);
    // The id text sits in a cell of its own, its parent item, and it is that cell which takes a
    // third of the row.
    QQuickItem* idCell = rows[1]->text2->parentItem();
    QCOMPARE(idCell->width(), rows[1]->width() / 3);
}

// The texts belong to table rows 1 to 5 in order. The rectangle supplies four of them: x and y are
// the first two, width and height the last two.
void tst_O_OQmlDesigner::attributeTableTexts_data()
{
    QTest::addColumn<QRectF>("geometry");
    QTest::addColumn<QStringList>("texts");
    // Rounded to two decimals with trailing zeros dropped: 33.333333 becomes 33.33, but 7 stays 7
    // and not 7.00.
    QTest::newRow("two decimals at most") << QRectF(12.5, 7, 100, 33.333333)
                                          << QStringList{"12.5", "7", "0", "100", "33.33"};
    // Noise from dragging must not show: -0.001 rounds to 0 without a minus sign and 3.999 to 4,
    // while 39.9375 gives 39.94.
    QTest::newRow("a dragged fraction") << QRectF(-0.001, 3.999, 39.9375, 20.126)
                                        << QStringList{"0", "4", "0", "39.94", "20.13"};
    // Guards against exponent form: a number format with six significant digits would turn this x
    // into 2.34568e+06.
    QTest::newRow("large x") << QRectF(2345678, 0, 1, 2) << QStringList{"2345678", "0", "0", "1", "2"};
}

void tst_O_OQmlDesigner::attributeTableTexts()
{
    QFETCH(QRectF, geometry);
    QFETCH(QStringList, texts);
    O_OQmlData* node = pasteAt(0, 0, {rectangle(40, 40)}).value(0);
    // The third text expected is 0 in each data row although the item's z is 5 here, so the table
    // is not showing this value of the item.
    node->item->setZ(5);
    O_OQmlDragBorder* frame = node->dragBorder;
    // The geometry is set on the frame, as a drag would do it, and not on the item.
    frame->setX(geometry.x());
    frame->setY(geometry.y());
    frame->setWidth(geometry.width());
    frame->setHeight(geometry.height());
    // Selecting anew makes the table read the node again, so the texts compared are those of the
    // new geometry.
    engine->clearSelect();
    engine->select({node}, true);
    O_OQTableModel* model = window->attributeTable->model;
    QCOMPARE(model->data(0, 1).toString(), node->id);
    for (int row = 1; row < 6; ++row)
        QCOMPARE(model->data(row, 1).toString(), texts.at(row - 1));
    // Two selected: the values are emptied.
    O_OQmlData* other = pasteAt(300, 0, {rectangle(40, 40)}).value(0);
    engine->select({node, other}, true);
    for (int row = 0; row < 6; ++row)
        QVERIFY(model->data(row, 1).toString().isEmpty());
    // Only the value column is emptied; the captions in column 0 stay.
    QCOMPARE(model->data(4, 0).toString(), QStringLiteral("width:"));
}

void tst_O_OQmlDesigner::attributeTableCells()
{
    O_OQmlData* node = pasteAt(25, 35, {rectangle(40, 40)}).value(0);
    QQuickItem* table = window->attributeTable;
    QList<O_OQmlAttributeTableItem*> cells;
    // Six rows of two columns make 12 cells. The list is fetched anew on each try, so it ends up
    // holding the items of the try that passed.
    KTRY_VERIFY2((cells = itemsOf<O_OQmlAttributeTableItem>(table)).size() == 12,
                 qPrintable(QString::number(cells.size())));
    for (O_OQmlAttributeTableItem* cell : cells) {
        QCOMPARE(cell->height(), 30.0);
        // The columns share the table's width as one third and two thirds, since dividing by 1.5
        // is taking two thirds: of 320, about 106.7 and 213.3.
        QCOMPARE(cell->width(), cell->column == 0 ? table->width() / 3 : table->width() / 1.5);
        if (cell->column == 1 && cell->row == 1)
            KTRY_COMPARE(cell->text->text(), QStringLiteral("25"));
        if (cell->column == 1 && cell->row == 0)
            KTRY_COMPARE(cell->text->text(), node->id);
        if (cell->column == 0 && cell->row == 5)
            QCOMPARE(cell->text->text(), QStringLiteral("height:"));
    }
}

void tst_O_OQmlDesigner::signalEditor()
{
    // The editor is made at the first press of its button, and the second press further down must
    // find the same window and not make another.
    QVERIFY(!window->signalSlot);
    press(button(0, 6));
    O_OQmlSignalSlot* editor = window->signalSlot;
    QVERIFY(editor);
    KTRY_VERIFY(editor->isVisible());
    press(button(0, 6));
    QCOMPARE(window->signalSlot, editor);
    QCOMPARE(editor->title(), QStringLiteral("信号连接"));
    const QSize screen = editor->screen()->size();
    // Half the screen's width and three quarters of its height, cut to whole pixels: 960 by 810 on
    // a screen of 1920 by 1080.
    QCOMPARE(editor->size(), QSize(int(screen.width() * 0.5), int(screen.height() * 3 * 0.25)));
    // With no node chosen yet the table has ten rows; after a selection the count follows the
    // node's handlers.
    QCOMPARE(editor->model->rowCount(), 10);
    // One Connections object with three functions: the rows are counted by function, not by
    // Connections object, so this gives three.
    const QString three = QStringLiteral("Connections {\ntarget: x\nfunction onA() {\na()\n}\nfunction onB() {\nb()\n}\n"
                                         "function onC() {\nc()\n}\n}\n");
    const QList<O_OQmlData*> nodes = pasteAt(10, 10, {rectangle(40, 40, three), rectangle(40, 40)});
    // The paste has left both nodes selected, and the editor lists the handlers of a single
    // selected node.
    engine->clearSelect();
    engine->select({nodes[0]}, true);
    QCOMPARE(editor->model->rowCount(), 3);
    // Two selected leave the rows as they are.
    engine->select({nodes[1]}, true);
    QCOMPARE(editor->model->rowCount(), 3);
    // A node without Connections has none to list.
    engine->clearSelect();
    engine->select({nodes[1]}, true);
    QCOMPARE(editor->model->rowCount(), 0);
}

void tst_O_OQmlDesigner::runWindowReplacesScene()
{
    pasteAt(10, 20, {rectangle(40, 40)});
    press(button(0, 7));
    O_OQmlShow* show = window->qmlShow;
    QVERIFY(show);
    KTRY_VERIFY(show->isVisible());
    QCOMPARE(show->size(), QSize(640, 480));
    // A guarded pointer, because the second run destroys this scene; a plain pointer could not
    // tell that it is gone.
    QPointer<QQuickItem> first = show->item;
    QVERIFY(first);
    QCOMPARE(first->parentItem(), show->contentItem());
    // The run shows the design as placed.
    QQuickItem* placed = first->childItems().value(0);
    QVERIFY(placed);
    QCOMPARE(placed->position(), QPointF(10, 20));
    press(button(0, 7));
    // The window is kept and only the scene in it is replaced.
    QCOMPARE(window->qmlShow, show);
    QVERIFY(show->item && show->item != first);
    // Waited for, since the old scene may be deleted later than the call that replaces it.
    KTRY_VERIFY(!first);
    // A design that does not build leaves the window usable with a notice.
    show->createItem("import QtQuick 2.15\nNoSuchType {\n}\n");
    QVERIFY(!show->item);
    QVERIFY(show->notice && show->notice->isVisible());
    QCOMPARE(show->notice->text(), QString::fromLatin1(O_OUiShowScene::notBuiltText));
    show->createItem("import QtQuick 2.15\nItem {\n}\n");
    QVERIFY(show->item);
    // After a good text the notice is hidden but still exists, ready for the next design that does
    // not build.
    QVERIFY(!show->notice->isVisible());
}

// A component holding every form of the language the designer's panels do
// not show, pasted, saved as the designer copies a design, opened again and
// run: the run window builds it, and no line of it is missing from what the
// designer saved or ran.
void tst_O_OQmlDesigner::componentWholeThroughSaveReopenAndRun()
{
    // The braces in the comments and in the string "}" belong to no block, so counting them would
    // end the object too early or too late. The line with name, color and radius must come apart
    // into three members, while the semicolon inside the if and else of onMoved must not split it.
    const QString component = QStringLiteral(
            "// A counter {\n"
            "pragma Singleton\n"
            "import QtQuick 2.15\n"
            "/* over\n   lines } */\n"
            "Rectangle {\n"
            "    required property string name\n"
            "    property int counter\n"
            "    readonly property int twice: counter * 2\n"
            "    signal moved(int x, real y)\n"
            "    enum Mode { Off, On }\n"
            "    // a note {\n"
            "    name: \"n\"; color: 'red'; radius: 2\n"
            "    onMoved: if (x > 0) counter = x; else counter = 0\n"
            "    Behavior on opacity { NumberAnimation { duration: 200 } }\n"
            "    Text { text: \"}\"; font.bold: true }\n"
            "}\n"
            "// end }\n");
    // As the designer writes each member, one a line.
    const QStringList members = {
            "// A counter {", "/* over\n   lines } */", "required property string name", "property int counter",
            "readonly property int twice: counter * 2", "signal moved(int x, real y)", "enum Mode { Off, On }",
            "// a note {", "name: \"n\"", "color: 'red'", "radius: 2",
            "onMoved: if (x > 0) counter = x; else counter = 0", "Behavior on opacity {", "NumberAnimation {",
            "duration: 200", "Text {", "text: \"}\"", "font.bold: true", "// end }"};
    // Returns the expected lines the text lacks, joined for the failure message, or an empty
    // string when none is missing. Each is looked for between two newlines, so only whole lines
    // count and indentation would make a line differ; the newline put in front of the text lets
    // its very first line match.
    const auto missing = [](const QString& text, const QStringList& lines) {
        QStringList absent;
        for (const QString& line : lines) {
            if (!(QLatin1Char('\n') + text).contains(QLatin1Char('\n') + line + QLatin1Char('\n')))
                absent << line;
        }
        return absent.join(QLatin1String(" / "));
    };
    QList<O_OQmlData*> pasted = pasteAt(10, 20, {component});
    QCOMPARE(pasted.size(), 1);
    QVERIFY2(pasted.first()->item, "the pasted component builds in the designer");

    engine->clearSelect();
    engine->select(pasted, true);
    engine->copy();
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("counter.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QGuiApplication::clipboard()->text().toUtf8());
    // Closed before it is read back, so that what was written has reached the file and it can be
    // opened again for reading.
    file.close();
    const QString saved = QJsonDocument::fromJson(QGuiApplication::clipboard()->text().toUtf8()).array().at(0).toString();
    QVERIFY2(missing(saved, members + QStringList{"pragma Singleton"}).isEmpty(),
             qPrintable(saved + "\n---- without: " + missing(saved, members + QStringList{"pragma Singleton"})));

    // Empties the design by hand in the middle of the case, so that the child counted below can
    // only come from the file.
    init();
    QVERIFY(file.open(QIODevice::ReadOnly));
    engine->pasteWithJson(short(10), short(20), file.readAll());
    QCOMPARE(engine->root->childDatas().size(), 1);

    press(button(0, 7));
    O_OQmlShow* show = window->qmlShow;
    QVERIFY(show);
    KTRY_VERIFY(show->isVisible());
    QVERIFY2(show->item, "the run window builds the design");
    // The run window's text, as the designer gives it, loads without a word
    // of complaint. A pragma speaks only for a document's root object: the
    // nested component runs without it.
    const QString run = engine->nestedToQml(engine->root);
    QVERIFY2(missing(run, members).isEmpty(), qPrintable(run + "\n---- without: " + missing(run, members)));
    // A fresh engine knows none of the ids and objects of the designer, so the text has to load on
    // its own.
    QQmlEngine qml;
    QQmlComponent loaded(&qml);
    loaded.setData(run.toUtf8(), QUrl());
    QVERIFY2(loaded.isReady(), qPrintable(run + "\n----\n" + loaded.errorString()));
    // Declared after the engine and the component, so it is destroyed before them.
    const std::unique_ptr<QObject> made(loaded.create());
    QVERIFY2(made, qPrintable(loaded.errorString()));
    // The run text is the root Item with the pasted component as its first child item.
    QQuickItem* counter = qobject_cast<QQuickItem*>(made.get())->childItems().value(0);
    QVERIFY(counter);
    // Emitting the signal with 4 takes the x > 0 branch of onMoved: counter becomes 4 and the
    // binding twice gives 8. This shows the handler and the binding still work, not only that
    // their text survived.
    QVERIFY(QMetaObject::invokeMethod(counter, "moved", Q_ARG(int, 4), Q_ARG(double, 1.0)));
    QCOMPARE(counter->property("twice").toInt(), 8);
    QCOMPARE(counter->property("name").toString(), QStringLiteral("n"));
}

// The engine is one per process and its canvas and tree pass from window to
// window: closing a designer must leave them alive for the next one.
void tst_O_OQmlDesigner::laterDesignersTakeOverTheCanvas()
{
    // Guarded pointers turn null if closing a designer destroys the item, which is what the checks
    // after the delete look for.
    const QPointer<QQuickItem> canvas = engine->dropArea;
    const QPointer<QQuickItem> tree = engine->tree;
    // The second round matters: it takes over a canvas that has already lived through the closing
    // of another window.
    for (int made = 0; made < 2; ++made) {
        auto* next = new O_OQmlDesigner;
        next->show();
        QVERIFY(QTest::qWaitForWindowExposed(next));
        QCOMPARE(canvas->window(), next);
        QCOMPARE(tree->window(), next);
        KTRY_COMPARE(canvas->size(), QSizeF(1280 - 160 - 320, 660));
        QCOMPARE(canvas->mapToScene(QPointF(0, 0)), QPointF(160, 60));
        QCOMPARE(tree->size(), QSizeF(320, 330));
        delete next;
        // No event loop runs here, so deletions put off with deleteLater are carried out now;
        // otherwise a canvas already marked for deletion would still look alive below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(canvas);
        QVERIFY(tree);
        // The canvas ends up with no parent item, free to be placed in the next window.
        QCOMPARE(canvas->parentItem(), nullptr);
    }
}

QTEST_MAIN(tst_O_OQmlDesigner)
#include "tst_o_oqmldesigner.moc"
