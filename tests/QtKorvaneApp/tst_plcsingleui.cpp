// The register monitor page through the real QML engine with the shell's
// context properties, a device front of the device factory on a pty and the
// controller simulator: which tab polls what and how often, the settings
// views pausing their panels, notes entered and shown, the switch and task
// buttons' writes, and the page's content going with its visibility.
#include "../O_OPLC/O_OPLCControlMonitor/PanelRig.h"
#include "EventWait.h"
#include "FastAnimations.h"
#include "MonitorPageRig.h"
#include "O_OBlockingCall.h"
#include "O_ODevicePLCPlus.h"
#include "O_OKeyValueModel.h"
#include "O_OLineEdit.h"
#include "O_OMySql2.h"
#include "O_OPLCMonitor.h"
#include "O_OPLCSettingNote.h"
#include "O_OPLCSettingNoteItem.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "PolishWait.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadFlush.h"
#include "Tr.h"
#include "Ui.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <QtGui/qtestsupport_gui.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>
#include <QTest>
#include <QPointer>
#include <QSignalSpy>
#include <algorithm>

namespace {

using namespace monitorpage;

// A wait on the link and the page, bounded far above their pace: a busy
// machine may be slow, and a wait that is met ends at once.
constexpr int linkWaitMs = 15000;
constexpr int defaultWait = 5000;
// The switch and task panels read the controller this often where a case
// waits for their reads but does not look at their pace.
constexpr int quickPanelPollMs = 30;

QQuickItem* findByText(QQuickItem* root, const QString& type, const QString& name)
{
    const QList<QQuickItem*> items = allItems(root);
    for (QQuickItem* item : items) {
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(type)
            && item->property("name").toString() == name)
            return item;
    }
    return nullptr;
}

QQuickItem* firstItem(QQuickItem* root, const char* type)
{
    const QList<QQuickItem*> items = allItems(root);
    for (QQuickItem* item : items) {
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(type)))
            return item;
    }
    return nullptr;
}

} // namespace

class tst_PLCSingleUi : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void taskTabPollsTasksAndMappingOnly();
    void pollCadence_data();
    void pollCadence();
    void settingsViewPausesItsPanel_data();
    void settingsViewPausesItsPanel();
    void timerNoteEnteredInItsNotesView();
    void notesOnTheButtons();
    void buttonCaptionsAtThePageSize_data();
    void buttonCaptionsAtThePageSize();
    void tabBarsOfTheTwoHalves();
    void switchButtonsWrite();
    void fullClickOnX10_data();
    void fullClickOnX10();
    void taskButtonStartsATask();
    void hiddenPageStopsPolling();
    void plcPageMonitorsItsDriver();

private:
    QQuickItem* openPage(int tab, int panelPollMs = quickPanelPollMs);
    bool setPanelPoll(int ms);
    QQuickItem* button(const QString& panelType, const QString& name);
    QQuickItem* taskButton(int task);
    void click(QQuickItem* item);
    void pressHeaderButton(int tab, const QString& text);

    QQmlEngine* engine = nullptr;
    O_OKeyValueModel* store = nullptr;
    std::unique_ptr<SimEnd> sim;
    std::unique_ptr<WorkerDevice> dev;
    std::unique_ptr<QQuickWindow> window;
    QPointer<QQuickItem> page;
};

void tst_PLCSingleUi::initTestCase()
{
    QVERIFY(home.isValid());
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    store = O_OMySql2::instance()->keyValue;
    QVERIFY(store);
    installTranslator(false);
    myQmlRegisterType();
    engine = new QQmlEngine(this);
    engine->addImportPath(QStringLiteral("qrc:/"));
    engine->rootContext()->setContextProperty(QStringLiteral("DV"), O_ODeviceCreator::instance());
    engine->rootContext()->setContextProperty(QStringLiteral("SQL"), O_OMySql2::instance());
    engine->rootContext()->setContextProperty(QStringLiteral("TR"), Tr::instance());
    delete Ui::instance()->create(QByteArray("import QtQuick 2.15\nItem {}"), QUrl());
    // A note typed in a notes view is stored this long after the last key,
    // not the program's 2 s.
    O_OPLCRegisterPanel::setWriteDelayMs(50);
    // The register panels poll forty times a second, not once: the page's
    // reads all come round within a wait.
    O_OPLCRegisterPanel::setPollIntervalMs(25);
    // The settings views slide in and out, the tabs slide into place: the
    // cases wait for where the transitions end, never for their length.
    TestSupport::speedUpAnimations();
    sim = std::make_unique<SimEnd>();
    QVERIFY(sim->open());
    dev = std::make_unique<WorkerDevice>();
    QVERIFY(dev->openSerial(sim->pty.pathA()));
}

