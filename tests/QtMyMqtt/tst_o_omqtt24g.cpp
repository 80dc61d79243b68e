/*
 * Feeds control words and Modbus frames into O_OMqtt24G through dealWithData(), then compares the
 * words it writes, its verification state and its signals with the expected ones. The table-driven
 * tests seed the state fields directly, while the two device tests go through O_ODeviceUi, so that
 * the channel's gate on requests and replies is seen together with the device's queue. State 0 is
 * the start, 1 means a password has been offered and 2 means the module has accepted. The password
 * reset interval is a static shared by all channels: initTestCase() shortens it for the whole run,
 * and passwordChange() alters it for single rows and puts it back.
 */
#include <QTest>
#include <QScopeGuard>
#include <QSignalSpy>

#include "KTry.h"
#include "O_ODeviceUi.h"
#include "O_OMqtt24G.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"

using Words = QList<QByteArray>;

// The control-word channel of the older cloud devices, alone: what it sends
// and how it changes for each word a module says. Nothing here has a broker,
// so the router drops what the channel writes; the test reads the channel's
// own write signal.
class tst_O_OMqtt24G : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stateMachine_data();
    void stateMachine();
    void firstConnectedAsksOnlyWhenUnverified_data();
    void firstConnectedAsksOnlyWhenUnverified();
    void deviceRepliesReachTheQueueOnlyWhenVerified();
    void requestsWaitForVerification();
    void passwordChange_data();
    void passwordChange();
    void topicsAndNames();
};

namespace {

const QString imei = QStringLiteral("860000000000001");

// Picks the payloads written to one topic, in the order they were emitted. Argument 0 of the write
// signal is the topic and argument 1 the payload. Writes to other topics are left out silently, so
// a caller that must rule them out also compares the size of the spy.
Words sent(const QSignalSpy& spy, const QString& topic)
{
    Words words;
    for (const QList<QVariant>& call : spy) {
        if (call.at(0).toString() == topic)
            words << call.at(1).toByteArray();
    }
    return words;
}

}

void tst_O_OMqtt24G::stateMachine_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<Words>("words");
    QTest::addColumn<int>("nextState");
    // Online starts at 0, becomes 1 on "mkr-true" and 2 on "mkr-false". It is kept apart from the
    // verification state: a channel can be at 2 here and still be in state 0 or 1.
    QTest::addColumn<int>("online");
    QTest::addColumn<int>("onlineSignals");
    QTest::addColumn<QString>("intensity");
    QTest::addColumn<int>("intensitySignals");

    const QByteArray open = "mkr-comparePasswork-0";
    // This row and the next mark the boundary: 1.0.0 gets no answer, while 1.0.1 gets the word
    // that opens the password check. Neither moves the state, which changes only when the module
    // answers true or false.
    QTest::newRow("version 1.0.0: not asked") << 0 << "123456" << QByteArray("mkr-version-1.0.0") << Words{} << 0
                                              << 0 << 0 << "" << 0;
    QTest::newRow("version 1.0.1: check opened") << 0 << "123456" << QByteArray("mkr-version-1.0.1")
                                                 << Words{open} << 0 << 0 << 0 << "" << 0;
    QTest::newRow("version with blanks") << 0 << "" << QByteArray("mkr-version- 1.2.3 ") << Words{open} << 0 << 0
                                         << 0 << "" << 0;
    QTest::newRow("version a.b: nothing") << 0 << "" << QByteArray("mkr-version-1.2") << Words{} << 0 << 0 << 0
                                          << "" << 0;
    QTest::newRow("version not numbers: 0.0.0") << 0 << "" << QByteArray("mkr-version-x.y.z") << Words{} << 0 << 0
                                                << 0 << "" << 0;
    QTest::newRow("version while password sent") << 1 << "123456" << QByteArray("mkr-version-2.0.0") << Words{}
                                                 << 1 << 0 << 0 << "" << 0;
    QTest::newRow("true verifies") << 0 << "" << QByteArray("mkr-true") << Words{} << 2 << 1 << 1 << "" << 0;
    // The length is given because the constructor would otherwise stop at the first zero byte: 8
    // characters and 3 zeros make 11. Padding must not hide the word, whereas the letters after
    // "true" in the next row must.
    QTest::newRow("true padded with zeros") << 1 << "123456" << QByteArray("mkr-true\0\0\0", 11) << Words{} << 2
                                            << 1 << 1 << "" << 0;
    QTest::newRow("true with a tail is no word") << 0 << "" << QByteArray("mkr-truely") << Words{} << 0 << 0 << 0
                                                 << "" << 0;
    // One character decides between this row and the next: "12345" is not offered and the state
    // stays 0, while "123456" is sent and moves the state to 1. Both report online 2 straight
    // away.
    QTest::newRow("false, 5-character password") << 0 << "12345" << QByteArray("mkr-false") << Words{} << 0 << 2
                                                 << 1 << "" << 0;
    QTest::newRow("false, 6-character password offered")
            << 0 << "123456" << QByteArray("mkr-false") << Words{"mkr-comparePasswork-123456"} << 1 << 2 << 1 << ""
            << 0;
    // A second refusal drops the state from 1 to 0 without sending the password again, so one
    // "mkr-false" leads to at most one offer.
    QTest::newRow("false after the offer") << 1 << "123456" << QByteArray("mkr-false") << Words{} << 0 << 2 << 1
                                           << "" << 0;
    // A refusal in state 2 changes online to 2 but leaves the verification alone, so isVerified()
    // is still expected to be true.
    QTest::newRow("false when verified") << 2 << "123456" << QByteArray("mkr-false") << Words{} << 2 << 2 << 1
                                         << "" << 0;
    QTest::newRow("signal strength asks the version again")
            << 0 << "" << QByteArray("mkr-signalIntensity-23") << Words{"mkr-getVersion"} << 0 << 0 << 0 << "23%"
            << 1;
    // The payload is 21 characters and one zero byte, hence 22. In state 1 the strength is stored
    // as in state 0, but no version question goes out, because the password exchange is still
    // running.
    QTest::newRow("signal strength while password sent")
            << 1 << "" << QByteArray("mkr-signalIntensity-7\0", 22) << Words{} << 1 << 0 << 0 << "7%" << 1;
    QTest::newRow("unknown word") << 0 << "" << QByteArray("mkr-hello") << Words{} << 0 << 0 << 0 << "" << 0;
    QTest::newRow("prefix is case-sensitive") << 0 << "" << QByteArray("MKR-true") << Words{} << 0 << 0 << 0 << ""
                                              << 0;
}

