/*
 * Feeds fixed inputs to a driver, probe or record built afresh inside each test and compares the
 * exact bytes, flags and messages that come out, so no state passes from one test to the next.
 * Replies go straight into receiveDatas together with a request record, whose code tells the
 * driver which question is being answered. Request texts are parsed back as JSON and also checked
 * as raw bytes, because parsing alone would hide spacing and length. The download message is
 * decrypted by an outside program with the key the simulator derives, so both ends of the exchange
 * have to agree.
 */
#include "O_ODeviceAir724.h"
#include "O_ODeviceAir724Search.h"
#include "O_ODeviceInfoAir724.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "OpenSslPeer.h"
#include "Air724Sim.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVersionNumber>

namespace {

// Each value is a Lua expression that ends up in the chunk as key=expression, not as a quoted
// string. The byte counts in queryForms_data hold for exactly these entries, so changing a key or
// an expression here changes all three counts.
QHash<QString, QString> nineKeys()
{
    return {{QStringLiteral("firmwareName"), QStringLiteral("misc.getVersion()")},
            {QStringLiteral("serialNumber"), QStringLiteral("misc.getSn()")},
            {QStringLiteral("imei"), QStringLiteral("misc.getImei()")},
            {QStringLiteral("modelType"), QStringLiteral("misc.getModelType()")},
            {QStringLiteral("muid"), QStringLiteral("misc.getMuid()")},
            {QStringLiteral("o_oFirmwareName"), QStringLiteral("PROJECT")},
            {QStringLiteral("o_oVersion"), QStringLiteral("VERSION")},
            {QStringLiteral("kvScriptName"), QStringLiteral("KvProject")},
            {QStringLiteral("kvVersion"), QStringLiteral("KvVersion")}};
}

// A request record of the given code for feeding replies straight in.
struct FedRequest
{
    // The driver is handed the address of the sender member, so the record has to stay alive while
    // replies are fed to it. The code in name decides how the reply is read.
    explicit FedRequest(O_ODevice* device, int name, const QByteArray& data)
    {
        sender.name = name;
        sender.device = device;
        sender.data = data;
    }
    O_OSender sender;
};

// Used for the download key as well as for the information record. infoRecord also expects these
// digits written out in its merged text, so a change here must be made there too.
const QString moduleImei = QStringLiteral("861234567890123");

} // namespace

// The Air724 driver without a link: its wire texts, the download message
// against the openssl command line, the replies it recognises, and the
// search probe and information record beside it.
class tst_O_ODeviceAir724 : public QObject
{
    Q_OBJECT

private slots:
    void queryForms_data();
    void queryForms();
    void queryEscapesQuotes();
    void downloadMessage_data();
    void downloadMessage();
    void downloadMessageResources();
    void atAnswers_data();
    void atAnswers();
    void probeAnswers_data();
    void probeAnswers();
    void probeTimeouts();
    void informationReply_data();
    void informationReply();
    void downloadRefusedWithoutImeiOrLink();
    void infoRecord();
    void password_data();
    void password();
};

void tst_O_ODeviceAir724::queryForms_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("chunkStart");
    QTest::addColumn<QString>("chunkEnd");
    // The sizes follow from one another. The serial form has a key three characters longer and an
    // ending one space shorter: 256 + 3 - 1 = 258. The queue form has an opening 20 characters
    // longer and an ending 33 longer, each line feed counting as two characters once escaped: 256
    // + 20 + 33 = 309.
    QTest::newRow("cloud") << 0 << 256 << "o_oRunLua" << "\n return json.encode({" << "}) \n";
    QTest::newRow("serial") << 1 << 258 << "o_oRunLuaCom" << "\n return json.encode({" << "})\n";
    QTest::newRow("socket queue") << 2 << 309 << "o_oRunLua" << "\ntable.insert(socketKv.queue,json.encode({"
                                  << "})) \n sys.publish(socketKv.kvSend) \n";
}