void tst_PLCSingleUi::init()
{
    sim->sim.loadRegisterImage();
    sim->sim.clearFrames();
    // One window for every case: each case's page goes with the case, the
    // window holds nothing else.
    if (!window) {
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 800);
        window->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_PLCSingleUi::cleanup()
{
    delete page;
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), linkWaitMs);
    sim->sim.setSilent(0);
    sim->sim.setReplyDelay(0, 0);
    sim->sim.releaseReplies();
}

void tst_PLCSingleUi::cleanupTestCase()
{
    window.reset();
    dev.reset();
    O_OThread::quitAll();
}

// The page on tab, its switch and task panels polling every panelPollMs
// (0: at the program's pace).
QQuickItem* tst_PLCSingleUi::openPage(int tab, int panelPollMs)
{
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/PLC_SingleUi.qml")));
    QObject* object = component.beginCreate(engine->rootContext());
    if (!object) {
        qWarning() << component.errorString();
        return nullptr;
    }
    page = qobject_cast<QQuickItem*>(object);
    page->setProperty("swipeViewCurrentIndex", tab);
    page->setProperty("serialNumber", QStringLiteral("123"));
    page->setProperty("dv", QVariant::fromValue<QObject*>(dev->front));
    page->setParentItem(window->contentItem());
    page->setSize(QSizeF(1280, 800));
    component.completeCreate();
    if (panelPollMs > 0 && !setPanelPoll(panelPollMs))
        return nullptr;
    return page;
}

// The page's switch and task panels poll every ms from now on.
bool tst_PLCSingleUi::setPanelPoll(int ms)
{
    for (const char* type : {"PLC_SwitchOutput", "PLC_SwitchInput", "PLC_TaskControl"}) {
        const QList<QQuickItem*> panels = itemsOfType(page, type);
        if (panels.size() != 1) {
            qWarning("%d panels of type %s", int(panels.size()), type);
            return false;
        }
        panels.first()->setProperty("pollIntervalMs", ms);
    }
    return true;
}

QQuickItem* tst_PLCSingleUi::button(const QString& panelType, const QString& name)
{
    Q_UNUSED(panelType);
    return findByText(page, QStringLiteral("Button"), name);
}

QQuickItem* tst_PLCSingleUi::taskButton(int task)
{
    for (QQuickItem* item : allItems(page)) {
        if (item->property("task").isValid() && item->property("task").toInt() == task)
            return item;
    }
    return nullptr;
}

