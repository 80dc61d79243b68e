// The control-monitor page on the older data object with an in-memory
// handler as its current link: each shown tab makes its kind the page's
// polled kind, and a click on an output or task cell asks the handler for
// the opposite of the state the cell shows. In the legacy root's window its
// tab bar shows whole tabs from its first at rest, and scrolls to a tab
// picked past an end.
#include <QTest>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuickTemplates2/private/qquicktabbar_p.h>

#include "ControlMonitorQmlTypes.h"
#include "DrawnSizes.h"
#include "EventWait.h"
#include "ItemFind.h"
#include "KTry.h"
#include "LegacyMonitorRig.h"
#include "MonitorCellClick.h"
#include "O_OComAdminBase.h"
#include "O_OSwitchControlQmlInterface.h"
#include "QmlRegisterType.h"
#include "RegisterModelQmlTypes.h"
#include "StartOptions.h"
#include "Tr.h"
#include "Ui.h"

#include <algorithm>
#include <memory>

using TestSupport::findNamed;
using Kind = O_OComAdminBase::NameType;

namespace {

// A tab of a bar as it is drawn: where it stands in the bar, and what the
// clips around it leave of it.
struct ShownTab
{
    int index;
    QString text;
    QRectF box;
    QRectF seen;
};

QRectF rectIn(const QQuickItem* item, const QQuickItem* in)
{
    return item->mapRectToItem(in, QRectF(0, 0, item->width(), item->height()));
}

// The tabs drawn, left to right; a tab the bar's view culls is not drawn.
QList<ShownTab> shownTabs(QQuickTabBar* bar)
{
    QList<ShownTab> shown;
    for (int i = 0; i < bar->count(); ++i) {
        QQuickItem* tab = bar->itemAt(i);
        if (!tab || !tab->isVisible() || QQuickItemPrivate::get(tab)->culled)
            continue;
        const QRectF box = rectIn(tab, bar);
        QRectF seen = box;
        for (QQuickItem* at = tab->parentItem(); at; at = at->parentItem()) {
            if (at->clip())
                seen = seen.intersected(rectIn(at, bar));
        }
        if (!seen.isEmpty())
            shown.append({i, tab->property("text").toString(), box, seen});
    }
    return shown;
}

QString describe(QQuickTabBar* bar, const QList<ShownTab>& shown)
{
    QStringList lines{QStringLiteral("tab %1 current, bar %2 px wide, scrolled %3 px")
                          .arg(bar->currentIndex())
                          .arg(bar->width())
                          .arg(bar->contentItem()->property("contentX").toReal())};
    for (const ShownTab& tab : shown) {
        lines << QStringLiteral("%1 at %2..%3, seen %4..%5")
                     .arg(tab.text)
                     .arg(tab.box.left())
                     .arg(tab.box.right())
                     .arg(tab.seen.left())
                     .arg(tab.seen.right());
    }
    return lines.join(QStringLiteral("; "));
}

bool whole(const ShownTab& tab)
{
    constexpr qreal slack = 0.5;
    return tab.seen.width() >= tab.box.width() - slack;
}

} // namespace

class tst_LegacyMonitorPage : public QObject
{
    Q_OBJECT
    LegacyMonitorRig rig;
    QQuickWindow window;
    std::unique_ptr<QObject> page;

    // The legacy root's window with the monitor opened from its device
    // centre, made by the first test that looks at it.
    std::unique_ptr<QObject> root;
    QQuickTabBar* rootTabs = nullptr;

    // A left click in the middle of a cell of the page.
    void click(const QString& cell);
    void openInTheRoot();

private slots:
    void initTestCase();
    void theOpeningTabIsPolledAtOnce();
    void shownTabIsThePolledKind_data();
    void shownTabIsThePolledKind();
    void clickAsksForTheOppositeState_data();
    void clickAsksForTheOppositeState();
    void labelsOfAGridAtOneSize_data();
    void labelsOfAGridAtOneSize();
    void wholeTabsFromTheFirstAtRest();
    void pickedTabPastAnEndScrolledIn_data();
    void pickedTabPastAnEndScrolledIn();
    void cleanupTestCase();
};

