/*
 * Checks the text and byte ciphers of O_O from three sides: against fixed results, against the
 * openssl program, and by enciphering and deciphering again. Texts go through AES-128 in CBC mode
 * and come out as hex digits; byte payloads go through AES-128 in ECB mode under a key that an
 * extra "attach" value changes. Both fill the last block with zero bytes, which explains the
 * expected lengths and the zeros lost on the way back. The helpers rebuild key, vector and padding
 * on their own, so the openssl comparisons do not lean on the code under test.
 */
#include <QTest>
#include <QCryptographicHash>
#include <QRegularExpression>

#include "O_O.h"
#include "OpenSslPeer.h"

namespace {

// The texts built into the program; every stored password depends on them.
const QByteArray keyText = "3f9c0e7a51d2b86f4c0a9e3d7b15f62c8e0d4a9b3c71f5e2d8a06b4c9f1e7d3a2b5c";
// Hex text as well: the tests decode it to bytes first and digest those, not the digits.
const QByteArray ivText = "a7e2c94b0d6f18e3b5c7a90d2f4e6b81c3d5e7f90a2b4c6d8e1f3a5b7c9d0e2f4a6b";

// An MD5 digest has 16 bytes whatever the input length, which is the size AES-128 needs for its
// key and its vector.
QByteArray md5(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

QByteArray zeroPadded(const QByteArray& data)
{
    // The outer remainder keeps whole blocks as they are: 13 bytes get 3 zeros, 16 bytes get (16 -
    // 0) % 16 = 0, and empty data stays empty.
    return data + QByteArray((16 - data.size() % 16) % 16, '\0');
}

// Puts a blank after each pair of digits, the last one included: "0a1b" becomes "0a 1b ".
QString spaced(const QString& hex)
{
    QString out;
    for (int i = 0; i < hex.size(); i += 2)
        out += hex.mid(i, 2) + QLatin1Char(' ');
    return out;
}

}

class tst_O_OCipher : public QObject
{
    Q_OBJECT

private slots:
    void storedDataIsStable();
    void passwordMatchesOpenSsl_data();
    void passwordMatchesOpenSsl();
    void passwordLength_data();
    void passwordLength();
    void passwordRoundTrip_data();
    void passwordRoundTrip();
    void decryptionAcceptsCaseAndBlanks();
    void decryptionOfDamagedStoreIsEmpty_data();
    void decryptionOfDamagedStoreIsEmpty();
    void encryptionUtf8IsCipherUpToZero();
    void attachPayloadMatchesOpenSsl();
    void attachRoundTrip_data();
    void attachRoundTrip();
    void differentAttachGivesGarbage();
    void emptyAttachUsesBuiltInKey();
    void byteFunctionsNeedDataAndKey_data();
    void byteFunctionsNeedDataAndKey();
    void byteRoundTrip();
    void damagedPayloadIsEmpty();
};

void tst_O_OCipher::storedDataIsStable()
{
    // Enciphered once with the openssl command line from the built-in texts;
    // a change here makes every stored password and download unreadable.
    QCOMPARE(O_O::encryption(QStringLiteral("123456")), QStringLiteral("73062fd5212e564cc2866d53b706e099"));
    // Deciphering is held to the literal too, since a change made alike in both directions would
    // still pass a round trip.
    QCOMPARE(O_O::decryption(QStringLiteral("73062fd5212e564cc2866d53b706e099")), QStringLiteral("123456"));
    // And a module holding this IMEI deciphers this download.
    QCOMPARE(O_O::encryptionByteAttach("\nprint(\"hi\")\n", "861234567890123").toHex(),
             QByteArray("0aae59a064ba7eb248477c3da3932334"));
}

void tst_O_OCipher::passwordMatchesOpenSsl_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("short ascii") << QStringLiteral("pw");
    QTest::newRow("one block exactly") << QStringLiteral("0123456789abcdef");
    // Padding brings this text to 48 bytes. In CBC the second and third blocks depend on the
    // cipher block before them, so a fault in the chaining shows here and not in the one-block
    // rows.
    QTest::newRow("three blocks, chained") << QStringLiteral("a fairly long device password, 41 bytes.");
    QTest::newRow("chinese") << QStringLiteral("密码测试");
}

void tst_O_OCipher::passwordMatchesOpenSsl()
{
    QFETCH(QString, text);
    if (TestSupport::opensslProgram().isEmpty())
        QSKIP("openssl command line not installed: the encipherment cannot be checked against an independent peer "
              "(scripts/install-deps.sh installs it)");

    // The peer receives data that is already zero padded, because the padding is part of what O_O
    // must reproduce.
    const TestSupport::OpenSslRun peer =
        TestSupport::opensslEncipher(QStringLiteral("aes-128-cbc"), md5(QByteArray::fromHex(keyText)),
                                     md5(QByteArray::fromHex(ivText)), zeroPadded(text.toUtf8()), true);
    // Checked before the comparison, so that a failed openssl run reports its own error and not a
    // mismatch.
    QVERIFY2(peer.ok, qPrintable(peer.error));
    QCOMPARE(O_O::encryption(text), QString::fromLatin1(peer.output.toHex()));
}

