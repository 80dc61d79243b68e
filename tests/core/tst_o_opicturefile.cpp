// Pictures are bounded by their pixels, read from the header before a pixel
// is decoded: a small file may hold a picture of gigabytes.
#include "HugePicture.h"
#include "O_OBoundedFile.h"
#include "O_OPictureFile.h"
#include "TempDocuments.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <sys/stat.h>

namespace {
// The process's peak resident memory so far, in kB.
qint64 peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}
}

class tst_O_OPictureFile : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase() { QVERIFY2(home.isValid(), qPrintable(home.errorString())); }
    void hugeInPixelsIsRefusedUndecoded_data();
    void hugeInPixelsIsRefusedUndecoded();
};

void tst_O_OPictureFile::hugeInPixelsIsRefusedUndecoded_data()
{
    QTest::addColumn<QString>("kind"); // png, pipe, sparse
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("reason"); // empty: taken
    QTest::newRow("a small picture") << "png" << 64 << 48 << QString();
    QTest::newRow("exactly at the bound") << "png" << 8000 << 8000 << QString();
    QTest::newRow("one row past the bound")
        << "png" << 8000 << 8001 << QStringLiteral("it is 8000 \u00d7 8001 pixels, more than 64 million");
    QTest::newRow("20000 x 20000 in a small file")
        << "png" << 20000 << 20000 << QStringLiteral("it is 20000 \u00d7 20000 pixels, more than 64 million");
    QTest::newRow("a strip of 1000000 x 65")
        << "png" << 1000000 << 65 << QStringLiteral("it is 1000000 \u00d7 65 pixels, more than 64 million");
    QTest::newRow("a file over 64 MiB") << "sparse" << 0 << 0 << QStringLiteral("it is larger than 64 MiB");
    QTest::newRow("a named pipe") << "pipe" << 0 << 0 << QStringLiteral("it is a named pipe, not a regular file");
}

void tst_O_OPictureFile::hugeInPixelsIsRefusedUndecoded()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, reason);
    const QString path = home.home() + QStringLiteral("/picture.png");
    QFile::remove(path);
    if (kind == QLatin1String("png")) {
        QVERIFY(HugePicture::writePng(path, width, height));
        // Small in bytes whatever its pixels: a bound on bytes lets it through.
        QVERIFY2(QFileInfo(path).size() < 1024 * 1024, qPrintable(QString::number(QFileInfo(path).size())));
        QVERIFY(!O_OBoundedFile::refused(path, O_OBoundedFile::imageLimit));
    } else if (kind == QLatin1String("sparse")) {
        QVERIFY(HugePicture::writePng(path, 16, 16));
        QVERIFY(QFile::resize(path, O_OBoundedFile::imageLimit + 1));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    const qint64 peakBefore = peakKilobytes();
    QVERIFY(peakBefore > 0);
    QString why;
    const bool refused = O_OPictureFile::refused(path, &why);
    const qint64 growth = peakKilobytes() - peakBefore;
    QCOMPARE(refused, !reason.isEmpty());
    QCOMPARE(why, reason);
    // The header alone was read: the peak did not move by a decoded picture.
    QVERIFY2(growth < 4 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(growth)));
    if (kind == QLatin1String("png") && qint64(width) * height < 1'000'000) {
        // What is taken is a picture indeed: the file is what it claims.
        const QImage picture(path);
        QCOMPARE(picture.size(), QSize(width, height));
    }
}

QTEST_GUILESS_MAIN(tst_O_OPictureFile)
#include "tst_o_opicturefile.moc"
