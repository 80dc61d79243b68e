/*
 * Checks how O_OBitArray turns bytes and bool lists into bits and back, and how it cuts and shifts
 * them. Cases are strings of 0 and 1 with index 0 on the left: bitsOf builds the input from them
 * and textOf turns the result back into text, so a failed comparison prints both patterns. Qt Test
 * calls a slot ending in _data first, then the slot it belongs to once for each row. No state
 * passes between rows.
 */
#include "O_OBitArray.h"
#include "O_OByteArray.h"

#include <QTest>

namespace {

// Characters other than 0 and 1 are skipped, so "1111 111" gives 7 bits and a row can group its
// bits with spaces. The array comes from formBoolList, itself under test; boolLists checks that
// one against a literal.
QBitArray bitsOf(const QString& text)
{
    QList<bool> list;
    for (const QChar c : text) {
        if (c == QLatin1Char('0') || c == QLatin1Char('1'))
            list << (c == QLatin1Char('1'));
    }
    return O_OBitArray::formBoolList(list);
}

QString textOf(const QBitArray& bits)
{
    QString text;
    for (int i = 0; i < bits.size(); ++i)
        text += bits.testBit(i) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

}

class tst_O_OBitArray : public QObject
{
    Q_OBJECT

private slots:
    void formByteArray_data();
    void formByteArray();
    void toByteArray_undoesFormByteArray_data();
    void toByteArray_undoesFormByteArray();
    void toByteArray_dropsIncompleteByte_data();
    void toByteArray_dropsIncompleteByte();
    void cutsAndShifts_data();
    void cutsAndShifts();
    void boolLists();
};

// Left to right keeps the byte order and puts the highest bit of each byte first: A0 C3 gives
// 10100000 11000011. Right to left starts at the lowest bit of the last byte: C3 gives 11000011,
// then A0 gives 00000101.
void tst_O_OBitArray::formByteArray_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QString>("bits");

    QTest::newRow("01 left to right: only bit 7") << QByteArray::fromHex("01") << 0 << "00000001";
    QTest::newRow("01 right to left: only bit 0") << QByteArray::fromHex("01") << 1 << "10000000";
    QTest::newRow("80 01 right to left: bits 0 and 15")
        << QByteArray::fromHex("8001") << 1 << "1000000000000001";
    QTest::newRow("80 01 left to right") << QByteArray::fromHex("8001") << 0 << "1000000000000001";
    QTest::newRow("A0 C3 left to right") << QByteArray::fromHex("a0c3") << 0 << "1010000011000011";
    QTest::newRow("A0 C3 right to left: last byte first")
        << QByteArray::fromHex("a0c3") << 1 << "1100001100000101";
    QTest::newRow("any other direction reads right to left")
        << QByteArray::fromHex("a0c3") << 7 << "1100001100000101";
    QTest::newRow("empty") << QByteArray() << 0 << "";
}

void tst_O_OBitArray::formByteArray()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, dir);
    QFETCH(QString, bits);

    const auto d = static_cast<O_OBitArray::Dir>(dir);
    QCOMPARE(textOf(O_OBitArray::formByteArray(O_OByteArray(bytes), d)), bits);
    QCOMPARE(O_OBitArray(O_OByteArray(bytes), d).toBoolList(), O_OBitArray(bitsOf(bits)).toBoolList());
    QCOMPARE(textOf(O_OByteArray(bytes).toBits(dir)), bits);
}

void tst_O_OBitArray::toByteArray_undoesFormByteArray_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("dir");

    for (int dir : {0, 1}) {
        const char* name = dir == 0 ? "left to right" : "right to left";
        QTest::addRow("one byte, %s", name) << QByteArray::fromHex("5a") << dir;
        QTest::addRow("five bytes, %s", name) << QByteArray::fromHex("0180ff1234") << dir;
        QTest::addRow("empty, %s", name) << QByteArray() << dir;
    }
}

void tst_O_OBitArray::toByteArray_undoesFormByteArray()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, dir);

    const auto d = static_cast<O_OBitArray::Dir>(dir);
    QCOMPARE(O_OBitArray(O_OByteArray(bytes), d).toByteArray(d).toHex(), bytes.toHex());
    // This constructor is given no direction, and the bytes are expected as right to left writes
    // them, so left to right bits are not compared here.
    if (d == O_OBitArray::RightToLeft)
        QCOMPARE(O_OByteArray(O_OBitArray(O_OByteArray(bytes), d)).toHex(), bytes.toHex());
}

void tst_O_OBitArray::toByteArray_dropsIncompleteByte_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QByteArray>("bytes");

    // Only whole bytes come out: 12 bits give one byte and the last four are lost. Left to right,
    // 10100000 is A0; right to left the first bit counts 1 and the third 4, which makes 05.
    QTest::newRow("12 bits left to right") << "1010 0000 1111" << 0 << QByteArray::fromHex("a0");
    QTest::newRow("12 bits right to left") << "1010 0000 1111" << 1 << QByteArray::fromHex("05");
    QTest::newRow("16 bits right to left: low bits in the last byte")
        << "1000 0000 0000 0001" << 1 << QByteArray::fromHex("8001");
    QTest::newRow("7 bits give nothing") << "1111 111" << 1 << QByteArray();
}

