// The lighting application's main page and site map as the constructor
// builds them: window, bars, bands, workshops with their devices, the path
// bar following the zoom, and the group-settings window.

#include "KTry.h"
#include "LightingRig.h"

#include "DoubleCircle.h"
#include "Lamp.h"
#include "LightingItems.h"
#include "LightingPlan.h"
#include "MultipleSceneWindow.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "MultipleChoice.h"
#include "MultipleScene.h"
#include "O_OTextLeftAuto.h"
#include "Path.h"
#include "ShownTexts.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTranslator>

#include <functional>

using namespace LightingRig;

// Drives the main window with synthesized clicks and zoom requests, then compares the items,
// texts, colours and signals that result. The slots share the application that app() hands out, so
// the zoom level, lit scene buttons and an opened group window carry over from one test to the
// next. Qt Test runs the slots in declaration order, and groupSettingsWindowIsMadeOnce has to come
// before the tests that open that window themselves. Tests that depend on the zoom first go to a
// known node and finish back at the site. Layout settles in the event loop, so geometry is mostly
// checked with retrying macros.
class tst_LightingApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindow();
    void workshopDevices_data();
    void workshopDevices();
    void deviceTableNamesEveryBox();
    void comprehensiveStationIsHidden();
    void everyBoxStartsOffline();
    void pathFollowsTheZoom();
    void boxOpensItsEditorAndScenePanel();
    void doubleClickOnATitleOpensTheBoxOnce();
    void sceneButtonClicks();
    void groupSettingsWindowIsMadeOnce();
    void sendSaysWhyNothingIsSent();
    void englishScreensShowNoChinese();
    void groupMapTitlesShownWhole_data();
    void groupMapTitlesShownWhole();
    void siteMapTitlesShownWhole_data();
    void siteMapTitlesShownWhole();
    void createLayerAndCells();
    void lampsStayInsideTheirWorkshops();

private:
    QStringList shownPath() const;
};

// Reads the path bar as a user sees it. A segment that is not in use stays in the list with its
// mouse area hidden, so visibility decides what counts, and list order gives the path from the
// site downwards.
QStringList tst_LightingApp::shownPath() const
{
    QStringList texts;
    for (Path::TheUi* segment : app()->path->segments) {
        if (segment->mouseArea->isVisible())
            texts << segment->text->text();
    }
    return texts;
}

void tst_LightingApp::initTestCase()
{
    // The program draws its texts bold (its start-up sets the font): the
    // names are measured at the weight they are drawn at.
    QFont font = QGuiApplication::font();
    font.setWeight(QFont::Bold);
    QGuiApplication::setFont(font);
    QVERIFY(app());
    // Later tests send mouse events to scene positions in this window, which needs it on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(app()->mainWindow));
}

void tst_LightingApp::cleanupTestCase()
{
    O_OThread::quitAll();
}

void tst_LightingApp::mainWindow()
{
    QQuickWindow* window = app()->mainWindow;
    QCOMPARE(window->size(), QSize(1280, 720));
    QCOMPARE(window->title(), QStringLiteral("Intelligent lighting system"));
    O_OLayout* main = app()->mainLayout;
    // The rows are 2 px apart: the second starts at 35 + 2 = 37 and the third at 37 + 20 + 2 = 59.
    // The third takes whatever height is left, 661 of the 720 px, so a change to either bar moves
    // all the later figures.
    QCOMPARE(main->itemAt(0)->height(), 35.0);
    QCOMPARE(main->itemAt(1)->height(), 20.0);
    QCOMPARE(main->itemAt(1)->y(), 37.0);
    QCOMPARE(main->itemAt(2)->y(), 59.0);
    QCOMPARE(main->itemAt(2)->height(), 720.0 - 59.0);
    // 15 workshops, all on the site root.
    QCOMPARE(app()->zoomItem->root->findChildren<O_OZoomObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 15);
}

