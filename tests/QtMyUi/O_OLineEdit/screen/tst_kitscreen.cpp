// A screen of the self-drawing items, images, line edits, the text editor
// and the zoom navigator in a real window: a selection dragged by mouse over
// painted items, a raster and an SVG image, fields with a placeholder, typed
// text and a selection, the editor with its bars and the navigator zoomed
// into a box. The picture is saved under the build folder.

#include "ArcRectangleItem.h"
#include "KTry.h"
#include "O_OColorImage.h"
#include "O_OImage.h"
#include "O_OImagePaintedItem.h"
#include "O_OLineEdit.h"
#include "O_OLineEdit2.h"
#include "O_OLineEditAutoFrameText.h"
#include "O_OMouseAreaSelect.h"
#include "O_OQComboBox.h"
#include "O_OSvgImage.h"
#include "O_OTextAutoCenter.h"
#include "O_OTextEdit.h"
#include "O_OTextLeftAuto.h"
#include "O_OZoomItem.h"
#include "O_OZoomObject.h"
#include "WaitLimit.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickscrollbar_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>

namespace {
// Without a display, run on the offscreen platform so the test can say
// why it skips instead of failing to start.
const bool platformChosen = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

constexpr int windowWidth = 960;
constexpr int windowHeight = 600;

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(QPointF(0, 0), item->size()));
}

QString describe(const QRectF& r)
{
    return QString("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QQuickRectangle* box(const QColor& color, QQuickItem* parent)
{
    auto rect = new QQuickRectangle(parent);
    rect->setColor(color);
    return rect;
}

// Close to the colour: software rendering and blending may differ by a step.
bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

const QByteArray halves =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
    "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/>"
    "<rect x='10' y='0' width='10' height='10' fill='#0000ff'/>"
    "</svg>";

// A small display picture: green top half, yellow bottom half.
QImage displayPicture()
{
    QImage picture(80, 48, QImage::Format_RGB16);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 80, 24, QColor(0, 160, 0));
    painter.fillRect(0, 24, 80, 24, QColor(255, 200, 0));
    return picture;
}
}

