// The LVGL designer window offscreen: its layout, the keys, the tool bar's
// actions and tints, the palette's entries and payloads, the attribute panel
// and the widget frame.
#include "KTry.h"
#include "LvglDesignRig.h"
#include "O_OButtonTextImage.h"
#include "O_OColors.h"
#include "O_OLineEdit2.h"
#include "O_OLvgl.h"
#include "O_OLvglAttribute.h"
#include "O_OLvglAttributeBase.h"
#include "O_OLvglAttributeItem.h"
#include "O_OLvglData.h"
#include "O_OLvglDataRoot.h"
#include "O_OLvglDesigner.h"
#include "O_OLvglDragBorder.h"
#include "O_OLvglDragList.h"
#include "O_OLvglDragListItem.h"
#include "O_OLvglDropArea.h"
#include "O_OLvglEngine.h"
#include "O_OLvglToolBar.h"
#include "O_OLvglToolBarItem.h"
#include "O_OTextCenterAuto.h"
#include "O_OUiToolBar.h"
#include "Tr.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QTest>

namespace {

// A page text with one button and no id, as the clipboard or a drop would carry it. Its x and y
// are 0, so a pasted button ends up exactly at the position given to pasteWithJson.
const QByteArray oneButton = R"({"Button":[{"h":60,"id":"","w":120,"x":0,"y":0,"z":0}]})";

// Finds the visible row by its own index, since the children of a list's content item are in no
// promised order and may include items that are no rows. Gives null when the item is no list view
// or the row has not been built yet, so a caller may have to wait for it.
template <typename T>
T* row(QQuickItem* list, int index)
{
    auto* view = qobject_cast<QQuickListView*>(list);
    if (!view)
        return nullptr;
    for (QQuickItem* child : view->contentItem()->childItems()) {
        auto* item = qobject_cast<T*>(child);
        if (item && item->index() == index)
            return item;
    }
    return nullptr;
}

// The part of a tool bar button that sends pressed and clicked is its background. The cases emit
// those signals on it directly, with no mouse position involved.
QQuickAbstractButton* clickable(O_OLvglToolBarItem* item)
{
    return qobject_cast<QQuickAbstractButton*>(item->button->background);
}

} // namespace

// Runs the cases against the one designer window, which is shown once and shared along with its
// engine. Before each case or data row init() loads an empty design, so the nodes, selection and
// history of the previous one are gone while the window, lists and panel live on. Some cases work
// through the engine and look at the controls, others emit the controls' signals or send keys and
// look at the design. Node pointers are good only within a case, because the next load replaces
// the page.
class tst_O_OLvglDesigner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void windowLayout();
    void keys_data();
    void keys();
    void keysReachTheWorkItem();
    void undoRedoTints();
    void pastePressPastesAtFiftyFifty();
    void layoutButtonsSayTheyCannotActYet();
    void rebindingKeepsOneButtonAndOneAction();
    void paletteRows();
    void palettePayload_data();
    void palettePayload();
    void attributePanelRows();
    void attributeFollowsSingleSelection();
    void attributePanelShowsTheSelection();
    void attributeRowValues_data();
    void attributeRowValues();
    void typedValuesMoveAndSizeTheWidget_data();
    void typedValuesMoveAndSizeTheWidget();
    void typedIdIsTakenOrRefused_data();
    void typedIdIsTakenOrRefused();
    void canvasKeysAfterTypingInThePanel();
    void frameFollowsItsItem();

private:
    // Both are set in initTestCase and borrowed from the singleton; nothing here deletes them.
    O_OLvglDesigner* window = nullptr;
    O_OLvglEngine* engine = nullptr;
};

void tst_O_OLvglDesigner::initTestCase()
{
    window = O_OLvglDesigner::instance();
    engine = window->engine;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // List rows are built some time after the window is shown. Waiting for row 5 here lets the
    // later cases fetch the edit rows without waiting again.
    KTRY_VERIFY(row<O_OLvglToolBarItem>(window->toolBar->editList, 5));
}

