// The page designer's editing screen as its document makes it: the palette
// entries, the attribute cells in their real table view, the script window,
// and opening and saving page files.
#include "EventWait.h"
#include "DesignerCanvasRig.h"
#include "DesignerScreenRig.h"
#include "KTry.h"
#include "O_OListViewSection.h"
#include "O_OListViewSectionItem.h"
#include "O_OTableBase.h"
#include "O_OTableBaseModel.h"
#include "O_OUiQuickDrag.h"
#include "O_OUnsavedEdits.h"
#include "QtMyFile.h"
#include "TempDocuments.h"
#include "Tr.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktextedit_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

namespace {
// Ids count up per type from zero in page order, so these name the two rectangles that
// twoElementPage lays out. The tests use them to select an element, find its frame and read its
// script from the page text.
const QString first = QStringLiteral("rectangle0");
const QString second = QStringLiteral("rectangle1");

// The start page of nearly every test. Its numbers are expected values elsewhere: the first
// rectangle's 10, 20, 40, 30 return in the geometry rows of valueCellMovesElement_data, and the
// second's x of 100 in the selection tests, so a change here has to be carried there. Each call
// builds the same text, which lets tests compare a file with a fresh call.
QString twoElementPage()
{
    QString text = designerPageOf({{QStringLiteral("Rectangle"), QRectF(10, 20, 40, 30)},
                                   {QStringLiteral("Rectangle"), QRectF(100, 120, 60, 50)}});
    // setScript edits the page text in place. The two scripts differ so that a script written into
    // the wrong element shows up in a comparison.
    DesignerDropArea::setScript(first, QStringLiteral("color:'red'"), text);
    DesignerDropArea::setScript(second, QStringLiteral("color:'blue'"), text);
    return text;
}

// Gives empty bytes for a file that cannot be opened, so a missing file and an empty one look
// alike. Where that difference matters, as in vanishedPageKeepsItsEdit, QFile::exists is checked
// first.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test runs init and cleanup around every test function and every data row, so each starts on a
// new screen holding twoElementPage, with no steps in the history. The QtMyFile singleton and the
// files that addPage writes last for the whole run instead, which is why each test that needs a
// file picks page names of its own. Most tests select an element, change a cell through the rig,
// then compare the canvas item, the page text, the undo count and the save timer.
class tst_Designer : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void paletteShowsTwoSectionsWithThumbnails();
    void paletteFilledOncePerSection();
    void attributeTableTakesCanvasModel();
    void mouseAreaDragTarget_data();
    void mouseAreaDragTarget();
    void imageItemMakesOneImageEach();
    void valueCellMovesElement_data();
    void valueCellMovesElement();
    void keystrokesOfOneEditingAreOneStep();
    void secondVisitOfTheCellIsAStepOfItsOwn();
    void historyIsBounded();
    void invalidValueLeavesElement_data();
    void invalidValueLeavesElement();
    void nameCellsReadOnly();
    void nameColumnFollowsTheTableWidth();
    void noSelectionChangesNothing();
    void deselectedElementShowsNoValues();
    void selectingKeepsEachScript();
    void scriptWindowBothWays();
    void scriptShowsOnTheCanvasAsTyped();
    void tenChangesOneSave();
    void openSavesPendingAndDropsHistory();
    void reopenKeepsPage();
    void unbuildablePageIsNotOverwritten();
    void vanishedPageKeepsItsEdit_data();
    void vanishedPageKeepsItsEdit();

private:
    QString addPage(const QString& name, const QString& text);

    DesignerScreenRig rig;
};

// Done once for the run, since QtMyFile is a singleton. The temporary documents are checked first,
// so a failure there stops the run before any page file is written.
void tst_Designer::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
}

// Opens the page from its text. Tests that check what reaches the disk go through addPage and
// openPageFile instead.
void tst_Designer::init()
{
    QString error;
    QVERIFY2(rig.create(QSize(1280, 720), &error), qPrintable(error));
    QVERIFY(rig.area->openPage(twoElementPage()));
    // The table view makes its cells some time after the page opens. Row 5 is the last of the six
    // rows, and the tests use rig.cell(...) without a null check, so none may start before this
    // cell exists.
    WAIT_VERIFY(rig.cell(5, 1));
}

void tst_Designer::cleanup()
{
    rig.destroy();
}

