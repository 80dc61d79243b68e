#include "Air724Sim.h"
#include "Application.h"
#include "EventWait.h"
#include "FolderAir724.h"
#include "KTry.h"
#include "ListedPorts.h"
#include "LuaTabStart.h"
#include "MainItem.h"
#include "MainPage.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724Device.h"
#include "O_OAir724ToolBar.h"
#include "O_OBlockingCall.h"
#include "O_OButtonTextImage.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceAir724.h"
#include "O_OLayout.h"
#include "O_OLineEdit.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OThread.h"
#include "PagePointDevice.h"
#include "PtyPair.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadCall.h"
#include "Tr.h"
#include "WaitLimit.h"

#include <QQuickWindow>
#include <QScopeGuard>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

#include <atomic>
#include <memory>
#include <utility>

namespace {

using TestSupport::inThreadOf;
using Row = O_OAir724ToolBar::Row;

constexpr int detectButton = 1;
constexpr int downloadButton = O_OAir724ToolBar::DownloadButton;
const QString imei = QStringLiteral("861234567890123");
const QString notSent = QStringLiteral("The script was not sent");
const QString notConnected = QStringLiteral("No module is connected");
const QString downloaded = QStringLiteral("Download succeeded");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The name a port goes by once opened: "/dev/" is not part of it.
QString shownName(const QString& path)
{
    return QSerialPort(path).portName();
}

} // namespace

// The Lua tab's module buttons pressed while no module is online: the press
// seeks the module and then does what it says, or says in one line that it
// did not and why; a port typed on the device page is opened by that name
// or refused with the reason. The real page, tool bar and controller, with
// the module simulator behind pseudo-terminals that no port list shows.
class tst_Air724FirstPress : public QObject
{
    Q_OBJECT
    TempDocuments home;
    QTemporaryDir work;
    QString startFolder;
    QQuickWindow* window = nullptr;
    O_OAir724* page = nullptr;
    O_OAir724Device* device = nullptr;
    QStringList lines;
    TestSupport::ListedPorts listed;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<Air724Sim> module;

    void press(int index);
    void openScript(const QString& name, const QByteArray& text);
    QStringList linesSince(int from, const QString& part) const;
    bool waitForLine(const QString& part, int from);
    // Waits for the line that says `said`, then checks that it came once.
    void saidOnce(const QString& said, int from, QString* line);
    // Every step the press started has run: the controller's queue, then
    // what it sent back to this thread.
    void settle();
    bool moduleOnline();
    void plugModule();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nothingListed_data();
    void nothingListed();
    void noModuleAnswers_data();
    void noModuleAnswers();
    void firstPressDownloads();
    void firstPressDetectsAfterReplug();
    void downloadWhileTheModuleAnswers();
    void typedPort_data();
    void typedPort();
    void deviceListPointsToTheTypedPort();
};

void tst_Air724FirstPress::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lua5.3")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("the module simulator needs lua5.3 and openssl, the build g++");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QVERIFY(work.isValid());
    startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    listed.start();
    TestSupport::startOnLuaTab(window, page);
    if (QTest::currentTestFailed())
        return;
    device = page->device;
    connect(device, &O_OAir724Device::message, this, [this](const QString& line) { lines << line; });
    // The search's pace is its spacing: a tenth of a second serves a test.
    O_OBlockingCall::run(device, [this] { device->searchStep = 50; });
    openScript(QStringLiteral("press"), "局部 温度 = 7\nprint(温度)\n");
}

void tst_Air724FirstPress::cleanupTestCase()
{
    module.reset();
    pty.reset();
    QDir::setCurrent(startFolder);
}

void tst_Air724FirstPress::press(int index)
{
    O_OAir724ToolBar* bar = page->toolBar;
    if (!bar->button(Row::Air724, index))
        bar->listView(Row::Air724)->positionViewAtIndex(index, QQuickItemView::Contain);
    // The row makes its buttons once it is laid out.
    KTRY_VERIFY(bar->button(Row::Air724, index));
    O_OButtonTextImage* target = bar->button(Row::Air724, index);
    QVERIFY2(target->isVisible(), "the module row is hidden");
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 3)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
}

