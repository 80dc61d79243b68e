/*
 * Builds a speed-test window: a status line above a chart, with points going straight from the
 * link's reader into the chart. The status line takes no data itself; it polls the chart's counter
 * on a timer and also refreshes when the port opens or fails and when the chart starts or stops
 * following. Port, open delay and refresh interval are file-wide settings read while a window is
 * built, so they must be set before ApplicationTest() is called. The clock is looked up at each
 * reading instead.
 */
#include "Application.h"

#include <QElapsedTimer>
#include <QFont>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuick/private/qquicktext_p.h>

#include "O_OCustomPlotSpeedTest.h"
#include "SpeedTestStream.h"
#include "Tr.h"

namespace {

QString speedTestPort = QStringLiteral("COM2");
int speedTestOpenDelayMs = 1000;

constexpr int statusHeight = 32;
constexpr int statusPixelSize = 18;
constexpr int statusMargin = 8;
constexpr int defaultStatusInterval = 500;
int statusInterval = defaultStatusInterval;
// A stream silent this long is said to be: a count that merely stands
// still looks like a frozen window.
constexpr qint64 silenceShownAfterMs = 1000;

std::function<qint64()> speedTestClock;

// A clock set through setTestClock() wins; otherwise a monotonic timer starts at the first call,
// so its first reading is about 0. Readings serve only for differences, which is why the origin
// does not matter, but two clocks must not be mixed within one measurement.
qint64 nowMs()
{
    if (speedTestClock)
        return speedTestClock();
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.elapsed();
}

// The line over the chart: the port, whether it opened, and how much came.
class SpeedTestStatus : public QObject
{
public:
    // The text item becomes the parent, so this object and its timer go with the item they write
    // to.
    SpeedTestStatus(QQuickText* text, O_OCustomPlotSpeedTest* plot, const QString& port)
        : QObject(text)
        , m_text(text)
        , m_plot(plot)
        , m_port(port)
    {
        auto* timer = new QTimer(this);
        timer->setInterval(statusInterval);
        connect(timer, &QTimer::timeout, this, [this] { show(); });
        timer->start();
        // Without this the hint about following the newest data would wait for the next timer
        // tick.
        connect(plot, &O_OCustomPlotSpeedTest::followingChanged, this, [this] { show(); });
        show();
    }

    void opened(bool ok, const QString& error)
    {
        m_state = ok ? Open : Failed;
        m_error = error;
        // Starts the silence at the opening. Left at 0, the first line could report all the time
        // since the clock's origin as silence.
        m_lastDataMs = nowMs();
        show();
    }

private:
    enum State { Opening, Open, Failed };

    // The silence is counted from the last change of the count, or from the
    // opening when nothing came yet.
    QString silence()
    {
        const qint64 now = nowMs();
        // A change is noticed when the line is refreshed, not when the points arrive. With the
        // last change noted at 2000 ms, a call at 2900 returns nothing, and one at 4600 gives 2600
        // / 1000 = 2 seconds.
        if (m_plot->received() != m_lastCount) {
            m_lastCount = m_plot->received();
            m_lastDataMs = now;
        }
        const qint64 silent = now - m_lastDataMs;
        if (silent < silenceShownAfterMs)
            return QString();
        return Application::tr(" - no data for %1 s", " - %1秒没有数据").arg(silent / 1000);
    }

    void show()
    {
        QString line;
        switch (m_state) {
        case Opening:
            line = Application::tr("Opening %1", "正在打开%1").arg(m_port);
            break;
        case Failed:
            // The two-argument arg() fills both places in one pass, so a "%1" inside the error
            // text stays as it is.
            line = Application::tr("Cannot open %1: %2", "无法打开%1: %2").arg(m_port, m_error);
            break;
        case Open:
            line = Application::tr("%1: %2 frames received", "%1: 已收到%2帧").arg(m_port).arg(m_plot->received());
            line += silence();
            if (!m_plot->following())
                line += Application::tr(" - double-click the chart to follow the newest data",
                                        " - 双击图表跟随最新数据");
            break;
        }
        m_text->setText(line);
    }

    QQuickText* m_text;
    O_OCustomPlotSpeedTest* m_plot;
    QString m_port;
    State m_state = Opening;
    QString m_error;
    qint64 m_lastCount = 0;
    qint64 m_lastDataMs = 0;
};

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

void Application::setTestClock(std::function<qint64()> msecs)
{
    speedTestClock = std::move(msecs);
}

void Application::setTestStatusInterval(int ms)
{
    // Zero or less restores the default. A window already built keeps its interval, as the timer
    // takes it once in the constructor.
    statusInterval = ms > 0 ? ms : defaultStatusInterval;
}

QQuickWindow* Application::ApplicationTest()
{
    auto* window = new QQuickWindow;
    window->resize(1280, 720);
    window->setTitle(Tr::instance()->mirKorvane + QStringLiteral(" - ") + tr("Speed test", "速度测试"));
    auto* status = new QQuickText(window->contentItem());
    status->setParent(window->contentItem());
    status->setTextFormat(QQuickText::PlainText);
    status->setVAlign(QQuickText::AlignVCenter);
    status->setElideMode(QQuickText::ElideRight);
    QFont font = status->font();
    font.setPixelSize(statusPixelSize);
    status->setFont(font);
    status->setPosition(QPointF(statusMargin, 0));
    auto* plot = new O_OCustomPlotSpeedTest(window->contentItem());
    plot->setY(statusHeight);
    const auto fit = [window, status, plot] {
        status->setSize(QSizeF(window->width() - 2 * statusMargin, statusHeight));
        plot->setSize(QSizeF(window->width(), window->height() - statusHeight));
    };
    // The window was resized before the signals were connected, so the first layout is done by
    // hand: at 1280 x 720 the text gets 1264 x 32 and the chart 1280 x 688.
    fit();
    connect(window, &QQuickWindow::widthChanged, plot, fit);
    connect(window, &QQuickWindow::heightChanged, plot, fit);
    // Each window has its stream: its own buffer, counter and start time.
    auto* link = new SpeedTestLink(speedTestPort, speedTestOpenDelayMs, window);
    connect(link->reader(), &SpeedTestReader::points, plot, &O_OCustomPlotSpeedTest::addValues);
    auto* shown = new SpeedTestStatus(status, plot, speedTestPort);
    connect(link->reader(), &SpeedTestReader::opened, shown, &SpeedTestStatus::opened);
    // Only now: an opening said before the status line listens would leave
    // it at "Opening" for good.
    link->start();
    if (app)
        app->mainWindow = window;
    window->show();
    return window;
}