// Registers the page with QtMyFile, then replaces the file's content with the given text. The
// suffix is added to whatever name is given, so "again.qml.qml" becomes "again.qml.qml.qml" on
// disk. The path is returned even if the file could not be opened for writing; the caller's
// comparison of bytes then fails.
QString tst_Designer::addPage(const QString& name, const QString& text)
{
    QtMyFile* files = QtMyFile::instance();
    files->fileAddUi(name);
    const QString path = files->saveDirD + QLatin1Char('/') + name + QStringLiteral(".qml");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    // The local QFile closes as the function returns, which flushes the text before the caller
    // opens the page or reads the file.
    return path;
}

void tst_Designer::paletteShowsTwoSectionsWithThumbnails()
{
    Designer* d = rig.designer;
    // The expected names come from Tr, as the designer's own do, so the comparison holds in
    // whatever language the run uses.
    QCOMPARE(d->sectionNames, QStringList({Tr::instance()->Button, Tr::instance()->Text}));
    WAIT_COMPARE(rig.entries().size(), 2);
    // Each entry is captioned with the word for what it drops, not the type's name.
    const QList<QPair<QString, QString>> types{{QStringLiteral("Button"), Tr::instance()->Button},
                                              {QStringLiteral("O_OTextCenterAuto"), Tr::instance()->Text}};
    for (const auto& type : types) {
        const QString& name = type.first;
        KTRY_VERIFY2(rig.entry(name), qPrintable(name + " has no palette entry"));
        DesignerUiItem* e = rig.entry(name);
        QCOMPARE(e->text->text(), type.second);
        KTRY_VERIFY2(!e->image->source().isEmpty(), qPrintable(name + " has no thumbnail"));
        // The drag shows the entry's thumbnail and carries the type name under the key "QtItem".
        // The caption is a translated word, so it cannot serve as the payload.
        QVERIFY(e->dragAttached);
        QCOMPARE(O_OUiQuickDrag::imageSource(e->dragAttached), e->image->source());
        QCOMPARE(O_OUiQuickDrag::mimeData(e->dragAttached).value(QStringLiteral("QtItem")).toString(), name);
        QCOMPARE(O_OUiQuickDrag::dragType(e->dragAttached), int(O_OUiQuickDrag::Automatic));
        QCOMPARE(O_OUiQuickDrag::supportedActions(e->dragAttached), int(Qt::CopyAction));
    }
}

// Setting the same section again must do nothing: one announcement, one change of sizes, and one
// entry in each of the two sections. A second filling would show as {2, 2} or as a second signal.
void tst_Designer::paletteFilledOncePerSection()
{
    Designer designer;
    O_OListViewSection section;
    QSignalSpy announced(&designer, &Designer::listViewSectionChanged);
    QSignalSpy sized(&section, &O_OListViewSection::sectionSizesChanged);
    designer.set_listViewSection(&section);
    designer.set_listViewSection(&section);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(sized.count(), 1);
    QCOMPARE(section.itemSizes, QList<int>({1, 1}));
    QCOMPARE(designer.uiItems.value(Tr::instance()->Button).first()->value, int(Ui::Button));
}

void tst_Designer::attributeTableTakesCanvasModel()
{
    // A table that QML supplies shows the attribute model of the designer's
    // canvas, which must be there first.
    Designer designer;
    DesignerDropArea canvas;
    O_OTableBase early;
    // With no canvas set there is no model to hand over, so the table is left with a null one and
    // nothing fails.
    designer.set_attributeTable(&early);
    QCOMPARE(early.model, static_cast<O_OTableBaseModel*>(nullptr));
    designer.set_designerDropArea(&canvas);
    O_OTableBase table;
    QSignalSpy modelChanged(&table, &O_OTableBase::modelChanged);
    // The table gets the canvas's own model object, not a copy, so both work on the same values.
    // The change is signalled once.
    designer.set_attributeTable(&table);
    QCOMPARE(table.model, canvas.tableBaseModel);
    QCOMPARE(modelChanged.count(), 1);
}

void tst_Designer::mouseAreaDragTarget_data()
{
    QTest::addColumn<bool>("dragItemFirst");
    QTest::addColumn<bool>("followsLaterChange");
    QTest::newRow("mouse area first: target follows every drag item") << false << true;
    QTest::newRow("drag item first: target set once") << true << false;
}

