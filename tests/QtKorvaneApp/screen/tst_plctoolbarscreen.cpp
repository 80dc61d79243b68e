// The PLC tool bar as the user sees it, grabbed to PNGs under Xvfb: the work
// face with a controller on a serial port, and the monitoring face with the
// debug row, debugging on.
#include "../PlcPageRig.h"
#include "KTry.h"

#include "PlcSim.h"
#include "PtyPair.h"
#include "ScreenGrab.h"
#include "WindowRest.h"

#include <QGuiApplication>

#include <memory>

namespace {

// The face as shown once its last changes are drawn.
bool saveAtRest(QQuickWindow* window, const QString& name)
{
    return TestSupport::waitForFrame(window)
           && TestSupport::saveScreenImage(window->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR), name);
}

} // namespace

class tst_PlcToolBarScreen : public QObject
{
    Q_OBJECT

private slots:
    void workAndMonitoringFaces();
};

void tst_PlcToolBarScreen::workAndMonitoringFaces()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does)");
    PlcPageRig rig;
    rig.window->resize(1280, 800);
    rig.page->rootItem->setSize(rig.window->size());
    QVERIFY(QTest::qWaitForWindowExposed(rig.window));
    QVERIFY(rig.openProgram(QStringLiteral("screen67"), 67));

    PtyPair line;
    PlcSim sim;
    QVERIFY(sim.openSerial(line.pathB()));
    const QString port = line.pathA();
    // The creator opens a bound port when its scan lists it.
    rig.setPorts({port});
    QVERIFY(rig.choosePointPort(port));
    KTRY_VERIFY_WITH_TIMEOUT(rig.bar->button(O_OPLCToolBar::PLCRow, 1), 3000);
    QVERIFY(rig.click(O_OPLCToolBar::PLCRow, 1));
    KTRY_VERIFY2_WITH_TIMEOUT(rig.current(), qPrintable(rig.messages.join(QLatin1Char('\n'))), 10000);
    KTRY_VERIFY_WITH_TIMEOUT(rig.text(O_OPLCToolBar::EditRow, 7) != Tr::instance()->joined(Tr::instance()->close, QStringLiteral("COM")), 5000);

    QVERIFY(saveAtRest(rig.window, QStringLiteral("plctoolbar-work.png")));

    QVERIFY(rig.click(O_OPLCToolBar::PLCRow, 8));
    KTRY_VERIFY_WITH_TIMEOUT(rig.bar->monitorIsOpened, 3000);
    KTRY_VERIFY_WITH_TIMEOUT(rig.bar->button(O_OPLCToolBar::DebugRow, 0), 3000);
    QVERIFY(rig.click(O_OPLCToolBar::DebugRow, 0));
    KTRY_VERIFY_WITH_TIMEOUT(rig.bar->debugIsOpened, 5000);
    QVERIFY(saveAtRest(rig.window, QStringLiteral("plctoolbar-monitoring.png")));
    QVERIFY(rig.click(O_OPLCToolBar::PLCRow, 8));
    KTRY_VERIFY_WITH_TIMEOUT(!rig.bar->monitorIsOpened, 3000);
    sim.close();
}

QTEST_MAIN(tst_PlcToolBarScreen)
#include "tst_plctoolbarscreen.moc"
