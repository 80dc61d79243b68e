// The QML designer under a real X server: palette entries dragged onto the
// canvas with a platform drag, and the window grabbed as a user sees it.
#include "DesignerMouse.h"
#include "KTry.h"
#include "O_OButtonTextImage.h"
#include "O_OQmlData.h"
#include "O_OQmlDesigner.h"
#include "O_OQmlDragBorder.h"
#include "O_OQmlDragList.h"
#include "O_OQmlDragListItem.h"
#include "O_OQmlDropArea.h"
#include "O_OQmlEngine.h"
#include "O_OQmlShow.h"
#include "O_OQmlTree.h"
#include "O_OTextCenterAuto.h"
#include "O_O.h"
#include "QmlRegisterType.h"
#include "RootMessageLine.h"
#include "ScreenCheck.h"
#include "StartOptions.h"
#include "ScreenGrab.h"
#include "WindowRest.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QTest>

// The slots share one window and one design, and Qt Test runs them in the order they are declared.
// The nodes a slot leaves stay for the next: the two palette rows leave a Button and a Text, and
// windowWithSelectionAndBand counts on exactly those two. A new slot that adds nodes before it, or
// running that slot alone, breaks its numbers.
class tst_QmlDesignerScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void paletteDragBuildsItems_data();
    void paletteDragBuildsItems();
    void windowWithSelectionAndBand();
    void toolBarCaptionsShowWhole();
    void pastedFormsRunWhole();
    void refusedPasteLineGoesWithTheNextGoodPaste();

private:
    // Gives null as long as the palette, its list view or the delegate for the row does not exist,
    // so callers poll it.
    O_OQmlDragListItem* entry(int row);
    void save(const QString& name);

    // Stays null when initTestCase skips before the window is started.
    O_OQmlDesigner* window = nullptr;
    // Taken from the window in initTestCase and not deleted here.
    O_OQmlEngine* engine = nullptr;
};

void tst_QmlDesignerScreen::initTestCase()
{
    // A skip in initTestCase skips the test slots too, so none of them has to ask for the platform
    // again.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("a platform drag needs an X server");
    // As the program starts the root: its types and its icons, the window
    // and its message line.
    myQmlRegisterType();
    // The types are registered before this call, because QML can only load types it already knows.
    // The cast gives null for a window of another class, which the next check catches.
    window = qobject_cast<O_OQmlDesigner*>(findAppRoot(QStringLiteral("qmldesigner"))->start({}));
    QVERIFY(window);
    engine = window->engine;
    window->setPosition(0, 0);
    window->show();
    // Both waits give false on a timeout. A failure here keeps the slots from running, so no mouse
    // input goes to a window that is not up.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void tst_QmlDesignerScreen::cleanupTestCase()
{
    // Deleting a null pointer does nothing, so this also holds after a skipped start.
    delete window;
}

O_OQmlDragListItem* tst_QmlDesignerScreen::entry(int row)
{
    auto* palette = window->contentItem()->findChild<O_OQmlDragList*>();
    if (!palette || !palette->listView)
        return nullptr;
    // The content item can hold other items than delegates, and their order need not be the row
    // order. So each child is cast first and then asked for its index.
    for (QQuickItem* child : palette->listView->contentItem()->childItems()) {
        auto* item = qobject_cast<O_OQmlDragListItem*>(child);
        if (item && item->index() == row)
            return item;
    }
    return nullptr;
}

// A failed check in here only leaves this helper: the failure is recorded, but the calling slot
// goes on with its next line.
void tst_QmlDesignerScreen::save(const QString& name)
{
    // Grabbed once the last changes are drawn.
    QVERIFY(TestSupport::waitForFrame(window));
    QVERIFY(TestSupport::saveScreenImage(window->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR), name));
}

void tst_QmlDesignerScreen::paletteDragBuildsItems_data()
{
    // The row is the entry's index in the palette, and the drop point is in the coordinates of the
    // drop area.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPoint>("drop");
    // Both rows work on the same design, so the second drop finds the first node still there. The
    // drop points matter later: the rubber band is drawn to take in both.
    QTest::newRow("Button") << 1 << "Button" << QPoint(80, 60);
    QTest::newRow("Text") << 0 << "Text" << QPoint(300, 220);
}