// The mouse area and the drag item may be assigned in either order, and both orders must end with
// the item as the drag target. They differ only in what a later change of the drag item does.
void tst_Designer::mouseAreaDragTarget()
{
    QFETCH(bool, dragItemFirst);
    QFETCH(bool, followsLaterChange);
    QQuickItem parent;
    QQuickItem one(&parent);
    QQuickItem two(&parent);
    // Allocated with new because the parent item owns it. The parent is declared first and so
    // destroyed last, after the entry that refers to the area.
    auto* area = new QQuickMouseArea(&parent);
    DesignerUiItem entry;
    // Reads the target by property name through a plain QObject pointer, so the drag object's full
    // type is not needed here. The cast relies on QObject being that object's first base.
    auto target = [area] { return reinterpret_cast<QObject*>(area->drag())->property("target").value<QQuickItem*>(); };
    if (dragItemFirst) {
        entry.set_dragItem(&one);
        entry.set_mouseArea(area);
    } else {
        entry.set_mouseArea(area);
        QCOMPARE(target(), static_cast<QQuickItem*>(nullptr));
        entry.set_dragItem(&one);
    }
    QCOMPARE(target(), &one);
    QCOMPARE(reinterpret_cast<QObject*>(area->drag())->property("threshold").toDouble(), 0.0);
    entry.set_dragItem(&two);
    // Set after the drag item, the mouse area takes the item present at that moment and stays with
    // it. Set before, it follows every new one, so here it moves from one to two.
    QCOMPARE(target(), followsLaterChange ? &two : &one);
}

void tst_Designer::imageItemMakesOneImageEach()
{
    QQuickItem one;
    QQuickItem two;
    DesignerUiItem entry;
    entry.set_imageItem(&one);
    entry.set_imageItem(&two);
    // Setting the second item must neither move the first item's image nor add another to it, so
    // each of the two is expected to hold exactly one.
    for (QQuickItem* item : {&one, &two}) {
        const QList<QQuickColorImage*> images = item->findChildren<QQuickColorImage*>();
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first()->fillMode(), QQuickImage::PreserveAspectFit);
    }
}

// The row number is the attribute table's: 0 is x, 1 y, 2 z, 3 width and 4 height. Each case
// changes one value of the first rectangle and expects the other four to stay at 10, 20, 0, 40, 30
// as they were.
void tst_Designer::valueCellMovesElement_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QRectF>("geometry");
    QTest::addColumn<int>("z");
    QTest::newRow("x") << 0 << "12" << QRectF(12, 20, 40, 30) << 0;
    QTest::newRow("negative y") << 1 << "-5" << QRectF(10, -5, 40, 30) << 0;
    QTest::newRow("z, border above") << 2 << "3" << QRectF(10, 20, 40, 30) << 3;
    QTest::newRow("width") << 3 << "80" << QRectF(10, 20, 80, 30) << 0;
    QTest::newRow("height") << 4 << "7" << QRectF(10, 20, 40, 7) << 0;
}

void tst_Designer::valueCellMovesElement()
{
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(QRectF, geometry);
    QFETCH(int, z);
    rig.area->selected(first);
    O_ODragBorder1* frame = rig.frameOf(first);
    QQuickItem* item = frame->attached;
    rig.typeInto(row, keys);
    QCOMPARE(QRectF(item->position(), item->size()), geometry);
    QCOMPARE(item->z(), double(z));
    // The frame lies one step above its element, so its border is not hidden by it: an element at
    // z 3 has its frame at 4.
    QCOMPARE(frame->z(), double(z + 1));
    // Called as a static function, setGeometry returns the geometry as the page text spells it.
    // Its arguments go x, y, z, width, height, with z in the middle, unlike a QRectF.
    const QString written = DesignerDropArea::setGeometry(qint16(geometry.x()), qint16(geometry.y()), qint16(z),
                                                          qint16(geometry.width()), qint16(geometry.height()));
    QVERIFY2(rig.area->getUiDatas().contains(written), "the page text does not hold the new geometry");
    QVERIFY(rig.designer->saveTimer.isActive());
}