void tst_PLCSingleUi::click(QQuickItem* item)
{
    // The layouts settle at the next frame and the swipe view slides: the
    // button may still move.
    QVERIFY(TestSupport::waitForPlaced(item));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// A click on the header button of tab showing text ("⋮" opens the settings
// view, "<" goes back), once the swipe view has slid the tab into place.
void tst_PLCSingleUi::pressHeaderButton(int tab, const QString& text)
{
    QQuickItem* frame = nullptr;
    WAIT_VERIFY_WITHIN((frame = tabFrame(page, tab)), defaultWait);
    WAIT_VERIFY_WITHIN(qAbs(frame->mapToScene(QPointF()).x()) < 1, defaultWait);
    auto* header = frame->property("header").value<QQuickItem*>();
    QVERIFY(header);
    QQuickItem* wanted = nullptr;
    for (QQuickItem* item : allItems(header)) {
        auto* b = qobject_cast<QQuickAbstractButton*>(item);
        if (b && b->text() == text)
            wanted = b;
    }
    QVERIFY2(wanted, qPrintable(text));
    click(wanted);
}

void tst_PLCSingleUi::taskTabPollsTasksAndMappingOnly()
{
    QVERIFY(openPage(1));
    WAIT_COMPARE_WITHIN(readsIn(sim->sim), taskTabReads(), linkWaitMs);

    // To Cval: the task and mapping bindings end, Cval's begins.
    QQuickSwipeView* swipe = swipeOf(page);
    QVERIFY(swipe);
    swipe->setCurrentIndex(7);
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"Cval"}, defaultWait);
    // A task poll already on the line when the tab changed may still arrive:
    // count from after Cval's first poll (the link answers one at a time).
    sim->sim.clearFrames();
    WAIT_VERIFY_WITHIN(readsIn(sim->sim).contains(cvalRead()), linkWaitMs);
    sim->sim.clearFrames();
    WAIT_VERIFY_WITHIN(!readsIn(sim->sim).isEmpty(), linkWaitMs);
    QCOMPARE(readsIn(sim->sim), QSet<QString>{cvalRead()});
    // The mapping page stays built.
    QVERIFY(tabFrame(page, 5));
    // No swipe on the analog tab.
    swipe->setCurrentIndex(2);
    QVERIFY(!swipe->isInteractive());
    swipe->setCurrentIndex(3);
    QVERIFY(swipe->isInteractive());
}

void tst_PLCSingleUi::pollCadence_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QSet<QString>>("group");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("quickMs");
    // The switch panels' five reads share the 300 ms group.
    QTest::newRow("switch tab, 300 ms") << 0 << switchTabNotes() << switchTabReads() << 300 << 30;
    QTest::newRow("task tab, 350 ms") << 1 << QStringList{QStringLiteral("程序控制启停")}
                                      << QSet<QString>{hexFrame("010300640041")} << 350 << 35;
}

// The cadence is read off the link's own timers: the tab's bindings sit in
// the polling group of its interval, alone, and that group's reads go on
// reaching the controller. Timing the frames would measure the machine's
// load as much as the page.
void tst_PLCSingleUi::pollCadence()
{
    QFETCH(int, tab);
    QFETCH(QStringList, notes);
    QFETCH(QSet<QString>, group);
    QFETCH(int, intervalMs);
    QFETCH(int, quickMs);
    const auto polledEvery = [this](int interval) {
        QStringList found;
        inThreadOf(dev->device, [&] {
            if (!dev->link)
                return;
            for (const O_OComAdminPlus::LoopData* loop : qAsConst(dev->link->groups())) {
                if (loop->timer->interval() != interval || !loop->timer->isActive())
                    continue;
                for (const O_OSender* sender : loop->loopSenders) {
                    if (sender->device == dev->device)
                        found << sender->variant.toList().value(1).toString();
                }
            }
        });
        found.sort();
        return found;
    };
    QStringList expected = notes;
    expected.sort();
    QVERIFY(openPage(tab, 0));
    WAIT_COMPARE_WITHIN(polledEvery(intervalMs), expected, linkWaitMs);
    // The group sends one read per tick, so a round of the switch tab's five
    // reads takes 1.5 s at the program's pace. The pace is the group's timer,
    // read above; the rounds are watched at a tenth of it, the panels moved to
    // that group as a change of their interval moves them.
    QVERIFY(setPanelPoll(quickMs));
    WAIT_COMPARE_WITHIN(polledEvery(quickMs), expected, linkWaitMs);
    QVERIFY(polledEvery(intervalMs).isEmpty());
    // Every read of the group comes again, its first (made as the binding
    // is) not counted.
    sim->sim.clearFrames();
    WAIT_VERIFY_WITHIN(readsIn(sim->sim).contains(group), linkWaitMs);
    sim->sim.clearFrames();
    WAIT_VERIFY_WITHIN(readsIn(sim->sim).contains(group), linkWaitMs);
}

