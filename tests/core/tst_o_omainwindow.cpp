// A root's main window ends the program when it closes, whatever other
// window the root has open; a close the window refuses ends nothing.
#include "O_OMainWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace {

// A window that may refuse to close, as one asking a question first does.
class Window : public QWindow
{
public:
    bool refuse = false;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Close && refuse) {
            event->ignore();
            return true;
        }
        return QWindow::event(event);
    }
};

// Status an event loop ended with that nothing but the test's own ending
// left: the quit the main window's close asks for was not given.
constexpr int notEnded = 7;

} // namespace

class tst_O_OMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void closeEndsTheProgram_data();
    void closeEndsTheProgram();
};

void tst_O_OMainWindow::initTestCase()
{
    // The program's own rule (a last window's close) must not be what ends it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void tst_O_OMainWindow::closeEndsTheProgram_data()
{
    QTest::addColumn<bool>("watched");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("status");
    QTest::newRow("main window closed, another open") << true << false << 0;
    QTest::newRow("close refused") << true << true << notEnded;
    QTest::newRow("a window that is not the program") << false << false << notEnded;
}

void tst_O_OMainWindow::closeEndsTheProgram()
{
    QFETCH(bool, watched);
    QFETCH(bool, refuse);
    QFETCH(int, status);
    Window main;
    Window other;
    main.refuse = refuse;
    main.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    if (watched) {
        const int before = main.children().size();
        O_OMainWindow::endsProgram(&main);
        // Twice: still one watch.
        O_OMainWindow::endsProgram(&main);
        QCOMPARE(main.children().size(), before + 1);
    }
    QMetaObject::invokeMethod(
        qApp,
        [&main] {
            main.close();
            // Behind whatever the close queued: the loop ends here if the
            // close did not end it.
            QMetaObject::invokeMethod(
                qApp, [] { QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(notEnded); },
                                                     Qt::QueuedConnection); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    const int ended = QCoreApplication::exec();
    // The test's own ending, still queued when the close ended the loop,
    // runs here, where it ends no loop of the next row.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    QCOMPARE(ended, status);
    QCOMPARE(main.isVisible(), refuse);
    QVERIFY(other.isVisible());
}

QTEST_MAIN(tst_O_OMainWindow)
#include "tst_o_omainwindow.moc"