void tst_QmlDesignerScreen::paletteDragBuildsItems()
{
    QFETCH(int, row);
    QFETCH(QString, type);
    QFETCH(QPoint, drop);
    O_OQmlDragListItem* item = nullptr;
    // The assignment sits inside the polled condition, so the entry is looked up anew on each try
    // and the last one found stays in item.
    KTRY_VERIFY((item = entry(row)) != nullptr);
    // The entry's picture is the grab of its sample.
    KTRY_VERIFY(!item->image->property("source").toUrl().isEmpty());
    // Counted anew for each data row, as the design grows from row to row.
    const int before = engine->uiRoot->childDatas().size();
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // The drag works with scene points, while the node's position is later compared with the
    // unmapped drop point.
    const QPoint to = engine->dropArea->mapToScene(QPointF(drop)).toPoint();
    QVERIFY(platformDrag(window, from, to));
    // The node is polled for, as the drop may still be on its way through the event loop.
    KTRY_COMPARE(engine->uiRoot->childDatas().size(), before + 1);
    O_OQmlData* node = engine->uiRoot->childDatas().last();
    QCOMPARE(node->typeName, type);
    QVERIFY2(node->item, "the dropped element builds its item");
    // The item's top left corner, not its middle, lands on the drop point.
    QCOMPARE(node->item->position(), QPointF(drop));
    QCOMPARE(node->item->parentItem(), engine->root->item);
}

void tst_QmlDesignerScreen::windowWithSelectionAndBand()
{
    // A paste is a JSON array with the QML text as its string, the same form the clipboard
    // carries.
    const QJsonArray rectangle{QStringLiteral("import QtQuick 2.15\nRectangle {\nwidth: 160\nheight: 90\n"
                                              "color: 'lightsteelblue'\n}\n")};
    engine->pasteWithJson(short(520), short(120), QJsonDocument(rectangle).toJson());
    const QList<O_OQmlData*> nodes = engine->uiRoot->childDatas();
    // The Button and the Text from the palette drags, then this rectangle as the last.
    QCOMPARE(nodes.size(), 3);
    // One of the three selected, with its handles.
    engine->clearSelect();
    O_OQmlDragBorder* frame = nodes.last()->dragBorder;
    // The click goes to the middle of the selection frame, mapped to the scene, so it is clear of
    // the handles at the edges.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2)).toPoint());
    QCOMPARE(engine->selectedDatas, QList<O_OQmlData*>{nodes.last()});
    QVERIFY(frame->rects[O_OUiDragBorder::BottomRight]->isVisible());
    // One row more than the three nodes under uiRoot. The view fills its rows in its own time,
    // hence the polling.
    KTRY_COMPARE(engine->tree->listView->count(), 4);
    save(QStringLiteral("qmldesigner_selected.png"));
    // A rubber band being drawn over the first two.
    const QPoint start = engine->dropArea->mapToScene(QPointF(40, 30)).toPoint();
    // The band runs from (40, 30) to (420, 300) and so takes in the drops at (80, 60) and (300,
    // 220). The rectangle pasted at x 520 lies to the right of it and must stay unselected.
    const QPoint end = engine->dropArea->mapToScene(QPointF(420, 300)).toPoint();
    // Press, moves and release are sent apart, because the band has to be grabbed while the button
    // is still down.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, (start + end) / 2);
    QTest::mouseMove(window, end);
    QVERIFY(engine->dropArea->selectRect->isVisible());
    save(QStringLiteral("qmldesigner_rubberband.png"));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end);
    // The whole list is compared, so the order counts too: the selection follows the order of the
    // children.
    QCOMPARE(engine->selectedDatas, nodes.mid(0, 2));
}

// The main function needs only the class declaration, so slots may be defined below it. The moc
// include has to stay in this source, because the Q_OBJECT class is declared here and not in a
// header.
QTEST_MAIN(tst_QmlDesignerScreen)
// The layout captions are single long words in English ("RowLayout"): in a
// square button they must wrap whole, not end in "…".
void tst_QmlDesignerScreen::toolBarCaptionsShowWhole()
{
    QList<O_OButtonTextImage*> buttons;
    // A std::function, because the lambda calls itself by name, which one declared with auto
    // cannot do. It goes down through each child, also below a button it has found.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (auto* button = qobject_cast<O_OButtonTextImage*>(child))
                buttons << button;
            collect(child);
        }
    };
    // The list is emptied on each try. Without that, ten buttons found twice would count as twenty
    // and pass the check for fifteen.
    KTRY_VERIFY((buttons.clear(), collect(window->contentItem()), buttons.size() >= 15));
    QStringList cut;
    for (O_OButtonTextImage* button : qAsConst(buttons)) {
        // A hidden button or one without a caption has nothing that could be cut.
        if (!button->isVisible() || button->text->text().isEmpty())
            continue;
        // The cut captions are gathered instead of failing at the first, so the message names them
        // all.
        if (button->text->truncated())
            cut << button->text->text();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(", "))));
}

