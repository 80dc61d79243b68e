// Pictures are bounded by their pixels, read from the header before a pixel
// is decoded: a small file may hold a picture of gigabytes.
#include "HugePicture.h"
#include "O_OBoundedFile.h"
#include "O_OPictureFile.h"
#include "TempDocuments.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

namespace {
// The process's peak resident memory so far, in kB.
qint64 peakKilobytes()
{
    return TestSupport::memoryKiB("VmHWM");
}

QByteArray little16(int value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

QByteArray little32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

// A GIF of one frame holding one pixel, whatever sizes its screen and frame
// claim: with a two-colour table and a graphic control block, 43 bytes.
QByteArray gif(int screenWidth, int screenHeight, int left, int top, int width, int height)
{
    QByteArray bytes("GIF89a");
    bytes += little16(screenWidth) + little16(screenHeight);
    bytes += QByteArray::fromHex("800000"); // a global table of 2 colours
    bytes += QByteArray::fromHex("000000ffffff");
    bytes += QByteArray::fromHex("21f9040000000000");
    bytes += '\x2c' + little16(left) + little16(top) + little16(width) + little16(height) + '\0';
    bytes += QByteArray::fromHex("0202440100"); // clear, pixel 0, end
    bytes += '\x3b';
    return bytes;
}

// An icon of one image, a PNG, whose directory entry says 256 x 256.
QByteArray iconHolding(const QByteArray& png)
{
    QByteArray bytes = QByteArray::fromHex("000001000100");
    bytes += QByteArray::fromHex("000000000100" "2000") + little32(quint32(png.size())) + little32(6 + 16);
    return bytes + png;
}

// A small JPEG as Qt writes it (colour, the second and third components at
// half the first's resolution both ways), whose frame header then claims
// width x height: the decoder's size and sampling are read from it alone.
QByteArray jpegClaiming(bool progressive, int width, int height)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        return QByteArray();
    QByteArray bytes = buffer.data();
    const QByteArray frame = QByteArray::fromHex(progressive ? "ffc2" : "ffc0");
    const int at = bytes.indexOf(frame);
    if (at < 0)
        return QByteArray();
    // Marker, length, precision, then height and width.
    qToBigEndian<quint16>(quint16(height), bytes.data() + at + 5);
    qToBigEndian<quint16>(quint16(width), bytes.data() + at + 7);
    return bytes;
}

QByteArray smallPng()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}
}

class tst_O_OPictureFile : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase() { QVERIFY2(home.isValid(), qPrintable(home.errorString())); }
    void hugeInPixelsIsRefusedUndecoded_data();
    void hugeInPixelsIsRefusedUndecoded();
    void boundedByWhatDecodingAllocates_data();
    void boundedByWhatDecodingAllocates();
};

void tst_O_OPictureFile::hugeInPixelsIsRefusedUndecoded_data()
{
    QTest::addColumn<QString>("kind"); // png, pipe, sparse
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("reason"); // empty: taken
    QTest::newRow("a small picture") << "png" << 64 << 48 << QString();
    QTest::newRow("exactly at the bound") << "png" << 8000 << 8000 << QString();
    QTest::newRow("one row past the bound")
        << "png" << 8000 << 8001 << QStringLiteral("it is 8000 \u00d7 8001 pixels, more than 64 million");
    QTest::newRow("20000 x 20000 in a small file")
        << "png" << 20000 << 20000 << QStringLiteral("it is 20000 \u00d7 20000 pixels, more than 64 million");
    QTest::newRow("a strip of 1000000 x 65")
        << "png" << 1000000 << 65 << QStringLiteral("it is 1000000 \u00d7 65 pixels, more than 64 million");
    QTest::newRow("a file over 64 MiB") << "sparse" << 0 << 0 << QStringLiteral("it is larger than 64 MiB");
    QTest::newRow("a named pipe") << "pipe" << 0 << 0 << QStringLiteral("it is a named pipe, not a regular file");
}

void tst_O_OPictureFile::hugeInPixelsIsRefusedUndecoded()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, reason);
    const QString path = home.home() + QStringLiteral("/picture.png");
    QFile::remove(path);
    if (kind == QLatin1String("png")) {
        QVERIFY(HugePicture::writePng(path, width, height));
        // Small in bytes whatever its pixels: a bound on bytes lets it through.
        QVERIFY2(QFileInfo(path).size() < 1024 * 1024, qPrintable(QString::number(QFileInfo(path).size())));
        QVERIFY(!O_OBoundedFile::refused(path, O_OBoundedFile::imageLimit));
    } else if (kind == QLatin1String("sparse")) {
        QVERIFY(HugePicture::writePng(path, 16, 16));
        QVERIFY(QFile::resize(path, O_OBoundedFile::imageLimit + 1));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    const qint64 peakBefore = peakKilobytes();
    QVERIFY(peakBefore > 0);
    QString why;
    const bool refused = O_OPictureFile::refused(path, &why);
    const qint64 growth = peakKilobytes() - peakBefore;
    QCOMPARE(refused, !reason.isEmpty());
    QCOMPARE(why, reason);
    // The header alone was read: the peak did not move by a decoded picture.
    QVERIFY2(growth < 4 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(growth)));
    if (kind == QLatin1String("png") && qint64(width) * height < 1'000'000) {
        // What is taken is a picture indeed: the file is what it claims.
        const QImage picture(path);
        QCOMPARE(picture.size(), QSize(width, height));
    }
}

