// The scene-group file "multipleScene.dat": its bytes checked against a
// decoder written here from the file layout (not Qt's own stream reader),
// the round trip, and damaged files that must neither crash the reader nor
// be taken as data.

#include "MultipleSceneWindow.h"

#include <QBuffer>
#include <QtEndian>
#include <QTest>

namespace {

using Entry = MultipleSceneWindow::MultipleSceneData;

// Reads the layout byte by byte; any overrun fails the test's QVERIFY.
class Decoder
{
public:
    // Keeps its own copy of the bytes, so a temporary such as the result of encode() may be passed
    // in. Reading starts at offset 0, and each read continues where the previous one stopped.
    explicit Decoder(const QByteArray& bytes)
        : bytes(bytes)
    {
    }

    quint32 u32()
    {
        // A short read sets the flag, returns 0 and leaves the position alone. The flag is never
        // cleared, so one check after the last read covers the whole decode.
        if (at + 4 > bytes.size()) {
            overrun = true;
            return 0;
        }
        const quint32 v = qFromBigEndian<quint32>(bytes.constData() + at);
        at += 4;
        return v;
    }
    qint32 i32() { return qint32(u32()); }
    quint8 u8()
    {
        if (at + 1 > bytes.size()) {
            overrun = true;
            return 0;
        }
        return quint8(bytes.at(at++));
    }
    QString text()
    {
        // The length counts bytes, two for each UTF-16 unit with the high byte first: "1AL1" is
        // stored as 8 followed by eight bytes.
        const quint32 n = u32();
        if (n == 0xFFFFFFFF)
            return QString();
        QString s;
        for (quint32 i = 0; i < n / 2; ++i) {
            // Two separate statements fix the order of the reads. Inside one expression C++ could
            // call u8() for the low byte first.
            const quint8 hi = u8();
            const quint8 lo = u8();
            s.append(QChar(ushort(hi << 8 | lo)));
        }
        return s;
    }

    // One entry as text, keys in file order, so that order is checked too.
    QStringList entry()
    {
        QStringList out;
        const quint32 rows = u32();
        // A damaged count could be huge, so the loop also stops at the first overrun. The nested
        // loops in this method do the same.
        for (quint32 r = 0; r < rows && !overrun; ++r) {
            const qint32 row = i32();
            const quint32 columns = u32();
            for (quint32 c = 0; c < columns && !overrun; ++c) {
                const qint32 column = i32();
                const quint32 floors = u32();
                for (quint32 f = 0; f < floors && !overrun; ++f) {
                    const qint32 floor = i32();
                    const quint32 names = u32();
                    QStringList list;
                    for (quint32 n = 0; n < names && !overrun; ++n)
                        list << text();
                    // Names are sorted so that their order within one floor does not matter to the
                    // comparison, unlike the order of the keys, which stays as read.
                    std::sort(list.begin(), list.end());
                    out << QStringLiteral("box %1/%2/%3 %4").arg(row).arg(column).arg(floor).arg(list.join(QLatin1Char(',')));
                }
            }
        }
        const quint32 groups = u32();
        for (quint32 g = 0; g < groups && !overrun; ++g) {
            const qint32 group = i32();
            const quint32 lampRows = u32();
            for (quint32 r = 0; r < lampRows && !overrun; ++r) {
                const qint32 row = i32();
                const quint32 states = u32();
                QString bits;
                // The stored byte is printed as a number, so a state written as anything but 0 or
                // 1 would show up in the text.
                for (quint32 s = 0; s < states && !overrun; ++s)
                    bits += QString::number(u8());
                out << QStringLiteral("lamps %1/%2 %3").arg(group).arg(row).arg(bits);
            }
        }
        const quint32 pairs = u32();
        for (quint32 p = 0; p < pairs && !overrun; ++p) {
            const QString first = text();
            const QString second = text();
            // The two-argument arg() fills both places in one pass, so a percent sign inside the
            // first text could not be taken for a placeholder.
            out << QStringLiteral("time %1-%2").arg(first, second);
        }
        out << QStringLiteral("button %1").arg(i32());
        return out;
    }

