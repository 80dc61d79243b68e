/*
 * Tests the one Application object, reached through the app pointer, together with its main
 * window, bottom message window and centre dialog. It is built once and shared, so the bottom
 * text, the message mode and the window title carry over from case to case, and the order of the
 * cases matters. Messages enter through popUpMessage, autoBottom or a factory's message signal;
 * they are followed by signal spies and in the text finally shown. Where a line comes from another
 * thread it passes through the event loop, and the case waits for it. The last case needs an
 * application that has no message popup yet.
 */
#include "KTry.h"
#include "O_OBlockingCall.h"
#include "WaitLimit.h"
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "Application.h"
#include "MainItem.h"
#include "O_OCenterWindow.h"
#include "O_OComCreator.h"
#include "O_ODeviceCreator.h"
#include "O_ODialog.h"
#include "O_OMqtt2Creator.h"
#include "O_OMySql2.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTcpCreator.h"
#include "O_OThread.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "QuickWindow.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "Ui.h"

#include <QtQml/QQmlComponent>

namespace {

// Returns all lines gathered so far, so callers search it for a text of their own and do not
// compare the whole. Without a text item it gives an empty string, and a search simply fails.
QString bottomText()
{
    return app->bottomText ? app->bottomText->text() : QString();
}

// requestActivate only asks the platform; the result is false if the window is not active within
// two seconds.
bool activate(QWindow* window)
{
    window->requestActivate();
    return QTest::qWaitForWindowActive(window, 2000);
}

} // namespace

// The one application object of this process, built as start-up builds it
// (without pages of its own), on the offscreen platform.
class tst_Application : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void logLine_data();
    void logLine();
    void popUpMessageTypes_data();
    void popUpMessageTypes();
    void linesFromWorkerThreadZero();
    void workerLineStampedInItsPlace();
    void linesShownAsWritten();
    void messageModeCycle();
    void bottomWindowPlace_data();
    void bottomWindowPlace();
    void bottomWindowPlaceAndTitle();
    void titleFollowsTheOpenFile();
    void fileDialogsFolderAndFilters();
    void statusTextsReachTheBottomWindow_data();
    void statusTextsReachTheBottomWindow();
    void dialogHandlerRunsOncePerShowing();
    void publishedToQml();
    void messagePopupInsteadOfTheWindow();
};

void tst_Application::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    // The pointer is not kept: the cases use app, which has to be set by the time construction
    // ends. Nothing here deletes the object.
    new Application(nullptr);
    QVERIFY(app);
    QVERIFY(app->mainWindow && app->bottomWindow && app->centerDialog);
    QVERIFY(app->bottomText);
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow));
}

void tst_Application::logLine_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("line");
    // Milliseconds take three digits, so 600 is written .600 and the 7 of the next row .007; four
    // spaces part the stamp from the text.
    QTest::newRow("afternoon, tenths") << QTime(13, 4, 5, 600) << "[13:04:05.600]    text";
    QTest::newRow("morning, zero-padded") << QTime(9, 5, 3, 7) << "[09:05:03.007]    text";
}

void tst_Application::logLine()
{
    QFETCH(QTime, time);
    QFETCH(QString, line);
    QCOMPARE(Application::logLine(time, QStringLiteral("text")), line);
}

void tst_Application::popUpMessageTypes_data()
{
    QTest::addColumn<int>("type");
    // The three count columns hold how often each signal is expected for a single call; type 7
    // stands for a number that leads to none of them.
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("centre");
    QTest::newRow("0 raises") << 0 << 1 << 0 << 0;
    QTest::newRow("1 appends") << 1 << 0 << 1 << 0;
    QTest::newRow("2 to the centre, bare") << 2 << 0 << 0 << 1;
    QTest::newRow("7 nothing") << 7 << 0 << 0 << 0;
}

