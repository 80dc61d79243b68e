// Drawing into a band of RGB565 pixels: rounded rectangles, outlines and
// text. Glyphs come from a system font rasterised once per character.

#include "lv_private.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Reduces shapes to horizontal pixel runs and text to per-pixel blending, all written into one
// band of the display. fillRect and strokeRect limit the rows to the band, ask rowSpan for each
// row's ends and let fillSpan cut them at the band's sides. text takes glyph coverage from a
// single shared cache and mixes the colour into what the band already holds, so backgrounds must
// be drawn first. Coordinates are absolute display positions with inclusive ends, and the band's
// first pixel is its area's top-left corner.
constexpr int fontPixelSize = 14;

// A null coverage means there is nothing to paint, as for a space, but the advance still moves the
// pen.
struct Glyph
{
    int advance = 0;
    QImage coverage; // alpha of the glyph, line height tall
};

class GlyphCache
{
public:
    GlyphCache()
    {
        font.setFamily(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(fontPixelSize);
        font.setHintingPreference(QFont::PreferFullHinting);
        const QFontMetrics metrics(font);
        height = metrics.height();
        ascent = metrics.ascent();
    }

    // Rasterises a character on its first request and keeps it. The returned reference stays good
    // while further characters are added, because unordered_map does not move its elements.
    const Glyph& glyph(char32_t code)
    {
        auto it = glyphs.find(code);
        if (it != glyphs.end())
            return it->second;
        Glyph g;
        const QString text = QString::fromUcs4(&code, 1);
        const QFontMetrics metrics(font);
        g.advance = metrics.horizontalAdvance(text);
        if (g.advance > 0 && code > U' ') {
            // Two spare columns keep ink that leans past the advance.
            QImage image(g.advance + 2, height, QImage::Format_ARGB32_Premultiplied);
            // QImage starts with undefined pixels, so without this stray alpha would show up as
            // ink.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::white);
            // drawText expects the baseline, so the ascent puts the top of the line on row 0,
            // which text relies on when it picks scan lines.
            painter.drawText(0, ascent, text);
            painter.end();
            g.coverage = image;
        }
        return glyphs.emplace(code, g).first->second;
    }

    QFont font;
    int height = fontPixelSize;
    int ascent = fontPixelSize;
    std::unordered_map<char32_t, Glyph> glyphs;
};

// Fonts need the GUI application: without one (a plain core test) text is
// measured as blank boxes and not drawn.
GlyphCache* glyphCache()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    // Being local, the font is first touched after the check above, not during static
    // initialisation.
    static GlyphCache cache;
    return &cache;
}

// The horizontal inset of a rounded corner's edge on row `dy` from the
// corner's top (0 .. radius-1).
int cornerInset(int radius, int dy)
{
    // The half samples the row at its centre. With radius 8, row 0 gives d = 7.5 and a half-width
    // of 2.78, rounded to 3, so the inset is 5; row 7 gives an inset of 0.
    const double d = radius - dy - 0.5;
    return radius - static_cast<int>(std::lround(std::sqrt(std::max(0.0, double(radius) * radius - d * d))));
}

// Limits the radius to half the shorter side, so an oversized radius makes a pill or a circle: a
// 150 by 10 rectangle gets at most 5. This also keeps the top and bottom corner rows from
// overlapping in rowSpan.
int clampRadius(lv_coord_t radius, const lv_area_t& rect)
{
    const int w = rect.x2 - rect.x1 + 1;
    const int h = rect.y2 - rect.y1 + 1;
    return std::max(0, std::min<int>(radius, std::min(w, h) / 2));
}

// The span [left, right] of row y inside the rounded rectangle.
void rowSpan(const lv_area_t& rect, int radius, int y, int* left, int* right)
{
    int inset = 0;
    if (y < rect.y1 + radius)
        inset = cornerInset(radius, y - rect.y1);
    else if (y > rect.y2 - radius)
        inset = cornerInset(radius, rect.y2 - y);
    *left = rect.x1 + inset;
    *right = rect.x2 - inset;
}

// Clips left and right only: the caller must pass a row inside the band. An empty span, with left
// beyond right, draws nothing.
void fillSpan(const lvgldraw::Band& band, int y, int left, int right, lv_color_t color)
{
    left = std::max<int>(left, band.area.x1);
    right = std::min<int>(right, band.area.x2);
    if (left > right)
        return;
    const int width = band.area.x2 - band.area.x1 + 1;
    // Shifted so that row can be indexed by absolute x. For a band starting at x 10 and 100 wide,
    // its second row is buf + 90, and row[10] is buf[100].
    lv_color_t* row = band.buf + (y - band.area.y1) * width - band.area.x1;
    std::fill(row + left, row + right + 1, color);
}

} // namespace

