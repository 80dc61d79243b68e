// The register panels as a user sees them, polled through the real Modbus
// master from the controller simulator: the Cval panel with notes (one in
// Chinese) and a value being typed, the T-timer panel, and the notes view.
// Saved as a PNG to be looked at.
#include "../PanelRig.h"
#include "KTry.h"
#include "O_OKeyValueModel.h"
#include "O_OLineEdit.h"
#include "O_OMySql2.h"
#include "O_OPLCControlMonitorRegister.h"
#include "O_OPLCCvalRegister.h"
#include "O_OPLCSettingNote.h"
#include "O_OPLCTimerTRegister.h"
#include "QtMyFile.h"
#include "QtMyUiTablesRegister.h"
#include "TempDocuments.h"
#include "Ui.h"

#include <QDir>
#include <QGuiApplication>
#include <QtGui/qtestsupport_gui.h>
#include <QTest>

class tst_RegisterPanelScreens : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void registerPanelScreens();
};

void tst_RegisterPanelScreens::registerPanelScreens()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does)");
    QVERIFY(home.isValid());
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    QVERIFY(store);
    registerQtMyUiTableTypes();
    registerControlMonitorTypes();
    delete Ui::instance()->create(QByteArray("import QtQuick 2.15\nItem {}"), QUrl());
    store->updateText(QStringLiteral("7PLC_Cval01"), QStringLiteral("进水泵流量"));
    store->updateText(QStringLiteral("7PLC_Cval02"), QStringLiteral("Pump 2"));
    store->updateText(QStringLiteral("7PLC_T00"), QStringLiteral("Mixing"));
    store->updateText(QStringLiteral("7PLC_Y01"), QStringLiteral("传送带"));
    store->updateText(QStringLiteral("7PLC_Y02"), QStringLiteral("Valve A"));

    // The panels' first reads come a poll period after they bind, one read
    // per tick: the picture waits for values, not for the program's second.
    O_OPLCRegisterPanel::setPollIntervalMs(25);

    SimEnd sim;
    QVERIFY(sim.open());
    WorkerDevice dev;
    QVERIFY(dev.openSerial(sim.pty.pathA()));

    QQuickWindow window;
    window.resize(1280, 800);
    auto* cval = new O_OPLCCvalRegister(window.contentItem());
    cval->setPosition(QPointF(10, 10));
    cval->setSize(QSizeF(400, 780));
    cval->set_serialNumber(QStringLiteral("7"));
    auto* timers = new O_OPLCTimerTRegister(window.contentItem());
    timers->setPosition(QPointF(440, 10));
    timers->setSize(QSizeF(400, 780));
    timers->set_serialNumber(QStringLiteral("7"));
    auto* notes = new O_OPLCSettingNote(window.contentItem());
    notes->setPosition(QPointF(870, 10));
    notes->setSize(QSizeF(400, 780));
    notes->set_serialNumber(QStringLiteral("7"));
    notes->setObject(QStringLiteral("PLC_SwitchOutput"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    cval->set_dv(dev.front);
    timers->set_dv(dev.front);
    // The page reads the notes as it shows its panels.
    cval->refreshText();
    timers->refreshText();
    KTRY_COMPARE_WITH_TIMEOUT(cval->model->data(5, 1).toString(), QStringLiteral("00000128"), 5000);
    KTRY_COMPARE_WITH_TIMEOUT(timers->model->data(5, 1).toString(), QStringLiteral("05:05:03.42"), 5000);
    QCOMPARE(cval->model->data(1, 0).toString(), QStringLiteral("进水泵流量"));

    // A value being typed into Cval row 3.
    auto* cell = qobject_cast<O_OPLCRegisterPanelItem*>(cval->view->itemAtCell(3, 1));
    QVERIFY(cell);
    O_OPLCRegisterPanel::setWriteDelayMs(60000);
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    cell->valueField->forceActiveFocus();
    cell->valueField->selectAll();
    for (char c : QByteArray("4711"))
        QTest::keyClick(&window, c);
    QVERIFY(cell->editing);
    QTest::qWait(100);

    const QImage picture = window.grabWindow();
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/registerpanels.png");
    QVERIFY2(picture.save(file), qPrintable(file));
    delete cval;
    delete timers;
    dev.close();
    O_OThread::quitAll();
}

QTEST_MAIN(tst_RegisterPanelScreens)
#include "tst_registerpanelscreens.moc"
