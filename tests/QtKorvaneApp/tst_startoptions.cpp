// The command line of a start: the endpoints an installation sets, kept in
// the settings store and handed to the cloud clients and the Wifi tab; the
// warning before a loopback broker is written into a module; and the roots
// the program runs instead of its main window, through the real executable.
#include "ChildEnd.h"
#include "KTry.h"
#include "StartArguments.h"
#include "DTUAutoUpdate.h"
#include "DtuCalls.h"
#include "Hc25HttpSim.h"
#include "LvglSimulatorBuilders.h"
#include "O_OKeyValueModel.h"
#include "O_OLvgl.h"
#include "O_OMqttCloud.h"
#include "O_OMySql2.h"
#include "O_OQmlData.h"
#include "O_OQmlDesigner.h"
#include "O_OLvglDesigner.h"
#include "O_OLvglEngine.h"
#include "O_OLvglData.h"
#include "O_OLvglDropArea.h"
#include "O_OQmlDropArea.h"
#include "O_OQmlEngine.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "TestDTU.h"
#include "TestDTU1In1Out.h"
#include "TempDocuments.h"
#include "WifiHC25.h"
#include "WifiHC25Setting.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// How a run of the real executable ended and what it wrote.
struct ExecutableRun
{
    // Stays false when the program could not be started or was still running after 30 seconds;
    // executable() looks at it before the exit status, which tells nothing in that case.
    bool finished = false;
    // Built from the process after the wait. A run that timed out carries the note "did not end",
    // so the failure report can tell it from a wrong exit code.
    TestSupport::ChildEnd end;
    // Raw bytes as the program wrote them; executable() decodes both streams with the local 8-bit
    // encoding before it searches them.
    QByteArray out;
    QByteArray err;
};

} // namespace

// Tests the path of an endpoint from command line text through parseArguments(),
// Endpoints::store() and Endpoints::apply() to the static settings of the clients, then the roots
// that findAppRoot() hands out, and last the built program as a child process. The tests share one
// settings store and the clients' static endpoints, so cleanup() has to put both back after each
// test. Roots are started in this process and need its event loop; only the executable tests see
// exit codes and output.
class tst_StartOptions : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Borrowed from the O_OMySql2 singleton in initTestCase() and not deleted here; it is null
    // until then.
    O_OKeyValueModel* store = nullptr;
    // By command line: the rows that look for different names in the same
    // listing read one run of it.
    QMap<QString, ExecutableRun> executableRuns;

private slots:
    void initTestCase();
    void cleanup();
    // Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for
    // each row of that table.
    void endpointText_data();
    void endpointText();
    void options_data();
    void options();
    void ownFolder_data();
    void ownFolder();
    void endpointsStoredReadAndUsed();
    void unusableStoredEndpointFallsBackAndIsReported();
    void loopbackBrokerWarnedBeforeTheModuleIsWritten();
    void hc25atRootShowsTheAtPage();
    void plainArgumentsGoToTheRoot_data();
    void plainArgumentsGoToTheRoot();
    void lvglsimRootShowsTheDescription();
    void dtuBrokerStoredReadAndUsed();
    void dtuRootsShowTheirPages_data();
    void dtuRootsShowTheirPages();
    void qmldesignerRootShowsTheDesigner();
    void lvglRootShowsTheDesigner();
    void executable_data();
    void executable();
    void optionWithoutValueKeepsTheStoredEndpoints_data();
    void optionWithoutValueKeepsTheStoredEndpoints();
};

// Runs once before the tests. A check that fails here makes Qt Test skip the test functions, so
// none of them has to look for a null store.
void tst_StartOptions::initTestCase()
{
    // Checked before the file and database singletons are set up, so that a temporary home that
    // could not be made ends the run here with its own error text.
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    store = O_OMySql2::instance()->keyValue;
    QVERIFY(store);
}

// Qt Test calls this after each test function and after each data row, also when the test failed
// half way. A test may therefore write these five keys and return early without tidying up.
void tst_StartOptions::cleanup()
{
    for (const QString& key : {Endpoints::brokerHostKey, Endpoints::brokerPortKey, Endpoints::hc25Key,
                               Endpoints::dtuBrokerHostKey, Endpoints::dtuBrokerPortKey})
        store->deleteText(key);
    Endpoints::apply(store);
}

