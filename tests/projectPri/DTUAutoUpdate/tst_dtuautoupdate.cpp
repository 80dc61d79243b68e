// The DTU auto-update page and its devices on a real test broker: the
// listener after each connection, every message DTUs publish under "/Pub/"
// (whole, in pieces, after a bad one, not JSON at all), the page's list of
// them, and silence on "/Sub/#".

#include "EventWait.h"
#include "CloudRig.h"
#include "DTUAutoUpdate.h"
#include "DTUAutoUpdateDevice.h"
#include "DtuCalls.h"
#include "DtuRig.h"
#include "DtuSim.h"
#include "MosquittoBroker.h"
#include "O_OComAdminPlus.h"
#include "O_OMqtt2Client.h"
#include "O_OMqtt2Data.h"
#include "O_OMqttReconnection.h"
#include "O_OTextCenterAuto.h"
#include "QmlRegisterType.h"
#include "StartUp.h"
#include "ThreadCall.h"

#include <QQuickWindow>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktext_p_p.h>
#include <QTextLayout>
#include <QTest>

#include <memory>

using CloudRig::SpyIn0;
using TestSupport::inWorker0;
using TestSupport::MosquittoBroker;

namespace {

using DtuRig::brokerTimeout;

// A copy of the connection state, taken in one go on the worker thread. Without a link or a client
// the matching fields keep these defaults, so a page that is not yet connected can be asked too.
struct Listening {
    bool linked = false;
    int listenerEntries = 0;
    int pairs = 0;
    QStringList subscribed;
};

} // namespace

// Every test gets a new watcher, window and page from init(), while the broker is shared. A test
// may stop the broker, because cleanup() starts it again.
class tst_DtuAutoUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listensAfterConnecting();
    void everyMessageOfAStreamIsShown_data();
    void everyMessageOfAStreamIsShown();
    void messagesStayListed();
    void linesBreakBetweenWords();
    void reconnectionListensOnceMore();
    void kvVariantHearsNothing();

private:
    Listening listening();

    MosquittoBroker broker;
    std::unique_ptr<QQuickWindow> window;
    DTUAutoUpdate* page = nullptr;
    std::unique_ptr<DtuSim> watcher; // on "/Sub/#": nothing may arrive
};

void tst_DtuAutoUpdate::initTestCase()
{
    // A short interval lets the page find the restarted broker well within brokerTimeout.
    O_OMqttReconnection::setInterval(50);
    myQmlRegisterType();
    installTranslator(false);
    QVERIFY2(DtuRig::startTestBroker(broker), qPrintable(broker.errorString()));
}

void tst_DtuAutoUpdate::init()
{
    // The "#" takes the place of an IMEI, which makes the simulator listen to the requests for all
    // DTUs. It starts before the page, so a request sent while the page connects is noticed as
    // well.
    watcher = std::make_unique<DtuSim>(QStringLiteral("#"));
    QVERIFY(DtuRig::startDtu(*watcher, broker));
    window = std::make_unique<QQuickWindow>();
    window->resize(800, 480);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    page = new DTUAutoUpdate(window->contentItem());
    page->setSize(window->size());
    // Right after construction the page says what it waits for.
    QCOMPARE(page->status->text(), QStringLiteral("Waiting for DTU messages on /Pub/#"));
    QVERIFY(page->log->text().isEmpty());
    // Tests start only once the device is attached to its client, so they need no connection wait
    // of their own.
    WAIT_VERIFY_WITHIN(listening().linked, brokerTimeout);
}

// Takes down in order what init() built and makes the check common to all tests: the page must not
// have sent any request.
void tst_DtuAutoUpdate::cleanup()
{
    delete page;
    page = nullptr;
    // An empty call that returns only after worker 0 has run it, so work queued there earlier,
    // also by the page's deletion, is done before the window goes.
    inWorker0([] {});
    window.reset();
    // The watcher is null if init() failed before creating it.
    if (watcher)
        QCOMPARE(watcher->requests(), QList<QByteArray>{});
    watcher.reset();
    // A test that fails between stopping and restarting the broker would otherwise take the
    // following tests down with it.
    if (!broker.isRunning())
        QVERIFY(broker.start());
}

// The pointers are fetched here, but what they point to is read on worker 0, where the client and
// device are used. The shared pointer held by the lambda keeps the Worker alive during the call.
Listening tst_DtuAutoUpdate::listening()
{
    std::shared_ptr<DTUAutoUpdate::Worker> worker = page->worker;
    DTUAutoUpdateDevice* device = page->device;
    return inWorker0<Listening>([worker, device] {
        Listening state;
        state.linked = device->comAdminPlus != nullptr;
        // Counts entries instead of asking whether there is one: a listener added twice gives 2,
        // and each message would then be heard twice.
        if (state.linked)
            state.listenerEntries = device->comAdminPlus->listeners().count(device->listener());
        if (worker->client) {
            state.pairs = worker->client->mqttDatas.size();
            state.subscribed = worker->client->subscribeDatas.keys();
        }
        return state;
    });
}

