/*
 * Drives WifiHC25 and HttpTest over real HTTP against an Hc25HttpSim that init() starts anew for
 * each case and data row. A case first sets the page or the kind of answer, then calls the client,
 * waits on QSignalSpy counts while the event loop runs, and last compares the signals with the
 * requests the simulator recorded. HttpTest is the exception: its result is the return value of
 * the call. Broker, module address and transfer time-out are static settings that outlive a case,
 * so init() sets them again before each one. The defaults can therefore be checked only in
 * initTestCase(), which runs before the first init().
 */
#include <QTest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>

#include "EventWait.h"
#include "Hc25HttpSim.h"
#include "HttpTest.h"
#include "O_OMqttCloud.h"
#include "WaitLimit.h"
#include "WifiHC25.h"

// The HC25 configuration page client against the module's web server
// simulator on loopback: what it scrapes from a page, the configuration it
// posts byte for byte, and how every kind of answer ends.

namespace {

using Lines = QStringList;

// Long enough that a loaded machine never times out an answered request.
constexpr int answeredTimeout = 3000;
// A silent module's case waits the time-out out: a short one shows the same.
constexpr int silentTimeout = 100;

// Call it after init(), which gives every row the long time-out. Only a Silent row is cut to 100
// ms; rows that end by an answer, a closed connection or a refusal keep the 3000 ms.
void setTimeoutFor(int answer)
{
    WifiHC25::setTransferTimeout(answer == int(Hc25HttpSim::Silent) ? silentTimeout : answeredTimeout);
}

// Functions, not constants: the markers are another unit's statics.
QString apLine(const QString& name)
{
    // The name goes in unescaped, directly behind the marker, and the text after it begins with
    // the closing quote. A quote inside the name would therefore end the value early.
    return Hc25HttpSim::apMarker + name + QStringLiteral("\" maxlength=\"32\" />");
}

QString stationLine(const QString& name)
{
    return Hc25HttpSim::stationMarker + name + QStringLiteral("\" />");
}

// The scraper takes CRLF as the end of a line, so the last line gets one too. A bare line feed
// inside an entry stays within that line, which the option-line rows below rely on: "Office\nLab"
// is one line with two options.
QByteArray crlfPage(const Lines& lines)
{
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// setStation("Office", "") with the cloud broker at 127.1.2.3.
const QByteArray officeBody = QByteArrayLiteral("{\n"
                                                "    \"APMode\": \"3\",\n"
                                                "    \"Encry\": \"Office\",\n"
                                                "    \"Http_HEAD\": \"\",\n"
                                                "    \"Http_MODE\": \"\",\n"
                                                "    \"Http_URL\": \"\",\n"
                                                "    \"IP_TYPE\": \"0\",\n"
                                                "    \"baud\": \"115200\",\n"
                                                "    \"link_ip\": \"127.1.2.3\",\n"
                                                "    \"link_port\": \"1884\",\n"
                                                "    \"parity\": \"NONE\",\n"
                                                "    \"sockttype\": \"1\",\n"
                                                "    \"staN\": \"Office\",\n"
                                                "    \"staP\": \"NONE\",\n"
                                                "    \"stop\": \"1\",\n"
                                                "    \"transport\": \"3\"\n"
                                                "}\n");

} // namespace

// Qt Test runs the private slots in the order declared here, with init() and cleanup() around each
// data row. A slot whose name ends in _data fills the table for the slot named before the suffix
// and is not a case itself.
class tst_WifiHC25 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void scrape_data();
    void scrape();
    void pageRequestOnTheWire();
    void twoFetchesTwoPages();
    void failedPageIsTold_data();
    void failedPageIsTold();
    void configurationBodyByteForByte();
    void configurationEscapes_data();
    void configurationEscapes();
    void configurationOutcome_data();
    void configurationOutcome();
    void brokerWithoutIpv4Refused();
    void testClientWaitsAtMostTheTimeOut_data();
    void testClientWaitsAtMostTheTimeOut();

private:
    // Belongs to one row only, so a case may close it or change its answers without undoing that.
    // The clients are locals of the case and are gone before cleanup() destroys the simulator.
    std::unique_ptr<Hc25HttpSim> sim;
};