void tst_O_ODeviceAir724::queryForms()
{
    QFETCH(int, form);
    QFETCH(int, size);
    QFETCH(QString, key);
    QFETCH(QString, chunkStart);
    QFETCH(QString, chunkEnd);
    O_ODeviceAir724 driver;
    const QByteArray bytes = form == 0 ? driver.jsonCommand(nineKeys())
        : form == 1                    ? driver.jsonCommandCom(nineKeys())
                                       : driver.jsonCommand4G(nineKeys());
    QCOMPARE(bytes.size(), size);
    // The message is compact JSON: spaces may occur inside the Lua chunk, but none before the
    // first colon.
    QVERIFY(!bytes.contains(' ') || bytes.indexOf(' ') > bytes.indexOf(':'));
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    QCOMPARE(object.keys(), QStringList{key});
    const QString chunk = object.value(key).toString();
    QVERIFY2(chunk.startsWith(chunkStart), qPrintable(chunk));
    QVERIFY2(chunk.endsWith(chunkEnd), qPrintable(chunk));
    // A comma left behind the last pair would show up as ",}".
    QVERIFY(!chunk.contains(QStringLiteral(",}")));
    // The pairs come out of a QHash in no fixed order, so each one is looked for by itself instead
    // of comparing the whole chunk.
    const auto pairs = nineKeys();
    for (auto pair = pairs.cbegin(); pair != pairs.cend(); ++pair)
        QVERIFY(chunk.contains(pair.key() + QLatin1Char('=') + pair.value()));
    // With nothing to ask, the result is empty bytes, not a chunk with an empty table.
    QVERIFY(O_ODeviceAir724().jsonCommand({}).isEmpty());
}

void tst_O_ODeviceAir724::queryEscapesQuotes()
{
    O_ODeviceAir724 driver;
    const QByteArray bytes = driver.jsonCommandCom({{QStringLiteral("v"), QStringLiteral("f(\"x\")")}});
    // A single pair has only one possible order, so here the whole text can be compared. The
    // quotes of the Lua expression are escaped once for JSON, and the line feeds become \n.
    QCOMPARE(bytes, QByteArray("{\"o_oRunLuaCom\":\"\\n return json.encode({v=f(\\\"x\\\")})\\n\"}"));
}

void tst_O_ODeviceAir724::downloadMessage_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("imei");
    // The script is wrapped in two line feeds before it is encrypted, so the lengths are chosen
    // around the 16-byte block. One letter gives 3 bytes, filled up to 16. Fifteen letters give 17
    // bytes and need a second block, 32. The Chinese row has 29 bytes, more than its characters,
    // because the length counts UTF-8 bytes.
    QTest::newRow("one letter") << "a" << moduleImei;
    QTest::newRow("chinese text") << "print('温度')\nlocal x = 1" << moduleImei;
    QTest::newRow("block length") << QString(15, QLatin1Char('x')) << QStringLiteral("869999999999999");
}

