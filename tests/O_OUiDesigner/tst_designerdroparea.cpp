// The page designer's canvas, offscreen with real mouse events: building and
// frames, selection by click and rubber band, group move and resize, palette
// drops, the attribute model and the history of page texts.
#include "DesignerCanvasRig.h"
#include "DesignerDropAreaPaste.h"
#include "KTry.h"
#include "O_OTableBaseModel.h"
#include "QuickWindow.h"
#include "Tr.h"

#include <QMimeData>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

#include <QTest>
#include <QPointer>
#include <QSignalSpy>

namespace {

// Three rectangles: 10,10 60x40; 200,10 60x40; 10,200 60x40.
QString threeRectangles()
{
    // The page numbers its elements from 0 within a type, in the order given here, so tests
    // address these as rectangle0, rectangle1 and rectangle2.
    return designerPageOf({{"Rectangle", QRectF(10, 10, 60, 40)},
                           {"Rectangle", QRectF(200, 10, 60, 40)},
                           {"Rectangle", QRectF(10, 200, 60, 40)}});
}

} // namespace

// QTest calls init before and cleanup after every test function and every data row, so each starts
// from a new canvas showing the three rectangles with an empty undo history. That is why tests can
// compare undoStack.count() with plain numbers such as 0 or 1.
class tst_DesignerDropArea : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buildsFramesAndReusesThem();
    void pageThatDoesNotBuild();
    void rubberBand_data();
    void rubberBand();
    void clickSelection();
    void pressOnCanvasDeselects();
    void groupMoveAndResize();
    void releaseAfterFirstMoveRecordsStep();
    void controlPressOnSelectedCopies();
    void drop();
    void droppedTextShowsAWord();
    void dropIgnored_data();
    void dropIgnored();
    void dropThatDoesNotBuildKeepsPage();
    void dropsFollowTheDropArea();
    void attributeModel();
    void setScriptKeepsMarkers();
    void runWindowShowsThePage();
    void historyRedoOnPush();
    void historyNeedsNoDesigner();
    void openPageForgetsHistory();

private:
    // Tests think in canvas coordinates, while QTest sends mouse events in window coordinates.
    // Every canvas point goes through here before it reaches a mouse call.
    QPoint at(double x, double y) const { return rig.at(x, y); }
    // Gives null when the page has no element of that id, which the drop test uses to show that an
    // undone button is gone.
    O_ODragBorder1* frameOf(const QString& id) const { return rig.frameOf(id); }
    QStringList selectedIds() const { return area->getSelectList(); }
    // Both points are window coordinates, so a caller passes results of at() or scene positions,
    // not raw canvas values.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        rig.drag(from, to, modifiers);
    }

    // The rig is the one that creates and destroys the objects. The three pointers below are
    // copies that init takes again for each test, so a test that deletes one of the objects must
    // clear the rig's copy as well as its own.
    DesignerCanvasRig rig;
    QQuickWindow* window = nullptr;
    DesignerDropArea* area = nullptr;
    Designer* designer = nullptr;
};

void tst_DesignerDropArea::init()
{
    // The rig reports a failed setup as text. A failure here keeps QTest from running the test
    // function, so the tests can use the pointers without checking them.
    QString error;
    QVERIFY2(rig.create(QSize(600, 400), &error), qPrintable(error));
    window = rig.window;
    area = rig.area;
    designer = rig.designer;
    QVERIFY(area->uiItem && area->mouseArea && area->quickDropArea);
    QVERIFY(area->openPage(threeRectangles()));
}

void tst_DesignerDropArea::cleanup()
{
    rig.destroy();
}

