/*
 * Shows a picture through one of two child items, a raster one or an SVG one. The constructors and
 * the path and reference setters all end in setImage for a QImage or in setSvg, and these two keep
 * the rule that at most one child pointer is set. The child in use is kept for later pictures of
 * its kind.
 */
#include "O_OImage.h"

#include "O_OBoundedFile.h"
#include "O_OColorImage.h"
#include "O_OGlobal.h"
#include "O_OPictureFile.h"
#include "O_OSvgImage.h"
#include "O_OUi.h"

#include <QImage>
#include <QSvgRenderer>

namespace {
QQuickImage::FillMode imageFillMode(O_OImage::FillMode mode)
{
    // With a non-zero mode a square picture in a 200 by 100 item is shown 100 by 100; with zero it
    // fills the item.
    return mode == 0 ? QQuickImage::Stretch : QQuickImage::PreserveAspectFit;
}

Qt::AspectRatioMode svgAspectMode(O_OImage::FillMode mode)
{
    return mode == 0 ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatioByExpanding;
}
}

O_OImage::O_OImage(QQuickItem* parent)
    : QQuickItem(parent)
{
}

O_OImage::O_OImage(const QImage& image, FillMode mode, QQuickItem* parent)
    : QQuickItem(parent)
{
    setImage(image, mode);
}

O_OImage::O_OImage(const QByteArray& svg, FillMode mode, QQuickItem* parent)
    : QQuickItem(parent)
{
    setSvg(svg, mode);
}

O_OImage::O_OImage(const QString& path, FillMode mode, QQuickItem* parent)
    : QQuickItem(parent)
{
    setPath(path, mode);
}

void O_OImage::setImage(const QImage& image, FillMode mode)
{
    if (svgItem) {
        // The old child is deleted later, but its pointer is cleared at once, so clear and
        // setFillMode no longer reach it.
        svgItem->deleteLater();
        svgItem = nullptr;
    }
    if (imageItem) {
        imageItem->setImage(image);
        return;
    }
    imageItem = new O_OColorImage();
    O_OUi::setParentAnchorsFill(imageItem, this);
    imageItem->setFillMode(imageFillMode(mode));
    imageItem->setImage(image);
}

void O_OImage::setSvg(const QByteArray& svg, FillMode mode)
{
    if (imageItem) {
        imageItem->deleteLater();
        imageItem = nullptr;
    }
    if (!svgItem) {
        svgItem = new O_OSvgImage(QByteArray());
        O_OUi::setParentAnchorsFill(svgItem, this);
        // The renderer takes a mode only once a document is loaded, so a
        // new child draws its first document stretched.
        svgItem->renderer->setAspectRatioMode(svgAspectMode(mode));
    }
    svgItem->setSvg(svg);
}

void O_OImage::setImage(const QByteArray& svg, FillMode mode)
{
    setSvg(svg, mode);
}

void O_OImage::setImage(const ImageRef& image)
{
    // The variant holds references, so the caller's picture or document must live until this call
    // returns.
    const bool raster = std::holds_alternative<std::reference_wrapper<const QImage>>(image);
    O_ODEBUG << "O_OImage::setImage====" << (raster ? "true" : "false");
    if (raster)
        setImage(std::get<std::reference_wrapper<const QImage>>(image).get(), Stretch);
    else
        setSvg(std::get<std::reference_wrapper<const QByteArray>>(image).get(), Stretch);
}

void O_OImage::setPath(const QString& path, FillMode mode)
{
    // Only the last three characters are compared, without the dot, so a path ending in "mysvg"
    // also counts as SVG.
    const QString suffix = path.right(3);
    if (suffix == QLatin1String("kvg") || suffix == QLatin1String("svg")) {
        const O_OBoundedFile::Result file = O_OBoundedFile::read(path, O_OBoundedFile::imageLimit);
        if (!file.ok()) {
            O_ODEBUG << "O_OImage::setPath====" << path << file.error;
            return;
        }
        setSvg(file.bytes, mode);
        return;
    }
    // A picture is decoded whole: one past the bound is not taken.
    QString why;
    // The check comes before QImage opens the file, so a refused picture is never decoded and the
    // current one stays.
    if (O_OPictureFile::refused(path, &why)) {
        O_ODEBUG << "O_OImage::setPath====" << path << why;
        return;
    }
    setImage(QImage(path), mode);
}

void O_OImage::clear()
{
    if (imageItem) {
        imageItem->deleteLater();
        imageItem = nullptr;
    }
    if (svgItem) {
        svgItem->deleteLater();
        svgItem = nullptr;
    }
}

void O_OImage::setFillMode(FillMode mode)
{
    if (imageItem)
        imageItem->setFillMode(imageFillMode(mode));
    else if (svgItem)
        svgItem->renderer->setAspectRatioMode(svgAspectMode(mode));
}
