// The analog input panel and its settings view through the real Modbus
// master and the controller simulator: readings in mA and V from the right
// registers, the unit change rebinding, both charts fed every reading, and
// the settings stored per device and restored when the page names the
// device (also for cells made before it did).
#include "KTry.h"
#include "O_OKeyValueModel.h"
#include "O_OLineEdit.h"
#include "O_OMySql2.h"
#include "O_OPLCAnalogInputRegister.h"
#include "O_OPLCControlMonitorRegister.h"
#include "O_OPLCCustomPlot.h"
#include "O_OPLCSetting.h"
#include "O_OPLCSettingItem.h"
#include "PanelRig.h"
#include "QtMyFile.h"
#include "QtMyUiTablesRegister.h"
#include "TempDocuments.h"
#include "Ui.h"
#include "WaitLimit.h"

#include <QtGui/qtestsupport_gui.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QTest>
#include <QPointer>
#include <qcustomplot.h>

namespace {
// Counts the points that graph 0 holds at this moment. Graph 0 takes the readings as they come,
// converted or not, so the count tells a reply that was taken from one that was ignored.
int readingsOf(O_OPLCCustomPlot* chart)
{
    return chart->customPlot->graph(0)->dataCount();
}
}

// All cases share one simulator and one device, opened in initTestCase, while the window, panel
// and settings view are made anew for each case. What a case leaves in the store stays there for
// the next ones, so each case that depends on stored values names a device number of its own.
class tst_AnalogInput : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void readingsInMilliampereAndVolt();
    void repliesOfAnotherShapeAreIgnored_data();
    void repliesOfAnotherShapeAreIgnored();
    void conversionFlagsWaitForTheShownPanel();
    void settingsDefaultsAndTheirApplication();
    void settingsAreStoredAndRestoredPerDevice();

private:
    O_OPLCAnalogInputRegister* showPanel();

    // Declared before dev, so it is destroyed after it: the device has the simulator's pty open
    // and must go first.
    std::unique_ptr<SimEnd> sim;
    std::unique_ptr<WorkerDevice> dev;
    std::unique_ptr<QQuickWindow> window;
    // Goes null when the panel is deleted, so cleanup() can delete it whether a case made one,
    // made none or deleted it already. The same holds for settings.
    QPointer<O_OPLCAnalogInputRegister> panel;
    QPointer<O_OPLCSetting> settings;
};

void tst_AnalogInput::initTestCase()
{
    // A check that fails in initTestCase makes Qt Test skip the cases, so none of them runs on a
    // half-made setup.
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    registerQtMyUiTableTypes();
    registerControlMonitorTypes();
    delete Ui::instance()->create(QByteArray("import QtQuick 2.15\nItem {}"), QUrl());
    // The cases wait for readings, not for the controller's second between them.
    O_OPLCRegisterPanel::setPollIntervalMs(25);
    // The simulator has to be open before the device, because openSerial() takes the path of the
    // pty that sim->open() provides.
    sim = std::make_unique<SimEnd>();
    QVERIFY(sim->open());
    dev = std::make_unique<WorkerDevice>();
    QVERIFY(dev->openSerial(sim->pty.pathA()));
}