void tst_LegacyMonitorPage::initTestCase()
{
    QVERIFY(rig.start());
    rig.attachLink();
    myQmlRegisterType();
    O_ODataAdmin::registerQmlTypes();
    ControlMonitorQmlTypes::registerButtonsAndSettings();
    ControlMonitorQmlTypes::registerRegisterModels();
    QQmlEngine* engine = Ui::instance()->engine;
    engine->rootContext()->setContextProperty(QStringLiteral("dataAdmin"), rig.admin);
    engine->rootContext()->setContextProperty(QStringLiteral("TR"), Tr::instance());
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/ControlMonitor/O_OPageControlMonitor.qml")));
    page.reset(component.create());
    QVERIFY2(page, qPrintable(component.errorString()));
    auto* item = qobject_cast<QQuickItem*>(page.get());
    window.resize(460, 700);
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(460, 700));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A page with index 0 starts on the outputs.
    QCOMPARE(rig.admin->pageMonitorType.value(0), int(Kind::GetSwitchOutput));
}

// No change of tab announces the tab the page opens on: its reads are
// asked for as the page is made all the same.
void tst_LegacyMonitorPage::theOpeningTabIsPolledAtOnce()
{
    WAIT_COMPARE(rig.held(Kind::GetSwitchOutput), (QStringList{"0103 0000 0001", "0103 0010 0001"}));
    QCOMPARE(rig.held(), rig.held(Kind::GetSwitchOutput));
}

void tst_LegacyMonitorPage::shownTabIsThePolledKind_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("inputs") << 1 << int(Kind::GetSwitchInput) << "Switching inputs Monitor";
    QTest::newRow("analog inputs") << 2 << int(Kind::GetAnalog) << "Analog acquisition Monitor";
    QTest::newRow("tasks") << 3 << int(Kind::GetTaskControl) << "Task start stop Control";
    QTest::newRow("T timers") << 4 << int(Kind::GetTimerTRegister) << "TimerT(R/W)";
    QTest::newRow("Aval") << 5 << int(Kind::GetAvalRegister) << "Aval(R/W)";
    QTest::newRow("auxiliary coils") << 9 << int(Kind::GetAuxiliaryCoilRegister) << "Auxiliary Coil(R/W)";
    QTest::newRow("mapping") << 10 << int(Kind::GetMappingRegister) << "Mapping Register(R)";
    QTest::newRow("analog outputs") << 13 << int(Kind::GetAnalogOutput) << "";
    QTest::newRow("back to the outputs") << 0 << int(Kind::GetSwitchOutput) << "Switch outputs Control";
}

void tst_LegacyMonitorPage::shownTabIsThePolledKind()
{
    QFETCH(int, tab);
    QFETCH(int, kind);
    QFETCH(QString, title);
    auto* tabs = qobject_cast<QQuickTabBar*>(findNamed(page.get(), QStringLiteral("tabBar")));
    QVERIFY(tabs);
    tabs->setCurrentIndex(tab);
    QCOMPARE(findNamed(page.get(), QStringLiteral("swipeView"))->property("currentIndex").toInt(), tab);
    QCOMPARE(rig.admin->pageMonitorType.value(0), kind);
    const QString shown = findNamed(page.get(), QStringLiteral("toolBar"))->property("text").toString();
    if (!title.isEmpty())
        QCOMPARE(shown, title);
    else
        QVERIFY(shown.endsWith(QStringLiteral("(R/W)")));
}

void tst_LegacyMonitorPage::click(const QString& cell)
{
    QVERIFY2(TestSupport::clickMonitorCell(&window, page.get(), cell), qPrintable(cell + " not clickable"));
}