void tst_O_OLvglDesigner::cleanupTestCase()
{
    // Only hidden, not deleted, because the window belongs to its singleton.
    window->hide();
}

// Qt Test calls this before every data row as well, so rows cannot build on each other.
void tst_O_OLvglDesigner::init()
{
    // Every case starts on an empty page with no history.
    QVERIFY(engine->load(QByteArray("[]")));
}

void tst_O_OLvglDesigner::windowLayout()
{
    QCOMPARE(window->title(), QStringLiteral("触摸屏组态软件 (LVGL)"));
    QCOMPARE(window->size(), QSize(1280, 720));
    QCOMPARE(O_OLvglDesigner::instance(), window);
    QCOMPARE(window->toolBar->height(), 60.0);
    QCOMPARE(window->toolBar->width(), 1280.0);
    // The three columns fill the window exactly: 160 for the palette, 800 for the canvas and 320
    // for the panel make 1280.
    QCOMPARE(window->dragList->width(), 160.0);
    QCOMPARE(window->attribute->width(), 320.0);
    QCOMPARE(window->dropArea->width(), 800.0);
    QCOMPARE(window->attribute->height(), 330.0);
    QCOMPARE(window->dropArea->engine.data(), engine);
    // The page's item hangs in the drop area, so widget positions on the page are measured from
    // there.
    QCOMPARE(engine->currentPage->item->parentItem(), window->dropArea);
    QVERIFY(O_OLvgl::instance()->timer && O_OLvgl::instance()->timer->isActive());
}

void tst_O_OLvglDesigner::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("taken");
    // Where the undo stack must stand after the key. It starts at 1, so 0 means one step was
    // undone, 2 that one was redone, and 1 that the key left the history alone.
    QTest::addColumn<int>("index");
    // The stack holds two pastes and stands after the first.
    QTest::newRow("Ctrl+Z undoes") << int(Qt::Key_Z) << int(Qt::ControlModifier) << true << 0;
    QTest::newRow("Ctrl+Shift+Z redoes") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << true << 2;
    QTest::newRow("Ctrl+Y redoes") << int(Qt::Key_Y) << int(Qt::ControlModifier) << true << 2;
    QTest::newRow("Up redoes") << int(Qt::Key_Up) << 0 << true << 2;
    QTest::newRow("Down undoes") << int(Qt::Key_Down) << 0 << true << 0;
    // Taken although it does nothing: with Ctrl held an unused key is stopped here, while the
    // plain key in the next row is passed on.
    QTest::newRow("Ctrl+Q is swallowed") << int(Qt::Key_Q) << int(Qt::ControlModifier) << true << 1;
    QTest::newRow("Q passes on") << int(Qt::Key_Q) << 0 << false << 1;
}

void tst_O_OLvglDesigner::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, taken);
    QFETCH(int, index);
    // Two pastes bring the index to 2 and the undo to 1, which leaves a step in either direction
    // for the key to take.
    engine->pasteWithJson(short(0), short(0), oneButton);
    engine->pasteWithJson(short(200), short(0), oneButton);
    engine->undo();
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    // The filter is called directly, so its answer can be checked and the result does not depend
    // on which item has the focus.
    QCOMPARE(window->eventFilter(window->item, &press), taken);
    QCOMPARE(engine->undoStack->index(), index);
    // Only presses on the work item count.
    QKeyEvent elsewhere(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!window->eventFilter(window->contentItem(), &elsewhere));
}

void tst_O_OLvglDesigner::keysReachTheWorkItem()
{
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Keys sent to the window go to the item with active focus, so the case has to wait until the
    // work item has it.
    KTRY_VERIFY(window->item->hasActiveFocus());
    engine->pasteWithJson(short(0), short(0), oneButton);
    // Pasting selects what it pasted, so Delete needs no selecting beforehand.
    QCOMPARE(engine->selection.size(), 1);
    QTest::keyClick(window, Qt::Key_Delete);
    QVERIFY(engine->selection.isEmpty());
    QVERIFY(engine->currentPage->children.value(O_OLvgl::Button).isEmpty());
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(engine->currentPage->children.value(O_OLvgl::Button).size(), 1);
}