void tst_O_ODeviceAir724::downloadMessage()
{
    QFETCH(QString, script);
    QFETCH(QString, imei);
    if (TestSupport::opensslProgram().isEmpty())
        QSKIP("openssl is not installed");
    const QByteArray message = O_ODeviceAir724::downloadMessage(script, imei, {});
    QVERIFY(!message.contains(' ') || script.contains(QLatin1Char(' ')) == false);
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    QCOMPARE(object.keys(), (QStringList{QStringLiteral("o_oMainLua"), QStringLiteral("o_oMainLuaMD5")}));
    // QJsonObject sorts its keys, so only the raw text can show that the script comes first and
    // that no space follows the colon.
    QVERIFY(message.startsWith("{\"o_oMainLua\":\""));
    const QByteArray b64 = object.value(QStringLiteral("o_oMainLua")).toString().toLatin1();
    const QString md5 = object.value(QStringLiteral("o_oMainLuaMD5")).toString();
    // The checksum is the MD5 as 32 upper-case hex characters, itself put into Base64: 32 bytes
    // become 44 characters. It is taken over the Base64 text of the encrypted script, not over the
    // script.
    QCOMPARE(md5.size(), 44);
    QCOMPARE(QByteArray::fromBase64(md5.toLatin1()),
             QCryptographicHash::hash(b64, QCryptographicHash::Md5).toHex().toUpper());
    // The module's side: the key from the built-in text and the IMEI.
    Air724Sim module(imei);
    // Padding is left in place by -nopad. The message is filled with zero bytes, which openssl
    // would otherwise reject as bad padding, and the checks below need to see them.
    const TestSupport::OpenSslRun plain = TestSupport::runOpenSsl(
        {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-128-ecb"), QStringLiteral("-K"),
         QString::fromLatin1(module.cipherKey().toHex()), QStringLiteral("-nopad")},
        QByteArray::fromBase64(b64));
    QVERIFY2(plain.ok, qPrintable(plain.error));
    const QByteArray expected = (QLatin1Char('\n') + script + QLatin1Char('\n')).toUtf8();
    QCOMPARE(plain.output.size() % 16, 0);
    // Rounds up to whole blocks: 3 bytes give 16, 17 give 32.
    QCOMPARE(plain.output.size(), (expected.size() + 15) / 16 * 16);
    QCOMPARE(plain.output.left(expected.size()), expected);
    QVERIFY(plain.output.mid(expected.size()).count('\0') == plain.output.size() - expected.size());
}

void tst_O_ODeviceAir724::downloadMessageResources()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("a"));
    QDir(dir.path()).mkpath(QStringLiteral("b"));
    auto put = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    const QString first = put(QStringLiteral("a/logo.png"), "first");
    const QString second = put(QStringLiteral("b/logo.png"), "second");
    const QString other = put(QStringLiteral("b/data.txt"), QByteArray("x\0y", 3));
    const QString missing = dir.filePath(QStringLiteral("missing.bin"));
    // Two files share the name logo.png and one path does not exist. The files are keyed by name
    // without folder, the first one listed wins, so "second" is kept, and the missing one is left
    // out without spoiling the rest.
    const QJsonObject files =
        QJsonDocument::fromJson(O_ODeviceAir724::downloadMessage(QStringLiteral("a"), moduleImei,
                                                                {second, missing, first, other}))
            .object()
            .value(QStringLiteral("o_oResFile"))
            .toObject();
    QCOMPARE(files.keys(), (QStringList{QStringLiteral("data.txt"), QStringLiteral("logo.png")}));
    QCOMPARE(QByteArray::fromBase64(files.value(QStringLiteral("logo.png")).toString().toLatin1()), QByteArray("second"));
    // The length is given because the bytes hold a zero, where a plain literal would end. The
    // content has to survive it.
    QCOMPARE(QByteArray::fromBase64(files.value(QStringLiteral("data.txt")).toString().toLatin1()), QByteArray("x\0y", 3));
    const QJsonObject none =
        QJsonDocument::fromJson(O_ODeviceAir724::downloadMessage(QStringLiteral("a"), moduleImei, {missing})).object();
    // If no file can be read, the field is absent, not an empty object.
    QVERIFY(!none.contains(QStringLiteral("o_oResFile")));
}

void tst_O_ODeviceAir724::atAnswers_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<bool>("online");
    const QByteArray answer("\r\n+CGMM: Air724UG\r\n\r\nOK\r\n");
    QTest::newRow("whole") << QList<QByteArray>{answer} << true;
    // Cut in the middle of "+CGMM", so the answer is only recognised if the pieces are joined
    // across calls.
    QTest::newRow("split") << QList<QByteArray>{answer.left(5), answer.mid(5, 9), answer.mid(14)} << true;
    // The echo holds "+CGMM" as well, so these rows carry it twice and must still count as an
    // answer, unlike the last row, which repeats it within one line and names no model.
    QTest::newRow("echo first") << QList<QByteArray>{"AT+CGMM\r" + answer} << true;
    QTest::newRow("echo split") << QList<QByteArray>{"AT+CG", "MM\r\r\n+CG", "MM: Air724UG\r\n\r\nOK\r\n"} << true;
    QTest::newRow("no OK") << QList<QByteArray>{"\r\n+CGMM: Air724UG\r\n"} << false;
    QTest::newRow("twice the marker") << QList<QByteArray>{"\r\n+CGMM +CGMM\r\nOK\r\n"} << false;
}