void tst_Designer::keystrokesOfOneEditingAreOneStep()
{
    rig.area->selected(first);
    QQuickItem* item = rig.frameOf(first)->attached;
    const QString before = rig.area->getUiDatas();
    rig.typeInto(0, QStringLiteral("1"));
    QCOMPARE(item->x(), 1.0);
    // This key goes to the cell that typeInto left in focus, so "1" grows to "12" within the same
    // visit. A second typeInto would begin a new visit and a new step.
    QTest::keyClick(rig.window, Qt::Key_2);
    QCOMPARE(item->x(), 12.0);
    const QString after = rig.area->getUiDatas();
    // Each keystroke applies at once; the history has one step for them.
    QCOMPARE(rig.area->undoStack.count(), 1);
    rig.area->undo();
    QCOMPARE(rig.area->getUiDatas(), before);
    // The frame is looked up again by id, so the check does not depend on undo and redo keeping
    // the same item alive.
    QCOMPARE(rig.frameOf(first)->attached->x(), 10.0);
    rig.area->redo();
    QCOMPARE(rig.area->getUiDatas(), after);
    QCOMPARE(rig.frameOf(first)->attached->x(), 12.0);
    // QUndoStack still counts a step that was undone; undo and redo only move its index. The count
    // therefore stays 1 throughout.
    QCOMPARE(rig.area->undoStack.count(), 1);
}

// Typing 12 into x, 34 into y and 56 into x again makes three steps: the later x edit is not
// merged with the first, since y was visited between them. Two undos take back 56 and 34 and leave
// the page as it was after 12.
void tst_Designer::secondVisitOfTheCellIsAStepOfItsOwn()
{
    rig.area->selected(first);
    rig.typeInto(0, QStringLiteral("12"));
    const QString afterX = rig.area->getUiDatas();
    rig.typeInto(1, QStringLiteral("34"));
    rig.typeInto(0, QStringLiteral("56"));
    QCOMPARE(rig.area->undoStack.count(), 3);
    rig.area->undo();
    rig.area->undo();
    QCOMPARE(rig.area->getUiDatas(), afterX);
}

void tst_Designer::historyIsBounded()
{
    rig.area->selected(first);
    QCOMPARE(rig.area->undoStack.undoLimit(), DesignerDropArea::historyLimit);
    // Alternating between rows 0 and 1 keeps neighbouring edits from merging into one step. The
    // values run from 1 to 90 and differ from the one the cell held before, so each pass is a real
    // change. Ten passes beyond the limit push out the oldest ten steps.
    for (int i = 0; i < DesignerDropArea::historyLimit + 10; ++i)
        rig.typeInto(i % 2, QString::number(i % 90 + 1));
    QCOMPARE(rig.area->undoStack.count(), DesignerDropArea::historyLimit);
}

// The page takes geometry as 16-bit signed numbers, which end at 32767, so 40000 does not fit. The
// empty text and the lone minus are states a user passes through while typing, for example on the
// way to -5.
void tst_Designer::invalidValueLeavesElement_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("empty") << QString();
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("beyond 16 bits") << QStringLiteral("40000");
    QTest::newRow("lone minus") << QStringLiteral("-");
}

void tst_Designer::invalidValueLeavesElement()
{
    QFETCH(QString, keys);
    rig.area->selected(first);
    QQuickItem* item = rig.frameOf(first)->attached;
    const QString before = rig.area->getUiDatas();
    // Stopped first, so that a running timer at the end could only come from the refused value.
    rig.designer->saveTimer.stop();
    // The last key of "40000" makes 40000; the keys before it are valid and
    // apply, so the refusal is seen from the text the cell held before.
    rig.cell(3, 1)->textInput->setText(keys);
    QCOMPARE(item->width(), 40.0);
    QCOMPARE(rig.area->getUiDatas(), before);
    QCOMPARE(rig.area->undoStack.count(), 0);
    QVERIFY(!rig.designer->saveTimer.isActive());
    // The refused text stays in the cell, so the user can go on typing and turn it into a valid
    // value.
    QCOMPARE(rig.cell(3, 1)->textInput->text(), keys);
}

