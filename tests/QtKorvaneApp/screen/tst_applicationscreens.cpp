/*
 * Starts the whole application once on an X display, then saves pictures of its windows and checks
 * their stacking and modal blocking. The tests share the global app, so windows shown and messages
 * added by one are still there for the next. Stacking is read over a separate xcb connection,
 * while blocking is judged by counting the presses that arrive at each window.
 */
#include <QTest>

#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "Application.h"
#include "KTry.h"
#include "O_OCenterWindow.h"
#include "O_ODialog.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "QuickWindow.h"
#include "StartUp.h"
#include "TempDocuments.h"

#include <xcb/xcb.h>

#include <memory>

namespace {

bool saveGrab(QQuickWindow* window, const QString& name)
{
    const QImage image = window->grabWindow();
    if (image.isNull())
        return false;
    QDir().mkpath(QStringLiteral(KORVANE_SCREEN_DIR));
    return image.save(QDir(QStringLiteral(KORVANE_SCREEN_DIR)).filePath(name));
}

// Counts the mouse presses that reach a window.
class PressCounter : public QObject
{
public:
    // Grows by one per press, whichever button it is; releases and moves leave it alone.
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        // False lets the event travel on, so counting does not change what the window does with
        // it.
        return false;
    }
};

} // namespace

// The application's windows on a real X server: the grabs are left for a
// person to look at; raising and modality are checked in the server.
class tst_ApplicationScreens : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindow();
    void bottomWindowEnglishAndChinese();
    void raisingLineBringsTheBottomWindowToTheFront();
    void centreDialogBlocksTheOtherWindows();

private:
    // Position in the X server's stacking order, bottom first; -1 if absent.
    int stackPosition(QWindow* window);

    xcb_connection_t* connection = nullptr;
};

void tst_ApplicationScreens::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // A null display name makes xcb read DISPLAY. A failed connection still comes back as a
    // non-null object, which is why the error state is checked as well.
    connection = xcb_connect(nullptr, nullptr);
    QVERIFY(connection && !xcb_connection_has_error(connection));
    myQmlRegisterType();
    installTranslator(false);
    setGlobalFont(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    new Application(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow));
}

void tst_ApplicationScreens::cleanupTestCase()
{
    // Qt Test runs this even when initTestCase failed, possibly before the connection was made.
    if (connection)
        xcb_disconnect(connection);
}

// Asks the server for the root window's children, which X lists from bottom to top, and returns
// the index of the one with this window's id. With children {other, bottom, main}, bottom gives 1
// and main 2, so the greater number is in front. Only direct children of the root are searched: a
// window that a window manager has put inside a frame gives -1.
int tst_ApplicationScreens::stackPosition(QWindow* window)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    // xcb allocates the reply with malloc, hence free as the deleter. The children array read
    // below points into this reply, so it must live until the loop ends.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &free);
    if (!tree)
        return -1;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        if (children[i] == xcb_window_t(window->winId()))
            return i;
    }
    return -1;
}

void tst_ApplicationScreens::mainWindow()
{
    QVERIFY(saveGrab(app->mainWindow, QStringLiteral("main_window.png")));
}

void tst_ApplicationScreens::bottomWindowEnglishAndChinese()
{
    app->popUpMessage(1, QStringLiteral("Successfully opened the serial port:ttyUSB0"));
    app->popUpMessage(1, QStringLiteral("串口无法打开:ttyUSB1"));
    // Markup as message text: the grab shows whether it appears literally or turns bold and into a
    // link.
    app->popUpMessage(1, QStringLiteral("<b>not bold</b> & <a href=\"x\">not a link</a>"));
    QVERIFY(QTest::qWaitForWindowExposed(app->bottomWindow));
    KTRY_VERIFY(app->bottomText->text().contains(QStringLiteral("串口无法打开")));
    QVERIFY(saveGrab(app->bottomWindow, QStringLiteral("bottom_window.png")));
}

void tst_ApplicationScreens::raisingLineBringsTheBottomWindowToTheFront()
{
    app->bottomWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(app->bottomWindow));
    // The user goes back to work in the main window, which covers the other.
    app->mainWindow->raise();
    app->mainWindow->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(app->mainWindow));
    // The server restacks in its own time after raise(), so the order is polled.
    KTRY_VERIFY(stackPosition(app->mainWindow) > stackPosition(app->bottomWindow));
    // An absent bottom window would give -1 and satisfy the comparison above without being covered
    // at all.
    QVERIFY(stackPosition(app->bottomWindow) >= 0);

    // An appended line does not raise the window.
    app->popUpMessage(1, QStringLiteral("appended only"));
    // Gives a raise queued by the message a chance to run before the order is read again.
    QCoreApplication::processEvents();
    QVERIFY(stackPosition(app->mainWindow) > stackPosition(app->bottomWindow));

    // Set to 0 so that the final check proves the raising call put it back to 1.
    app->messageMode = 0;
    app->popUpMessage(0, QStringLiteral("raised"));
    KTRY_VERIFY(stackPosition(app->bottomWindow) > stackPosition(app->mainWindow));
    QCOMPARE(app->messageMode.load(), 1);
}

void tst_ApplicationScreens::centreDialogBlocksTheOtherWindows()
{
    O_ODialog* dialog = app->centerDialog;
    O_OCenterWindow* centre = dialog->centerWindow;
    QVERIFY(centre);
    centre->text->setText(QStringLiteral("Save the program before closing?"));
    centre->set_names({QStringLiteral("Yes"), QStringLiteral("No")});
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    KTRY_COMPARE(centre->buttons.size(), 2);
    QVERIFY(saveGrab(dialog, QStringLiteral("centre_dialog.png")));

    PressCounter mainPresses;
    PressCounter bottomPresses;
    app->mainWindow->installEventFilter(&mainPresses);
    app->bottomWindow->installEventFilter(&bottomPresses);
    // Qt drops mouse input for a window blocked by a modal one before event filters see it, so a
    // blocked click leaves the count at 0.
    QTest::mouseClick(app->mainWindow, Qt::LeftButton, Qt::NoModifier, QPoint(640, 300));
    QTest::mouseClick(app->bottomWindow, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QCOMPARE(mainPresses.presses, 0);
    QCOMPARE(bottomPresses.presses, 0);

    dialog->close();
    KTRY_VERIFY(!dialog->isVisible());
    // The same click at the same point now counts 1, which shows that the earlier 0 came from the
    // dialog and not from a click that could never arrive.
    QTest::mouseClick(app->mainWindow, Qt::LeftButton, Qt::NoModifier, QPoint(640, 300));
    QCOMPARE(mainPresses.presses, 1);
    app->mainWindow->removeEventFilter(&mainPresses);
    app->bottomWindow->removeEventFilter(&bottomPresses);
}

QTEST_MAIN(tst_ApplicationScreens)
#include "tst_applicationscreens.moc"