void tst_O_OLvglDesigner::undoRedoTints()
{
    O_OLvglToolBarItem* undo = row<O_OLvglToolBarItem>(window->toolBar->editList, 0);
    O_OLvglToolBarItem* redo = row<O_OLvglToolBarItem>(window->toolBar->editList, 1);
    // Grey marks a button with nothing to do; a transparent tint leaves the picture in its own
    // colours.
    const QColor grey(0x80, 0x80, 0x80);
    const QColor none(Qt::transparent);
    QCOMPARE(undo->button->image->color(), grey);
    QCOMPARE(redo->button->image->color(), grey);
    engine->pasteWithJson(short(0), short(0), oneButton);
    QCOMPARE(undo->button->image->color(), none);
    QCOMPARE(redo->button->image->color(), grey);
    // Undoing the only step empties one direction and opens the other, so both tints must swap.
    engine->undo();
    QCOMPARE(undo->button->image->color(), grey);
    QCOMPARE(redo->button->image->color(), none);
}

void tst_O_OLvglDesigner::pastePressPastesAtFiftyFifty()
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(oneButton));
    O_OLvglToolBarItem* paste = row<O_OLvglToolBarItem>(window->toolBar->editList, 4);
    QVERIFY(paste);
    QCOMPARE(paste->button->text->text(), Tr::instance()->paste);
    // The edit buttons act on the press, before any release.
    emit clickable(paste)->pressed();
    const QList<O_OLvglData*> pasted = engine->currentPage->children.value(O_OLvgl::Button);
    QCOMPARE(pasted.size(), 1);
    // The text says 0, 0, so the offset comes from the paste button and not from the clipboard.
    QCOMPARE(pasted.first()->item->position(), QPointF(50, 50));
}

// No layout, signal editor or simulation is built yet: each of those buttons
// changes nothing and says so.
void tst_O_OLvglDesigner::layoutButtonsSayTheyCannotActYet()
{
    // Puts a selected widget on the page, so that a button which did act would have something to
    // change.
    engine->pasteWithJson(short(0), short(0), oneButton);
    const QByteArray before = engine->root->toJson();
    const int commands = engine->undoStack->count();
    // The spy counts over the whole loop, so after button i there must be i + 1 messages.
    QSignalSpy said(engine, &O_OLvglEngine::message);
    for (int i = 0; i < 8; ++i) {
        O_OLvglToolBarItem* item = row<O_OLvglToolBarItem>(window->toolBar->layoutList, i);
        QVERIFY2(item, qPrintable(QString::number(i)));
        // Both signals are sent, whichever of them the button listens to; together they must give
        // one message and not two.
        emit clickable(item)->pressed();
        emit clickable(item)->clicked();
        QCOMPARE(said.count(), i + 1);
        // The message names the button by its caption, passed through plain(), then a colon and
        // the notYet text.
        QCOMPARE(said.last().first().toString(), O_OUiToolBar::plain(item->button->text->text()) + QStringLiteral(": ") + Tr::instance()->notYet);
    }
    QCOMPARE(engine->root->toJson(), before);
    QCOMPARE(engine->undoStack->count(), commands);
    QCOMPARE(row<O_OLvglToolBarItem>(window->toolBar->layoutList, 7)->button->text->text(), Tr::instance()->simulate);
}

void tst_O_OLvglDesigner::rebindingKeepsOneButtonAndOneAction()
{
    O_OLvglToolBarItem* paste = row<O_OLvglToolBarItem>(window->toolBar->editList, 4);
    O_OButtonTextImage* button = paste->button;
    // reused() is what a recycled list row goes through when it is bound again. Done twice here,
    // it must neither build a second button nor connect the action once more.
    paste->reused();
    paste->reused();
    QCOMPARE(paste->button, button);
    QCOMPARE(paste->findChildren<O_OButtonTextImage*>().size(), 1);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(oneButton));
    emit clickable(paste)->pressed();
    // With one more connection per rebinding, this single press would have pasted three buttons.
    QCOMPARE(engine->currentPage->children.value(O_OLvgl::Button).size(), 1);
    QCOMPARE(engine->undoStack->count(), 1);
}