// Two digits stand for one byte and a block has 16 bytes, so the count is 32 for each block begun.
void tst_O_OCipher::passwordLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");

    QTest::newRow("empty gives empty") << QString() << 0;
    QTest::newRow("one character") << QStringLiteral("x") << 32;
    // A full block gets no extra padding block; a scheme that always pads would give 64 digits
    // here.
    QTest::newRow("16 ascii characters") << QStringLiteral("abcdefghijklmnop") << 32;
    QTest::newRow("17 ascii characters") << QStringLiteral("abcdefghijklmnopq") << 64;
    // The length counts UTF-8 bytes, not characters: 6 * 3 = 18 bytes need two blocks.
    QTest::newRow("6 chinese characters are 18 bytes") << QStringLiteral("六个汉字密码") << 64;
}

void tst_O_OCipher::passwordLength()
{
    QFETCH(QString, text);
    QFETCH(int, digits);

    const QString hex = O_O::encryption(text);
    QCOMPARE(hex.size(), digits);
    QCOMPARE(hex, hex.toLower());
    // CBC from the same vector: equal texts, equal stored texts.
    QCOMPARE(O_O::encryption(text), hex);
}

void tst_O_OCipher::passwordRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ascii") << QStringLiteral("admin") << QStringLiteral("admin");
    QTest::newRow("16 characters") << QStringLiteral("0123456789ABCDEF") << QStringLiteral("0123456789ABCDEF");
    QTest::newRow("17 characters") << QStringLiteral("0123456789ABCDEFG") << QStringLiteral("0123456789ABCDEFG");
    QTest::newRow("chinese") << QStringLiteral("中文密码") << QStringLiteral("中文密码");
    QTest::newRow("blanks kept") << QStringLiteral(" a b ") << QStringLiteral(" a b ");
    // Zeros of the text cannot be told from the padding. The explicit length 5 is needed to get
    // them into the string at all, as the literal would otherwise end at its first zero.
    QTest::newRow("trailing U+0000 lost") << QString::fromUtf8("abc\0\0", 5) << QStringLiteral("abc");
    QTest::newRow("inner U+0000 cuts") << QString::fromUtf8("ab\0cd", 5) << QStringLiteral("ab");
}

void tst_O_OCipher::passwordRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(O_O::decryption(O_O::encryption(text)), expected);
}

void tst_O_OCipher::decryptionAcceptsCaseAndBlanks()
{
    // With 17 bytes the text fills two blocks, so the blanks also fall between blocks.
    const QString text = QStringLiteral("Secret-17 chars!!");
    const QString hex = O_O::encryption(text);

    QCOMPARE(O_O::decryption(hex.toUpper()), text);
    QCOMPARE(O_O::decryption(spaced(hex)), text);
    QCOMPARE(O_O::decryption(QLatin1String("  ") + spaced(hex.toUpper())), text);
    QCOMPARE(O_O::decryption(QString()), QString());
}

void tst_O_OCipher::decryptionOfDamagedStoreIsEmpty_data()
{
    QTest::addColumn<int>("digits");

    QTest::newRow("15 bytes") << 30;
    // One whole block and one byte more: the intact first block is not returned either.
    QTest::newRow("17 bytes") << 34;
    QTest::newRow("one byte") << 2;
}

void tst_O_OCipher::decryptionOfDamagedStoreIsEmpty()
{
    QFETCH(int, digits);
    const QString stored = O_O::encryption(QStringLiteral("a password of some length"));
    // Makes sure the store is longer than the longest cut of 34 digits, so that every row really
    // shortens it.
    QCOMPARE(stored.size(), 64);
    const QString damaged = stored.left(digits);

    // Must stand before the call. Qt Test also fails the case if the announced message does not
    // arrive, so this checks that the damage is reported.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no whole number of blocks"));
    QCOMPARE(O_O::decryption(damaged), QString());
}

// Rebuilds the expected text from encryption(): its hex digits are turned back into cipher bytes,
// cut at the first zero byte and read as UTF-8.
void tst_O_OCipher::encryptionUtf8IsCipherUpToZero()
{
    QCOMPARE(O_O::encryptionUtf8(QString()), QString());
    for (const QString& text : { QStringLiteral("123456"), QStringLiteral("another text, two blocks") }) {
        QByteArray raw = QByteArray::fromHex(O_O::encryption(text).toLatin1());
        const int zero = raw.indexOf('\0');
        // Cipher bytes may or may not contain a zero; without one the whole cipher is used.
        if (zero >= 0)
            raw.truncate(zero);
        QCOMPARE(O_O::encryptionUtf8(text), QString::fromUtf8(raw));
    }
}

