#pragma once
// QR code image from a text, and the text of a QR code or EAN-13 barcode in an image.

#include <QImage>
#include <QString>

class O_OQRCode
{
public:
    // Ten pixels per module, black on white, no quiet zone. A null image when the
    // text does not fit the largest symbol at the high error-correction level.
    static QImage generate(const QString& text);
    // The decoded text; empty when no code is recognised.
    static QString analyzing(const QImage& image);
};