void tst_DesignerDropArea::buildsFramesAndReusesThem()
{
    QVERIFY(area->uiRoot);
    // Frames are listed in page order, one for each element, which lets the loop below pair index
    // i with the i-th id.
    QCOMPARE(area->dragBorders.size(), 3);
    const QStringList ids = {"rectangle0", "rectangle1", "rectangle2"};
    for (int i = 0; i < 3; ++i) {
        O_ODragBorder1* frame = area->dragBorders.at(i);
        QCOMPARE(frame->attached->objectName(), ids.at(i));
        // A frame has the same parent coordinates as its element here, so equal position and size
        // mean that it lies exactly over it.
        QCOMPARE(frame->position(), frame->attached->position());
        QCOMPARE(frame->size(), frame->attached->size());
        QCOMPARE(frame->parentItem(), area->uiItem);
        QCOMPARE(frame->z(), 1.0);
        QVERIFY(frame->isVisible());
        QVERIFY(!frame->rectVisible);
    }
    // Rebuilding reuses the frames instead of making new ones.
    const QList<O_ODragBorder1*> before = area->dragBorders;
    QVERIFY(area->refresh());
    // findChildren counts every frame the area holds as a child object, shown or spare. A count of
    // 3 therefore proves that the rebuild made no extra frame, which dragBorders alone could not
    // show.
    QCOMPARE(area->findChildren<O_ODragBorder1*>().size(), 3);
    // Compared as sets because only the identity of the frames matters, not which frame went to
    // which element.
    QCOMPARE(QSet<O_ODragBorder1*>(area->dragBorders.begin(), area->dragBorders.end()),
             QSet<O_ODragBorder1*>(before.begin(), before.end()));
    QVERIFY(area->dragBordersSpare.isEmpty());
}

void tst_DesignerDropArea::pageThatDoesNotBuild()
{
    const QString good = area->getUiDatas();
    // An element of a type QML does not know.
    const QString bad = good.left(good.lastIndexOf('}')) + QStringLiteral("/*{nothing0*/Nothing{}/*nothing0}*/}");
    // openPage falls back to the page shown before: the text and the three frames stay, although
    // the new text was already refused by the build.
    QVERIFY(!area->openPage(bad));
    QCOMPARE(area->getUiDatas(), good);
    QCOMPARE(area->dragBorders.size(), 3);

    // Setting the text and calling refresh goes without that fallback. The failed build leaves no
    // root item, and the frames move, hidden, to dragBordersSpare instead of being destroyed.
    area->setUiDatas(bad);
    QVERIFY(!area->refresh());
    QVERIFY(!area->uiRoot);
    QVERIFY(area->dragBorders.isEmpty());
    QCOMPARE(area->dragBordersSpare.size(), 3);
    for (O_ODragBorder1* frame : area->dragBordersSpare)
        QVERIFY(!frame->isVisible());
    // This band would cross all three old rectangles. With no page built there is nothing to
    // select, and the mouse handling must cope with a null uiRoot.
    drag(at(0, 0), at(500, 300));
    QVERIFY(selectedIds().isEmpty());
}

void tst_DesignerDropArea::rubberBand_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QStringList>("selected");

    // The band spans x 5 to 300 and y 5 to 100. It holds rectangle0 (10 to 70, 10 to 50) and
    // rectangle1 (200 to 260, 10 to 50), while rectangle2 begins at y 200 and stays out.
    QTest::newRow("toward lower right") << QPoint(5, 5) << QPoint(300, 100) << QStringList{"rectangle0", "rectangle1"};
    // Same corners in the opposite order: width and height would be negative if the band were not
    // normalised before the hit test.
    QTest::newRow("toward upper left") << QPoint(300, 100) << QPoint(5, 5) << QStringList{"rectangle0", "rectangle1"};
    // The band touches the left edge of rectangle1 (x 200) only.
    QTest::newRow("touching an edge") << QPoint(150, 20) << QPoint(200, 30) << QStringList{"rectangle1"};
    QTest::newRow("nothing under the band") << QPoint(300, 300) << QPoint(400, 350) << QStringList();
    // Press and release at one point. The test expects the band never to appear for this row,
    // because from equals to.
    QTest::newRow("click without movement") << QPoint(300, 300) << QPoint(300, 300) << QStringList();
}

