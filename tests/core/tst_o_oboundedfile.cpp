// The one reader of the files a user names: read whole up to its bound,
// refused unread past it, whatever the file gives as its size.
#include "O_OBoundedFile.h"
#include "TempDocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Puts files of known size and kind into a temporary folder and checks what O_OBoundedFile answers
// for them: the bytes, or a status with a reason. The folder belongs to this object, so all rows
// share it, and each has to clear or overwrite what an earlier one left under the same name. Qt
// Test calls initTestCase first and runs no other test when it fails.
class tst_O_OBoundedFile : public QObject
{
    Q_OBJECT
    TempDocuments home;

    QString path(const QString& name) const { return home.home() + QLatin1Char('/') + name; }

private slots:
    void initTestCase();
    void read_data();
    void read();
    void fileWithoutASizeIsBoundedToo();
    void tooLargeForAnImageReader();
    void notAFileIsRefusedAtOnce_data();
    void notAFileIsRefusedAtOnce();
};

void tst_O_OBoundedFile::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
}

void tst_O_OBoundedFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("sparseSize"); // 0: the content as it is
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("status");
    using S = O_OBoundedFile::Status;
    // The length is given because the text holds a zero byte: without it the array would end after
    // Task, and the row would no longer show that reading goes on past the zero.
    QTest::newRow("a small file") << QByteArray("Task\0tail", 9) << qint64(0) << qint64(100) << int(S::Read);
    QTest::newRow("an empty file") << QByteArray() << qint64(0) << qint64(100) << int(S::Read);
    QTest::newRow("exactly the limit") << QByteArray(100, 'x') << qint64(0) << qint64(100) << int(S::Read);
    QTest::newRow("one byte past the limit") << QByteArray(101, 'x') << qint64(0) << qint64(100) << int(S::TooLarge);
    // The first factor is qint64, so the product, 5368709120, is not worked out in int, where it
    // would overflow. Only four bytes are written; the resize in read() adds the rest.
    QTest::newRow("gigabytes, sparse") << QByteArray("Task") << qint64(5) * 1024 * 1024 * 1024
                                       << O_OBoundedFile::textLimit << int(S::TooLarge);
}

void tst_O_OBoundedFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, sparseSize);
    QFETCH(qint64, limit);
    QFETCH(int, status);
    const QString file = path(QStringLiteral("read.bin"));
    {
        // The inner scope closes the file, which writes out what QFile still buffers, before the
        // size is changed and the file is read.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(content), qint64(content.size()));
    }
    if (sparseSize)
        QVERIFY(QFile::resize(file, sparseSize));
    const O_OBoundedFile::Result result = O_OBoundedFile::read(file, limit);
    QCOMPARE(int(result.status), status);
    // A refused file hands over nothing, not even the part within the limit: 101 bytes at limit
    // 100 give an empty array, not the first 100.
    QCOMPARE(result.bytes, status == int(O_OBoundedFile::Status::Read) ? content : QByteArray());
    if (status == int(O_OBoundedFile::Status::TooLarge))
        QCOMPARE(result.error, O_OBoundedFile::tooLargeText(limit));
}

void tst_O_OBoundedFile::fileWithoutASizeIsBoundedToo()
{
    // A file of /proc is a regular file of size 0 that still holds text:
    // read, and bounded by the limit alone.
    const O_OBoundedFile::Result status = O_OBoundedFile::read(QStringLiteral("/proc/self/status"));
    QCOMPARE(int(status.status), int(O_OBoundedFile::Status::Read));
    QVERIFY(status.bytes.contains("VmRSS"));
    const O_OBoundedFile::Result bounded = O_OBoundedFile::read(QStringLiteral("/proc/self/status"), 16);
    QCOMPARE(int(bounded.status), int(O_OBoundedFile::Status::TooLarge));
    QVERIFY(bounded.bytes.isEmpty());
    // Unreadable: said with the reason.
    const O_OBoundedFile::Result missing = O_OBoundedFile::read(path(QStringLiteral("missing.txt")));
    QCOMPARE(int(missing.status), int(O_OBoundedFile::Status::Unreadable));
    QCOMPARE(missing.error, QStringLiteral("No such file or directory"));
}

