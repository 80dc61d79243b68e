/*
 * Puts the HC25 items into exposed windows, feeds them from simulators and saves what is drawn as
 * pictures. The tab case reads its page from an HTTP simulator, the AT case talks over a
 * pseudo-terminal pair to a simulator at the far end, and the last case starts its window through
 * the application root. The first two wait until a simulated answer shows in a field before they
 * grab, so the pictures hold filled forms. Documents folder, settings store and broker address are
 * shared and set up once, before the cases.
 */
#include <QTest>

#include <QQuickWindow>

#include <memory>
#include <QtQuick/private/qquickrectangle_p.h>

#include "Hc25AtSim.h"
#include "Hc25HttpSim.h"
#include "KTry.h"
#include "O_OBlockingCall.h"
#include "O_OItemDelegateText.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLineEdit.h"
#include "O_OLineEdit2.h"
#include "O_OMqttCloud.h"
#include "O_OMySql2.h"
#include "O_OSerialPortCreator.h"
#include "O_OTextCenterAuto.h"
#include "O_OThread.h"
#include "PtyPair.h"
#include "QmlRegisterType.h"
#include "ScreenGrab.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "WifiHC25.h"
#include "WifiHC25Device.h"
#include "WifiHC25Item.h"
#include "WifiHC25Setting.h"
#include "WindowRest.h"

// The HC25 screens under a real X server: the Wifi tab filled from a page and
// its success overlay, and the AT page after a Set run, saved as pictures.

namespace {

constexpr int screenWidth = 900;
constexpr int screenHeight = 560;

// The window as shown once its last changes (the fitted fonts) are drawn:
// saved, and drawn rather than one flat colour.
bool saveScreen(QQuickWindow& window, const QString& name)
{
    if (!TestSupport::waitForFrame(&window))
        return false;
    const QImage image = window.grabWindow();
    // The && keeps a flat picture off the disk: at least four distinct colours are needed before
    // the image is written.
    return TestSupport::distinctColours(image) > 3
           && TestSupport::saveScreenImage(image, QStringLiteral(KORVANE_SCREEN_DIR), name);
}

// Sends a real mouse event to the window, so whatever lies on top at that point receives it. An
// item of 100 by 40 at scene position (20, 10) is clicked at (70, 30).
void clickItem(QQuickWindow& window, QQuickItem* item)
{
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
}

} // namespace

class tst_WifiHC25Screens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wifiTabFilledAndItsSuccessOverlay();
    void atPageAfterARun();
    void hc25atRoot();

private:
    TempDocuments home;
};

void tst_WifiHC25Screens::initTestCase()
{
    // A skip raised here skips every case of the class, not only the set-up.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does)");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    O_OMqttCloud::setBroker(QStringLiteral("127.1.2.3"), 1884);
}

void tst_WifiHC25Screens::wifiTabFilledAndItsSuccessOverlay()
{
    // Declared before the window, so it is destroyed after it and the item never outlives its
    // server.
    Hc25HttpSim sim;
    QVERIFY(sim.listen());
    sim.setPage(Hc25HttpSim::modulePage("HC25-A1B2C3D4E5F6", "Office", {"Office", "Lab", "Workshop"}));
    // Set before the item is made, because the item fetches the page by itself, without a click.
    WifiHC25::setConfigAddress(QStringLiteral("127.0.0.1"), sim.port());

    QQuickWindow window;
    window.resize(screenWidth, screenHeight);
    window.setColor(Qt::white);
    auto* item = new WifiHC25Item(window.contentItem());
    item->setSize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KTRY_COMPARE(item->nameField->text(), QStringLiteral("Office"));
    item->passwordField->setText(QStringLiteral("12345678"));
    QVERIFY(saveScreen(window, QStringLiteral("wifihc25-tab.png")));

    clickItem(window, item->okButton);
    KTRY_VERIFY(item->overlay->isVisible());
    // Compared without waiting: the text must already be in place when the overlay becomes
    // visible.
    QCOMPARE(item->overlayText->text(), QStringLiteral("Set Success"));
    QVERIFY(saveScreen(window, QStringLiteral("wifihc25-tab-success.png")));
}

void tst_WifiHC25Screens::atPageAfterARun()
{
    PtyPair pair;
    QVERIFY2(pair.isOpen(), qPrintable(pair.errorString()));
    Hc25AtSim sim;
    QVERIFY2(sim.open(pair.pathB()), qPrintable(sim.errorString()));
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    // Qt lets an object be moved only from the thread it lives in, so this comes first; the
    // settings below then run on the new thread.
    creator->moveToThread(O_OThread::i(0));
    const QList<O_OSerialPortCreator::PortEntry> ports{{pair.pathA(), QStringLiteral("pseudo-terminal")}};
    // Blocks until the creator is set up. The lister names the pseudo-terminal alone, so serial
    // ports of the machine do not turn up in the page.
    O_OBlockingCall::run(O_OThread::thread(0), [creator, ports] {
        creator->setPortLister([ports] { return ports; });
        creator->setScanInterval(100);
        creator->init();
    });

    QQuickWindow window;
    window.resize(screenWidth, screenHeight);
    window.setColor(Qt::white);
    auto* page = new WifiHC25Setting(window.contentItem());
    page->setSize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KTRY_COMPARE(page->chosenPort, pair.pathA());
    page->nameField->setText(QStringLiteral("车间"));
    page->passwordField->setText(QStringLiteral("12345678"));
    clickItem(window, page->openButton);
    KTRY_COMPARE(page->macField->text(), QStringLiteral("wifiA1B2C3D4E5F6"));
    // The overlay is dismissed first, as it would otherwise take the click meant for the Set
    // button.
    clickItem(window, page->overlayOk);
    // Drops the commands of the opening step, so that the 13 counted below belong to the Set run
    // alone.
    sim.clearCommands();
    clickItem(window, page->setButton);
    KTRY_COMPARE_WITH_TIMEOUT(sim.commands().size(), 13, 5000);
    KTRY_COMPARE(page->overlayText->text(), QStringLiteral("Set; the module restarts!"));
    QVERIFY(saveScreen(window, QStringLiteral("wifihc25-at-done.png")));
    clickItem(window, page->overlayOk);
    KTRY_VERIFY(!page->overlay->isVisible());
    QVERIFY(saveScreen(window, QStringLiteral("wifihc25-at-page.png")));
    delete page;
    // The creator outlives this case. The blocking call ends before the pair is destroyed.
    O_OBlockingCall::run(
        O_OThread::thread(0), [creator, com = pair.pathA()] { creator->switchSerialPortFlag(com, QString(), 1); });
}

void tst_WifiHC25Screens::hc25atRoot()
{
    // The window "--app hc25at" runs instead of the main window.
    const AppRoot* root = findAppRoot(QStringLiteral("hc25at"));
    QVERIFY(root);
    std::unique_ptr<QObject> made(root->start(QStringList()));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    window->setColor(Qt::white);
    // No show() is called here: the root's start function has to show the window itself.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(saveScreen(*window, QStringLiteral("hc25at-root.png")));
}

QTEST_MAIN(tst_WifiHC25Screens)
#include "tst_wifihc25screens.moc"