void tst_LightingApp::workshopDevices_data()
{
    // Row and column index the device table. The device names must be given in sorted order,
    // because the test sorts the keys before comparing, and each entry of "boxes" is the box count
    // of the device at the same position.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QList<int>>("boxes");
    QTest::newRow("punching") << 0 << 0
                              << QStringList{"1AL-1", "1AL-2", "2AL-1", "2AL-2", "3AL", "4AL-1", "4AL-2", "5AL", "6AL"}
                              << QList<int>{5, 5, 5, 5, 7, 6, 6, 8, 5};
    QTest::newRow("final assembly") << 0 << 3 << QStringList{"12AL-1", "12AL-2", "34AL-1", "34AL-2", "34AL-3"}
                                    << QList<int>{8, 11, 6, 6, 6};
    QTest::newRow("die casting") << 1 << 0 << QStringList{"12AL"} << QList<int>{7};
    QTest::newRow("modular: no 1AL-2") << 2 << 1 << QStringList{"1AL-1", "2AL", "4AL-1", "4AL-2"}
                                       << QList<int>{10, 6, 7, 7};
}

void tst_LightingApp::workshopDevices()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, devices);
    QFETCH(QList<int>, boxes);
    const auto names = app()->deviceNames.value(row).value(column);
    QStringList got = names.keys();
    got.sort();
    // Comparing the names first also protects the loop below: a name missing from the table would
    // look up as a null device and be dereferenced there.
    QCOMPARE(got, devices);
    for (int i = 0; i < devices.size(); ++i)
        QCOMPARE(names.value(devices.at(i))->boxes.size(), boxes.at(i));
}

void tst_LightingApp::deviceTableNamesEveryBox()
{
    int devices = 0;
    int boxes = 0;
    for (const auto& columns : qAsConst(app()->deviceNames)) {
        for (const auto& names : columns) {
            devices += names.size();
            for (Device* device : names) {
                boxes += device->boxes.size();
                // A box that still shows this text was given no name from the device table.
                for (ElectricBox* box : device->boxes)
                    QVERIFY(box->title->text() != QLatin1String("XXXX"));
            }
        }
    }
    QCOMPARE(devices, 38);
    QCOMPARE(boxes, 209);
    // This table is keyed by box title, where deviceNames is keyed by device name. The punching
    // workshop at 0, 0 has nine devices with 5 + 5 + 5 + 5 + 7 + 6 + 6 + 8 + 5 = 52 boxes, so 52
    // entries also means that no two of its boxes share a title.
    QCOMPARE(app()->devices.value(0).value(0).size(), 52);
    Device* first = app()->deviceNames.value(0).value(3).value("12AL-1");
    // Looking up a box title leads to the device that holds the box: "2AL5-1" is the last of the
    // eight titles of 12AL-1 listed below.
    QCOMPARE(app()->devices.value(0).value(3).value("2AL5-1"), first);
    QStringList titles;
    for (ElectricBox* box : first->boxes)
        titles << box->title->text();
    QCOMPARE(titles, (QStringList{"1AL1", "1AL2", "1AL3-1", "1AL3-2", "2AL1", "2AL2", "2AL4", "2AL5-1"}));
}

void tst_LightingApp::comprehensiveStationIsHidden()
{
    for (O_OZoomObject* node :
         app()->zoomItem->root->findChildren<O_OZoomObject*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The station is reached through one of its own boxes, since a box's zoom node has its
        // workshop's node as parent. Comparing visibility with !station checks both directions:
        // the station is hidden and the other workshops are shown.
        const bool station = node == qobject_cast<O_OZoomObject*>(
                                          device(1, 6, "1AL")->boxes.first()->zoomNode->parent());
        QCOMPARE(node->item->isVisible(), !station);
    }
}

void tst_LightingApp::everyBoxStartsOffline()
{
    for (ElectricBox* box : device(2, 3, "1ALG")->boxes)
        QCOMPARE(box->background->color(), QColor(0xFF, 0, 0));
}

