#include "Application.h"

#include <QQuickWindow>

#include "O_OCustomPlotSpeedTest.h"
#include "SpeedTestStream.h"
#include "Tr.h"

namespace {

QString speedTestPort = QStringLiteral("COM2");
int speedTestOpenDelayMs = 1000;

} // namespace

void Application::setTestPort(const QString& name, int openDelayMs)
{
    speedTestPort = name;
    speedTestOpenDelayMs = openDelayMs;
}

QString Application::testPortName()
{
    return speedTestPort;
}

QQuickWindow* Application::ApplicationTest()
{
    auto* window = new QQuickWindow;
    window->resize(1280, 720);
    window->setTitle(Tr::instance()->mirKorvane);
    auto* plot = new O_OCustomPlotSpeedTest(window->contentItem());
    plot->setSize(window->size());
    connect(window, &QQuickWindow::widthChanged, plot, [plot](int width) { plot->setWidth(width); });
    connect(window, &QQuickWindow::heightChanged, plot, [plot](int height) { plot->setHeight(height); });
    // Each window has its stream: its own buffer, counter and start time.
    auto* link = new SpeedTestLink(speedTestPort, speedTestOpenDelayMs, window);
    connect(link->reader(), &SpeedTestReader::points, plot, &O_OCustomPlotSpeedTest::addValues);
    if (app)
        app->mainWindow = window;
    window->show();
    return window;
}
