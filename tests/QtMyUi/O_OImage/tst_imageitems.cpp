// Image items: the painted base and the stretched picture, pictures from
// memory tinted by the coloured image, raster and SVG holders, the loop of
// images and the drawing load items.

#include "KTry.h"
#include "O_OColorImage.h"
#include "O_OColorImageTest.h"
#include "O_OImage.h"
#include "O_OImagePaintedItem.h"
#include "O_OLoopImage.h"
#include "O_OSvgImage.h"
#include "O_OSvgImageTest.h"
#include "WaitLimit.h"

#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QtQuick/private/qquickimagebase_p_p.h>
#include <QTest>
#include <QTimer>

namespace {
QImage filled(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// What a painted item draws, on a white canvas of the given size.
QImage painted(QQuickPaintedItem& item, const QSize& canvas)
{
    // White marks whatever the item left undrawn, since none of the pictures here contain it.
    QImage image(canvas, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // paint() is called directly, so neither a window nor the scene graph takes part, and drawing
    // beyond the item's own size is not clipped by them.
    item.paint(&painter);
    painter.end();
    return image;
}

// Two halves of a document 20 x 10: red on the left, blue on the right.
const QByteArray halves =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
    "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/>"
    "<rect x='10' y='0' width='10' height='10' fill='#0000ff'/>"
    "</svg>";

const QByteArray greenSquare =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
    "<rect x='0' y='0' width='10' height='10' fill='#00ff00'/>"
    "</svg>";

// Draws nothing and only counts, so the resize test can tell that the scene graph asked for
// another painting.
class CountingItem : public O_OPaintedItem
{
public:
    using O_OPaintedItem::O_OPaintedItem;
    void paint(QPainter*) override { ++paints; }
    int paints = 0;
};

enum Kind { Empty, Raster, Svg };

// Tells the kind by which child item exists. If both exist at once the result is -1, which equals
// no Kind, so a comparison fails instead of accepting a leftover child.
Kind kindOf(const O_OImage& image)
{
    if (image.imageItem && !image.svgItem)
        return Raster;
    if (image.svgItem && !image.imageItem)
        return Svg;
    return image.imageItem ? Kind(-1) : Empty;
}

// Which images of a loop show now.
QList<int> showing(const QList<O_OImage*>& all)
{
    // The loop hides images through their opacity, so that is what decides here, and the result
    // lists positions in ascending order.
    QList<int> shown;
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i)->opacity() > 0)
            shown << i;
    }
    return shown;
}

QtMessageHandler previousHandler = nullptr;
QStringList debugLines;
void collectDebug(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Records messages of every type, not just debug ones, and passes them on so that they still
    // appear in the log. previousHandler has to be set from the return value of
    // qInstallMessageHandler.
    debugLines << message;
    previousHandler(type, context, message);
}

// The picture the item hands to the scene graph.
QImage picture(QQuickImageBase* item)
{
    // Reaches into Qt's private classes, as there is no public way to read the pixmap. The item
    // must be a QQuickImageBase, because the cast is unchecked, and the code depends on the
    // private headers of the Qt it is built with.
    return static_cast<QQuickImageBasePrivate*>(QQuickItemPrivate::get(item))->pix.image();
}
}

class tst_ImageItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paintedSubclassRepaintsOnResize();
    void imagePaintedItemFillsWholePixels_data();
    void imagePaintedItemFillsWholePixels();
    void colorImageTakesPictureFromMemory_data();
    void colorImageTakesPictureFromMemory();
    void colorImageNewPictureReplacesOld();
    void svgImageDrawsTheDocument();
    void imageSwitchesKinds();
    void imageFillModes();
    void imageFromVariantAndClear();
    void setPathChoosesByCaseSensitiveSuffix_data();
    void setPathChoosesByCaseSensitiveSuffix();
    void loopImageShowsOneAfterTheOther();
    void loopImageShorterListStartsOver();
    void colorImageTestKeepsItsCopy();
    void svgImageTestDrawsHundredTimes();

private:
    // Serves the setPath rows, which write files of different names into it; the directory goes
    // away with the test object.
    QTemporaryDir folder;
};

