#include "O_OQRCode.h"

#include <QZXing.h>

#include <QPainter>
#include <QTest>

namespace {

constexpr int modulePixels = 10;

// The generated symbol has no quiet zone; a code shown on a screen or printed on
// paper is read with white around it, so the independent reader gets that too.
QImage withQuietZone(const QImage& code, int modules = 4)
{
    const int margin = modules * modulePixels;
    QImage framed(code.width() + 2 * margin, code.height() + 2 * margin, QImage::Format_RGB888);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(margin, margin, code);
    return framed;
}

QString readQr(const QImage& image)
{
    QZXing reader;
    reader.setDecoder(QZXing::DecoderFormat_QR_CODE);
    reader.setTryHarder(true);
    return reader.decodeImage(image);
}

// A one-dimensional code drawn from its bar widths (bar, space, bar, ...), with
// a quiet zone of ten modules on each side.
QImage drawBars(const QVector<int>& widths, int modulePx = 3, int height = 120)
{
    int modules = 0;
    for (int w : widths)
        modules += w;
    const int quiet = 10;
    QImage image((modules + 2 * quiet) * modulePx, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    int x = quiet * modulePx;
    for (int i = 0; i < widths.size(); ++i) {
        if (i % 2 == 0)
            painter.fillRect(x, 10, widths[i] * modulePx, height - 20, Qt::black);
        x += widths[i] * modulePx;
    }
    return image;
}

QVector<int> widthsOf(const QString& pattern)
{
    QVector<int> widths;
    for (const QChar c : pattern)
        widths << c.digitValue();
    return widths;
}

// Code 128, code set C, of "123456": start C, 12, 34, 56, check value 44, stop.
QImage code128Of123456()
{
    return drawBars(widthsOf(QStringLiteral("211232" "112232" "131123" "331121" "132131" "2331112")));
}

// EAN-13 from its module string: '1' dark, '0' light.
QImage ean13(const QString& digits)
{
    static const char* const lCodes[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                           "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char* const parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                           "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    auto rCode = [&](int d) {
        QString r = QString::fromLatin1(lCodes[d]);
        for (QChar& c : r)
            c = c == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        return r;
    };
    QString modules = QStringLiteral("101");
    const int first = digits.at(0).digitValue();
    for (int i = 1; i <= 6; ++i) {
        const int d = digits.at(i).digitValue();
        if (parity[first][i - 1] == 'L') {
            modules += QString::fromLatin1(lCodes[d]);
        } else {
            QString g = rCode(d);
            std::reverse(g.begin(), g.end());
            modules += g;
        }
    }
    modules += QStringLiteral("01010");
    for (int i = 7; i <= 12; ++i)
        modules += rCode(digits.at(i).digitValue());
    modules += QStringLiteral("101");

    QVector<int> widths;
    QChar current = QLatin1Char('1');
    int run = 0;
    for (const QChar c : modules) {
        if (c == current) {
            ++run;
        } else {
            widths << run;
            current = c;
            run = 1;
        }
    }
    widths << run;
    return drawBars(widths);
}

bool onlyBlackAndWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != qRgb(0, 0, 0) && p != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

}

class tst_O_OQRCode : public QObject
{
    Q_OBJECT

private slots:
    void generate_decodesBack_data();
    void generate_decodesBack();
    void generate_tooLong_givesNullImage_data();
    void generate_tooLong_givesNullImage();
    void generate_emptyText_isVersionOne();
    void generate_topLeftFinderPattern();
    void analyzing_recognises_data();
    void analyzing_recognises();
    void fixtures_areValidCodes();
};

void tst_O_OQRCode::generate_decodesBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("side");

    QTest::newRow("short ascii, version 2") << QStringLiteral("QtKorvane") << 250;
    QTest::newRow("digits") << QStringLiteral("0123456789012345") << 210;
    QTest::newRow("url") << QStringLiteral("http://127.0.0.1:1884/device?id=A1B2C3") << 0;
    QTest::newRow("chinese utf-8") << QStringLiteral("解析成功 设备 PLC-01") << 0;
    QTest::newRow("900 bytes") << QStringLiteral("k").repeated(900) << 1530;
    // Byte mode capacity at level H, version 40: the largest symbol.
    QTest::newRow("1273 bytes, version 40") << QStringLiteral("k").repeated(1273) << 1770;
}

void tst_O_OQRCode::generate_decodesBack()
{
    QFETCH(QString, text);
    QFETCH(int, side);

    const QImage image = O_OQRCode::generate(text);
    QVERIFY(!image.isNull());
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.width(), image.height());
    QCOMPARE(image.width() % modulePixels, 0);
    QVERIFY2(image.width() >= 210 && image.width() <= 1770, qPrintable(QString::number(image.width())));
    if (side)
        QCOMPARE(image.width(), side);
    QVERIFY2(onlyBlackAndWhite(image), "the image holds a colour other than black and white");