void tst_O_OBoundedFile::tooLargeForAnImageReader()
{
    const QString picture = path(QStringLiteral("huge.png"));
    QFile out(picture);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();
    // Only the size counts here, as the file holds no picture at all. Exactly the limit passes and
    // leaves why empty; one byte more is refused with a reason.
    QVERIFY(QFile::resize(picture, O_OBoundedFile::imageLimit));
    QString why;
    QVERIFY(!O_OBoundedFile::tooLarge(picture, O_OBoundedFile::imageLimit, &why));
    QVERIFY(why.isEmpty());
    QVERIFY(QFile::resize(picture, O_OBoundedFile::imageLimit + 1));
    QVERIFY(O_OBoundedFile::tooLarge(picture, O_OBoundedFile::imageLimit, &why));
    QCOMPARE(why, QStringLiteral("it is larger than 64 MiB"));
    // A missing file is not too large: its reader says it is missing.
    QVERIFY(!O_OBoundedFile::tooLarge(path(QStringLiteral("none.png")), 0));
}

void tst_O_OBoundedFile::notAFileIsRefusedAtOnce_data()
{
    // The name also chooses what the test creates. A new relative name needs a branch there: its
    // path is removed first, so without one the row ends in the skip meant for a missing device.
    QTest::addColumn<QString>("name"); // made here; a full path is taken as it is
    QTest::addColumn<QString>("reason");
    QTest::newRow("a named pipe") << QStringLiteral("pipe") << QStringLiteral("it is a named pipe, not a regular file");
    QTest::newRow("a link to a named pipe") << QStringLiteral("link") << QStringLiteral("it is a named pipe, not a regular file");
    QTest::newRow("a socket") << QStringLiteral("socket") << QStringLiteral("it is a socket, not a regular file");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("it is a folder, not a regular file");
    QTest::newRow("an endless device") << QStringLiteral("/dev/zero") << QStringLiteral("it is a device, not a regular file");
    QTest::newRow("an empty device") << QStringLiteral("/dev/null") << QStringLiteral("it is a device, not a regular file");
}

void tst_O_OBoundedFile::notAFileIsRefusedAtOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // A full path is the system's own: looked at, never removed or made.
    const bool made = !name.startsWith(QLatin1Char('/'));
    const QString file = made ? path(name) : name;
    if (made)
        QFile::remove(file);
    const QByteArray native = QFile::encodeName(file);
    int listener = -1;
    if (name == QLatin1String("pipe") || name == QLatin1String("link")) {
        // No one writes into it: a reader that opens it first waits for good.
        const QString pipe = path(QStringLiteral("pipe"));
        // The row before may have left this pipe, and mkfifo fails on a path that exists.
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The reason expected for this row names the pipe, so the check has to follow the link and
        // judge its target.
        if (name == QLatin1String("link"))
            QVERIFY(QFile::link(pipe, file));
    } else if (name == QLatin1String("socket")) {
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a short array of fixed size, and qstrcpy doesn't check the room in it. The
        // strict comparison leaves a byte for the closing zero.
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        qstrcpy(address.sun_path, native.constData());
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::listen(listener, 1), 0);
    } else if (name == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else if (!QFileInfo::exists(file)) {
        QSKIP("this system has no such device");
    }
    const O_OBoundedFile::Result result = O_OBoundedFile::read(file);
    // Closed before the comparisons, as a failed QCOMPARE returns from the function at once and
    // would leave the socket open.
    if (listener >= 0)
        ::close(listener);
    QCOMPARE(int(result.status), int(O_OBoundedFile::Status::NotAFile));
    QCOMPARE(result.error, reason);
    QVERIFY(result.bytes.isEmpty());
    // The check for readers that open the path themselves says the same.
    QString why;
    QVERIFY(O_OBoundedFile::notAFile(file, &why));
    QCOMPARE(why, reason);
    // Emptied so that the text compared next can only come from refused.
    why.clear();
    QVERIFY(O_OBoundedFile::refused(file, O_OBoundedFile::imageLimit, &why));
    QCOMPARE(why, reason);
    // Pipes, sockets, folders and devices do not count as too large, so tooLarge alone does not
    // keep a reader away from them; refused, given the same limit, does report them.
    QVERIFY(!O_OBoundedFile::tooLarge(file, O_OBoundedFile::imageLimit));
}

QTEST_GUILESS_MAIN(tst_O_OBoundedFile)
#include "tst_o_oboundedfile.moc"