void tst_DtuAutoUpdate::listensAfterConnecting()
{
    const Listening state = listening();
    QCOMPARE(state.pairs, 1);
    QCOMPARE(state.subscribed, QStringList{"/Pub/#"});
    QCOMPARE(state.listenerEntries, 1);
}

void tst_DtuAutoUpdate::everyMessageOfAStreamIsShown_data()
{
    QTest::addColumn<QList<QByteArray>>("published");
    QTest::addColumn<QStringList>("shown");

    // All rows publish as DTU "A". The first column holds the raw publishes, the second the lines
    // expected from them, which can be fewer.
    QTest::newRow("one DTU, three messages")
        << QList<QByteArray>{"{\"v\":1}", "{\"v\":2}", "{\"v\":3}"}
        << QStringList{"/Pub/A: {\"v\":1}", "/Pub/A: {\"v\":2}", "/Pub/A: {\"v\":3}"};
    // Three publishes give two lines: the open object waits for its second piece, and the next
    // object starts afresh.
    QTest::newRow("object in two pieces") << QList<QByteArray>{"{\"status\":", "1}", "{\"v\":2}"}
                                          << QStringList{"/Pub/A: {\"status\":1}", "/Pub/A: {\"v\":2}"};
    // Two kinds of bad input: "hello" cannot begin an object, and the double comma sits in an
    // object whose braces are closed. Neither may be held back as an unfinished piece, or the good
    // message after it would be lost.
    QTest::newRow("a bad message blocks nothing and is said as received")
        << QList<QByteArray>{"hello", "{\"v\":1}", "{\"a\":1,,}", "{\"v\":2}"}
        << QStringList{"/Pub/A: hello (not JSON)", "/Pub/A: {\"v\":1}", "/Pub/A: {\"a\":1,,} (not JSON)",
                       "/Pub/A: {\"v\":2}"};
    QTest::newRow("markup stays text") << QList<QByteArray>{"<b>x</b>"}
                                       << QStringList{"/Pub/A: <b>x</b> (not JSON)"};
}

void tst_DtuAutoUpdate::everyMessageOfAStreamIsShown()
{
    QFETCH(QList<QByteArray>, published);
    QFETCH(QStringList, shown);

    DtuSim dtu(QStringLiteral("A"));
    QVERIFY(DtuRig::startDtu(dtu, broker));
    // The spy is in place before the first publish, as signals emitted earlier would not be
    // counted.
    SpyIn0 messages(page->device, &DTUAutoUpdateDevice::message);
    for (const QByteArray& bytes : published)
        QVERIFY(dtu.send(bytes));
    // Waits for the number of lines, not of publishes; for the object in two pieces that is 2,
    // although 3 were sent.
    WAIT_COMPARE_WITHIN(messages.count(), shown.size(), brokerTimeout);
    QStringList texts;
    for (const QList<QVariant>& call : messages.calls())
        texts << call.value(0).toString();
    QCOMPARE(texts, shown);
    // The device emits on worker 0 and the page follows on its own thread, so the page may lag
    // behind the spy and gets a separate wait.
    WAIT_COMPARE(page->messages, shown);
    QCOMPARE(page->log->text(), shown.join(QLatin1Char('\n')));
    QCOMPARE(page->status->text(), QStringLiteral("Messages received: %1").arg(shown.size()));
}

// Each message joins the list instead of replacing the last one, and the
// newest stays in sight once the list is longer than the page.
void tst_DtuAutoUpdate::messagesStayListed()
{
    DtuSim one(QStringLiteral("860000000000001"));
    DtuSim two(QStringLiteral("860000000000002"));
    QVERIFY(DtuRig::startDtu(one, broker));
    QVERIFY(DtuRig::startDtu(two, broker));
    one.send("{\"n\":1}");
    // Each DTU has its own connection, so the broker need not keep the order between them. Waiting
    // for the first message before sending the second makes the order certain.
    WAIT_COMPARE_WITHIN(page->messages.size(), 1, brokerTimeout);
    two.send("{\"n\":2}");
    WAIT_COMPARE_WITHIN(page->messages.size(), 2, brokerTimeout);
    QCOMPARE(page->messages,
             QStringList({"/Pub/860000000000001: {\"n\":1}", "/Pub/860000000000002: {\"n\":2}"}));
    QCOMPARE(page->status->text(), QStringLiteral("Messages received: 2"));
    // Two lines fit on the page, so the list must not have moved.
    QCOMPARE(page->list->contentY(), 0.0);

    constexpr int many = 60;
    for (int i = 0; i < many; ++i)
        QVERIFY(one.send(QStringLiteral("{\"i\":%1}").arg(i).toUtf8()));
    WAIT_COMPARE_WITHIN(page->messages.size(), 2 + many, brokerTimeout);
    QCOMPARE(page->messages.last(), QStringLiteral("/Pub/860000000000001: {\"i\":%1}").arg(many - 1));
    QVERIFY(page->list->contentHeight() > page->list->height());
    // This is the lowest position of the list: with 1200 of content in a height of 400 it would be
    // 800. It is awaited because scrolling may follow the new text a little later.
    WAIT_COMPARE(page->list->contentY(), page->list->contentHeight() - page->list->height());
}