void tst_WifiHC25::initTestCase()
{
    // QSignalSpy looks up a signal's argument types by name and cannot record one that is not
    // registered. scrape() reads the option list back from the spy as this type.
    qRegisterMetaType<QList<QString>>("QList<QString>");
    // Until a deployment names the module's address, nothing leaves the machine.
    QCOMPARE(WifiHC25::configHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(WifiHC25::configPort(), quint16(80));
    // The port appears although 80 is the default for http: QUrl keeps a port that was set
    // explicitly.
    QCOMPARE(WifiHC25::pageUrl().toString(), QStringLiteral("http://127.0.0.1:80/hedhc25.html?NSWJ=001468&VXWR=RR18"));
    QCOMPARE(WifiHC25::transferTimeout(), 10000);
}

void tst_WifiHC25::init()
{
    // A numeric address fixes link_ip in the posted body, as officeBody expects, without a name
    // lookup. It also takes back the unresolvable name that brokerWithoutIpv4Refused() leaves set.
    O_OMqttCloud::setBroker(QStringLiteral("127.1.2.3"), 1884);
    sim = std::make_unique<Hc25HttpSim>();
    QVERIFY(sim->listen());
    // The port is read after listen() has succeeded, so the client is pointed at the port this
    // simulator holds and not at the one of the row before.
    WifiHC25::setConfigAddress(QStringLiteral("127.0.0.1"), sim->port());
    WifiHC25::setTransferTimeout(answeredTimeout);
}

void tst_WifiHC25::cleanup()
{
    // Destroyed here so that the old simulator is gone before init() constructs the next;
    // assigning a new one in init() would have both alive for a moment.
    sim.reset();
}

// Each row pairs a raw page with the three arguments expected from receiveAPList. Where emitted is
// false the page must be reported as not recognised, and mac, name and list are not compared.
void tst_WifiHC25::scrape_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("list");

    const QString chooser = Hc25HttpSim::chooserMarker;
    QTest::newRow("module page")
        << Hc25HttpSim::modulePage("HC25-A1B2C3D4E5F6", "Office", {"Office", "Lab"}) << true
        << "wifiA1B2C3D4E5F6" << "Office" << QStringList{"Office", "Lab"};
    // Six characters after the hyphen do not make a MAC, yet the page still counts as recognised:
    // name and list arrive as usual.
    QTest::newRow("MAC part of 6 characters")
        << Hc25HttpSim::modulePage("HC25-A1B2C3", "Office", {"Office"}) << true << "" << "Office"
        << QStringList{"Office"};
    QTest::newRow("no hyphen") << Hc25HttpSim::modulePage("HC25A1B2C3D4E5F6", "Office", {"Office"}) << true << ""
                               << "Office" << QStringList{"Office"};
    // The 12 characters between the first and the second hyphen, A1B2C3D4E5F6, become
    // wifiA1B2C3D4E5F6, and the "-2G" is dropped.
    QTest::newRow("second hyphen ends the MAC")
        << Hc25HttpSim::modulePage("HC25-A1B2C3D4E5F6-2G", "", {"Lab"}) << true << "wifiA1B2C3D4E5F6" << ""
        << QStringList{"Lab"};
    // An access point line that yields a MAC is used as such even behind the chooser, so the
    // option line is the one after it. The station line shows that the name may come before the
    // chooser.
    QTest::newRow("access point with a MAC after the chooser is not the option line")
        << crlfPage({stationLine("Lab"), chooser, apLine("HC25-001122334455"), "Office\nLab"}) << true
        << "wifi001122334455" << "Lab" << QStringList{"Office", "Lab"};
    // "0011" has 4 characters and gives no MAC, so this line itself is taken as the option line.
    // The list gets a single entry from it, and the "Office" line behind it is not used.
    QTest::newRow("access point without a MAC after the chooser is the option line")
        << crlfPage({chooser, apLine("HC25-0011"), "Office"}) << true << "" << "" << QStringList{""};
    // The empty line is the option line here. The list has no entries because the scan does not go
    // on to the option element one line further down.
    QTest::newRow("empty line right after the chooser")
        << crlfPage({apLine("HC25-A1B2C3D4E5F6"), chooser, "", "<option>Office</option>"}) << true
        << "wifiA1B2C3D4E5F6" << "" << QStringList{};
    QTest::newRow("option line of line feeds only") << crlfPage({chooser, "\n\n\n"}) << true << "" << ""
                                                    << QStringList{};
    // The line is split at its line feeds, and each piece gives one name: the bare word, the text
    // of the option element, and the word behind a lone ">".
    QTest::newRow("bare words and option elements")
        << crlfPage({chooser, "Office\n<option value=\"Lab\">Lab</option>\n>Guest"}) << true << "" << ""
        << QStringList{"Office", "Lab", "Guest"};
    // Reading ends with the option line, so an access point that follows it no longer supplies a
    // MAC.
    QTest::newRow("option line before the access point")
        << crlfPage({chooser, "<option>Office</option>", apLine("HC25-A1B2C3D4E5F6")}) << true << "" << ""
        << QStringList{"Office"};
    // The explicit length 6 is needed: "HC25\0-" is four characters, the zero byte and the hyphen,
    // and without a length QByteArray would stop at the zero byte. The cut falls in the first
    // line, before the chooser is reached.
    QTest::newRow("zero byte ends the page")
        << crlfPage({apLine("HC25-A1B2C3D4E5F6"), chooser, "Office"}).replace("HC25-", QByteArray("HC25\0-", 6))
        << false << "" << "" << QStringList{};
    // Without a CRLF the whole page is one line, so no option line can follow the chooser.
    QTest::newRow("LF-only lines are one line")
        << Hc25HttpSim::modulePage("HC25-A1B2C3D4E5F6", "Office", {"Office"}).replace("\r\n", "\n") << false
        << "" << "" << QStringList{};
    // The chooser is matched literally, blanks included: one blank before "id" in place of three
    // is enough for the page not to be recognised.
    QTest::newRow("chooser with other spacing")
        << crlfPage({apLine("HC25-A1B2C3D4E5F6"), QString(chooser).replace("\"   id", "\" id"), "Office"})
        << false << "" << "" << QStringList{};
    QTest::newRow("no markers") << QByteArray("<html>It works!</html>\r\n") << false << "" << "" << QStringList{};
}