void tst_O_ODeviceAir724::atAnswers()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(bool, online);
    O_ODeviceAir724 driver;
    FedRequest request(&driver, O_ODevice::AT_CGMM, "AT+CGMM\r\n");
    for (const QByteArray& chunk : chunks)
        driver.receiveDatas(&request.sender, chunk);
    QCOMPARE(driver.isOnline, online);
}

void tst_O_ODeviceAir724::probeAnswers_data()
{
    // The same rows serve the driver and the search probe, so both have to judge an answer alike.
    atAnswers_data();
}

void tst_O_ODeviceAir724::probeAnswers()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(bool, online);
    O_ODeviceAir724Search probe;
    QSignalSpy spy(&probe, &O_ODevice::isOnlineChanged);
    for (const QByteArray& chunk : chunks)
        probe.receiveDatas(probe.probe, chunk);
    // A refused answer must not signal at all, not even with the value false.
    QCOMPARE(spy.count(), online ? 1 : 0);
    if (!online)
        return;
    // Every further answer is signalled again, the value being true already.
    probe.receiveData.clear();
    probe.receiveDatas(probe.probe, "\r\n+CGMM: Air724UG\r\n\r\nOK\r\n");
    QCOMPARE(spy.count(), 2);
}

void tst_O_ODeviceAir724::probeTimeouts()
{
    O_ODeviceAir724Search probe;
    QCOMPARE(probe.probe->timeout, 1000);
    QCOMPARE(probe.probe->data, QByteArray("AT+CGMM\r\n"));
    QCOMPARE(probe.probe->name, int(O_ODevice::AT_CGMM));
    // The shorter wait holds until the link reports that it is closed, which brings back the first
    // value. The signal is emitted by hand here, since there is no link.
    probe.changeTime();
    QCOMPARE(probe.probe->timeout, 250);
    emit probe.connected(false);
    QCOMPARE(probe.probe->timeout, 1000);
}

void tst_O_ODeviceAir724::informationReply_data()
{
    using Pieces = QList<QByteArray>;
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<QString>("line");
    const QByteArray whole("{\"imei\":\"861234567890123\",\"modelType\":\"Air724UG\",\"o_oVersion\":\"1.0.5\"}");
    QTest::newRow("whole reply") << Pieces{whole} << "Air724UG-1.0.5(861234567890123) Online";
    // Two objects stand in one message, and the record is filled from the second. It has no
    // o_oVersion, so the line shows the 3.2 of a fresh record.
    QTest::newRow("echoed request first")
        << Pieces{"{\"o_oRunLuaCom\":\"x\"}{\"imei\":\"1\",\"modelType\":\"M\"}"} << "M-3.2(1) Online";
    // Valid JSON that is no object still counts as a reply: the driver goes online and the line
    // shows an empty model and IMEI.
    QTest::newRow("array") << Pieces{"[\"Air724UG\"]"} << "-3.2() Online";
    // The module also relays a controller: that one's late answer comes
    // first, in the same message or in one of its own.
    const QByteArray controller("Model:PLC\r\nType:PLC-20x12\r\nVer:5.7Y\r\nID:\x01\x02\r\n\xf9\xa0\x00\xf9");
    QTest::newRow("a relayed controller's answer first") << Pieces{controller + whole}
                                                         << "Air724UG-1.0.5(861234567890123) Online";
    QTest::newRow("a relayed controller's answer apart") << Pieces{controller, whole}
                                                         << "Air724UG-1.0.5(861234567890123) Online";
}