void tst_O_OLvglDesigner::paletteRows()
{
    // Row 9 is the last of the ten, so the case waits for it before reading the rows.
    KTRY_VERIFY(row<O_OLvglDragListItem>(window->dragList->listView, 9));
    const QStringList captions{"ImageButton", "Slider", "", "", "", "", "", "", "", ""};
    for (int i = 0; i < captions.size(); ++i) {
        O_OLvglDragListItem* entry = row<O_OLvglDragListItem>(window->dragList->listView, i);
        QCOMPARE(entry->text->text(), captions.at(i));
        // kinds() is asked only for the first two rows; the empty rows have the kind -1 and cannot
        // be dragged.
        QCOMPARE(entry->uiType, i < 2 ? O_OLvglDragListItem::kinds().at(i) : -1);
        QCOMPARE(bool(entry->dragAttached), i < 2);
        // The ten rows share the height of the palette equally.
        QCOMPARE(entry->height(), window->dragList->height() / 10);
    }
    // Both kinds get a picture: the blue button and the slider's preview.
    for (int i = 0; i < 2; ++i)
        KTRY_VERIFY(!row<O_OLvglDragListItem>(window->dragList->listView, i)->image->source().isEmpty());
}

void tst_O_OLvglDesigner::palettePayload_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("ImageButton") << int(O_OLvgl::ImageButton)
                                 << R"({"ImageButton":[{"h":100,"id":"","w":100,"x":0,"y":0,"z":0}]})";
    // A slider has a palette entry but no written form, so its payload is an empty page, the same
    // as for an entry with no kind.
    QTest::newRow("Slider") << int(O_OLvgl::Slider) << "{}";
    QTest::newRow("no kind") << -1 << "{}";
}

void tst_O_OLvglDesigner::palettePayload()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    // The entry stands alone, outside the list: the payload depends on its kind only.
    O_OLvglDragListItem entry;
    entry.uiType = kind;
    const QVariantMap mime = entry.getMimeData();
    QCOMPARE(mime.keys(), QStringList{"Lvgl"});
    QCOMPARE(mime.value("Lvgl").toString(), text);
    // Dropping it creates a widget only for a kind the page text carries.
    engine->pasteWithJson(short(30), short(40), mime.value("Lvgl").toString().toUtf8());
    // Counts the children of every kind, so a widget that landed in an unexpected list would be
    // noticed too.
    QCOMPARE(engine->currentPage->childDatas().size(), kind == O_OLvgl::ImageButton ? 1 : 0);
}

void tst_O_OLvglDesigner::attributePanelRows()
{
    O_OLvglAttributeBase* base = window->attribute->base;
    QCOMPARE(base->edits.size(), 6);
    for (int i = 0; i < 6; ++i) {
        O_OLineEdit2* edit = base->edits.at(i);
        // Each row is a line holding two rectangles, the label's first and then the one around the
        // edit. The code climbs from the edit to the line and takes the label from there.
        auto* editRect = qobject_cast<QQuickRectangle*>(edit->parentItem());
        QQuickItem* line = editRect->parentItem();
        auto* labelRect = qobject_cast<QQuickRectangle*>(line->childItems().first());
        // The colours alternate from row to row, with the even rows dark, and both halves of a row
        // share one colour.
        const QColor colour = i % 2 == 0 ? darkColor : lightColor;
        QCOMPARE(labelRect->color(), colour);
        QCOMPARE(editRect->color(), colour);
        QCOMPARE(labelRect->findChild<O_OTextCenterAuto*>()->text(), O_OLvglAttributeBase::labels().at(i));
        QCOMPARE(line->height(), 30.0);
        // Rows are 30 high with a gap of 1, so row 5 starts at 155.
        QCOMPARE(line->y(), i * 31.0);
        QCOMPARE(labelRect->width(), line->width() / 3);
        // Nothing is selected after init(), so the fields have nothing to show.
        QVERIFY(edit->text().isEmpty());
    }
    QCOMPARE(O_OLvglAttributeBase::labels(), (QStringList{"id:", "x:", "y:", "z:", "width:", "height:"}));
}