void tst_AnalogInput::init()
{
    // Drops the requests recorded in earlier cases, so that modbusHex().value(0) is the first
    // request of the case about to run.
    sim->sim.clearFrames();
    window = std::make_unique<QQuickWindow>();
    window->resize(1280, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_AnalogInput::cleanup()
{
    // The settings view goes before the panel it was given by setAnalogInput(), and both go before
    // the window whose content item is their parent.
    delete settings;
    delete panel;
    window.reset();
    // The panel's reads are taken off the poll list on the device's thread, some time after the
    // delete. Without this wait a late read of the old panel could land among the next case's
    // frames.
    KTRY_VERIFY_WITH_TIMEOUT(dev->polledNotes().isEmpty(), TestSupport::hangLimitMs);
}

void tst_AnalogInput::cleanupTestCase()
{
    // The device is closed down before quitAll() ends the threads, since its polling runs on one
    // of them.
    dev.reset();
    O_OThread::quitAll();
}

// Makes a panel without a device. Each case calls set_dv() itself if it needs one, so it can first
// look at the unbound panel, disable it, or leave it unbound.
O_OPLCAnalogInputRegister* tst_AnalogInput::showPanel()
{
    panel = new O_OPLCAnalogInputRegister(window->contentItem());
    panel->setSize(QSizeF(800, 700));
    return panel;
}

void tst_AnalogInput::readingsInMilliampereAndVolt()
{
    // Readings 2 and 3 are what Ai0 and Ai1 show in mA, 6 and 7 what they show in volts. All four
    // differ, so a row bound to the wrong register shows a wrong number. They count thousandths:
    // 4000 is shown as 04.00 and 12345 as 12.34.
    sim->sim.setAnalogReading(2, 4000);
    sim->sim.setAnalogReading(3, 12345);
    sim->sim.setAnalogReading(6, 5000);
    sim->sim.setAnalogReading(7, 65535);
    showPanel();
    QCOMPARE(panel->model->data(0, 0).toString(), QStringLiteral("Ai0(mA)"));
    panel->set_dv(dev->front);
    KTRY_COMPARE_WITH_TIMEOUT(panel->model->data(0, 1).toString(), QStringLiteral("04.00"), 5000);
    QCOMPARE(panel->model->data(1, 1).toString(), QStringLiteral("12.34"));
    // A Modbus RTU request: slave 01, function 03 (read holding registers), first register 0002,
    // count 0006, then the checksum. One read of registers 2 to 7 thus covers both rows in both
    // units.
    QCOMPARE(sim->sim.modbusHex().value(0), QStringLiteral("01 03 00 02 00 06 64 08"));
    const int readings = readingsOf(panel->chart(false));
    QVERIFY(readings >= 1);
    // No events are processed between the two counts, so no new reading can slip in and make them
    // differ.
    QCOMPARE(readingsOf(panel->chart(true)), readings);

    // The first argument picks the input, false for Ai0 and true for Ai1; the second one is true
    // for volts. The row falls back to 00.00 within the call, because its last number was in mA,
    // and Ai1 keeps its own unit.
    panel->setIsV(false, true);
    QCOMPARE(panel->model->data(0, 0).toString(), QStringLiteral("Ai0(v)"));
    QCOMPARE(panel->model->data(0, 1).toString(), QStringLiteral("00.00"));
    QCOMPARE(panel->model->data(1, 0).toString(), QStringLiteral("Ai1(mA)"));
    KTRY_COMPARE_WITH_TIMEOUT(panel->model->data(0, 1).toString(), QStringLiteral("05.00"), 5000);
    // The row's binding changes on the device's thread: the first reading in
    // volts may come before the last change of the polled notes.
    KTRY_COMPARE_WITH_TIMEOUT(dev->polledNotes(), QStringList{"Ai"}, 5000);
    panel->setIsV(true, true);
    KTRY_COMPARE_WITH_TIMEOUT(panel->model->data(1, 1).toString(), QStringLiteral("30.00"), 5000);
    // Every reading reaches both charts, the unbounded one too.
    KTRY_VERIFY(readingsOf(panel->chart(true)) > readings);
    const double last = (panel->chart(true)->customPlot->graph(0)->data()->constEnd() - 1)->value;
    // The chart gets the whole 65535 / 1000 = 65.535, while the table row stops at 30.00.
    QCOMPARE(last, 65.535);
    // Setting the same unit again neither rebinds nor resets the row.
    panel->setIsV(true, true);
    QCOMPARE(panel->model->data(1, 1).toString(), QStringLiteral("30.00"));
}

void tst_AnalogInput::repliesOfAnotherShapeAreIgnored_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    // Whether the first reply should add a point to the chart. The two refused rows each differ
    // from the accepted "six from 2" in one thing only, the count or the first register.
    QTest::addColumn<bool>("taken");
    QTest::newRow("six from 2") << 6 << 2 << true;
    QTest::newRow("six from 6, taken like 2") << 6 << 6 << true;
    QTest::newRow("five from 2") << 5 << 2 << false;
    QTest::newRow("six from 3") << 6 << 3 << false;
}

void tst_AnalogInput::repliesOfAnotherShapeAreIgnored()
{
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(bool, taken);
    showPanel();
    // Disabled before it gets the device, so that the replies sent by hand below are the only
    // ones: the exact count at the end would not hold if polled readings came in between.
    panel->setEnabled(false);
    panel->set_dv(dev->front);
    replyUShorts(dev->device, ushort(first), QVector<ushort>(count, 7000).toList());
    // An ignored reply leaves nothing to wait for, so a good one follows it. Once 09.00 is shown,
    // the earlier reply has been dealt with too, and the chart holds two points if it was taken or
    // one if not.
    replyUShorts(dev->device, 2, QVector<ushort>(6, 9000).toList());
    KTRY_COMPARE(panel->model->data(0, 1).toString(), QStringLiteral("09.00"));
    QCOMPARE(readingsOf(panel->chart(false)), taken ? 2 : 1);
}

void tst_AnalogInput::conversionFlagsWaitForTheShownPanel()
{
    showPanel();
    panel->set_dv(dev->front);
    panel->setVisible(false);
    // While the panel is hidden the flag does not reach the chart. Showing the panel hands it on
    // at once, with no event loop needed, and only to the chart it was set for.
    panel->setIsConversion(true, true);
    QVERIFY(!panel->chart(true)->conversionOn);
    panel->setVisible(true);
    QVERIFY(panel->chart(true)->conversionOn);
    QVERIFY(!panel->chart(false)->conversionOn);
}

void tst_AnalogInput::settingsDefaultsAndTheirApplication()
{
    showPanel();
    settings = new O_OPLCSetting(window->contentItem());
    settings->setPosition(QPointF(820, 0));
    settings->setSize(QSizeF(450, 700));
    // Index 0 is the table of Ai0 and 1 that of Ai1. The rows are unit, conversion on or off,
    // name, converted unit and formula, and they hold their defaults before a panel is given.
    QVERIFY(settings->models[0] && settings->models[1]);
    QCOMPARE(settings->models[0]->data(2, 1).toString(), QStringLiteral("Temperature"));
    QCOMPARE(settings->models[1]->data(2, 1).toString(), QStringLiteral("Liquid Level"));
    QCOMPARE(settings->models[1]->data(3, 1).toString(), QStringLiteral("cm"));
    QCOMPARE(settings->models[0]->data(4, 1).toString(), QStringLiteral("((y-4)*100)/(20-4)"));
    QCOMPARE(settings->models[0]->data(0, 0).toString(), QStringLiteral("Current/Voltage:"));
    // Nothing is stored for device 55, so the defaults are what reaches the panel.
    settings->setAnalogInput(panel, QStringLiteral("55"));
    QCOMPARE(panel->chart(false)->convertedName, QStringLiteral("Temperature"));
    QCOMPARE(panel->chart(true)->convertedUnit, QStringLiteral("cm"));
    QVERIFY(!panel->isV[0] && !panel->isV[1]);
    QVERIFY(!panel->isConversion[0] && !panel->isConversion[1]);
}

void tst_AnalogInput::settingsAreStoredAndRestoredPerDevice()
{
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    // A key is the device number, the row's label with its colon, then _0 or _1 for the table.
    // Changing a label would therefore lose the settings stored under it.
    QVERIFY(store->updateText(QStringLiteral("123Current/Voltage:_0"), QStringLiteral("Voltage")));
    QVERIFY(store->updateText(QStringLiteral("123ConversionFormula:_1"), QStringLiteral("y*2")));
    showPanel();
    panel->set_dv(dev->front);
    // The view is built (and its cells made) before the page names the device.
    settings = new O_OPLCSetting(window->contentItem());
    settings->setPosition(QPointF(820, 0));
    settings->setSize(QSizeF(450, 700));
    // The table makes its cells some time after the view is built. Without the wait they could be
    // made after setAnalogInput(), and the case would no longer test cells that have to be
    // updated.
    KTRY_VERIFY(settings->tables[1] && settings->tables[1]->itemAtCell(1, 1));
    QVERIFY(!panel->isV[0]);
    settings->setAnalogInput(panel, QStringLiteral("123"));
    QVERIFY(panel->isV[0]);
    QVERIFY(!panel->isV[1]);
    QCOMPARE(panel->chart(true)->formulaText, QStringLiteral("y*2"));
    auto* unit0 = qobject_cast<O_OPLCSettingItem*>(settings->tables[0]->itemAtCell(0, 1));
    QVERIFY(unit0 && unit0->comboBox);
    QCOMPARE(unit0->comboBox->currentText(), QStringLiteral("Voltage"));

    // A choice on the Ai1 table: conversion on for that chart only, stored
    // under the device's key.
    auto* conversion1 = qobject_cast<O_OPLCSettingItem*>(settings->tables[1]->itemAtCell(1, 1));
    QVERIFY(conversion1 && conversion1->comboBox);
    // An index set from code does not make the combo box emit activated(), so the cell has to
    // follow the index itself for this choice to be applied and stored.
    conversion1->comboBox->setCurrentIndex(1);
    QVERIFY(panel->isConversion[1]);
    QVERIFY(!panel->isConversion[0]);
    QCOMPARE(store->getText(QStringLiteral("123Is Conversion:_1")), QStringLiteral("Yes"));

    // The formula as typed reaches the chart and the store at each keystroke.
    auto* formula0 = qobject_cast<O_OPLCSettingItem*>(settings->tables[0]->itemAtCell(4, 1));
    QVERIFY(formula0 && formula0->lineEdit);
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    formula0->lineEdit->forceActiveFocus();
    // The first key replaces the whole default formula instead of adding to it.
    formula0->lineEdit->selectAll();
    for (char c : QByteArray("y+1"))
        QTest::keyClick(window.get(), c);
    QCOMPARE(panel->chart(false)->formulaText, QStringLiteral("y+1"));
    QCOMPARE(store->getText(QStringLiteral("123ConversionFormula:_0")), QStringLiteral("y+1"));
    // 3 + 1 = 4. The formula can be evaluated although conversion is still off for Ai0.
    QCOMPARE(panel->chart(false)->convert(3), 4.0);

    // The next opening restores them.
    delete settings;
    delete panel;
    showPanel();
    settings = new O_OPLCSetting(window->contentItem());
    // No device is bound and no cell is waited for: the stored values go to the panel within this
    // call.
    settings->setAnalogInput(panel, QStringLiteral("123"));
    QVERIFY(panel->isV[0]);
    QVERIFY(panel->isConversion[1]);
    QCOMPARE(panel->chart(false)->formulaText, QStringLiteral("y+1"));
    // Another device has its own.
    settings->setAnalogInput(panel, QStringLiteral("999"));
    QVERIFY(!panel->isV[0]);
    QCOMPARE(panel->chart(false)->formulaText, QStringLiteral("((y-4)*100)/(20-4)"));
}

QTEST_MAIN(tst_AnalogInput)
#include "tst_analoginput.moc"