// A design with bindings over lines, comments and declarations, pasted
// from the clipboard into the window and Run: the run window shows it as
// written, and what the designer writes of it holds every line.
void tst_QmlDesignerScreen::pastedFormsRunWhole()
{
    // The indentation is part of the test: two of the lines looked for in the written text below
    // include their leading blanks.
    const QString design = QStringLiteral(
            "import QtQuick 2.15\n"
            "// the panel\n"
            "Rectangle {\n"
            "    property bool wide: true\n"
            "    // half or whole\n"
            "    color: wide\n"
            "        ? \"lightsteelblue\" : \"red\"\n"
            "    border.width: 2 +\n"
            "        2\n"
            "    signal picked(int which)\n"
            "    Text {\n"
            "        x: 10\n"
            "        y: 10\n"
            "        // shouted, over lines\n"
            "        text: \"run {a-b}\"\n"
            "            .replace(\"-\", \"+\")\n"
            "            .toUpperCase()\n"
            "        font.pixelSize: 24\n"
            "    }\n"
            "}\n");
    const int before = engine->uiRoot->childDatas().size();
    // The JSON goes through the clipboard as text, so this takes the user's way in and not the
    // direct call with bytes.
    QVERIFY(O_O::setClipboardText(QString::fromUtf8(QJsonDocument(QJsonArray{design}).toJson())));
    engine->pasteWithClipboard(short(40), short(300));
    KTRY_COMPARE(engine->uiRoot->childDatas().size(), before + 1);
    O_OQmlData* node = engine->uiRoot->childDatas().last();
    QVERIFY(node->item);
    // The pasted text gives the Rectangle no width or height, so the item gets a size for the
    // picture.
    node->item->setSize(QSizeF(360, 120));
    save(QStringLiteral("qmldesigner_pastedforms.png"));

    const QString written = engine->nestedToQml(engine->root);
    // The line break added to each search text means the line must end there. The continuation
    // lines are sought with their indentation, the comments and the signal without it.
    for (const QString& line : {QStringLiteral("        ? \"lightsteelblue\" : \"red\""),
                                QStringLiteral("            .replace(\"-\", \"+\")"), QStringLiteral("// half or whole"),
                                QStringLiteral("// shouted, over lines"), QStringLiteral("signal picked(int which)")})
        QVERIFY2(written.contains(line + QLatin1Char('\n')), qPrintable(written + "\n---- without\n" + line));

    window->runDesign();
    O_OQmlShow* show = window->qmlShow;
    QVERIFY(show);
    // Both the window and its loaded item are needed, as the search below starts from the item.
    KTRY_VERIFY(show->isVisible() && show->item);
    QVERIFY(QTest::qWaitForWindowExposed(show));
    // The palette's Text dropped before stands there too.
    QQuickText* label = nullptr;
    // The text proves that all three lines of the binding ran: "run {a-b}" becomes "run {a+b}" by
    // replace and "RUN {A+B}" by toUpperCase.
    for (QQuickText* text : show->item->findChildren<QQuickText*>()) {
        if (text->text() == QLatin1String("RUN {A+B}"))
            label = text;
    }
    QVERIFY2(label, "the pasted label runs with its value over lines");
    auto* panel = qobject_cast<QQuickRectangle*>(label->parentItem());
    QVERIFY(panel);
    // The property wide is true, so the second line of the binding must give its first colour; red
    // would mean wide was lost or misread.
    QCOMPARE(panel->color(), QColor("lightsteelblue"));
    // 2 + 2 over two lines: the value is 4 only if the second line was read as well.
    QCOMPARE(panel->border()->width(), 4.0);
    QVERIFY(TestSupport::waitForFrame(show));
    QVERIFY(TestSupport::saveScreenImage(show->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR),
                                         QStringLiteral("qmldesigner_pastedforms_run.png")));
    show->close();
}

// Pasted text that is no design: the refusal stands red at the window's
// foot. The next paste that succeeds takes it away: the foot says no
// failure the user has got past.
void tst_QmlDesignerScreen::refusedPasteLineGoesWithTheNextGoodPaste()
{
    // These bytes are not JSON at all, so there is no text to hand to the QML reader.
    engine->pasteWithJson(short(0), short(0), QByteArray("plain words, no design"));
    QVERIFY2(RootMessageLine::shown(window).contains(QStringLiteral("Nothing pasted")),
             qPrintable(RootMessageLine::shown(window)));
    const QList<ScreenFinding> refused = settledFindings(window, {});
    QVERIFY2(refused.isEmpty(), qPrintable(findingsText(refused)));
    save(QStringLiteral("qmldesigner_paste_refused.png"));
    const QJsonArray good{QStringLiteral("import QtQuick 2.15\nRectangle {\nwidth: 120\nheight: 60\n"
                                         "color: 'salmon'\n}\n")};
    engine->pasteWithJson(short(600), short(300), QJsonDocument(good).toJson());
    // Compared without polling: the line must be gone by the time the paste returns.
    QCOMPARE(RootMessageLine::shown(window), QString());
    save(QStringLiteral("qmldesigner_paste_after_refusal.png"));
}

#include "tst_qmldesignerscreen.moc"
