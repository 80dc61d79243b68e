// The box grid, lamps and path bar on their own: where each module's lamps
// sit, what a state report changes, and what the path bar shows and asks.

#include "DoubleCircle.h"
#include "ElectricBox.h"
#include "ElectricBoxText.h"
#include "KTry.h"
#include "Lamp.h"
#include "LightingItems.h"
#include "O_OFrame.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "Path.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuickTemplates2/private/qquicktooltip_p.h>
#include <QTest>

#include <memory>

using LampPlaces = QList<QPair<int, int>>; // (module, index) per grid position

// The alias lets the macro take the type: written out, the comma inside QPair<int, int> would
// split it into two macro arguments. The declaration has to come before the first addColumn or
// QFETCH of the type.
Q_DECLARE_METATYPE(LampPlaces)

using Modules = QMap<int, int>;

// QtTest calls the slots by name and runs a slot once for each row its _data slot adds. Each slot
// builds its own items, so none depends on what another left behind. Items are put in a shown
// window where a click or the path's real layout is tested; the others have no parent.
class tst_LightingItems : public QObject
{
    Q_OBJECT
private slots:
    void lampPositions_data();
    void lampPositions();
    void setStatus_data();
    void setStatus();
    void lampClicks_data();
    void lampClicks();
    void lampDetailAbove50Pixels();
    void pathSegments();
    void pathClickAsksForItsLevel();
    void pathSegmentsAsWideAsTheirWords_data();
    void pathSegmentsAsWideAsTheirWords();
    void boxTextSelection();
    void unreadableNamesAreNotDrawn_data();
    void unreadableNamesAreNotDrawn();
    void cutNamesCarryTheWholeText();
    void groupWindowNamesFitTheirBoxes_data();
    void groupWindowNamesFitTheirBoxes();
    void workshopTitleFitsALowRow();
};

// A box name at the map's scale: drawn only where its smallest size fits;
// the box grows as the user zooms in.
void tst_LightingItems::unreadableNamesAreNotDrawn_data()
{
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("overview strip") << QSizeF(25, 7) << false;
    QTest::newRow("too narrow") << QSizeF(12, 30) << false;
    QTest::newRow("zoomed in") << QSizeF(120, 30) << true;
}

void tst_LightingItems::unreadableNamesAreNotDrawn()
{
    QFETCH(QSizeF, box);
    QFETCH(bool, drawn);
    O_OTextCenterAuto title;
    title.setText(QStringLiteral("4AL11"));
    // Called once, before any size is set: the opacity has to follow the setSize calls below, not
    // the size the item has at this moment.
    hideWhileUnreadable(&title);
    title.setSize(box);
    QCOMPARE(title.opacity() > 0.5, drawn);
    // Back to the overview: hidden again.
    title.setSize(QSizeF(25, 7));
    // The zoomed-in row is the one that goes from drawn to hidden here; the overview row already
    // has this size. The comparison with 0.0 passes only for a fully transparent item, not for a
    // nearly transparent one.
    QCOMPARE(title.opacity(), 0.0);
}

void tst_LightingItems::cutNamesCarryTheWholeText()
{
    // The tooltip type is the controls module's, which the program imports.
    QQmlEngine engine;
    QQmlComponent controls(&engine);
    controls.setData("import QtQuick.Controls 2.12\nToolTip {}", QUrl());
    // create() hands the object to the caller. Declared after the engine, it is destroyed before
    // it.
    std::unique_ptr<QObject> loaded(controls.create());
    QVERIFY2(loaded, qPrintable(controls.errorString()));
    O_OTextCenterAuto title;
    title.setText(QStringLiteral("Electric assembly workshop"));
    tipWholeText(&title);
    // With false, the call only looks up an attached tooltip and does not make one, so a null
    // result means that tipWholeText attached none.
    auto* tip = qobject_cast<QQuickToolTipAttached*>(qmlAttachedPropertiesObject<QQuickToolTip>(&title, false));
    QVERIFY(tip);
    QCOMPARE(tip->text(), QStringLiteral("Electric assembly workshop"));
    // The tip has to follow later text changes, not keep a copy from the time of the call.
    title.setText(QStringLiteral("Testing workshop"));
    QCOMPARE(tip->text(), QStringLiteral("Testing workshop"));
}

