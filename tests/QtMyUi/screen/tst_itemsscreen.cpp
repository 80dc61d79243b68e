// A small screen built from the kit's items in a real window: the geometry
// of what is shown, and a picture of it under the build folder.

#include "KTry.h"
#include "La.h"
#include "O_OCross.h"
#include "O_OFrame.h"
#include "O_OLayout.h"
#include "O_OLineBottom.h"
#include "O_OLineRight.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OTextLeftAuto.h"
#include "O_OTextLeftImage.h"
#include "O_OTextRightAuto.h"
#include "O_OTriangle.h"
#include "O_OUi.h"
#include "WaitLimit.h"

#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

namespace {
// Without a display, run on the offscreen platform so the test can say
// why it skips instead of failing to start.
const bool platformChosen = [] {
    // This runs while globals are initialised, before QTEST_MAIN's main creates the application
    // object, which is when Qt reads QT_QPA_PLATFORM. A display or platform already set in the
    // environment is left alone.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

constexpr int windowWidth = 640;
constexpr int windowHeight = 400;
constexpr int headerHeight = 48;
constexpr int footerHeight = 32;
constexpr int sideWidth = 160;

// Maps the item's own rectangle through all its parents, so nested items can be compared directly
// with positions in the window.
QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(QPointF(0, 0), item->size()));
}

