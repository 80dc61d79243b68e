// The real start-up with a probe attached: once the main window has drawn
// its first frame the probe reports what it finds and closes the window the
// way a user does. Used by the start-up test and the start-up benchmark.
//
// Lines starting with "PROBE" go to standard error, in order with the
// program's own debug lines; "PROBE first-frame" also goes to standard
// output, for a reader that only waits for the window.
// KORVANE_PROBE_SAVE=1 adds a PLC page whose close step hands a slow save to
// worker thread 0. KORVANE_PROBE_FIRST_SCREEN=1 ends the program once the
// first window (the main window, or the root's under --app) has drawn a frame
// with its content complete, with "PROBE first screen shown"; with "close" instead
// of 1 that window is then closed as a user closes it ("PROBE closing") and
// the program ends by its own quit. KORVANE_PROBE_LANG=zh shows it in
// Chinese. KORVANE_PROBE_LIGHTING_POLL_MS=N polls the lighting roots'
// gateways at N ms (the relay loop, the boxes' output and clock loops),
// probes newcomers every KORVANE_PROBE_LIGHTING_PROBE_MS, and leaves the root
// running until it is signalled: for tests that would otherwise wait for the
// gateways' real pace.
// ProbeWalk.h tells what else the environment may ask.

#include "Application.h"
#include "ApplicationLighting12_12_8_8.h"
#include "ApplicationLighting6In12Out.h"
#include "LightingGatewayServer.h"
#include "MainPage.h"
#include "O_OSerialPortCreator.h"
#include "O_OThread.h"
#include "ProbeEnd.h"
#include "ProbeWalk.h"
#include "QuickWindow.h"
#include "RootWalk.h"
#include "ScreenCheck.h"
#include "ScreenWalk.h"
#include "StartUp.h"
#include "Tr.h"
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaType>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Set when the program runs a root of its own (--app) instead of the main window.
bool rootRun = false;
QByteArray rootName;
// The root check in Chinese: start-up marks the interface English after the
// word table was made in Chinese; the first event after that marks it back,
// before the root builds its window.
bool chineseRoot = false;

bool firstScreenRequested()
{
    return qEnvironmentVariableIsSet("KORVANE_PROBE_FIRST_SCREEN");
}

// The lighting roots run at a test's pace and are left running.
bool lightingPaceRequested()
{
    return qEnvironmentVariableIntValue("KORVANE_PROBE_LIGHTING_POLL_MS") > 0;
}

// Before the root is made: each reads its periods as it binds its polls.
void setLightingPace()
{
    if (!lightingPaceRequested())
        return;
    const int pollMs = qEnvironmentVariableIntValue("KORVANE_PROBE_LIGHTING_POLL_MS");
    ApplicationLighting12_12_8_8::setPollLoopMs(pollMs);
    ApplicationLighting6In12Out::LinkPeriods& periods = ApplicationLighting6In12Out::linkPeriods;
    for (int& loopMs : periods.outputLoopMs)
        loopMs = pollMs;
    // A site shown whole polls its closed boxes' clocks only.
    periods.clockLoopMs = pollMs;
    const int probeMs = qEnvironmentVariableIntValue("KORVANE_PROBE_LIGHTING_PROBE_MS");
    if (probeMs > 0)
        LightingGatewayServer::probeMs = probeMs;
}

bool closeAfterFirstScreen()
{
    return qEnvironmentVariable("KORVANE_PROBE_FIRST_SCREEN") == QLatin1String("close");
}

// The window's content is complete: nothing waits for its polish pass or to
// go to the scene graph, and nothing of it is still loading.
bool contentComplete(QQuickWindow* window)
{
    QQuickWindowPrivate* d = QQuickWindowPrivate::get(window);
    return d->itemsToPolish.isEmpty() && !d->dirtyItemList && !anyLoading(window->contentItem());
}