void tst_DesignerDropArea::rubberBand()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QStringList, selected);
    // No row expects rectangle2, so its absence from the result proves that a band replaces the
    // earlier selection instead of adding to it, even when it catches nothing.
    area->selected(QList<QString>{"rectangle2"});
    bool bandShown = false;
    // The band is hidden again by the time the drag returns, so looking at it afterwards cannot
    // tell whether it was shown. The signal records it while the drag runs.
    connect(area->selectRect, &QQuickItem::visibleChanged, this, [&] { bandShown |= area->selectRect->isVisible(); });
    drag(at(from.x(), from.y()), at(to.x(), to.y()));
    QCOMPARE(bandShown, from != to);
    QVERIFY(!area->selectRect->isVisible());
    QCOMPARE(selectedIds(), selected);
    // A band selection has no current element.
    QVERIFY(!area->currentDragBorder);
}

void tst_DesignerDropArea::clickSelection()
{
    const QPoint inside0 = at(30, 30);
    const QPoint inside1 = at(230, 30);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inside0);
    QCOMPARE(selectedIds(), QStringList{"rectangle0"});
    QCOMPARE(area->currentDragBorder, frameOf("rectangle0"));
    // A plain click on another element makes it the only selection.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inside1);
    QCOMPARE(selectedIds(), QStringList{"rectangle1"});
    // Control adds an unselected element and makes it current.
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, inside0);
    // The list comes in page order, not click order: rectangle1 was selected first but is listed
    // second.
    QCOMPARE(selectedIds(), (QStringList{"rectangle0", "rectangle1"}));
    QCOMPARE(area->currentDragBorder, frameOf("rectangle0"));
    // A plain click on a selected element keeps the selection, makes it current.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inside1);
    // Keeping the whole selection on a plain press is what lets a group be dragged by any of its
    // members, as groupMoveAndResize does.
    QCOMPARE(selectedIds(), (QStringList{"rectangle0", "rectangle1"}));
    QCOMPARE(area->currentDragBorder, frameOf("rectangle1"));
}

