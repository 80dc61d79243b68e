// The register monitor page as a user sees it, polled from the controller
// simulator: the switch tab (on, off, not read, notes), the analog tab after
// minutes of readings with one input converted, and its settings view.
// Saved as PNGs to be looked at. Built a second time with
// KORVANE_MONITOR_CHINESE for the Chinese interface: the switch tab and the
// timer tab, whose titles and tab names come from the translation.
#include "../../O_OPLC/O_OPLCControlMonitor/PanelRig.h"
#include "EventWait.h"
#include "FastAnimations.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "O_OPLCAnalogInputRegister.h"
#include "O_OPLCAnalogOutputRegister.h"
#include "O_OPLCCustomPlot.h"
#include "O_OPLCRegisterKind.h"
#include "O_OPLCRegisterPanel.h"
#include "O_OPLCTimerTRegister.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "Ui.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtGui/qtestsupport_gui.h>
#include <QtMath>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickTemplates2/private/qquickstackview_p.h>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>
#include <QTest>

namespace {

QList<QQuickItem*> everyItem(QQuickItem* root)
{
    QList<QQuickItem*> items;
    for (QQuickItem* child : root->childItems())
        items << child << everyItem(child);
    return items;
}

template<typename T>
T* firstOf(QQuickItem* root)
{
    for (QQuickItem* item : everyItem(root)) {
        if (auto* found = qobject_cast<T*>(item))
            return found;
    }
    return nullptr;
}

// Every switch of the switch tab shows a state read from the controller:
// an output its status, an input its colour.
bool everySwitchRead(QQuickItem* page)
{
    int outputs = 0;
    int inputs = 0;
    for (QQuickItem* item : everyItem(page)) {
        const QString name = item->property("name").toString();
        if (name.size() != 3 || !item->isVisible())
            continue;
        if (name.startsWith(QLatin1Char('Y')) && item->property("status").isValid()) {
            if (item->property("status").toInt() < 0)
                return false;
            ++outputs;
        } else if (name.startsWith(QLatin1Char('X')) && item->property("read").isValid()) {
            if (!item->property("read").toBool())
                return false;
            ++inputs;
        }
    }
    return outputs == 32 && inputs == 32;
}

// The swipe view has come to rest on its current tab.
bool settled(QQuickSwipeView* swipe)
{
    auto* list = qobject_cast<QQuickListView*>(swipe->contentItem());
    return list && !list->isMoving() && qFuzzyCompare(1 + list->contentX(), 1 + swipe->currentIndex() * list->width());
}

bool save(QQuickWindow* window, const QString& name)
{
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QDir().mkpath(folder);
    return window->grabWindow().save(folder + QLatin1Char('/') + name);
}

} // namespace

class tst_MonitorPageScreens : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void monitorPageScreens();
};

void tst_MonitorPageScreens::monitorPageScreens()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does)");
    QVERIFY(home.isValid());
    // The tab bar's and the settings view's moves end within a frame.
    TestSupport::speedUpAnimations();
    // The panels poll at a test's pace, not once a second: each wait below
    // is for the polled values themselves. The simulator's registers hold
    // still, so the pictures show what a second's polling shows.
    O_OPLCRegisterPanel::setPollIntervalMs(25);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
#ifdef KORVANE_MONITOR_CHINESE
    // Before the word table is made: it keeps the language of that moment.
    installTranslator(true);
    QVERIFY(Tr::instance()->isTr);
    const QString suffix = QStringLiteral("_zh");
#else
    installTranslator(false);
    const QString suffix;