// The host and port of a row marked false are fillers: endpointText() compares them only for a
// valid text.
void tst_StartOptions::endpointText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    // The 1884 is not in the text. It is the default that endpointText() passes to the parser, and
    // it shows up wherever a row names no port.
    QTest::newRow("host alone takes the default port") << "broker.example" << true << "broker.example" << 1884;
    QTest::newRow("host and port") << "10.0.0.5:1885" << true << "10.0.0.5" << 1885;
    QTest::newRow("spaces around") << "  10.0.0.5:1885 " << true << "10.0.0.5" << 1885;
    // An IPv6 address has colons of its own, so the brackets mark where the host ends. They are
    // not part of the result: "[::1]:2000" gives host "::1" and port 2000.
    QTest::newRow("IPv6 in brackets") << "[::1]" << true << "::1" << 1884;
    QTest::newRow("IPv6 in brackets with port") << "[::1]:2000" << true << "::1" << 2000;
    // Usable ports run from 1 to 65535; this row and the next take the first number outside at
    // either end.
    QTest::newRow("port zero") << "h:0" << false << "" << 0;
    QTest::newRow("port too large") << "h:65536" << false << "" << 0;
    QTest::newRow("port not a number") << "h:x" << false << "" << 0;
    QTest::newRow("empty host") << ":1884" << false << "" << 0;
    QTest::newRow("space inside") << "a b" << false << "" << 0;
    QTest::newRow("unclosed bracket") << "[::1" << false << "" << 0;
    QTest::newRow("junk after bracket") << "[::1]x" << false << "" << 0;
}

void tst_StartOptions::endpointText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, host);
    QFETCH(int, port);
    Endpoint endpoint;
    // The parser returns its complaint as text, and no text means success. That is why the
    // emptiness of the error is compared with the valid column.
    const QString error = parseEndpoint(text, 1884, &endpoint);
    QCOMPARE(error.isEmpty(), valid);
    // What a refused text leaves in the endpoint is not tested, so callers should not rely on it.
    if (valid) {
        QCOMPARE(endpoint.host, host);
        // Widened to int because QCOMPARE wants both sides of one type and the column is an int.
        QCOMPARE(int(endpoint.port), port);
    }
}

void tst_StartOptions::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("broker");
    QTest::addColumn<QString>("hc25");
    QTest::addColumn<int>("errors");
    QTest::newRow("none") << QStringList() << "" << "" << "" << 0;
    QTest::newRow("Qt's own arguments are left alone")
        << QStringList{"-platform", "offscreen", "-style", "x"} << "" << "" << "" << 0;
    QTest::newRow("app with a space") << QStringList{"--app", "list"} << "list" << "" << "" << 0;
    QTest::newRow("app with =") << QStringList{"--app=hc25at"} << "hc25at" << "" << "" << 0;
    QTest::newRow("both endpoints")
        << QStringList{"--broker", "10.0.0.5:1885", "--hc25=192.168.4.1"} << "" << "10.0.0.5:1885"
        << "192.168.4.1" << 0;
    QTest::newRow("value missing at the end") << QStringList{"--broker"} << "" << "" << "" << 1;
    // The next option is not taken as the value; it is read as itself.
    QTest::newRow("broker followed by an option") << QStringList{"--broker", "--app", "list"} << "list" << ""
                                                  << "" << 1;
    // One error, for --hc25 alone: --broker is then read as an option in its own right and gets
    // 10.0.0.5.
    QTest::newRow("hc25 followed by an option")
        << QStringList{"--hc25", "--broker", "10.0.0.5"} << "" << "10.0.0.5" << "" << 1;
    // The form with = counts as an option too, so --app stays without a value while hc25 becomes
    // "h".
    QTest::newRow("app followed by an option") << QStringList{"--app", "--hc25=h"} << "" << "" << "h" << 1;
    QTest::newRow("empty value after =") << QStringList{"--broker="} << "" << "" << "" << 1;
    // The refused text still stands in the hc25 field. A filled field is therefore no proof of a
    // usable endpoint; the errors list has to be looked at before anything is stored.
    QTest::newRow("bad endpoint") << QStringList{"--hc25", "h:99999"} << "" << "" << "h:99999" << 1;
}

