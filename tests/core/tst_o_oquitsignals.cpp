// The end of the program on SIGTERM, SIGINT and SIGHUP: the signal closes the
// shown windows as a user would and ends the event loop with 128 plus its
// number; the quit's own work (aboutToQuit) runs whole even when the signal
// comes again meanwhile; a signal ignored by whoever started the process
// stays ignored. The handlers are the process's, so the cases build on each
// other in order.

#include "O_OQuitSignals.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>

namespace {

// Sees its close, as a root's window whose close saves.
class ClosingWindow : public QWindow
{
public:
    int closes = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return QWindow::event(event);
    }
};

} // namespace

class tst_O_OQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void ignoredSignalStaysIgnored();
    void signalClosesTheWindowsAndEndsTheLoop();
    void signalBeforeTheLoopEndsItAtOnce();
};

void tst_O_OQuitSignals::ignoredSignalStaysIgnored()
{
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    QVERIFY(O_OQuitSignals::install());
    struct sigaction hangUp = {};
    struct sigaction terminate = {};
    QCOMPARE(::sigaction(SIGHUP, nullptr, &hangUp), 0);
    QCOMPARE(::sigaction(SIGTERM, nullptr, &terminate), 0);
    QVERIFY(hangUp.sa_handler == SIG_IGN);
    QVERIFY(terminate.sa_handler != SIG_DFL && terminate.sa_handler != SIG_IGN);
    QCOMPARE(O_OQuitSignals::received(), 0);
}

void tst_O_OQuitSignals::signalClosesTheWindowsAndEndsTheLoop()
{
    const int signal = SIGTERM;
    ClosingWindow shown;
    shown.resize(80, 60);
    shown.show();
    ClosingWindow hidden;

    // The quit's own work: a repeated signal meanwhile must not end the
    // process before the work behind it has run.
    bool savedAfterRepeat = false;
    const QMetaObject::Connection quitting =
        connect(qApp, &QCoreApplication::aboutToQuit, this, [&savedAfterRepeat, signal] {
            std::raise(signal);
            std::raise(SIGINT);
            savedAfterRepeat = true;
        });
    QTimer::singleShot(0, this, [signal] { std::raise(signal); });
    const int status = O_OQuitSignals::exec();
    disconnect(quitting);

    QCOMPARE(status, 128 + signal);
    QCOMPARE(O_OQuitSignals::received(), signal);
    QCOMPARE(shown.closes, 1);
    QCOMPARE(hidden.closes, 0);
    QVERIFY(!shown.isVisible());
    QVERIFY(savedAfterRepeat);
}

void tst_O_OQuitSignals::signalBeforeTheLoopEndsItAtOnce()
{
    // The signal was read already (here by the loop above; at start-up by a
    // loop of a root's set-up): the main loop must not wait for another.
    QVERIFY(O_OQuitSignals::received());
    // Only a stop for a loop that would wait: the status tells which ended it.
    QTimer stop;
    stop.setSingleShot(true);
    connect(&stop, &QTimer::timeout, this, [] { QCoreApplication::exit(0); });
    stop.start(10000);
    QCOMPARE(O_OQuitSignals::exec(), 128 + O_OQuitSignals::received());
    QVERIFY(stop.isActive());
}

QTEST_MAIN(tst_O_OQuitSignals)
#include "tst_o_oquitsignals.moc"