void tst_Designer::nameCellsReadOnly()
{
    rig.area->selected(first);
    const QStringList names = {"x:", "y:", "z:", "width:", "height:", "script:"};
    for (int row = 0; row < names.size(); ++row) {
        O_OTableAttributeItem* name = rig.cell(row, 0);
        QCOMPARE(name->textInput->text(), names.at(row));
        QVERIFY2(name->textInput->isReadOnly(), qPrintable(names.at(row) + " can be edited"));
        QVERIFY(!rig.cell(row, 1)->textInput->isReadOnly());
    }
    O_OTableAttributeItem* x = rig.cell(0, 0);
    // A real click and key press, besides the read-only flag checked above: the 9 must neither
    // change the caption nor make a step.
    QTest::mouseClick(rig.window, Qt::LeftButton, Qt::NoModifier, x->mapToScene(QPointF(5, 5)).toPoint());
    DesignerScreenRig::typeKeys(rig.window, QStringLiteral("9"));
    QCOMPARE(x->textInput->text(), QStringLiteral("x:"));
    QCOMPARE(rig.area->undoStack.count(), 0);
}

// A table first shown narrow, then widened, as the page designer's is:
// its columns are equal again (laid out before its cells had followed the
// new width, the names' column kept its old width), and the names share one
// size ("height:" shrunk in the narrow column stayed smaller than "x:").
void tst_Designer::nameColumnFollowsTheTableWidth()
{
    rig.area->selected(first);
    const QSizeF size = rig.screen->size();
    // Puts the width back however the test ends, also when one of the checks below returns early.
    const auto restore = qScopeGuard([&] { rig.screen->setSize(size); });
    O_OTable* table = rig.designer->table;
    // The width of one of two equal columns with a single gap between them: a table 302 wide with
    // a spacing of 2 gives 150. It is worked out at each call, so it follows the table as it is
    // resized.
    const auto half = [table] { return (table->width() - table->columnSpacing()) / 2; };
    rig.screen->setWidth(size.width() / 4);
    WAIT_VERIFY(qAbs(rig.cell(4, 0)->width() - half()) <= 1);
    // Shown anew, the names are sized for the narrow column.
    rig.screen->setVisible(false);
    rig.screen->setVisible(true);
    WAIT_VERIFY(rig.cell(4, 0)->textInput->font().pixelSize() > 0);
    rig.screen->setWidth(size.width());
    for (int row = 0; row < 6; ++row) {
        O_OTableAttributeItem* name = rig.cell(row, 0);
        const QByteArray text = name->textInput->text().toUtf8();
        // The columns are laid out after the resize, not during it, so the width is polled for.
        // One pixel of difference is left for rounding.
        KTRY_VERIFY2(qAbs(name->width() - half()) <= 1, qPrintable(text + " " + QByteArray::number(name->width())));
        QCOMPARE(name->width(), rig.cell(row, 1)->width());
        WAIT_COMPARE(name->textInput->font().pixelSize(), rig.cell(0, 0)->textInput->font().pixelSize());
        QVERIFY2(name->textInput->contentWidth() <= name->textInput->width(), text.constData());
    }
}

// The text 33 is valid in all six rows, so only the lack of a selection can keep it out of the
// page. It is set from code because setText also works on a read-only field, which typed keys
// would not reach.
void tst_Designer::noSelectionChangesNothing()
{
    rig.area->dragHide();
    const QString before = rig.area->getUiDatas();
    for (int row = 0; row < 6; ++row)
        rig.cell(row, 1)->textInput->setText(QStringLiteral("33"));
    QCOMPARE(rig.area->getUiDatas(), before);
    QVERIFY(!rig.designer->saveTimer.isActive());
    QCOMPARE(rig.area->undoStack.count(), 0);
}