void tst_Application::popUpMessageTypes()
{
    QFETCH(int, type);
    QFETCH(int, bottom);
    QFETCH(int, added);
    QFETCH(int, centre);

    QSignalSpy bottomSpy(app, &Application::popUpMsgBottom);
    QSignalSpy addSpy(app, &Application::addMsgBottom);
    QSignalSpy centreSpy(app, &Application::popUpMsgCenter);
    // The type is part of the text because the bottom text keeps earlier rows: the check for type
    // 2 must not find the line of type 1.
    const QString text = QStringLiteral("type test %1").arg(type);
    app->popUpMessage(type, text);
    QCOMPARE(bottomSpy.count(), bottom);
    QCOMPARE(addSpy.count(), added);
    QCOMPARE(centreSpy.count(), centre);

    // Anchored at both ends, so nothing may stand before the stamp or after the text. For type 0 a
    // line such as "[13:04:05.600]    type test 0" matches.
    const QRegularExpression stamped(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\]    ")
                                     + QRegularExpression::escape(text) + "$");
    // The centre signal is left out as its text comes without a stamp; a spy that caught nothing
    // has no first entry to read.
    for (QSignalSpy* spy : {&bottomSpy, &addSpy})
        if (spy->count())
            QVERIFY2(stamped.match(spy->first().first().toString()).hasMatch(),
                     qPrintable(spy->first().first().toString()));
    if (centre)
        QCOMPARE(centreSpy.first().first().toString(), text);
    // Raised and added lines both end up in the bottom text, while types 2 and 7 must leave no
    // trace there.
    QCOMPARE(bottomText().contains(text), bottom + added > 0);
}

void tst_Application::linesFromWorkerThreadZero()
{
    QThread* shownOn = nullptr;
    // With app as the context object the lambda runs on the thread app lives in, even for a signal
    // emitted by a worker.
    QMetaObject::Connection watch = connect(app, &Application::addMsgBottom, app, [&shownOn] {
        shownOn = QThread::currentThread();
    });
    QMetaObject::invokeMethod(
        O_OThread::thread(0), [] { app->popUpMessage(1, QStringLiteral("from worker zero")); },
        Qt::QueuedConnection);
    KTRY_VERIFY_WITH_TIMEOUT(bottomText().contains(QStringLiteral("from worker zero")), TestSupport::hangLimitMs);
    QCOMPARE(shownOn, QCoreApplication::instance()->thread());
    // The lambda writes to a local variable, so the connection has to end before this function
    // does.
    disconnect(watch);
}

// A worker's line that comes after a line it left to the GUI thread (a
// table filled there, then the upload's closing line) is shown after it and
// stamped after it: the stamps of the message window never run backwards.
void tst_Application::workerLineStampedInItsPlace()
{
    QSignalSpy lines(app, &Application::addMsgBottom);
    QTime workerDone;
    // The GUI thread is held in the blocking call while the worker writes:
    // the line it posted runs only afterwards, as a busy GUI thread's would.
    O_OBlockingCall::run(O_OThread::thread(0), [&workerDone] {
        // Only posted here: it runs once the GUI thread is back in its event loop, although the
        // worker issued it before the line below.
        QMetaObject::invokeMethod(
            app, [] { app->popUpMessage(1, QStringLiteral("task filled")); }, Qt::QueuedConnection);
        app->popUpMessage(1, QStringLiteral("upload finished"));
        workerDone = QTime::currentTime();
    });
    // The clock moves on before the GUI thread gets to its line.
    while (QTime::currentTime() <= workerDone)
        QThread::yieldCurrentThread();
    // Had each line been stamped when popUpMessage was called, "upload finished" could read .100
    // and "task filled" .101, yet the latter is shown first. The order checked below therefore
    // holds only if the worker's line is stamped when its turn comes.
    KTRY_COMPARE(lines.count(), 2);
    const QString first = lines.at(0).at(0).toString();
    const QString second = lines.at(1).at(0).toString();
    QVERIFY2(first.endsWith(QStringLiteral("task filled")) && second.endsWith(QStringLiteral("upload finished")),
             qPrintable(first + QLatin1Char('|') + second));
    // Skips the opening bracket and takes twelve characters: "[13:04:05.600]    text" gives
    // 13:04:05.600.
    const auto stamp = [](const QString& line) {
        return QTime::fromString(line.mid(1, 12), QStringLiteral("hh:mm:ss.zzz"));
    };
    QVERIFY2(stamp(first).isValid() && stamp(first) <= stamp(second), qPrintable(first + QLatin1Char('|') + second));
}