namespace lvgldraw {

lv_color_t mix(lv_color_t front, lv_color_t back, uint8_t alpha)
{
    // The weights add up to 255, so the result stays within the channel's range, and 127 rounds to
    // nearest. A front of 31 over 0 at alpha 128 gives (3968 + 127) / 255 = 16.
    auto channel = [alpha](int f, int b) { return (f * alpha + b * (255 - alpha) + 127) / 255; };
    lv_color_t out;
    out.ch.red = static_cast<uint16_t>(channel(front.ch.red, back.ch.red));
    out.ch.green = static_cast<uint16_t>(channel(front.ch.green, back.ch.green));
    out.ch.blue = static_cast<uint16_t>(channel(front.ch.blue, back.ch.blue));
    return out;
}

void fillRect(const Band& band, const lv_area_t& rect, lv_coord_t radius, lv_color_t color)
{
    const int y1 = std::max(rect.y1, band.area.y1);
    const int y2 = std::min(rect.y2, band.area.y2);
    if (y1 > y2 || rect.x1 > rect.x2)
        return;
    // Taken from the whole rectangle, not the part in the band, so a corner split between two
    // bands keeps its curve.
    const int r = clampRadius(radius, rect);
    for (int y = y1; y <= y2; ++y) {
        int left = 0;
        int right = 0;
        rowSpan(rect, r, y, &left, &right);
        fillSpan(band, y, left, right, color);
    }
}

// Draws the outline inside the rectangle by leaving out a smaller rounded rectangle, row by row.
void strokeRect(const Band& band, const lv_area_t& rect, lv_coord_t radius, lv_coord_t width, lv_color_t color)
{
    const int y1 = std::max(rect.y1, band.area.y1);
    const int y2 = std::min(rect.y2, band.area.y2);
    if (y1 > y2 || width <= 0)
        return;
    const int r = clampRadius(radius, rect);
    const lv_area_t inner{static_cast<lv_coord_t>(rect.x1 + width), static_cast<lv_coord_t>(rect.y1 + width),
                          static_cast<lv_coord_t>(rect.x2 - width), static_cast<lv_coord_t>(rect.y2 - width)};
    // Shrinking the radius with the rectangle keeps the two curves concentric.
    const int ri = std::max(0, r - width);
    for (int y = y1; y <= y2; ++y) {
        int left = 0;
        int right = 0;
        rowSpan(rect, r, y, &left, &right);
        // Rows above or below the hole are solid, as is every row when the sides meet. For rows 0
        // to 49 and width 2, the hole covers 2 to 47.
        if (y < inner.y1 || y > inner.y2 || inner.x1 > inner.x2) {
            fillSpan(band, y, left, right, color);
            continue;
        }
        int innerLeft = 0;
        int innerRight = 0;
        rowSpan(inner, ri, y, &innerLeft, &innerRight);
        fillSpan(band, y, left, innerLeft - 1, color);
        fillSpan(band, y, innerRight + 1, right, color);
    }
}

lv_coord_t lineHeight()
{
    GlyphCache* cache = glyphCache();
    return static_cast<lv_coord_t>(cache ? cache->height : fontPixelSize);
}

// Adds up the same advances that text steps by, so centring matches the drawing. Without a cache
// each character counts 7 pixels.
lv_coord_t textWidth(const std::u32string& glyphs)
{
    GlyphCache* cache = glyphCache();
    int width = 0;
    for (char32_t code : glyphs)
        width += cache ? cache->glyph(code).advance : fontPixelSize / 2;
    return static_cast<lv_coord_t>(width);
}

void text(const Band& band, const lv_area_t& clip, lv_coord_t x, lv_coord_t y, const std::u32string& glyphs,
          lv_color_t color)
{
    GlyphCache* cache = glyphCache();
    if (!cache)
        return;
    // Staying within the line's own height also keeps py - y a valid row of the glyph image.
    const int top = std::max({int(y), int(clip.y1), int(band.area.y1)});
    const int bottom = std::min({y + cache->height - 1, int(clip.y2), int(band.area.y2)});
    if (top > bottom)
        return;
    const int left = std::max(clip.x1, band.area.x1);
    const int right = std::min(clip.x2, band.area.x2);
    const int width = band.area.x2 - band.area.x1 + 1;
    int penX = x;
    for (char32_t code : glyphs) {
        const Glyph& g = cache->glyph(code);
        if (!g.coverage.isNull()) {
            for (int py = top; py <= bottom; ++py) {
                const auto* src = reinterpret_cast<const QRgb*>(g.coverage.constScanLine(py - y));
                lv_color_t* row = band.buf + (py - band.area.y1) * width - band.area.x1;
                const int gx2 = std::min(penX + g.coverage.width() - 1, right);
                // Starting no earlier than penX keeps the source index from going negative when a
                // glyph begins left of the clip.
                for (int px = std::max(penX, left); px <= gx2; ++px) {
                    const int alpha = qAlpha(src[px - penX]);
                    if (alpha)
                        row[px] = mix(color, row[px], static_cast<uint8_t>(alpha));
                }
            }
        }
        penX += g.advance;
        // The pen only moves right, so later glyphs cannot be visible either.
        if (penX > right)
            break;
    }
}

std::u32string decodeUtf8(const std::string& text)
{
    // toUcs4 joins surrogate pairs, so each element is one code point, the key the glyph cache
    // uses.
    const QVector<uint> ucs4 = QString::fromUtf8(text.data(), static_cast<int>(text.size())).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

} // namespace lvgldraw