void tst_DesignerDropArea::pressOnCanvasDeselects()
{
    // The script is set before the click so that selecting the element has something to load into
    // row 5, the script row of the attribute model. Otherwise the empty value checked after
    // deselecting would prove nothing.
    area->setScript(frameOf("rectangle0")->attached, QStringLiteral("color:'red'"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(30, 30));
    QCOMPARE(area->tableBaseModel->data(5, 1).toString(), QStringLiteral("color:'red'"));
    // The point 400,300 is outside all three rectangles, so the press reaches the bare canvas.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(400, 300));
    QVERIFY(selectedIds().isEmpty());
    QVERIFY(!area->currentDragBorder);
    QCOMPARE(area->tableBaseModel->data(5, 1).toString(), QString());
    // The geometry rows keep the last element's values.
    QCOMPARE(area->tableBaseModel->data(0, 1).toString(), QStringLiteral("10"));
    QCOMPARE(area->tableBaseModel->data(3, 1).toString(), QStringLiteral("60"));
}

void tst_DesignerDropArea::groupMoveAndResize()
{
    const QString textBefore = area->getUiDatas();
    area->selected(QList<QString>{"rectangle0", "rectangle1"});
    const int stepsBefore = area->undoStack.count();
    // Drag rectangle0's body by (10, 10); Qt Quick's drag starts on the first
    // move, so the element may lag the pointer, but the other follows it.
    drag(at(30, 30), at(40, 40));
    // The real shift is measured instead of assumed to be 10, because of the lag described above.
    // All later expectations use this value.
    const QPointF moved = frameOf("rectangle0")->attached->position() - QPointF(10, 10);
    QVERIFY(moved.x() > 0 && moved.y() > 0);
    QCOMPARE(frameOf("rectangle1")->attached->position(), QPointF(200, 10) + moved);
    QCOMPARE(frameOf("rectangle2")->attached->position(), QPointF(10, 200));
    QCOMPARE(selectedIds(), (QStringList{"rectangle0", "rectangle1"}));
    // The release wrote both, without a rebuild, as one step.
    QCOMPARE(area->undoStack.count(), stepsBefore + 1);
    // The expected texts are put together from whole numbers. If the shift were (9, 9), rectangle0
    // would read x:19;y:19 and rectangle1 x:209;y:19.
    const QPoint d = moved.toPoint();
    QCOMPARE(DesignerDropArea::getIdGeometry("rectangle0", area->getUiDatas()),
             QStringLiteral("x:%1;y:%2;z:0;width:60;height:40;").arg(10 + d.x()).arg(10 + d.y()));
    QCOMPARE(DesignerDropArea::getIdGeometry("rectangle1", area->getUiDatas()),
             QStringLiteral("x:%1;y:%2;z:0;width:60;height:40;").arg(200 + d.x()).arg(10 + d.y()));

    // Resizing the current frame by its right handle resizes the other one.
    O_ODragBorder1* current = area->currentDragBorder;
    // Pressing rectangle0 to drag it made its frame the current one, and the resize has to start
    // from that frame's handle.
    QCOMPARE(current, frameOf("rectangle0"));
    QQuickRectangle* handle = current->rects[O_OUiDragBorder::Right];
    // A point just inside the handle, mapped to the scene. Scene and window coordinates agree, so
    // it goes to drag() without passing through at().
    const QPoint grip = handle->mapToScene(QPointF(5, 5)).toPoint();
    drag(grip, grip + QPoint(5, 0));
    // Measured for the same reason as the move: the pointer travels 5, but the drag may pick up
    // less of it.
    const double grown = frameOf("rectangle0")->attached->width() - 60;
    QVERIFY(grown > 0);
    QCOMPARE(frameOf("rectangle1")->attached->width(), 60 + grown);
    QCOMPARE(frameOf("rectangle2")->attached->width(), 60.0);

    // Undo puts the text and the items back and keeps both selected.
    area->undo();
    area->undo();
    QCOMPARE(area->getUiDatas(), textBefore);
    QCOMPARE(frameOf("rectangle1")->attached->position(), QPointF(200, 10));
    QCOMPARE(selectedIds(), (QStringList{"rectangle0", "rectangle1"}));
    // A single redo repeats the move only; the resize stays undone.
    area->redo();
    QCOMPARE(frameOf("rectangle1")->attached->position(), QPointF(200, 10) + moved);
}

void tst_DesignerDropArea::releaseAfterFirstMoveRecordsStep()
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(30, 30));
    // A click that selects, made before anything was moved, leaves the history empty.
    QCOMPARE(area->undoStack.count(), 0);
    drag(at(30, 30), at(35, 30));
    QCOMPARE(area->undoStack.count(), 1);
    // From now on every release on a frame records a step.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at(240, 30));
    QCOMPARE(area->undoStack.count(), 2);
}

void tst_DesignerDropArea::controlPressOnSelectedCopies()
{
    area->selected(QStringLiteral("rectangle0"));
    // A Control press on a selected element starts a copy drag: the copy is
    // taken when it starts and pasted where the pointer is when it ends (the
    // offscreen platform ends a drag at once, at the press point).
    QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, at(30, 30));
    // The copy drag runs apart from the press call, so the test waits for the fourth frame instead
    // of expecting it at once.
    KTRY_COMPARE(area->dragBorders.size(), 4);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, at(30, 30));
    // The copy's top left corner lands on the pointer at 30,30, it keeps the size 60x40 and takes
    // the next free id, rectangle3.
    QCOMPARE(DesignerDropArea::getIdGeometry("rectangle3", area->getUiDatas()),
             QStringLiteral("x:30;y:30;z:0;width:60;height:40;"));
    QCOMPARE(selectedIds(), QStringList{"rectangle3"});
    QCOMPARE(area->undoStack.count(), 1);
}