#define COMPARE_SCENE_RECT(item, expected) \
    QVERIFY2(sceneRect(item) == (expected), \
             qPrintable(QString(#item) + ": " + describe(sceneRect(item)) + " != " + describe(expected)))
#define VERIFY_PIXEL(picture, x, y, colour) \
    QVERIFY2(near((picture).pixelColor(x, y), colour), \
             qPrintable(QString("(%1, %2) is %3, not %4").arg(x).arg(y) \
                            .arg((picture).pixelColor(x, y).name(), QColor(colour).name())))

class tst_KitScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void screenGeometryAndPicture();

private:
    QTemporaryDir folder;
};

void tst_KitScreen::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
    QVERIFY(folder.isValid());
}

void tst_KitScreen::screenGeometryAndPicture()
{
    QQuickWindow window;
    window.resize(windowWidth, windowHeight);
    window.setColor(Qt::white);
    QQuickItem* content = window.contentItem();

    // Top left: painted items under the selection area.
    O_OMouseAreaSelect area(content);
    area.setSize(QSizeF(460, 280));
    area.setPosition(QPointF(10, 10));
    auto cross = new O_OQComboBox(Qt::red, 3, &area);
    cross->setPosition(QPointF(20, 20));
    cross->setSize(QSizeF(80, 80));
    auto arc = new ArcRectangleItem(&area);
    arc->setColor(QColor(0, 120, 215));
    arc->setPosition(QPointF(120, 20));
    arc->setSize(QSizeF(100, 60));
    auto display = new O_OImagePaintedItem(&area);
    display->image = displayPicture();
    display->setPosition(QPointF(240, 20));
    display->setSize(QSizeF(160.4, 95.6));
    display->update();

    // Top right: a raster and an SVG image, and the zoom navigator.
    QImage raster(40, 20, QImage::Format_ARGB32);
    raster.fill(QColor(128, 0, 128));
    auto rasterImage = new O_OImage(raster, O_OImage::Stretch, content);
    rasterImage->setPosition(QPointF(490, 20));
    rasterImage->setSize(QSizeF(200, 100));
    const QString svgPath = folder.filePath("halves.svg");
    {
        QFile file(svgPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(halves);
    }
    auto svgImage = new O_OImage(svgPath, O_OImage::Stretch, content);
    svgImage->setPosition(QPointF(710, 20));
    svgImage->setSize(QSizeF(200, 100));

    auto navigator = new O_OZoomItem(content);
    navigator->setPosition(QPointF(490, 140));
    navigator->setSize(QSizeF(440, 150));
    navigator->stepDelay = 150;
    navigator->duration = 100;
    auto plant = box(QColor(230, 230, 230), nullptr);
    plant->setObjectName("plant");
    O_OZoomObject* root = navigator->setRootItem(plant, QStringLiteral("Plant"));
    auto holderA = new QQuickItem(plant);
    holderA->setPosition(QPointF(20, 20));
    holderA->setSize(QSizeF(180, 110));
    auto boxA = box(QColor(255, 140, 0), nullptr);
    boxA->setObjectName("box A");
    O_OZoomObject* nodeA = navigator->createZoomObject(root, boxA, holderA);
    auto holderB = new QQuickItem(plant);
    holderB->setPosition(QPointF(240, 20));
    holderB->setSize(QSizeF(180, 110));
    auto boxB = box(QColor(0, 150, 136), nullptr);
    navigator->createZoomObject(root, boxB, holderB);

    // Bottom left: line edits.
    auto placeholderField = new O_OLineEdit(content);
    placeholderField->setPosition(QPointF(20, 320));
    placeholderField->setSize(QSizeF(300, 40));
    placeholderField->setPlaceholderText(QStringLiteral("Address"));
    auto typedField = new O_OLineEdit(content);
    typedField->setPosition(QPointF(20, 375));
    typedField->setSize(QSizeF(300, 40));
    auto selectedField = new O_OLineEdit2(content);
    selectedField->setPosition(QPointF(20, 430));
    selectedField->setSize(QSizeF(300, 40));
    selectedField->setText(QStringLiteral("192.168.1.10"));
    auto labelled = new O_OLineEditAutoFrameText(QStringLiteral("Port"), 4, content);
    labelled->setPosition(QPointF(20, 490));
    labelled->setSize(QSizeF(440, 40));

    // Bottom right: the editor with both bars on.
    auto editor = new O_OTextEdit(2, 2, content);
    editor->setPosition(QPointF(490, 320));
    editor->setSize(QSizeF(440, 260));
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QString("%1: MOV D%2 K%3 ; a line long enough to need the horizontal bar").arg(i).arg(i * 10).arg(i);
    editor->textArea->setText(lines.join('\n'));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Typed text, then a selection in another field (kept without focus).
    typedField->forceActiveFocus();
    for (const char key : QByteArray("Station 7"))
        QTest::keyClick(&window, key);
    QCOMPARE(typedField->text(), QStringLiteral("Station 7"));
    selectedField->select(0, 7);
    editor->textArea->forceActiveFocus();
    QCOMPARE(selectedField->selectedText(), QStringLiteral("192.168"));

    // The navigator zooms into box A.
    navigator->zoom(boxA);
    KTRY_COMPARE_WITH_TIMEOUT(navigator->currentItemObj, nodeA, TestSupport::hangLimitMs);

    // A selection dragged over the painted items, held while grabbed.
    const QPoint from(10 + 60, 10 + 150);
    const QPoint to(10 + 330, 10 + 260);
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    QTest::mouseMove(&window, QPoint(200, 200));
    QTest::mouseMove(&window, to);
    QVERIFY(area.rectangle->isVisible());

    COMPARE_SCENE_RECT(area.rectangle, QRectF(70, 160, 270, 110));
    QCOMPARE(area.rectangle->color(), QColor(Qt::red));
    QCOMPARE(area.rectangle->opacity(), 0.3);
    COMPARE_SCENE_RECT(cross, QRectF(30, 30, 80, 80));
    COMPARE_SCENE_RECT(rasterImage->imageItem, QRectF(490, 20, 200, 100));
    QVERIFY(svgImage->svgItem);
    COMPARE_SCENE_RECT(svgImage->svgItem, QRectF(710, 20, 200, 100));
    COMPARE_SCENE_RECT(boxA, sceneRect(navigator));
    QCOMPARE(plant->opacity(), 0.0);
    QVERIFY(placeholderField->placeholder->isVisible());
    QCOMPARE(placeholderField->placeholder->text(), QStringLiteral("Address"));
    QVERIFY(!typedField->placeholder->isVisible());
    QVERIFY(editor->horizontalBar->isVisible());
    QVERIFY(editor->verticalBar->isVisible());
    QVERIFY(editor->verticalBar->size() < 1.0);
    QVERIFY(editor->horizontalBar->size() < 1.0);
    QCOMPARE(editor->textArea->rightPadding(), editor->verticalBar->width());
    COMPARE_SCENE_RECT(labelled->label, QRectF(20, 490, 110, 40));

    const QImage picture = window.grabWindow();
    QTest::mouseRelease(&window, Qt::LeftButton, {}, to);
    QVERIFY(!area.rectangle->isVisible());
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(windowWidth, windowHeight) * window.effectiveDevicePixelRatio());

    VERIFY_PIXEL(picture, 70, 70, QColor(Qt::red));                 // where the diagonals cross
    VERIFY_PIXEL(picture, 180, 60, QColor(0, 120, 215));            // the rectangle node
    VERIFY_PIXEL(picture, 330, 40, QColor(0, 160, 0));              // display picture, top half
    VERIFY_PIXEL(picture, 330, 120, QColor(255, 200, 0));           // and its bottom half
    VERIFY_PIXEL(picture, 590, 70, QColor(128, 0, 128));            // raster image
    VERIFY_PIXEL(picture, 750, 110, QColor(Qt::red));               // SVG, left half, stretched
    VERIFY_PIXEL(picture, 870, 30, QColor(Qt::blue));               // SVG, right half
    VERIFY_PIXEL(picture, 710, 215, QColor(255, 140, 0));           // box A fills the navigator
    VERIFY_PIXEL(picture, 200, 200, QColor(255, 178, 178));         // selection over white

    const QString screens = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(screens));
    const QString file = screens + QStringLiteral("/kit-painted-images-edits.png");
    QVERIFY2(picture.save(file), qPrintable(file));
    qInfo("screen saved to %s", qPrintable(file));
}

QTEST_MAIN(tst_KitScreen)
#include "tst_kitscreen.moc"