void tst_PLCSingleUi::settingsViewPausesItsPanel_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("paused");
    QTest::addColumn<int>("noteRows");
    QTest::newRow("switches, two notes views") << 0 << switchTabNotes() << QStringList() << 32;
    // The mapping panel belongs to tab 5: the task tab's settings view does not hide it.
    QTest::newRow("tasks, mapping goes on") << 1 << taskTabNotes() << QStringList{"R_1", "R_2"} << 65;
    QTest::newRow("analog, its settings") << 2 << QStringList{"Ai", "Ao"} << QStringList() << -1;
    QTest::newRow("T timers") << 3 << QStringList{"TimerT"} << QStringList() << 25;
    QTest::newRow("NTC, an empty notes view") << 12 << QStringList{"NTC"} << QStringList() << 0;
}

void tst_PLCSingleUi::settingsViewPausesItsPanel()
{
    QFETCH(int, tab);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, paused);
    QFETCH(int, noteRows);
    const auto polled = [this] {
        QStringList notes = dev->polledNotes();
        notes.sort();
        return notes;
    };
    QVERIFY(openPage(tab));
    WAIT_COMPARE_WITHIN(polled(), shown, linkWaitMs);
    pressHeaderButton(tab, QStringLiteral("⋮"));
    WAIT_COMPARE_WITHIN(polled(), paused, linkWaitMs);
    QQuickItem* settings = tabFrame(page, tab)->property("settingItem").value<QQuickItem*>();
    QVERIFY(settings);
    WAIT_VERIFY_WITHIN(settings->isVisible(), defaultWait);
    if (noteRows >= 0) {
        QList<O_OPLCSettingNote*> views{qobject_cast<O_OPLCSettingNote*>(settings)};
        if (!views.first())
            views = settings->findChildren<O_OPLCSettingNote*>();
        QVERIFY(!views.isEmpty());
        for (O_OPLCSettingNote* view : views)
            QCOMPARE(view->model->rowCount(), noteRows);
    }
    pressHeaderButton(tab, QStringLiteral("<"));
    WAIT_COMPARE_WITHIN(polled(), shown, linkWaitMs);
    WAIT_VERIFY_WITHIN(!settings->isVisible(), defaultWait);
}

// A note typed in the T timers' notes view is stored under the device's
// serial number after the save delay, and the panel shows it in place of the
// row name when the user goes back.
void tst_PLCSingleUi::timerNoteEnteredInItsNotesView()
{
    const QString key = QStringLiteral("123PLC_T02");
    QVERIFY(store->deleteText(key));
    QVERIFY(openPage(3));
    pressHeaderButton(3, QStringLiteral("⋮"));
    QQuickItem* frame = tabFrame(page, 3);
    auto* notes = qobject_cast<O_OPLCSettingNote*>(frame->property("settingItem").value<QQuickItem*>());
    QVERIFY(notes);
    O_OPLCSettingNoteItem* cell = nullptr;
    WAIT_VERIFY_WITHIN(notes->view
                && (cell = qobject_cast<O_OPLCSettingNoteItem*>(notes->view->itemAtCell(2, 1))), defaultWait);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    cell->valueField->forceActiveFocus();
    cell->valueField->selectAll();
    for (const char c : QByteArray("Oven"))
        QTest::keyClick(window.get(), c);
    WAIT_COMPARE_WITHIN(store->getText(key), QStringLiteral("Oven"), linkWaitMs);
    pressHeaderButton(3, QStringLiteral("<"));
    O_OPLCRegisterPanel* panel = firstOf<O_OPLCRegisterPanel>(frame);
    QVERIFY(panel);
    WAIT_COMPARE_WITHIN(panel->model->data(2, 0).toString(), QStringLiteral("Oven"), defaultWait);
    QCOMPARE(panel->model->data(3, 0).toString(), QStringLiteral("T03"));
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"TimerT"}, linkWaitMs);
    QVERIFY(store->deleteText(key));
}