void tst_Air724FirstPress::openScript(const QString& name, const QByteArray& text)
{
    QVERIFY(writeFile(QtMyFile::instance()->saveDirAir + QLatin1Char('/') + name + QStringLiteral(".h"), text));
    QVERIFY(page->folder->openScript(name));
    qobject_cast<QQuickItemDelegate*>(page->toolBar->folderButton->background)->setChecked(false);
    KTRY_VERIFY(page->toolBar->editGroup->isVisible());
}

QStringList tst_Air724FirstPress::linesSince(int from, const QString& part) const
{
    return lines.mid(from).filter(part);
}

bool tst_Air724FirstPress::waitForLine(const QString& part, int from)
{
    if (TestSupport::waitFor([&] { return !linesSince(from, part).isEmpty(); }, TestSupport::hangLimitMs))
        return true;
    qWarning() << "waited for" << part << "got" << lines.mid(from);
    return false;
}

void tst_Air724FirstPress::saidOnce(const QString& said, int from, QString* line)
{
    QVERIFY(waitForLine(said, from));
    settle();
    const QStringList told = linesSince(from, said);
    QCOMPARE(told.size(), 1);
    *line = told.first();
}

void tst_Air724FirstPress::settle()
{
    inThreadOf(device, [] {});
    QCoreApplication::processEvents();
}

bool tst_Air724FirstPress::moduleOnline()
{
    return inThreadOf(device, [this] {
        O_ODeviceAir724* driver = device->deviceAir724;
        return driver && driver->isOnline && driver->comAdminPlus;
    });
}

void tst_Air724FirstPress::plugModule()
{
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isOpen());
    module = std::make_unique<Air724Sim>(imei);
    QVERIFY(module->openSerial(pty->pathB()));
}

void tst_Air724FirstPress::nothingListed_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("said");
    QTest::newRow("compile download") << downloadButton << notSent;
    QTest::newRow("detect connection") << detectButton << notConnected;
}

// No serial port at all: said at once, with where a module on a cable is
// reached.
void tst_Air724FirstPress::nothingListed()
{
    QFETCH(int, button);
    QFETCH(QString, said);
    listed.set({});
    const int from = lines.size();
    press(button);
    QString told;
    saidOnce(said, from, &told);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(told.contains(QStringLiteral("no serial port is listed")), qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("Point Serial Port")), qPrintable(told));
    QCOMPARE(inThreadOf(device, [this] { return device->downloadRequested; }), false);
}

void tst_Air724FirstPress::noModuleAnswers_data()
{
    nothingListed_data();
}

// A port that is listed but silent: the search ends with it, and the press
// says so once, naming the port; nothing is left to go out later.
void tst_Air724FirstPress::noModuleAnswers()
{
    QFETCH(int, button);
    QFETCH(QString, said);
    PtyPair silent;
    QVERIFY(silent.isOpen());
    listed.set({silent.pathA()});
    // Nothing ever answers here: the probe's wait is waited out whole, at a
    // test's length.
    const int probeTimeout = inThreadOf(device, [this] { return std::exchange(device->searchProbeTimeout, 100); });
    const auto restore = qScopeGuard([this, probeTimeout] {
        inThreadOf(device, [this, probeTimeout] { device->searchProbeTimeout = probeTimeout; });
    });
    const int from = lines.size();
    press(button);
    QString told;
    saidOnce(said, from, &told);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(told.contains(QStringLiteral("no module answered on ") + silent.pathA()), qPrintable(told));
    QVERIFY(!moduleOnline());
    if (button == downloadButton) {
        // The build ran all the same; its download was dropped, not held.
        QVERIFY(waitForLine(QStringLiteral("Compile succeeded"), from));
        settle();
        QCOMPARE(inThreadOf(device, [this] { return device->downloadRequested; }), false);
    }
    listed.set({});
}