void tst_LightingApp::pathFollowsTheZoom()
{
    QVERIFY(zoomTo(nullptr));
    QCOMPARE(shownPath(), QStringList{"/Test site"});
    ElectricBox* box = device(0, 1, "3AL")->boxes.first();
    auto* workshop = qobject_cast<O_OZoomObject*>(box->zoomNode->parent());
    // A double click on the workshop zooms in to it.
    QQuickItem* cell = workshop->item;
    // The point lies 8 px in from the right edge and 4 px up from the bottom, clear of the boxes.
    // A double click on a box title would open that box instead of the workshop.
    const QPointF corner = cell->mapToScene(QPointF(cell->width() - 8, cell->height() - 4));
    QTest::mouseDClick(app()->mainWindow, Qt::LeftButton, {}, corner.toPoint());
    // Waits for the target node and for the end of the zoom together, because the path is compared
    // right after with a macro that does not retry.
    KTRY_VERIFY(app()->zoomItem->currentItemObj == workshop && !app()->zoomItem->isZooming());
    // The workshop's segment names it.
    QCOMPARE(shownPath(), (QStringList{"/Test site", "/Painting workshop1"}));
    QVERIFY(zoomTo(box->zoomNode));
    QCOMPARE(shownPath(), (QStringList{"/Test site", "/Painting workshop1", "/3AL1"}));
    // A click on the first segment zooms back out to the site.
    QQuickItem* first = app()->path->segments.first()->mouseArea;
    QTest::mouseClick(app()->mainWindow, Qt::LeftButton, {},
                      first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint());
    KTRY_VERIFY(app()->zoomItem->currentItemObj == app()->zoomItem->root && !app()->zoomItem->isZooming());
    QCOMPARE(shownPath(), QStringList{"/Test site"});
}

void tst_LightingApp::boxOpensItsEditorAndScenePanel()
{
    ElectricBox* box = device(0, 2, "4AL-1")->boxes.first();
    // Both spies must exist before the zoom, or the change it causes would go uncounted.
    QSignalSpy vision(box, &ElectricBox::visionChanged);
    QSignalSpy panel(box, &ElectricBox::sceneButtonVisibleChanged);
    QVERIFY(zoomTo(box->zoomNode));
    // The vision state is 2 once the zoom is on the box itself and 0 back at the site. The count
    // of 1 shows that the box goes there in a single change, without reporting a state in between.
    QCOMPARE(box->visionState, 2);
    QCOMPARE(vision.count(), 1);
    KTRY_VERIFY(box->sceneEditor->isVisible());
    KTRY_VERIFY(box->scenePanel && box->scenePanel->isVisible());
    QCOMPARE(box->sceneButtons.size(), 6);
    QStringList labels;
    for (O_OTextCenterAuto* label : box->scenePanel->findChildren<O_OTextCenterAuto*>())
        labels << label->text();
    // The labels come in the order of the panel's children, which is expected to be the order of
    // the scene numbers: "Fully open" is scene 1 and "Fully close" scene 6.
    QCOMPARE(labels, (QStringList{"Fully open", "Half open", "1/3 Open", "Scene 2", "Scene 3", "Fully close"}));
    QVERIFY(panel.count() >= 1 && panel.last().at(0).toBool());
    box->setSceneButton(3, 1);
    QVERIFY(box->isSceneButtonLit(3));
    // Putting out a button that is not lit must leave the lit one alone, so scene 3 stays lit
    // after scene 5 is set to 0.
    box->setSceneButton(5, 0);
    QVERIFY(box->isSceneButtonLit(3));
    QVERIFY(zoomTo(nullptr));
    QCOMPARE(box->visionState, 0);
    QVERIFY(!box->sceneEditor->isVisible());
    QVERIFY(!box->scenePanel->isVisible());
    QVERIFY(!panel.last().at(0).toBool());
}

// The double click and the reparenting both ask for state 2: one signal.
void tst_LightingApp::doubleClickOnATitleOpensTheBoxOnce()
{
    ElectricBox* box = device(1, 0, "12AL")->boxes.at(2);
    // The box title is too small to hit from the site level, so the workshop is opened first and
    // the title given time to grow.
    QVERIFY(zoomTo(qobject_cast<O_OZoomObject*>(box->zoomNode->parent())));
    KTRY_VERIFY(box->title->width() > 20);
    // Created after the zoom to the workshop, so a state change caused by that step is not
    // counted; what remains is the double click's own signal.
    QSignalSpy vision(box, &ElectricBox::visionChanged);
    const QPointF centre = box->title->mapToScene(QPointF(box->title->width() / 2, box->title->height() / 2));
    QTest::mouseDClick(app()->mainWindow, Qt::LeftButton, {}, centre.toPoint());
    KTRY_VERIFY(app()->zoomItem->currentItemObj == box->zoomNode && !app()->zoomItem->isZooming());
    QCOMPARE(box->visionState, 2);
    QCOMPARE(vision.count(), 1);
    QVERIFY(zoomTo(nullptr));
    QCOMPARE(box->visionState, 0);
}