void tst_StartOptions::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, app);
    QFETCH(QString, broker);
    QFETCH(QString, hc25);
    QFETCH(int, errors);
    // The list begins with the first real argument; the program's own name is not in it.
    const StartOptions options = parseArguments(arguments);
    QCOMPARE(options.app, app);
    QCOMPARE(options.broker, broker);
    QCOMPARE(options.hc25, hc25);
    // Only the number of complaints is compared here. Their wording is checked by the tests that
    // run the executable and by dtuBrokerStoredReadAndUsed().
    QCOMPARE(options.errors.size(), errors);
}

// The folder a root that keeps files in its working folder enters: made
// when missing; where it cannot be, said, and the working folder kept.
void tst_StartOptions::ownFolder_data()
{
    QTest::addColumn<QString>("dataFolder"); // under a fresh folder; "-": none
    QTest::addColumn<QString>("inTheWay");   // a file made there first
    QTest::addColumn<bool>("entered");
    QTest::newRow("made when missing") << "data" << "" << true;
    // The whole chain a/b/data/rig has to be made, not just its last folder.
    QTest::newRow("data folder missing too") << "a/b/data" << "" << true;
    // The file takes the very name of the folder to be entered, so data exists but data/rig cannot
    // be made.
    QTest::newRow("a file in the way") << "data" << "data/rig" << false;
    QTest::newRow("no data folder") << "-" << "" << false;
}

void tst_StartOptions::ownFolder()
{
    QFETCH(QString, dataFolder);
    QFETCH(QString, inTheWay);
    QFETCH(bool, entered);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString before = QDir::currentPath();
    // Runs on every way out, including the early return of a failed check. It is declared after
    // the temporary folder and so destroyed before it: the process has left that folder by the
    // time it is removed.
    const auto restore = qScopeGuard([before] { QDir::setCurrent(before); });
    const QDir root(base.path());
    if (!inTheWay.isEmpty()) {
        // Makes only the parent: for "data/rig" the path is "data", and the file opened below then
        // creates "rig" inside it.
        QVERIFY(root.mkpath(QFileInfo(inTheWay).path()));
        QFile file(root.filePath(inTheWay));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const AppRoot* rig = findAppRoot(QStringLiteral("rig"));
    // The test stands on this root being marked as one that keeps files in its working folder; if
    // the mark moves to another root, choose that one here.
    QVERIFY(rig && rig->keepsFilesInWorkingFolder);
    // The "-" of the table becomes a null string, the case of a system that names no data folder.
    const QString data = dataFolder == QLatin1String("-") ? QString() : root.filePath(dataFolder);
    // As with the parser, the returned text is the problem and no text means the folder was
    // entered.
    const QString problem = enterOwnFolder(*rig, data);
    if (entered) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The working folder is reported with symbolic links resolved, and the temporary folder
        // may lie behind one, so the expected path is resolved as well. A folder that was not made
        // has no canonical path and would fail the comparison.
        QCOMPARE(QDir::currentPath(), QDir(data + QStringLiteral("/rig")).canonicalPath());
    } else {
        // Said, naming the folder the root works in instead.
        QVERIFY(problem.contains(before));
        QCOMPARE(QDir::currentPath(), before);
    }
}