void tst_ImageItems::initTestCase()
{
    // Qt takes this choice only before the first QQuickWindow is made, so it belongs here and not
    // in a test. Software rendering spares the tests a working GPU.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QVERIFY(folder.isValid());
}

void tst_ImageItems::paintedSubclassRepaintsOnResize()
{
    QQuickWindow window;
    window.resize(200, 200);
    CountingItem item(window.contentItem());
    item.setSize(QSizeF(50, 50));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first painting must be over before the count is noted, or it would be mistaken for the
    // one caused by the resize.
    KTRY_VERIFY_WITH_TIMEOUT(item.paints > 0, TestSupport::hangLimitMs);

    int before = item.paints;
    item.setWidth(80);
    KTRY_VERIFY_WITH_TIMEOUT(item.paints > before, TestSupport::hangLimitMs);
    // The count is taken afresh, so width and height each have to trigger a painting by
    // themselves.
    before = item.paints;
    item.setHeight(90);
    KTRY_VERIFY_WITH_TIMEOUT(item.paints > before, TestSupport::hangLimitMs);
}

void tst_ImageItems::imagePaintedItemFillsWholePixels_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSizeF>("itemSize");
    QTest::addColumn<QSize>("drawn");

    // Each side is rounded by itself: 99.6 becomes 100 and 50.4 becomes 50.
    QTest::newRow("rounded up and down, tall picture") << QSize(3, 7) << QSizeF(99.6, 50.4) << QSize(100, 50);
    QTest::newRow("wide picture, aspect ignored") << QSize(400, 20) << QSizeF(99.6, 50.4) << QSize(100, 50);
    // Halves go up: 20.5 gives 21 and 30.5 gives 31.
    QTest::newRow("halves round to even") << QSize(8, 8) << QSizeF(20.5, 30.5) << QSize(21, 31);
    QTest::newRow("screen picture into a larger item") << QSize(800, 480) << QSizeF(120, 72) << QSize(120, 72);
}

void tst_ImageItems::imagePaintedItemFillsWholePixels()
{
    QFETCH(QSize, picture);
    QFETCH(QSizeF, itemSize);
    QFETCH(QSize, drawn);

    O_OImagePaintedItem item;
    item.setSize(itemSize);
    item.image = filled(picture, Qt::red);
    // The canvas is 10 px larger each way, so a picture drawn too large shows up as well as one
    // drawn too small.
    const QImage canvas = painted(item, drawn + QSize(10, 10));
    // The last pixel inside must be red and the next one to the right and below still white, which
    // fixes both edges exactly. For 100 x 50 these are (99, 49), (100, 49) and (99, 50).
    QCOMPARE(canvas.pixelColor(drawn.width() - 1, drawn.height() - 1), QColor(Qt::red));
    QCOMPARE(canvas.pixelColor(drawn.width(), drawn.height() - 1), QColor(Qt::white));
    QCOMPARE(canvas.pixelColor(drawn.width() - 1, drawn.height()), QColor(Qt::white));
    QCOMPARE(canvas.pixelColor(0, 0), QColor(Qt::red));
}

void tst_ImageItems::colorImageTakesPictureFromMemory_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("untinted shows the picture") << QColor(Qt::red) << QColor(Qt::transparent) << QColor(Qt::red);
    QTest::newRow("tint replaces the colour") << QColor(Qt::red) << QColor(Qt::blue) << QColor(Qt::blue);
    // The tint takes the alpha of the picture, so fully transparent pixels stay so and the item is
    // not filled with blue.
    QTest::newRow("tint keeps transparency") << QColor(Qt::transparent) << QColor(Qt::blue)
                                              << QColor(Qt::transparent);
}

void tst_ImageItems::colorImageTakesPictureFromMemory()
{
    QFETCH(QColor, fill);
    QFETCH(QColor, tint);
    QFETCH(QColor, expected);

    O_OColorImage image;
    // The tint is set before there is a picture; colorImageNewPictureReplacesOld covers the other
    // order.
    image.setColor(tint);
    image.setImage(filled(QSize(30, 20), fill));

    // A picture from memory sets the implicit size at once, with no loading to wait for.
    QCOMPARE(image.implicitWidth(), 30.0);
    QCOMPARE(image.implicitHeight(), 20.0);
    const QImage shown = picture(&image);
    QCOMPARE(shown.size(), QSize(30, 20));
    QCOMPARE(shown.pixelColor(15, 10).rgba(), expected.rgba());
}

