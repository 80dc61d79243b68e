#include "O_OColorImage.h"

#include <QtQuick/private/qquickimagebase_p_p.h>

O_OColorImage::O_OColorImage(QQuickItem* parent)
    : QQuickColorImage(parent)
{
    connect(this, &QQuickColorImage::colorChanged, this, [this] {
        if (!memoryImage.isNull())
            showImage();
    });
    connect(this, &QQuickImageBase::sourceChanged, this, [this] { memoryImage = QImage(); });
}

void O_OColorImage::setImage(const QImage& image)
{
    memoryImage = image;
    showImage();
}

void O_OColorImage::showImage()
{
    // The picture goes straight into the current pixmap: no URL, no loader,
    // so it shows at once, and the base's change handling tints it and
    // takes its size.
    auto d = static_cast<QQuickImageBasePrivate*>(QQuickItemPrivate::get(this));
    d->pix.setImage(memoryImage);
    pixmapChange();
}