void tst_O_OLvglDesigner::attributeFollowsSingleSelection()
{
    engine->pasteWithJson(short(0), short(0), oneButton);
    O_OLvglData* first = engine->selection.first();
    QCOMPARE(O_OLvglAttribute::dragBorder(), first->dragBorder);
    engine->pasteWithJson(short(300), short(0), oneButton);
    // The second paste left its own widget selected and this call adds the first one to it. With
    // two selected there is no single frame for the panel to follow.
    engine->select({first}, true);
    QCOMPARE(O_OLvglAttribute::dragBorder(), nullptr);
    // Typing into the panel changes nothing in the design.
    const QByteArray before = engine->root->toJson();
    O_OLineEdit2* edit = window->attribute->base->edits.at(1);
    edit->setText(QStringLiteral("77"));
    // Emitted by hand in place of a keystroke. With one widget selected the same steps would move
    // it; with two they must have no effect.
    emit edit->textEdited();
    QCOMPARE(engine->root->toJson(), before);
}

// The panel's rows show the single selected widget, follow its frame, and
// are emptied when the selection is not one widget.
void tst_O_OLvglDesigner::attributePanelShowsTheSelection()
{
    O_OLvglData* node = addWidget(engine->currentPage, O_OLvgl::ImageButton, QString(), QRectF(10, 20, 100, 90));
    engine->select({node}, true);
    const QList<O_OLineEdit2*>& edits = window->attribute->base->edits;
    // Reads the six fields afresh at each call, in the order id, x, y, z, width, height.
    auto shown = [&edits] {
        QStringList texts;
        for (O_OLineEdit2* edit : edits)
            texts << edit->text();
        return texts;
    };
    QCOMPARE(shown(), (QStringList{node->id, "10", "20", "0", "100", "90"}));
    // The frame is moved and not the item, as in a drag, and the fields must follow without a new
    // selection.
    node->dragBorder->setX(35);
    node->dragBorder->setHeight(60);
    QCOMPARE(shown(), (QStringList{node->id, "35", "20", "0", "100", "60"}));
    // z alone is shown, not kept.
    for (int i = 0; i < edits.size(); ++i)
        QCOMPARE(edits.at(i)->isReadOnly(), i == 3);
    O_OLvglData* other = addWidget(engine->currentPage, O_OLvgl::ImageButton, QString(), QRectF(300, 20, 100, 90));
    // From one selected widget to two: the old values must be cleared and not left standing.
    engine->select({node, other}, true);
    QCOMPARE(shown(), QStringList({QString(), QString(), QString(), QString(), QString(), QString()}));
}

void tst_O_OLvglDesigner::attributeRowValues_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::newRow("id") << 0 << "";
    // The panel shows the fraction, although the design text keeps whole numbers only.
    QTest::newRow("x") << 1 << "12.5";
    QTest::newRow("y") << 2 << "7";
    QTest::newRow("z is always 0") << 3 << "0";
    QTest::newRow("width") << 4 << "120";
    QTest::newRow("height") << 5 << "60";
    // The rows run from 0 to 5, so 7 must give an empty text and not read past them.
    QTest::newRow("past the rows") << 7 << "";
}

void tst_O_OLvglDesigner::attributeRowValues()
{
    QFETCH(int, index);
    QFETCH(QString, value);
    // As long as no frame is chosen each row is empty, including z, which otherwise reads 0.
    QCOMPARE(O_OLvglAttributeItem::valueText(index), QString());
    O_OLvglData* node = addWidget(engine->currentPage, O_OLvgl::Button, QString(), QRectF(12.5, 7, 120, 60));
    // A z other than 0 on the item, to show that the row does not take its value from there.
    node->item->setZ(9);
    // Hands the frame to the panel directly, leaving the engine's selection out of it.
    window->attribute->dataSelectedChanged(node->dragBorder);
    QCOMPARE(O_OLvglAttributeItem::valueText(index), value);
    // The engine knows nothing of this choice, so it is taken back by hand; otherwise the panel
    // would still point to the frame after the next load.
    window->attribute->dataSelectedChanged(nullptr);
}

