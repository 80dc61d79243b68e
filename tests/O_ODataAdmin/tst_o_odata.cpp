/*
 * Checks the data object's base: change signals of its model properties, time-stamped messages,
 * the store of early messages, the refresh of the pointed devices and publishing over MQTT.
 * Documents and database are set up once in a temporary home, and each test then makes its own
 * data object, so messages and signals do not carry over. The broker is started only by the
 * publishing test, which is skipped where mosquitto is not installed; the unconnected cases do
 * without it.
 */
#include <QTest>
#include <QRegularExpression>
#include <QSignalSpy>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "MosquittoBroker.h"
#include "O_OData.h"
#include "O_ODeviceModel.h"
#include "O_OMySql2.h"
#include "O_OPlcPasswordModel.h"
#include "O_OSerialPortModel.h"
#include "O_OSqlTableModelBase2.h"
#include "QMqttClient.h"
#include "QMqttTopicFilter.h"
#include "QMqttTopicName.h"
#include "QtMyFile.h"
#include "TempDocuments.h"

namespace {

// The dot also matches line breaks, so a message of several lines is captured whole.
const QRegularExpression stamped(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\]    (.*)$"),
                                 QRegularExpression::DotMatchesEverythingOption);

// The text of a message without its time stamp; empty when the stamp is
// not "[hh:mm:ss]" and four blanks.
QString unstamped(const QString& message)
{
    const QRegularExpressionMatch match = stamped.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

// The older data object's base: its model properties, the time-stamped
// message and publishing through the cloud client against a real broker.
class tst_O_OData : public QObject
{
    Q_OBJECT
    TempDocuments home;
    TestSupport::MosquittoBroker broker;

    // A client of the test's own on the broker, connected; null on failure.
    QMqttClient* connectedClient(QObject* parent);

private slots:
    void initTestCase();
    void modelSettersSignalOnlyChanges_data();
    void modelSettersSignalOnlyChanges();
    void popUpMsgStampsTheTime();
    void linesBeforeAnyViewAreKeptForTheFirst();
    void refreshReselectsThePointedDevices();
    void writePublishesWhileConnected();
    void writeWithoutConnectionIsSaid_data();
    void writeWithoutConnectionIsSaid();
};

// Needs a started broker. Connecting is asynchronous, so the event loop runs here for up to 10
// seconds. The client belongs to `parent` even when null is returned, so a failed one is still
// deleted.
QMqttClient* tst_O_OData::connectedClient(QObject* parent)
{
    auto* client = new QMqttClient(parent);
    client->setHostname(broker.host());
    client->setPort(broker.port());
    client->connectToHost();
    if (!QTest::qWaitFor([client] { return client->state() == QMqttClient::Connected; }, 10000))
        return nullptr;
    return client;
}

void tst_O_OData::initTestCase()
{
    // The temporary home must be valid before the file and database objects are initialised. The
    // refresh test later uses a query without a named connection and so depends on the default one
    // being open.
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
}

void tst_O_OData::modelSettersSignalOnlyChanges_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::newRow("deviceModel") << QByteArray("deviceModel");
    QTest::newRow("pointDeviceModel") << QByteArray("pointDeviceModel");
    QTest::newRow("serialPortModel") << QByteArray("serialPortModel");
    QTest::newRow("plcPasswordModel") << QByteArray("plcPasswordModel");
}

// Through the meta-object, as QML writes them.
void tst_O_OData::modelSettersSignalOnlyChanges()
{
    QFETCH(QByteArray, property);
    O_OData data;
    // An unknown name gives index -1 and with it an invalid property, which the next check reports
    // before the notify signal is used.
    const QMetaProperty meta = data.metaObject()->property(data.metaObject()->indexOfProperty(property));
    QVERIFY(meta.isValid());
    QVERIFY(meta.hasNotifySignal());
    QSignalSpy changed(&data, meta.notifySignal());

    O_ODeviceModel devices;
    O_OSerialPortModel ports;
    O_OPlcPasswordModel passwords;
    // The three models have different types; QObject is the common one that the lambda below can
    // take.
    QObject* value = property == "serialPortModel"    ? static_cast<QObject*>(&ports)
                     : property == "plcPasswordModel" ? static_cast<QObject*>(&passwords)
                                                      : static_cast<QObject*>(&devices);
    // The setter is found by name, so each property tested here needs an invokable `set_` method
    // with its exact name.
    const QByteArray setter = "set_" + property;
    const QByteArray type = QByteArray(meta.typeName());
    // The address of a QObject pointer is passed where the setter expects a pointer to the model's
    // own type. This works because QObject is the first base and both pointers hold the same
    // address. A failed check inside returns from the lambda only; the count compared after the
    // call then fails as well.
    auto set = [&](QObject* object) {
        QVERIFY(QMetaObject::invokeMethod(&data, setter.constData(),
                                          QGenericArgument(type.constData(), &object)));
    };
    set(value);
    QCOMPARE(changed.count(), 1);
    set(value);
    QCOMPARE(changed.count(), 1); // the same pointer: nothing to say
    set(nullptr);
    QCOMPARE(changed.count(), 2);
}

void tst_O_OData::popUpMsgStampsTheTime()
{
    O_OData data;
    QSignalSpy messages(&data, &O_OData::popUpMessage);
    const QTime before = QTime::currentTime();
    data.popUpMsg(QStringLiteral("x"));
    const QTime after = QTime::currentTime();
    QCOMPARE(messages.count(), 1);
    const QString message = messages.at(0).at(0).toString();
    QCOMPARE(unstamped(message), QStringLiteral("x"));
    // Skips the opening bracket and takes the eight characters of hh:mm:ss.
    const QTime at = QTime::fromString(message.mid(1, 8), QStringLiteral("hh:mm:ss"));
    QVERIFY2(at.isValid(), qPrintable(message));
    // The stamp has whole seconds, so the milliseconds are taken off `before`: a message sent at
    // 10:00:05.700 is stamped 10:00:05 and would otherwise seem too early.
    QVERIFY2(at >= before.addMSecs(-before.msec()) && at <= after, qPrintable(message));
}