// The canvas keeps the last element's values in its model, but the panel
// shows them for no element: it stood there with the values of an element
// no longer selected, and typing into it did nothing.
void tst_Designer::deselectedElementShowsNoValues()
{
    rig.area->selected(first);
    QCOMPARE(rig.cell(0, 1)->textInput->text(), QStringLiteral("10"));
    const QString before = rig.area->getUiDatas();
    QQuickItem* canvas = rig.area->uiItem;
    // Five pixels in from the bottom right corner, well away from the rectangles, which reach no
    // further than x 160 and y 170. A press on an element would select it instead of clearing the
    // selection.
    QTest::mouseClick(rig.window, Qt::LeftButton, Qt::NoModifier,
                      canvas->mapToScene(QPointF(canvas->width() - 5, canvas->height() - 5)).toPoint());
    QVERIFY2(!rig.area->currentDragBorder, "the press on the empty canvas did not deselect");
    for (int row = 0; row < 6; ++row) {
        O_OTableAttributeItem* value = rig.cell(row, 1);
        QVERIFY2(value->textInput->text().isEmpty(),
                 qPrintable(QStringLiteral("row %1 still shows %2").arg(row).arg(value->textInput->text())));
        QVERIFY2(value->textInput->isReadOnly(), qPrintable(QStringLiteral("row %1 takes typing").arg(row)));
    }
    // Typed as keys this time, so the read-only state itself is put to the test: the cell stays
    // empty as well as the page unchanged.
    rig.typeInto(0, QStringLiteral("7"));
    QCOMPARE(rig.cell(0, 1)->textInput->text(), QString());
    QCOMPARE(rig.area->getUiDatas(), before);
    QCOMPARE(rig.area->undoStack.count(), 0);
    // The next element shows its own values, editable again.
    rig.area->selected(second);
    QCOMPARE(rig.cell(0, 1)->textInput->text(), QStringLiteral("100"));
    QCOMPARE(rig.cell(5, 1)->textInput->text(), QStringLiteral("color:'blue'"));
    QVERIFY(!rig.cell(0, 1)->textInput->isReadOnly());
    QCOMPARE(rig.area->getUiDatas(), before);
}

void tst_Designer::selectingKeepsEachScript()
{
    // The selection shows the new element's values in every cell; the script
    // shown before must not be written into it.
    rig.area->selected(first);
    rig.area->dragHide();
    rig.area->selected(second);
    QCOMPARE(DesignerDropArea::getScript(second, rig.area->getUiDatas()), QStringLiteral("color:'blue'"));
    QCOMPARE(DesignerDropArea::getScript(first, rig.area->getUiDatas()), QStringLiteral("color:'red'"));
    QCOMPARE(rig.cell(5, 1)->textInput->text(), QStringLiteral("color:'blue'"));
    QCOMPARE(rig.cell(0, 1)->textInput->text(), QStringLiteral("100"));
    // Filling the cells with another element's values changes their texts just as typing does, yet
    // it must not count as an edit.
    QCOMPARE(rig.area->undoStack.count(), 0);
}

void tst_Designer::scriptWindowBothWays()
{
    rig.area->selected(first);
    QQuickWindow* scriptWindow = rig.designer->scriptWindow;
    QQuickTextEdit* editor = rig.designer->scriptText;
    QCOMPARE(scriptWindow->size(), QSize(640, 480));
    QVERIFY(!scriptWindow->isVisible());
    O_OTableAttributeItem* name = rig.cell(5, 0);
    // A click on the caption of the script row opens the script window, already filled with the
    // selected element's script.
    QTest::mouseClick(rig.window, Qt::LeftButton, Qt::NoModifier,
                      name->mapToScene(QPointF(name->width() / 2, name->height() / 2)).toPoint());
    WAIT_VERIFY(scriptWindow->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("color:'red'"));

    // Typing in the window reaches the cell and the page text.
    QVERIFY(QTest::qWaitForWindowExposed(scriptWindow));
    // Typed keys reach the editor only if its window is active and it has the focus, so the window
    // is first exposed, then activated. The cursor goes to the end so that the keys are appended
    // to the script.
    scriptWindow->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(scriptWindow));
    editor->forceActiveFocus();
    editor->setCursorPosition(editor->text().size());
    DesignerScreenRig::typeKeys(scriptWindow, QStringLiteral(";radius:3"));
    QCOMPARE(rig.cell(5, 1)->textInput->text(), QStringLiteral("color:'red';radius:3"));
    QCOMPARE(DesignerDropArea::getScript(first, rig.area->getUiDatas()), QStringLiteral("color:'red';radius:3"));
    // The keystrokes in the window are one step.
    QCOMPARE(rig.area->undoStack.count(), 1);

    // The cell reaches the window.
    rig.cell(5, 1)->textInput->setText(QStringLiteral("opacity:0.5"));
    QCOMPARE(editor->text(), QStringLiteral("opacity:0.5"));
    QCOMPARE(DesignerDropArea::getScript(first, rig.area->getUiDatas()), QStringLiteral("opacity:0.5"));
    // The edit in the cell is a step apart from the typing in the window, so one undo goes back to
    // "color:'red';radius:3" and not to the first script. The open window shows the restored text
    // too.
    rig.area->undo();
    QCOMPARE(DesignerDropArea::getScript(first, rig.area->getUiDatas()), QStringLiteral("color:'red';radius:3"));
    QCOMPARE(editor->text(), QStringLiteral("color:'red';radius:3"));
    scriptWindow->hide();
}