// Follows one pair of endpoints the whole way: defaults, storing, applying, and the body sent to a
// module. Storing and applying are separate steps, and the clients are checked after the second.
void tst_StartOptions::endpointsStoredReadAndUsed()
{
    // Nothing stored: loopback defaults.
    QVERIFY(Endpoints::apply(store).isEmpty());
    QCOMPARE(O_OMqttCloud::brokerHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(O_OMqttCloud::brokerPort(), quint16(1884));
    QCOMPARE(WifiHC25::configHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(WifiHC25::configPort(), quint16(80));

    StartOptions options;
    options.broker = QStringLiteral("10.0.0.5:1885");
    options.hc25 = QStringLiteral("192.168.4.1");
    QStringList errors;
    QVERIFY(Endpoints::store(store, options, &errors));
    QVERIFY(errors.isEmpty());
    // The broker is kept under two keys, host and port, while the module's endpoint below is one
    // text under one key.
    QCOMPARE(store->getText(Endpoints::brokerHostKey), QStringLiteral("10.0.0.5"));
    QCOMPARE(store->getText(Endpoints::brokerPortKey), QStringLiteral("1885"));
    QCOMPARE(store->getText(Endpoints::hc25Key), QStringLiteral("192.168.4.1:80"));

    // A later start without options reads them back.
    QVERIFY(Endpoints::apply(store).isEmpty());
    QCOMPARE(O_OMqttCloud::brokerHost(), QStringLiteral("10.0.0.5"));
    QCOMPARE(O_OMqttCloud::brokerPort(), quint16(1885));
    QCOMPARE(WifiHC25::configHost(), QStringLiteral("192.168.4.1"));
    QCOMPARE(WifiHC25::configPort(), quint16(80));

    // What the Wifi tab writes into a module names that broker and port.
    QString error;
    // Only the network name and password are passed in; the broker in the body comes from the
    // endpoints applied above.
    const QJsonObject body = QJsonDocument::fromJson(WifiHC25::configurationBody("Office", "pw", &error)).object();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(body.value("link_ip").toString(), QStringLiteral("10.0.0.5"));
    // The port travels as a JSON string. Were it written as a number, toString() would return
    // nothing and this comparison would fail.
    QCOMPARE(body.value("link_port").toString(), QStringLiteral("1885"));
    QVERIFY(WifiHC25::loopbackBrokerWarning().isEmpty());
}

void tst_StartOptions::unusableStoredEndpointFallsBackAndIsReported()
{
    // Written key by key instead of through Endpoints::store(), so that texts the command line
    // would refuse reach apply() as they are.
    QVERIFY(store->updateText(Endpoints::brokerHostKey, QStringLiteral("10.0.0.5")));
    QVERIFY(store->updateText(Endpoints::brokerPortKey, QStringLiteral("eighteen")));
    QVERIFY(store->updateText(Endpoints::hc25Key, QStringLiteral("[::1")));
    const QStringList problems = Endpoints::apply(store);
    // One problem for each unusable key, the broker's before the module's. The good broker host is
    // not reported.
    QCOMPARE(problems.size(), 2);
    QVERIFY(problems.at(0).startsWith(Endpoints::brokerPortKey));
    QVERIFY(problems.at(1).startsWith(Endpoints::hc25Key));
    QCOMPARE(O_OMqttCloud::brokerHost(), QStringLiteral("10.0.0.5"));
    QCOMPARE(O_OMqttCloud::brokerPort(), quint16(1884));
    // Here host and port share one text, so the unclosed bracket costs the whole endpoint and the
    // loopback default takes its place.
    QCOMPARE(WifiHC25::configHost(), QStringLiteral("127.0.0.1"));
}

void tst_StartOptions::loopbackBrokerWarnedBeforeTheModuleIsWritten()
{
    Hc25HttpSim sim;
    QVERIFY(sim.listen());
    // The simulator must be listening already, since its port is only then known and is part of
    // the stored text.
    QVERIFY(store->updateText(Endpoints::hc25Key, QStringLiteral("127.0.0.1:%1").arg(sim.port())));
    QVERIFY(store->updateText(Endpoints::brokerHostKey, QStringLiteral("127.0.0.2")));
    QVERIFY(Endpoints::apply(store).isEmpty());
    const QString warning = WifiHC25::loopbackBrokerWarning();
    QVERIFY(warning.contains(QStringLiteral("127.0.0.2")));
    // The English interface says it in English alone.
    QVERIFY2(std::none_of(warning.cbegin(), warning.cend(), [](QChar c) { return c.script() == QChar::Script_Han; }),
             qPrintable(warning));

    WifiHC25 client;
    // Both signals write into one list, because their order is what is tested: two separate spies
    // would show that each came, but not which came first.
    QStringList order;
    connect(&client, &WifiHC25::message, this, [&order](const QString& text) { order << "message: " + text; });
    connect(&client, &WifiHC25::setStationSuccess, this, [&order] { order << "written"; });
    // The slots are connected before this call, so a warning sent from within it is not missed.
    // The write needs the event loop to reach the simulator, hence the wait for two entries below.
    client.setStation(QStringLiteral("Office"), QStringLiteral("pw"));
    KTRY_COMPARE(order.size(), 2);
    QVERIFY2(order.at(0).contains(QStringLiteral("127.0.0.2")), qPrintable(order.join('\n')));
    QCOMPARE(order.at(1), QStringLiteral("written"));
    // The warning does not stop the write: a test bench may want it.
    QCOMPARE(sim.requests().size(), 1);
}

void tst_StartOptions::hc25atRootShowsTheAtPage()
{
    const AppRoot* root = findAppRoot(QStringLiteral("hc25at"));
    QVERIFY(root);
    // Root names are matched with their case, so the capital spelling finds nothing.
    QVERIFY(!findAppRoot(QStringLiteral("HC25AT")));
    // The caller owns what start() returns. Holding it here closes the window even when a later
    // check returns early.
    std::unique_ptr<QObject> made(root->start(QStringList()));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QList<WifiHC25Setting*> pages = window->contentItem()->findChildren<WifiHC25Setting*>();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first()->size(), QSizeF(window->size()));
    // The size above could be one set once at the start; resizing shows that the page follows its
    // window.
    window->resize(1000, 600);
    KTRY_COMPARE(pages.first()->size(), QSizeF(1000, 600));
}

void tst_StartOptions::plainArgumentsGoToTheRoot_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("plain");
    // "lvglsim" is the value of --app and so not a plain argument.
    QTest::newRow("none") << QStringList{"--app", "lvglsim"} << QStringList();
    QTest::newRow("a file after the root") << QStringList{"--app", "lvglsim", "screen.json"}
                                           << QStringList{"screen.json"};
    // "h" belongs to --broker. The two files on either side of it remain, in the order given.
    QTest::newRow("before and between options")
        << QStringList{"a.json", "--broker", "h", "b.json"} << QStringList{"a.json", "b.json"};
    // "offscreen" goes with -platform, but -reverse takes no value, so c.json behind it is still a
    // plain argument. The parser has to know which of Qt's options take one.
    QTest::newRow("values of Qt's options are not ours")
        << QStringList{"-platform", "offscreen", "-reverse", "c.json", "-style=x"} << QStringList{"c.json"};
}

