// The program password prompt as the user meets it: the controller refuses a
// format, the driver opens the prompt. Saved as a PNG to be looked at.
#include "KTry.h"
#include "PlcRig.h"
#include "WaitLimit.h"

#include "O_ODialogWindow.h"
#include "O_OLineEdit.h"
#include "O_OPLCPassword.h"

#include <QDir>
#include <QGuiApplication>

class tst_PlcPasswordScreen : public QObject
{
    Q_OBJECT

private slots:
    void passwordPrompt();
};

void tst_PlcPasswordScreen::passwordPrompt()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does)");
    initPlcPage(PageWindows::Shown);
    O_OPLCPassword* prompt = O_OPLC::instance()->password;
    PlcRig rig;
    rig.sim.setPassword(PlcSim::passwordArea(QStringLiteral("123456"), QStringLiteral("654321")));
    QVERIFY(rig.open(PlcRig::Link::Serial));
    QVERIFY(rig.identified());
    rig.doing(O_ODevice::PLCFormat);
    KTRY_VERIFY_WITH_TIMEOUT(prompt->window && prompt->window->isVisible(), TestSupport::hangLimitMs);
    prompt->window->resize(420, 220);
    prompt->adminEdit->setText(QStringLiteral("123456"));
    // Masked: the screen shows bullets, the driver reads the digits.
    for (O_OLineEdit* edit : {prompt->adminEdit, prompt->taskEdit})
        QCOMPARE(edit->echoMode(), QQuickTextInput::Password);
    QVERIFY(!prompt->adminEdit->displayText().contains(QStringLiteral("123")));
    QCOMPARE(prompt->adminText(), QStringLiteral("123456"));
    QVERIFY(QTest::qWaitForWindowExposed(prompt->window));
    // The layout has followed the new size before the grab.
    KTRY_VERIFY_WITH_TIMEOUT(
        prompt->adminEdit->width() > 150 && prompt->taskEdit->mapToScene({0, 0}).y() > 50, TestSupport::hangLimitMs);

    const QImage picture = prompt->window->grabWindow();
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/plcpassword.png");
    QVERIFY2(picture.save(file), qPrintable(file));

    // Cancel: nothing is repeated.
    emit prompt->window->clicked(Tr::instance()->cancel);
    rig.doing(O_ODevice::PLCRestart);
    QVERIFY(rig.waitFrames(PlcSim::Kind::Restart, 1));
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::Format), 1);
}

QTEST_MAIN(tst_PlcPasswordScreen)
#include "tst_plcpasswordscreen.moc"