void tst_O_OBitArray::toByteArray_dropsIncompleteByte()
{
    QFETCH(QString, bits);
    QFETCH(int, dir);
    QFETCH(QByteArray, bytes);

    QCOMPARE(O_OBitArray(bitsOf(bits)).toByteArray(static_cast<O_OBitArray::Dir>(dir)).toHex(), bytes.toHex());
}

void tst_O_OBitArray::cutsAndShifts_data()
{
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("expected");

    QTest::newRow("left 2") << "10011" << "left" << 2 << 0 << "10";
    QTest::newRow("left beyond the size is a copy") << "10011" << "left" << 9 << 0 << "10011";
    QTest::newRow("left 0 is empty") << "10011" << "left" << 0 << 0 << "";
    QTest::newRow("left negative is empty") << "10011" << "left" << -1 << 0 << "";
    // rigth counts from the end and keeps that order: 10011 read backwards is 11001, and its first
    // three bits are 110.
    QTest::newRow("rigth 3, last bit first") << "10011" << "rigth" << 3 << 0 << "110";
    QTest::newRow("rigth beyond the size reverses all") << "10011" << "rigth" << 9 << 0 << "11001";
    QTest::newRow("rigth 0 is empty") << "10011" << "rigth" << 0 << 0 << "";

    // mid copies the chosen bits to the front of an array as long as the source and leaves the
    // rest false: bits 1 and 2 of 1011 are 0 and 1, so the result is 0100. Length -1 means up to
    // the end, while -2 selects nothing.
    QTest::newRow("mid 1,2 keeps the size") << "1011" << "mid" << 1 << 2 << "0100";
    QTest::newRow("mid at the end is empty") << "1011" << "mid" << 4 << 1 << "";
    QTest::newRow("mid at a negative position is empty") << "1011" << "mid" << -1 << 2 << "";
    QTest::newRow("mid 0,0 is all false") << "1011" << "mid" << 0 << 0 << "0000";
    QTest::newRow("mid 0,-1 is a copy") << "1011" << "mid" << 0 << -1 << "1011";
    QTest::newRow("mid 0,-2 is all false") << "1011" << "mid" << 0 << -2 << "0000";
    QTest::newRow("mid past the end stops there") << "1011" << "mid" << 2 << 99 << "1100";
    QTest::newRow("mid of an empty array") << "" << "mid" << 0 << -1 << "";

    // The first bits are dropped and false ones fill the end, so the size stays: 1011 becomes 011
    // and then 0110.
    QTest::newRow(">> 1") << "1011" << ">>" << 1 << 0 << "0110";
    QTest::newRow(">> 0 is a copy") << "1011" << ">>" << 0 << 0 << "1011";
    QTest::newRow(">> 3") << "1011" << ">>" << 3 << 0 << "1000";
    QTest::newRow(">> the size keeps the size, all false") << "1011" << ">>" << 4 << 0 << "0000";
    QTest::newRow(">> beyond the size keeps the size, all false") << "1011" << ">>" << 9 << 0 << "0000";
    QTest::newRow(">> negative is empty, as mid") << "1011" << ">>" << -1 << 0 << "";

    // Unlike >>, this changes the size: 2 puts two false bits in front of 1011. A negative count
    // takes bits off the front instead, down to an empty array.
    QTest::newRow("<< 2 grows") << "1011" << "<<" << 2 << 0 << "001011";
    QTest::newRow("<< 0 is a copy") << "1011" << "<<" << 0 << 0 << "1011";
    QTest::newRow("<< -1 drops the first bit") << "1011" << "<<" << -1 << 0 << "011";
    QTest::newRow("<< -4 is empty") << "1011" << "<<" << -4 << 0 << "";
    QTest::newRow("<< -9 is empty") << "1011" << "<<" << -9 << 0 << "";
}

void tst_O_OBitArray::cutsAndShifts()
{
    QFETCH(QString, bits);
    // An operation the chain below doesn't name is run as <<, so a new name in the rows needs its
    // own branch.
    QFETCH(QString, op);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, expected);

    const O_OBitArray array(bitsOf(bits));
    QBitArray result;
    if (op == QLatin1String("left"))
        result = array.left(a);
    else if (op == QLatin1String("rigth"))
        result = array.rigth(a);
    else if (op == QLatin1String("mid"))
        result = array.mid(a, b);
    else if (op == QLatin1String(">>"))
        result = array >> a;
    else
        result = array << a;

    QCOMPARE(textOf(result), expected);
    // The source goes through its bool list and back in every row, which also shows that the
    // operation left it unchanged.
    QCOMPARE(textOf(O_OBitArray::formBoolList(array.toBoolList())), QString(bits).remove(QLatin1Char(' ')));
}

void tst_O_OBitArray::boolLists()
{
    // Nine values, one more than a byte holds: the size has to stay 9 and not be rounded to whole
    // bytes.
    const QList<bool> list{true, false, false, true, true, false, true, true, true};
    const QBitArray bits = O_OBitArray::formBoolList(list);
    QCOMPARE(bits.size(), list.size());
    QCOMPARE(textOf(bits), QStringLiteral("100110111"));
    QCOMPARE(O_OBitArray(bits).toBoolList(), list);
    QVERIFY(O_OBitArray::formBoolList({}).isEmpty());
}

QTEST_APPLESS_MAIN(tst_O_OBitArray)
#include "tst_o_obitarray.moc"