void tst_LightingApp::sceneButtonClicks()
{
    ElectricBox* box = device(0, 2, "4AL-1")->boxes.at(1);
    QVERIFY(zoomTo(box->zoomNode));
    KTRY_VERIFY(box->scenePanel && box->scenePanel->isVisible());
    // The panel's row settles on a timer once the panel has its size.
    KTRY_VERIFY(box->sceneButtons.last()->mapToItem(box->scenePanel, QPointF(0, 0)).x() > box->scenePanel->width() / 2
                && box->sceneButtons.last()->height() > 10);
    QSignalSpy clicked(box, &ElectricBox::sceneClicked);
    // Scene numbers start at 1 and list positions at 0. The centre is worked out at the moment of
    // each click, from where the button is then.
    auto click = [box](int n) {
        QQuickItem* button = box->sceneButtons.at(n - 1);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(app()->mainWindow, Qt::LeftButton, {}, centre.toPoint());
    };
    click(2);
    click(2);
    QCOMPARE(clicked.count(), 2);
    // The second argument is the button's state before the click. The first click on scene 2
    // reports 0 and lights it, the second reports 1 and puts it out.
    QCOMPARE(clicked.at(0), (QList<QVariant>{2, 0}));
    QCOMPARE(clicked.at(1), (QList<QVariant>{2, 1}));
    QVERIFY(!box->isSceneButtonLit(2));
    click(1);
    click(4);
    QCOMPARE(clicked.count(), 4);
    // Entry 3 is the fourth click, on scene 4. Scene 1 was lit by the click before it, and the
    // loop below shows that lighting scene 4 put it out: one scene at most stays lit.
    QCOMPARE(clicked.at(3), (QList<QVariant>{4, 0}));
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(box->isSceneButtonLit(n), n == 4);
    QVERIFY(zoomTo(nullptr));
}

void tst_LightingApp::groupSettingsWindowIsMadeOnce()
{
    // Holds as long as no earlier test has opened the group settings, so a test that does so
    // belongs after this one.
    QVERIFY(!app()->multipleSceneWindow);
    auto* button = app()->mainWindow->contentItem()->findChild<QQuickAbstractButton*>();
    QVERIFY(button);
    // The search above returns the first button it finds in the window, so the text confirms that
    // it is the intended one before it is clicked.
    QCOMPARE(button->text(), QStringLiteral("Group settings"));
    emit button->clicked();
    MultipleSceneWindow* window = app()->multipleSceneWindow;
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->title(), QStringLiteral("Group settings"));
    emit button->clicked();
    QCOMPARE(app()->multipleSceneWindow, window);
    window->hide();
}

void tst_LightingApp::sendSaysWhyNothingIsSent()
{
    // When this test is run alone, no earlier test has made the window.
    if (!app()->multipleSceneWindow)
        app()->showGroupSettings();
    MultipleSceneWindow* window = app()->multipleSceneWindow;
    QVERIFY(window);
    // The message expected below depends on nothing being selected. A selection left behind by
    // another test would take the send down a different path, so it is ruled out first.
    QVERIFY(window->choice->selectionList.isEmpty());
    emit window->scene->sendClicked();
    QCOMPARE(window->messageLine->text(), QStringLiteral("Pick the boxes to send to first"));
    window->hide();
}