void tst_WifiHC25::scrape()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, emitted);
    QFETCH(QString, mac);
    QFETCH(QString, name);
    QFETCH(QStringList, list);

    sim->setPage(page);
    WifiHC25 client;
    QSignalSpy pages(&client, &WifiHC25::receiveAPList);
    QSignalSpy messages(&client, &WifiHC25::message);
    client.getAPList();
    // Counting both signals together lets a page that ends the wrong way fail at the next
    // comparison, without waiting out the hang limit.
    WAIT_COMPARE_WITHIN(pages.count() + messages.count(), 1, TestSupport::hangLimitMs);
    QCOMPARE(pages.count(), emitted ? 1 : 0);
    if (!emitted) {
        QCOMPARE(messages.first().first().toString(), QStringLiteral("无法识别Wifi模块配置页!"));
        return;
    }
    QCOMPARE(pages.first().at(0).toString(), mac);
    QCOMPARE(pages.first().at(1).toString(), name);
    // The list is taken out under the type registered in initTestCase(), then turned into a
    // QStringList because QCOMPARE wants the same type on both sides.
    QCOMPARE(QStringList(pages.first().at(2).value<QList<QString>>()), list);
}

void tst_WifiHC25::pageRequestOnTheWire()
{
    sim->setPage(Hc25HttpSim::modulePage("HC25-A1B2C3D4E5F6", "Office", {"Office"}));
    WifiHC25 client;
    QSignalSpy pages(&client, &WifiHC25::receiveAPList);
    client.getAPList();
    WAIT_COMPARE_WITHIN(pages.count(), 1, TestSupport::hangLimitMs);
    // QCOMPARE leaves the case when it fails, so first() below is never called on an empty list.
    QCOMPARE(sim->requests().size(), 1);
    const Hc25HttpSim::Request request = sim->requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/hedhc25.html"));
    QCOMPARE(request.query, QByteArray("NSWJ=001468&VXWR=RR18"));
    QCOMPARE(request.header("Content-Type"), QByteArray("text/plain"));
    QVERIFY(request.body.isEmpty());
}

// The second fetch starts without waiting for the first. Both must go out and both must be
// announced: a fetch neither replaces nor absorbs one under way.
void tst_WifiHC25::twoFetchesTwoPages()
{
    sim->setPage(Hc25HttpSim::modulePage("HC25-A1B2C3D4E5F6", "Office", {"Office"}));
    WifiHC25 client;
    QSignalSpy pages(&client, &WifiHC25::receiveAPList);
    client.getAPList();
    client.getAPList();
    WAIT_COMPARE_WITHIN(pages.count(), 2, TestSupport::hangLimitMs);
    QCOMPARE(sim->requests().size(), 2);
}

void tst_WifiHC25::failedPageIsTold_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("refused");
    QTest::newRow("404") << int(Hc25HttpSim::Status404) << false;
    QTest::newRow("500") << int(Hc25HttpSim::Status500) << false;
    QTest::newRow("connection closed") << int(Hc25HttpSim::Close) << false;
    QTest::newRow("silent module, time-out") << int(Hc25HttpSim::Silent) << false;
    // The answer in this row is never served. Refusal comes from closing the simulator, which is
    // why it has a column of its own.
    QTest::newRow("refused") << int(Hc25HttpSim::Status200) << true;
}