void tst_O_OMqtt24G::stateMachine()
{
    QFETCH(int, state);
    QFETCH(QString, password);
    QFETCH(QByteArray, message);
    QFETCH(Words, words);
    QFETCH(int, nextState);
    QFETCH(int, online);
    QFETCH(int, onlineSignals);
    QFETCH(QString, intensity);
    QFETCH(int, intensitySignals);

    O_OMqtt24G channel;
    // This must come before the state is seeded, because setMqttInfo() puts verificationState back
    // to 0 and builds the topics that verifiedTopic is copied from.
    channel.setMqttInfo(imei, password, QStringLiteral("pump"));
    channel.verificationState = state;
    if (state == 2)
        channel.verifiedTopic = channel.receiveTopic;
    QSignalSpy written(&channel, &O_OMqtt24G::write);
    QSignalSpy onlineChanged(&channel, &O_OMqtt24G::onlineChanged);
    QSignalSpy intensityChanged(&channel, &O_OMqtt24G::signalIntensityChanged);

    channel.dealWithData(message);
    QCOMPARE(sent(written, channel.receiveTopic), words);
    // The line above looks at the receive topic alone; comparing the total as well shows that
    // nothing was written to another topic.
    QCOMPARE(written.size(), words.size());
    QCOMPARE(channel.verificationState, nextState);
    QCOMPARE(channel.online, online);
    QCOMPARE(onlineChanged.size(), onlineSignals);
    QCOMPARE(channel.signalIntensity, intensity);
    QCOMPARE(intensityChanged.size(), intensitySignals);
    QCOMPARE(channel.isVerified(), nextState == 2);

    // The same word again changes no state that is already there.
    channel.dealWithData(message);
    // Only the signal counts are compared here, because the state itself may move on. With
    // password "123456", a first "mkr-false" takes state 0 to 1 and a second takes it back to 0,
    // yet online stays 2 and is not announced again.
    QCOMPARE(onlineChanged.size(), onlineSignals);
    QCOMPARE(intensityChanged.size(), intensitySignals);
}

void tst_O_OMqtt24G::firstConnectedAsksOnlyWhenUnverified_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("verifiedOnTopic");
    QTest::addColumn<int>("asks");
    QTest::newRow("new channel") << 0 << false << 1;
    QTest::newRow("password sent") << 1 << false << 0;
    QTest::newRow("verified") << 2 << true << 0;
    // Being verified also hangs on verifiedTopic: if it equals the current receive topic, no
    // question is sent even though the state reads 0.
    QTest::newRow("state reset, topics still verified") << 0 << true << 0;
}