void tst_StartOptions::plainArgumentsGoToTheRoot()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, plain);
    const StartOptions options = parseArguments(arguments);
    QVERIFY(options.errors.isEmpty());
    QCOMPARE(options.arguments, plain);
}

void tst_StartOptions::lvglsimRootShowsTheDescription()
{
    const AppRoot* root = findAppRoot(QStringLiteral("lvglsim"));
    QVERIFY(root);
    // Without a readable file the root returns null, and there is nothing to delete. The
    // executable rows show what the user sees then: a message and exit status 1.
    QVERIFY(!root->start(QStringList()));
    QVERIFY(!root->start(QStringList{home.home() + QStringLiteral("/missing.json")}));
    // The fixture is found through the environment. With the variable unset the path would begin
    // at /tests, and the check of the window below would fail.
    const QString file = qEnvironmentVariable("KORVANE_SOURCE_DIR")
                         + QStringLiteral("/tests/O_OUiDesigner/O_OLvglDesigner/O_OLvglSimulator/fixtures/twoPages.json");
    std::unique_ptr<QObject> made(root->start(QStringList{file}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    QCOMPARE(window->title(), QStringLiteral("离线仿真"));
    QCOMPARE(win_contanier.size(), 2);
    // The root started the runtime and its clock for the simulator.
    QVERIFY(O_OLvgl::instance()->timer && O_OLvgl::instance()->timer->isActive());
}

// The DTU pages' test broker is kept beside the cloud broker: given once on
// the command line, read back at every start, its port checked alike.
void tst_StartOptions::dtuBrokerStoredReadAndUsed()
{
    QVERIFY(Endpoints::apply(store).isEmpty());
    QCOMPARE(DtuCalls::testBrokerHost(), QStringLiteral("127.0.0.1"));
    // The default here is 1883, not the 1884 of the cloud broker; the two settings must not be
    // mixed up.
    QCOMPARE(DtuCalls::testBrokerPort(), quint16(1883));

    // Both brokers are given at once, one in each way of writing a value, so that the ports 1883
    // and 1885 further down prove the two are kept apart.
    const StartOptions options = parseArguments({"--dtu-broker", "10.0.0.7", "--broker=10.0.0.5:1885"});
    QVERIFY(options.errors.isEmpty());
    QCOMPARE(options.dtuBroker, QStringLiteral("10.0.0.7"));
    QStringList errors;
    QVERIFY(Endpoints::store(store, options, &errors));
    QCOMPARE(store->getText(Endpoints::dtuBrokerHostKey), QStringLiteral("10.0.0.7"));
    QCOMPARE(store->getText(Endpoints::dtuBrokerPortKey), QStringLiteral("1883"));
    QVERIFY(Endpoints::apply(store).isEmpty());
    QCOMPARE(DtuCalls::testBrokerHost(), QStringLiteral("10.0.0.7"));
    QCOMPARE(DtuCalls::testBrokerPort(), quint16(1883));
    QCOMPARE(O_OMqttCloud::brokerPort(), quint16(1885));

    // Only parsed and not stored: the complaint begins with the option's name, which tells the
    // user which of several endpoints was refused.
    const StartOptions refused = parseArguments({"--dtu-broker", "h:0"});
    QCOMPARE(refused.errors.size(), 1);
    QVERIFY(refused.errors.first().startsWith(QStringLiteral("--dtu-broker")));

    QVERIFY(store->updateText(Endpoints::dtuBrokerPortKey, QStringLiteral("none")));
    const QStringList problems = Endpoints::apply(store);
    QCOMPARE(problems.size(), 1);
    QVERIFY(problems.first().startsWith(Endpoints::dtuBrokerPortKey));
    QCOMPARE(DtuCalls::testBrokerHost(), QStringLiteral("10.0.0.7"));
    QCOMPARE(DtuCalls::testBrokerPort(), quint16(1883));
}

void tst_StartOptions::dtuRootsShowTheirPages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    // The class name is taken from the type itself, so renaming the page class breaks the build
    // here and not just a comparison at run time.
    QTest::newRow("dtu485") << "dtu485" << TestDTU::staticMetaObject.className();
    QTest::newRow("dtu1in1out") << "dtu1in1out" << TestDTU1In1Out::staticMetaObject.className();
    QTest::newRow("dtuupdate") << "dtuupdate" << DTUAutoUpdate::staticMetaObject.className();
}

void tst_StartOptions::dtuRootsShowTheirPages()
{
    QFETCH(QString, name);
    QFETCH(QString, page);
    const AppRoot* root = findAppRoot(name);
    QVERIFY(root);
    std::unique_ptr<QObject> made(root->start({}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QList<QQuickItem*> children = window->contentItem()->childItems();
    // The page has to be the window's only item; the lines below take the first child to be it.
    QCOMPARE(children.size(), 1);
    // Compares the exact class: a page of a derived class would not pass.
    QCOMPARE(QString::fromLatin1(children.first()->metaObject()->className()), page);
    window->resize(1000, 600);
    KTRY_COMPARE(children.first()->size(), QSizeF(1000, 600));
}

void tst_StartOptions::qmldesignerRootShowsTheDesigner()
{
    const AppRoot* root = findAppRoot(QStringLiteral("qmldesigner"));
    QVERIFY(root);
    // This designer belongs to the caller and is deleted at the end of the test, unlike the one in
    // lvglRootShowsTheDesigner().
    std::unique_ptr<QObject> made(root->start({}));
    auto* window = qobject_cast<O_OQmlDesigner*>(made.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1280, 720));
    // The designer's canvas shows the design's root item.
    O_OQmlEngine* engine = window->engine;
    QVERIFY(engine->dropArea->window() == window);
    // The engine's item and that of the design's root must be one and the same, and the next line
    // checks that it hangs in the drop area, where it can be seen.
    QCOMPARE(engine->uiItem, engine->root->item);
    QVERIFY(engine->uiItem->parentItem() == engine->dropArea);
    // Its title tells it from the other designer in a task bar.
    QCOMPARE(window->title(), QStringLiteral("触摸屏组态软件 (QML)"));
}

void tst_StartOptions::lvglRootShowsTheDesigner()
{
    const AppRoot* root = findAppRoot(QStringLiteral("lvgl"));
    QVERIFY(root);
    // The window is the process's single designer: it is never deleted.
    auto* window = qobject_cast<O_OLvglDesigner*>(root->start({}));
    QVERIFY(window);
    // start() hands out the shared instance and not a new window, which is why no owning pointer
    // holds it.
    QCOMPARE(window, O_OLvglDesigner::instance());
    QVERIFY(window->isRoot);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1280, 720));
    QVERIFY(window->engine->currentPage->item->parentItem() == static_cast<QQuickItem*>(window->dropArea));
    QCOMPARE(window->title(), QStringLiteral("触摸屏组态软件 (LVGL)"));
    // The window outlives this test, so it is hidden to keep it off the screen while the later
    // ones run.
    window->hide();
}

