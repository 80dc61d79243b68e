// The edit commands of the page designer's canvas: copy and paste through the
// system clipboard, cut, delete, row and column layouts and dissolving them,
// each leaving one history step and a canvas rebuilt from the new text.
#include "DesignerCanvasRig.h"
#include "KTry.h"
#include "O_OTableBaseModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QTest>

// Every test, and every row of a table, runs between its own init() and cleanup(), so none sees
// the page, selection or history of another. The tests call the edit commands straight on the
// canvas and then compare three things that must agree: the page text from getUiDatas(), the
// frames in dragBorders with the selection, and the number of steps in undoStack. A command that
// is refused must leave both text and history as they were.
class tst_DesignerEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyIsRelativeToTopLeft();
    void pasteAtMouseWithNewIds();
    void pasteSingleBecomesCurrent();
    void pasteIgnored_data();
    void pasteIgnored();
    void pasteAddsMissingImport();
    void cutIsOneStep();
    void cutWithoutCopyKeepsElements();
    void deleteSelection();
    void layoutSizes_data();
    void layoutSizes();
    void layoutOfOtherTypeDoesNothing();
    void layoutWithoutGeometryKeepsPage();
    void breakLayoutGivesPlaces();
    void breakEmptyLayoutIsAStep();
    void breakLayoutOfButtonChangesNothing();

private:
    void openPage(const QList<DesignerElement>& elements);
    void hoverAt(double x, double y);
    QStringList selectedIds() const { return area->getSelectList(); }

    DesignerCanvasRig rig;
    // Points into the rig, so it is valid only from init() to the destroy() in cleanup().
    DesignerDropArea* area = nullptr;
};

// A failure here makes Qt Test skip the test function, so no test runs with area still unset.
void tst_DesignerEdit::init()
{
    QString error;
    QVERIFY2(rig.create(QSize(600, 400), &error), qPrintable(error));
    area = rig.area;
    // The clipboard outlives a single test. Without this, text from an earlier copy could be
    // pasted, and cutWithoutCopyKeepsElements() could not expect an empty clipboard.
    QGuiApplication::clipboard()->clear();
}

void tst_DesignerEdit::cleanup()
{
    rig.destroy();
}

// Ids follow from the type and are counted from 0 in the order of the list: two Buttons become
// button0 and button1, a RowLayout becomes rowLayout0. The tests name elements by these ids.
void tst_DesignerEdit::openPage(const QList<DesignerElement>& elements)
{
    QVERIFY(area->openPage(designerPageOf(elements)));
}

// paste() puts its elements where the mouse is, so a test that checks pasted positions has to call
// this first.
void tst_DesignerEdit::hoverAt(double x, double y)
{
    QTest::mouseMove(rig.window, rig.at(x, y));
    // The move reaches the mouse area as an event, so the comparison is the KTRY form. Pasting
    // before the mouse area has the new position would place the copies elsewhere.
    KTRY_COMPARE(QPointF(area->mouseArea->mouseX(), area->mouseArea->mouseY()), QPointF(x, y));
}

// The clipboard holds a JSON object with one block per element id, next to the version entry.
// Positions are stored relative to the top left of the selection, here (40, 30): button0 goes to
// 0, 0 and button1 to 100 - 40 = 60 and 80 - 30 = 50.
void tst_DesignerEdit::copyIsRelativeToTopLeft()
{
    openPage({{"Button", QRectF(40, 30, 100, 50)}, {"Button", QRectF(100, 80, 100, 50)}});
    const QString text = area->getUiDatas();
    area->selected(QList<QString>{"button0", "button1"});
    QVERIFY(area->copy());
    const QJsonObject clip = QJsonDocument::fromJson(QGuiApplication::clipboard()->text().toUtf8()).object();
    // QJsonObject returns its keys sorted, so the expected list is in that order too.
    QCOMPARE(clip.keys(), (QStringList{"button0", "button1", "ui version"}));
    QCOMPARE(clip.value("ui version").toString(), QStringLiteral("1.0"));
    QCOMPARE(DesignerDropArea::getIdGeometry("button0", clip.value("button0").toString()),
             QStringLiteral("x:0;y:0;z:0;width:100;height:50;"));
    QCOMPARE(DesignerDropArea::getIdGeometry("button1", clip.value("button1").toString()),
             QStringLiteral("x:60;y:50;z:0;width:100;height:50;"));
    // Copying only reads: the page keeps its absolute positions and the history gets no step.
    QCOMPARE(area->getUiDatas(), text);
    QCOMPARE(area->undoStack.count(), 0);
}