// A reply or file name with markup is neither rendered nor made a link.
void tst_Application::linesShownAsWritten()
{
    // Holds a tag, a link and an entity that is already escaped; rendered as rich text, a&amp;b
    // would come back as a&b.
    const QString raw = QStringLiteral("<b>bold</b> <a href=\"http://127.0.0.1/\">link</a> a&amp;b");
    app->popUpMessage(1, raw);
    QVERIFY2(bottomText().contains(raw), qPrintable(bottomText()));
    QCOMPARE(app->bottomText->textFormat(), QQuickTextEdit::PlainText);
}

// autoBottom chooses by messageMode: at 0 the line goes out as a raising one and the mode becomes
// 1, at 1 it is appended. The spies count through the whole case, so the raising count goes from 1
// to 2 when the mode is set back to 0.
void tst_Application::messageModeCycle()
{
    QSignalSpy bottomSpy(app, &Application::popUpMsgBottom);
    QSignalSpy addSpy(app, &Application::addMsgBottom);

    // The user works in the main window: a raising line switches to appending.
    app->messageMode = 0;
    // Which window is active decides whether the mode changes, so activation must be complete
    // before the message is sent.
    QVERIFY(activate(app->mainWindow));
    app->popUpMessage(0, QStringLiteral("raise"));
    QCOMPARE(app->messageMode.load(), 1);
    QVERIFY(app->bottomWindow->isVisible());
    app->autoBottom(QStringLiteral("appended"));
    QCOMPARE(bottomSpy.count(), 1);
    QCOMPARE(addSpy.count(), 1);

    // A tool bar starts its next operation: its first line raises again.
    app->messageMode = 0;
    app->autoBottom(QStringLiteral("raise again"));
    QCOMPARE(bottomSpy.count(), 2);
    QCOMPARE(app->messageMode.load(), 1);

    // A raising line that finds the bottom window active keeps the mode.
    app->messageMode = 0;
    // The opposite of the first step: with the bottom window in front, the same kind of message
    // leaves the mode at 0.
    QVERIFY(activate(app->bottomWindow));
    app->popUpMessage(0, QStringLiteral("while active"));
    QCOMPARE(app->messageMode.load(), 0);
}

void tst_Application::bottomWindowPlace_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("place");
    const QRect main(0, 0, 1280, 720);
    // A width of 640 centred in 1280 gives x 320. Placed at y 720, the window ends at 864, which
    // fits into a screen height of 1024.
    QTest::newRow("room below: under the main window") << main << main << QRect(0, 0, 1280, 1024)
                                                        << QRect(320, 720, 640, 144);
    // The frame ends at 10 + 755 = 765, lower than the main window's own end at 760, so 765
    // counts; x is 10 + 320.
    QTest::newRow("room below: under the frame") << QRect(10, 40, 1280, 720) << QRect(5, 10, 1290, 755)
                                                  << QRect(0, 0, 1920, 1080) << QRect(330, 765, 640, 144);
    // Below, the window would end at 864, beyond the screen's 800. It moves up to 526 and ends at
    // 670, over the page and clear of the tabs.
    QTest::newRow("no room: over the page, above the tab bar") << main << main << QRect(0, 0, 1280, 800)
                                                               << QRect(320, 526, 640, 144);
    // Missing by 14 pixels is treated like missing by 64: the window is not pushed up just far
    // enough to fit, which would cover the tabs.
    QTest::newRow("a little short: above the tab bar") << main << main << QRect(0, 0, 1280, 850)
                                                       << QRect(320, 526, 640, 144);
    // The screen ends at 600, higher than the tab bar, and becomes the limit: 600 - 144 = 456.
    QTest::newRow("screen ends above the tab bar") << main << main << QRect(0, 0, 1280, 600)
                                                   << QRect(320, 456, 640, 144);
    // An empty screen rectangle sets no limit; taken as a height of zero, it would force the
    // window upwards.
    QTest::newRow("screen unknown: below") << main << main << QRect() << QRect(320, 720, 640, 144);
}

