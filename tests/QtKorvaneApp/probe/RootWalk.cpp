#include "RootWalk.h"

#include "Application.h"
#include "ProbeWalk.h"
#include "QuickWindow.h"
#include "ScreenCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

namespace {

// A root's first window may take a while to come on a loaded machine; its
// pages load after it.
constexpr int comeTimeoutMs = 30000;
// Layouts, loaders and first answers settle within this; a clock or a live
// chart never holds still, so the screen is read by then at the latest.
constexpr int settleMs = 1500;
constexpr int pollMs = 20;
constexpr int stillPolls = 5;

QString language()
{
    return qEnvironmentVariable("KORVANE_PROBE_LANG") == QLatin1String("zh") ? QStringLiteral("zh")
                                                                              : QStringLiteral("en");
}

// The program's windows a person sees now, in the order they were made.
QList<QQuickWindow*> shownWindows()
{
    QList<QQuickWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible() && quick->width() > 0 && quick->height() > 0)
            windows << quick;
    }
    return windows;
}

bool isMessageWindow(const QQuickWindow* window)
{
    return app && window == static_cast<const QQuickWindow*>(app->bottomWindow);
}

class RootCheck : public QObject
{
public:
    explicit RootCheck(const QByteArray& root) : name("root-" + root) {}

    void start()
    {
        clock.start();
        connect(&poll, &QTimer::timeout, this, &RootCheck::tick);
        poll.start(pollMs);
    }

private:
    void tick()
    {
        const QList<QQuickWindow*> windows = shownWindows();
        if (windows.isEmpty()) {
            if (clock.elapsed() > comeTimeoutMs) {
                poll.stop();
                probeLine("legible failed at " + name);
                QCoreApplication::exit(3);
            }
            return;
        }
        if (!settling.isValid())
            settling.start();
        const QByteArray now = itemPlaces(windows);
        still = now == places ? still + 1 : 0;
        places = now;
        if (still < stillPolls && settling.elapsed() < settleMs)
            return;
        poll.stop();
        // Once more through the scene graph, so the grab shows what was read.
        for (QQuickWindow* window : windows)
            window->update();
        QTimer::singleShot(pollMs * 3, this, [this] { read(); });
    }

    void read()
    {
        const QList<QQuickWindow*> windows = shownWindows();
        const QString dir = qEnvironmentVariable("KORVANE_PROBE_ROOT");
        QDir().mkpath(dir);
        const QString stem = language() + QStringLiteral("_") + QString::fromLatin1(name).replace(QLatin1Char('-'), QLatin1Char('_'));
        probeLine("legible screen " + name);
        int found = 0;
        auto report = [&](const QString& line) {
            ++found;
            probeLine("legible finding " + name + " " + line.toUtf8());
        };
        QQuickWindow* first = windows.value(0);
        for (int i = 0; i < windows.size(); ++i) {
            QQuickWindow* window = windows.at(i);
            QList<QWindow*> above;
            if (window == first) {
                for (int j = 1; j < windows.size(); ++j)
                    above << windows.at(j);
            }
            for (const ScreenFinding& finding : checkWindow(window, above))
                report(finding.line());
            if (i > 0 && !isMessageWindow(window)) {
                report(QStringLiteral("window \"") + window->title() + QStringLiteral("\": ")
                       + QString::number(window->width()) + QLatin1Char('x') + QString::number(window->height())
                       + QStringLiteral(" shown beside the root's window"));
            }
            const QString file = i == 0 ? stem : stem + QLatin1Char('_') + QString::number(i);
            window->grabWindow().save(QDir(dir).filePath(file + QStringLiteral(".png")));
        }
        probeLine("legible done 1 " + QByteArray::number(found));
        // The check is over: a root's own close is tried by its own tests.
        QCoreApplication::exit(0);
    }

    QByteArray name;
    QTimer poll;
    QElapsedTimer clock;
    QElapsedTimer settling;
    QByteArray places;
    int still = 0;
};

} // namespace

bool rootCheckRequested()
{
    return qEnvironmentVariableIsSet("KORVANE_PROBE_ROOT");
}

void startRootCheck(const QByteArray& root)
{
    auto* check = new RootCheck(root);
    check->setParent(QCoreApplication::instance());
    check->start();
}