// What a script sets is on the canvas as soon as the script builds; while
// it is half typed the canvas keeps what it showed, and the selection and
// the cell being typed in stay as they are.
void tst_Designer::scriptShowsOnTheCanvasAsTyped()
{
    rig.area->selected(first);
    // Finds the item anew at every call, so the colour read is that of the element now on the
    // canvas, even if applying a script has replaced the item.
    auto colour = [this] { return rig.frameOf(first)->attached->property("color").value<QColor>(); };
    QCOMPARE(colour(), QColor(Qt::red));
    // The open quote keeps this script from building. The page text takes it at once all the same,
    // while the canvas stays red.
    rig.typeInto(5, QStringLiteral("color:'gre"));
    QCOMPARE(DesignerDropArea::getScript(first, rig.area->getUiDatas()), QStringLiteral("color:'gre"));
    QCOMPARE(colour(), QColor(Qt::red));
    // typeKeys goes on at the cursor, where typeInto would start the cell over, so the script
    // becomes "color:'green'" within the same editing.
    DesignerScreenRig::typeKeys(rig.window, QStringLiteral("en'"));
    // Built from the name because the named colour green is #008000, while Qt::green is #00ff00.
    QCOMPARE(colour(), QColor(QStringLiteral("green")));
    QCOMPARE(rig.area->getSelectList(), QList<QString>{first});
    QCOMPARE(rig.area->currentDragBorder, rig.frameOf(first));
    QCOMPARE(rig.cell(5, 1)->textInput->text(), QStringLiteral("color:'green'"));
    QVERIFY(rig.cell(5, 1)->textInput->hasActiveFocus());
    // The other element and the history are as before: one step.
    QCOMPARE(rig.frameOf(second)->attached->property("color").value<QColor>(), QColor(Qt::blue));
    QCOMPARE(rig.area->undoStack.count(), 1);
    rig.area->undo();
    QCOMPARE(colour(), QColor(Qt::red));
}

void tst_Designer::tenChangesOneSave()
{
    const QString path = addPage(QStringLiteral("ten.changes"), twoElementPage());
    QVERIFY(rig.designer->openPageFile(QStringLiteral("ten.changes")));
    // The ten edits come without an event between them: any delay holds them.
    rig.designer->saveTimer.setInterval(30);
    // Ten edits must come to a single timeout: each change while a save is pending may put it off
    // but not add another.
    QSignalSpy saves(&rig.designer->saveTimer, &O_ODelayedSave::timeout);
    rig.area->selected(first);
    for (int i = 1; i <= 10; ++i)
        rig.cell(0, 1)->textInput->setText(QString::number(i));
    // The timer fires only from the event loop, which has not run since the first edit, so the
    // file still holds the page as it was added.
    QCOMPARE(fileBytes(path), twoElementPage().toUtf8());
    WAIT_COMPARE(saves.count(), 1);
    QCOMPARE(fileBytes(path), rig.area->getUiDatas().toUtf8());
    QVERIFY(fileBytes(path).contains(DesignerDropArea::setGeometry(10, 20, 0, 40, 30).toUtf8()));
    // Nothing is left pending to save a second time.
    QVERIFY(!rig.designer->saveTimer.isActive());
    QCOMPARE(saves.count(), 1);
}

void tst_Designer::openSavesPendingAndDropsHistory()
{
    const QString pathA = addPage(QStringLiteral("page.a"), twoElementPage());
    const QString pageB = designerPageOf({{QStringLiteral("Rectangle"), QRectF(5, 5, 20, 20)}});
    const QString pathB = addPage(QStringLiteral("page.b"), pageB);
    QVERIFY(rig.designer->openPageFile(QStringLiteral("page.a")));
    rig.area->selected(first);
    rig.typeInto(0, QStringLiteral("77"));
    const QString editedA = rig.area->getUiDatas();
    QVERIFY(rig.designer->saveTimer.isActive());

    // Opening another page first writes the pending edit to the page being left. Were the canvas
    // to change before that save, page A's edit would be lost or page A overwritten with page B.
    QVERIFY(rig.designer->openPageFile(QStringLiteral("page.b")));
    QCOMPARE(fileBytes(pathA), editedA.toUtf8());
    QCOMPARE(fileBytes(pathB), pageB.toUtf8());
    QCOMPARE(rig.area->getUiDatas(), pageB);
    QVERIFY(!rig.designer->saveTimer.isActive());
    // Undo has nothing of page A to write into page B.
    QCOMPARE(rig.area->undoStack.count(), 0);
    // Undo on the emptied history does nothing. The save that follows is asked for outright, so a
    // leftover of page A would end up in page B's file and show in the last check.
    rig.area->undo();
    QCOMPARE(rig.area->getUiDatas(), pageB);
    rig.designer->saveQmlFile();
    QCOMPARE(fileBytes(pathB), pageB.toUtf8());
}

