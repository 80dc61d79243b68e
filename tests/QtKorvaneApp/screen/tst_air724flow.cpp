#include "KTry.h"
#include "PortListerReset.h"
#include "Air724Sim.h"
#include "Application.h"
#include "DialogAddFileTask.h"
#include "EventWait.h"
#include "FolderAir724.h"
#include "FolderItem.h"
#include "MainItem.h"
#include "MainPage.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724SwitchTask.h"
#include "O_OAir724ToolBar.h"
#include "O_OBlockingCall.h"
#include "O_OButtonTextImage.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OThread.h"
#include "PagePointDevice.h"
#include "PtyPair.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "ScreenCheck.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Tr.h"

#include <QInputMethodEvent>
#include <QQuickWindow>
#include <QSerialPort>
#include <QSignalSpy>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>
#include <QMutex>
#include <QStandardPaths>

namespace {

const QString imei = QStringLiteral("861234567890123");

// The screen as shown, saved under its name.
bool saveGrab(QQuickWindow* window, const QString& name)
{
    const QImage image = drawnGrab(window);
    if (image.isNull())
        return false;
    QDir().mkpath(QStringLiteral(KORVANE_SCREEN_DIR));
    return image.save(QDir(QStringLiteral(KORVANE_SCREEN_DIR)).filePath(name));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPoint centreOf(QQuickItem* item, qreal yPart = 0.5)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() * yPart)).toPoint();
}

} // namespace

// The Lua tab end to end as a user meets it, in the program as it starts, on
// a real X server: the script tree, a double-clicked script, a Chinese line
// typed into its editor, the module found on a serial port, built and
// downloaded; the bottom window tells each step, and the module holds the
// built Lua. Screens are grabbed on the way.
class tst_Air724Flow : public QObject
{
    Q_OBJECT
    TempDocuments home;
    QTemporaryDir work;
    QString startFolder;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<Air724Sim> module;
    QStringList listedPorts;
    QMutex listedMutex;

    QString bottomText() const;
    void pressTool(int row, int index);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void scriptToModule();
};

void tst_Air724Flow::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run)");
    if (QStandardPaths::findExecutable(QStringLiteral("lua5.3")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("lua5.3 and g++ are needed");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));

    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isOpen());
    // As slow as the wire, so that a download lasts long enough to be seen.
    pty->setPacing(true);
    module = std::make_unique<Air724Sim>(imei);
    QVERIFY(module->openSerial(pty->pathB()));
    listedPorts << pty->pathA();

    // The program's start-up, with the port lister given the pty.
    myQmlRegisterType();
    installTranslator(false);
    O_OThread::i(0)->start();
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    const QString script = QtMyFile::instance()->saveDirAir + QStringLiteral("/flow.h");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("print('start')\n");
    file.close();
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->setPortLister([this] {
        QMutexLocker lock(&listedMutex);
        QList<O_OSerialPortCreator::PortEntry> entries;
        for (const QString& name : qAsConst(listedPorts))
            entries.append({name, QString()});
        return entries;
    });
    creator->moveToThread(O_OThread::i(0));
    O_OBlockingCall::run(creator, [creator] { creator->init(); });
    myMain(nullptr);
    QVERIFY(app && app->mainWindow);
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow));
}

void tst_Air724Flow::cleanupTestCase()
{
    TestSupport::forgetPortLister();
    module.reset();
    pty.reset();
    QDir::setCurrent(startFolder);
}

QString tst_Air724Flow::bottomText() const
{
    return app->bottomText ? app->bottomText->text() : QString();
}

void tst_Air724Flow::pressTool(int row, int index)
{
    O_OAir724ToolBar* bar = O_OAir724::instance()->toolBar;
    WAIT_VERIFY(bar->button(row, index));
    O_OButtonTextImage* button = bar->button(row, index);
    WAIT_VERIFY(button->isVisible());
    QTest::mouseClick(app->mainWindow, Qt::LeftButton, Qt::NoModifier, centreOf(button, 0.3));
}