// The notes of the QML panels' buttons: a stored empty note empties the
// label, a missing one leaves the name; task 63 has no button to take its
// note, task 64 still shows its own.
void tst_PLCSingleUi::notesOnTheButtons()
{
    const QList<QPair<QString, QString>> stored{{"123PLC_Y02", ""},
                                                {"123PLC_X04", "Valve"},
                                                {"123PLC_Task63", "Sixty-three"},
                                                {"123PLC_Task64", "Sixty-four"}};
    for (const auto& note : stored)
        QVERIFY(store->updateText(note.first, note.second));
    QVERIFY(store->deleteText(QStringLiteral("123PLC_Y03")));
    QVERIFY(openPage(1));
    // The task panel reads its notes a while after it is made: not the
    // program's 2 s here.
    QQuickItem* taskPanel = nullptr;
    WAIT_VERIFY_WITHIN((taskPanel = firstItem(page, "PLC_TaskControl")), defaultWait);
    QVERIFY(taskPanel->setProperty("notesDelayMs", 50));
    QQuickItem* y02 = nullptr;
    WAIT_VERIFY_WITHIN((y02 = button("PLC_SwitchOutput", "Y02")), defaultWait);
    QCOMPARE(y02->property("label").toString(), QString());
    QCOMPARE(button("PLC_SwitchOutput", "Y03")->property("label").toString(), QStringLiteral("Y03"));
    QCOMPARE(button("PLC_SwitchInput", "X04")->property("label").toString(), QStringLiteral("Valve"));
    WAIT_VERIFY_WITHIN(taskButton(64), defaultWait);
    WAIT_COMPARE_WITHIN(taskButton(64)->property("label").toString(), QStringLiteral("Sixty-four"), linkWaitMs);
    QCOMPARE(taskButton(62)->property("label").toString(), QStringLiteral("Task62"));
    for (QQuickItem* item : allItems(page))
        QVERIFY(item->property("label").toString() != QStringLiteral("Sixty-three"));
    for (const auto& note : stored)
        QVERIFY(store->deleteText(note.first));
}

void tst_PLCSingleUi::buttonCaptionsAtThePageSize_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("panelType");
    QTest::newRow("switch outputs") << 0 << QStringLiteral("PLC_SwitchOutput");
    QTest::newRow("switch inputs") << 0 << QStringLiteral("PLC_SwitchInput");
    QTest::newRow("tasks") << 1 << QStringLiteral("PLC_TaskControl");
}

// The panels' buttons at the page's size in the main window (one of its two
// halves): a caption fitted to its cell filled it edge to edge, at up to
// 30 px in bold beside 14 to 16 px words of normal weight.
void tst_PLCSingleUi::buttonCaptionsAtThePageSize()
{
    QFETCH(int, tab);
    QFETCH(QString, panelType);
    QVERIFY(openPage(tab));
    page->setSize(QSizeF(427, 670));
    QQuickItem* panel = nullptr;
    WAIT_VERIFY_WITHIN((panel = firstItem(page, panelType.toLatin1().constData())), defaultWait);
    auto captionsOf = [panel] {
        QList<O_OTextCenterAuto*> found;
        for (QQuickItem* item : allItems(panel)) {
            if (auto* caption = qobject_cast<O_OTextCenterAuto*>(item))
                found << caption;
        }
        return found;
    };
    QList<O_OTextCenterAuto*> captions;
    WAIT_VERIFY_WITHIN(!(captions = captionsOf()).isEmpty() && captions.last()->width() > 0, defaultWait);
    constexpr int largestPx = 16;
    constexpr qreal edge = 3;
    for (O_OTextCenterAuto* caption : captions) {
        const QString name = caption->text();
        QVERIFY2(caption->font().weight() == QFont::Normal, qPrintable(name + QStringLiteral(" is bold")));
        const int px = O_OTextFit::scaledFont(caption).pixelSize();
        QVERIFY2(px <= largestPx, qPrintable(name + QStringLiteral(" drawn at %1 px").arg(px)));
        QVERIFY2(!caption->truncated(), qPrintable(name + QStringLiteral(" cut")));
        const QQuickItem* cell = caption->parentItem();
        const QRectF inside(edge, edge, cell->width() - 2 * edge, cell->height() - 2 * edge);
        const QRectF text(caption->x() + (caption->width() - caption->contentWidth()) / 2,
                          caption->y() + (caption->height() - caption->contentHeight()) / 2,
                          caption->contentWidth(), caption->contentHeight());
        QVERIFY2(inside.contains(text), qPrintable(name + QStringLiteral(" reaches its cell's edge")));
    }
}