void tst_LightingApp::englishScreensShowNoChinese()
{
    QVERIFY(zoomTo(nullptr));
    QCOMPARE(TestSupport::shownChineseTexts(app()->mainWindow->contentItem()), QStringList());
    ElectricBox* box = device(0, 2, "4AL-1")->boxes.first();
    QVERIFY(zoomTo(box->zoomNode));
    // The editor has to be showing before the texts are gathered, or the check could pass without
    // having looked at it.
    KTRY_VERIFY(box->sceneEditor->isVisible());
    QCOMPARE(TestSupport::shownChineseTexts(app()->mainWindow->contentItem()), QStringList());
    QVERIFY(zoomTo(nullptr));

    app()->showGroupSettings();
    MultipleSceneWindow* window = app()->multipleSceneWindow;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(TestSupport::shownChineseTexts(window->contentItem()), QStringList());
    window->hide();
}

namespace {

// The smallest size a workshop name still reads at on the group map.
constexpr int legibleTitlePx = 8;
// ... and on the site map, where the names are fewer and the boxes larger.
constexpr int legibleSiteTitlePx = 9;

// Every workshop title of a map that is cut, drawn smaller than `legiblePx`,
// runs out of its box or its frame, or lies over another title.
QStringList titleFaults(const QList<O_OTextCenterAuto*>& titles, int legiblePx)
{
    QStringList faults;
    QList<QPair<QString, QRectF>> drawn;
    for (O_OTextCenterAuto* title : titles) {
        const QString name = title->text();
        // The space left for the text once the padding is taken off the title's box.
        const QSizeF room(title->width() - title->leftPadding() - title->rightPadding(),
            title->height() - title->topPadding() - title->bottomPadding());
        const int px = O_OTextFit::scaledFont(title).pixelSize();
        // A title that has not been laid out yet counts as a fault, so the callers' retrying check
        // keeps waiting instead of passing early. It is left out of the overlap test because it
        // has no usable rectangle.
        if (room.width() <= 0 || room.height() <= 0) {
            faults << name + QStringLiteral(": no room yet");
            continue;
        }
        if (title->truncated())
            faults << name + QStringLiteral(": cut in %1x%2").arg(room.width()).arg(room.height());
        if (title->contentWidth() > room.width() + 0.5 || title->contentHeight() > room.height() + 0.5)
            faults << name
                    + QStringLiteral(": %1x%2 of text in %3x%4")
                          .arg(title->contentWidth())
                          .arg(title->contentHeight())
                          .arg(room.width())
                          .arg(room.height());
        if (px < legiblePx)
            faults << name + QStringLiteral(": drawn at %1 px").arg(px);
        // The rectangle of the text itself, centred in the room. With no padding, 60 px of text in
        // a 100 px wide title runs from 20 to 80. Using the whole title box would report overlaps
        // between names whose letters are well apart.
        const QRectF text(title->leftPadding() + (room.width() - title->contentWidth()) / 2,
            title->topPadding() + (room.height() - title->contentHeight()) / 2, title->contentWidth(),
            title->contentHeight());
        const QRectF painted = title->mapRectToScene(text);
        const QQuickItem* frame = title->parentItem();
        if (!frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())).contains(painted))
            faults << name + QStringLiteral(": runs out of its frame");
        // Each title is compared with those before it and added afterwards, so a pair is tested
        // once and no title meets itself. Scene coordinates make titles under different parents
        // comparable. Rectangles that merely touch do not count as intersecting.
        for (const auto& other : qAsConst(drawn)) {
            if (other.second.intersects(painted))
                faults << name + QStringLiteral(" lies over ") + other.first;
        }
        drawn.append({name, painted});
    }
    return faults;
}

} // namespace

void tst_LightingApp::groupMapTitlesShownWhole_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("narrowest");
    QTest::newRow("English") << false << QStringLiteral("Rain detection workshop");
    QTest::newRow("Chinese") << true << QStringLiteral("淋雨检测车间");
}

