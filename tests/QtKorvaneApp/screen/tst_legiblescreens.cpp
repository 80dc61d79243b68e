// Every screen legible, in the real program: the start-up probe (the program
// re-linked with a hook after its first frame) shows every tab and the main
// dialogs in turn, in English and in Chinese, and reads each with the
// legibility check: texts that do not fit their box (unless elided with a
// tooltip carrying the whole text), texts painted over each other, controls
// under another window of the program. Each finding names the screen and
// the item's path. The screens are kept as PNGs in the build's screens folder.
#include "ChildEnd.h"
#include "../probe/LegibleDone.h"
#include "TempDocuments.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QProcessEnvironment>

namespace {

bool onXServer()
{
    return qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// A walk that says nothing for this long is stuck: longer than the probe
// waits for any one screen, so that the probe names the screen itself.
constexpr int silenceMs = 90000;

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// One card of each kind of the device centre.
QByteArray deviceList()
{
    auto record = [](std::initializer_list<std::pair<const char*, const char*>> fields) {
        QJsonObject object;
        for (const auto& field : fields)
            object.insert(QLatin1String(field.first), QLatin1String(field.second));
        return object;
    };
    QJsonObject list;
    list.insert(QStringLiteral("0"), record({{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", "/dev/ttyUSB0"},
                                             {"baudRate", "115200"}, {"dataBit", "8"}, {"parityBit", "N"},
                                             {"stopBit", "1"}, {"ModbusAddress", "01"}, {"SerialNumber", "0"},
                                             {"postscript", "Boiler room"}}));
    list.insert(QStringLiteral("1"), record({{"uiPath", ":/PLC_4G.qml"}, {"IMEI", "861234567890123"},
                                             {"password", ""}, {"ModbusAddress", "01"}, {"SerialNumber", "1"},
                                             {"postscript", "Pump station"}}));
    list.insert(QStringLiteral("2"), record({{"deviceTpye", "PLC_WifiDirect"}, {"uiPath", ":/PLC_WiFi.qml"},
                                             {"ModbusAddress", "01"}, {"SerialNumber", "2"},
                                             {"postscript", "Conveyor (WiFi direct)"}}));
    list.insert(QStringLiteral("3"), record({{"uiPath", ":/PLC_WiFiRouter.qml"}, {"IMEI", "8612345678901234"},
                                             {"ModbusAddress", "01"}, {"SerialNumber", "3"},
                                             {"postscript", "Packing line"}}));
    return QJsonDocument(list).toJson();
}

} // namespace

class tst_LegibleScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyScreenLegible_data();
    void everyScreenLegible();

private:
    // Where the WiFi tab's module page is looked for: a port that accepts
    // and never answers, so no request leaves the machine.
    QTcpServer moduleStandIn;
};

void tst_LegibleScreens::initTestCase()
{
    if (!onXServer())
        QSKIP("needs a real X server: run under xvfb-run (its CTest entry does)");
    QVERIFY(moduleStandIn.listen(QHostAddress::LocalHost));
}

void tst_LegibleScreens::everyScreenLegible_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Chinese") << "zh";
}

void tst_LegibleScreens::everyScreenLegible()
{
    QFETCH(QString, language);
    TempDocuments home;
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    const QDir folder(home.documents() + QStringLiteral("/QtKorvane"));
    QVERIFY(folder.mkpath(QStringLiteral("Air724")));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("screens.txt")), "Task67"));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("deviceInfos.json")), deviceList()));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("Air724/main.h")),
                      "-- 主程序\nlocal led = 1\nprint(\"hello\", led)\n"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_PROBE_LEGIBLE"), QStringLiteral(KORVANE_SCREEN_DIR));
    env.insert(QStringLiteral("KORVANE_PROBE_LANG"), language);
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(KORVANE_STARTUP_PROBE),
                {QStringLiteral("--hc25"), QStringLiteral("127.0.0.1:%1").arg(moduleStandIn.serverPort())});
    QVERIFY2(probe.waitForStarted(10000), qPrintable(probe.errorString()));
    // Bounded by progress: every screen reports as it is read. The lines
    // come on standard error, and waitForReadyRead() answers for the read
    // channel alone: on standard output the bound ran from the start.
    probe.setReadChannel(QProcess::StandardError);
    QByteArray err;
    QElapsedTimer quiet;
    quiet.start();
    while (probe.state() != QProcess::NotRunning && quiet.elapsed() < silenceMs) {
        if (probe.waitForReadyRead(200)) {
            const QByteArray more = probe.readAllStandardError();
            if (more.contains("PROBE"))
                quiet.restart();
            err += more;
        }
    }
    TestSupport::ChildEnd end;
    if (probe.state() != QProcess::NotRunning)
        end = TestSupport::ChildEnd::stop(probe, QStringLiteral("silent for %1 s").arg(silenceMs / 1000));
    else
        end = TestSupport::ChildEnd::of(probe);
    err += probe.readAllStandardError();
    const QString ended = QLatin1Char('\n') + TestSupport::childReport(end, err);

    // The entry meant for OpenGL, on a display without it: Qt Quick drew in
    // software, which the entry of that renderer reads already.
    if (qEnvironmentVariable("KORVANE_PROBE_RENDERER") == QLatin1String("opengl")
        && err.contains("PROBE legible renderer software"))
        QSKIP("no OpenGL on this display: the walk was drawn by the software renderer");
    QStringList screens;
    QStringList findings;
    QString done;
    QString failed;
    for (const QString& line : QString::fromUtf8(err).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("PROBE legible screen ")))
            screens << line.mid(21);
        else if (line.startsWith(QLatin1String("PROBE legible finding ")))
            findings << line.mid(22);
        else if (line.startsWith(QLatin1String("PROBE legible done ")))
            done = line.mid(19);
        else if (line.startsWith(QLatin1String("PROBE legible failed at ")))
            failed = line.mid(24);
        else if (line.startsWith(QLatin1String("PROBE legible no row")))
            findings << line.mid(14);
    }
    qInfo().noquote() << screens.size() << "screens read:" << screens.join(QLatin1Char(' '));
    qInfo().noquote() << LegibleDone::parse(done).said();
    for (const QString& finding : qAsConst(findings))
        qInfo().noquote() << finding;
    // A failure message is cut short: the probe's end is printed whole.
    if (!failed.isEmpty() || done.isEmpty() || !end.clean())
        qWarning().noquote() << "the probe's end:" << ended;
    QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("the screen never came: ") + failed
                                          + QStringLiteral(" (the probe's end is printed above)")));
    QVERIFY2(!done.isEmpty(), qPrintable(QStringLiteral("the walk did not finish; last screens: ")
                                         + screens.mid(screens.size() - 3).join(QLatin1Char(' '))
                                         + QStringLiteral(" (the probe's end is printed above)")));
    QVERIFY2(end.clean(), qPrintable(QStringLiteral("the probe did not end cleanly: ") + end.said()));
    const QString unseen = LegibleDone::parse(done).problem();
    QVERIFY2(unseen.isEmpty(), qPrintable(unseen));
    QVERIFY2(findings.isEmpty(), qPrintable(QString::number(findings.size()) + QStringLiteral(" findings (listed above)")));
}

// The probes draw; this process only starts them and reads their lines.
QTEST_GUILESS_MAIN(tst_LegibleScreens)
#include "tst_legiblescreens.moc"
