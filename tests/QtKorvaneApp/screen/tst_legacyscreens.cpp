// The older main window as the legacy root shows it under a real X server at
// its window size: the device centre with its message area, the control
// monitor's output grid, a register table and the analog chart with a
// converted curve; each saved as a picture and read for legibility.
#include <QTest>

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QXYSeries>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "../probe/ScreenCheck.h"
#include "FastAnimations.h"
#include "KTry.h"
#include "MainWindow.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_OMySql2.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "ScreenGrab.h"
#include "StartOptions.h"
#include "ItemFind.h"
#include "TempDocuments.h"

#include <memory>

namespace {

bool onXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool saveScreen(QQuickWindow* window, const QString& name)
{
    return TestSupport::saveScreenImage(window->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR), name);
}

QString lines(const QList<ScreenFinding>& findings)
{
    QStringList text;
    for (const ScreenFinding& finding : findings)
        text << finding.line();
    return text.join(QLatin1Char('\n'));
}

using TestSupport::findNamed;

QObject* find(QObject* root, const QString& name)
{
    return findNamed(root, name);
}

} // namespace

class tst_LegacyScreens : public QObject
{
    Q_OBJECT
    TempDocuments home;
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
    QObject* monitor = nullptr;

    void showTab(int tab);

private slots:
    void initTestCase();
    void mainWindow();
    void outputGrid();
    void registerTable();
    void analogChartWithConvertedCurve();
};

void tst_LegacyScreens::initTestCase()
{
    if (!onXServer())
        QSKIP("the screens are read under a real X server");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    // The tabs slide and the dialogs fade: the cases wait for where each
    // transition ends, never for its length.
    TestSupport::speedUpAnimations();
    myQmlRegisterType();
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    made.reset(findAppRoot(QStringLiteral("legacy"))->start({}));
    window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    O_ODeviceModel* devices = O_ODataAdmin::dataAdmin->deviceModel();
    devices->insertRow4G(QStringLiteral("860000000000001"), QString(), QStringLiteral("pump house"));
    devices->insertRow4G(QStringLiteral("860000000000002"), QString(), QStringLiteral("boiler"));
}

void tst_LegacyScreens::mainWindow()
{
    QCOMPARE(window->size(), QSize(1280, 720));
    KTRY_VERIFY(find(window->contentItem(), QStringLiteral("entry1")));
    O_ODataAdmin::dataAdmin->popUpMsg(QStringLiteral("Controller found on WiFi direct"));
    auto* messages = find(window->contentItem(), QStringLiteral("messages"))->findChild<QQuickTextArea*>();
    QVERIFY(messages);
    KTRY_VERIFY(messages->text().contains(QStringLiteral("WiFi direct")));
    QVERIFY(saveScreen(window, QStringLiteral("legacy-main.png")));
    const QList<ScreenFinding> findings = settledFindings(window, {});
    QVERIFY2(findings.isEmpty(), qPrintable(lines(findings)));
}

void tst_LegacyScreens::showTab(int tab)
{
    if (!monitor) {
        QObject* page = find(window->contentItem(), QStringLiteral("pageDevice"));
        QVERIFY(page);
        QMetaObject::invokeMethod(page, "openControlMonitor", Q_ARG(int, 0));
        KTRY_VERIFY((monitor = find(window->contentItem(), QStringLiteral("pageControlMonitor"))));
        QObject* devices = find(window->contentItem(), QStringLiteral("deviceStackView"));
        KTRY_VERIFY(!devices->property("busy").toBool());
    }
    QObject* bar = find(monitor, QStringLiteral("tabBar"));
    QVERIFY(bar);
    bar->setProperty("currentIndex", tab);
    QObject* pages = find(monitor, QStringLiteral("swipeView"));
    KTRY_COMPARE(pages->property("currentIndex").toInt(), tab);
    // The page slides in: read it once it is in place. A slide cut short on
    // a busy machine may come to rest a fraction of a pixel off.
    auto* shown = qobject_cast<QQuickItem*>(pages->property("currentItem").value<QObject*>());
    QVERIFY(shown);
    KTRY_VERIFY2(qAbs(shown->mapToItem(window->contentItem(), QPointF(0, 0)).x()) < 1.0,
                 qPrintable(QString::number(shown->mapToItem(window->contentItem(), QPointF(0, 0)).x())));
}

void tst_LegacyScreens::outputGrid()
{
    showTab(0);
    auto* cell = qobject_cast<QQuickItem*>(find(monitor, QStringLiteral("output31")));
    QVERIFY(cell);
    KTRY_VERIFY(cell->width() > 0);
    QVERIFY(saveScreen(window, QStringLiteral("legacy-outputs.png")));
    const QList<ScreenFinding> findings = settledFindings(window, {});
    QVERIFY2(findings.isEmpty(), qPrintable(lines(findings)));
}

void tst_LegacyScreens::registerTable()
{
    showTab(5);
    QVERIFY(saveScreen(window, QStringLiteral("legacy-aval.png")));
    const QList<ScreenFinding> findings = settledFindings(window, {});
    QVERIFY2(findings.isEmpty(), qPrintable(lines(findings)));
}

void tst_LegacyScreens::analogChartWithConvertedCurve()
{
    showTab(2);
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    const QImage before = window->grabWindow();
    emit admin->analogChange(0, 1, QStringLiteral("Temperature"), QStringLiteral("°C"), QStringLiteral("y*5-10"));
    QObject* chart = find(monitor, QStringLiteral("chart0"));
    QVERIFY(chart);
    // A minute apart, so that the picture shows a curve; the last through
    // the data object's signal, as a poll delivers it.
    const QList<double> readings{4.0, 6.5, 9.0, 12.0};
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < readings.size(); ++i)
        QVERIFY(QMetaObject::invokeMethod(chart, "append", Q_ARG(QVariant, readings.at(i)),
                                          Q_ARG(QVariant, now.addSecs(60 * (i - 4)))));
    emit admin->chartViewAppendDataOne(0, 11.0);
    emit admin->chartViewAppendData(11.0, 5.5);
    auto* converted = chart->property("convertedSeries").value<QtCharts::QXYSeries*>();
    QVERIFY(converted);
    KTRY_COMPARE(converted->count(), 6);
    QCOMPARE(converted->at(3).y(), 50.0);
    QCOMPARE(converted->name(), QStringLiteral("Temperature:45°C"));
    // The chart draws its scene apart from the window: wait for the curves.
    KTRY_VERIFY(window->grabWindow() != before);
    QVERIFY(saveScreen(window, QStringLiteral("legacy-analog.png")));
    const QList<ScreenFinding> findings = settledFindings(window, {});
    QVERIFY2(findings.isEmpty(), qPrintable(lines(findings)));
}

QTEST_MAIN(tst_LegacyScreens)
#include "tst_legacyscreens.moc"