void tst_LegacyMonitorPage::clickAsksForTheOppositeState_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("frame");
    QTest::newRow("output 5 off: switch on") << 0 << "output5" << 5 << false << "01050005FF00";
    QTest::newRow("output 5 on: switch off") << 0 << "output5" << 5 << true << "010500050000";
    QTest::newRow("task 19 stopped: start task 20") << 3 << "task19" << 19 << false << "010600780001";
}

void tst_LegacyMonitorPage::clickAsksForTheOppositeState()
{
    QFETCH(int, tab);
    QFETCH(QString, cell);
    QFETCH(int, point);
    QFETCH(bool, on);
    QFETCH(QString, frame);
    qobject_cast<QQuickTabBar*>(findNamed(page.get(), QStringLiteral("tabBar")))->setCurrentIndex(tab);
    QObject* pointObject = tab == 0 ? rig.admin->getO_OSwitchControlQmlInterface(point)
                                    : rig.admin->getO_OTaskControlQmlInterface(point);
    auto* shown = qobject_cast<O_OPointQmlInterface*>(pointObject);
    QVERIFY(shown);
    shown->changeStatus(on);
    rig.admin->senderClear();
    click(cell);
    WAIT_VERIFY2(rig.held().join(QLatin1Char(' ')).contains(frame), qPrintable(rig.held().join(QLatin1Char(' '))));
}

void tst_LegacyMonitorPage::labelsOfAGridAtOneSize_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("grid");
    QTest::newRow("outputs") << 0 << "outputs";
    QTest::newRow("tasks") << 3 << "tasks";
}

// The labels of one grid read as a table: one size, whatever pixel each
// row was given. The layout rounds rows apart by a pixel at most heights,
// and the legacy window's Chinese monitor drew Y04 smaller than Y00.
void tst_LegacyMonitorPage::labelsOfAGridAtOneSize()
{
    QFETCH(int, tab);
    QFETCH(QString, grid);
    qobject_cast<QQuickTabBar*>(findNamed(page.get(), QStringLiteral("tabBar")))->setCurrentIndex(tab);
    auto* item = qobject_cast<QQuickItem*>(page.get());
    const auto restore = qScopeGuard([item] { item->setHeight(700); });
    auto* cells = qobject_cast<QQuickItem*>(findNamed(page.get(), grid));
    QVERIFY(cells);
    auto sizes = [cells] {
        QList<QQuickText*> labels;
        for (QQuickText* label : TestSupport::itemsOf<QQuickText>(cells)) {
            if (label->objectName() == QLatin1String("label"))
                labels << label;
        }
        return TestSupport::drawnSizes(labels);
    };
    for (int height = 600; height <= 700; ++height) {
        item->setHeight(height);
        // KTRY_: its first zero-length wait also runs the polish posted
        // during that round, where an event-loop wait looks 5 ms later, a
        // hundred times over here.
        KTRY_VERIFY(cells->height() > 0 && !QQuickItemPrivate::get(cells)->polishScheduled);
        const QString said = QStringLiteral("%1 px high: %2").arg(height).arg(TestSupport::drawnSizesText(sizes()));
        QVERIFY2(sizes().size() == 1, qPrintable(said));
        QVERIFY2(sizes().firstKey() >= 8, qPrintable(said));
    }
}