    QByteArray bytes;
    int at = 0;
    bool overrun = false;
};

QByteArray be(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The 99 entries after the first, empty, then the header in front.
QByteArray withHeader(const QByteArray& first)
{
    QByteArray bytes = be(MultipleSceneWindow::fileMagic) + be(MultipleSceneWindow::fileVersion) + first;
    for (int i = 1; i < MultipleSceneWindow::entryCount; ++i)
        bytes += be(0) + be(0) + be(0) + be(0);
    return bytes;
}

// Row 0 named twice, four columns each.
QByteArray repeatedRow()
{
    // Two row blocks follow, both with key 0. Their columns are numbered 0 to 3 and then 4 to 7,
    // so none overlap and merging gives 8. Each column has a floor count of 0, and the three zeros
    // at the end are the lamp group count, the time count and the button.
    QByteArray entry = be(2);
    for (int block = 0; block < 2; ++block) {
        entry += be(0) + be(4);
        for (int c = 0; c < 4; ++c)
            entry += be(quint32(block * 4 + c)) + be(0);
    }
    return withHeader(entry + be(0) + be(0) + be(0));
}

// Scene 2, lamp row 1 named twice with 12 states each.
QByteArray repeatedLampRow()
{
    // In order: no selection rows, one group, its key 2, and two lamp rows. Both rows then carry
    // key 1 and 12 states, which makes 24 when joined.
    QByteArray entry = be(0) + be(1) + be(2) + be(2);
    for (int block = 0; block < 2; ++block)
        entry += be(1) + be(12) + QByteArray(12, '\1');
    return withHeader(entry + be(0) + be(0));
}

// A refused table comes back as an empty array, so callers that compare the bytes or decode them
// fail there.
QByteArray encode(const QList<Entry>& table)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!MultipleSceneWindow::writeTable(&buffer, table))
        return QByteArray();
    return buffer.data();
}

QList<bool> states(bool on)
{
    // The detour through QVector is needed with Qt 5, whose QList has no constructor taking a
    // count and a value.
    return QVector<bool>(12, on).toList();
}