void tst_Air724Flow::scriptToModule()
{
    QQuickWindow* window = app->mainWindow;
    // The Lua tab, chosen on the tab bar.
    const int tab = app->mainItem->tabPages.indexOf(MainPage::Lua);
    QVERIFY(tab >= 0);
    app->mainItem->tabBar->setProperty("currentIndex", tab);
    WAIT_COMPARE(app->mainItem->stack->currentIndex, int(MainPage::Lua));
    O_OAir724* page = O_OAir724::instance();
    WAIT_VERIFY_WITHIN(page->folder && page->codeEditorAll, 3000);

    // The tree lists the script; a double click opens it in the editors.
    FolderItem* entry = nullptr;
    WAIT_VERIFY_WITHIN((entry = page->folder->sections.value(0).fileItems.value(0)) && entry->fileName
            && entry->fileName->text() == QStringLiteral("flow"),
        3000);
    QVERIFY(saveGrab(window, QStringLiteral("air724_tree.png")));
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(entry->root));
    WAIT_COMPARE_WITHIN(page->stackViewContent->currentIndex, 1, 2000);
    O_OAir724CodeEditor* editor = page->codeEditorAll->currentCodeEditor();
    QVERIFY(editor);
    WAIT_COMPARE(editor->textArea->text(), QStringLiteral("print('start')\n"));

    // A Chinese line typed where the script starts, through the input method
    // as a Chinese keyboard delivers it; a long text makes the download last.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
        editor->textArea->mapToScene(QPointF(editor->textArea->width() / 2, 8)).toPoint());
    WAIT_VERIFY(editor->textArea->hasActiveFocus());
    editor->textArea->setCursorPosition(0);
    const QString line = QStringLiteral("局部 温度 = 25\n局部 说明 = \"%1\"\n").arg(QString(6000, QLatin1Char('x')));
    QInputMethodEvent typed;
    typed.setCommitString(line);
    QCoreApplication::sendEvent(window, &typed);
    WAIT_VERIFY(editor->textArea->text().startsWith(QStringLiteral("局部 温度 = 25\n")));
    WAIT_COMPARE(O_OAir724SwitchTask::names(QStringLiteral("filePaths")).value(0), Tr::instance()->mainTask);
    QVERIFY(saveGrab(window, QStringLiteral("air724_editors.png")));

    // Detect Connection: the serial search finds the module on the pty.
    pressTool(O_OAir724ToolBar::Air724, 1);
    const QString portName = QSerialPort(pty->pathA()).portName();
    O_OAir724ToolBar* bar = page->toolBar;
    // The close-port button names the port once the module answered there.
    WAIT_COMPARE_WITHIN(
        bar->button(O_OAir724ToolBar::Edit, 7)->text->text(), Tr::instance()->joined(Tr::instance()->close, O_OTextFit::captionName(portName)), 10000);
    // Whole inside its button: the name ("pts/3") never split at its slash
    // onto a line of its own that runs past the button's edge.
    {
        O_OTextCenterAuto* caption = bar->button(O_OAir724ToolBar::Edit, 7)->text;
        KTRY_VERIFY2(!caption->truncated() && caption->contentWidth() <= caption->width() + 0.5
                             && caption->contentHeight() <= caption->height() + 0.5,
                     qPrintable(QStringLiteral("\"%1\" drawn %2x%3 in %4x%5")
                                        .arg(caption->text())
                                        .arg(caption->contentWidth())
                                        .arg(caption->contentHeight())
                                        .arg(caption->width())
                                        .arg(caption->height())));
        QVERIFY(saveGrab(window, QStringLiteral("air724_close_port.png")));
    }

    // Compile and Download: saved, built with g++, sent; the stop button
    // shows while the module takes it. The module holds its answer until the
    // button has been looked at: how long the download lasts is the
    // machine's pace.
    module->holdDownloads(true);
    pressTool(O_OAir724ToolBar::Air724, 3);
    WAIT_COMPARE_WITHIN(module->downloadsWaiting(), 1, 20000);
    QVERIFY(bar->downloading);
    WAIT_COMPARE(bar->button(O_OAir724ToolBar::Air724, 3)->image->source().fileName(), QStringLiteral("stop.png"));
    QVERIFY(saveGrab(window, QStringLiteral("air724_stop_download.png")));
    module->holdDownloads(false);
    WAIT_VERIFY_WITHIN(!bar->downloading, 30000);
    WAIT_COMPARE_WITHIN(module->downloadCount(), 1, 5000);

    // The messages reach the bottom window by their own queued hops, which
    // may land after the stop button went: wait for each, as a user reads them.
    const QString scriptPath = QtMyFile::instance()->saveDirAir + QStringLiteral("/flow.h");
    const QStringList expected{
        Tr::instance()->fileSavedText(scriptPath),
        QLatin1Char('[') + portName + QStringLiteral("]:Air724UG-1.0.5(") + imei + QStringLiteral(") Online"),
        QStringLiteral("Writing Task"),
        QStringLiteral("Download succeeded"),
    };
    for (const QString& line : expected)
        KTRY_VERIFY2_WITH_TIMEOUT(
            bottomText().contains(line), qPrintable(line + QStringLiteral(" missing in: ") + bottomText()), 5000);
    // What the module holds is the built Lua, the Chinese words named.
    const QByteArray built = readAll(QtMyFile::instance()->saveDirAir + QStringLiteral("/flow.lua"));
    QCOMPARE(module->lastScript().toUtf8(), built);
    QVERIFY(module->lastScript().contains(QStringLiteral("local temperature = 25")));
    QVERIFY(module->lastScript().contains(QStringLiteral("print('start')")));
    QVERIFY(readAll(scriptPath).startsWith("局部 温度 = 25\n"));

    // The device page, over the whole tab, and back.
    pressTool(O_OAir724ToolBar::Air724, 0);
    WAIT_COMPARE(page->stackView->currentItem, page->pagePointDevice);
    QVERIFY(saveGrab(window, QStringLiteral("air724_device_page.png")));
    page->stackView->pop();

    // The tree again, and its add dialog.
    qobject_cast<QQuickItemDelegate*>(bar->folderButton->background)->setChecked(true);
    WAIT_COMPARE(page->stackViewContent->currentIndex, 0);
    pressTool(O_OAir724ToolBar::FileAdd, 0);
    QQuickDialog* dialog = page->dialogAddFileTask->get_root();
    WAIT_VERIFY_WITHIN(dialog->isOpened(), 2000);
    QVERIFY(saveGrab(window, QStringLiteral("air724_add_dialog.png")));
    dialog->close();
}

QTEST_MAIN(tst_Air724Flow)
#include "tst_air724flow.moc"