// A message longer than the page breaks between its words: "firm" at the
// end of a line and "ware" at the start of the next read as two words.
void tst_DtuAutoUpdate::linesBreakBetweenWords()
{
    DtuSim dtu(QStringLiteral("A"));
    QVERIFY(DtuRig::startDtu(dtu, broker));
    QByteArray words;
    // Each word is nine characters and a space, so the message has 599 characters after trimming,
    // enough for several lines.
    for (int i = 0; i < 60; ++i)
        words += "firmware" + QByteArray::number(i % 10) + ' ';
    QVERIFY(dtu.send(words.trimmed()));
    WAIT_COMPARE_WITHIN(page->messages.size(), 1, brokerTimeout);
    WAIT_VERIFY(page->log->lineCount() > 2);
    const QString text = page->log->text();
    // The public text item tells the number of lines but not where they break, so the private
    // layout is read.
    const QTextLayout& layout = QQuickTextPrivate::get(page->log)->layout;
    QVERIFY(layout.lineCount() > 2);
    // Starts at 1, because the first line has none before it. A break is wrong only if letters or
    // digits stand on both sides: "firm|ware" fails, while "firmware3 |firmware4" has a space
    // before the break.
    for (int i = 1; i < layout.lineCount(); ++i) {
        const int at = layout.lineAt(i).textStart();
        QVERIFY2(at > 0 && !(text.at(at - 1).isLetterOrNumber() && text.at(at).isLetterOrNumber()),
                 qPrintable(QStringLiteral("line %1 starts inside a word: \"%2|%3\"")
                                .arg(i).arg(text.mid(at - 8, 8), text.mid(at, 8))));
    }
}

void tst_DtuAutoUpdate::reconnectionListensOnceMore()
{
    broker.stop();
    // The loss must be seen first; otherwise the wait after the restart could be met by the old
    // link.
    WAIT_VERIFY_WITHIN(!listening().linked, brokerTimeout);
    QVERIFY(broker.start());
    WAIT_VERIFY_WITHIN(listening().linked, brokerTimeout);
    const Listening state = listening();
    // Still one of each, as after the first connection: reconnecting must not add a second pair or
    // listener.
    QCOMPARE(state.pairs, 1);
    QCOMPARE(state.listenerEntries, 1);
    // And it hears again.
    DtuSim dtu(QStringLiteral("B"));
    QVERIFY(DtuRig::startDtu(dtu, broker));
    // The watcher lost its connection with the broker too, and has to be back to notice a request
    // sent from now on.
    QVERIFY(DtuRig::startDtu(*watcher, broker));
    dtu.send("{\"back\":true}");
    // Unlike last(), value() gives an empty string when the list is still empty, so polling may
    // begin before the first message.
    WAIT_COMPARE_WITHIN(page->messages.value(page->messages.size() - 1), QStringLiteral("/Pub/B: {\"back\":true}"),
                              brokerTimeout);
}

void tst_DtuAutoUpdate::kvVariantHearsNothing()
{
    // Created without a parent, since a QObject with one cannot be moved to another thread.
    auto* kv = new DTUAutoUpdateDeviceKv(nullptr);
    kv->moveToThread(CloudRig::thread0());
    std::shared_ptr<DTUAutoUpdate::Worker> worker = page->worker;
    inWorker0([worker, kv] { worker->client->addDevice(kv, "/Pub/C", "/Sub/C", 0); });
    // Without this wait the device could be silent merely because it was not attached yet.
    WAIT_VERIFY(inWorker0<bool>([kv] { return kv->comAdminPlus != nullptr; }));
    SpyIn0 pageMessages(page->device, &DTUAutoUpdateDevice::message);
    DtuSim dtu(QStringLiteral("C"));
    QVERIFY(DtuRig::startDtu(dtu, broker));
    dtu.send("{\"kv\":1}");
    // The page's listener hears it too; by then the Kv device has had its chance.
    WAIT_COMPARE_WITHIN(pageMessages.count(), 1, brokerTimeout);
    // Both halves count: nothing was received, and no listener is registered that could receive
    // later.
    QVERIFY(inWorker0<bool>([kv] { return kv->receiveData.isEmpty() && kv->comAdminPlus->listeners().isEmpty(); }));
    // Deleted on the thread it was moved to, and before cleanup() removes the page whose client it
    // was added to.
    inWorker0([kv] { delete kv; });
}

QTEST_MAIN(tst_DtuAutoUpdate)
#include "tst_dtuautoupdate.moc"