// The device centre's two halves side by side, at their size in the 1280 x
// 720 main window: at rest each half's tab bar shows its tabs whole, inside
// the half. The left bar's last tab was cut at the seam, its caption running
// up against the right bar's first as if one bar ran under the other.
void tst_PLCSingleUi::tabBarsOfTheTwoHalves()
{
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/PLC_PC.qml")));
    QObject* object = component.beginCreate(engine->rootContext());
    QVERIFY2(object, qPrintable(component.errorString()));
    page = qobject_cast<QQuickItem*>(object);
    page->setProperty("serialNumber", QStringLiteral("123"));
    page->setProperty("dv0", QVariant::fromValue<QObject*>(dev->front));
    page->setProperty("dv1", QVariant::fromValue<QObject*>(dev->front));
    page->setParentItem(window->contentItem());
    // The device area's two thirds of the width, above the window's own tab bar.
    page->setSize(QSizeF(1280.0 * 2 / 3, 672));
    component.completeCreate();
    auto sceneRect = [](const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    // What the bars show: each tab's rectangle as far as the clips around it
    // leave it (a tab the bar's view culls is not drawn).
    struct Tab
    {
        QString text;
        QRectF box;
        QRectF seen;
    };
    auto barsShown = [&] {
        QList<QList<Tab>> bars;
        for (QQuickItem* bar : allItems(page)) {
            if (!bar->inherits("QQuickTabBar"))
                continue;
            QList<Tab> tabs;
            for (QQuickItem* item : allItems(bar)) {
                auto* button = qobject_cast<QQuickAbstractButton*>(item);
                if (!button || !button->isVisible() || QQuickItemPrivate::get(button)->culled)
                    continue;
                const QRectF box = sceneRect(button);
                QRectF seen = box;
                for (QQuickItem* at = button->parentItem(); at; at = at->parentItem()) {
                    if (at->clip())
                        seen = seen.intersected(sceneRect(at));
                }
                tabs.append({button->text(), box, seen});
            }
            bars.append(tabs);
        }
        return bars;
    };
    // What is wrong with the bars, as they are drawn; empty once all is well.
    auto faults = [&] {
        const QList<QList<Tab>> bars = barsShown();
        if (bars.size() != 2)
            return QStringLiteral("%1 tab bars").arg(bars.size());
        constexpr qreal slack = 0.5;
        QStringList found;
        for (int half = 0; half < 2; ++half) {
            const QRectF side = sceneRect(page)
                                    .adjusted(half * page->width() / 2, 0, (half - 1) * page->width() / 2, 0)
                                    .adjusted(-slack, -slack, slack, slack);
            int whole = 0;
            for (const Tab& tab : bars.at(half)) {
                if (tab.seen.isEmpty())
                    continue;
                if (!side.contains(tab.seen))
                    found << QStringLiteral("%1 of half %2 shows outside it").arg(tab.text).arg(half);
                if (tab.seen.width() < tab.box.width() - slack)
                    found << QStringLiteral("%1 of half %2 cut to %3 of %4 px")
                                 .arg(tab.text)
                                 .arg(half)
                                 .arg(tab.seen.width())
                                 .arg(tab.box.width());
                ++whole;
            }
            if (whole < 2)
                found << QStringLiteral("half %1 shows %2 tabs").arg(half).arg(whole);
        }
        return found.join(QStringLiteral("; "));
    };
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    WAIT_COMPARE_WITHIN(faults(), QString(), defaultWait);
}

void tst_PLCSingleUi::switchButtonsWrite()
{
    // A request of the case before may still be on the line: one read behind
    // it, and the controller has answered everything sent before.
    const QByteArray marker = QByteArray::fromHex("010300630001");
    const int markers = sim->sim.modbusFrames(marker).size();
    inThreadOf(dev->device, [this] {
        dev->device->bind03UShort(QStringLiteral("quiet"), 99, 1, 1000000, 3000, 0);
        dev->link->writeSender(dev->device->bindDatas.value(QStringLiteral("quiet")).sender);
    });
    WAIT_VERIFY_WITHIN(sim->sim.modbusFrames(marker).size() > markers, linkWaitMs);
    inThreadOf(dev->device, [this] { dev->device->clearNote(QStringLiteral("quiet")); });
    // The page's first reply is held: the click lands before any, and its
    // write waits on the line behind that poll.
    sim->sim.holdReplies(1);
    QVERIFY(openPage(0));
    QQuickItem* y05 = nullptr;
    WAIT_VERIFY_WITHIN((y05 = button("PLC_SwitchOutput", "Y05")) && y05->width() > 0, defaultWait);
    QCOMPARE(y05->property("status").toInt(), -1);
    QSignalSpy clicked(y05, SIGNAL(clicked()));
    click(y05);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(y05->property("status").toInt(), -1);
    sim->sim.releaseReplies();
    WAIT_VERIFY_WITHIN(sim->sim.modbusHex().contains(QStringLiteral("01 05 00 05 00 00 DD CB")), linkWaitMs);

    // A bit of 0x0010 turns Y16 green.
    sim->sim.setHoldingRegister(0x0010, 0x8000);
    QQuickItem* y16 = button("PLC_SwitchOutput", "Y16");
    WAIT_COMPARE_WITHIN(y16->property("status").toInt(), 1, linkWaitMs);

    // X03 on by its set register at 1, not at 2.
    sim->sim.setHoldingRegister(0x0035, 1);
    QQuickItem* x03 = button("PLC_SwitchInput", "X03");
    WAIT_VERIFY_WITHIN(x03->property("shownOn").toBool(), linkWaitMs);
    sim->sim.setHoldingRegister(0x0035, 2);
    WAIT_VERIFY_WITHIN(!x03->property("shownOn").toBool(), linkWaitMs);
}

void tst_PLCSingleUi::fullClickOnX10_data()
{
    QTest::addColumn<bool>("shownOn");
    QTest::addColumn<bool>("pollInFlight");
    QTest::addColumn<QString>("second");
    QTest::newRow("shown off") << false << false << "01 06 00 3C 00 01 88 06";
    QTest::newRow("shown on") << true << false << "01 06 00 3C 00 00 49 C6";
    // The link is busy with a poll when the button is pressed.
    QTest::newRow("shown off, a poll in flight") << false << true << "01 06 00 3C 00 01 88 06";
}

// Release writes 0, the click then writes the input's value: in that order
// on the wire, whatever the link is doing.
void tst_PLCSingleUi::fullClickOnX10()
{
    QFETCH(bool, shownOn);
    QFETCH(bool, pollInFlight);
    QFETCH(QString, second);
    sim->sim.setHoldingRegister(0x003C, shownOn ? 1 : 0);
    QVERIFY(openPage(0));
    QQuickItem* x10 = nullptr;
    WAIT_VERIFY_WITHIN((x10 = button("PLC_SwitchInput", "X10")), defaultWait);
    WAIT_VERIFY_WITHIN(x10->property("read").toBool() && x10->property("shownOn").toBool() == shownOn, linkWaitMs);
    sim->sim.setReplyDelay(0, -1);
    sim->sim.clearFrames();
    if (pollInFlight) {
        // The reply to the next request is held: the poll that takes the
        // line is unanswered when the button is pressed, however loaded the
        // machine. (The simulator works in this thread: nothing comes in
        // between the hold and the clear.)
        sim->sim.holdReplies(1);
        sim->sim.clearFrames();
        WAIT_VERIFY_WITHIN(!sim->sim.modbusHex().isEmpty(), linkWaitMs);
    }
    click(x10);
    if (pollInFlight)
        sim->sim.releaseReplies();
    WAIT_COMPARE_WITHIN(sim->sim.modbusFrames(QByteArray::fromHex("0106003C")).size(), 2, linkWaitMs);
    const QList<PlcSim::Frame> writes = sim->sim.modbusFrames(QByteArray::fromHex("0106003C"));
    QCOMPARE(QString::fromLatin1(writes.at(0).bytes.toHex(' ').toUpper()), QStringLiteral("01 06 00 3C 00 00 49 C6"));
    QCOMPARE(QString::fromLatin1(writes.at(1).bytes.toHex(' ').toUpper()), second);
}

void tst_PLCSingleUi::taskButtonStartsATask()
{
    // Task 63 has no button: its flag at 1 lights none.
    sim->sim.setHoldingRegister(163, 1);
    QVERIFY(openPage(1));
    QQuickItem* task5 = nullptr;
    WAIT_VERIFY_WITHIN((task5 = taskButton(5)), defaultWait);
    QVERIFY(!taskButton(63));
    QVERIFY(taskButton(64));
    WAIT_COMPARE_WITHIN(task5->property("status").toInt(), 0, linkWaitMs);
    for (int task : {0, 62, 64})
        QCOMPARE(taskButton(task)->property("status").toInt(), 0);
    click(task5);
    WAIT_VERIFY_WITHIN(sim->sim.modbusHex().contains(QStringLiteral("01 06 00 69 00 01 98 16")), linkWaitMs);
    WAIT_COMPARE_WITHIN(task5->property("status").toInt(), 1, linkWaitMs);
}

void tst_PLCSingleUi::hiddenPageStopsPolling()
{
    QVERIFY(openPage(7));
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"Cval"}, linkWaitMs);
    page->setVisible(false);
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), defaultWait);
    page->setVisible(true);
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"Cval"}, linkWaitMs);
}