void tst_ImageItems::colorImageNewPictureReplacesOld()
{
    O_OColorImage image;
    image.setImage(filled(QSize(30, 20), Qt::red));
    image.setColor(Qt::blue);  // a later tint applies to the picture already shown
    QCOMPARE(image.implicitWidth(), 30.0);
    QCOMPARE(picture(&image).pixelColor(5, 5), QColor(Qt::blue));

    image.setImage(filled(QSize(12, 8), Qt::green));
    QCOMPARE(image.implicitWidth(), 12.0);
    QCOMPARE(image.implicitHeight(), 8.0);
    // The tint belongs to the item, not to the picture, so it covers the green replacement without
    // being set again.
    QCOMPARE(picture(&image).pixelColor(5, 5), QColor(Qt::blue));
    image.resetColor();  // the untinted picture comes back
    // Green can come back only if the item keeps the untinted picture beside the tinted one.
    QCOMPARE(picture(&image).pixelColor(5, 5), QColor(Qt::green));

    // A source file takes over from the picture in memory for good.
    QTemporaryDir folder;
    const QString file = folder.filePath("yellow.png");
    QVERIFY(filled(QSize(6, 4), Qt::yellow).save(file));
    image.setSource(QUrl::fromLocalFile(file));
    KTRY_COMPARE_WITH_TIMEOUT(image.status(), QQuickImageBase::Ready, TestSupport::hangLimitMs);
    image.setColor(Qt::red);
    // The size tells the two sources apart: 6 x 4 is the file, 12 x 8 would be the picture from
    // memory returning with the new tint.
    KTRY_COMPARE_WITH_TIMEOUT(picture(&image).size(), QSize(6, 4), TestSupport::hangLimitMs);
    QCOMPARE(picture(&image).pixelColor(2, 2), QColor(Qt::red));
}

void tst_ImageItems::svgImageDrawsTheDocument()
{
    // The braces matter: with round brackets this line would declare a function instead of an
    // item.
    O_OSvgImage item{QByteArray()};
    item.setSize(QSizeF(100, 100));
    QVERIFY(!item.renderer->isValid());
    QCOMPARE(painted(item, QSize(100, 100)).pixelColor(50, 50), QColor(Qt::white));

    item.setSvg(halves);
    QVERIFY(item.renderer->isValid());
    const QImage drawn = painted(item, QSize(100, 100));
    QCOMPARE(drawn.pixelColor(25, 50), QColor(Qt::red));
    QCOMPARE(drawn.pixelColor(75, 50), QColor(Qt::blue));
    // With its 2:1 aspect kept, the document would cover only y from 25 to 75 of the square. Blue
    // at 95 therefore proves the stretching.
    QCOMPARE(drawn.pixelColor(75, 95), QColor(Qt::blue));  // stretched over the square

    item.setSvg(QByteArray());  // unloads
    QVERIFY(!item.renderer->isValid());
}