// The exit codes follow one rule: 0 when the request was carried out, 2 when the command line was
// refused, 1 when a known root was chosen but could not start with its arguments. The out and err
// columns are pieces to be found in the output, not the whole of it.
void tst_StartOptions::executable_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("list") << QStringList{"--app", "list"} << 0 << "hc25at" << "";
    QTest::newRow("list shows the lighting root") << QStringList{"--app", "list"} << 0 << "lighting" << "";
    QTest::newRow("bad lighting site") << QStringList{"--lighting-site", "plant"} << 2 << "" << "--lighting-site";
    QTest::newRow("list names the DTU pages") << QStringList{"--app", "list"} << 0 << "dtu1in1out" << "";
    QTest::newRow("bad DTU broker") << QStringList{"--dtu-broker", "h:x"} << 2 << "" << "--dtu-broker";
    QTest::newRow("list names the designer") << QStringList{"--app", "list"} << 0 << "qmldesigner" << "";
    // The complaint goes to the error stream and the list of valid names to standard output, so
    // this row checks both.
    QTest::newRow("unknown name lists the roots") << QStringList{"--app", "nope"} << 2 << "hc25at"
                                                  << "unknown app: nope";
    QTest::newRow("bad endpoint") << QStringList{"--broker", "h:0"} << 2 << "" << "--broker";
    QTest::newRow("lvglsim without a file") << QStringList{"--app", "lvglsim"} << 1 << ""
                                            << "lvglsim: name a JSON screen description";
    QTest::newRow("lvglsim with a missing file") << QStringList{"--app", "lvglsim", "/nonexistent/screen.json"} << 1
                                                 << "" << "lvglsim: cannot read /nonexistent/screen.json";
    QTest::newRow("lvglsim with a key given twice")
        << QStringList{"--app", "lvglsim",
                       qEnvironmentVariable("KORVANE_SOURCE_DIR")
                           + "/tests/O_OUiDesigner/O_OLvglDesigner/O_OLvglSimulator/fixtures/repeatedKey.json"}
        << 1 << "" << "repeatedKey.json: the key \"UI1/button/btn1\" is given twice";
    // The device exists and can be opened, so a plain test for a missing file would let it
    // through; the message has to give the kind of file as the reason.
    QTest::newRow("lvglsim on a device") << QStringList{"--app", "lvglsim", "/dev/null"} << 1 << ""
                                         << "lvglsim: cannot read /dev/null: it is a device, not a regular file";
    QTest::newRow("list names the project tools") << QStringList{"--app", "list"} << 0 << "speedtest" << "";
    QTest::newRow("list names the page designer") << QStringList{"--app", "list"} << 0 << "pagedesigner" << "";
    QTest::newRow("list names the ink-jet viewer") << QStringList{"--app", "list"} << 0 << "inkjet" << "";
    QTest::newRow("inkjet with a bad PLC address") << QStringList{"--app", "inkjet", "h:0"} << 1 << ""
                                                   << "inkjet: ";
    QTest::newRow("list names the older main window") << QStringList{"--app", "list"} << 0 << "legacy" << "";
}