void tst_O_OLvglDesigner::typedValuesMoveAndSizeTheWidget_data()
{
    QTest::addColumn<int>("index");
    // Each entry is the whole content of the field after one keystroke, so "3", "35" is a 3
    // followed by a 5.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QRectF>("expected");
    const QRectF start(10, 20, 100, 90);
    QTest::newRow("x") << 1 << QStringList{"3", "35"} << QRectF(35, 20, 100, 90);
    // The lone minus sign is no number yet and leaves y at 20; the next keystroke then gives -4.
    QTest::newRow("y, negative") << 2 << QStringList{"-", "-4"} << QRectF(10, -4, 100, 90);
    // The width is really 2 for a moment, since each keystroke acts at once, and 25 after the
    // second.
    QTest::newRow("width") << 4 << QStringList{"2", "25"} << QRectF(10, 20, 25, 90);
    QTest::newRow("height") << 5 << QStringList{"6"} << QRectF(10, 20, 100, 6);
    // What is no number, or no size, leaves the widget where it is.
    QTest::newRow("x erased") << 1 << QStringList{""} << start;
    QTest::newRow("letters") << 2 << QStringList{"a"} << start;
    // 0 is a number but no usable size, so the width stays at 100. For x, y and the sizes alike
    // the widget keeps its last good value.
    QTest::newRow("width 0") << 4 << QStringList{"0"} << start;
}

// A value typed into x, y, width or height moves or sizes the widget (the
// item with its frame) at each keystroke; undo takes the typing back.
void tst_O_OLvglDesigner::typedValuesMoveAndSizeTheWidget()
{
    QFETCH(int, index);
    QFETCH(QStringList, typed);
    QFETCH(QRectF, expected);
    const QRectF start(10, 20, 100, 90);
    O_OLvglData* node = addWidget(engine->currentPage, O_OLvgl::ImageButton, QString(), start);
    engine->select({node}, true);
    O_OLineEdit2* edit = window->attribute->base->edits.at(index);
    QVERIFY(!edit->isReadOnly());
    for (const QString& text : typed) {
        edit->setText(text);
        // Setting the text alone is not typing; the signal is what makes the panel apply the
        // value.
        emit edit->textEdited();
    }
    QCOMPARE(QRectF(node->item->position(), node->item->size()), expected);
    // Item and frame have to agree, or the frame would be drawn beside the widget it marks.
    QCOMPARE(QRectF(node->dragBorder->position(), node->dragBorder->size()), expected);
    // Loops until nothing is left, so it does not matter how many steps the typing was recorded
    // as. For the rows that change nothing the loop does not run at all.
    while (engine->undoStack->canUndo())
        engine->undo();
    QCOMPARE(QRectF(node->item->position(), node->item->size()), start);
}

void tst_O_OLvglDesigner::typedIdIsTakenOrRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Whether the engine must send a message, which it does for a refused id only.
    QTest::addColumn<bool>("said");
    QTest::newRow("a free id") << "Start_2" << "Start_2" << false;
    QTest::newRow("another widget's") << "Other" << "Mine" << true;
    QTest::newRow("not a script name") << "two words" << "Mine" << true;
    QTest::newRow("empty") << "" << "Mine" << true;
}

void tst_O_OLvglDesigner::typedIdIsTakenOrRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, said);
    O_OLvglData* node = addWidget(engine->currentPage, O_OLvgl::Button, QStringLiteral("Mine"), QRectF(0, 0, 50, 50));
    addWidget(engine->currentPage, O_OLvgl::Button, QStringLiteral("Other"), QRectF(100, 0, 50, 50));
    engine->select({node}, true);
    QSignalSpy message(engine, &O_OLvglEngine::message);
    O_OLineEdit2* edit = window->attribute->base->edits.at(0);
    edit->setText(typed);
    // The id is judged when editing ends and not at each keystroke as the numbers are, so a
    // half-typed id is not refused.
    emit edit->editingFinished();
    QCOMPARE(node->id, kept);
    // A refused text is replaced by the id still in force, so the field does not go on showing a
    // name the widget does not have.
    QCOMPARE(edit->text(), kept);
    QCOMPARE(message.count(), said ? 1 : 0);
}

