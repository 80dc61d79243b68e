// A screen of the kit's buttons, cells, indicators, group boxes and the
// sectioned list in a real window: geometry, colours and states read from
// the items, and a picture of it under the build folder.

#include "KTry.h"
#include "La.h"
#include "O_OButtonCenterText.h"
#include "O_OButtonTextImage.h"
#include "O_OColors.h"
#include "O_OGroupBox.h"
#include "O_OGroupBoxRadio.h"
#include "O_OLayout.h"
#include "O_OLineBottom.h"
#include "O_OLineHCenter.h"
#include "O_OListViewSection.h"
#include "O_OListViewSectionItem.h"
#include "O_ORadioButton.h"
#include "O_ORadioButtonTick.h"
#include "O_OSwitchD1TextRect.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OTick.h"
#include "O_OTickRect.h"
#include "O_OUi.h"
#include "QtMyUiItemsRegister.h"
#include "QtMyUiViewsRegister.h"
#include "ScreenGrab.h"
#include "WaitLimit.h"

#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtMath>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QTest>

#include <memory>
#include <vector>

namespace {
// Runs during static initialisation, before QTEST_MAIN creates the application object, which is
// when Qt reads the variable. A platform that is already set is kept.
const bool platformChosen = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

constexpr int windowWidth = 900;
constexpr int windowHeight = 560;
constexpr int toolBarHeight = 72;
constexpr int buttonCount = 6;
const QColor pageColour(0xF1, 0xF1, 0xF1);
// Serves as the tint of the second tool button, the colour expected of a disabled cell and the
// colour expected of an unchecked mode button.
const QColor gray(0x80, 0x80, 0x80);
const QColor lightGreen(0x90, 0xEE, 0x90);

// Maps through all parents, so items at different depths compare in one coordinate system. It
// reads the geometry of the moment, so it means something only once the layouts have settled.
QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(QPointF(0, 0), item->size()));
}