void tst_O_OCipher::attachPayloadMatchesOpenSsl()
{
    if (TestSupport::opensslProgram().isEmpty())
        QSKIP("openssl command line not installed: the payload cannot be checked against an independent peer "
              "(scripts/install-deps.sh installs it)");

    const QByteArray imei = "861234567890123";
    const QByteArray script = "\nprint(\"hi\")\n";
    // The attach bytes follow the decoded key bytes, and the digest of both together is the key.
    // Swapping the order would give another key.
    const QByteArray cipherKey = md5(QByteArray::fromHex(keyText) + imei);
    // ECB uses no vector, hence the empty array. The 13 script bytes are padded to one block.
    const TestSupport::OpenSslRun peer = TestSupport::opensslEncipher(QStringLiteral("aes-128-ecb"), cipherKey,
                                                                      QByteArray(), zeroPadded(script), true);
    QVERIFY2(peer.ok, qPrintable(peer.error));

    QCOMPARE(O_O::encryptionByteAttach(script, imei).toHex(), peer.output.toHex());
}

void tst_O_OCipher::attachRoundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("attach");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("script with imei") << QByteArray("\nlocal a = 1\n") << QByteArray("861234567890123")
                                      << QByteArray("\nlocal a = 1\n");
    QTest::newRow("whole blocks, no attach") << QByteArray(32, 'w') << QByteArray() << QByteArray(32, 'w');
    QTest::newRow("trailing zero bytes lost") << QByteArray("ab\0\0", 4) << QByteArray("x") << QByteArray("ab");
    QTest::newRow("empty data gives empty") << QByteArray() << QByteArray("x") << QByteArray();
}

void tst_O_OCipher::attachRoundTrip()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, attach);
    QFETCH(QByteArray, expected);

    const QByteArray cipher = O_O::encryptionByteAttach(data, attach);
    // Rounds up to whole blocks: 13 bytes give 28 / 16 * 16 = 16, 32 stay 32, and 0 stays 0.
    QCOMPARE(cipher.size(), (data.size() + 15) / 16 * 16);
    QCOMPARE(O_O::decryptionByteAttach(cipher, attach), expected);
}

// A wrong attach value is not reported: deciphering still returns bytes, only not the right ones.
void tst_O_OCipher::differentAttachGivesGarbage()
{
    const QByteArray data = "\nprint(1)\n";
    const QByteArray cipher = O_O::encryptionByteAttach(data, "861234567890123");
    const QByteArray wrong = O_O::decryptionByteAttach(cipher, "861234567890124");
    QVERIFY(wrong != data);
    // The cipher is one block, and the wrong plain bytes may be cut shorter at a zero.
    QVERIFY(wrong.size() <= 16);
    QVERIFY(O_O::decryptionByteAttach(cipher, QByteArray()) != data);
}

void tst_O_OCipher::emptyAttachUsesBuiltInKey()
{
    // Exactly 16 bytes, so no padding takes part in the comparison.
    const QByteArray data = "dictionary table";
    const QByteArray key34 = QByteArray::fromHex(keyText);
    QCOMPARE(key34.size(), 34);
    // An empty attach leaves the built-in key bytes alone, so both pairs of functions can read
    // each other's data.
    QCOMPARE(O_O::encryptionByteAttach(data, QByteArray()), O_O::encryptionByte(data, key34));
    QCOMPARE(O_O::decryptionByteAttach(O_O::encryptionByte(data, key34), QByteArray()), data);
}

void tst_O_OCipher::byteFunctionsNeedDataAndKey_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("key");

    QTest::newRow("empty key") << QByteArray("data") << QByteArray();
    QTest::newRow("empty data") << QByteArray() << QByteArray("key");
    QTest::newRow("both empty") << QByteArray() << QByteArray();
}

// If either argument is empty, both directions return an empty array.
void tst_O_OCipher::byteFunctionsNeedDataAndKey()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, key);
    QCOMPARE(O_O::encryptionByte(data, key), QByteArray());
    QCOMPARE(O_O::decryptionByte(data, key), QByteArray());
}

void tst_O_OCipher::byteRoundTrip()
{
    const QByteArray data = "twenty bytes of data";
    const QByteArray key = "any length of key text";
    const QByteArray cipher = O_O::encryptionByte(data, key);
    // 20 bytes are padded to two blocks.
    QCOMPARE(cipher.size(), 32);
    QCOMPARE(O_O::decryptionByte(cipher, key), data);
    QVERIFY(O_O::decryptionByte(cipher, "another key") != data);
}

void tst_O_OCipher::damagedPayloadIsEmpty()
{
    // 40 bytes give a cipher of 48, so the cuts below leave two blocks and one byte, then one
    // block and four bytes.
    const QByteArray cipher = O_O::encryptionByteAttach(QByteArray(40, 'p'), "861234567890123");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no whole number of blocks"));
    QCOMPARE(O_O::decryptionByteAttach(cipher.left(33), "861234567890123"), QByteArray());
    // An announced message is used up by one arrival, so the second call needs its own.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no whole number of blocks"));
    QCOMPARE(O_O::decryptionByte(cipher.left(20), "k"), QByteArray());
}

QTEST_APPLESS_MAIN(tst_O_OCipher)
#include "tst_o_ocipher.moc"
