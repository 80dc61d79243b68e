// The suite's own PNG writer (tests/support/PngFile.h): what it writes reads
// back, through Qt's PNG reader, as the same pixels the window showed, and
// the paletted pictures of HugePicture as their one colour.
#include "HugePicture.h"
#include "PngFile.h"
#include "TempDocuments.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Noise compresses badly: its stream is longer than the writer's buffer.
QImage noise(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000);
    }
    return image.convertToFormat(format);
}

} // namespace

class tst_PngFile : public QObject
{
    Q_OBJECT

private slots:
    void samePixels_data();
    void samePixels();
    void nothingToWrite();
    void palettedPictureReadsBack();
};

void tst_PngFile::samePixels_data()
{
    QTest::addColumn<QImage>("image");
    QImage flat(5, 3, QImage::Format_RGB32);
    flat.fill(QColor(250, 250, 250));
    QTest::newRow("one pixel") << noise(1, 1, QImage::Format_RGB32);
    QTest::newRow("flat") << flat;
    QTest::newRow("screen of noise, RGB32") << noise(801, 603, QImage::Format_RGB32);
    QTest::newRow("screen of noise, premultiplied") << noise(640, 480, QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("ARGB32") << noise(33, 17, QImage::Format_ARGB32);
    QTest::newRow("RGB888, converted first") << noise(31, 9, QImage::Format_RGB888);
    // A grab's pixel that is not opaque shows its colour unpremultiplied.
    QImage seeThrough(4, 2, QImage::Format_ARGB32_Premultiplied);
    seeThrough.fill(qPremultiply(qRgba(200, 100, 50, 128)));
    seeThrough.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QTest::newRow("premultiplied, not opaque") << seeThrough;
}

void tst_PngFile::samePixels()
{
    QFETCH(QImage, image);
    TempDocuments temp;
    const QString path = temp.home() + QStringLiteral("/screen.png");
    QVERIFY(PngFile::writeRgb(image, path));
    QImage read;
    QVERIFY(read.load(path, "PNG"));
    QCOMPARE(read.size(), image.size());
    QVERIFY(!read.hasAlphaChannel());
    const QImage shown = image.convertToFormat(QImage::Format_RGB32);
    const QImage back = read.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (back.pixel(x, y) != shown.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 read back, %4 shown")
                                     .arg(x)
                                     .arg(y)
                                     .arg(back.pixel(x, y), 8, 16)
                                     .arg(shown.pixel(x, y), 8, 16)));
        }
    }
}

void tst_PngFile::nothingToWrite()
{
    TempDocuments temp;
    QVERIFY(!PngFile::writeRgb(QImage(), temp.home() + QStringLiteral("/null.png")));
    QVERIFY(!PngFile::writeRgb(noise(2, 2, QImage::Format_RGB32), temp.home() + QStringLiteral("/no/such/folder.png")));
}

void tst_PngFile::palettedPictureReadsBack()
{
    // 37 pixels of 2 bits: a row's last byte is part padding.
    TempDocuments temp;
    const QString path = temp.home() + QStringLiteral("/paletted.png");
    QVERIFY(HugePicture::writePng(path, 37, 5));
    const QImage read(path);
    QCOMPARE(read.size(), QSize(37, 5));
    for (int y = 0; y < read.height(); ++y) {
        for (int x = 0; x < read.width(); ++x)
            QCOMPARE(read.pixel(x, y), qRgb(0x20, 0x40, 0x60));
    }
}

QTEST_GUILESS_MAIN(tst_PngFile)
#include "tst_pngfile.moc"