Entry workedEntry()
{
    Entry entry;
    // The indexes are row, column and floor. They are filled in a different order from the one
    // expected in the file, where row 2 precedes row 0 and column 3 precedes column 0.
    entry.selection[0][3][1] = {QStringLiteral("1AL1"), QStringLiteral("1AL2")};
    entry.selection[0][0][5] = {QStringLiteral("5AL1")};
    entry.selection[2][1][2] = {QStringLiteral("1AL4")};
    QList<bool> row21 = states(false);
    row21[0] = row21[11] = true;
    entry.lampStates[2][1] = row21;
    entry.lampStates[2][2] = states(false);
    entry.lampStates[3][1] = states(true);
    entry.lampStates[3][2] = states(false);
    // Texts such as ":" and "99:99" are included because times are expected to pass through
    // unchanged, without being checked as clock times. Unlike the maps, the pairs must keep this
    // order.
    entry.times = {{QStringLiteral("07:30"), QStringLiteral("18:05")},
                   {QStringLiteral(":"), QStringLiteral("00:00")},
                   {QStringLiteral("23:59"), QStringLiteral("99:99")},
                   {QStringLiteral("06:00"), QStringLiteral("06:01")}};
    entry.sceneButton = 5;
    return entry;
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds damagedFilesAreRefused() from the
// slot with the same name plus _data. Every test builds its own table, so none depends on another.
class tst_SceneFile : public QObject
{
    Q_OBJECT
private slots:
    void emptyTableBytes();
    void entryDecodedFieldByField();
    void roundTripKeepsEveryEntry();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void writerRefusesWhatTheReaderRefuses();
};

void tst_SceneFile::emptyTableBytes()
{
    const QByteArray bytes = encode(MultipleSceneWindow::emptyTable());
    // Magic and version are spelled out as literals, so a change to either constant in the class
    // fails here instead of passing unnoticed.
    QCOMPARE(bytes.left(8), QByteArray::fromHex("A0B0C0D000010000"));
    // Each empty entry: three counts of 0 and the button 0.
    QCOMPARE(bytes.size(), 8 + 100 * 16);
    QCOMPARE(bytes.mid(8), QByteArray(100 * 16, '\0'));
}

void tst_SceneFile::entryDecodedFieldByField()
{
    QList<Entry> table = MultipleSceneWindow::emptyTable();
    table[1] = workedEntry();
    Decoder decoder(encode(table));
    QCOMPARE(decoder.u32(), 0xA0B0C0D0u);
    QCOMPARE(decoder.u32(), 0x00010000u);
    QCOMPARE(decoder.entry(), QStringList{QStringLiteral("button 0")});
    const QStringList expected{
        // Maps go out with the largest key first.
        QStringLiteral("box 2/1/2 1AL4"),
        QStringLiteral("box 0/3/1 1AL1,1AL2"),
        QStringLiteral("box 0/0/5 5AL1"),
        QStringLiteral("lamps 3/2 000000000000"),
        QStringLiteral("lamps 3/1 111111111111"),
        QStringLiteral("lamps 2/2 000000000000"),
        QStringLiteral("lamps 2/1 100000000001"),
        QStringLiteral("time 07:30-18:05"),
        QStringLiteral("time :-00:00"),
        QStringLiteral("time 23:59-99:99"),
        QStringLiteral("time 06:00-06:01"),
        QStringLiteral("button 5"),
    };
    QCOMPARE(decoder.entry(), expected);
    for (int i = 2; i < 100; ++i)
        QCOMPARE(decoder.entry(), QStringList{QStringLiteral("button 0")});
    // Needed besides the comparisons: past the end all counts read as 0, so a missing entry would
    // look exactly like an empty one, "button 0".
    QVERIFY(!decoder.overrun);
    // All bytes must be used up, which rules out extra data after entry 99.
    QCOMPARE(decoder.at, decoder.bytes.size());
}

void tst_SceneFile::roundTripKeepsEveryEntry()
{
    QList<Entry> table = MultipleSceneWindow::emptyTable();
    table[0] = workedEntry();
    table[99] = workedEntry();
    table[99].sceneButton = -1;
    table[99].times.clear();
    table[50].times = {{QString(), QString()}}; // null texts survive as null
    QBuffer buffer;
    // The data has to be set before open(), because QBuffer ignores setData() while it is open.
    buffer.setData(encode(table));
    buffer.open(QIODevice::ReadOnly);
    QList<Entry> read;
    QString error;
    QVERIFY2(MultipleSceneWindow::readTable(&buffer, &read, &error), qPrintable(error));
    QCOMPARE(read.size(), 100);
    QVERIFY(read == table);
    // QString's == treats null and empty as equal, so the table comparison above cannot tell them
    // apart.
    QVERIFY(read.at(50).times.at(0).first.isNull());
    QCOMPARE(read.at(0).lampStates.keys(), (QList<int>{2, 3}));
}

void tst_SceneFile::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QList<Entry> table = MultipleSceneWindow::emptyTable();
    table[0] = workedEntry();
    const QByteArray good = encode(table);
    QByteArray wrongMagic = good;
    wrongMagic[0] = char(0xA1);
    QTest::newRow("wrong magic") << wrongMagic << QStringLiteral("header");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("header");
    // Empty entries take 16 bytes, so losing 40 removes entries 99 and 98 and the second half of
    // entry 97.
    QTest::newRow("short file") << good.left(good.size() - 40) << QStringLiteral("ends");
    // Whole, and something behind: the next save would drop it unkept.
    QTest::newRow("bytes behind the last entry") << good + QByteArray(12, '\0')
                                                 << QStringLiteral("12 bytes follow the last entry");
    // Keeps the 8 header bytes and swaps the first entry's row count, bytes 8 to 11, for
    // 0xFFFFFFF0, which is 4294967280.
    QByteArray hugeCount = good.left(8);
    hugeCount += QByteArray::fromHex("FFFFFFF0");
    hugeCount += good.mid(12);
    QTest::newRow("corrupt selection count") << hugeCount << QStringLiteral("row count 4294967280");
    // The first entry's first row holds one column; claim 8.
    QByteArray columns = good;
    // Offset 16 is the 8-byte header, the row count and the key of row 2, which comes first as the
    // largest.
    columns.replace(16, 4, QByteArray::fromHex("00000008"));
    QTest::newRow("too many columns") << columns << QStringLiteral("column count 8");
    QByteArray text = good;
    // The first name's length: the row count, row 2 key and column count,
    // column 1 key and floor count, floor 2 key and name count come before it.
    text.replace(8 + 7 * 4, 4, QByteArray::fromHex("7FFFFFFE"));
    QTest::newRow("huge text") << text << QStringLiteral("a text of");
    QByteArray button = encode(MultipleSceneWindow::emptyTable());
    // With an empty first entry the button sits right behind three 4-byte counts. The value 6 is
    // just past 5, which the round trip accepts, as it does -1.
    button.replace(8 + 12, 4, QByteArray::fromHex("00000006"));
    QTest::newRow("button out of range") << button << QStringLiteral("scene button 6");
    // A key named twice merges two blocks, each within its bound, into one
    // past it: the merged entry is checked.
    QTest::newRow("row named twice, eight columns merged") << repeatedRow() << QStringLiteral("column count 8");
    QTest::newRow("lamp row named twice, 24 states merged")
            << repeatedLampRow() << QStringLiteral("state count 24");
}

void tst_SceneFile::writerRefusesWhatTheReaderRefuses()
{
    QList<Entry> table = MultipleSceneWindow::emptyTable();
    table[3].lampStates[2][1] = QVector<bool>(24, true).toList();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(!MultipleSceneWindow::writeTable(&buffer, table, &error));
    QVERIFY2(error.contains(QStringLiteral("entry 3")) && error.contains(QStringLiteral("state count 24")),
             qPrintable(error));
    // Entries 0 to 2 are valid, yet not even the header may have been written: the whole table has
    // to be checked before the first byte goes out.
    QVERIFY(buffer.data().isEmpty());
}

void tst_SceneFile::damagedFilesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Starts with one entry so that an untouched list, size 1, differs from one that was cleared
    // or partly filled.
    QList<Entry> read{Entry()};
    QString problem;
    QVERIFY(!MultipleSceneWindow::readTable(&buffer, &read, &problem));
    QVERIFY2(problem.contains(error), qPrintable(problem));
    // Nothing half-read is handed out.
    QCOMPARE(read.size(), 1);
}

QTEST_GUILESS_MAIN(tst_SceneFile)
#include "tst_scenefile.moc"
