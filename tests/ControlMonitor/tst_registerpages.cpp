#include <QtTest>

#include "LegacyMonitorRig.h"
#include "MainWindow.h"
#include "O_OTaskTableRegister.h"
#include "RegisterModelQmlTypes.h"
#include "RegisterTables.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

// The register tabs' documents, loaded offscreen as the monitor page loads
// them: each makes its table model, which joins the data object's list, and
// the table shows the model's rows.
class tst_RegisterPages : public QObject
{
    Q_OBJECT
    LegacyMonitorRig rig;
    std::unique_ptr<QQmlEngine> engine;

private slots:
    void initTestCase();
    void documentMakesItsTable_data();
    void documentMakesItsTable();
};

void tst_RegisterPages::initTestCase()
{
    QVERIFY(rig.start());
    // As the older window's root prepares them.
    MainWindow::initResources();
    registerO_OTaskTableTypes();
    ControlMonitorQmlTypes::registerRegisterModels();
    engine = std::make_unique<QQmlEngine>();
    engine->rootContext()->setContextProperty(QStringLiteral("dataAdmin"), rig.admin);
}

void tst_RegisterPages::documentMakesItsTable_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastName");

    QTest::newRow("Aval") << "O_OAvalRegister.qml" << "Aval" << 50 << "Aval49";
    QTest::newRow("Sval") << "O_OSvalRegister.qml" << "Sval" << 25 << "Sval24";
    QTest::newRow("analog outputs") << "O_OAnalogOutputRegister.qml" << "AnalogOutput" << 2
                                    << "Ao01";
    QTest::newRow("auxiliary coils") << "O_OAuxiliaryCoilRegister.qml" << "AuxiliaryCoil" << 50
                                     << "E9";
    QTest::newRow("mapping") << "O_OMappingRegister.qml" << "Mapping" << 20 << "R19";
    QTest::newRow("M timers") << "O_OTimerMRegister.qml" << "TimerM" << 50 << "M49";
    QTest::newRow("Lval") << "O_OLvalRegister.qml" << "Lval" << 25 << "Lval24";
    QTest::newRow("counters") << "O_OCounterRegister.qml" << "Counter" << 50 << "C49";
    QTest::newRow("Cval") << "O_OCvalRegister.qml" << "Cval" << 50 << "Cval49";
    QTest::newRow("T timers, a table of 25") << "O_OTimerTRegister.qml" << "TimerT" << 25
                                             << "T24";
}

void tst_RegisterPages::documentMakesItsTable()
{
    QFETCH(QString, document);
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(QString, lastName);

    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/ControlMonitor/") + document));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // Sized as the tab that holds it, before its first layout.
    std::unique_ptr<QObject> page(component.createWithInitialProperties({{"width", 400}, {"height", 600}}));
    QVERIFY2(page, qPrintable(component.errorString()));
    auto* model = qobject_cast<O_OTableBaseModel*>(page->property("tableViewModel").value<QObject*>());
    QVERIFY(model);
    QCOMPARE(model->rowCount(), rows);
    QCOMPARE(model->data(rows - 1, 0, Qt::DisplayRole).toString(), lastName);
    // Offscreen there is no window to polish the view: lay it out now.
    QVERIFY(QMetaObject::invokeMethod(page.get(), "forceLayout"));
    QCOMPARE(page->property("rows").toInt(), rows);
    // In the data object's list while the page lives, out of it after.
    const RegisterTables::Table& kind = RegisterTables::all().value(table);
    QVERIFY(kind.listed(rig.admin, model));
    QCOMPARE(kind.listSize(rig.admin), 1);
    page.reset();
    QCOMPARE(kind.listSize(rig.admin), 0);
}

QTEST_MAIN(tst_RegisterPages)
#include "tst_registerpages.moc"
