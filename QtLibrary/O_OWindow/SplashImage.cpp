/*
 * Keeps a picture at the window's size, 400 by 400 at first.
 */
#include "SplashImage.h"

#include "O_OUi.h"

#include <QtQuickControls2/private/qquickcolorimage_p.h>

SplashImage::SplashImage(QWindow* parent)
    : QQuickWindow()
{
    setTransientParent(parent);
    setFlags(flags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(400, 400);
    image = new QQuickColorImage(contentItem());
    O_OUi::setParentAnchorsFill(image, contentItem());
}

void SplashImage::setImage(const QString& url)
{
    // QUrl does not turn a plain path into a file URL, so the caller has to give the scheme.
    image->setSource(QUrl(url));
}
