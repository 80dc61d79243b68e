// Start-up time: from starting a fresh process to the main window's first
// frame on an X server, the median of several runs. The window must be up
// well before the device registry fills the device centre (3000 ms after
// start); the budget is 1.5 s. Runs itself under xvfb-run when there is no
// display. Exit code 1 when the median is over budget.
//
// Each run starts the start-up probe (the real start-up plus a hook that
// reports the first frame and closes the window) in a throw-away home.
//
// Xvfb has no graphics card: OpenGL there is Mesa's software rasteriser,
// whose set-up alone costs about half a second, so the runs use Qt Quick's
// software renderer as the tests do (the way the program draws on a machine
// without OpenGL). KORVANE_BENCH_OPENGL=1 measures with OpenGL instead.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 7;
constexpr double budgetMs = 1500;

// Milliseconds to the first frame, negative on failure.
double oneRun(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("HOME"), home);
    if (qEnvironmentVariableIsEmpty("KORVANE_BENCH_OPENGL"))
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    else
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.remove(QString::fromLatin1(name));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    probe.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    probe.start(QStringLiteral(KORVANE_STARTUP_PROBE), QStringList());
    double ms = -1;
    QByteArray out;
    while (probe.waitForReadyRead(20000)) {
        out += probe.readAllStandardOutput();
        if (out.contains("PROBE first-frame")) {
            ms = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    if (!probe.waitForFinished(20000))
        probe.kill();
    probe.waitForFinished(5000);
    return probe.exitCode() == 0 ? ms : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        QCoreApplication application(argc, argv);
        QStringList args{QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                         QCoreApplication::applicationFilePath()};
        QProcess xvfb;
        xvfb.setProcessChannelMode(QProcess::ForwardedChannels);
        xvfb.start(QStringLiteral("xvfb-run"), args);
        if (!xvfb.waitForStarted() || !xvfb.waitForFinished(-1)) {
            std::fprintf(stderr, "xvfb-run could not be started\n");
            return 2;
        }
        return xvfb.exitCode();
    }

    QCoreApplication application(argc, argv);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir home;
        const double ms = oneRun(home.path());
        if (ms < 0) {
            std::fprintf(stderr, "run %d: the window did not show or the program failed\n", i + 1);
            return 2;
        }
        std::printf("run %d: %.1f ms\n", i + 1, ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("start to first frame (%s), median of %d fresh processes: %.1f ms (budget %.0f ms)\n",
                qEnvironmentVariableIsEmpty("KORVANE_BENCH_OPENGL") ? "software renderer" : "OpenGL", runs,
                median, budgetMs);
    return median <= budgetMs ? 0 : 1;
}
