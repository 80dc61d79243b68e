// The live chart of an analog input as a user sees it: raw and converted
// curves, the legend and the title. Saved as a PNG to be looked at.
#include "O_OPLCCustomPlot.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtMath>
#include <QTest>

class tst_AnalogPlotScreen : public QObject
{
    Q_OBJECT

private slots:
    void analogPlotScreen();
};

void tst_AnalogPlotScreen::analogPlotScreen()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does)");
    QQuickWindow window;
    window.resize(800, 450);
    auto chart = new O_OPLCCustomPlot(window.contentItem());
    chart->setSize(QSizeF(800, 450));
    chart->setGraphName(0, QStringLiteral("Ai1"));
    chart->setConversion(QStringLiteral("温度"), QStringLiteral("°C"), QStringLiteral("((y-4)*100)/(20-4)"));
    chart->setIsConversion(true);
    QTime now(9, 30, 0);
    chart->clock = [&now] { return now; };
    for (int i = 0; i < 240; ++i) {
        chart->setValue(12 + 4 * qSin(i / 20.0));
        now = now.addSecs(1);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage picture = window.grabWindow();
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/analogplot.png");
    QVERIFY2(picture.save(file), qPrintable(file));
}

QTEST_MAIN(tst_AnalogPlotScreen)
#include "tst_analogplotscreen.moc"