// The first press with no module online: the search finds the module, and
// the script built meanwhile goes to it, once.
void tst_Air724FirstPress::firstPressDownloads()
{
    plugModule();
    listed.set({pty->pathA()});
    QVERIFY(!moduleOnline());
    const int from = lines.size();
    press(downloadButton);
    QVERIFY(waitForLine(downloaded, from));
    WAIT_VERIFY_WITHIN(!page->toolBar->downloading, TestSupport::hangLimitMs);
    settle();
    QCOMPARE(module->downloadCount(), 1);
    QCOMPARE(linesSince(from, downloaded).size(), 1);
    QVERIFY(linesSince(from, notSent).isEmpty());
    QVERIFY2(module->lastScript().contains(QStringLiteral("local temperature = 7")), qPrintable(module->lastScript()));
}

// The module unplugged and another one on a new port: the driver of the
// lost port serves no press; Detect Connection seeks the module and asks it.
void tst_Air724FirstPress::firstPressDetectsAfterReplug()
{
    QVERIFY(module);
    module.reset();
    pty.reset();
    WAIT_VERIFY_WITHIN(!moduleOnline(), TestSupport::hangLimitMs);
    plugModule();
    listed.set({pty->pathA()});
    const int from = lines.size();
    press(detectButton);
    const QString online = QLatin1Char('[') + shownName(pty->pathA()) + QStringLiteral("]:Air724UG-1.0.5(") + imei
                           + QStringLiteral(") Online");
    QVERIFY(waitForLine(online, from));
    QVERIFY(linesSince(from, notConnected).isEmpty());
}

// Compile Download pressed while the module still answers Detect
// Connection: the port stays open under that answer, which the download
// follows, once. Reopened, the port lost the answer, and the download's
// query, taken for the one still queued, waited for it until it timed out.
void tst_Air724FirstPress::downloadWhileTheModuleAnswers()
{
    QVERIFY(moduleOnline());
    O_ODeviceAir724* driver = inThreadOf(device, [this] { return device->deviceAir724; });
    QSerialPort* port
        = inThreadOf(driver, [driver] { return qobject_cast<QSerialPort*>(driver->comAdminPlus->transport); });
    QVERIFY(port);
    // The answer is held for as long as the build takes: no time-out of
    // the driver's own may end the query meanwhile.
    const int queryTimeout = inThreadOf(driver, [driver] {
        const int kept = driver->queryTimeout;
        driver->queryTimeout = 2 * TestSupport::hangLimitMs;
        return kept;
    });
    std::atomic<int> closes{0};
    QMetaObject::Connection watch;
    module->holdQueries(true);
    const auto restore = qScopeGuard([&] {
        disconnect(watch);
        module->holdQueries(false);
        inThreadOf(driver, [driver, queryTimeout] { driver->queryTimeout = queryTimeout; });
    });
    const int from = lines.size();
    const int downloads = module->downloadCount();
    press(detectButton);
    WAIT_VERIFY_WITHIN(module->queriesWaiting() == 1, TestSupport::hangLimitMs);
    // From here the port carries the query; closes counted in its thread.
    watch = connect(port, &QSerialPort::aboutToClose, port, [&closes] { ++closes; });
    press(downloadButton);
    // Built, and its download handed to the driver behind the query.
    WAIT_VERIFY_WITHIN(inThreadOf(driver, [driver] { return driver->pendingName; }) == O_ODevice::CompileDownload,
                       TestSupport::hangLimitMs);
    module->holdQueries(false);
    QVERIFY(waitForLine(downloaded, from));
    WAIT_VERIFY_WITHIN(!page->toolBar->downloading, TestSupport::hangLimitMs);
    settle();
    QCOMPARE(closes.load(), 0);
    QCOMPARE(module->downloadCount(), downloads + 1);
    QCOMPARE(linesSince(from, downloaded).size(), 1);
    QVERIFY(linesSince(from, QStringLiteral("did not answer")).isEmpty());
}