void tst_Application::bottomWindowPlace()
{
    QFETCH(QRect, main);
    QFETCH(QRect, frame);
    QFETCH(QRect, screen);
    QFETCH(QRect, place);
    // Uses y plus height because QRect::bottom() is one less, the last row inside the rectangle.
    const int tabBarTop = main.y() + main.height() - MainItem::tabBarHeight;
    const QRect placed = Application::bottomWindowPlace(main, frame, screen, tabBarTop);
    QCOMPARE(placed, place);
    // Holds for each row: the window lies wholly above the tab bar or wholly below the frame. At y
    // 526 its last row is 669.
    QVERIFY(placed.bottom() < tabBarTop || placed.top() > frame.bottom());
}

void tst_Application::bottomWindowPlaceAndTitle()
{
    const QRect main = app->mainWindow->geometry();
    QCOMPARE(main.size(), QSize(1280, 720));
    // Still the title from start-up. titleFollowsTheOpenFile later leaves a different one behind,
    // so this case has to run before it.
    QCOMPARE(app->mainWindow->title(), QStringLiteral("PLC编程软件"));
    const QRect bottom = app->bottomWindow->geometry();
    QCOMPARE(bottom.size(), QSize(640, 144));
    // Measured from the main window's left edge, since the platform may place that window
    // anywhere: (1280 - 640) / 2 = 320.
    QCOMPARE(bottom.x() - main.x(), 320);
    // Clicks meant for the tabs never land in the message window.
    QQuickItem* bar = app->mainItem->tabBar;
    KTRY_COMPARE(bar->height(), qreal(MainItem::tabBarHeight));
    // Scene coordinates start at the main window's corner, while geometry() uses screen
    // coordinates; the shift by that corner makes the two rectangles comparable. toAlignedRect
    // rounds outwards, so no part of the bar is lost.
    const QRect tabs = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).toAlignedRect().translated(
        main.topLeft());
    QCOMPARE(tabs.bottom(), main.bottom());
    QVERIFY2(!bottom.intersects(tabs), qPrintable(QStringLiteral("message window %1,%2 %3x%4 over the tab bar at y %5")
                                                     .arg(bottom.x()).arg(bottom.y()).arg(bottom.width())
                                                     .arg(bottom.height()).arg(tabs.y())));
    QCOMPARE(app->bottomWindow->title(), QStringLiteral("MessageOutput"));
}

void tst_Application::titleFollowsTheOpenFile()
{
    QtMyFile* files = QtMyFile::instance();
    // Only the name matters here; the case creates no file under this path.
    const QString path = home.documents() + QStringLiteral("/QtKorvane/a.txt");
    files->set_absoluteFileName(path);
    QCOMPARE(app->mainWindow->title(), path);
    // An empty name means that no file is open, and the title falls back to the program's name.
    files->set_absoluteFileName(QString());
    QCOMPARE(app->mainWindow->title(), QStringLiteral("MirKorvane"));
}

void tst_Application::fileDialogsFolderAndFilters()
{
    const struct {
        QFileDialog* dialog;
        QString filter;
    } dialogs[] = {{&app->programFileDialog, QStringLiteral("Text files (*.txt)")},
                   {&app->pageFileDialog, QStringLiteral("Qml files (*.qml)")},
                   {&app->scriptFileDialog, QStringLiteral("Header files (*.h)")}};
    for (const auto& entry : dialogs) {
        QCOMPARE(entry.dialog->directory().absolutePath(), QDir(home.desktop()).absolutePath());
        QCOMPARE(entry.dialog->nameFilters(), QStringList{entry.filter});
        QCOMPARE(entry.dialog->viewMode(), QFileDialog::List);
        // The dialogs are members of the application object. A parent would delete its children,
        // which must not happen to a member.
        QVERIFY(!entry.dialog->parent());
    }
}

void tst_Application::statusTextsReachTheBottomWindow_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("serial-port creator, from worker thread 0") << "serial";
    QTest::newRow("device factory") << "device";
    QTest::newRow("TCP factory") << "tcp";
    QTest::newRow("MQTT creator") << "mqtt";
    QTest::newRow("user data folder") << "files";
    QTest::newRow("settings store") << "sql";
    QTest::newRow("older port manager") << "older serial";
}