void tst_O_OMqtt24G::firstConnectedAsksOnlyWhenUnverified()
{
    QFETCH(int, state);
    QFETCH(bool, verifiedOnTopic);
    QFETCH(int, asks);
    O_OMqtt24G channel;
    channel.setMqttInfo(imei, QString(), QString());
    channel.verificationState = state;
    if (verifiedOnTopic)
        channel.verifiedTopic = channel.receiveTopic;
    QSignalSpy written(&channel, &O_OMqtt24G::write);
    channel.firstConnected();
    QCOMPARE(written.size(), asks);
    // The guard is needed because first() must not be called on an empty spy, which is what the
    // rows without a question leave.
    if (asks)
        QCOMPARE(written.first().at(1).toByteArray(), QByteArray("mkr-getVersion"));
}

// A Modbus device in cloud mode 8 on its channel: its reply reaches it only
// once the module accepted the channel.
void tst_O_OMqtt24G::deviceRepliesReachTheQueueOnlyWhenVerified()
{
    O_ODeviceUi device;
    device.newMqtt4G(O_ODeviceBase::Mqtt4GModbus, imei, QStringLiteral("123456"), QStringLiteral("pump"));
    QVERIFY(device.mqtt4G);
    O_OMqtt24G* channel = device.mqtt4G;
    QObject control;
    QSignalSpy bits(&device, &O_ODeviceUi::received03Bit);
    QSignalSpy written(channel, &O_OMqtt24G::write);
    device.bind03Bit(&control, 0, 2);
    // Two registers asked, four bytes answered: a read is taken only with the
    // byte count its request asked.
    const QByteArray reply = QByteArray::fromHex("010304000300034a32");

    // The same valid reply is fed in both unverified states and must be dropped, so its later
    // arrival can be put down to the state and not to the frame.
    for (int state : {0, 1}) {
        channel->verificationState = state;
        channel->dealWithData(reply);
        QCOMPARE(bits.size(), 0);
    }
    // Held, not published, until "mkr-true"; then published once.
    QCOMPARE(written.size(), 0);
    channel->dealWithData("mkr-true");
    QCOMPARE(written.size(), 1);
    QCOMPARE(written.first().at(0).toString(), QStringLiteral("$860000000000001/Receive"));
    // The held request reads unit 01, function 03, start address 0000, count 0002 and then the
    // checksum. These are the address and count given to bind03Bit(), so the four data bytes of
    // the reply fit it.
    QCOMPARE(written.first().at(1).toByteArray(), QByteArray::fromHex("010300000002c40b"));
    channel->dealWithData(reply);
    QCOMPARE(bits.size(), 1);
    QCOMPARE(bits.first().at(0).value<QObject*>(), &control);
    // Both registers in the reply hold 0x0003, and each gives one true value. Only the first two
    // entries are compared, so a longer list would pass as well.
    QCOMPARE(bits.first().at(3).value<QList<bool>>().mid(0, 2), QList<bool>({true, true}));
}

void tst_O_OMqtt24G::requestsWaitForVerification()
{
    O_ODeviceUi device;
    device.newMqtt4G(O_ODeviceBase::Mqtt4GModbus, imei, QString(), QString());
    O_OMqtt24G* channel = device.mqtt4G;
    QSignalSpy written(channel, &O_OMqtt24G::write);
    QObject control;

    // Given up on by its queue before the module said yes: never published.
    device.priorityGroup->set_overtime(30);
    device.set05(&control, 3, true);
    // The queue has to be empty before "mkr-true" is fed in. Otherwise the request for coil 3
    // would still be waiting and would be published, as the held read is in the test above.
    KTRY_VERIFY(device.priorityGroup->sendersList.isEmpty());
    channel->dealWithData("mkr-true");
    QCOMPARE(written.size(), 0);

    // Verified: published at once.
    device.set05(&control, 4, true);
    QCOMPARE(written.size(), 1);
    // The first six bytes are unit 01, function 05, coil 0004 and ff00 for on; mid() leaves out
    // the checksum. Coil 4 instead of 3 shows that this is the second request and not the
    // abandoned one.
    QCOMPARE(written.first().at(1).toByteArray().mid(0, 6), QByteArray::fromHex("01050004ff00"));
}