// Typed into the panel, the keys stay in its field; a press on the canvas
// gives them back, and Ctrl+C, Ctrl+V paste a copy with an id of its own.
void tst_O_OLvglDesigner::canvasKeysAfterTypingInThePanel()
{
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    O_OLvglData* node = addWidget(engine->currentPage, O_OLvgl::Button, QString(), QRectF(40, 40, 100, 60));
    // The widget was added without an id; this gives it the first free one, Button1.
    engine->root->checkId(engine->currentPage);
    QCOMPARE(node->id, QStringLiteral("Button1"));
    engine->select({node}, true);
    O_OLineEdit2* edit = window->attribute->base->edits.at(1);
    edit->forceActiveFocus();
    KTRY_VERIFY(edit->hasActiveFocus());
    // Emptied first, because earlier cases leave a button's text on the clipboard that would look
    // like a copy made here.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    // The field may copy text of its own; what must not appear is the text of the selected widget.
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty() || !QGuiApplication::clipboard()->text().contains("Button"));

    // The widget covers 40 to 140 across and 40 to 100 down, so 60, 60 lies inside it. The point
    // has to be mapped, because the drop area shares the window with the tool bar, palette and
    // panel.
    const QPointF onWidget = window->dropArea->mapToScene(QPointF(60, 60));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onWidget.toPoint());
    KTRY_VERIFY(window->item->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    // The copied text carries the original's id, which is why the paste below has to give the copy
    // a new one.
    QVERIFY(QGuiApplication::clipboard()->text().contains("Button1"));
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
    const QList<O_OLvglData*> buttons = engine->currentPage->children.value(O_OLvgl::Button);
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->id, QStringLiteral("Button1"));
    QCOMPARE(buttons.at(1)->id, QStringLiteral("Button2"));
    // The paste moved the selection to the copy, and the panel followed it.
    QCOMPARE(window->attribute->base->edits.at(0)->text(), QStringLiteral("Button2"));
}

void tst_O_OLvglDesigner::frameFollowsItsItem()
{
    O_OLvglData* node = addWidget(engine->currentPage, O_OLvgl::ImageButton, QString(), QRectF(10, 20, 100, 100));
    O_OLvglDragBorder* frame = node->dragBorder;
    QCOMPARE(QRectF(frame->position(), frame->size()), QRectF(10, 20, 100, 100));
    QCOMPARE(frame->z(), 65534.0);
    // The frame is a sibling of the page's item in the drop area and not its child; its high z
    // keeps it above the page.
    QCOMPARE(frame->parentItem(), window->dropArea);
    // Bound twice: one move of the frame still sets the item once.
    frame->setUiData(node);
    QSignalSpy moved(node->item, &QQuickItem::xChanged);
    frame->setX(25);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(node->item->x(), 25.0);
    // Moving the item itself leaves the frame until it is marked.
    node->item->setX(40);
    QCOMPARE(frame->x(), 25.0);
    // Selecting makes the frame take over the item's present position, so 25 becomes 40.
    frame->setSelected(true);
    QCOMPARE(frame->x(), 40.0);
    node->item->setVisible(false);
    QVERIFY(!frame->isVisible());
    node->item->setVisible(true);
    QVERIFY(frame->isVisible());
    // An item without a parent is no longer on the canvas, so its frame hides and also gives up
    // its selected mark.
    node->item->setParentItem(nullptr);
    QVERIFY(!frame->isVisible());
    QVERIFY(!frame->selected);
}

QTEST_MAIN(tst_O_OLvglDesigner)
#include "tst_o_olvgldesigner.moc"