void tst_Application::statusTextsReachTheBottomWindow()
{
    QFETCH(QString, source);
    // Each row's text is its own although the bottom text accumulates: "status from older serial"
    // does not contain "status from serial".
    const QString text = QStringLiteral("status from ") + source;
    if (source == QLatin1String("serial")) {
        O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
        if (creator->thread() != O_OThread::i(0))
            creator->moveToThread(O_OThread::i(0));
        // Queued to the creator, so the signal is emitted on worker thread 0 and has to cross to
        // the GUI thread; the other sources emit on the test's thread.
        QMetaObject::invokeMethod(creator, [creator, text] { emit creator->message(text); }, Qt::QueuedConnection);
    } else if (source == QLatin1String("device")) {
        emit O_ODeviceCreator::instance()->message(text);
    } else if (source == QLatin1String("tcp")) {
        emit O_OTcpCreator::instance()->message(text);
    } else if (source == QLatin1String("mqtt")) {
        emit O_OMqtt2Creator::instance()->message(text);
    } else if (source == QLatin1String("older serial")) {
        emit O_OComCreator::instance()->message(text);
    } else if (source == QLatin1String("files")) {
        emit QtMyFile::instance()->message(text);
    } else {
        emit O_OMySql2::instance()->message(text);
    }
    KTRY_VERIFY_WITH_TIMEOUT(bottomText().contains(text), TestSupport::hangLimitMs);
}

void tst_Application::dialogHandlerRunsOncePerShowing()
{
    O_ODialog* dialog = app->centerDialog;
    O_OCenterWindow* centre = dialog->centerWindow;
    QVERIFY(centre);
    centre->set_names({QStringLiteral("Yes")});
    int calls = 0;
    // Connected once, before the first showing. The count has to read 1 after both rounds: closing
    // drops the handler, so whoever shows the dialog again must connect again.
    connect(centre, &O_OCenterWindow::clicked, app, [&calls] { ++calls; });

    for (int showing = 0; showing < 2; ++showing) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        KTRY_VERIFY(!centre->buttons.isEmpty());
        // Fetched anew in each round, so the case does not rely on a button from the earlier
        // showing.
        QQuickButton* button = centre->buttons.first();
        QSignalSpy closing(dialog, &QQuickWindow::closing);
        // Emitted directly, so the dialog has closed by the time this returns and the checks need
        // no wait.
        emit button->clicked();
        QCOMPARE(closing.count(), 1);
        QVERIFY(!dialog->isVisible());
        // Only the first showing's handler existed.
        QCOMPARE(calls, 1);
    }
}

void tst_Application::publishedToQml()
{
    QQmlComponent component(Ui::instance()->engine);
    component.setData("import QtQuick 2.15\nQtObject { property var all: [KV, TR, SP, DV, MQTT, TCP, SQL];"
                      "property bool plc: KV.plcUiVisible }",
                      QUrl());
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    const QVariantList all = object->property("all").toList();
    // Checked before the loop, which would pass on an empty list. A name unknown to the engine
    // makes the binding fail and the list stays unfilled.
    QCOMPARE(all.size(), 7);
    for (const QVariant& entry : all)
        QVERIFY(entry.value<QObject*>());
}

void tst_Application::messagePopupInsteadOfTheWindow()
{
    // The popup must not exist beforehand, or the checks below could pass without
    // createBottomDialog doing anything.
    QVERIFY(!app->bottomDialog);
    app->createBottomDialog();
    QVERIFY(app->bottomDialog);
    QVERIFY(app->bottomDialogText);
    QCOMPARE(app->bottomDialog->parentItem(), app->mainItem);
    app->popUpMessage(1, QStringLiteral("<i>in the popup</i>"));
    // The tags have to appear as typed in the popup too, as in linesShownAsWritten.
    QVERIFY(app->bottomDialogText->text().contains(QStringLiteral("<i>in the popup</i>")));
    KTRY_VERIFY(app->bottomDialog->isVisible());
    // An eighth of 1280 is 160 and six eighths are 960, so the popup ends at 1120 and leaves 160
    // free on the right as well. Dividing by 8.0 gives the floating-point type that x() and
    // width() return.
    QCOMPARE(app->bottomDialog->x(), 1280 / 8.0);
    QCOMPARE(app->bottomDialog->width(), 1280 * 6 / 8.0);
}

QTEST_MAIN(tst_Application)
#include "tst_application.moc"
