// Real windows under Xvfb: a gallery of every hosted gauge and ruler item,
// animating, and the colour panel window, each grabbed to a picture in the
// build's screens folder; and the picker taking the colour under the pointer
// from a window of a known colour.

#include "HostedGaugePage.h"
#include "KTry.h"
#include "O_OColorPanelBar.h"
#include "O_OColorPanelButton.h"
#include "O_OColorPanelHSB.h"
#include "O_OColorPanelWindow.h"
#include "O_OColorPicker.h"
#include "O_OLineEditAutoFrame.h"
#include "ScreenGrab.h"

#include <QQuickWindow>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QTest>
#include <QLoggingCategory>
#include <QSignalSpy>

namespace {
// Set while globals are initialised, before main builds the application, because the platform
// plugin is chosen at that point. It steps in only when both variables are empty, so a display or
// an explicit choice wins. The value exists just to run the lambda.
const bool platformChosen = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

// Used both as the gallery window's colour and as the reference for pixels nobody drew on, so the
// two must stay the same.
const QColor background(236, 240, 244);
}

// Every test waits until its window is exposed before it grabs a picture or sends input; until
// then there may be nothing on the screen.
class tst_ColorPanelScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostedGaugeGallery();
    void colourPanelWindow();
    void screenPick();
};

void tst_ColorPanelScreen::initTestCase()
{
    QLoggingCategory::setFilterRules("default.debug=false");
    // A skip in initTestCase skips all the tests of the class, so the offscreen platform gives a
    // skipped run, not failures.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
}

void tst_ColorPanelScreen::hostedGaugeGallery()
{
    HostedGaugePage page;
    QQuickWindow window;
    window.setTitle("Hosted gauges");
    window.resize(GaugePage::columns * GaugePage::cell, GaugePage::rows * GaugePage::cell);
    window.setColor(background);
    // This sets only the visual parent: the window shows the items but does not come to own them.
    for (HostedGaugePage::Cell& c : page.cells)
        c.item->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page.startAnimations();

    // Animating: the picture keeps changing on its own.
    const QImage first = window.grabWindow();
    // Grabs again until a picture differs from the first, so a slow first frame does not fail the
    // test.
    KTRY_VERIFY(window.grabWindow() != first);
    const QImage picture = window.grabWindow();
    QVERIFY(TestSupport::saveScreenImage(picture, KORVANE_SCREEN_DIR, "qtmyui-hostedgauges.png"));

    // Samples every second pixel in both directions, about a quarter of the cell, and asks that
    // more than a twentieth of the samples differ from the background. A cell of 200 by 200 gives
    // 10000 samples and needs more than 500.
    for (const HostedGaugePage::Cell& c : page.cells) {
        int drawn = 0;
        for (int y = c.rect.top(); y <= c.rect.bottom(); y += 2)
            for (int x = c.rect.left(); x <= c.rect.right(); x += 2)
                drawn += picture.pixelColor(x, y) != background;
        QVERIFY2(drawn > c.rect.width() * c.rect.height() / 4 / 20,
                 qPrintable(QString("%1 drew nothing").arg(c.gauge->metaObject()->className())));
    }
}

void tst_ColorPanelScreen::colourPanelWindow()
{
    O_OColorPanelWindow* window = O_OColorPanelWindow::i();
    window->show(QColor("#2A7FD4"), [](const QColor&) {});
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Exposure alone does not mean that the layout is done; wait until the picker has got its
    // height.
    KTRY_VERIFY(window->picker()->height() > 200);
    const QImage picture = window->grabWindow();
    QVERIFY(TestSupport::saveScreenImage(picture, KORVANE_SCREEN_DIR, "qtmyui-colorpanel.png"));
    // The grabbed picture is in device pixels, so the window's size is scaled by the pixel ratio.
    QCOMPARE(picture.size(), QSize(650, 600) * window->devicePixelRatio());

    // Every text of the picker fits its box; no control lies over another.
    const QList<QQuickText*> texts = window->picker()->findChildren<QQuickText*>();
    // Without a lower bound the loop would pass if no text were found.
    QVERIFY(texts.size() >= 5);
    for (QQuickText* text : texts) {
        // Half a pixel is allowed for fractional text sizes.
        QVERIFY2(text->contentWidth() <= text->width() + 0.5 && text->contentHeight() <= text->height() + 0.5,
                 qPrintable(text->text() + " does not fit"));
    }
    const QList<QQuickItem*> controls = {static_cast<QQuickItem*>(window->hsb()), window->bar(), window->buttons(),
                                         window->picker()};
    // Starting j after i visits each pair once, 6 pairs for the 4 controls, and never compares a
    // control with itself.
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            // The controls may have different parents, so both rectangles are brought into scene
            // coordinates. Rectangles that only share an edge do not intersect.
            const QRectF a = controls[i]->mapRectToScene(controls[i]->boundingRect());
            const QRectF b = controls[j]->mapRectToScene(controls[j]->boundingRect());
            QVERIFY2(!a.intersects(b), qPrintable(QString("controls %1 and %2 overlap").arg(i).arg(j)));
        }
    window->close();
}

void tst_ColorPanelScreen::screenPick()
{
    QQuickWindow known;
    known.setFlags(Qt::FramelessWindowHint);
    known.setColor(QColor(51, 153, 102));
    // Covers x from 900 and y from 500, well clear of the host window, which ends at 320 and 520,
    // so neither hides the other.
    known.setGeometry(900, 500, 200, 150);
    known.show();
    QVERIFY(QTest::qWaitForWindowExposed(&known));

    QQuickWindow host;
    host.setGeometry(100, 100, 220, 420);
    O_OColorPicker picker(host.contentItem());
    picker.setSize(QSizeF(220, 420));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy picked(&picker, &O_OColorPicker::colorChanged);

    // The pointer rests over the known window; the press and moves happen on
    // the preview, as while the user drags out of it.
    const QPoint over = known.mapToGlobal(QPoint(100, 75));
    // Moves the real pointer, while the mouse events below are sent to the host window at other
    // coordinates. The picked colour has to come from where the pointer is.
    QCursor::setPos(over);
    KTRY_COMPARE(QCursor::pos(), over);
    const QPoint preview = picker.mouseArea->mapToScene(QPointF(20, 20)).toPoint();
    QTest::mousePress(&host, Qt::LeftButton, {}, preview);
    KTRY_VERIFY(picker.mousePressed);
    // The small move after the press is what the test waits on to see a colour reported.
    QTest::mouseMove(&host, preview + QPoint(3, 3));
    KTRY_VERIFY(!picked.isEmpty());
    QCOMPARE(picked.last().at(0).value<QColor>(), QColor(51, 153, 102));
    // The same colour in hex without a hash sign: 51, 153 and 102 are 33, 99 and 66.
    QCOMPARE(picker.hexEdit->text(), QString("339966"));
    // Released where the last move ended; the pressed flag has to drop, or the picker would still
    // count as picking.
    QTest::mouseRelease(&host, Qt::LeftButton, {}, preview + QPoint(3, 3));
    KTRY_VERIFY(!picker.mousePressed);
}

QTEST_MAIN(tst_ColorPanelScreen)
#include "tst_colorpanelscreen.moc"