void tst_O_OPictureFile::boundedByWhatDecodingAllocates_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty: taken
    QTest::addColumn<QSize>("decoded"); // taken: what it decodes to
    const auto over = [](int width, int height) {
        return O_OPictureFile::tooManyPixelsText(QSize(width, height));
    };
    QTest::newRow("a 1 x 1 GIF") << gif(1, 1, 0, 0, 1, 1) << QString() << QSize(1, 1);
    QTest::newRow("a 43-byte GIF: 16000 x 16000 screen, 1 x 1 frame")
        << gif(16000, 16000, 0, 0, 1, 1) << over(16000, 16000) << QSize();
    QTest::newRow("a GIF with its screen within the bound, its frame not")
        << gif(100, 100, 0, 0, 16000, 16000) << over(16000, 16000) << QSize();
    QTest::newRow("a GIF without a screen, its frame placed far off")
        << gif(0, 0, 9000, 9000, 1, 1) << over(9001, 9001) << QSize();
    QTest::newRow("a GIF at the bound in its screen") << gif(8000, 8000, 0, 0, 1, 1) << QString() << QSize();
    QTest::newRow("a GIF cut inside its header") << gif(1, 1, 0, 0, 1, 1).left(10)
                                                 << O_OPictureFile::unknownSizeText() << QSize();
    QTest::newRow("an icon holding a 16 x 16 PNG") << iconHolding(smallPng()) << QString() << QSize(16, 16);
    QTemporaryDir scratch;
    const QString huge = scratch.filePath(QStringLiteral("huge.png"));
    QVERIFY(HugePicture::writePng(huge, 20000, 20000));
    QFile hugeFile(huge);
    QVERIFY(hugeFile.open(QIODevice::ReadOnly));
    QTest::newRow("an icon whose directory says 256, holding a 20000 x 20000 PNG")
        << iconHolding(hugeFile.readAll()) << over(20000, 20000) << QSize();
    // Coefficients: 1000 x 1000 blocks of the first component, 500 x 500 of
    // each other, 128 bytes a block: 192 MB, and the picture's 256 MB.
    QTest::newRow("a progressive JPEG of 8000 x 8000 in a small file")
        << jpegClaiming(true, 8000, 8000)
        << QStringLiteral("it is a progressive JPEG of 8000 \u00d7 8000 pixels: decoding it takes 448 MB, more than "
                          "256 MB")
        << QSize();
    QTest::newRow("a baseline JPEG of 8000 x 8000: decoded row by row") << jpegClaiming(false, 8000, 8000)
                                                                        << QString() << QSize();
    QTest::newRow("a progressive JPEG of 6000 x 6000: 252 MB") << jpegClaiming(true, 6000, 6000) << QString()
                                                               << QSize();
    // 6100 rows: 763 block rows, rounded up to 764 for the sampling of two.
    QTest::newRow("a progressive JPEG of 6000 x 6100: 256.4 MB")
        << jpegClaiming(true, 6000, 6100)
        << QStringLiteral("it is a progressive JPEG of 6000 \u00d7 6100 pixels: decoding it takes 257 MB, more than "
                          "256 MB")
        << QSize();
    QTest::newRow("a small progressive JPEG") << jpegClaiming(true, 64, 48) << QString() << QSize(64, 48);
    QTest::newRow("a PNG that ends after its signature")
        << QByteArray("\x89PNG\r\n\x1a\n") << O_OPictureFile::unknownSizeText() << QSize();
}

void tst_O_OPictureFile::boundedByWhatDecodingAllocates()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QSize, decoded);
    const QString path = home.home() + QStringLiteral("/picture");
    QFile::remove(path);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    const qint64 peakBefore = peakKilobytes();
    QVERIFY(peakBefore > 0);
    QString why;
    const bool refused = O_OPictureFile::refused(path, &why);
    const qint64 growth = peakKilobytes() - peakBefore;
    QCOMPARE(why, reason);
    QCOMPARE(refused, !reason.isEmpty());
    // Headers alone were read: nothing the size of a decoded picture.
    QVERIFY2(growth < 4 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(growth)));
    if (decoded.isValid()) {
        // Taken, and the decoder reads it as the headers said.
        QCOMPARE(QImage(path).size(), decoded);
    }
}

QTEST_GUILESS_MAIN(tst_O_OPictureFile)
#include "tst_o_opicturefile.moc"