void tst_ImageItems::imageSwitchesKinds()
{
    O_OImage image(filled(QSize(4, 4), Qt::red), O_OImage::Stretch);
    image.setSize(QSizeF(100, 100));
    QCOMPARE(kindOf(image), Raster);
    QCOMPARE(image.imageItem->parentItem(), &image);
    QCOMPARE(image.imageItem->size(), QSizeF(100, 100));  // fills the holder

    // The QPointer turns null when the child is deleted, so it can follow the old child after the
    // holder has let go of it.
    const QPointer<O_OColorImage> raster = image.imageItem;
    image.setSvg(halves, O_OImage::Stretch);
    QCOMPARE(kindOf(image), Svg);
    // The holder drops its pointer at once but leaves the deletion to the event loop, so code
    // still working with the old child does not lose it in the middle of a call.
    QVERIFY(raster);  // goes at the next return to the event loop
    KTRY_VERIFY_WITH_TIMEOUT(!raster, TestSupport::hangLimitMs);
    QCOMPARE(image.svgItem->size(), QSizeF(100, 100));
    // Shown through the holder, the document is drawn stretched.
    const QImage drawn = painted(*image.svgItem, QSize(100, 100));
    // Both points lie outside y 25 to 75, where a document fitted with its aspect would leave the
    // canvas white.
    QCOMPARE(drawn.pixelColor(25, 90), QColor(Qt::red));
    QCOMPARE(drawn.pixelColor(75, 10), QColor(Qt::blue));

    const QPointer<O_OSvgImage> svg = image.svgItem;
    image.setSvg(greenSquare, O_OImage::Stretch);
    // Only a change of kind replaces the child; a new document of the same kind is loaded into the
    // existing one.
    QCOMPARE(image.svgItem, svg.data());  // the same child takes the new document
    image.setImage(filled(QSize(4, 4), Qt::blue), O_OImage::Stretch);
    QCOMPARE(kindOf(image), Raster);
    KTRY_VERIFY_WITH_TIMEOUT(!svg, TestSupport::hangLimitMs);
    QCOMPARE(picture(image.imageItem).pixelColor(1, 1), QColor(Qt::blue));
}

void tst_ImageItems::imageFillModes()
{
    O_OImage stretched(filled(QSize(4, 4), Qt::red), O_OImage::Stretch);
    QCOMPARE(stretched.imageItem->fillMode(), QQuickImage::Stretch);
    // A second picture keeps the first call's mode.
    stretched.setImage(filled(QSize(4, 4), Qt::blue), O_OImage::KeepAspect);
    // The mode passed to setImage counts only when the raster child is created. To change it
    // afterwards, setFillMode has to be called, as on the next line.
    QCOMPARE(stretched.imageItem->fillMode(), QQuickImage::Stretch);
    stretched.setFillMode(O_OImage::FillMode(7));  // any non-zero value keeps the aspect
    QCOMPARE(stretched.imageItem->fillMode(), QQuickImage::PreserveAspectFit);

    O_OImage fitted(filled(QSize(4, 4), Qt::red), O_OImage::KeepAspect);
    QCOMPARE(fitted.imageItem->fillMode(), QQuickImage::PreserveAspectFit);

    O_OImage svg(halves, O_OImage::KeepAspect);
    // The mode given with the first document is lost: nothing was loaded yet.
    QCOMPARE(svg.svgItem->renderer->aspectRatioMode(), Qt::IgnoreAspectRatio);
    // Nor does a later mode change it: the renderer knows no expanding mode,
    // so documents shown through the holder stay stretched.
    svg.setFillMode(O_OImage::KeepAspect);
    QCOMPARE(svg.svgItem->renderer->aspectRatioMode(), Qt::IgnoreAspectRatio);

    O_OImage empty;
    // With neither child present the call has to do nothing and must not create one.
    empty.setFillMode(O_OImage::KeepAspect);  // nothing to apply it to
    QCOMPARE(kindOf(empty), Empty);
}

void tst_ImageItems::imageFromVariantAndClear()
{
    O_OImage image;
    const QImage raster = filled(QSize(4, 4), Qt::red);
    // The variant holds a reference, not a copy, so the image named in it has to live until the
    // call returns. The referenced type chooses the kind: QImage is raster, QByteArray a document.
    image.setImage(O_OImage::ImageRef(std::cref(raster)));
    QCOMPARE(kindOf(image), Raster);
    image.setImage(O_OImage::ImageRef(std::cref(halves)));
    QCOMPARE(kindOf(image), Svg);
    image.setImage(greenSquare, O_OImage::Stretch);  // bytes are a document
    QCOMPARE(kindOf(image), Svg);

    // Taken before clear(), because the holder's own pointer no longer leads to the child
    // afterwards.
    const QPointer<O_OSvgImage> svg = image.svgItem;
    image.clear();
    QCOMPARE(kindOf(image), Empty);
    KTRY_VERIFY_WITH_TIMEOUT(!svg, TestSupport::hangLimitMs);
    // Checks the real children and not just the holder's two pointers, so a child merely forgotten
    // would be found.
    QVERIFY(image.childItems().isEmpty());
}