// The first screen is the first frame drawn with the window's content
// complete, once the work start-up queued before it has run (a root may build
// a page in a queued step): what start-up prints until then is what the test
// reads. Then the program ends at once, or by the window's close. Only a hang
// meets the outer bound, said as a first screen that did not come.
void endAtFirstScreen(QQuickWindow* window)
{
    constexpr int hangMs = 20000;
    auto ended = std::make_shared<bool>(false);
    const auto end = [window, ended](const QByteArray& line) {
        if (*ended)
            return;
        *ended = true;
        probeLine(line);
        // Out of the frame's own handling.
        QMetaObject::invokeMethod(
            window,
            [window] {
                if (closeAfterFirstScreen()) {
                    probeLine("closing");
                    window->close();
                    return;
                }
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(0);
            },
            Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(
        window,
        [window, ended, end] {
            // frameSwapped may come from the render thread: handled in the window's.
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, ended, end] {
                if (*ended)
                    return;
                if (!contentComplete(window)) {
                    window->requestUpdate();
                    return;
                }
                end("first screen shown");
            });
            window->requestUpdate();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(hangMs, window, [end] { end("no complete first screen within the outer bound"); });
}

void checkAndClose()
{
    probeLine(QByteArray("isTr=") + (Tr::instance()->isTr ? "true" : "false"));
    QByteArray types;
    for (const char* name : {"QList<uchar>", "QList<ushort>", "QList<bool>", "QList<uint>", "QList<QString>",
                             "Qt::Orientation", "QAbstractSocket::SocketError"}) {
        types += name;
        types += QMetaType::type(name) != QMetaType::UnknownType ? "=yes " : "=no ";
    }
    probeLine("metatypes " + types.trimmed());
    // Queued behind the creator's own init(), so its timer exists by then.
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    QMetaObject::invokeMethod(
        creator,
        [creator] {
            QTimer* timer = creator->searchTimer;
            const bool inWorker = timer && timer->thread() == O_OThread::i(0)
                                  && QThread::currentThread() == O_OThread::i(0);
            probeLine(QByteArray("scan-timer-in-worker-0=") + (inWorker ? "true" : "false"));
            QMetaObject::invokeMethod(
                app->mainWindow,
                [] {
                    // What the bottom window shows by now, on one line (blanks folded).
                    const QString shown = app->bottomText ? app->bottomText->text() : QString();
                    probeLine("bottom: " + shown.simplified().toUtf8());
                    app->mainWindow->close();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

class FirstFrame : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (chineseRoot && !Tr::instance()->isTr)
            Tr::instance()->isTr = true;
        if (!hooked && event->type() == QEvent::Show && app && watched == app->mainWindow) {
            hooked = true;
            auto* window = app->mainWindow;
            auto connection = std::make_shared<QMetaObject::Connection>();
            // frameSwapped may come from the render thread: several can be
            // queued before the first is handled.
            auto seen = std::make_shared<bool>(false);
            *connection = connect(window, &QQuickWindow::frameSwapped, this, [connection, seen] {
                QObject::disconnect(*connection);
                if (*seen)
                    return;
                *seen = true;
                std::fprintf(stdout, "PROBE first-frame\n");
                std::fflush(stdout);
                probeLine("first-frame");
                if (firstScreenRequested())
                    endAtFirstScreen(app->mainWindow);
                else if (legibleRequested())
                    startLegibleWalk();
                else if (walkRequested())
                    startUserWalk();
                else
                    checkAndClose();
            });
        } else if (!hooked && rootRun && !rootCheckRequested() && !lightingPaceRequested()
                   && event->type() == QEvent::Show) {
            auto* window = qobject_cast<QQuickWindow*>(watched);
            // The root's window, not the message window beside it.
            if (window && firstScreenRequested() && !(app && watched == app->bottomWindow)) {
                hooked = true;
                endAtFirstScreen(window);
            } else if (window && !app) {
                hooked = true;
                grabRootWindow(window);
            }
        }
        return false;
    }

private:
    bool hooked = false;
};

void installProbe()
{
    auto* probe = new FirstFrame;
    probe->moveToThread(QCoreApplication::instance()->thread());
    QCoreApplication::instance()->installEventFilter(probe);
    prepareLegibleLanguage();
    prepareLegibleLinks();
    probeArmRepeatedSignal();
    if (firstScreenRequested() && qEnvironmentVariable("KORVANE_PROBE_LANG") == QLatin1String("zh")) {
        installTranslator(true);
        chineseRoot = Tr::instance()->isTr;
    }
    if (rootRun && rootCheckRequested()) {
        if (qEnvironmentVariable("KORVANE_PROBE_LANG") == QLatin1String("zh")) {
            installTranslator(true);
            chineseRoot = Tr::instance()->isTr;
        }
        startRootCheck(rootName);
    }
}

Q_COREAPP_STARTUP_FUNCTION(installProbe)

MainPage slowSavePage()
{
    MainPage page;
    // The PLC and Lua pages keep their own slots; the slow save takes the
    // WiFi page's, which start-up appends after it.
    page.slot = MainPage::Wifi;
    page.build = [](QQuickItem* holder) {
        auto* item = new QQuickItem(holder);
        item->setParent(holder);
        return item;
    };
    page.saveOnClose = [] {
        QMetaObject::invokeMethod(
            O_OThread::thread(0),
            [] {
                // A save that takes its time: the process must wait for it.
                QThread::msleep(300);
                probeLine("save finished");
            },
            Qt::QueuedConnection);
    };
    return page;
}

} // namespace

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--app", 5) != 0)
            continue;
        rootRun = true;
        if (argv[i][5] == '=')
            rootName = argv[i] + 6;
        else if (i + 1 < argc)
            rootName = argv[i + 1];
    }
    setLightingPace();
    if (qEnvironmentVariableIsSet("KORVANE_PROBE_SAVE"))
        MainPage::pages().append(slowSavePage());
    // The probe's compiled QML is kept apart from the test's that starts
    // it, and shared by every test that does: the next start loads it.
    const QByteArray caches = qgetenv("KORVANE_QML_CACHE");
    if (!caches.isEmpty())
        qputenv("QML_DISK_CACHE_PATH", caches + "/korvane_startup_probe");
    const int code = qMain(argc, argv);
    probeLine("qMain returned " + QByteArray::number(code));
    return code;
}