// As a click on an entry of the device centre opens it: pushed on the
// centre's stack, which then widens to two thirds of the window.
void tst_LegacyMonitorPage::openInTheRoot()
{
    if (rootTabs)
        return;
    root.reset(findAppRoot(QStringLiteral("legacy"))->start({}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QObject* centre = findNamed(window->contentItem(), QStringLiteral("pageDevice"));
    QVERIFY(centre);
    QVERIFY(QMetaObject::invokeMethod(centre, "openControlMonitor", Q_ARG(int, 0)));
    QObject* monitor = findNamed(window->contentItem(), QStringLiteral("pageControlMonitor"));
    QVERIFY(monitor);
    rootTabs = qobject_cast<QQuickTabBar*>(findNamed(monitor, QStringLiteral("tabBar")));
    QVERIFY(rootTabs);
    // The root has no entry to poll: the rig's handler stays the link.
    rig.admin->currentAdministrator = rig.link;
}

namespace {

// The monitor's tab bar at rest in the root's window: the centre's stack
// has pushed it and the centre is at its width, nothing waits for a polish
// pass, and the bar's underline has reached the current tab.
bool barAtRest(QQuickTabBar* bar)
{
    QQuickWindow* window = bar->window();
    QObject* stack = findNamed(window->contentItem(), QStringLiteral("deviceStackView"));
    auto* view = bar->contentItem();
    auto* current = view->property("currentItem").value<QQuickItem*>();
    auto* underline = view->property("highlightItem").value<QQuickItem*>();
    const bool pushed = !stack->property("busy").toBool();
    const bool wide = qAbs(bar->width() - window->width() * 2.0 / 3) < 0.5;
    const bool laidOut = QQuickWindowPrivate::get(window)->itemsToPolish.isEmpty();
    const bool underlined
        = current && underline && underline->x() == current->x() && underline->width() == current->width();
    return pushed && wide && laidOut && underlined && !view->property("moving").toBool();
}

} // namespace

// The legacy root's 1280 x 720 window with the monitor at its two thirds: at
// rest its tab bar shows its first tab at its start and whole tabs only. The
// style's margin and the bar's start narrower than its tabs left it
// scrolled some 217 px, its first tab out of sight.
void tst_LegacyMonitorPage::wholeTabsFromTheFirstAtRest()
{
    openInTheRoot();
    if (QTest::currentTestFailed())
        return;
    WAIT_VERIFY2(barAtRest(rootTabs), qPrintable(describe(rootTabs, shownTabs(rootTabs))));
    const QList<ShownTab> shown = shownTabs(rootTabs);
    const bool firstAtStart = !shown.isEmpty() && shown.first().index == 0 && qAbs(shown.first().box.left()) < 0.5;
    QVERIFY2(firstAtStart, qPrintable(QStringLiteral("the first tab not at the start: ") + describe(rootTabs, shown)));
    QVERIFY2(std::all_of(shown.cbegin(), shown.cend(), whole),
        qPrintable(QStringLiteral("a tab cut: ") + describe(rootTabs, shown)));
    QVERIFY2(shown.size() >= 2, qPrintable(QStringLiteral("under two tabs: ") + describe(rootTabs, shown)));
}

void tst_LegacyMonitorPage::pickedTabPastAnEndScrolledIn_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("the first past the end") << 3;
    QTest::newRow("the last") << 13;
    QTest::newRow("back to the first") << 0;
}

// A tab picked past an end of the bar is scrolled whole into it.
void tst_LegacyMonitorPage::pickedTabPastAnEndScrolledIn()
{
    QFETCH(int, tab);
    openInTheRoot();
    if (QTest::currentTestFailed())
        return;
    WAIT_VERIFY2(barAtRest(rootTabs), qPrintable(describe(rootTabs, shownTabs(rootTabs))));
    const QList<ShownTab> before = shownTabs(rootTabs);
    auto pickedWhole = [tab](const ShownTab& t) { return t.index == tab && whole(t); };
    QVERIFY2(std::none_of(before.cbegin(), before.cend(), pickedWhole),
        qPrintable(QStringLiteral("already whole before it is picked: ") + describe(rootTabs, before)));
    rootTabs->setCurrentIndex(tab);
    WAIT_VERIFY2(barAtRest(rootTabs), qPrintable(describe(rootTabs, shownTabs(rootTabs))));
    const QList<ShownTab> shown = shownTabs(rootTabs);
    QVERIFY2(std::any_of(shown.cbegin(), shown.cend(), pickedWhole),
        qPrintable(QStringLiteral("not scrolled whole into the bar: ") + describe(rootTabs, shown)));
}

void tst_LegacyMonitorPage::cleanupTestCase()
{
    root.reset();
    page.reset();
    rig.detachLink();
}

QTEST_MAIN(tst_LegacyMonitorPage)
#include "tst_legacymonitorpage.moc"
