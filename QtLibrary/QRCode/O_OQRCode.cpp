/*
 * Turns text into a QR image and reads codes back, with a separate library for each direction:
 * qrcodegen yields a grid of modules that generate enlarges into pixels, and QZXing searches a
 * picture for analyzing. The methods share no state, and each reports failure through an empty
 * result.
 */
#include "O_OQRCode.h"

#include "O_OGlobal.h"

#include <QZXing.h>
#include <qrcodegen.hpp>

namespace {
constexpr int pixelsPerModule = 10;

}

QImage O_OQRCode::generate(const QString& text)
{
    // encodeText expects UTF-8; the named array keeps the bytes alive during the call and for the
    // size logged on failure.
    const QByteArray utf8 = text.toUtf8();
    try {
        const qrcodegen::QrCode qr =
            qrcodegen::QrCode::encodeText(utf8.constData(), qrcodegen::QrCode::Ecc::HIGH);
        O_ODEBUG << "qr.getSize(), qr.getSize()====" << qr.getSize() << qr.getSize();

        const int n = qr.getSize();
        // The smallest symbol, 21 modules a side, gives 210 by 210 pixels.
        QImage image(pixelsPerModule * n, pixelsPerModule * n, QImage::Format_RGB888);
        image.fill(Qt::white);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                if (!qr.getModule(x, y))
                    continue;
                for (int py = 0; py < pixelsPerModule; ++py) {
                    // Three bytes per pixel: module (3, 2) starts at row 20, byte 90, and blackens
                    // 30 bytes in each of ten rows. scanLine accounts for the padding at the end
                    // of rows.
                    uchar* line = image.scanLine(pixelsPerModule * y + py) + 3 * pixelsPerModule * x;
                    std::fill(line, line + 3 * pixelsPerModule, uchar(0));
                }
            }
        }
        return image;
    } catch (const qrcodegen::data_too_long& e) {
        O_ODEBUG << "text too long for a QR code====" << utf8.size() << e.what();
        return QImage();
    }
}

QString O_OQRCode::analyzing(const QImage& image)
{
    QZXing decoder;
    decoder.setDecoder(QZXing::DecoderFormat_QR_CODE | QZXing::DecoderFormat_EAN_13);
    decoder.setSourceFilterType(QZXing::SourceFilter_ImageNormal);
    decoder.setTryHarderBehaviour(QZXing::TryHarderBehaviour_ThoroughScanning
                                  | QZXing::TryHarderBehaviour_Rotate);
    // The two -1 set no maximum size, so the picture is searched unscaled.
    const QString result = decoder.decodeImage(image, -1, -1, false);
    if (!result.isEmpty())
        O_ODEBUG << "解析成功====" << result;
    else
        O_ODEBUG << "解析失败====" << "Wrong picture format!";
    return result;
}