// button0 and button1 are taken on the page, so the copies get the next free numbers. Their
// relative places are added to the mouse position: 300 + 0 and 250 + 0 for button2, 300 + 60 and
// 250 + 50 for button3.
void tst_DesignerEdit::pasteAtMouseWithNewIds()
{
    openPage({{"Button", QRectF(40, 30, 100, 50)}, {"Button", QRectF(100, 80, 100, 50)}});
    const QString textBefore = area->getUiDatas();
    area->selected(QList<QString>{"button0", "button1"});
    QVERIFY(area->copy());
    hoverAt(300, 250);
    area->paste();
    const QString text = area->getUiDatas();
    QCOMPARE(DesignerDropArea::getIdGeometry("button0", text), QStringLiteral("x:40;y:30;z:0;width:100;height:50;"));
    QCOMPARE(DesignerDropArea::getIdGeometry("button2", text), QStringLiteral("x:300;y:250;z:0;width:100;height:50;"));
    QCOMPARE(DesignerDropArea::getIdGeometry("button3", text), QStringLiteral("x:360;y:300;z:0;width:100;height:50;"));
    QCOMPARE(area->dragBorders.size(), 4);
    QCOMPARE(selectedIds(), (QStringList{"button2", "button3"}));
    // With two elements selected there is no single current frame; pasteSingleBecomesCurrent()
    // covers the other case.
    QVERIFY(!area->currentDragBorder);
    QCOMPARE(area->undoStack.count(), 1);
    // Undo brings back the page and the selection of before; redo the copies.
    area->undo();
    QCOMPARE(area->getUiDatas(), textBefore);
    QCOMPARE(selectedIds(), (QStringList{"button0", "button1"}));
    area->redo();
    QCOMPARE(area->getUiDatas(), text);
    QCOMPARE(selectedIds(), (QStringList{"button2", "button3"}));
}

// One pasted element becomes the current frame, and the property table follows it. The table is
// read in column 1: rows 0 and 1 give x and y, row 5 the script.
void tst_DesignerEdit::pasteSingleBecomesCurrent()
{
    openPage({{"Rectangle", QRectF(40, 30, 60, 20)}});
    area->selected(QStringLiteral("rectangle0"));
    // Set before the copy, so that the block on the clipboard carries the script along.
    QVERIFY(area->setScript(rig.frameOf("rectangle0")->attached, QStringLiteral("color:'blue'")));
    QVERIFY(area->copy());
    hoverAt(200, 150);
    area->paste();
    QCOMPARE(selectedIds(), QStringList{"rectangle1"});
    QCOMPARE(area->currentDragBorder, rig.frameOf("rectangle1"));
    QCOMPARE(area->tableBaseModel->data(0, 1).toString(), QStringLiteral("200"));
    QCOMPARE(area->tableBaseModel->data(1, 1).toString(), QStringLiteral("150"));
    QCOMPARE(area->tableBaseModel->data(5, 1).toString(), QStringLiteral("color:'blue'"));
}

// Each row stops at a different condition: no text, text that is not JSON, JSON that is not an
// object although it contains the words "ui version", an object without that key, and a
// well-marked block that has no x and y to move to the mouse.
void tst_DesignerEdit::pasteIgnored_data()
{
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("empty") << QString();
    QTest::newRow("not JSON") << QStringLiteral("Rectangle{}");
    QTest::newRow("JSON array") << QStringLiteral("[\"ui version\"]");
    QTest::newRow("no ui version") << QStringLiteral("{\"rectangle0\":\"x\"}");
    QTest::newRow("block without geometry")
            << QStringLiteral("{\"ui version\":\"1.0\",\"rectangle5\":\"/*{rectangle5*/Rectangle{id:rectangle5;"
                              "objectName:'rectangle5';/*(rectangle5*//*rectangle5)*/}/*rectangle5}*/\"}");
}