void tst_StartOptions::executable()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Joined with a line break rather than a space, so that an argument containing a space does
    // not yield the key of two separate arguments.
    const QString key = arguments.join(QLatin1Char('\n'));
    if (!executableRuns.contains(key)) {
        QProcess program;
        program.start(QStringLiteral(KORVANE_EXECUTABLE), arguments);
        ExecutableRun run;
        // Also returns false when the program could not be started at all, not only after the 30
        // seconds.
        run.finished = program.waitForFinished(30000);
        run.end = TestSupport::ChildEnd::of(program, run.finished ? QString() : QStringLiteral("did not end"));
        run.out = program.readAllStandardOutput();
        run.err = program.readAllStandardError();
        // A failed run is kept as well: other rows with the same arguments fail at once from it
        // instead of waiting for the time limit again.
        executableRuns.insert(key, run);
    }
    const ExecutableRun& run = executableRuns[key];
    const QByteArray& said = run.err;
    // The order matters: status and code are read only once the run is known to have finished. A
    // crash can leave a code too, so the normal exit is asked for before it.
    KORVANE_VERIFY_REPORT(run.finished && run.end.status == QProcess::NormalExit && run.end.code == exitCode,
                          TestSupport::childReport(run.end, said));
    QVERIFY(QString::fromLocal8Bit(run.out).contains(out));
    QVERIFY2(QString::fromLocal8Bit(said).contains(err), said.constData());
}

