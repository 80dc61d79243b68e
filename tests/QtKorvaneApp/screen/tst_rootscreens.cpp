// Every root of the program legible, as the main window's screens are: each
// root named by --app starts in the real program (the start-up probe), and
// once its windows stand still they are read with the legibility check and
// grabbed, in English and in Chinese. A window the root did not ask for is a
// finding as well. The PNGs are kept in the build's screens folder.
#include "TempDocuments.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QProcessEnvironment>

namespace {

bool onXServer()
{
    return qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

class tst_RootScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRootLegible_data();
    void everyRootLegible();

private:
    // Every address a root dials is a port on loopback that accepts and
    // never answers, so no request leaves the machine.
    QTcpServer silent;
};

void tst_RootScreens::initTestCase()
{
    if (!onXServer())
        QSKIP("needs a real X server: run under xvfb-run (its CTest entry does)");
    QVERIFY(silent.listen(QHostAddress::LocalHost));
}

void tst_RootScreens::everyRootLegible_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    const QString twoPages = QStringLiteral(KORVANE_SOURCE_DIR "/tests/O_OUiDesigner/O_OLvglDesigner/O_OLvglSimulator/fixtures/twoPages.json");
    const QString at = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    // The roots' own addresses: the rig's zones are on loopback by default.
    const QList<QPair<QString, QStringList>> roots{
        {QStringLiteral("hc25at"), {}},
        {QStringLiteral("lighting"), {}},
        {QStringLiteral("lighting2"), {}},
        {QStringLiteral("lvglsim"), {twoPages}},
        {QStringLiteral("dtu485"), {}},
        {QStringLiteral("dtu1in1out"), {}},
        {QStringLiteral("dtuupdate"), {}},
        {QStringLiteral("qmldesigner"), {}},
        {QStringLiteral("lvgl"), {}},
        {QStringLiteral("speedtest"), {QStringLiteral("/dev/null")}},
        {QStringLiteral("font"), {}},
        {QStringLiteral("image"), {}},
        {QStringLiteral("pagedesigner"), {}},
        {QStringLiteral("rig"), {}},
        {QStringLiteral("inkjet"), {at}},
        {QStringLiteral("legacy"), {}},
        {QStringLiteral("legacyplc"), {}},
    };
    for (const auto& root : roots) {
        for (const char* language : {"en", "zh"})
            QTest::addRow("%s-%s", qPrintable(root.first), language) << root.first << QString::fromLatin1(language) << root.second;
    }
}

void tst_RootScreens::everyRootLegible()
{
    QFETCH(QString, root);
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    TempDocuments home;
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_PROBE_ROOT"), QStringLiteral(KORVANE_SCREEN_DIR));
    env.insert(QStringLiteral("KORVANE_PROBE_LANG"), language);
    const QString at = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setWorkingDirectory(home.documents());
    probe.start(QStringLiteral(KORVANE_STARTUP_PROBE),
                QStringList{QStringLiteral("--broker"), at, QStringLiteral("--hc25"), at, QStringLiteral("--dtu-broker"), at,
                            QStringLiteral("--lighting-listen"),
                            QStringLiteral("127.0.0.1:%1").arg(TestSupport::freeLoopbackPort()), QStringLiteral("--app"),
                            root}
                    + arguments);
    QVERIFY2(probe.waitForStarted(10000), qPrintable(probe.errorString()));
    const bool ended = probe.waitForFinished(60000);
    if (!ended) {
        probe.kill();
        probe.waitForFinished(5000);
    }
    const QString err = QString::fromUtf8(probe.readAllStandardError());
    QStringList findings;
    QString done;
    QString failed;
    for (const QString& line : err.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("PROBE legible finding ")))
            findings << line.mid(22);
        else if (line.startsWith(QLatin1String("PROBE legible done ")))
            done = line.mid(19);
        else if (line.startsWith(QLatin1String("PROBE legible failed at ")))
            failed = line.mid(24);
    }
    for (const QString& finding : qAsConst(findings))
        qInfo().noquote() << finding;
    QVERIFY2(ended, "the root did not end after its check");
    QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("the root's window never came: ") + err.right(2000)));
    QVERIFY2(!done.isEmpty(), qPrintable(QStringLiteral("the check did not finish: ") + err.right(2000)));
    QVERIFY2(findings.isEmpty(), qPrintable(QString::number(findings.size()) + QStringLiteral(" findings (listed above)")));
}

QTEST_MAIN(tst_RootScreens)
#include "tst_rootscreens.moc"