void tst_WifiHC25::failedPageIsTold()
{
    QFETCH(int, answer);
    QFETCH(bool, refused);
    sim->setPage(Hc25HttpSim::modulePage("HC25-A1B2C3D4E5F6", "Office", {"Office"}));
    sim->setPageAnswer(Hc25HttpSim::Answer(answer));
    setTimeoutFor(answer);
    // init() has already given the client this port. Once the simulator is closed nothing listens
    // there, and the connection is refused.
    if (refused)
        sim->close();
    WifiHC25 client;
    QSignalSpy pages(&client, &WifiHC25::receiveAPList);
    QSignalSpy messages(&client, &WifiHC25::message);
    client.getAPList();
    WAIT_COMPARE_WITHIN(messages.count(), 1, TestSupport::hangLimitMs);
    // The reason follows the colon after a blank ("failed: Connection
    // refused"), never run into it.
    const QString told = messages.first().first().toString();
    static const QRegularExpression shape(QStringLiteral("^Reading the WiFi module's configuration page failed: \\S"));
    QVERIFY2(shape.match(told).hasMatch(), qPrintable(told));
    QCOMPARE(pages.count(), 0);
}

// Comparing the whole body also holds the key order, the indentation and the final line feed. The
// password passed is empty, and staP goes out as NONE.
void tst_WifiHC25::configurationBodyByteForByte()
{
    WifiHC25 client;
    QSignalSpy success(&client, &WifiHC25::setStationSuccess);
    client.setStation(QStringLiteral("Office"), QString());
    WAIT_COMPARE_WITHIN(success.count(), 1, TestSupport::hangLimitMs);
    QCOMPARE(sim->requests().size(), 1);
    const Hc25HttpSim::Request request = sim->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/config"));
    QVERIFY(request.query.isEmpty());
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.body, officeBody);
    // Each of the 15 entries costs 12 characters beside its key and value (4 blanks, 4 quotes,
    // colon, blank, comma, line feed), the last one 11 for want of a comma. That makes 179, plus
    // 144 for keys and values and 4 for the two brace lines: 327.
    QCOMPARE(request.body.size(), 327);
}

// The wire columns hold the bytes between the quotes in the body, thus with their JSON escapes:
// R"(a\nb)" is a backslash and an "n", while the ssid beside it contains a real line feed.
void tst_WifiHC25::configurationEscapes_data()
{
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("wireName");
    QTest::addColumn<QByteArray>("wirePassword");
    QTest::newRow("quote and backslash") << "Off\"ice\\2" << "pa\"ss" << QByteArray(R"(Off\"ice\\2)")
                                         << QByteArray(R"(pa\"ss)");
    // Typed as a word, NONE goes out exactly as an empty password does in
    // configurationBodyByteForByte().
    QTest::newRow("password literally NONE") << "Lab" << "NONE" << QByteArray("Lab") << QByteArray("NONE");
    QTest::newRow("Chinese name in UTF-8") << "办公室" << "12345678" << QString("办公室").toUtf8()
                                           << QByteArray("12345678");
    QTest::newRow("line feed and tab") << "a\nb" << "c\td" << QByteArray(R"(a\nb)") << QByteArray(R"(c\td)");
    QTest::newRow("blanks kept, not trimmed") << " Lab " << " " << QByteArray(" Lab ") << QByteArray(" ");
}

void tst_WifiHC25::configurationEscapes()
{
    QFETCH(QString, ssid);
    QFETCH(QString, password);
    QFETCH(QByteArray, wireName);
    QFETCH(QByteArray, wirePassword);
    WifiHC25 client;
    QSignalSpy success(&client, &WifiHC25::setStationSuccess);
    client.setStation(ssid, password);
    WAIT_COMPARE_WITHIN(success.count(), 1, TestSupport::hangLimitMs);
    const QByteArray body = sim->requests().first().body;
    // The network name is sent twice, as Encry and as staN. Matching from the indentation to the
    // comma and line feed leaves no room for anything added to the value.
    QVERIFY2(body.contains("    \"Encry\": \"" + wireName + "\",\n"), body.constData());
    QVERIFY2(body.contains("    \"staN\": \"" + wireName + "\",\n"), body.constData());
    QVERIFY2(body.contains("    \"staP\": \"" + wirePassword + "\",\n"), body.constData());
    // What the module parses is what the user typed.
    const QJsonObject parsed = QJsonDocument::fromJson(body).object();
    QCOMPARE(parsed.value("staN").toString(), ssid);
    QCOMPARE(parsed.value("staP").toString(), password);
}