// Numbers print with six significant digits, so two rectangles that differ only further down look
// alike in a failure message.
QString describe(const QRectF& r)
{
    return QString("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A macro, because QVERIFY2 leaves the function it stands in: here that is the test itself, and
// the failure carries the caller's line. The arguments may be evaluated more than once, so they
// should have no side effects. QRectF compares its values fuzzily, which lets fractions such as
// 57.6 match.
#define COMPARE_SCENE_RECT(item, expected) \
    QVERIFY2(sceneRect(item) == (expected), \
             qPrintable(QString(#item) + ": " + describe(sceneRect(item)) + " != " + describe(expected)))

QString picture(const char* name)
{
    return QUrl::fromLocalFile(QStringLiteral(KORVANE_PICTURE_DIR "/") + name).toString();
}

// Gives null when the background is not an abstract button. The calls below use the result
// directly, so they rely on the backgrounds being of that kind.
QQuickAbstractButton* control(QObject* background)
{
    return qobject_cast<QQuickAbstractButton*>(background);
}

// The palette of the page designer: two sections of plain coloured items.
const QByteArray palette = R"(
import QtQuick 2.12
import O_OListViewSectionItem 1.0
O_OListViewSectionQml {
    id: list
    itemDelegate: Component {
        O_OListViewSectionItem {
            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: 4
                color: "#d0e1ff"
                Text { anchors.centerIn: parent; text: "Item " + index; font.pixelSize: 14 }
            }
            Component.onCompleted: list.t_t.addItem(list.modelIndex, index, this)
        }
    }
}
)";
}

class tst_ButtonsScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void screenGeometryColoursAndPicture();

private:
    // A member, so that it outlives the QML objects, which are held by a local of the test
    // function.
    QQmlEngine engine;
};

void tst_ButtonsScreen::initTestCase()
{
    // Both conditions must hold, which is the state platformChosen leaves behind when no display
    // is set. A skip in initTestCase() also skips the test function.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
    // Without a working OpenGL (no Mesa driver) the screen is still drawn and
    // checked, by the software renderer, only without the tick marks.
    QOpenGLContext probe;
    // The probe runs only if no backend was requested before. The choice has to be made here,
    // because Qt ignores a change of backend once the first QQuickWindow exists.
    if (QQuickWindow::sceneGraphBackend().isEmpty() && !probe.create()) {
        qWarning("no OpenGL context: drawing with the software renderer");
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    }
    // The palette imports a registered module, so registration has to come before any component is
    // created.
    registerQtMyUiItemTypes();
    registerQtMyUiViewTypes();
}

// Builds the whole page first, shows it, waits for the layout, then checks geometry and item
// colours, and finally reads pixels from a single grab. A failed check returns at once, so the
// later ones are not reached.
void tst_ButtonsScreen::screenGeometryColoursAndPicture()
{
    QQuickWindow window;
    window.resize(windowWidth, windowHeight);
    window.setColor(pageColour);

    auto page = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, window.contentItem());
    O_OUi::anchorsFill(page, window.contentItem());

    // Tool bar: a row of picture buttons, each as wide as the row is high.
    auto toolBar = new QQuickRectangle;
    toolBar->setColor(Qt::white);
    // The two La values stand for width and height, in that order: Fill and Fixed 72 are expected
    // to give 900 x 72.
    page->push_back(toolBar, La(La::Fill), La(La::Fixed, toolBarHeight));
    new O_OLineBottom(toolBar);
    auto buttons = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, toolBar);
    buttons->spacing = 2;
    O_OUi::anchorsFill(buttons, toolBar);
    const char* pictures[buttonCount] = {"undo.svg", "redo.svg", "copy.svg",
                                         "save.svg", "download.svg", "monitor.svg"};
    const char* words[buttonCount] = {"Undo", "Redo", "Copy", "Save Now", "Download All", "Monitor"};
    QList<O_OButtonTextImage*> toolButtons;
    for (int i = 0; i < buttonCount; ++i) {
        auto button = new O_OButtonTextImage(5, nullptr);
        button->image->setSource(picture(pictures[i]));
        button->text->setText(QString::fromLatin1(words[i]));
        buttons->push_back(button, La(La::HeightPart), La(La::Fill));
        toolButtons << button;
    }
    // Greyed look of an unavailable action, as the tool bars tint it.
    toolButtons.at(1)->image->setColor(gray);
    control(toolButtons.at(5)->background)->setCheckable(true);
    control(toolButtons.at(5)->background)->setChecked(true);
    // The highlighted property belongs to QQuickItemDelegate and not to the base class that
    // control() returns, hence the separate cast.
    qobject_cast<QQuickItemDelegate*>(toolButtons.at(5)->background)->setHighlighted(true);

    auto body = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    // The two gaps of 12 go into the widths checked later: 260 + 12 + 376 + 12 + 240 = 900, where
    // 376 is what the filling middle column gets.
    body->spacing = 12;
    page->push_back(body, La(La::Fill), La(La::Fill));

    // Left column: switch cells, radio items and tick items.
    auto left = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    left->spacing = 8;
    body->push_back(left, La(La::Fixed, 260), La(La::Fill));
    const char* cellWords[3] = {"Output Y1 on", "Output Y2 off", "Output Y3 (disabled)"};
    QList<O_OSwitchD1TextRect*> cells;
    for (int i = 0; i < 3; ++i) {
        auto cell = new O_OSwitchD1TextRect(nullptr);
        cell->setColorTwoGray(switchOnColor, switchOffColor);
        cell->text->setText(QString::fromLatin1(cellWords[i]));
        left->push_back(cell, La(La::Fill), La(La::Fixed, 40));
        cells << cell;
    }
    control(cells.at(0)->background)->setChecked(true);
    // Goes on and then off again, so the off colour compared below is reached through a change of
    // state and not just left over from the start.
    control(cells.at(1)->background)->setChecked(true);
    control(cells.at(1)->background)->setChecked(false);
    control(cells.at(2)->background)->setEnabled(false);

    QList<O_ORadioButton*> radios;
    for (const char* word : {"Modbus RTU", "Modbus TCP"}) {
        auto radio = new O_ORadioButton(nullptr);
        radio->text->setText(QString::fromLatin1(word));
        // The members color and checked are assigned directly, so a refresh call follows each
        // assignment before the marks are compared. The first radio item repeats this for checked
        // after it has joined the column.
        radio->color = selectedColor;
        radio->colorRefresh();
        radio->checkedRefresh();
        left->push_back(radio, La(La::Fill), La(La::Fixed, 28));
        radios << radio;
    }
    radios.at(0)->checked = true;
    radios.at(0)->checkedRefresh();
    QList<O_ORadioButtonTick*> ticks;
    for (const char* word : {"Autosave", "Show grid"}) {
        auto tick = new O_ORadioButtonTick(nullptr);
        tick->text->setText(QString::fromLatin1(word));
        left->push_back(tick, La(La::Fill), La(La::Fixed, 28));
        ticks << tick;
    }
    ticks.at(0)->checked = true;
    ticks.at(0)->checkedRefresh();

    // Middle column: a group box with centred-text buttons, a radio group box.
    auto middle = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    middle->spacing = 12;
    body->push_back(middle, La(La::Fill), La(La::Fill));
    // The 2 is the border's thickness and the 20 the length of the top line left of the title. The
    // checks derive the title's x and the content's inset from them.
    auto modeBox = new O_OGroupBox(selectedColor, 2, La(La::Fixed, 20));
    modeBox->title->setText(QStringLiteral("Run mode"));
    middle->push_back(modeBox, La(La::Fill), La(La::Fixed, 130));
    auto modeRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    modeRow->spacing = 10;
    O_OUi::setParentAnchorsMargins(modeRow, modeBox->content, 12);
    // Owns the objects created from QML. It is declared after the window and so destroyed before
    // it: each item leaves its parent before the window goes, also when a failed check returns
    // early.
    std::vector<std::unique_ptr<QObject>> documents;
    QList<O_OButtonCenterText*> modes;
    for (const char* word : {"Auto", "Manual", "Off"}) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/O_OButtonCenterTextQml.qml")));
        QObject* object = component.beginCreate(engine.rootContext());
        QVERIFY2(object, qPrintable(component.errorString()));
        documents.emplace_back(object);
        // The item joins the row between beginCreate() and completeCreate(), so bindings and
        // completion handlers that look at the parent already find one. Once beginCreate() has
        // succeeded, completeCreate() must follow.
        modeRow->push_back(qobject_cast<QQuickItem*>(object), La(La::Fill), La(La::Fill));
        component.completeCreate();
        // The C++ side of the document is read from its t_t property. The order Auto, Manual, Off
        // fixes the indices used in the checks.
        modes << object->property("t_t").value<O_OButtonCenterText*>();
        modes.last()->text->setText(QString::fromLatin1(word));
    }
    auto dhcpBox = new O_OGroupBoxRadio(QColor(0x60, 0x60, 0x60), 1, La(La::Fixed, 16));
    dhcpBox->title->text->setText(QStringLiteral("Use DHCP"));
    dhcpBox->title->checked = true;
    dhcpBox->title->checkedRefresh();
    middle->push_back(dhcpBox, La(La::Fill), La(La::Fixed, 120));
    auto address = new O_OTextLeftAuto(nullptr);
    address->setText(QStringLiteral("Address: 127.0.0.1"));
    O_OUi::setParentAnchorsMargins(address, dhcpBox->content, 10);
    // Too narrow for its title: the right top piece has no room at all.
    auto narrowBox = new O_OGroupBox(Qt::red, 2, La(La::Fixed, 20));
    narrowBox->title->setText(QStringLiteral("A long title"));
    // Leaves room for only half the title, whatever width the font gives it. With a title 80 wide
    // the box is 62 wide, while the title would end at 102. The text has to be set first, since
    // the width is read here.
    const double narrowWidth = 2 + 20 + narrowBox->title->width() / 2;
    middle->push_back(narrowBox, La(La::Fixed, narrowWidth), La(La::Fixed, 60));

    // Right column: the sectioned palette.
    QQmlComponent paletteComponent(&engine);
    // The URL gives the inline text a base: type names that no import provides are looked up next
    // to it in qrc:/, and errors are reported under it.
    paletteComponent.setData(palette, QUrl(QStringLiteral("qrc:/tst_buttonsscreen.qml")));
    QObject* paletteObject = paletteComponent.create();
    QVERIFY2(paletteObject, qPrintable(paletteComponent.errorString()));
    documents.emplace_back(paletteObject);
    auto list = qobject_cast<QQuickFlickable*>(paletteObject);
    body->push_back(list, La(La::Fixed, 240), La(La::Fill));
    auto sections = list->property("t_t").value<O_OListViewSection*>();
    QVERIFY(sections);
    // The two lists run in parallel: "Buttons" gets 2 items and "Texts" gets 3. The content height
    // expected below follows from these counts.
    sections->setSizes({QStringLiteral("Buttons"), QStringLiteral("Texts")}, {2, 3});

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lays the page out again now that the window is exposed. The wait that follows must succeed
    // before any rectangle is compared, since all the expected values assume a page of 900 x 560.
    page->refresh();
    KTRY_COMPARE_WITH_TIMEOUT(page->size(), QSizeF(windowWidth, windowHeight), TestSupport::hangLimitMs);

    // Tool bar: square buttons, the label a fifth of the height at the bottom.
    COMPARE_SCENE_RECT(toolBar, QRectF(0, 0, windowWidth, toolBarHeight));
    for (int i = 0; i < buttonCount; ++i) {
        O_OButtonTextImage* b = toolButtons.at(i);
        // One button plus the gap of 2 makes a step of 74, so the fourth button starts at 222. Its
        // label starts at 72 * 4 / 5 = 57.6 and is 14.4 high.
        const double x = i * (toolBarHeight + 2);
        COMPARE_SCENE_RECT(b, QRectF(x, 0, toolBarHeight, toolBarHeight));
        COMPARE_SCENE_RECT(b->text, QRectF(x, toolBarHeight * 4 / 5.0, toolBarHeight, toolBarHeight / 5.0));
        // The size of the picture is only meaningful after loading, so the wait for Ready comes
        // before the check of sourceSize.
        KTRY_COMPARE_WITH_TIMEOUT(b->image->status(), QQuickImage::Ready, TestSupport::hangLimitMs);
        QVERIFY2(b->image->sourceSize().width() > 0, pictures[i]);
    }
    QVERIFY(qobject_cast<QQuickItemDelegate*>(toolButtons.at(5)->background)->isHighlighted());

    // Switch cells: on, off, disabled.
    QCOMPARE(cells.at(0)->rect->color(), switchOnColor);
    QCOMPARE(cells.at(1)->rect->color(), switchOffColor);
    QCOMPARE(cells.at(2)->rect->color(), gray);
    COMPARE_SCENE_RECT(cells.at(0), QRectF(0, toolBarHeight, 260, 40));
    COMPARE_SCENE_RECT(cells.at(0)->rect, QRectF(0, toolBarHeight, 260, 40));

    // Radio and tick items: marks as high as the item, labels beside them.
    QCOMPARE(radios.at(0)->dot->color(), selectedColor);
    QCOMPARE(radios.at(1)->dot->color(), QColor(Qt::white));
    QCOMPARE(radios.at(1)->ring->border()->color(), selectedColor);
    // Three cells of 40 with a gap of 8 after each put the first radio item at 72 + 144 = 216.
    const double radioY = toolBarHeight + 3 * (40 + 8);
    COMPARE_SCENE_RECT(radios.at(0)->ring, QRectF(0, radioY, 28, 28));
    // The label starts 3 to the right of the 28 wide mark and takes the rest of the column: 260 -
    // 31 = 229.
    COMPARE_SCENE_RECT(radios.at(0)->text, QRectF(31, radioY, 229, 28));
    QVERIFY(ticks.at(0)->tick->tick->isVisible());
    QVERIFY(!ticks.at(1)->tick->tick->isVisible());
    // The second tick item is the fourth row of height 28, so it lies three steps of 36 below the
    // first radio item, at 324.
    COMPARE_SCENE_RECT(ticks.at(1)->tick, QRectF(0, radioY + 3 * (28 + 8), 28, 28));

    // Group boxes: the title set into the top border, 2 + 20 from the left.
    const double middleX = 260 + 12;
    const double middleWidth = windowWidth - middleX - 12 - 240;
    COMPARE_SCENE_RECT(modeBox, QRectF(middleX, toolBarHeight, middleWidth, 130));
    QCOMPARE(sceneRect(modeBox->title).x(), middleX + 22);
    // The line is 2 thick and centred in the 20 above the content: (20 - 2) / 2 = 9.
    COMPARE_SCENE_RECT(modeBox->lineTopLeft, QRectF(middleX + 2, toolBarHeight + 9, 20, 2));
    COMPARE_SCENE_RECT(modeBox->content, QRectF(middleX + 2, toolBarHeight + 20, middleWidth - 4, 108));
    QVERIFY(dhcpBox->title->checked);
    QVERIFY(dhcpBox->title->tick->tick->isVisible());
    QCOMPARE(sceneRect(dhcpBox->title).x(), middleX + 1 + 16);

    // The negative width proves that the case without room was really reached; the next check then
    // demands that the piece is hidden.
    QVERIFY(narrowBox->lineTopRight->width() < 0);
    QVERIFY(!narrowBox->lineTopRight->isVisible());
    // Kept for the pixel checks at the end. Its expected y is 72 + 130 + 12 + 120 + 12 = 346, and
    // with a width of 62 its x would be 272 + (376 - 62) / 2 = 429.
    const QRectF narrowRect = sceneRect(narrowBox);
    // A fixed width in the column: centred across it.
    QCOMPARE(narrowRect, QRectF(middleX + (middleWidth - narrowWidth) / 2,
                                toolBarHeight + 130 + 12 + 120 + 12, narrowWidth, 60));

    // Centred-text buttons: one exclusive group, the last one set up checked.
    for (int i = 0; i < modes.size(); ++i) {
        QCOMPARE(modes.at(i)->root->isChecked(), i == 2);
        QCOMPARE(modes.at(i)->background->color(), i == 2 ? lightGreen : gray);
    }
    // The margin of 12 taken off the content leaves a row of 348 x 84 at (286, 104). Two gaps of
    // 10 leave 328 for three buttons, about 109.33 each.
    const QRectF rowRect = sceneRect(modeBox->content).adjusted(12, 12, -12, -12);
    const double modeWidth = (rowRect.width() - 2 * 10) / 3;
    COMPARE_SCENE_RECT(modes.at(1)->root, QRectF(rowRect.x() + modeWidth + 10, rowRect.y(), modeWidth,
                                                 rowRect.height()));

    // The palette: sections stacked in the flickable.
    COMPARE_SCENE_RECT(list, QRectF(windowWidth - 240, toolBarHeight, 240, windowHeight - toolBarHeight));
    // A section is a header of 50, its items of 70 and a gap of 1 between neighbours: 50 + 140 + 1
    // = 191 and 50 + 210 + 2 = 262, together 453. The second section therefore starts at 191.
    QCOMPARE(list->contentHeight(), (50.0 + 2 * 70 + 1) + (50 + 3 * 70 + 2));
    QCOMPARE(sections->sections.value(1).item->y(), 191.0);
    QCOMPARE(sections->sections.value(1).button->text(), QStringLiteral("Texts"));
    QCOMPARE(sections->sections.value(1).items.size(), 3);

    const QImage grabbed = window.grabWindow();
    QVERIFY(!grabbed.isNull());
    // The image is measured in device pixels. The lookups below use scene coordinates as pixel
    // positions, which matches at a device pixel ratio of 1.
    QCOMPARE(grabbed.size(), QSize(windowWidth, windowHeight) * window.effectiveDevicePixelRatio());
    // The colours reach the screen: a switch cell's middle, a mode button's.
    QCOMPARE(grabbed.pixelColor(windowWidth - 40, 30), QColor(Qt::white));
    // Samples at (8, 80), a little inside the corner, to stay off the cell's edge.
    const QPointF onCell = sceneRect(cells.at(0)).topLeft() + QPointF(8, 8);
    QCOMPARE(grabbed.pixelColor(onCell.toPoint()), switchOnColor);
    const QPointF offMode = sceneRect(modes.at(0)->root).topLeft() + QPointF(6, 6);
    QCOMPARE(grabbed.pixelColor(offMode.toPoint()), gray);

    // The tick marks are line strips, which only the OpenGL renderer draws
    // (Mesa's software rasteriser under Xvfb); the software renderer leaves
    // them out, and their vertices are pinned by the offscreen tests.
    if (window.rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL) {
        // Counts the dark pixels of a box, leaving out 3 on each side so that the frame is not
        // counted. A mark of 28 x 28 leaves 22 x 22 = 484 pixels to look at; a checked box needs
        // more than 10 dark ones and an unchecked box must have none.
        auto darkInside = [&grabbed](const QQuickItem* box) {
            const QRect inner = sceneRect(box).toRect().adjusted(3, 3, -3, -3);
            int dark = 0;
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    dark += grabbed.pixelColor(x, y).lightness() < 100;
            return dark;
        };
        QVERIFY2(darkInside(ticks.at(0)->tick) > 10, "no tick drawn in the checked box");
        QCOMPARE(darkInside(ticks.at(1)->tick), 0);
        QVERIFY2(darkInside(dhcpBox->title->tick) > 10, "no tick drawn in the radio group box");
    } else {
        // Only a warning: the other checks hold with the software renderer too, so the test can
        // still pass.
        qWarning("not drawn with OpenGL: the tick marks are not on the picture");
    }

    // The narrow box: its left top piece is drawn, nothing red right of the
    // title's start (the title's own pixels are black or gray).
    const int topY = int(narrowRect.y()) + 9;
    QCOMPARE(grabbed.pixelColor(int(narrowRect.x()) + 10, topY), QColor(Qt::red));
    // From the first whole pixel of the title (the left piece ends at x + 22).
    for (int x = qCeil(narrowRect.x() + 22); x < int(narrowRect.right()) + 4; ++x) {
        // Counts a pixel as red only if red is strong and both other channels are weak, which also
        // catches red blended at an edge. The page colour has strong red too, but its green is
        // just as strong, so it passes. The loop runs a few pixels beyond the box to notice a
        // piece drawn past its side.
        const QColor pixel = grabbed.pixelColor(x, topY);
        QVERIFY2(!(pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100),
                 qPrintable(QString("red at %1, %2").arg(x).arg(topY)));
    }

    // Comes after the checks, so the picture is written only when they have all passed. Failing to
    // save it fails the test.
    QVERIFY(TestSupport::saveScreenImage(grabbed, QStringLiteral(KORVANE_SCREEN_DIR),
                                         QStringLiteral("qtmyui-buttons.png")));
    // An empty backend name means that none was requested; it is printed as OpenGL.
    qInfo("scene graph: %s", qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? QStringLiteral("OpenGL")
                                                                                    : QQuickWindow::sceneGraphBackend()));
}

QTEST_MAIN(tst_ButtonsScreen)
#include "tst_buttonsscreen.moc"