void tst_DesignerDropArea::drop()
{
    QMimeData mime;
    mime.setData(QStringLiteral("QtItem"), QByteArrayLiteral("Button"));
    // The fraction in 37.5 shows that the drop position reaches the page text without being
    // rounded.
    QDropEvent event(QPointF(37.5, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    const QString textBefore = area->getUiDatas();
    // Opening a page does not start the save countdown, so an active timer after the drop can only
    // come from the drop.
    QVERIFY(!designer->saveTimer.isActive());
    // sendEvent delivers before it returns, so the text, selection and history can be checked on
    // the next lines.
    QCoreApplication::sendEvent(area->quickDropArea, &event);
    const QString text = area->getUiDatas();
    QCOMPARE(DesignerDropArea::getIdGeometry("button0", text), QStringLiteral("x:37.5;y:20;z:0;width:100;height:50;"));
    QCOMPARE(text.count(QStringLiteral("import QtQuick.Controls 2.15\n")), 1);
    QCOMPARE(selectedIds(), QStringList{"button0"});
    QCOMPARE(area->currentDragBorder, frameOf("button0"));
    QCOMPARE(area->undoStack.count(), 1);
    QVERIFY(designer->saveTimer.isActive());

    // A second button: the import is not repeated.
    QCoreApplication::sendEvent(area->quickDropArea, &event);
    QCOMPARE(area->getUiDatas().count(QStringLiteral("import QtQuick.Controls 2.15\n")), 1);
    QVERIFY(area->getUiDatas().contains("/*{button1*/"));

    area->undo();
    // One undo for each button. The text matches exactly, so the import added by the first drop is
    // taken out as well.
    area->undo();
    QCOMPARE(area->getUiDatas(), textBefore);
    QVERIFY(!frameOf("button0"));
}

// A dropped text starts with a word in its script (kept in the page's text),
// so that it can be seen and found on the canvas once deselected.
void tst_DesignerDropArea::droppedTextShowsAWord()
{
    QMimeData mime;
    mime.setData(QStringLiteral("QtItem"), QByteArrayLiteral("O_OTextCenterAuto"));
    QDropEvent event(QPointF(40, 30), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area->quickDropArea, &event);
    // Taken from Tr instead of being written out, so the test holds whatever wording Tr supplies.
    const QString word = Tr::instance()->Text;
    QCOMPARE(DesignerDropArea::getScript(QStringLiteral("o_OTextCenterAuto0"), area->getUiDatas()),
             QStringLiteral("text:'") + word + QStringLiteral("';"));
    // Built items carry their page id as objectName, which is what findChild searches by. Reading
    // the property from the item shows that the script took effect and was not merely stored.
    QQuickItem* element = area->uiRoot->findChild<QQuickItem*>(QStringLiteral("o_OTextCenterAuto0"));
    QVERIFY(element);
    QCOMPARE(element->property("text").toString(), word);
    // A button brings its own caption: its script stays empty.
    mime.setData(QStringLiteral("QtItem"), QByteArrayLiteral("Button"));
    QCoreApplication::sendEvent(area->quickDropArea, &event);
    QCOMPARE(DesignerDropArea::getScript(QStringLiteral("button0"), area->getUiDatas()), QString());
    area->undo();
    area->undo();
    QVERIFY(!area->getUiDatas().contains(QStringLiteral("o_OTextCenterAuto0")));
}

void tst_DesignerDropArea::dropIgnored_data()
{
    // Each row stops a drop for a different reason: wrong format, no type name, or a name the
    // catalogue lacks. The outcome must be the same for all: unchanged text and no undo step.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("no QtItem data") << "text/plain" << QByteArray("Button");
    QTest::newRow("empty type name") << "QtItem" << QByteArray();
    QTest::newRow("type outside the catalogue") << "QtItem" << QByteArray("NoSuchType");
}

void tst_DesignerDropArea::dropIgnored()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QMimeData mime;
    mime.setData(format, data);
    QDropEvent event(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    const QString textBefore = area->getUiDatas();
    QCoreApplication::sendEvent(area->quickDropArea, &event);
    QCOMPARE(area->getUiDatas(), textBefore);
    QCOMPARE(area->undoStack.count(), 0);
}

void tst_DesignerDropArea::dropThatDoesNotBuildKeepsPage()
{
    // The import of this catalogue type names a module nobody registered.
    QMimeData mime;
    mime.setData(QStringLiteral("QtItem"), QByteArrayLiteral("Abstract3DSeries"));
    QDropEvent event(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Selected beforehand so that the test can see the selection survive the failed drop.
    area->selected(QList<QString>{"rectangle1"});
    const QString textBefore = area->getUiDatas();
    QCoreApplication::sendEvent(area->quickDropArea, &event);
    // Unlike an unknown type, this one gets as far as a build. When that fails, the text, the
    // built page, its frames and the selection must be back as they were, with no undo step and no
    // save countdown.
    QCOMPARE(area->getUiDatas(), textBefore);
    QCOMPARE(area->undoStack.count(), 0);
    QVERIFY(area->uiRoot);
    QCOMPARE(area->dragBorders.size(), 3);
    QCOMPARE(selectedIds(), QStringList{"rectangle1"});
    QVERIFY(!designer->saveTimer.isActive());
}

void tst_DesignerDropArea::dropsFollowTheDropArea()
{
    QObject* first = area->quickDropArea;
    // A plain QObject will do, since the area only needs an object whose drop events it can watch.
    QObject second;
    QSignalSpy changed(area, &DesignerDropArea::quickDropAreaChanged);
    area->set_quickDropArea(&second);
    // Setting the same object again is no change and must not emit the signal a second time.
    area->set_quickDropArea(&second);
    QCOMPARE(changed.count(), 1);
    QMimeData mime;
    mime.setData(QStringLiteral("QtItem"), QByteArrayLiteral("Rectangle"));
    QDropEvent onFirst(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &onFirst);
    // The former drop area is no longer listened to, so a drop on it adds nothing.
    QCOMPARE(area->dragBorders.size(), 3);
    QDropEvent onSecond(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&second, &onSecond);
    QCOMPARE(area->dragBorders.size(), 4);
    // Needed before the function ends: second lives on the stack, and the area must not keep
    // pointing at it once it is gone.
    area->set_quickDropArea(first);
}

void tst_DesignerDropArea::attributeModel()
{
    O_OTableBaseModel* model = area->tableBaseModel;
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(model->columnCount(), 2);
    const QStringList labels = {"x:", "y:", "z:", "width:", "height:", "script:"};
    // Rows 0 to 4 hold the geometry and row 5 the script; column 0 is the label, column 1 the
    // value. Other tests rely on these positions.
    for (int row = 0; row < 6; ++row)
        QCOMPARE(model->data(row, 0).toString(), labels.at(row));
    area->selected(QStringLiteral("rectangle1"));
    const QStringList values = {"200", "10", "0", "60", "40"};
    for (int row = 0; row < 5; ++row)
        QCOMPARE(model->data(row, 1).toString(), values.at(row));
    // Edited values go to the element; an unreadable one reads as 0.
    model->setData(0, 1, QStringLiteral("123"));
    model->setData(4, 1, QStringLiteral("x"));
    // Editing the model does not touch the canvas by itself here; this call carries the rows over
    // to the selected element.
    area->setAttributeToItem();
    QCOMPARE(frameOf("rectangle1")->attached->x(), 123.0);
    QCOMPARE(frameOf("rectangle1")->attached->height(), 0.0);
}

void tst_DesignerDropArea::setScriptKeepsMarkers()
{
    QQuickItem* item = frameOf("rectangle0")->attached;
    QVERIFY(area->setScript(item, QStringLiteral("color:'red'")));
    QCOMPARE(area->getScript(item), QStringLiteral("color:'red'"));
    QVERIFY(designer->saveTimer.isActive());
    const QString text = area->getUiDatas();
    QVERIFY(!area->setScript(item, QStringLiteral("color:'red'/*")));
    QCOMPARE(area->getUiDatas(), text);
    // The page still builds with the script in it.
    QVERIFY(area->refresh());
    // The item taken at the start belongs to the build before refresh, so the element is looked up
    // anew as the root's first child.
    QCOMPARE(area->uiRoot->childItems().first()->property("color").value<QColor>(), QColor(Qt::red));
}

void tst_DesignerDropArea::runWindowShowsThePage()
{
    area->runScript();
    QVERIFY(area->runWindow && area->runItem);
    QCOMPARE(area->runWindow->size(), QSize(600, 400));
    // Only the three elements count: the frames belong to the design canvas and do not appear in
    // the run window.
    QCOMPARE(area->runItem->childItems().size(), 3);
    // Running again replaces the page shown before.
    QPointer<QQuickItem> previous = area->runItem;
    area->runScript();
    QVERIFY(area->runItem != previous);
    // The old item may outlive the call for a moment. The QPointer turns null when it is really
    // destroyed, which the test waits for.
    KTRY_VERIFY(!previous);
}

void tst_DesignerDropArea::historyRedoOnPush()
{
    const QString textBefore = area->getUiDatas();
    area->selected(QList<QString>{"rectangle0"});
    QString text = textBefore;
    DesignerDropArea::deleteId("rectangle2", text);
    // The order matters: pushStep is given the text from before and finds the after-state in the
    // area itself, so the new text has to be set first.
    area->setUiDatas(text);
    // With the flag false the push changes nothing on the canvas.
    area->pushStep({"rectangle0"}, textBefore, false);
    // The text now has two elements while the canvas still shows three, until a step is undone or
    // redone.
    QCOMPARE(area->dragBorders.size(), 3);
    // Undo and redo each restart the designer's save countdown.
    designer->saveTimer.stop();
    area->undo();
    QCOMPARE(area->getUiDatas(), textBefore);
    QVERIFY(designer->saveTimer.isActive());
    designer->saveTimer.stop();
    area->redo();
    QVERIFY(designer->saveTimer.isActive());
    QCOMPARE(area->dragBorders.size(), 2);
    QCOMPARE(selectedIds(), QStringList{"rectangle0"});

    // With the flag true the push rebuilds from the after-state at once.
    area->selected(QList<QString>{"rectangle0", "rectangle1"});
    const QString textMiddle = area->getUiDatas();
    QString shorter = textMiddle;
    DesignerDropArea::deleteId("rectangle1", shorter);
    area->setUiDatas(shorter);
    // Clears the selection before the push, because the step also remembers what is selected at
    // that moment. The ids passed to pushStep are the ones undo selects again.
    area->dragHide();
    area->pushStep({"rectangle0", "rectangle1"}, textMiddle, true);
    QCOMPARE(area->dragBorders.size(), 1);
    QVERIFY(selectedIds().isEmpty());
    area->undo();
    QCOMPARE(area->getUiDatas(), textMiddle);
    QCOMPARE(selectedIds(), (QStringList{"rectangle0", "rectangle1"}));
    // A step made with nothing selected selects nothing again.
    area->redo();
    QVERIFY(selectedIds().isEmpty());
}

void tst_DesignerDropArea::historyNeedsNoDesigner()
{
    // The link is dropped before the designer is deleted, and both copies of the pointer are
    // cleared so that cleanup does not meet a deleted object.
    designer->set_designerDropArea(nullptr);
    delete designer;
    designer = rig.designer = nullptr;
    QVERIFY(!area->designer);
    area->selected(QStringLiteral("rectangle0"));
    area->deleted();
    // The history belongs to the area and works without a designer to notify. The element count
    // goes 3, 2 after the delete, then 3, 2, 3 through undo, redo and undo.
    area->undo();
    area->redo();
    area->undo();
    QCOMPARE(area->dragBorders.size(), 3);
}

void tst_DesignerDropArea::openPageForgetsHistory()
{
    area->selected(QStringLiteral("rectangle0"));
    area->deleted();
    QCOMPARE(area->undoStack.count(), 1);
    // Text of nothing but white space counts as an empty page: openPage succeeds and puts the bare
    // skeleton in its place, the imports, the boundary and a root Item without children.
    QVERIFY(area->openPage(QStringLiteral("  \n")));
    QCOMPARE(area->getUiDatas(), Ui::Import + Ui::UiBoundary + QStringLiteral("Item{id:root;}"));
    QCOMPARE(area->undoStack.count(), 0);
    QVERIFY(area->dragBorders.isEmpty());
}

// Supplies main with the application object that windows and events need. The moc file is included
// below because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_DesignerDropArea)
#include "tst_designerdroparea.moc"
