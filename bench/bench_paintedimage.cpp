// One repaint of the screen simulator's 800 x 480 picture through the
// stretched picture item into a 1200 x 720 item. At 60 Hz a frame lasts
// 16.7 ms; uploading the picture and drawing the rest of the page need the
// other half, so one repaint must stay under 8 ms.
#include "O_OImagePaintedItem.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {
constexpr int screenWidth = 800;
constexpr int screenHeight = 480;
constexpr int itemWidth = 1200;
constexpr int itemHeight = 720;

// A 16-bit colour picture like a display's frame buffer: colour bands, a
// gradient and hard-edged widgets, so no scaling short-cut applies.
QImage screenPicture()
{
    QImage picture(screenWidth, screenHeight, QImage::Format_RGB16);
    for (int y = 0; y < screenHeight; ++y) {
        auto line = reinterpret_cast<quint16*>(picture.scanLine(y));
        for (int x = 0; x < screenWidth; ++x) {
            const int r = (x * 31) / screenWidth;
            const int g = (y * 63) / screenHeight;
            const int b = ((x / 40 + y / 40) % 2) ? 31 : 8;
            line[x] = quint16((r << 11) | (g << 5) | b);
        }
    }
    QPainter painter(&picture);
    painter.fillRect(40, 40, 200, 120, QColor(0x21, 0x96, 0xF3));
    painter.fillRect(300, 200, 400, 60, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(320, 240, QStringLiteral("Temperature 23.5 C"));
    return picture;
}

void BM_ScreenPictureRepaint(benchmark::State& state)
{
    O_OImagePaintedItem item;
    item.setSize(QSizeF(itemWidth, itemHeight));
    item.image = screenPicture();
    // The painted item's own target: an image of the item's size.
    QImage target(itemWidth, itemHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        item.paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(BM_ScreenPictureRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