void tst_Designer::reopenKeepsPage()
{
    addPage(QStringLiteral("again.qml.qml"), twoElementPage());
    QVERIFY(rig.designer->openPageFile(QStringLiteral("again.qml.qml")));
    rig.area->selected(first);
    rig.typeInto(1, QStringLiteral("66"));
    const QString edited = rig.area->getUiDatas();
    // By name (the file is already open) and by the empty bytes that the
    // already-open file gives.
    QVERIFY(rig.designer->openPageFile(QStringLiteral("again.qml.qml")));
    QCOMPARE(rig.area->getUiDatas(), edited);
    rig.designer->openQmlFile(QByteArray());
    QCOMPARE(rig.area->getUiDatas(), edited);
    // The one step is still there, so the page was kept as it stood and not loaded again, which
    // would have dropped the history.
    QCOMPARE(rig.area->undoStack.count(), 1);
}

void tst_Designer::unbuildablePageIsNotOverwritten()
{
    const QByteArray broken("import QtQuick 2.15\n/*Ui*/Item{id:root; this does not build");
    const QString path = addPage(QStringLiteral("broken"), QString::fromUtf8(broken));
    QVERIFY(!rig.designer->openPageFile(QStringLiteral("broken")));
    QVERIFY(rig.area->dragBorders.isEmpty());
    // Reports a change and then asks for a save directly. Neither may write the empty canvas over
    // a file that could not be shown.
    rig.area->uiChanged();
    rig.designer->saveQmlFile();
    QCOMPARE(fileBytes(path), broken);
}

void tst_Designer::vanishedPageKeepsItsEdit_data()
{
    QTest::addColumn<bool>("trashed");
    QTest::newRow("removed by another program: saved there again, and said") << false;
    QTest::newRow("put in the trash: the edit goes with it") << true;
}

void tst_Designer::vanishedPageKeepsItsEdit()
{
    QFETCH(bool, trashed);
    // Each data row has its own page name because files from one row are still known to QtMyFile
    // in the next.
    const QString name = trashed ? QStringLiteral("vanish.trashed") : QStringLiteral("vanish.removed");
    const QString path = addPage(name, twoElementPage());
    QVERIFY(rig.designer->openPageFile(name));
    rig.area->selected(first);
    rig.typeInto(0, QStringLiteral("55"));
    const QString edited = rig.area->getUiDatas();
    QVERIFY(rig.designer->saveTimer.isActive());
    QtMyFile* files = QtMyFile::instance();
    if (trashed) {
        // moveToTrash works on the selected file, so the page has to be selected first.
        files->set_selectFileNameD(name);
        QVERIFY(files->moveToTrash(1));
    } else {
        QVERIFY(QFile::remove(path));
    }
    // Starts listening only after the file is gone, so that messages from the trashing itself are
    // not counted.
    QSignalSpy said(files, &QtMyFile::message);
    // As the end of the run asks every document.
    O_OUnsavedEdits::settleAll(1000);
    QCOMPARE(O_OUnsavedEdits::count(), 0);
    // A page removed from outside is written again at its old path. One the user put in the trash
    // must not come back, and its pending edit is given up, so no edit is left open in either
    // case.
    QCOMPARE(QFile::exists(path), !trashed);
    if (trashed)
        return;
    QCOMPARE(fileBytes(path), edited.toUtf8());
    QCOMPARE(said.count(), 1);
    // The message has to name the file's path, so the user can tell which page was written again.
    QVERIFY2(said.at(0).at(0).toString().contains(path), qPrintable(said.at(0).at(0).toString()));
}

// Provides main and runs the private slots in the order they are declared. The moc output is
// included below because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(tst_Designer)
#include "tst_designer.moc"
