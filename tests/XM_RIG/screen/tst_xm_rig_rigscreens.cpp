// The rig window at 1280 × 720 against zone simulators on loopback (some
// zones missing): the overview with online and offline zones, a zone page
// and an enlarged channel, each grabbed to a picture. Texts fit their boxes.

#include "../RigTestSupport.h"
#include "KTry.h"
#include "O_OBlockingCall.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OButtonTextImage.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_ORadioButton.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OThread.h"
#include "RigZoneSim.h"
#include "WaitLimit.h"
#include "XM_RIG_AgingEquipment.h"
#include "XM_RIG_CenterTextImage.h"
#include "XM_RIG_CustomPlot.h"
#include "XM_RIG_CustomPlotHistory.h"
#include "XM_RIG_HistoryWindow.h"
#include "XM_RIG_NotificationWindow.h"
#include "XM_RIG_TableInfo.h"
#include "XM_RIG_UserWindow.h"

#include <QDir>
#include <QQuickWindow>
#include "TestSupport.h"
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QTest>
#include <qcustomplot.h>

#include <memory>
#include <vector>

namespace {
// Checks the rig window's look end to end: simulators on loopback feed one real rig, and each test
// moves it to a state, waits for the data, looks for texts too wide and saves a picture.
// initTestCase() starts the simulators, sets the rig's options and builds the window, and every
// later test works on that same rig. The tests therefore inherit what earlier ones left, such as
// the chosen zone, the view and the simulators' registers. Waits poll with a limit, since values
// come in over TCP while the event loop runs.
const bool platformChosen = [] {
    // Runs during static initialisation, before QTEST_MAIN builds the application that reads this
    // variable. Without a display the platform becomes offscreen, which initTestCase() then turns
    // into a skip.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

constexpr int waitMs = 15000;
const QList<int> missingZones{3, 9, 14};

// Returns the saved file's path, or an empty string when the folder cannot be made or the picture
// cannot be written.
QString savePicture(QQuickWindow& window, const QString& name)
{
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return QDir().mkpath(folder) && window.grabWindow().save(file) ? file : QString();
}

bool shown(const QQuickItem* item)
{
    // An item's opacity() is its own value only, so a fully transparent ancestor is found only by
    // walking up the parents.
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() == 0)
            return false;
    }
    return true;
}

// Shown texts wider than their box.
QStringList overflows(QQuickItem* root)
{
    QStringList faults;
    for (QQuickItem* child : root->childItems()) {
        // Skipping a hidden child leaves out its whole subtree as well.
        if (!shown(child))
            continue;
        if (auto text = qobject_cast<QQuickText*>(child)) {
            // Half a pixel is allowed for rounding: 100.4 in a box of 100 passes, 100.6 is a
            // fault.
            if (!text->text().isEmpty() && text->contentWidth() > text->width() + 0.5)
                faults << QStringLiteral("\"%1\" %2 wide in %3").arg(text->text()).arg(text->contentWidth()).arg(text->width());
        }
        faults << overflows(child);
    }
    return faults;
}

// Emits the button's signal directly, without a mouse event, so the button's position and size
// play no part. The argument has to be a QQuickAbstractButton.
void click(QObject* background)
{
    emit qobject_cast<QQuickAbstractButton*>(background)->clicked();
}
} // namespace

class tst_XM_RIG_RigScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<RigTest::WorkingFolder> folder;
    // Indexed by zone; a missing zone holds a null entry so that the later indexes still match.
    std::vector<std::unique_ptr<RigZoneSim>> sims;
    std::unique_ptr<QQuickWindow> window;
    XM_RIG_AgingEquipment* rig = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pictures_data();
    void pictures();
    void userWindow();
    void notificationWindow();
    void historyWindow();
};