void tst_DesignerEdit::pasteIgnored()
{
    QFETCH(QString, clipboard);
    openPage({{"Rectangle", QRectF(40, 30, 60, 20)}});
    // Filled directly and not through copy(), so that the rows can hold texts copy() would not
    // write.
    QGuiApplication::clipboard()->setText(clipboard);
    const QString text = area->getUiDatas();
    area->paste();
    QCOMPARE(area->getUiDatas(), text);
    QCOMPARE(area->undoStack.count(), 0);
}

// The copied Button outlives the change of page because it is on the clipboard. Its type comes
// from QtQuick.Controls, so without the import the new text could not be built.
void tst_DesignerEdit::pasteAddsMissingImport()
{
    openPage({{"Button", QRectF(40, 30, 100, 50)}});
    area->selected(QStringLiteral("button0"));
    QVERIFY(area->copy());
    // A page without the Controls module.
    openPage({{"Rectangle", QRectF(10, 10, 60, 20)}});
    // Makes sure the import is absent at first; otherwise the count of 1 after the paste would
    // prove nothing.
    QVERIFY(!area->getUiDatas().contains("QtQuick.Controls"));
    area->paste();
    QCOMPARE(area->getUiDatas().count(QStringLiteral("import QtQuick.Controls 2.15\n")), 1);
    // A root item shows that the text with the added import was really built, not only written.
    QVERIFY(area->uiRoot);
    QCOMPARE(area->dragBorders.size(), 2);
    QCOMPARE(area->undoStack.count(), 1);
}

// The copy to the clipboard and the removal count as one step, so a single undo brings back both
// the element and its selection.
void tst_DesignerEdit::cutIsOneStep()
{
    openPage({{"Rectangle", QRectF(10, 10, 60, 20)}, {"Rectangle", QRectF(100, 10, 60, 20)}});
    const QString textBefore = area->getUiDatas();
    area->selected(QStringLiteral("rectangle1"));
    area->cut();
    // The marker has no character that JSON escapes, so it can be looked for in the raw clipboard
    // text.
    QVERIFY(QGuiApplication::clipboard()->text().contains("/*{rectangle1*/"));
    QVERIFY(!area->getUiDatas().contains("rectangle1"));
    QCOMPARE(area->dragBorders.size(), 1);
    QCOMPARE(area->undoStack.count(), 1);
    area->undo();
    QCOMPARE(area->getUiDatas(), textBefore);
    QCOMPARE(selectedIds(), QStringList{"rectangle1"});
}

// Cutting removes an element only once it is on the clipboard. When the copy fails, page,
// clipboard and history all stay as they were.
void tst_DesignerEdit::cutWithoutCopyKeepsElements()
{
    // An element placed by anchors carries no x and y: it cannot be copied.
    const QString text = Ui::Import + Ui::UiBoundary
            + QStringLiteral("Item{id:root;/*{rectangle0*/Rectangle{id:rectangle0;objectName:'rectangle0';"
                             "width:60;height:20;/*(rectangle0*//*rectangle0)*/}/*rectangle0}*/}");
    QVERIFY(area->openPage(text));
    area->selected(QStringLiteral("rectangle0"));
    area->cut();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(area->getUiDatas(), text);
    QCOMPARE(area->undoStack.count(), 0);
}

void tst_DesignerEdit::deleteSelection()
{
    openPage({{"Rectangle", QRectF(10, 10, 60, 20)}, {"Rectangle", QRectF(100, 10, 60, 20)},
              {"Rectangle", QRectF(200, 10, 60, 20)}});
    const QString textBefore = area->getUiDatas();
    // Nothing is selected yet, so this call must not add an empty step.
    area->deleted();
    QCOMPARE(area->undoStack.count(), 0);
    area->selected(QList<QString>{"rectangle0", "rectangle2"});
    area->deleted();
    // The remaining element keeps its id rectangle1; ids are not renumbered. The list includes
    // root because the page's root item has an id as well.
    QCOMPARE(DesignerDropArea::getIdList(area->getUiDatas()), (QStringList{"root", "rectangle1"}));
    QCOMPARE(area->dragBorders.size(), 1);
    QVERIFY(selectedIds().isEmpty());
    QCOMPARE(area->undoStack.count(), 1);
    area->undo();
    QCOMPARE(area->getUiDatas(), textBefore);
    QCOMPARE(selectedIds(), (QStringList{"rectangle0", "rectangle2"}));
}

