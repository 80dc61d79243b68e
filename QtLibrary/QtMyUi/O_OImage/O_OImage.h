#pragma once

#include <QByteArray>
#include <QQuickItem>
#include <QString>
#include <functional>
#include <variant>

class O_OColorImage;
class O_OSvgImage;
class QImage;

// Holds either a raster picture or an SVG document, filling the item. Each
// setter switches to its kind; the child of the other kind goes at the next
// return to the event loop.
class O_OImage : public QQuickItem
{
    Q_OBJECT
public:
    // Only zero against non-zero counts: stretch, or keep the aspect ratio.
    enum FillMode : int { Stretch = 0, KeepAspect = 1 };
    using ImageRef = std::variant<std::reference_wrapper<const QImage>, std::reference_wrapper<const QByteArray>>;

    explicit O_OImage(QQuickItem* parent = nullptr);
    O_OImage(const QImage& image, FillMode mode, QQuickItem* parent = nullptr);
    O_OImage(const QByteArray& svg, FillMode mode, QQuickItem* parent = nullptr);
    O_OImage(const QString& path, FillMode mode, QQuickItem* parent = nullptr);

    // With a raster child already there, the mode is not applied again.
    void setImage(const QImage& image, FillMode mode);
    void setSvg(const QByteArray& svg, FillMode mode);
    void setImage(const QByteArray& svg, FillMode mode);
    void setImage(const ImageRef& image);
    // Paths ending in "svg" or "kvg" (case-sensitive) are SVG documents; an
    // SVG file that cannot be opened changes nothing.
    void setPath(const QString& path, FillMode mode);
    void clear();
    void setFillMode(FillMode mode);

    O_OColorImage* imageItem = nullptr;
    O_OSvgImage* svgItem = nullptr;
};