void tst_LightingItems::lampPositions_data()
{
    QTest::addColumn<Modules>("modules");
    QTest::addColumn<LampPlaces>("places");
    QTest::addColumn<QList<int>>("lampsPerModule");
    LampPlaces full;
    // Positions 0 to 23, with the second module starting at 12: position 13 is module 2, index 1.
    for (int p = 0; p < 24; ++p)
        full.append({p < 12 ? 1 : 2, p % 12});
    QTest::newRow("two 12-lamp modules fill the grid") << QMap<int, int>{{1, 12}, {2, 12}} << full
                                                        << QList<int>{12, 12};
    LampPlaces eights;
    // The second module follows the first directly, not at a fixed half of the grid: position 9 is
    // module 14, index 1.
    for (int p = 0; p < 16; ++p)
        eights.append({p < 8 ? 13 : 14, p % 8});
    QTest::newRow("two 8-lamp modules leave 8 cells") << QMap<int, int>{{13, 8}, {14, 8}} << eights
                                                       << QList<int>{8, 8};
    LampPlaces single;
    for (int p = 0; p < 8; ++p)
        single.append({5, p});
    QTest::newRow("one module") << QMap<int, int>{{5, 8}} << single << QList<int>{8};
    LampPlaces oneMore;
    for (int p = 0; p < 12; ++p)
        oneMore.append({1, p});
    oneMore.append({2, 0});
    QTest::newRow("second module of one lamp at 12") << QMap<int, int>{{1, 12}, {2, 1}} << oneMore
                                                     << QList<int>{12, 1};
    // 12 + 12 lamps take all 24 positions. Only two counts are expected, so module 3 must have no
    // entry in box.lamps at all, not even an empty one.
    QTest::newRow("a third module past the grid has no lamps")
        << QMap<int, int>{{1, 12}, {2, 12}, {3, 4}} << full << QList<int>{12, 12};
    QTest::newRow("empty map") << QMap<int, int>{} << LampPlaces{} << QList<int>{};
}

void tst_LightingItems::lampPositions()
{
    QFETCH(Modules, modules);
    QFETCH(LampPlaces, places);
    QFETCH(QList<int>, lampsPerModule);
    ElectricBox box(modules, nullptr, 1, nullptr);
    QList<int> counts;
    LampPlaces got;
    // Sorts the lamps by grid position whatever module they belong to. Two lamps at one position
    // would overwrite each other, leave the list below short and fail the comparison.
    QMap<int, Lamp*> byPosition;
    for (auto it = box.lamps.cbegin(); it != box.lamps.cend(); ++it) {
        counts.append(it.value().size());
        for (Lamp* lamp : it.value()) {
            QCOMPARE(lamp->modbus, it.key());
            byPosition.insert(lamp->position, lamp);
        }
    }
    for (Lamp* lamp : byPosition)
        got.append({lamp->modbus, lamp->index});
    QCOMPARE(counts, lampsPerModule);
    QCOMPARE(got, places);
    // With the places already equal in number, a last position of count - 1 means there are no
    // gaps: 16 lamps must end at position 15. lastKey() may not be called on an empty map, hence
    // the separate case.
    QCOMPARE(byPosition.isEmpty() ? 0 : byPosition.lastKey() + 1, places.size());
}

void tst_LightingItems::setStatus_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QList<bool>>("states");
    QTest::addColumn<QList<bool>>("shown"); // lamps of module 2
    QList<bool> sixteen = QVector<bool>(16, false).toList();
    sixteen[0] = true;
    sixteen[7] = true;
    sixteen[12] = true; // beyond the module's 8 lamps
    // Module 2 has 8 lamps, so of the 16 states only 0 to 7 count: lamps 0 and 7 light, and the
    // true at 12 has to be ignored without reaching past the list.
    QTest::newRow("16 bits of one register") << 2 << sixteen
                                             << QList<bool>{true, false, false, false, false, false, false, true};
    QTest::newRow("a short list changes only the lamps it covers")
        << 2 << QList<bool>{true, true} << QList<bool>{true, true, false, false, false, false, false, false};
    QTest::newRow("another module changes nothing") << 9 << QVector<bool>(16, true).toList() << QVector<bool>(8, false).toList();
}

void tst_LightingItems::setStatus()
{
    QFETCH(int, address);
    QFETCH(QList<bool>, states);
    QFETCH(QList<bool>, shown);
    // Module 1 is there to show that a report for another address does not spill over: its 12
    // lamps must stay off in every row.
    ElectricBox box({{1, 12}, {2, 8}}, nullptr, 1, nullptr);
    box.setStatus(address, states);
    QList<bool> got;
    for (Lamp* lamp : box.lamps.value(2))
        got.append(lamp->status);
    QCOMPARE(got, shown);
    for (Lamp* lamp : box.lamps.value(1))
        QVERIFY(!lamp->status);
    const QColor on = QColorConstants::Svg::darkorange;
    // The status flag alone would not show that the lamp was redrawn, so the body's colour is
    // compared too: dark orange exactly when the first lamp is expected on.
    QCOMPARE(box.lamps.value(2).at(0)->body->color() == on, shown.at(0));
}