void tst_Air724FirstPress::typedPort_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("button");
    QTest::newRow("a pseudo-terminal's path, detect") << true << detectButton;
    QTest::newRow("a path to nothing, detect") << false << detectButton;
    QTest::newRow("a path to nothing, compile download") << false << downloadButton;
    // After the refusal: the right path typed again is opened again.
    QTest::newRow("a pseudo-terminal's path, compile download") << true << downloadButton;
}

// "Point Serial Port" on the device page with a path typed: no port list
// shows it, and the press opens it by that name or says why it cannot.
void tst_Air724FirstPress::typedPort()
{
    QFETCH(bool, exists);
    QFETCH(int, button);
    PagePointDevice* devicePage = page->pagePointDevice;
    auto* pointSerial = qobject_cast<QQuickAbstractButton*>(devicePage->pointSerialButton);
    QVERIFY(pointSerial);
    pointSerial->setChecked(true);
    listed.set({});
    if (exists) {
        plugModule();
    } else {
        // The module of an earlier row unplugged: the port scan opens again
        // a port a page held by its name, and a module still there would
        // take the press that this row sends to a path to nothing.
        module.reset();
        pty.reset();
    }
    const QString path = exists ? pty->pathA() : work.filePath(QStringLiteral("ttyGone"));
    devicePage->portInput->setText(path);
    const int from = lines.size();
    const int downloads = module ? module->downloadCount() : 0;
    press(button);
    if (!exists) {
        const QString said = button == downloadButton ? notSent : notConnected;
        QString told;
        saidOnce(said, from, &told);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(told, said + QStringLiteral(": ") + path + QStringLiteral(": No such file or directory"));
        return;
    }
    if (button == detectButton) {
        QVERIFY(waitForLine(QLatin1Char('[') + shownName(path) + QStringLiteral("]:Air724UG-1.0.5(") + imei, from));
    } else {
        QVERIFY(waitForLine(downloaded, from));
        WAIT_VERIFY_WITHIN(!page->toolBar->downloading, TestSupport::hangLimitMs);
        settle();
        QCOMPARE(module->downloadCount(), downloads + 1);
    }
    QCOMPARE(inThreadOf(device, [this] { return device->deviceAir724->communicationMode; }),
             int(O_ODevice::SerialPortPoint));
    QVERIFY(linesSince(from, notConnected).isEmpty() && linesSince(from, notSent).isEmpty());
}

// The device list holds the device centre's modules: the Lua tab's page
// says where a module on a cable is chosen, and the line fits its box.
void tst_Air724FirstPress::deviceListPointsToTheTypedPort()
{
    PagePointDevice* devicePage = page->pagePointDevice;
    page->stackView->push(devicePage);
    O_OTextCenterAuto* hint = devicePage->hintLine;
    QVERIFY(hint);
    QCOMPARE(hint->text(), QStringLiteral("A module on a cable is not in this list: choose Point Serial Port and type "
                                          "its port name"));
    KTRY_VERIFY(hint->isVisible() && hint->width() > 0);
    KTRY_VERIFY2(hint->contentWidth() <= hint->width() && hint->contentHeight() <= hint->height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(hint->contentWidth())
                                .arg(hint->contentHeight())
                                .arg(hint->width())
                                .arg(hint->height())));
    // Between the settings row and the list, overlapping neither.
    const QRectF line = hint->mapRectToScene(hint->boundingRect());
    const QRectF list = devicePage->listView->mapRectToScene(devicePage->listView->boundingRect());
    const QRectF radio = devicePage->pointSerialButton->mapRectToScene(devicePage->pointSerialButton->boundingRect());
    QVERIFY(line.top() >= radio.bottom() - 0.5);
    QVERIFY(list.top() >= line.bottom() - 0.5);
    page->stackView->pop();
}

QTEST_MAIN(tst_Air724FirstPress)
#include "tst_air724firstpress.moc"