void tst_XM_RIG_RigScreens::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
    // The rig's files lie under relative paths, so the temporary folder has to be current before
    // the rig is built.
    folder.reset(new RigTest::WorkingFolder);
    QVERIFY(folder->isValid());
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->moveToThread(O_OThread::i(0));
    QList<quint16> ports;
    for (int z = 0; z < 16; ++z) {
        sims.emplace_back(missingZones.contains(z) ? nullptr : new RigZoneSim);
        if (!sims.back()) {
            // A missing zone still gets a port, which keeps ports.at(zone) in step with the zone's
            // index.
            ports << TestSupport::refusedLoopbackPort();
            continue;
        }
        QVERIFY(sims.back()->listen());
        ports << sims.back()->port();
        // Becomes the 22.2V that pictures() waits for: 2216 hundredths are 22.16, shown with one
        // decimal.
        sims.back()->setZoneRegister(2, 2216);
        for (int c = 1; c <= 16; ++c) {
            // Spreads the statuses over 0 to 7. Zone 0, channel 1 gets (1 + 0) % 8 = 1, the value
            // pictures() waits for on the overview.
            sims.back()->setStatus(c, quint16((c + z) % 8));
            sims.back()->setValue32(c, 0, quint32(1200 + 37 * c));
            sims.back()->setValue32(c, 1, quint32(1900 + c));
            sims.back()->setValue32(c, 4, 2000);
            sims.back()->setValue32(c, 9, 93784000);
            sims.back()->setWorkMode(c, c == 3 ? 1 : 0);
        }
        sims.back()->startMovingCurrents(100, 3);
    }
    XM_RIG_AgingEquipment::Options& options = XM_RIG_AgingEquipment::options();
    // Captures the ports by value, because the rig may call this after initTestCase() has
    // returned.
    options.endpoint = [ports](int zone) { return qMakePair(QStringLiteral("127.0.0.1"), ports.at(zone)); };
    options.linkDelayMs = 10;
    options.reconnectMs = 500;
    // The enlarged channel's chart waits for a second point of the currents.
    XM_RIG_Device::currentsPollMs = 500;
    // Each zone's link rests less after a channel block: the zone page's
    // voltage read is not queued behind the first full reads for long.
    XM_RIG_Device::blockReadGapMs = 2;
    window.reset(new QQuickWindow);
    window->resize(1280, 720);
    window->setColor(Qt::white);
    rig = new XM_RIG_AgingEquipment(window->contentItem());
    rig->setSize(window->size());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // 16 zones less the 3 missing ones, with 16 channels each: 208 channels have to be counted
    // before any test starts.
    KTRY_COMPARE_WITH_TIMEOUT(rig->tableInfo->channel, 13 * 16, waitMs);
}

void tst_XM_RIG_RigScreens::cleanupTestCase()
{
    window.reset();
    O_OThread::quitAll();
}

// Zones count from 0, with 0 standing for the overview picture; enlarged counts channels from 1,
// with 0 for none.
void tst_XM_RIG_RigScreens::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("enlarged");
    QTest::newRow("overview with offline zones") << "rig_overview" << 0 << 0;
    QTest::newRow("zone page") << "rig_zone_page" << 2 << 0;
    QTest::newRow("enlarged channel") << "rig_enlarged_channel" << 2 << 3;
}

void tst_XM_RIG_RigScreens::pictures()
{
    QFETCH(QString, name);
    QFETCH(int, zone);
    QFETCH(int, enlarged);
    if (enlarged > 0) {
        // The charts take the zone's full refresh when they are shown.
        click(rig->switchViewButton->background);
        // The row before leaves the rig on zone 2, so passing through zone 0 makes the click below
        // a real change of zone.
        click(rig->zoneButtons.at(0)->background);
    }
    click(rig->zoneButtons.at(zone)->background);
    if (zone == 0) {
        // Needs the status set in initTestCase(); notificationWindow() later overwrites it with 4,
        // so this test has to run first.
        KTRY_COMPARE_WITH_TIMEOUT(rig->zoneImages.at(0).at(0)->currentStatus, 1, waitMs);
        // The strip at the foot as a failed download leaves it.
        rig->showMessage(XM_RIG_Device::unfinishedText(3, 1));
    }
    if (zone > 0)
        KTRY_COMPARE_WITH_TIMEOUT(rig->voltageLabel->text(), QStringLiteral("电压:22.2V"), waitMs);
    if (enlarged > 0) {
        click(rig->maximiseButtons.at(enlarged - 1)->background);
        // Channel 3 is button index 2 and stack index 4.
        QCOMPARE(rig->channelStack->currentIndex, enlarged + 1);
        // A second point of the polled currents to draw a line.
        KTRY_VERIFY_WITH_TIMEOUT(rig->charts.at(enlarged - 1)->customPlot->graph(0)->dataCount() >= 2, 20000);
        rig->charts.at(enlarged - 1)->replotStep();
    }
    // Layout may still be settling, so the check is repeated until no text overflows; the picture
    // is taken only after that.
    KTRY_VERIFY2_WITH_TIMEOUT(
        overflows(rig).isEmpty(), qPrintable(overflows(rig).join('\n')), TestSupport::hangLimitMs);
    QVERIFY(!savePicture(*window, name).isEmpty());
}