void tst_ImageItems::setPathChoosesByCaseSensitiveSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("expected");

    QTest::newRow("svg") << "a.svg" << halves << int(Svg);
    QTest::newRow("kvg") << "a.kvg" << halves << int(Svg);
    // Just the lower-case suffixes lead to the document child. This row fixes the kind only and
    // says nothing about what QImage makes of the content.
    QTest::newRow("upper-case SVG goes through QImage") << "b.SVG" << halves << int(Raster);
    // The content is empty because the test writes this file itself by saving an image.
    QTest::newRow("png") << "c.png" << QByteArray() << int(Raster);
    // A missing document and a missing picture end differently: here the old 9 x 9 picture stays,
    // in the next row it is replaced by a null one.
    QTest::newRow("missing svg keeps what was shown") << "missing.svg" << QByteArray() << int(Raster);
    QTest::newRow("missing png gives an empty picture") << "missing.png" << QByteArray() << int(Raster);
}

void tst_ImageItems::setPathChoosesByCaseSensitiveSuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, expected);

    const QString path = folder.filePath(name);
    if (name == QLatin1String("c.png")) {
        QVERIFY(filled(QSize(5, 3), Qt::green).save(path));
    } else if (!content.isEmpty()) {
        // The QFile is closed at the end of this block, so the content is on disk before setPath
        // reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Start from a raster picture of a size no file here has.
    O_OImage image(filled(QSize(9, 9), Qt::red), O_OImage::Stretch);
    image.setPath(path, O_OImage::Stretch);
    // Compared as int because the column is one: Kind is not registered as a meta type for use in
    // test data.
    QCOMPARE(int(kindOf(image)), expected);
    if (name == QLatin1String("c.png"))
        QCOMPARE(picture(image.imageItem).size(), QSize(5, 3));
    if (name == QLatin1String("missing.svg"))
        QCOMPARE(picture(image.imageItem).size(), QSize(9, 9));
    if (name == QLatin1String("missing.png"))
        QVERIFY(picture(image.imageItem).isNull());
    if (expected == Svg)
        QVERIFY(image.svgItem->renderer->isValid());
}

void tst_ImageItems::loopImageShowsOneAfterTheOther()
{
    // The images are made with new and never deleted here; the loop takes them as children and
    // owns them while they are in its list.
    QList<O_OImage*> all;
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        all << new O_OImage(filled(QSize(4, 4), color), O_OImage::Stretch);
    O_OLoopImage loop(all);
    loop.setSize(QSizeF(40, 30));
    // Setting the loop's size passes it on to every image, including those added before it had
    // one.
    for (O_OImage* image : qAsConst(all)) {
        QCOMPARE(image->parentItem(), &loop);
        QCOMPARE(image->size(), QSizeF(40, 30));
    }
    QCOMPARE(showing(all), QList<int>({0, 1, 2}));  // stacked until the first step

    QList<QList<int>> seen;
    // Qt calls slots in the order they were connected, and the loop's own step was connected
    // earlier. So each entry holds what shows after the step: the first one is {0}, not the
    // stacked {0, 1, 2}.
    connect(&loop.timer, &QTimer::timeout, this, [&] { seen << showing(all); });
    loop.start(5);
    KTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 5, TestSupport::hangLimitMs);
    loop.stop();
    // More than five steps may have happened before the wait noticed, so just the first five are
    // compared. The fourth, {0}, is the wrap back to the start.
    QCOMPARE(seen.mid(0, 5), QList<QList<int>>({{0}, {1}, {2}, {0}, {1}}));
}

