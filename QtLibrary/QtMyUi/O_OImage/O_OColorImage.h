#pragma once

#include <QImage>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

// Coloured image whose picture can come from memory instead of a URL, so
// pictures drawn or decoded by the program are tinted like icon files.
class O_OColorImage : public QQuickColorImage
{
    Q_OBJECT
public:
    explicit O_OColorImage(QQuickItem* parent = nullptr);

    // Shows the image; the tint is applied and the implicit size follows it.
    void setImage(const QImage& image);

private:
    void showImage();

    // The picture given from memory, untinted. The base reloads its source on
    // every tint change, which would wipe a picture that has no source.
    QImage memoryImage;
};