// Qt Test runs this once before the first test function, wherever it is defined. The usual 200 ms
// is checked before it is overwritten, so a changed default is noticed here.
void tst_O_OMqtt24G::initTestCase()
{
    QCOMPARE(O_OMqtt24G::passwordChangeResetMs.load(), 200);
    // A reset that follows, or does not, shows as well after a short wait.
    O_OMqtt24G::passwordChangeResetMs = 40;
}

void tst_O_OMqtt24G::passwordChange_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("resets");
    // The second word belongs to the reset and not to the change itself: once the state is back at
    // 0, the channel asks for the version again.
    QTest::newRow("verified, new password") << 2 << "654321"
                                            << Words{"mkr-changedPasswork-654321", "mkr-getVersion"} << "654321"
                                            << true;
    // An empty password is sent as "0", but the stored one stays "123456" and no reset follows.
    QTest::newRow("verified, empty password") << 2 << "" << Words{"mkr-changedPasswork-0"} << "123456" << false;
    QTest::newRow("not verified") << 0 << "654321" << Words{} << "123456" << false;
}

void tst_O_OMqtt24G::passwordChange()
{
    QFETCH(int, state);
    QFETCH(QString, password);
    QFETCH(Words, words);
    QFETCH(QString, stored);
    QFETCH(bool, resets);

    O_OMqtt24G channel;
    channel.setMqttInfo(imei, QStringLiteral("123456"), QString());
    // A strength must be stored beforehand, or clearing it in the reset would change nothing and
    // emit no signal. The version question this word triggers in state 0 is not counted, because
    // the spies are created later.
    channel.dealWithData("mkr-signalIntensity-40");
    if (state == 2)
        channel.dealWithData("mkr-true");
    QCOMPARE(channel.verificationState, state);
    QSignalSpy written(&channel, &O_OMqtt24G::write);
    QSignalSpy onlineChanged(&channel, &O_OMqtt24G::onlineChanged);
    QSignalSpy intensityChanged(&channel, &O_OMqtt24G::signalIntensityChanged);
    // The reset comes from a timer of the injected interval. Where none may
    // follow, it is 0: a reset started at all is taken with the next pass
    // of the queue.
    const int usualResetMs = O_OMqtt24G::passwordChangeResetMs;
    if (!resets)
        O_OMqtt24G::passwordChangeResetMs = 0;
    // A failed QCOMPARE returns from the function at once, so the guard is what restores the
    // shared interval for the rows that follow.
    const auto usualReset = qScopeGuard([usualResetMs] { O_OMqtt24G::passwordChangeResetMs = usualResetMs; });
    channel.changePassword(password);
    QCOMPARE(channel.password, stored);
    if (resets) {
        // Waiting for both words also waits for the reset, since the second is sent by it. The
        // fields below can then be compared without waiting again.
        KTRY_COMPARE(written.size(), words.size());
        QCOMPARE(sent(written, channel.receiveTopic), words);
        QCOMPARE(channel.verificationState, 0);
        QCOMPARE(channel.online, 0);
        QCOMPARE(onlineChanged.size(), 1);
        QCOMPARE(channel.signalIntensity, QString());
        QCOMPARE(intensityChanged.size(), 1);
        QVERIFY(!channel.isVerified());
        // Re-verification offers the password the module now has.
        written.clear();
        channel.dealWithData("mkr-false");
        QCOMPARE(sent(written, channel.receiveTopic), Words{"mkr-comparePasswork-654321"});
    } else {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(channel.verificationState, state);
        QCOMPARE(sent(written, channel.receiveTopic), words);
    }
}

void tst_O_OMqtt24G::topicsAndNames()
{
    O_OMqtt24G channel;
    // State 2 is set first so that the 0 expected below can only come from setMqttInfo().
    channel.verificationState = 2;
    channel.setMqttInfo(imei, QStringLiteral("pw"), QStringLiteral("pump"));
    QCOMPARE(channel.sendTopic, QStringLiteral("$860000000000001/Send"));
    QCOMPARE(channel.receiveTopic, QStringLiteral("$860000000000001/Receive"));
    QCOMPARE(channel.verificationState, 0);
    QCOMPARE(channel.mergeInformation(), QStringLiteral("pump(860000000000001)"));
    // A new IMEI leaves the old verification behind.
    channel.dealWithData("mkr-true");
    channel.setImei(QStringLiteral("860000000000002"));
    QVERIFY(!channel.isVerified());
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included at the end, after the class is known.
QTEST_MAIN(tst_O_OMqtt24G)
#include "tst_o_omqtt24g.moc"