    // QZXing finds nothing in images much wider than 1600 pixels, however sharp;
    // the largest symbols are read from a copy at five pixels per module.
    const QImage shown = withQuietZone(image.width() > 1500 ? image.scaled(image.size() / 2) : image);
    QCOMPARE(readQr(shown), text);
    QCOMPARE(O_OQRCode::analyzing(shown), text);
}

void tst_O_OQRCode::generate_tooLong_givesNullImage_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("1274 bytes") << QStringLiteral("k").repeated(1274);
    QTest::newRow("chinese, 3 bytes a character") << QStringLiteral("码").repeated(500);
    QTest::newRow("digits beyond numeric capacity") << QStringLiteral("7").repeated(3100);
}

void tst_O_OQRCode::generate_tooLong_givesNullImage()
{
    QFETCH(QString, text);
    QImage image;
    try {
        image = O_OQRCode::generate(text);
    } catch (...) {
        QFAIL("generate let the library's refusal escape");
    }
    QVERIFY(image.isNull());
}

void tst_O_OQRCode::generate_emptyText_isVersionOne()
{
    const QImage image = O_OQRCode::generate(QString());
    QCOMPARE(image.size(), QSize(210, 210));
    QVERIFY(onlyBlackAndWhite(image));
}

void tst_O_OQRCode::generate_topLeftFinderPattern()
{
    const QImage image = O_OQRCode::generate(QStringLiteral("finder"));
    // Concentric squares from the very first pixel: black ring (0..9 and 60..69),
    // white ring (10..19 and 50..59), black 30x30 core (20..49).
    auto expected = [](int x, int y) {
        const int ring = qMin(qMin(x, y), qMin(69 - x, 69 - y)) / modulePixels;
        return ring == 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    };
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 70; ++x) {
            if (image.pixel(x, y) != expected(x, y))
                QFAIL(qPrintable(QStringLiteral("finder pattern wrong at %1,%2").arg(x).arg(y)));
        }
    }
    // The separator column right of the pattern is white.
    QCOMPARE(image.pixel(70, 0), qRgb(255, 255, 255));
}

void tst_O_OQRCode::analyzing_recognises_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("text");

    QTest::newRow("EAN-13") << ean13(QStringLiteral("5901234123457")) << QStringLiteral("5901234123457");
    QTest::newRow("EAN-13 upside down") << ean13(QStringLiteral("4006381333931")).mirrored(true, true)
                                        << QStringLiteral("4006381333931");
    QTest::newRow("QR code without quiet zone, on white")
        << withQuietZone(O_OQRCode::generate(QStringLiteral("plain"))) << QStringLiteral("plain");
    QTest::newRow("Code 128 is not enabled") << code128Of123456() << QString();
    QImage blank(300, 300, QImage::Format_RGB888);
    blank.fill(Qt::white);
    QTest::newRow("no code at all") << blank << QString();
    QTest::newRow("null image") << QImage() << QString();
    // Only the normal image is scanned, not its negative.
    QImage inverted = withQuietZone(O_OQRCode::generate(QStringLiteral("negative")));
    inverted.invertPixels();
    QTest::newRow("inverted QR code") << inverted << QString();
}

void tst_O_OQRCode::analyzing_recognises()
{
    QFETCH(QImage, image);
    QFETCH(QString, text);
    QCOMPARE(O_OQRCode::analyzing(image), text);
}

void tst_O_OQRCode::fixtures_areValidCodes()
{
    // The "not enabled" row above only shows something if the drawing is a
    // real Code 128 that a reader with that format on does read.
    QZXing reader;
    reader.setDecoder(QZXing::DecoderFormat_CODE_128);
    QCOMPARE(reader.decodeImage(code128Of123456()), QStringLiteral("123456"));

    // Likewise the inverted QR code is readable once the negative is scanned.
    QImage inverted = withQuietZone(O_OQRCode::generate(QStringLiteral("negative")));
    inverted.invertPixels();
    reader.setDecoder(QZXing::DecoderFormat_QR_CODE);
    reader.setSourceFilterType(QZXing::SourceFilter_ImageInverted);
    QCOMPARE(reader.decodeImage(inverted), QStringLiteral("negative"));
}

QTEST_MAIN(tst_O_OQRCode)
#include "tst_o_oqrcode.moc"