// The middle band's workshops are about 70 px wide: at fixed parts of the
// band their English names were cut ("Rain det…"), and "淋雨检测车间" too.
void tst_LightingApp::groupMapTitlesShownWhole()
{
    QFETCH(bool, chinese);
    QFETCH(QString, narrowest);
    app()->showGroupSettings();
    MultipleSceneWindow* window = app()->multipleSceneWindow;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1200, 680));
    KTRY_VERIFY(window->choice->width() > 0);
    const QSizeF mapSize = window->choice->size();
    // The titles are translated as the map is built: a map of its own, the
    // group window's map's size, with the translation installed.
    QTranslator translator;
    std::unique_ptr<QQuickWindow> own;
    MultipleChoice* map = window->choice;
    if (chinese) {
        QVERIFY2(translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
        QCoreApplication::installTranslator(&translator);
        own = std::make_unique<QQuickWindow>();
        own->resize(mapSize.toSize());
        // The translator is installed just for the constructor, which fetches the titles. They
        // keep their Chinese text after it is removed, and the application's own windows stay
        // English for the tests that follow.
        map = new MultipleChoice(own->contentItem());
        map->setSize(mapSize);
        QCoreApplication::removeTranslator(&translator);
        own->show();
        QVERIFY(QTest::qWaitForWindowExposed(own.get()));
    }
    QCOMPARE(map->titles.size(), 15);
    QStringList names;
    for (const O_OTextCenterAuto* title : map->titles)
        names << title->text();
    // Shows that the map is in the language under test. Without it, a translation that was not
    // picked up would let the Chinese row pass on English names.
    QVERIFY2(names.contains(narrowest), qPrintable(names.join(QStringLiteral(", "))));
    const QList<O_OTextCenterAuto*> titles = map->titles.values();
    KTRY_VERIFY2(titleFaults(titles, legibleTitlePx).isEmpty(),
                 qPrintable(titleFaults(titles, legibleTitlePx).join(QLatin1Char('\n'))));
    window->hide();
}

void tst_LightingApp::siteMapTitlesShownWhole_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("English") << false;
    QTest::newRow("Chinese") << true;
}