void tst_ImageItems::loopImageShorterListStartsOver()
{
    QList<O_OImage*> all;
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        all << new O_OImage(filled(QSize(4, 4), color), O_OImage::Stretch);
    O_OLoopImage loop(all);
    QList<QList<int>> seen;
    int wanted = 3;
    connect(&loop.timer, &QTimer::timeout, this, [&] {
        seen << showing(all);
        // Stopping inside the slot ends the run after exactly the wanted number of steps, which a
        // stop after the wait could not promise. The position is then known.
        if (seen.size() == wanted)
            loop.stop();
    });
    loop.start(5);
    KTRY_COMPARE_WITH_TIMEOUT(seen.size(), 3, TestSupport::hangLimitMs);
    QCOMPARE(seen.at(2), QList<int>({2}));
    // The index already points past the image shown: after the third step it is 3, and wrapping is
    // left to the next step.
    QCOMPARE(loop.index, 3);

    // Two images, both at most the position: the next step shows the first.
    // The image that left the list no longer shows.
    const QPointer<O_OImage> dropped = all.at(2);
    // The index of 3 now lies beyond a list of two, so the next step has to start over instead of
    // reading past the end.
    loop.setImages({all.at(0), all.at(1)});
    QCOMPARE(showing(all), QList<int>({}));
    seen.clear();
    // The slot captured wanted by reference, so the same connection stops the second run after two
    // steps.
    wanted = 2;
    loop.start(5);
    KTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, TestSupport::hangLimitMs);
    QCOMPARE(seen.mid(0, 2), QList<QList<int>>({{0}, {1}}));
    QVERIFY(dropped->opacity() == 0);
    QVERIFY(dropped);  // not the loop's to delete any more
}

void tst_ImageItems::colorImageTestKeepsItsCopy()
{
    O_OColorImageTest item;
    item.setSize(QSizeF(300, 300));
    previousHandler = qInstallMessageHandler(collectDebug);
    debugLines.clear();
    const QImage nothing = painted(item, QSize(300, 300));
    // Restored before the first comparison, since a failing QCOMPARE leaves the function and would
    // leave the collector installed for the tests that follow.
    qInstallMessageHandler(previousHandler);
    QCOMPARE(nothing.pixelColor(100, 100), QColor(Qt::white));
    // Painting with no picture must be silent too: any message logged during it fails the test and
    // is printed.
    QVERIFY2(debugLines.isEmpty(), qPrintable(debugLines.join('\n')));

    auto picture = new QImage(filled(QSize(10, 10), Qt::green));
    item.setImage(picture);
    delete picture;  // the caller's picture is gone before the next resize
    // A new size makes the item work on its picture again, so it must rely on its own copy now
    // that the caller's is deleted.
    item.setSize(QSizeF(320, 320));
    const QImage drawn = painted(item, QSize(1200, 1200));
    QCOMPARE(drawn.pixelColor(5, 5), QColor(Qt::green));
    QCOMPARE(drawn.pixelColor(1189, 1189), QColor(Qt::green));  // last square ends at 990 + 200
    QCOMPARE(drawn.pixelColor(1191, 1191), QColor(Qt::white));
    // The squares are shifted along the diagonal only. At y = 10 those starting at 0 and 10 reach
    // no further right than 210, so x = 1000 stays empty.
    QCOMPARE(drawn.pixelColor(1000, 10), QColor(Qt::white));

    // A null pointer removes the picture, and the item goes back to drawing nothing.
    item.setImage(nullptr);
    QCOMPARE(painted(item, QSize(50, 50)).pixelColor(5, 5), QColor(Qt::white));
}

void tst_ImageItems::svgImageTestDrawsHundredTimes()
{
    O_OSvgImageTest item(greenSquare);
    QVERIFY(!item.smooth());
    // The item has no size set here, so the squares do not depend on it. The canvas leaves 10 px
    // beyond the last one's end at 1390.
    const QImage drawn = painted(item, QSize(1400, 1400));
    QCOMPARE(drawn.pixelColor(1, 1), QColor(Qt::green));
    QCOMPARE(drawn.pixelColor(1388, 1388), QColor(Qt::green));  // last square ends at 990 + 400
    QCOMPARE(drawn.pixelColor(1395, 1395), QColor(Qt::white));
    // Again off the diagonal: at y = 10 the 400 px squares end by x = 410, far left of 1200.
    QCOMPARE(drawn.pixelColor(1200, 10), QColor(Qt::white));
}

QTEST_MAIN(tst_ImageItems)
#include "tst_imageitems.moc"