#endif
    myQmlRegisterType();
    delete Ui::instance()->create(QByteArray("import QtQuick 2.15\nItem {}"), QUrl());
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    store->updateText(QStringLiteral("9PLC_Y01"), QStringLiteral("传送带"));
    store->updateText(QStringLiteral("9PLC_Y02"), QStringLiteral("Valve A"));
    store->updateText(QStringLiteral("9PLC_X00"), QStringLiteral("Start"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("DV"), O_ODeviceCreator::instance());
    engine.rootContext()->setContextProperty(QStringLiteral("SQL"), O_OMySql2::instance());
    engine.rootContext()->setContextProperty(QStringLiteral("TR"), Tr::instance());

    SimEnd sim;
    QVERIFY(sim.open());
    sim.sim.setHoldingRegister(0x0000, 0xA000); // Y00, Y02 on
    sim.sim.setHoldingRegister(0x0001, 0x4000); // X01 on
    sim.sim.setAnalogReading(2, 12000);
    sim.sim.setAnalogReading(3, 8000);
    WorkerDevice dev;
    QVERIFY(dev.openSerial(sim.pty.pathA()));

    QQuickWindow window;
    window.resize(1280, 800);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/PLC_SingleUi.qml")));
    auto* page = qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext()));
    QVERIFY2(page, qPrintable(component.errorString()));
    page->setProperty("serialNumber", QStringLiteral("9"));
    page->setProperty("dv", QVariant::fromValue<QObject*>(dev.front));
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(1280, 800));
    component.completeCreate();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Outputs and inputs read; the notes show from the start.
    WAIT_VERIFY_WITHIN(everySwitchRead(page), 10000);
    QVERIFY(save(&window, QStringLiteral("monitor_switch%1.png").arg(suffix)));

    auto* swipe = firstOf<QQuickSwipeView>(page);
    QVERIFY(swipe);
#ifdef KORVANE_MONITOR_CHINESE
    swipe->setCurrentIndex(3);
    // The timers read: the register image has T05 at 05:05:03.42.
    O_OPLCTimerTRegister* timers = nullptr;
    WAIT_VERIFY((timers = firstOf<O_OPLCTimerTRegister>(page)));
    WAIT_COMPARE_WITHIN(
        timers->model ? timers->model->data(5, 1).toString() : QString(), QStringLiteral("05:05:03.42"), 10000);
    WAIT_VERIFY(settled(swipe));
    QVERIFY(save(&window, QStringLiteral("monitor_timer_zh.png")));
    delete page;
    dev.close();
    return;
#endif
    swipe->setCurrentIndex(2);
    O_OPLCAnalogInputRegister* analog = nullptr;
    WAIT_VERIFY((analog = firstOf<O_OPLCAnalogInputRegister>(page)));
    // Some minutes of readings on a clock of the test's own, Ai0 converted.
    QTime now(10, 0, 0);
    for (O_OPLCCustomPlot* chart : analog->charts)
        chart->clock = [&now] { return now; };
    analog->setIsConversion(false, true);
    for (int i = 0; i < 300; ++i) {
        analog->chart(false)->setValue(12 + 6 * qSin(i / 25.0));
        analog->chart(true)->setValue(5 + 2.5 * qSin(i / 40.0));
        now = now.addSecs(1);
    }
    // The outputs read (the image has no zero among them).
    O_OPLCAnalogOutputRegister* outputs = firstOf<O_OPLCAnalogOutputRegister>(page);
    QVERIFY(outputs);
    WAIT_VERIFY_WITHIN(outputs->model && outputs->model->data(0, 1).toString() != outputs->kind.initialText
            && outputs->model->data(1, 1).toString() != outputs->kind.initialText,
        10000);
    WAIT_VERIFY(settled(swipe));
    QVERIFY(save(&window, QStringLiteral("monitor_analog.png")));
    // Its settings view, from the header's menu button.
    QQuickItem* pageFrame = nullptr;
    for (QQuickItem* item : everyItem(page)) {
        if (item->property("settingItem").isValid() && item->property("initialItem").value<QQuickItem*>()
            && item->property("initialItem").value<QQuickItem*>()->isAncestorOf(analog))
            pageFrame = item;
    }
    QVERIFY(pageFrame);
    QQuickItem* header = pageFrame->property("header").value<QQuickItem*>();
    QVERIFY(header);
    QMetaObject::invokeMethod(header, "settingOpen");
    auto* stack = firstOf<QQuickStackView>(pageFrame);
    QVERIFY(stack);
    WAIT_VERIFY(stack->depth() == 2 && !stack->isBusy());
    QVERIFY(save(&window, QStringLiteral("monitor_analogsettings.png")));
    for (O_OPLCCustomPlot* chart : analog->charts)
        chart->clock = [] { return QTime::currentTime(); };
    delete page;
    dev.close();
}

QTEST_MAIN(tst_MonitorPageScreens)
#include "tst_monitorpagescreens.moc"