void tst_WifiHC25::configurationOutcome_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("200") << int(Hc25HttpSim::Status200) << false << true;
    // A redirect is no confirmation that the module took the configuration: among these rows only
    // the 200 succeeds.
    QTest::newRow("302") << int(Hc25HttpSim::Status302) << false << false;
    QTest::newRow("500") << int(Hc25HttpSim::Status500) << false << false;
    QTest::newRow("connection closed") << int(Hc25HttpSim::Close) << false << false;
    QTest::newRow("silent module, time-out") << int(Hc25HttpSim::Silent) << false << false;
    QTest::newRow("refused") << int(Hc25HttpSim::Status200) << true << false;
}

void tst_WifiHC25::configurationOutcome()
{
    QFETCH(int, answer);
    QFETCH(bool, refused);
    QFETCH(bool, succeeds);
    sim->setConfigAnswer(Hc25HttpSim::Answer(answer));
    setTimeoutFor(answer);
    if (refused)
        sim->close();
    WifiHC25 client;
    QSignalSpy success(&client, &WifiHC25::setStationSuccess);
    QSignalSpy error(&client, &WifiHC25::setStationError);
    client.setStation(QStringLiteral("Office"), QStringLiteral("secret"));
    WAIT_COMPARE_WITHIN(success.count() + error.count(), 1, TestSupport::hangLimitMs);
    // With the sum of both signals at exactly 1, the success count settles the other too: 0 here
    // means that setStationError came once.
    QCOMPARE(success.count(), succeeds ? 1 : 0);
}

void tst_WifiHC25::brokerWithoutIpv4Refused()
{
    // Names under .invalid are reserved and never resolve, so there is no IPv4 address to send as
    // link_ip.
    O_OMqttCloud::setBroker(QStringLiteral("broker.invalid"), 1884);
    WifiHC25 client;
    QSignalSpy error(&client, &WifiHC25::setStationError);
    QSignalSpy messages(&client, &WifiHC25::message);
    client.setStation(QStringLiteral("Office"), QString());
    // There is no wait before these counts: setStation() has to emit the error and the message
    // before it returns, and it must not contact the module at all.
    QCOMPARE(error.count(), 1);
    QCOMPARE(messages.count(), 1);
    QVERIFY(sim->requests().isEmpty());
}

void tst_WifiHC25::testClientWaitsAtMostTheTimeOut_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("200 gives the body") << int(Hc25HttpSim::Status200) << QByteArray("{\"result\":\"ok\"}");
    QTest::newRow("500 gives nothing") << int(Hc25HttpSim::Status500) << QByteArray();
    QTest::newRow("silent gives nothing after the time-out") << int(Hc25HttpSim::Silent) << QByteArray();
}

void tst_WifiHC25::testClientWaitsAtMostTheTimeOut()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, result);
    sim->setConfigAnswer(Hc25HttpSim::Answer(answer));
    sim->setPageAnswer(Hc25HttpSim::Answer(answer));
    setTimeoutFor(answer);
    HttpTest client;
    QElapsedTimer clock;
    clock.start();
    client.GetRequest();
    // PostRequest() hands back the answer's body itself, so it returns only when the request has
    // ended. The page request goes first, which makes it request 0 and the configuration request
    // 1.
    QCOMPARE(client.PostRequest(), result);
    // Both waits end by the time-out at the latest (a silent module used to
    // hold the page request for ever): the short one set here, not the
    // default, which alone takes longer than this bound. The room above the
    // two set ones is a busy machine's.
    QVERIFY(2 * WifiHC25::transferTimeout() < WifiHC25::defaultTransferTimeout);
    // The two waits set here add up to 2 * 100 = 200 ms for the silent row and 2 * 3000 = 6000 ms
    // for the others.
    QVERIFY2(clock.elapsed() < WifiHC25::defaultTransferTimeout, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(sim->requests().size(), 2);
    const QJsonObject sent = QJsonDocument::fromJson(sim->requests().at(1).body).object();
    // HttpTest posts a body of its own with 24 keys, not the 15 that setStation() sends, but takes
    // the broker from the same setting.
    QCOMPARE(sent.size(), 24);
    QCOMPARE(sent.value("link_ip").toString(), QStringLiteral("127.1.2.3"));
    QCOMPARE(sent.value("apP").toString(), QStringLiteral("53726015"));
}

// The class with Q_OBJECT is defined in this .cpp, so moc's code for it is included below, after
// the definition it needs.
QTEST_MAIN(tst_WifiHC25)
#include "tst_wifihc25.moc"