void tst_StartOptions::optionWithoutValueKeepsTheStoredEndpoints_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("err");
    QTest::newRow("--broker --app list")
        << QStringList{"--broker", "--app", "list"} << "--broker needs a value, not the option --app";
    QTest::newRow("--hc25 --broker 127.0.0.5")
        << QStringList{"--hc25", "--broker", "127.0.0.5"} << "--hc25 needs a value, not the option --broker";
    QTest::newRow("--broker=") << QStringList{"--broker="} << "--broker needs a value";
}

void tst_StartOptions::optionWithoutValueKeepsTheStoredEndpoints()
{
    // The real program on the same settings store: a refused command line
    // ends with status 2 before anything is stored.
    QFETCH(QStringList, arguments);
    QFETCH(QString, err);
    // These values differ from the defaults and from the addresses in the rows, so a key that was
    // overwritten or reset would show in the comparisons at the end.
    QVERIFY(store->updateText(Endpoints::brokerHostKey, QStringLiteral("127.0.0.9")));
    QVERIFY(store->updateText(Endpoints::brokerPortKey, QStringLiteral("1899")));
    QVERIFY(store->updateText(Endpoints::hc25Key, QStringLiteral("127.0.0.8:8080")));
    QProcess program;
    program.start(QStringLiteral(KORVANE_EXECUTABLE), arguments);
    // A program that accepted the arguments might open a window and run on; the time limit turns
    // that into a failure.
    QVERIFY2(program.waitForFinished(30000), "the program started instead of refusing its command line");
    const QByteArray errorOutput = program.readAllStandardError();
    const TestSupport::ChildEnd end = TestSupport::ChildEnd::of(program);
    KORVANE_VERIFY_REPORT(
        end.status == QProcess::NormalExit && end.code == 2, TestSupport::childReport(end, errorOutput));
    const QString said = QString::fromLocal8Bit(errorOutput);
    QVERIFY2(said.contains(err), qPrintable(said));
    QCOMPARE(store->getText(Endpoints::brokerHostKey), QStringLiteral("127.0.0.9"));
    QCOMPARE(store->getText(Endpoints::brokerPortKey), QStringLiteral("1899"));
    QCOMPARE(store->getText(Endpoints::hc25Key), QStringLiteral("127.0.0.8:8080"));
}

// Supplies main() with an application object, which the windows and the event loop need. The moc
// file has to be included after it because the test class is declared in this source file and not
// in a header.
QTEST_MAIN(tst_StartOptions)
#include "tst_startoptions.moc"
