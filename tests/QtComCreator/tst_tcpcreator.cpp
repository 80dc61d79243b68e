// The TCP factory "TCP": its pool of sockets from dropped connections, the
// sockets and faces it makes, and its error texts.

#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OThread.h"
#include "O_OTcpCreator.h"
#include "O_OTcpServer.h"
#include "O_OTcpServerQml.h"
#include "O_OTcpSocket.h"
#include "O_OTcpSocketQml.h"
#include "O_OTcpThreadCall.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// Runs fn in worker thread 0 and hands back its result. The sockets live in that thread, so the
// tests read and change them and the pool there rather than from their own thread.
template<typename Fn>
auto inWorker(Fn fn)
{
    return O_OTcpThreadCall::call(O_OThread::thread(0), fn);
}

} // namespace

class tst_TcpCreator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newSocketsComeWithTheirFace();
    void recycledSocketsAreHandedOutOldestFirst();
    void recyclingTwiceKeepsOneEntry();
    void recyclingDetachesTheDevices();
    void messageErrorFormat_data();
    void messageErrorFormat();
    void serversAreMadeInWorkerThreadZero();

private:
    QList<O_OTcpSocket*> setAside; // the pool as other tests left it
};

void tst_TcpCreator::initTestCase()
{
    QCOMPARE(O_OTcpCreator::instance()->thread(), QThread::currentThread());
}

void tst_TcpCreator::init()
{
    O_OTcpCreator* creator = O_OTcpCreator::instance();
    // Takes the pool and leaves it empty in one worker call, so each test starts with no recycled
    // sockets and its first createTcpSocket() has to make a new one.
    setAside = inWorker([creator] { return std::exchange(creator->recycledSockets, {}); });
}

void tst_TcpCreator::cleanup()
{
    O_OTcpCreator* creator = O_OTcpCreator::instance();
    // Puts the earlier sockets back in front of those the test recycled: with A set aside and B
    // left by the test, the pool becomes A, B. The list is captured by copy, so the worker doesn't
    // touch the test object.
    inWorker([creator, kept = setAside] { creator->recycledSockets = kept + creator->recycledSockets; });
}

void tst_TcpCreator::newSocketsComeWithTheirFace()
{
    O_OTcpSocket* socket = O_OTcpCreator::instance()->createTcpSocket();
    QVERIFY(socket);
    QCOMPARE(socket->thread(), O_OThread::i(0));
    // A QObject and its parent must share a thread, so a socket in the worker can't be a child of
    // anything in the test's thread.
    QCOMPARE(socket->parent(), nullptr);
    O_OTcpSocketQml* face = inWorker([socket] { return socket->socketQml; });
    QVERIFY(face);
    // Socket and face point at each other, although they live in different threads.
    QCOMPARE(face->tcpSocket, socket);
    QCOMPARE(face->thread(), QThread::currentThread());
    QCOMPARE(inWorker([socket] { return socket->comAdminPlus->transport; }), static_cast<QObject*>(socket));
    O_OTcpCreator::instance()->recycle(socket);
}

void tst_TcpCreator::recycledSocketsAreHandedOutOldestFirst()
{
    O_OTcpCreator* creator = O_OTcpCreator::instance();
    O_OTcpSocket* older = creator->createTcpSocket();
    O_OTcpSocket* newer = creator->createTcpSocket();
    QVERIFY(older != newer);
    creator->recycle(older);
    creator->recycle(newer);

    // Recycled as older, newer and handed out in that same order: the pool is a queue, not a
    // stack.
    QCOMPARE(creator->createTcpSocket(), older);
    QCOMPARE(creator->createTcpSocket(), newer);
    // The pool is empty again here, so a third socket must be made instead of handing out one
    // already in use.
    O_OTcpSocket* fresh = creator->createTcpSocket();
    QVERIFY(fresh != older && fresh != newer);
    for (O_OTcpSocket* socket : {older, newer, fresh})
        creator->recycle(socket);
}

void tst_TcpCreator::recyclingTwiceKeepsOneEntry()
{
    O_OTcpCreator* creator = O_OTcpCreator::instance();
    O_OTcpSocket* socket = creator->createTcpSocket();
    creator->recycle(socket);
    creator->recycle(socket);
    creator->recycle(nullptr);
    // Comparing the whole list covers both cases: a second entry for the socket or an entry for
    // the null pointer would make it longer.
    QCOMPARE(inWorker([creator] { return creator->recycledSockets; }), QList<O_OTcpSocket*>{socket});
}

void tst_TcpCreator::recyclingDetachesTheDevices()
{
    O_OTcpCreator* creator = O_OTcpCreator::instance();
    O_OTcpSocket* socket = creator->createTcpSocket();
    auto* device = new O_ODevice;
    // Qt lets an object be moved only from the thread it lives in, so this comes before the worker
    // uses the device.
    device->moveToThread(O_OThread::i(0));
    inWorker([socket, device] {
        // Listed and bound by hand, so the test depends on recycle() alone and not on how a socket
        // adds devices.
        socket->devices.append(device);
        device->setComAdminPlus(socket->comAdminPlus);
    });

    creator->recycle(socket);

    QCOMPARE(inWorker([device] { return device->comAdminPlus; }), nullptr);
    // Recycling clears the device's link but keeps it in the socket's list.
    QCOMPARE(inWorker([socket] { return socket->devices; }), QList<O_ODevice*>{device});
    inWorker([socket, device] {
        // Off the list before it is deleted, or the pooled socket would keep a dangling pointer
        // for its next use. Both happen in the device's own thread.
        socket->devices.removeAll(device);
        delete device;
    });
}

void tst_TcpCreator::messageErrorFormat_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("expected");
    // The text is subject, "Error:", message and "!" run together: "TCP" and "text" give
    // "TCPError:text!".
    QTest::newRow("subject joined without a blank") << "TCP" << "TCPError:text!";
    QTest::newRow("empty subject") << "" << "Error:text!";
}

void tst_TcpCreator::messageErrorFormat()
{
    QFETCH(QString, subject);
    QFETCH(QString, expected);
    QSignalSpy messages(O_OTcpCreator::instance(), &O_OComCreatorBase::message);
    O_OTcpCreator::instance()->messageError("text", subject);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), expected);
}

void tst_TcpCreator::serversAreMadeInWorkerThreadZero()
{
    QObject page;
    auto* face = qobject_cast<O_OTcpServerQml*>(O_OTcpCreator::instance()->createTcpServer(&page));
    QVERIFY(face);
    QCOMPARE(face->parent(), &page);
    QCOMPARE(face->thread(), QThread::currentThread());
    // The face is a child of the page in the test's thread, while the server it drives lives in
    // the worker and so has no parent.
    QCOMPARE(face->tcpServer->thread(), O_OThread::i(0));
    QCOMPARE(face->tcpServer->parent(), nullptr);
    QVERIFY(!face->isListening());
    // QTcpServer's own default, as nothing has set a limit here.
    QCOMPARE(face->maxPendingConnections(), 30);
}

QTEST_MAIN(tst_TcpCreator)
#include "tst_tcpcreator.moc"