void tst_O_ODeviceAir724::informationReply()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QString, line);
    O_ODeviceAir724 driver;
    QSignalSpy messages(&driver, &O_ODeviceAir724::message);
    FedRequest request(&driver, O_ODevice::GetInformation, "{\"o_oRunLuaCom\":\"x\"}");
    for (const QByteArray& piece : pieces)
        driver.receiveDatas(&request.sender, piece);
    QVERIFY(driver.isOnline);
    QVERIFY(!driver.isJson);
    // One message for the whole exchange. When the controller's answer comes as a piece of its
    // own, it must not produce a line.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().toString(), line);
}

void tst_O_ODeviceAir724::downloadRefusedWithoutImeiOrLink()
{
    O_ODeviceAir724 driver;
    QSignalSpy messages(&driver, &O_ODeviceAir724::message);
    QSignalSpy downloading(&driver, &O_ODeviceAir724::downloadingChanged);
    driver.script = QStringLiteral("print(1)");
    // Stands for a download that is waiting for the module's information. The reply fed below is
    // what sets it going.
    driver.pendingName = O_ODevice::CompileDownload;
    // An information reply without "imei" runs the pending download: refused.
    FedRequest request(&driver, O_ODevice::GetInformation, "{}");
    driver.receiveDatas(&request.sender, "{\"modelType\":\"Air724UG\"}");
    QCOMPARE(driver.pendingName, -1);
    // The first message is the information line, the second the refusal that names the IMEI. The
    // pending code is already back at -1, so a later reply does not start the download again, and
    // the script is kept for another try.
    QCOMPARE(messages.count(), 2);
    QVERIFY(messages.last().first().toString().contains(QStringLiteral("IMEI")));
    QCOMPARE(driver.script, QStringLiteral("print(1)"));
    // With an IMEI but no link: said, nothing built, no "Writing Task".
    driver.info.imei = moduleImei;
    driver.doing(O_ODevice::CompileDownload);
    QVERIFY(messages.last().first().toString().contains(QStringLiteral("not connected")));
    QVERIFY(!driver.downloading);
    // The flag alone would miss a short change to true and back; the signal count shows that it
    // never moved.
    QCOMPARE(downloading.count(), 0);
}

void tst_O_ODeviceAir724::infoRecord()
{
    O_ODeviceInfoAir724 info;
    QCOMPARE(info.mergeInformation(), QStringLiteral("-3.2()"));
    info.setDeviceInfo({{QStringLiteral("imei"), moduleImei}});
    QCOMPARE(info.imei, moduleImei);
    QCOMPARE(info.modelType, QString());
    // This second call has no imei, yet the merged text below still shows the one from the first
    // call: a key that is absent leaves its field alone. A version that does not start with a
    // number gives a null version, and a number where text is expected leaves muid empty.
    info.setDeviceInfo({{QStringLiteral("o_oVersion"), QStringLiteral("1.0.5")},
                        {QStringLiteral("modelType"), QStringLiteral("Air724UG")},
                        {QStringLiteral("kvVersion"), QStringLiteral("x1")},
                        {QStringLiteral("muid"), 5}});
    QCOMPARE(info.o_oVersion, QVersionNumber(1, 0, 5));
    QCOMPARE(info.kvVersion, QVersionNumber());
    QCOMPARE(info.muid, QString());
    QCOMPARE(info.mergeInformation(), QStringLiteral("Air724UG-1.0.5(861234567890123)"));
}

void tst_O_ODeviceAir724::password_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("password");
    // The two halves are joined and each character becomes two: the digits 1 to 9 turn into 01 to
    // 09, while 0, a and b all turn into 00, so 12 characters give 24. Two characters in all are
    // too few, and passwordText stays as it was, empty in a new driver.
    QTest::newRow("twelve characters") << "123456" << "7890ab" << "010203040506070809000000";
    QTest::newRow("too short keeps the old") << "1" << "2" << "";
}

void tst_O_ODeviceAir724::password()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, password);
    O_ODeviceAir724 driver;
    driver.textToPassword(first, second);
    QCOMPARE(driver.passwordText, password);
}

QTEST_MAIN(tst_O_ODeviceAir724)
#include "tst_o_odeviceair724.moc"