// A link made with the data object says its failure before a window shows
// the messages: the first view takes what was said, once, and later lines
// reach the view as they come. Only the newest lines are kept.
void tst_O_OData::linesBeforeAnyViewAreKeptForTheFirst()
{
    O_OData data;
    data.popUpMsg(QStringLiteral("cannot listen"));
    data.popUpMsg(QStringLiteral("second"));
    // The spy's connection counts as the first view. The two lines before it were stored, while
    // the one after it goes out as a signal and is not stored as well.
    QSignalSpy shown(&data, &O_OData::popUpMessage);
    data.popUpMsg(QStringLiteral("after the view came"));
    QCOMPARE(shown.count(), 1);
    const QStringList early = data.takeEarlyMessages();
    QCOMPARE(early.size(), 2);
    QCOMPARE(unstamped(early.at(0)), QStringLiteral("cannot listen"));
    QCOMPARE(unstamped(early.at(1)), QStringLiteral("second"));
    // Taking the lines empties the store, so a second view does not show them again.
    QVERIFY(data.takeEarlyMessages().isEmpty());

    O_OData unseen;
    // Sends 0 to limit + 4, five more than fit. The five oldest are dropped, so the kept lines
    // begin at 5.
    for (int i = 0; i < O_OData::earlyMessageLimit + 5; ++i)
        unseen.popUpMsg(QString::number(i));
    const QStringList kept = unseen.takeEarlyMessages();
    QCOMPARE(kept.size(), O_OData::earlyMessageLimit);
    QCOMPARE(unstamped(kept.first()), QStringLiteral("5"));
    QCOMPARE(unstamped(kept.last()), QString::number(O_OData::earlyMessageLimit + 4));
}

void tst_O_OData::refreshReselectsThePointedDevices()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("Create Table If Not Exists PointDevice (Name nvarchar(300))")));
    O_OSqlTableModelBase2 pointed;
    pointed.setTable(QStringLiteral("PointDevice"));
    pointed.select();
    O_OData data;
    data.set_pointDeviceModel(&pointed);
    // The table may already hold rows, so the test compares with this count and not with fixed
    // numbers.
    const int before = pointed.rowCount();
    QVERIFY(query.exec(QStringLiteral("Insert Into PointDevice Values ('COM3')")));
    QCOMPARE(pointed.rowCount(), before); // the model holds the old query's rows
    data.refreshPointDeviceModel();
    QCOMPARE(pointed.rowCount(), before + 1);
}

void tst_O_OData::writePublishesWhileConnected()
{
    if (TestSupport::MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed");
    QVERIFY(broker.start());
    // Declared before the data object and therefore destroyed after it, so the client that `data`
    // points to lives long enough.
    QObject owner;
    QMqttClient* listener = connectedClient(&owner);
    QVERIFY(listener);
    QSignalSpy received(listener, &QMqttClient::messageReceived);
    QVERIFY(listener->subscribe(QMqttTopicFilter(QStringLiteral("$860000000000001/Receive"))));

    O_OData data;
    data.mqttClient = connectedClient(&owner);
    QVERIFY(data.mqttClient);
    QSignalSpy messages(&data, &O_OData::popUpMessage);
    // The subscription may still be on its way: publish until it is served.
    QVERIFY(QTest::qWaitFor([&] {
        if (received.isEmpty())
            data.write(QStringLiteral("$860000000000001/Receive"), QByteArrayLiteral("\x01\x03\x00\x00"));
        QTest::qWait(20);
        return !received.isEmpty();
    }, 10000));
    // Several copies may have arrived by now, and the first is enough. The literal keeps its
    // length, so the two zero bytes at the end are compared too.
    QCOMPARE(received.at(0).at(0).toByteArray(), QByteArrayLiteral("\x01\x03\x00\x00"));
    QCOMPARE(received.at(0).at(1).value<QMqttTopicName>().name(), QStringLiteral("$860000000000001/Receive"));
    // A publish that goes through is silent; only a failed one is told to the user.
    QCOMPARE(messages.count(), 0);
}

void tst_O_OData::writeWithoutConnectionIsSaid_data()
{
    QTest::addColumn<bool>("withClient");
    QTest::newRow("no client") << false;
    QTest::newRow("client not connected") << true;
}

// Cloud data that cannot go is said, never dropped without a word.
void tst_O_OData::writeWithoutConnectionIsSaid()
{
    QFETCH(bool, withClient);
    O_OData data;
    QMqttClient client;
    client.setHostname(QStringLiteral("127.0.0.1"));
    client.setPort(1); // nothing listens there: the client stays unconnected
    // Without this the pointer stays as the constructor left it, which is the case of no client at
    // all. Both cases must end in the same kind of message.
    if (withClient)
        data.mqttClient = &client;
    QSignalSpy messages(&data, &O_OData::popUpMessage);
    data.write(QStringLiteral("$860000000000001/Receive"), QByteArrayLiteral("abc"));
    QCOMPARE(messages.count(), 1);
    const QString text = unstamped(messages.at(0).at(0).toString());
    // Only the topic and the words "not sent" are required, so the rest of the sentence may be
    // reworded.
    QVERIFY2(text.contains(QStringLiteral("$860000000000001/Receive")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("not sent")), qPrintable(text));
}

QTEST_MAIN(tst_O_OData)
#include "tst_o_odata.moc"
