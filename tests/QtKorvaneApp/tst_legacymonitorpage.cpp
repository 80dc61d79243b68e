// The control-monitor page on the older data object with an in-memory
// handler as its current link: each shown tab makes its kind the page's
// polled kind, and a click on an output or task cell asks the handler for
// the opposite of the state the cell shows.
#include <QTest>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquicktabbar_p.h>

#include "ControlMonitorQmlTypes.h"
#include "ItemFind.h"
#include "MonitorCellClick.h"
#include "LegacyMonitorRig.h"
#include "O_OComAdminBase.h"
#include "O_OSwitchControlQmlInterface.h"
#include "QmlRegisterType.h"
#include "RegisterModelQmlTypes.h"
#include "Tr.h"
#include "Ui.h"

#include <memory>

using TestSupport::findNamed;
using Kind = O_OComAdminBase::NameType;

class tst_LegacyMonitorPage : public QObject
{
    Q_OBJECT
    LegacyMonitorRig rig;
    QQuickWindow window;
    std::unique_ptr<QObject> page;

    // A left click in the middle of a cell of the page.
    void click(const QString& cell);

private slots:
    void initTestCase();
    void shownTabIsThePolledKind_data();
    void shownTabIsThePolledKind();
    void clickAsksForTheOppositeState_data();
    void clickAsksForTheOppositeState();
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
    QTRY_VERIFY2(rig.held().join(QLatin1Char(' ')).contains(frame), qPrintable(rig.held().join(QLatin1Char(' '))));
}

void tst_LegacyMonitorPage::cleanupTestCase()
{
    page.reset();
    rig.detachLink();
}

QTEST_MAIN(tst_LegacyMonitorPage)
#include "tst_legacymonitorpage.moc"
