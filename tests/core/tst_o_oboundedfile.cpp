// The one reader of the files a user names: read whole up to its bound,
// refused unread past it, whatever the file gives as its size.
#include "O_OBoundedFile.h"
#include "TempDocuments.h"

#include <QFile>
#include <QTest>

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
    QTest::newRow("a small file") << QByteArray("Task\0tail", 9) << qint64(0) << qint64(100) << int(S::Read);
    QTest::newRow("an empty file") << QByteArray() << qint64(0) << qint64(100) << int(S::Read);
    QTest::newRow("exactly the limit") << QByteArray(100, 'x') << qint64(0) << qint64(100) << int(S::Read);
    QTest::newRow("one byte past the limit") << QByteArray(101, 'x') << qint64(0) << qint64(100) << int(S::TooLarge);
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
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(content), qint64(content.size()));
    }
    if (sparseSize)
        QVERIFY(QFile::resize(file, sparseSize));
    const O_OBoundedFile::Result result = O_OBoundedFile::read(file, limit);
    QCOMPARE(int(result.status), status);
    QCOMPARE(result.bytes, status == int(O_OBoundedFile::Status::Read) ? content : QByteArray());
    if (status == int(O_OBoundedFile::Status::TooLarge))
        QCOMPARE(result.error, O_OBoundedFile::tooLargeText(limit));
}

void tst_O_OBoundedFile::fileWithoutASizeIsBoundedToo()
{
    // A device gives no size and never ends: only the limit stops it.
    const O_OBoundedFile::Result endless = O_OBoundedFile::read(QStringLiteral("/dev/zero"), 1024 * 1024);
    QCOMPARE(int(endless.status), int(O_OBoundedFile::Status::TooLarge));
    QVERIFY(endless.bytes.isEmpty());
    // Unreadable: said with the reason.
    for (const QString& unreadable : {path(QStringLiteral("missing.txt")), home.home()}) {
        const O_OBoundedFile::Result result = O_OBoundedFile::read(unreadable);
        QCOMPARE(int(result.status), int(O_OBoundedFile::Status::Unreadable));
        QVERIFY(!result.error.isEmpty());
    }
}

void tst_O_OBoundedFile::tooLargeForAnImageReader()
{
    const QString picture = path(QStringLiteral("huge.png"));
    QFile out(picture);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();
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

QTEST_GUILESS_MAIN(tst_O_OBoundedFile)
#include "tst_o_oboundedfile.moc"