void tst_LightingItems::lampClicks_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("before");
    QTest::addColumn<int>("reported");
    QTest::addColumn<bool>("after");
    // A live lamp does not change at a click: it sends the state it has and waits for a report to
    // change it. A lamp that is not live flips first and sends the new state, so off becomes on
    // and 1 is sent.
    QTest::newRow("map lamp off reports 0, stays off") << true << false << 0 << false;
    QTest::newRow("map lamp on reports 1, stays on") << true << true << 1 << true;
    QTest::newRow("numbered lamp off toggles on, reports 1") << false << false << 1 << true;
    QTest::newRow("numbered lamp on toggles off, reports 0") << false << true << 0 << false;
}

void tst_LightingItems::lampClicks()
{
    QFETCH(bool, live);
    QFETCH(bool, before);
    QFETCH(int, reported);
    QFETCH(bool, after);
    QQuickWindow window;
    window.resize(40, 40);
    Lamp lamp(7, 3, 5, live, window.contentItem());
    lamp.setSize(QSizeF(40, 40));
    window.show();
    // The window must be exposed before the click, or the mouse event may not reach the lamp.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    lamp.setStatus(before);
    QSignalSpy clicked(&lamp, &Lamp::clicked);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(clicked.count(), 1);
    // The signal carries module 7, index 3 and the state; the third constructor argument, 5, is
    // not part of it. The parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(clicked.at(0), (QList<QVariant>{7, 3, reported}));
    QCOMPARE(lamp.status, after);
}

void tst_LightingItems::lampDetailAbove50Pixels()
{
    Lamp lamp(1, 0, 4, true, nullptr);
    lamp.setSize(QSizeF(50, 50));
    // 50 is still too small, and the detail view is not merely hidden: it is not created until
    // first needed.
    QVERIFY(!lamp.detailView);
    lamp.setStatus(true);
    lamp.setSize(QSizeF(51, 51));
    QVERIFY(lamp.detailView && lamp.detailView->isVisible());
    // The number is the third constructor argument plus one, 4 + 1, and not taken from the index,
    // which is 0.
    QCOMPARE(lamp.numberLabel->text(), QStringLiteral("5"));
    // The circle follows from the next report on.
    QCOMPARE(lamp.statusCircle->frame->color(), QColor(QColorConstants::Transparent));
    // The same state as before, yet the circle must change: setStatus may not return early when
    // the state is unchanged, or a detail view made later would stay uncoloured.
    lamp.setStatus(true);
    QCOMPARE(lamp.statusCircle->frame->color(), QColor(QColorConstants::Svg::darkorange));
    // A height of 50 is enough to hide the view although the width is still 51. The object is kept
    // for the next time.
    lamp.setSize(QSizeF(51, 50));
    QVERIFY(!lamp.detailView->isVisible());
}

void tst_LightingItems::pathSegments()
{
    Path path(nullptr);
    path.setSize(QSizeF(600, 20));
    // Segments left over from a longer path stay in the list, so only those whose mouse area is
    // visible count as shown.
    auto shown = [&path] {
        QStringList texts;
        for (Path::TheUi* segment : path.segments) {
            if (segment->mouseArea->isVisible())
                texts << segment->text->text();
        }
        return texts;
    };
    path.set({"Site", "Painting", "3AL1"});
    QCOMPARE(shown(), (QStringList{"/Site", "/Painting", "/3AL1"}));
    // Going from three names to one hides two segments and deletes none, so the list keeps its
    // size of 3.
    path.set({"Other"});
    QCOMPARE(shown(), QStringList{"/Other"});
    QCOMPARE(path.segments.size(), 3);
    // The second segment comes back from hidden and must show the new name, not the "/Painting" it
    // held before.
    path.set({"A", "B"});
    QCOMPARE(shown(), (QStringList{"/A", "/B"}));
    path.set({});
    QVERIFY(shown().isEmpty());
}