QString describe(const QRectF& r)
{
    return QString("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Callers pass nullptr for a panel that is then pushed into a layout or the stack.
QQuickRectangle* panel(const QColor& color, QQuickItem* parent)
{
    auto rect = new QQuickRectangle(parent);
    rect->setColor(color);
    return rect;
}
}

// A macro rather than a function, so that a failure names the item expression, reports the
// caller's line and returns from the test itself. The item argument is evaluated more than once,
// so pass a plain variable.
#define COMPARE_SCENE_RECT(item, expected) \
    QVERIFY2(sceneRect(item) == (expected), \
             qPrintable(QString(#item) + ": " + describe(sceneRect(item)) + " != " + describe(expected)))

class tst_ItemsScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void screenGeometryAndPicture();
};

void tst_ItemsScreen::initTestCase()
{
    // A skip here also skips the screen test, since Qt Test runs this slot first. Offscreen with
    // DISPLAY set is let through.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
}

void tst_ItemsScreen::screenGeometryAndPicture()
{
    QQuickWindow window;
    window.resize(windowWidth, windowHeight);
    window.setColor(Qt::white);

    auto root = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, window.contentItem());
    O_OUi::anchorsFill(root, window.contentItem());

    // Header: a title over the whole width, closed by a bottom line.
    auto header = panel(QColor(236, 240, 244), nullptr);
    // The first La sets the width and the second the height: here the full 640 by a fixed 48.
    root->push_back(header, La(La::Fill), La(La::Fixed, headerHeight));
    auto title = new O_OTextCenterAuto(header);
    O_OUi::anchorsFill(title, header);
    title->setText(QString::fromUtf8("Station 1 — 确认"));
    auto headerLine = new O_OLineBottom(header);

    // Body: a side panel closed by a right line, and the page stack.
    auto body = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    // Filling the height gives the body what the header and footer leave.
    root->push_back(body, La(La::Fill), La(La::Fill));
    auto side = panel(QColor(248, 248, 248), nullptr);
    body->push_back(side, La(La::Fixed, sideWidth), La(La::Fill));
    auto sideLine = new O_OLineRight(side);
    auto sideLabel = new O_OTextLeftAuto(side);
    // 160 - 16 = 144 wide, placed at x = 8, so 8 pixels stay free on either side.
    sideLabel->setSize(QSizeF(sideWidth - 16, 24));
    sideLabel->setPosition(QPointF(8, 8));
    sideLabel->setText(QStringLiteral("Devices"));
    auto stack = new O_OStackLayoutView(nullptr);
    body->push_back(stack, La(La::Fill), La(La::Fill));

    auto framed = new O_OFrame(QColor(0, 120, 215), 2);
    auto framedText = new O_OTextCenterAuto(framed);
    O_OUi::anchorsFill(framedText, framed);
    framedText->setText(QStringLiteral("Page A"));
    auto plain = panel(QColor(255, 240, 240), nullptr);
    // The push order matters: plain gets index 0, and framed, pushed last, is the current page
    // checked below.
    stack->anchorsFillPush(plain);
    stack->anchorsFillPush(framed);

    // Footer: status text, a cross and a triangle at the right end.
    auto footer = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    root->push_back(footer, La(La::Fill), La(La::Fixed, footerHeight));
    auto status = new O_OTextLeftAuto(nullptr);
    status->setText(QStringLiteral("Connected: ttyUSB0 9600 8N1"));
    footer->push_back(status, La(La::Fill), La(La::Fill));
    auto port = new O_OTextRightAuto(nullptr);
    port->setText(QStringLiteral("Modbus RTU"));
    footer->push_back(port, La(La::Fixed, 120), La(La::Fill));
    auto cross = new O_OCross(Qt::red, 2);
    // The width is taken from the row's height times 1, so the cross and the triangle are 32 x 32
    // squares in a 32 pixel footer.
    footer->push_back(cross, La(La::HeightPart, 1), La(La::Fill));
    auto triangle = new O_OTriangle(O_OTriangle::Right, 4, QColor(0, 150, 0));
    footer->push_back(triangle, La(La::HeightPart, 1), La(La::Fill));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    root->refresh();
    // Polls until the root has the window's size, because the geometry checks below read each
    // rectangle once without waiting.
    KTRY_COMPARE_WITH_TIMEOUT(root->size(), QSizeF(windowWidth, windowHeight), TestSupport::hangLimitMs);

    // 400 - 48 - 32 = 320.
    const int bodyHeight = windowHeight - headerHeight - footerHeight;
    COMPARE_SCENE_RECT(header, QRectF(0, 0, windowWidth, headerHeight));
    COMPARE_SCENE_RECT(title, QRectF(0, 0, windowWidth, headerHeight));
    // The line lies inside the header on its last pixel row, y = 47, so it takes no height from
    // the body.
    COMPARE_SCENE_RECT(headerLine, QRectF(0, headerHeight - 1, windowWidth, 1));
    COMPARE_SCENE_RECT(body, QRectF(0, headerHeight, windowWidth, bodyHeight));
    COMPARE_SCENE_RECT(side, QRectF(0, headerHeight, sideWidth, bodyHeight));
    COMPARE_SCENE_RECT(sideLine, QRectF(sideWidth - 1, headerHeight, 1, bodyHeight));
    // With the numbers above: (160, 48), 480 x 320.
    const QRectF stackRect(sideWidth, headerHeight, windowWidth - sideWidth, bodyHeight);
    COMPARE_SCENE_RECT(stack, stackRect);
    COMPARE_SCENE_RECT(framed, stackRect);
    COMPARE_SCENE_RECT(framedText, stackRect);
    QCOMPARE(stack->currentItem, framed);
    // The page that isn't current is hidden through its opacity.
    QCOMPARE(plain->opacity(), 0.0);
    const int footerY = windowHeight - footerHeight;
    COMPARE_SCENE_RECT(footer, QRectF(0, footerY, windowWidth, footerHeight));
    // The footer is checked from its right end: triangle at x = 608, cross at 576, port at 456,
    // which leaves the status text 456 pixels.
    COMPARE_SCENE_RECT(triangle, QRectF(windowWidth - footerHeight, footerY, footerHeight, footerHeight));
    COMPARE_SCENE_RECT(cross, QRectF(windowWidth - 2 * footerHeight, footerY, footerHeight, footerHeight));
    COMPARE_SCENE_RECT(port, QRectF(windowWidth - 2 * footerHeight - 120, footerY, 120, footerHeight));
    COMPARE_SCENE_RECT(status, QRectF(0, footerY, windowWidth - 2 * footerHeight - 120, footerHeight));
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QQuickText* text : {static_cast<QQuickText*>(title), static_cast<QQuickText*>(status),
                             static_cast<QQuickText*>(port), static_cast<QQuickText*>(framedText)}) {
        // Checks the pixel size of the fitted font, with both bounds allowed; a failure names the
        // text and its size.
        const int drawn = O_OTextFit::scaledFont(text).pixelSize();
        QVERIFY2(drawn >= 10 && drawn <= 72, qPrintable(text->text() + ": " + QString::number(drawn)));
    }

    // The other page, shown through the stack, takes the stack's place; the
    // window keeps its layout when resized.
    stack->setCurrentIndex(0);
    // No event loop runs in between, so the switch must take effect within the call.
    COMPARE_SCENE_RECT(plain, stackRect);
    // Brings framed back as the current page, so the picture shows Page A.
    stack->pop();
    QCOMPARE(stack->currentItem, framed);

    const QImage picture = window.grabWindow();
    QVERIFY(!picture.isNull());
    // The grab is in device pixels: a ratio of 2 gives 1280 x 800.
    QCOMPARE(picture.size(), QSize(windowWidth, windowHeight) * window.effectiveDevicePixelRatio());
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    // Creates missing parent folders too, and also succeeds when the folder already exists.
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/qtmyui-items.png");
    QVERIFY2(picture.save(file), qPrintable(file));
    qInfo("screen saved to %s", qPrintable(file));
}

QTEST_MAIN(tst_ItemsScreen)
#include "tst_itemsscreen.moc"