// The middle band's workshops of the site map are 100 to 140 px wide: their
// English names were cut there ("Electric assembly wo…", "Commercializa…").
// Each name is whole, at a size that reads, inside its own frame.
void tst_LightingApp::siteMapTitlesShownWhole()
{
    QFETCH(bool, chinese);
    QVERIFY(zoomTo(nullptr));
    QList<O_OTextCenterAuto*> titles;
    // Walks the visual tree and picks titles by object name. An item under a hidden parent is not
    // visible either, so the station's title drops out and 14 of the 15 workshops remain.
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        auto* title = qobject_cast<O_OTextCenterAuto*>(item);
        if (title && title->objectName() == QLatin1String("workshopTitle") && title->isVisible())
            titles << title;
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(app()->mainWindow->contentItem());
    // The comprehensive station's cell is hidden.
    QCOMPARE(titles.size(), 14);
    // The map is built in English here: the Chinese names are set on its
    // titles, which fit whatever text they are given, and taken back after.
    QHash<QString, QString> chineseOf;
    if (chinese) {
        const char* context = "ApplicationLighting6In12Out";
        QStringList english;
        for (const LightingPlan::WorkshopLayout& layout : LightingPlan::workshops())
            english << workshopTitle(&layout, context);
        QTranslator translator;
        QVERIFY2(translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
        QCoreApplication::installTranslator(&translator);
        // The same list is walked twice, without and then with the translator, and the two results
        // are paired by position. Both loops must therefore visit the workshops in the same order.
        int at = 0;
        for (const LightingPlan::WorkshopLayout& layout : LightingPlan::workshops())
            chineseOf.insert(english.at(at++), workshopTitle(&layout, context));
        QCoreApplication::removeTranslator(&translator);
    }
    // Set up before the first title is changed, so the English names come back even when a check
    // fails halfway and leaves the function. A title whose text is not one of the Chinese names is
    // left as it is, and in the English row the table is empty and nothing changes.
    const auto restore = qScopeGuard([&] {
        for (O_OTextCenterAuto* title : titles) {
            if (!chineseOf.key(title->text()).isEmpty())
                title->setText(chineseOf.key(title->text()));
        }
    });
    for (O_OTextCenterAuto* title : titles) {
        if (chinese) {
            // An unknown name would look up as an empty text, which fits anywhere and would hide
            // the fault.
            QVERIFY2(chineseOf.contains(title->text()), qPrintable(title->text()));
            title->setText(chineseOf.value(title->text()));
        }
    }
    KTRY_VERIFY2(titleFaults(titles, legibleSiteTitlePx).isEmpty(),
                 qPrintable(titleFaults(titles, legibleSiteTitlePx).join(QLatin1Char('\n'))));
    // As a map's names are: one size, not each its own box's.
    const auto sizes = [&titles] {
        QStringList drawn;
        for (O_OTextCenterAuto* title : titles)
            drawn << QString::number(O_OTextFit::scaledFont(title).pixelSize());
        drawn.removeDuplicates();
        return drawn;
    };
    KTRY_VERIFY2(sizes().size() == 1, qPrintable(sizes().join(QStringLiteral(", "))));
}

void tst_LightingApp::createLayerAndCells()
{
    O_OLayoutMargin margin(O_OLayout::Column, 0, nullptr);
    QVERIFY(ApplicationLighting6In12Out::columnLayoutItems(&margin, 0).isEmpty());
    QCOMPARE(ApplicationLighting6In12Out::columnLayoutItems(&margin, 3).size(), 3);
    QList<ElectricBox*> boxes;
    // With no device names given, a spaced layer still holds two layout items and a plain one
    // none. The unique pointers delete both layers on leaving, so they do not stay behind in the
    // application the other tests use.
    std::unique_ptr<QQuickItem> spaced(app()->createLayer(app()->zoomItem->root, {}, boxes, true));
    auto* inner = spaced->findChild<O_OLayoutMargin*>();
    QCOMPARE(inner->layout->count(), 2);
    std::unique_ptr<QQuickItem> plain(app()->createLayer(app()->zoomItem->root, {}, boxes, false));
    QCOMPARE(plain->findChild<O_OLayoutMargin*>()->layout->count(), 0);
    QVERIFY(boxes.isEmpty());
}

// Every lamp of the site map lies inside its workshop's frame, and inside
// its own box: a floor with more boxes than its workshop is wide narrows
// them instead of running into the next workshop.
void tst_LightingApp::lampsStayInsideTheirWorkshops()
{
    QVERIFY(zoomTo(nullptr));
    constexpr qreal slack = 0.5;
    auto sceneRect = [](const QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    const QList<O_OZoomObject*> workshops =
        app()->zoomItem->root->findChildren<O_OZoomObject*>(QString(), Qt::FindDirectChildrenOnly);
    int lampsSeen = 0;
    // Runs again on each retry, so the list and the lamp count start afresh every time.
    auto outside = [&] {
        QStringList found;
        lampsSeen = 0;
        for (O_OZoomObject* workshop : workshops) {
            if (!workshop->item || !workshop->item->isVisible())
                continue;
            // The frame is widened by half a pixel on each side against rounding: one from 100 to
            // 200 accepts a lamp from 99.5 to 200.5.
            const QRectF frame = sceneRect(workshop->item).adjusted(-slack, -slack, slack, slack);
            for (O_OZoomObject* node : workshop->findChildren<O_OZoomObject*>(QString(), Qt::FindDirectChildrenOnly)) {
                auto* box = qobject_cast<ElectricBox*>(node->container);
                if (!box)
                    continue;
                const QRectF own = sceneRect(box).adjusted(-slack, -slack, slack, slack);
                for (const QList<Lamp*>& module : qAsConst(box->lamps)) {
                    for (Lamp* lamp : module) {
                        ++lampsSeen;
                        const QRectF at = sceneRect(lamp);
                        if (!frame.contains(at) || !own.contains(at)) {
                            found << QStringLiteral("%1 / %2: a lamp at %3,%4 %5x%6, the workshop %7,%8 %9x%10")
                                         .arg(workshop->name, box->title->text())
                                         .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                         .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
                            // Leaves the innermost loop, so a module reports its first stray lamp
                            // and the search goes on with the next module.
                            break;
                        }
                    }
                }
            }
        }
        return found;
    };
    KTRY_VERIFY2(outside().isEmpty(), qPrintable(outside().mid(0, 10).join(QLatin1Char('\n'))));
    // Guards against an empty pass: had the walk met no boxes or lamps, the list of strays would
    // have been empty as well.
    QVERIFY(lampsSeen > 1000);
}

QTEST_MAIN(tst_LightingApp)
#include "tst_lightingapp.moc"