void tst_LightingItems::pathClickAsksForItsLevel()
{
    QQuickWindow window;
    window.resize(400, 20);
    Path path(window.contentItem());
    path.setSize(QSizeF(400, 20));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    path.set({"A", "B"});
    QSignalSpy clicked(&path, &Path::textClicked);
    QQuickItem* second = path.segments.at(1)->mouseArea;
    // The segment gets its width only once it is laid out; a centre computed from a zero width
    // could miss it.
    KTRY_VERIFY(second->width() > 0);
    const QPointF centre = second->mapToScene(QPointF(second->width() / 2, second->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    QCOMPARE(clicked.count(), 1);
    // The level counts from 0, and the name comes without the slash that is drawn before it.
    QCOMPARE(clicked.at(0), (QList<QVariant>{1, QStringLiteral("B")}));
}

void tst_LightingItems::pathSegmentsAsWideAsTheirWords_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Latin") << QStringList{"Lighting", "Painting workshop1", "3AL7-1"};
    QTest::newRow("Chinese") << QStringList{"Lighting", "涂装车间1", "3AL7-1"};
}

// The bar is lower than a line at the segments' size: each text is drawn
// smaller, and a segment measured at the larger size left a wide gap after
// its word ("/Lighting      /Painting workshop1").
void tst_LightingItems::pathSegmentsAsWideAsTheirWords()
{
    QFETCH(QStringList, names);
    QQuickWindow window;
    window.resize(800, 20);
    Path path(window.contentItem());
    path.setSize(QSizeF(800, 20));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    path.set(names);
    // Lists the segments whose text does not fit: not laid out yet, wider or higher than its room
    // by over half a pixel, or leaving more than 3 px unused. Text 56 px wide in a room of 60
    // leaves 4 and is listed. Hidden segments are not skipped, so the path must be new and hold
    // only these names.
    auto loose = [&path] {
        QStringList found;
        for (Path::TheUi* segment : path.segments) {
            QQuickText* text = segment->text;
            const qreal room = text->width() - text->leftPadding() - text->rightPadding();
            if (text->contentWidth() <= 0 || text->contentWidth() > room + 0.5 || room - text->contentWidth() > 3
                || text->contentHeight() > text->height() + 0.5)
                found << QStringLiteral("%1: %2x%3 drawn in %4x%5")
                             .arg(text->text())
                             .arg(text->contentWidth())
                             .arg(text->contentHeight())
                             .arg(room)
                             .arg(text->height());
        }
        return found;
    };
    // The layout settles over several passes, so the list is built anew at each try.
    KTRY_VERIFY2(loose().isEmpty(), qPrintable(loose().join(QLatin1Char('\n'))));
}

void tst_LightingItems::boxTextSelection()
{
    ElectricBoxText text(nullptr);
    QCOMPARE(text.row, -1);
    QCOMPARE(text.text->text(), QStringLiteral("XXXX"));
    QVERIFY(!text.selected);
    text.setSelected(true);
    QCOMPARE(text.frame->color(), QColor(QColorConstants::Svg::green));
    text.setSelected(false);
    QCOMPARE(text.frame->color(), QColor(QColorConstants::Transparent));
}

// The group window shows every box at once: its busiest rows hold boxes
// whose name strip is 25 x 11 or 39 x 9 px. A name at the labels' usual
// floor of 10 px overflowed and ran into its neighbours ("1ALG11ALG2").
void tst_LightingItems::groupWindowNamesFitTheirBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("box");
    // These are whole box sizes; the name strip is 6 px less each way: 31 x 17 leaves 25 x 11, and
    // 45 x 15 leaves 39 x 9.
    QTest::newRow("short name, low strip") << QStringLiteral("1AL1") << QSizeF(31, 17);
    QTest::newRow("busiest row") << QStringLiteral("4AL9") << QSizeF(45, 15);
    QTest::newRow("long name, narrow box") << QStringLiteral("1ALG1") << QSizeF(34, 17);
}

void tst_LightingItems::groupWindowNamesFitTheirBoxes()
{
    QFETCH(QString, name);
    QFETCH(QSizeF, box);
    ElectricBoxText label(nullptr);
    label.text->setText(name);
    label.setSize(box);
    QQuickText* text = label.text;
    // The width is checked first so that a text not laid out yet cannot pass for being empty. One
    // pixel is allowed for rounding.
    KTRY_VERIFY2(text->width() > 0 && text->contentWidth() <= text->width() + 1
                     && text->contentHeight() <= text->height() + 1,
                 qPrintable(QStringLiteral("%1x%2 of text in %3x%4")
                                .arg(text->contentWidth())
                                .arg(text->contentHeight())
                                .arg(text->width())
                                .arg(text->height())));
}

// The group window's workshop rows are 17 px high; the title's margins left
// it a 5 px strip.
void tst_LightingItems::workshopTitleFitsALowRow()
{
    O_OFrame* frame = createWorkshopTitle(nullptr, "MultipleChoice");
    // Created without a parent, the frame has no other owner.
    std::unique_ptr<O_OFrame> owner(frame);
    auto* title = frame->findChild<O_OTextCenterAuto*>();
    QVERIFY(title);
    title->setText(QStringLiteral("Punching and welding workshop"));
    frame->setSize(QSizeF(660, 17));
    // Only the height is judged here; the zero check keeps a title without any room from passing.
    KTRY_VERIFY2(title->height() > 0 && title->contentHeight() <= title->height() + 1,
                 qPrintable(QStringLiteral("a %1 px line in %2 px").arg(title->contentHeight()).arg(title->height())));
}

// The test class is declared in this source file, so moc's output for it has to be included below,
// or its Q_OBJECT members would not link.
QTEST_MAIN(tst_LightingItems)
#include "tst_lightingitems.moc"