// The user window as the tool button opens it, on the change-password page.
void tst_XM_RIG_RigScreens::userWindow()
{
    click(rig->toolButtons.at(0)->background);
    // Read after the click and checked without a wait: the window has to exist as soon as the
    // button's signal returns.
    XM_RIG_UserWindow* users = rig->userWindow;
    QVERIFY(users);
    QVERIFY(QTest::qWaitForWindowExposed(users));
    emit users->changeButton->clicked(nullptr);
    KTRY_VERIFY2_WITH_TIMEOUT(overflows(users->contentItem()).isEmpty(),
                              qPrintable(overflows(users->contentItem()).join('\n')), 3000);
    QVERIFY(!savePicture(*users, QStringLiteral("rig_user_window")).isEmpty());
}

// The notification window with what the running rig recorded.
void tst_XM_RIG_RigScreens::notificationWindow()
{
    // Two changes in zones that have simulators: zone 0, channel 1 goes from status 1 to 4, and
    // zone 1, channel 2 from work mode 0 to 2. The rig has to poll them before they can be
    // recorded, hence the long wait below.
    sims[0]->setStatus(1, 4);
    sims[1]->setWorkMode(2, 2);
    KTRY_VERIFY_WITH_TIMEOUT(rig->notifications->list.size() >= 2, 40000);
    click(rig->toolButtons.at(2)->background);
    XM_RIG_NotificationWindow* notes = rig->notificationWindow;
    QVERIFY(notes);
    QVERIFY(QTest::qWaitForWindowExposed(notes));
    KTRY_VERIFY2_WITH_TIMEOUT(overflows(notes->contentItem()).isEmpty(),
                              qPrintable(overflows(notes->contentItem()).join('\n')), 3000);
    QVERIFY(!savePicture(*notes, QStringLiteral("rig_notification_window")).isEmpty());
}

// The history window on the day the running rig is recording, area 1.
void tst_XM_RIG_RigScreens::historyWindow()
{
    // The history object lives in its own thread, so the save is run there. The call blocks until
    // it is done, before the window opens.
    O_OBlockingCall::run(rig->history, [this] { rig->history->timeSave(); });
    click(rig->toolButtons.at(3)->background);
    XM_RIG_HistoryWindow* days = rig->historyWindow;
    QVERIFY(days);
    QVERIFY(QTest::qWaitForWindowExposed(days));
    QVERIFY(!historyModel.isEmpty());
    days->selectDay(historyModel.last());
    // The chosen day's points may arrive after selectDay() returns, so the picture waits for the
    // first chart to have data.
    KTRY_VERIFY_WITH_TIMEOUT(days->charts.at(0)->customPlot->graph(0)->dataCount() > 0, waitMs);
    KTRY_VERIFY2_WITH_TIMEOUT(overflows(days->contentItem()).isEmpty(),
                              qPrintable(overflows(days->contentItem()).join('\n')), 3000);
    QVERIFY(!savePicture(*days, QStringLiteral("rig_history_window")).isEmpty());
}

QTEST_MAIN(tst_XM_RIG_RigScreens)
#include "tst_xm_rig_rigscreens.moc"