// The PLC page's path: the page watches the PLC-Plus driver through a front
// of the monitor handler; switching the monitor on again keeps that front,
// and the driver outlives the fronts.
void tst_PLCSingleUi::plcPageMonitorsItsDriver()
{
    auto* driver = new O_ODevicePLCPlus;
    driver->moveToThread(O_OThread::i(0));
    QPointer<O_ODevicePLCPlus> alive(driver);
    O_OComAdminPlus* link = nullptr;
    QSerialPort* port = nullptr;
    // A controller of its own on the driver's link.
    SimEnd controller;
    QVERIFY(controller.open());
    inThreadOf(driver, [&] {
        port = new QSerialPort;
        port->setPortName(controller.pty.pathA());
        port->open(QIODevice::ReadWrite);
        port->setBaudRate(panelRigBaud);
        link = new O_OComAdminPlus;
        QObject::connect(link, &O_OComAdminPlus::write, port, [port](const QByteArray& b) { port->write(b); });
        QObject::connect(port, &QIODevice::readyRead, link, [port, link] { link->receive(port->readAll()); });
        driver->setComAdminPlus(link);
    });
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/PLC_SingleUi.qml")));
    page = qobject_cast<QQuickItem*>(component.beginCreate(engine->rootContext()));
    QVERIFY(page);
    page->setProperty("swipeViewCurrentIndex", 1);
    page->setVisible(false);
    page->setParentItem(window->contentItem());
    page->setSize(QSizeF(1280, 800));
    component.completeCreate();
    QObject* front = O_OPLCMonitor::showDriver(page, driver);
    QCOMPARE(O_OPLCMonitor::showDriver(page, driver), front);
    page->setVisible(true);
    const QSet<QString> expected{QStringLiteral("01 03 00 64 00 41 C4 25"), QStringLiteral("01 03 0F A0 00 64 47 17"),
                                 QStringLiteral("01 03 10 04 00 64 01 20")};
    WAIT_COMPARE_WITHIN(readsIn(controller.sim), expected, linkWaitMs);
    page->setVisible(false);
    delete page;
    // A deletion the fronts posted to the driver's thread has run by now.
    for (int round = 0; round < 2; ++round)
        QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY(alive);
    inThreadOf(driver, [&] {
        driver->setComAdminPlus(nullptr);
        link->clear();
        delete link;
        delete port;
    });
    O_OBlockingCall::run(driver, [driver] { delete driver; });
}

QTEST_MAIN(tst_PLCSingleUi)
#include "tst_plcsingleui.moc"