// The layout starts at the top left of the selection, (10, 20). The sizes fit this reading: along
// the layout they add up, 100 + 80 + 60 = 240 for the row and 50 + 40 + 30 = 120 for the column.
// Across it they are averaged, giving a width of 80 for the column, while the row's average height
// of 40 is raised to 50.
void tst_DesignerEdit::layoutSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("layoutId");
    QTest::addColumn<QString>("geometry");

    QTest::newRow("row of three") << int(Ui::RowLayout) << 3 << "rowLayout0" << "x:10;y:20;z:0;width:240;height:50;";
    QTest::newRow("column of three") << int(Ui::ColumnLayout) << 3 << "columnLayout0"
                                     << "x:10;y:20;z:0;width:80;height:120;";
    // The single element is 30 by 20, and both sides are raised to 50.
    QTest::newRow("row of one small") << int(Ui::RowLayout) << 1 << "rowLayout0" << "x:10;y:20;z:0;width:50;height:50;";
}

void tst_DesignerEdit::layoutSizes()
{
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(QString, layoutId);
    QFETCH(QString, geometry);
    if (count == 3)
        openPage({{"Rectangle", QRectF(10, 20, 100, 50)}, {"Rectangle", QRectF(120, 20, 80, 40)},
                  {"Rectangle", QRectF(210, 25, 60, 30)}});
    else
        openPage({{"Rectangle", QRectF(10, 20, 30, 20)}});
    const QString textBefore = area->getUiDatas();
    area->selectedAll();
    area->layout(type);
    const QString text = area->getUiDatas();
    QCOMPARE(text.count(QStringLiteral("import QtQuick.Layouts 1.15\n")), 1);
    QCOMPARE(text.count(QStringLiteral("import LayoutT 1.0\n")), 1);
    QCOMPARE(DesignerDropArea::getIdGeometry(layoutId, text), geometry);
    // The children are looked up in this block and not in the whole page, which proves that they
    // were moved inside the layout.
    const QString layoutBlock = DesignerDropArea::getId(layoutId, text);
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("rectangle%1").arg(i);
        // Inside the layout, with the layout fill in place of a geometry.
        QVERIFY(!DesignerDropArea::getId(id, layoutBlock).isEmpty());
        QVERIFY(!DesignerDropArea::getIdLayout(id, layoutBlock).isEmpty());
        QCOMPARE(DesignerDropArea::getIdGeometry(id, text), QString());
    }
    QVERIFY(area->uiRoot);
    // Only the layout has a frame now; its children no longer have frames of their own.
    QCOMPARE(area->dragBorders.size(), 1);
    QCOMPARE(area->currentDragBorder, rig.frameOf(layoutId));
    // The layout fill reaches Qt Quick Layouts: the children fill across.
    QQuickItem* layoutItem = rig.frameOf(layoutId)->attached;
    QCOMPARE(layoutItem->childItems().size(), count);
    // Qt Quick Layouts arranges its items when they are polished, after creation, so the sizes are
    // waited for. Row children take the layout's height, column children its width.
    for (QQuickItem* child : layoutItem->childItems()) {
        if (type == Ui::RowLayout)
            KTRY_COMPARE(child->height(), layoutItem->height());
        else
            KTRY_COMPARE(child->width(), layoutItem->width());
    }
    QCOMPARE(area->undoStack.count(), 1);
    area->undo();
    QCOMPARE(area->getUiDatas(), textBefore);
    QCOMPARE(selectedIds().size(), count);
}

// An element that could be laid out is selected, so it is the type alone that makes layout() leave
// the page unchanged.
void tst_DesignerEdit::layoutOfOtherTypeDoesNothing()
{
    openPage({{"Rectangle", QRectF(10, 20, 30, 20)}});
    const QString text = area->getUiDatas();
    area->selectedAll();
    area->layout(Ui::GridLayout);
    QCOMPARE(area->getUiDatas(), text);
    QCOMPARE(area->undoStack.count(), 0);
}

