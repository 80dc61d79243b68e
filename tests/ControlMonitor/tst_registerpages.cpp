#include <QTest>

#include "ItemFind.h"
#include "KTry.h"
#include "LegacyMonitorRig.h"
#include "MainWindow.h"
#include "O_OTaskTableRegister.h"
#include "RegisterModelQmlTypes.h"
#include "RegisterTables.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// The register tabs' documents, loaded offscreen as the monitor page loads
// them: each makes its table model, which joins the data object's list, and
// the table shows the model's rows.
class tst_RegisterPages : public QObject
{
    Q_OBJECT
    LegacyMonitorRig rig;
    std::unique_ptr<QQmlEngine> engine;
    QQuickWindow window;
    std::unique_ptr<QObject> shown;

    // The document in the test's window, laid out, and its model; null with
    // the reason in `error`.
    O_OTableBaseModel* show(const QString& document, QString* error);
    // The value field of a row of the shown table.
    QQuickItem* field(int row) const;
    void typeInto(int row, const QString& keys);

private slots:
    void initTestCase();
    void documentMakesItsTable_data();
    void documentMakesItsTable();
    void listPropertyReadsAsAnArray_data();
    void listPropertyReadsAsAnArray();
    void pollsSpareTheCellBeingTyped_data();
    void pollsSpareTheCellBeingTyped();
    void readOnlyTablesTakeNoTyping_data();
    void readOnlyTablesTakeNoTyping();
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

void tst_RegisterPages::listPropertyReadsAsAnArray_data()
{
    QTest::addColumn<QString>("table");
    for (const QString& table : RegisterTables::all().keys())
        QTest::newRow(qPrintable(table)) << table;
}

// A document reads the data object's list of a kind's tables: an array
// holding the table, not undefined beside an "unregistered datatype" warning.
void tst_RegisterPages::listPropertyReadsAsAnArray()
{
    QFETCH(QString, table);
    std::unique_ptr<O_OTableBaseModel> model = RegisterTables::make(table);
    const QString list = QStringLiteral("dataAdmin.o_o") + table + QStringLiteral("RegisterModels");
    const auto read = [&](const QString& expression) {
        QQmlExpression script(engine->rootContext(), nullptr, expression);
        const QVariant value = script.evaluate();
        return script.hasError() ? QVariant(script.error().toString()) : value;
    };
    QCOMPARE(read(list + QStringLiteral(".length")), QVariant(1));
    QCOMPARE(read(list + QStringLiteral("[0]")).value<QObject*>(), static_cast<QObject*>(model.get()));
    QCOMPARE(read(list + QStringLiteral("[0].rowCount()")), QVariant(model->rowCount()));
}

O_OTableBaseModel* tst_RegisterPages::show(const QString& document, QString* error)
{
    QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/ControlMonitor/") + document));
    shown.reset(component.createWithInitialProperties({{"width", 400}, {"height", 600}}));
    auto* page = qobject_cast<QQuickItem*>(shown.get());
    if (!page) {
        *error = component.errorString();
        return nullptr;
    }
    window.resize(400, 600);
    page->setParentItem(window.contentItem());
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) {
        *error = QStringLiteral("the table's window never became active");
        return nullptr;
    }
    QMetaObject::invokeMethod(page, "forceLayout");
    return qobject_cast<O_OTableBaseModel*>(page->property("tableViewModel").value<QObject*>());
}

QQuickItem* tst_RegisterPages::field(int row) const
{
    return shown ? qobject_cast<QQuickItem*>(TestSupport::findNamed(shown.get(), QStringLiteral("value%1").arg(row)))
                 : nullptr;
}

// Everything in the cell selected, then the keys, as a user retypes a value.
void tst_RegisterPages::typeInto(int row, const QString& keys)
{
    field(row)->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar key : keys)
        QTest::keyClick(&window, key.toLatin1());
}

void tst_RegisterPages::pollsSpareTheCellBeingTyped_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("pressReturn");
    QTest::addColumn<QString>("frame");

    QTest::newRow("confirmed with Return: written") << "1234" << true << "0106012F04D2";
    QTest::newRow("whole value, focus moved on: written") << "1234" << false << "0106012F04D2";
    QTest::newRow("blank places of the mask, focus moved on: 12.00") << "12" << false << "0106012F04B0";
    QTest::newRow("only focused: nothing written") << QString() << false << QString();
}

// While the user types into an Aval cell, polls fill every other cell and
// leave the typed text alone; the confirmed value goes out as its write, and
// then polls fill the cell again.
void tst_RegisterPages::pollsSpareTheCellBeingTyped()
{
    QFETCH(QString, keys);
    QFETCH(bool, pressReturn);
    QFETCH(QString, frame);
    rig.attachLink();
    QString error;
    auto* model = qobject_cast<O_OAvalRegisterModel*>(show(QStringLiteral("O_OAvalRegister.qml"), &error));
    QVERIFY2(model, qPrintable(error));
    const auto poll = [model](const QString& value) { model->refresh(QVector<QString>(50, value).toList()); };
    const auto shownText = [this](int row) { return field(row)->property("text").toString(); };
    QVERIFY(field(3) && field(4));
    poll(QStringLiteral("11.11"));
    QCOMPARE(shownText(3), QStringLiteral("11.11"));

    typeInto(3, keys);
    QVERIFY(field(3)->hasActiveFocus());
    const QString typed = shownText(3);
    poll(QStringLiteral("22.22"));
    QCOMPARE(shownText(4), QStringLiteral("22.22"));
    QCOMPARE(shownText(3), keys.isEmpty() ? QStringLiteral("22.22") : typed);
    QVERIFY(rig.held(O_OComAdminBase::SetAvalRegister).isEmpty());

    if (pressReturn)
        QTest::keyClick(&window, Qt::Key_Return);
    else
        field(4)->forceActiveFocus();
    const QString held = rig.held(O_OComAdminBase::SetAvalRegister).join(QLatin1Char(' '));
    QVERIFY(model->data(3, 1, O_OTableBaseModel::EditStatus).toInt() != int(O_OTableBaseModel::Editing));
    QVERIFY2(frame.isEmpty() ? held.isEmpty() : held.contains(frame), qPrintable(held));
    poll(QStringLiteral("33.33"));
    KTRY_COMPARE(shownText(3), QStringLiteral("33.33"));
    shown.reset();
    rig.detachLink();
}

void tst_RegisterPages::readOnlyTablesTakeNoTyping_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("mapping") << "O_OMappingRegister.qml";
    QTest::newRow("M timers") << "O_OTimerMRegister.qml";
}

// Registers only the controller writes: a key changes nothing and holds no
// poll back.
void tst_RegisterPages::readOnlyTablesTakeNoTyping()
{
    QFETCH(QString, document);
    QString error;
    O_OTableBaseModel* model = show(document, &error);
    QVERIFY2(model, qPrintable(error));
    QVERIFY(field(0));
    const QString before = field(0)->property("text").toString();
    typeInto(0, QStringLiteral("5"));
    QVERIFY(field(0)->hasActiveFocus());
    QCOMPARE(field(0)->property("text").toString(), before);
    QVERIFY(model->data(0, 1, O_OTableBaseModel::EditStatus).toInt() != int(O_OTableBaseModel::Editing));
    shown.reset();
}

QTEST_MAIN(tst_RegisterPages)
#include "tst_registerpages.moc"
