/*
 * Checks three small helpers, with no application object behind them: random colours, one-time
 * initialisation and flushing a file. The helpers are seen from outside, through a counter in a
 * subclass and through a second handle on the same file.
 */
#include <QTest>
#include <QRegularExpression>

#include "O_OColor.h"
#include "O_ODelayObject.h"
#include "O_OFile.h"

namespace {

class Counting : public O_ODelayObject
{
public:
    using O_ODelayObject::O_ODelayObject;
    int runs = 0;
    bool reenter = false;

protected:
    void doInitial() override
    {
        ++runs;
        // The nested call must return without coming back here. A guard set only after doInitial()
        // had finished would recurse without end.
        if (reenter)
            initial();
    }
};

}

class tst_SmallHelpers : public QObject
{
    Q_OBJECT

private slots:
    void randomColorIsOpaqueBelow255();
    void delayObjectInitialisesOnce_data();
    void delayObjectInitialisesOnce();
    void flushHandsWritesToTheSystem();
    void flushOfClosedFileFails();
};

void tst_SmallHelpers::randomColorIsOpaqueBelow255()
{
    // With 255 values per channel there are about 16.6 million colours, so 2000 even draws rarely
    // repeat; 1900 leaves room for chance.
    QSet<QRgb> seen;
    for (int k = 0; k < 2000; ++k) {
        const QColor colour = O_OColor::randomColor();
        QVERIFY(colour.isValid());
        QCOMPARE(colour.spec(), QColor::Rgb);
        QCOMPARE(colour.alpha(), 255);
        QVERIFY2(colour.red() <= 254 && colour.green() <= 254 && colour.blue() <= 254,
                 qPrintable(colour.name()));
        seen.insert(colour.rgb());
    }
    // Drawn, not fixed: a border colour that never changes would show here.
    QVERIFY(seen.size() > 1900);
}

void tst_SmallHelpers::delayObjectInitialisesOnce_data()
{
    QTest::addColumn<bool>("reenter");

    QTest::newRow("called twice") << false;
    QTest::newRow("doInitial calls initial again") << true;
}

void tst_SmallHelpers::delayObjectInitialisesOnce()
{
    QFETCH(bool, reenter);
    Counting object(nullptr);
    object.reenter = reenter;
    QCOMPARE(object.runs, 0);

    object.initial();
    QCOMPARE(object.runs, 1);
    object.initial();
    QCOMPARE(object.runs, 1);
}

void tst_SmallHelpers::flushHandsWritesToTheSystem()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("flush.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("buffered line\n"), qint64(14));

    QFile reader(file.fileName());
    QVERIFY(reader.open(QIODevice::ReadOnly));
    // The 14 bytes still sit in the writer's own buffer. This empty read proves that the later one
    // gets its data through the flush.
    QCOMPARE(reader.readAll(), QByteArray());

    QVERIFY(O_OFile::flush(&file));
    QCOMPARE(reader.readAll(), QByteArray("buffered line\n"));
}

void tst_SmallHelpers::flushOfClosedFileFails()
{
    QFile file(QStringLiteral("never-opened.txt"));
    // The warning is part of the expectation: QTest fails the test if no message matches.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("flush"));
    QVERIFY(!O_OFile::flush(&file));
}

QTEST_APPLESS_MAIN(tst_SmallHelpers)
#include "tst_smallhelpers.moc"