// The refusal covers the whole selection: rectangle1 has a geometry, yet it is not put into a
// layout alone either.
void tst_DesignerEdit::layoutWithoutGeometryKeepsPage()
{
    // One of the two has no geometry of its own: taking it into a layout
    // would lose it, so no layout is made.
    const QString text = Ui::Import + Ui::UiBoundary
            + QStringLiteral("Item{id:root;/*{rectangle0*/Rectangle{id:rectangle0;objectName:'rectangle0';"
                             "width:60;height:20;/*(rectangle0*//*rectangle0)*/}/*rectangle0}*/"
                             "/*{rectangle1*/Rectangle{id:rectangle1;objectName:'rectangle1';"
                             "x:100;y:10;z:0;width:60;height:20;/*(rectangle1*//*rectangle1)*/}/*rectangle1}*/}");
    QVERIFY(area->openPage(text));
    area->selectedAll();
    area->rowLayout();
    QCOMPARE(area->getUiDatas(), text);
    QCOMPARE(area->undoStack.count(), 0);
    QCOMPARE(area->dragBorders.size(), 2);
}

// The places are read from the live items and not written as constants, since they depend on how
// the layout spaces its children.
void tst_DesignerEdit::breakLayoutGivesPlaces()
{
    openPage({{"Rectangle", QRectF(10, 20, 100, 50)}, {"Rectangle", QRectF(120, 20, 80, 40)}});
    area->selectedAll();
    area->rowLayout();
    QVERIFY(area->uiRoot);
    QVERIFY(rig.frameOf("rowLayout0"));
    // Where the layout placed its children, on the page.
    QQuickItem* layoutItem = rig.frameOf("rowLayout0")->attached;
    // Keyed by objectName, which equals the id in the page text. It must be filled before
    // breakLayout(), which rebuilds the canvas and with it these items.
    QMap<QString, QRectF> shown;
    for (QQuickItem* child : layoutItem->childItems())
        shown.insert(child->objectName(),
                     QRectF(layoutItem->position() + child->position(), child->size()));
    // Two children with the same or no name would fall together into one entry, and the loop below
    // would check too little.
    QCOMPARE(shown.size(), 2);
    // Making the layout has already added a step, so the count is compared with this value and not
    // with 1.
    const int steps = area->undoStack.count();
    area->selected(QStringLiteral("rowLayout0"));
    area->breakLayout();
    const QString text = area->getUiDatas();
    QVERIFY(!text.contains("rowLayout0"));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const QRectF r = it.value();
        // The casts cut fractions off, as the written geometry does: a sum of 107.5 is expected as
        // 107.
        QCOMPARE(DesignerDropArea::getIdGeometry(it.key(), text),
                 QStringLiteral("x:%1;y:%2;z:0;width:%3;height:%4;")
                         .arg(int(r.x())).arg(int(r.y())).arg(int(r.width())).arg(int(r.height())));
        QVERIFY(rig.frameOf(it.key()));
    }
    QCOMPARE(area->undoStack.count(), steps + 1);
    area->undo();
    QVERIFY(rig.frameOf("rowLayout0"));
}

// With no children there is no geometry to write back, but removing the layout still changes the
// page and must be undoable.
void tst_DesignerEdit::breakEmptyLayoutIsAStep()
{
    const QString text = designerPageOf({{"RowLayout", QRectF(10, 20, 100, 50)}});
    QVERIFY(area->openPage(text));
    area->selected(QStringLiteral("rowLayout0"));
    area->breakLayout();
    // The canvas shows the change at once and undo brings the layout back.
    QVERIFY(!rig.frameOf("rowLayout0"));
    QCOMPARE(area->undoStack.count(), 1);
    area->undo();
    QCOMPARE(area->getUiDatas(), text);
    QVERIFY(rig.frameOf("rowLayout0"));
}

// A Button is not a layout, so the command is refused and even the selection stays.
void tst_DesignerEdit::breakLayoutOfButtonChangesNothing()
{
    openPage({{"Button", QRectF(10, 20, 100, 50)}});
    const QString text = area->getUiDatas();
    area->selected(QStringLiteral("button0"));
    area->breakLayout();
    QCOMPARE(area->getUiDatas(), text);
    QCOMPARE(area->undoStack.count(), 0);
    QCOMPARE(selectedIds(), QStringList{"button0"});
}

QTEST_MAIN(tst_DesignerEdit)
#include "tst_designeredit.moc"
