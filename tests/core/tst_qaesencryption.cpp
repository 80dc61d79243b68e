/*
 * Checks AES enciphering against three kinds of evidence: published vectors, the openssl command
 * line as an independent peer, and fixed expectations for padding, short input and wrong
 * arguments. Qt Test runs a slot ending in _data first, and the slot of the same name then runs
 * once per row and fetches the columns. Inputs come from small deterministic helpers, so a failing
 * row can be repeated exactly. The cipher calls report a refusal as an empty array, in some cases
 * with a debug message that the test has to announce before the call. Deciphering leaves the
 * padding in place, so round trips end with a separate step that removes it.
 */
#include <QTest>
#include <QRegularExpression>

#include "OpenSslPeer.h"
#include "QAESEncryption.h"

// The enums serve as column types in addColumn and QFETCH, which store values through the
// meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QAESEncryption::Aes)
Q_DECLARE_METATYPE(QAESEncryption::Mode)
Q_DECLARE_METATYPE(QAESEncryption::Padding)

namespace {

// fromHex skips characters that are not hex digits, so "02 02" gives the same two bytes as "0202".
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// 00 01 02 ... as FIPS-197 appendix C uses them.
QByteArray countingKey(int length)
{
    // The bytes start uninitialized, so the loop has to write all of them; length 0 gives an empty
    // key.
    QByteArray key(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        key[i] = char(i);
    return key;
}

// Letters only: 7 and 26 share no factor, so 26 neighbouring bytes are all different (A, H, O, V,
// C ...). No byte is 00 or 80, so removing zero or ISO padding cannot eat into the text itself.
QByteArray text(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = char('A' + (i * 7) % 26);
    return bytes;
}

// Sixteen bytes, one AES block. The tests of wrong iv lengths cut it to 15 bytes or add one to
// make 17.
const QByteArray iv16 = QByteArray::fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");

}

// The class has no data members and no init or cleanup slots, so a test depends on nothing but its
// own row and the constants above.
class tst_QAESEncryption : public QObject
{
    Q_OBJECT

private slots:
    void fipsAppendixC_data();
    void fipsAppendixC();
    void keyExpansion_data();
    void keyExpansion();
    void matchesOpenSsl_data();
    void matchesOpenSsl();
    void emptyText_data();
    void emptyText();
    void zeroPaddingRoundTripLosesTrailingZeros();
    void chainedModesNeedSixteenByteIv_data();
    void chainedModesNeedSixteenByteIv();
    void surplusKeyBytesAreIgnored();
    void shortKeyIsRefused_data();
    void shortKeyIsRefused();
    void raggedCiphertextIsRefusedInBlockModes_data();
    void raggedCiphertextIsRefusedInBlockModes();
    void streamModesDecipherShortLastBlock_data();
    void streamModesDecipherShortLastBlock();
    void unknownModeGivesEmpty();
    void removePadding_data();
    void removePadding();
    void memberCallsUseTheObjectsSettings();
    void printArray();
};

// The key length has to fit the level: 16, 24 and 32 bytes. The three ciphers all belong to the
// one plain block in fipsAppendixC().
void tst_QAESEncryption::fipsAppendixC_data()
{
    QTest::addColumn<QAESEncryption::Aes>("level");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("cipher");

    QTest::newRow("C.1 AES-128") << QAESEncryption::AES_128 << countingKey(16)
                                 << hex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("C.2 AES-192") << QAESEncryption::AES_192 << countingKey(24)
                                 << hex("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("C.3 AES-256") << QAESEncryption::AES_256 << countingKey(32)
                                 << hex("8ea2b7ca516745bfeafc49904b496089");
}

void tst_QAESEncryption::fipsAppendixC()
{
    QFETCH(QAESEncryption::Aes, level);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, cipher);
    const QByteArray plain = hex("00112233445566778899aabbccddeeff");

    // Zero padding adds nothing to a full block, so the result is one block that compares directly
    // with the vector. PKCS #7 would append a second block.
    QCOMPARE(QAESEncryption::Crypt(level, QAESEncryption::ECB, plain, key, QByteArray(), QAESEncryption::ZERO)
                 .toHex(),
             cipher.toHex());
    QCOMPARE(QAESEncryption::Decrypt(level, QAESEncryption::ECB, cipher, key, QByteArray(), QAESEncryption::ZERO)
                 .toHex(),
             plain.toHex());
}

// The keys are the ones whose expansions the standard prints, so the last words can be compared
// without computing anything here.
void tst_QAESEncryption::keyExpansion_data()
{
    QTest::addColumn<QAESEncryption::Aes>("level");
    QTest::addColumn<QByteArray>("key");
    // One 16-byte round key more than there are rounds: 10 rounds give 16 * 11 = 176 bytes, 12
    // give 208 and 14 give 240.
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("lastWords");

    // FIPS-197 appendix A: the last two words of each expansion.
    QTest::newRow("A.1 AES-128") << QAESEncryption::AES_128 << hex("2b7e151628aed2a6abf7158809cf4f3c") << 176
                                 << hex("e13f0cc8b6630ca6");
    QTest::newRow("A.2 AES-192") << QAESEncryption::AES_192
                                 << hex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b") << 208
                                 << hex("8ecc720401002202");
    QTest::newRow("A.3 AES-256")
        << QAESEncryption::AES_256 << hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4")
        << 240 << hex("046df344706c631e");
}

void tst_QAESEncryption::keyExpansion()
{
    QFETCH(QAESEncryption::Aes, level);
    QFETCH(QByteArray, key);
    QFETCH(int, length);
    QFETCH(QByteArray, lastWords);

    const QByteArray expanded = QAESEncryption::ExpandKey(level, QAESEncryption::ECB, key);
    QCOMPARE(expanded.size(), length);
    // The expansion begins with the key itself; the later words are derived from the ones before
    // them.
    QVERIFY(expanded.startsWith(key));
    // Since words build on earlier words, a mistake anywhere in the chain would almost surely show
    // in the last eight bytes.
    QCOMPARE(expanded.right(8).toHex(), lastWords.toHex());

    // Surplus key bytes ride along after the round keys.
    const QByteArray longer = QAESEncryption::ExpandKey(level, QAESEncryption::ECB, key + "xyz");
    // For AES-128 the 19 key bytes give 179: the same 176 bytes of round keys, then "xyz". The
    // surplus must not shift or change the round keys.
    QCOMPARE(longer, expanded + "xyz");
}

// The openssl cipher name has to say the same as the level and mode columns; nothing compares
// them, and a mismatch shows up as a wrong cipher text. Openssl's own padding is PKCS #7, so the
// zero and ISO rows hand it text that is already padded.
void tst_QAESEncryption::matchesOpenSsl_data()
{
    QTest::addColumn<QString>("cipher");
    QTest::addColumn<QAESEncryption::Aes>("level");
    QTest::addColumn<QAESEncryption::Mode>("mode");
    QTest::addColumn<QAESEncryption::Padding>("padding");
    QTest::addColumn<QByteArray>("plain");
    // What openssl is fed; empty means the plain text with openssl's own PKCS #7 padding.
    QTest::addColumn<QByteArray>("padded");

    const QByteArray five = "hello";
    // Each padded text is filled up to a multiple of 16: 5 + 11 = 16 here, 33 + 15 = 48 and 40 + 8
    // = 48 below.
    const QByteArray fiveZero = five + QByteArray(11, '\0');
    // ISO padding is one 80 byte and then zeros: 5 + 1 + 10 = 16.
    const QByteArray fiveIso = five + hex("80") + QByteArray(10, '\0');
    // PKCS #7 repeats the number of added bytes, here eleven bytes of value 11.
    const QByteArray fivePkcs = five + QByteArray(11, char(11));
    const QByteArray t33 = text(33);
    const QByteArray t33Zero = t33 + QByteArray(15, '\0');
    const QByteArray t40 = text(40);
    const QByteArray t40Zero = t40 + QByteArray(8, '\0');
    const QByteArray t40Iso = t40 + hex("80") + QByteArray(7, '\0');
    const QByteArray t32 = text(32);

    QTest::newRow("aes-128-ecb zero, one short block")
        << "aes-128-ecb" << QAESEncryption::AES_128 << QAESEncryption::ECB << QAESEncryption::ZERO << five << fiveZero;
    QTest::newRow("aes-128-ecb zero, aligned text gets no padding")
        << "aes-128-ecb" << QAESEncryption::AES_128 << QAESEncryption::ECB << QAESEncryption::ZERO << t32 << t32;
    QTest::newRow("aes-128-cbc zero, three chained blocks")
        << "aes-128-cbc" << QAESEncryption::AES_128 << QAESEncryption::CBC << QAESEncryption::ZERO << t33 << t33Zero;
    QTest::newRow("aes-128-cbc pkcs7, openssl pads")
        << "aes-128-cbc" << QAESEncryption::AES_128 << QAESEncryption::CBC << QAESEncryption::PKCS7 << t40
        << QByteArray();
    // PKCS #7 pads even aligned text, so 32 bytes become 48. Without the extra block, removal
    // could not tell padding from text.
    QTest::newRow("aes-128-cbc pkcs7, aligned text gets a full block")
        << "aes-128-cbc" << QAESEncryption::AES_128 << QAESEncryption::CBC << QAESEncryption::PKCS7 << t32
        << QByteArray();
    QTest::newRow("aes-256-ecb pkcs7, openssl pads")
        << "aes-256-ecb" << QAESEncryption::AES_256 << QAESEncryption::ECB << QAESEncryption::PKCS7 << five
        << QByteArray();
    QTest::newRow("aes-192-cbc iso")
        << "aes-192-cbc" << QAESEncryption::AES_192 << QAESEncryption::CBC << QAESEncryption::ISO << t40 << t40Iso;
    // Here ISO leaves aligned text alone. The round trip still works because the text ends in a
    // letter, and removal returns data without an 80 marker unchanged.
    QTest::newRow("aes-192-ecb iso, aligned text gets no padding")
        << "aes-192-ecb" << QAESEncryption::AES_192 << QAESEncryption::ECB << QAESEncryption::ISO << t32 << t32;
    QTest::newRow("aes-128-cfb zero")
        << "aes-128-cfb" << QAESEncryption::AES_128 << QAESEncryption::CFB << QAESEncryption::ZERO << t40 << t40Zero;
    QTest::newRow("aes-256-cfb iso")
        << "aes-256-cfb" << QAESEncryption::AES_256 << QAESEncryption::CFB << QAESEncryption::ISO << five << fiveIso;
    QTest::newRow("aes-128-ofb zero")
        << "aes-128-ofb" << QAESEncryption::AES_128 << QAESEncryption::OFB << QAESEncryption::ZERO << t33 << t33Zero;
    // Openssl does not pad in OFB, a stream mode, while the class under test does. The row
    // therefore supplies the PKCS #7 text ready padded instead of leaving it to openssl.
    QTest::newRow("aes-192-ofb pkcs7")
        << "aes-192-ofb" << QAESEncryption::AES_192 << QAESEncryption::OFB << QAESEncryption::PKCS7 << five << fivePkcs;
}

// Both directions are checked against the peer: our cipher text must equal openssl's, and
// openssl's must decipher to the plain text. Errors that cancel out between Crypt and Decrypt
// would pass a mere round trip but fail here.
void tst_QAESEncryption::matchesOpenSsl()
{
    QFETCH(QString, cipher);
    QFETCH(QAESEncryption::Aes, level);
    QFETCH(QAESEncryption::Mode, mode);
    QFETCH(QAESEncryption::Padding, padding);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, padded);

    // A missing program skips the row with a reason instead of failing it, and the check has to
    // come before the peer is called.
    if (TestSupport::opensslProgram().isEmpty())
        QSKIP("openssl command line not installed: the cipher cannot be checked against an independent peer "
              "(scripts/install-deps.sh installs it)");

    // Cuts 16, 24 or 32 bytes from a 32-byte key. This counts on AES_128, AES_192 and AES_256
    // having the values 0, 1 and 2.
    const QByteArray key = hex("8f1e2d3c4b5a69788796a5b4c3d2e1f00112233445566778899aabbccddeeff").left(16 + 8 * level);
    const QByteArray iv = mode == QAESEncryption::ECB ? QByteArray() : iv16;
    // An empty column is the signal for openssl to pad, so a row whose padded text really is empty
    // cannot be expressed here.
    const bool opensslPads = padded.isEmpty();
    const TestSupport::OpenSslRun peer =
        TestSupport::opensslEncipher(cipher, key, iv, opensslPads ? plain : padded, !opensslPads);
    QVERIFY2(peer.ok, qPrintable(peer.error));

    const QByteArray ours = QAESEncryption::Crypt(level, mode, plain, key, iv, padding);
    QCOMPARE(ours.toHex(), peer.output.toHex());

    // The input is the peer's output, not ours, so this half does not depend on Crypt.
    const QByteArray deciphered = QAESEncryption::Decrypt(level, mode, peer.output, key, iv, padding);
    // Decrypt keeps the padding, so the length matches the cipher text until RemovePadding cuts it
    // on the next line.
    QCOMPARE(deciphered.size(), peer.output.size());
    QCOMPARE(QAESEncryption::RemovePadding(deciphered, padding), plain);
}

// Zero and ISO fill up only a block that has been started, so empty text stays empty. PKCS #7 adds
// at least one byte, which makes a whole block.
void tst_QAESEncryption::emptyText_data()
{
    QTest::addColumn<QAESEncryption::Padding>("padding");
    QTest::addColumn<QByteArray>("expectedPlainBlock");

    QTest::newRow("zero padding gives nothing") << QAESEncryption::ZERO << QByteArray();
    QTest::newRow("pkcs7 gives a block of sixteen 16s") << QAESEncryption::PKCS7 << QByteArray(16, char(16));
    QTest::newRow("iso gives nothing") << QAESEncryption::ISO << QByteArray();
}

void tst_QAESEncryption::emptyText()
{
    QFETCH(QAESEncryption::Padding, padding);
    QFETCH(QByteArray, expectedPlainBlock);
    const QByteArray key = countingKey(16);

    const QByteArray cipher = QAESEncryption::Crypt(QAESEncryption::AES_128, QAESEncryption::ECB, QByteArray(), key,
                                                    QByteArray(), padding);
    // The expected cipher is made from the block padded by hand, with zero padding that adds
    // nothing to 16 bytes. An empty expected block stands for an empty result.
    const QByteArray expected = expectedPlainBlock.isEmpty()
        ? QByteArray()
        : QAESEncryption::Crypt(QAESEncryption::AES_128, QAESEncryption::ECB, expectedPlainBlock, key, QByteArray(),
                                QAESEncryption::ZERO);
    QCOMPARE(cipher.toHex(), expected.toHex());
}

// Zero padding records no length, so removal cannot tell padding from zeros that belonged to the
// text. The test pins down both the harmless case and the loss.
void tst_QAESEncryption::zeroPaddingRoundTripLosesTrailingZeros()
{
    const QByteArray key = countingKey(16);
    const QByteArray plain = hex("0102030405");
    const QByteArray cipher =
        QAESEncryption::Crypt(QAESEncryption::AES_128, QAESEncryption::CBC, plain, key, iv16, QAESEncryption::ZERO);
    QCOMPARE(cipher.size(), 16);

    const QByteArray deciphered =
        QAESEncryption::Decrypt(QAESEncryption::AES_128, QAESEncryption::CBC, cipher, key, iv16, QAESEncryption::ZERO);
    QCOMPARE(deciphered, plain + QByteArray(11, '\0'));
    QCOMPARE(QAESEncryption::RemovePadding(deciphered, QAESEncryption::ZERO), plain);

    // Zero bytes that ended the plain text go with the padding.
    const QByteArray endsInZeros = hex("0102030000");
    // Five bytes are padded with eleven zeros; removal takes those and the text's own two,
    // thirteen in all, and leaves 01 02 03.
    const QByteArray roundTrip = QAESEncryption::RemovePadding(
        QAESEncryption::Decrypt(QAESEncryption::AES_128, QAESEncryption::CBC,
                                QAESEncryption::Crypt(QAESEncryption::AES_128, QAESEncryption::CBC, endsInZeros, key,
                                                      iv16, QAESEncryption::ZERO),
                                key, iv16, QAESEncryption::ZERO),
        QAESEncryption::ZERO);
    QCOMPARE(roundTrip, hex("010203"));
}

// The chained modes want exactly 16 bytes: a longer iv is refused, not cut. ECB has no use for an
// iv and accepts any length given here.
void tst_QAESEncryption::chainedModesNeedSixteenByteIv_data()
{
    QTest::addColumn<QAESEncryption::Mode>("mode");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<bool>("works");

    QTest::newRow("cbc, 15-byte iv") << QAESEncryption::CBC << iv16.left(15) << false;
    QTest::newRow("cbc, empty iv") << QAESEncryption::CBC << QByteArray() << false;
    QTest::newRow("cbc, 17-byte iv") << QAESEncryption::CBC << iv16 + "x" << false;
    QTest::newRow("cfb, 15-byte iv") << QAESEncryption::CFB << iv16.left(15) << false;
    QTest::newRow("cfb, empty iv") << QAESEncryption::CFB << QByteArray() << false;
    QTest::newRow("ofb, 15-byte iv") << QAESEncryption::OFB << iv16.left(15) << false;
    QTest::newRow("ofb, empty iv") << QAESEncryption::OFB << QByteArray() << false;
    QTest::newRow("ecb ignores an empty iv") << QAESEncryption::ECB << QByteArray() << true;
    QTest::newRow("ecb ignores a 15-byte iv") << QAESEncryption::ECB << iv16.left(15) << true;
}

void tst_QAESEncryption::chainedModesNeedSixteenByteIv()
{
    QFETCH(QAESEncryption::Mode, mode);
    QFETCH(QByteArray, iv);
    QFETCH(bool, works);
    const QByteArray key = countingKey(16);
    const QByteArray block = text(16);

    // One aligned block with zero padding stays 16 bytes, so the size alone tells success from
    // refusal.
    QCOMPARE(QAESEncryption::Crypt(QAESEncryption::AES_128, mode, block, key, iv, QAESEncryption::ZERO).size(),
             works ? 16 : 0);
    // The letters stand in for cipher text. Any 16 bytes decipher to something, and only the size
    // is looked at.
    QCOMPARE(QAESEncryption::Decrypt(QAESEncryption::AES_128, mode, block, key, iv, QAESEncryption::ZERO).size(),
             works ? 16 : 0);
}

void tst_QAESEncryption::surplusKeyBytesAreIgnored()
{
    // 34 bytes are 16 of AES-128 key and 18 surplus. Key expansion carries surplus bytes along
    // behind the round keys, so the cipher must not pick them up as key material.
    const QByteArray key34 = hex("3f9c0e7a51d2b86f4c0a9e3d7b15f62c8e0d4a9b3c71f5e2d8a06b4c9f1e7d3a2b5c");
    QCOMPARE(key34.size(), 34);
    const QByteArray plain = text(21);
    for (QAESEncryption::Mode mode : { QAESEncryption::ECB, QAESEncryption::CBC }) {
        QCOMPARE(QAESEncryption::Crypt(QAESEncryption::AES_128, mode, plain, key34, iv16, QAESEncryption::ZERO),
                 QAESEncryption::Crypt(QAESEncryption::AES_128, mode, plain, key34.left(16), iv16,
                                       QAESEncryption::ZERO));
    }
}

// The keys are shorter than 16, 24 or 32 bytes as the level demands. Sixteen bytes would do for
// AES-128 but must not be accepted for AES-192.
void tst_QAESEncryption::shortKeyIsRefused_data()
{
    QTest::addColumn<QAESEncryption::Aes>("level");
    QTest::addColumn<QByteArray>("key");

    QTest::newRow("aes-128, 15 bytes") << QAESEncryption::AES_128 << countingKey(15);
    QTest::newRow("aes-128, empty") << QAESEncryption::AES_128 << QByteArray();
    QTest::newRow("aes-192, 16 bytes") << QAESEncryption::AES_192 << countingKey(16);
    QTest::newRow("aes-256, 31 bytes") << QAESEncryption::AES_256 << countingKey(31);
}

void tst_QAESEncryption::shortKeyIsRefused()
{
    QFETCH(QAESEncryption::Aes, level);
    QFETCH(QByteArray, key);
    // Two whole blocks and a proper iv, so that the key is the only reason left for a refusal.
    const QByteArray block = text(32);

    // An announcement has to precede the call and covers one message; if the message does not
    // come, the test fails.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("shorter than"));
    QCOMPARE(QAESEncryption::ExpandKey(level, QAESEncryption::ECB, key), QByteArray());
    for (QAESEncryption::Mode mode : { QAESEncryption::ECB, QAESEncryption::CBC, QAESEncryption::CFB,
                                       QAESEncryption::OFB }) {
        // Two announcements, one for Crypt and one for Decrypt. Over four modes and the ExpandKey
        // call above that makes nine messages per row.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("shorter than"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("shorter than"));
        QCOMPARE(QAESEncryption::Crypt(level, mode, block, key, iv16, QAESEncryption::ZERO), QByteArray());
        QCOMPARE(QAESEncryption::Decrypt(level, mode, block, key, iv16, QAESEncryption::ZERO), QByteArray());
    }
}

// None of the lengths is a multiple of 16. With 31 and 33 bytes there are whole blocks in front,
// yet nothing of them may be returned.
void tst_QAESEncryption::raggedCiphertextIsRefusedInBlockModes_data()
{
    QTest::addColumn<QAESEncryption::Mode>("mode");
    QTest::addColumn<int>("length");

    QTest::newRow("ecb, 15 bytes") << QAESEncryption::ECB << 15;
    QTest::newRow("ecb, 17 bytes") << QAESEncryption::ECB << 17;
    QTest::newRow("cbc, 1 byte") << QAESEncryption::CBC << 1;
    QTest::newRow("cbc, 31 bytes") << QAESEncryption::CBC << 31;
    QTest::newRow("cbc, 33 bytes") << QAESEncryption::CBC << 33;
}

void tst_QAESEncryption::raggedCiphertextIsRefusedInBlockModes()
{
    QFETCH(QAESEncryption::Mode, mode);
    QFETCH(int, length);
    const QByteArray key = countingKey(16);
    // 48 bytes of real cipher text, longer than any length in the rows, so left() always cuts.
    const QByteArray cipher =
        QAESEncryption::Crypt(QAESEncryption::AES_128, mode, text(48), key, iv16, QAESEncryption::ZERO);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no whole number of blocks"));
    QCOMPARE(QAESEncryption::Decrypt(QAESEncryption::AES_128, mode, cipher.left(length), key, iv16,
                                     QAESEncryption::ZERO),
             QByteArray());
}

// 20 bytes are one block and 4 bytes, 33 are two blocks and 1; a single byte has no whole block at
// all.
void tst_QAESEncryption::streamModesDecipherShortLastBlock_data()
{
    QTest::addColumn<QAESEncryption::Mode>("mode");
    QTest::addColumn<int>("length");

    QTest::newRow("cfb, 20 of 48 bytes") << QAESEncryption::CFB << 20;
    QTest::newRow("cfb, 1 byte") << QAESEncryption::CFB << 1;
    QTest::newRow("ofb, 33 of 48 bytes") << QAESEncryption::OFB << 33;
}

// CFB and OFB combine the text with a key stream byte by byte, so a cut cipher text still yields
// the plain bytes up to the cut. The block modes refuse the same input.
void tst_QAESEncryption::streamModesDecipherShortLastBlock()
{
    QFETCH(QAESEncryption::Mode, mode);
    QFETCH(int, length);
    const QByteArray key = countingKey(16);
    const QByteArray plain = text(48);
    const QByteArray cipher = QAESEncryption::Crypt(QAESEncryption::AES_128, mode, plain, key, iv16, QAESEncryption::ZERO);

    QCOMPARE(QAESEncryption::Decrypt(QAESEncryption::AES_128, mode, cipher.left(length), key, iv16,
                                     QAESEncryption::ZERO),
             plain.left(length));
}

void tst_QAESEncryption::unknownModeGivesEmpty()
{
    const auto mode = static_cast<QAESEncryption::Mode>(4);
    // Key, iv and text have proper lengths, so the empty results can come only from the mode.
    const QByteArray key = countingKey(16);
    QCOMPARE(QAESEncryption::Crypt(QAESEncryption::AES_128, mode, text(16), key, iv16, QAESEncryption::ZERO),
             QByteArray());
    QCOMPARE(QAESEncryption::Decrypt(QAESEncryption::AES_128, mode, text(16), key, iv16, QAESEncryption::ZERO),
             QByteArray());
}

void tst_QAESEncryption::removePadding_data()
{
    QTest::addColumn<QAESEncryption::Padding>("padding");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty stays empty") << QAESEncryption::PKCS7 << QByteArray() << QByteArray();
    QTest::newRow("zero: trailing zeros go") << QAESEncryption::ZERO << hex("4142000000") << hex("4142");
    QTest::newRow("zero: all-zero becomes empty") << QAESEncryption::ZERO << hex("000000") << QByteArray();
    // Only the run of zeros at the end goes; the zero between 41 and 42 stays.
    QTest::newRow("zero: inner zeros stay") << QAESEncryption::ZERO << hex("41004200") << hex("410042");
    QTest::newRow("pkcs7: 03 03 03 removes three") << QAESEncryption::PKCS7 << hex("4142030303") << hex("4142");
    // The last byte alone decides: 03 takes three bytes away, although the one before it is 09,
    // and leaves 41.
    QTest::newRow("pkcs7: other padding bytes not checked") << QAESEncryption::PKCS7 << hex("41420903") << hex("41");
    QTest::newRow("pkcs7: whole array") << QAESEncryption::PKCS7 << hex("02 02") << QByteArray();
    QTest::newRow("pkcs7: ends in 00, unchanged") << QAESEncryption::PKCS7 << hex("414200") << hex("414200");
    // 80 and ff are negative when read as signed char. They must not be taken as a count, and as
    // unsigned values they exceed the three bytes there are.
    QTest::newRow("pkcs7: ends in 80, unchanged") << QAESEncryption::PKCS7 << hex("414280") << hex("414280");
    QTest::newRow("pkcs7: ends in ff, unchanged") << QAESEncryption::PKCS7 << hex("4142ff") << hex("4142ff");
    // 04 asks for four bytes of three, so the data comes back whole.
    QTest::newRow("pkcs7: longer than data, unchanged") << QAESEncryption::PKCS7 << hex("414204") << hex("414204");
    QTest::newRow("iso: 80 then zeros cut") << QAESEncryption::ISO << hex("4142800000") << hex("4142");
    QTest::newRow("iso: 80 last cut") << QAESEncryption::ISO << hex("414280") << hex("4142");
    // Zeros without an 80 before them are not ISO padding and stay, unlike with zero padding.
    QTest::newRow("iso: no 80, unchanged") << QAESEncryption::ISO << hex("41420000") << hex("41420000");
    QTest::newRow("iso: all zero, unchanged") << QAESEncryption::ISO << hex("00000000") << hex("00000000");
}

void tst_QAESEncryption::removePadding()
{
    QFETCH(QAESEncryption::Padding, padding);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);

    QCOMPARE(QAESEncryption::RemovePadding(data, padding).toHex(), expected.toHex());
}

// The member calls take level, mode and padding from the constructor and must agree with the
// static calls given the same settings.
void tst_QAESEncryption::memberCallsUseTheObjectsSettings()
{
    QAESEncryption cbcPkcs7(QAESEncryption::AES_128, QAESEncryption::CBC, QAESEncryption::PKCS7);
    const QByteArray key = countingKey(16);
    const QByteArray plain = text(21);

    const QByteArray cipher = cbcPkcs7.encode(plain, key, iv16);
    QCOMPARE(cipher, QAESEncryption::Crypt(QAESEncryption::AES_128, QAESEncryption::CBC, plain, key, iv16,
                                           QAESEncryption::PKCS7));
    QCOMPARE(cbcPkcs7.removePadding(cbcPkcs7.decode(cipher, key, iv16)), plain);
    // One object serves any number of texts and keys.
    const QByteArray otherKey = countingKey(17).mid(1);
    // The second key is 01 to 10 hex, again 16 bytes. Reusing the object shows that nothing of the
    // first key lingers in it.
    QCOMPARE(cbcPkcs7.removePadding(cbcPkcs7.decode(cbcPkcs7.encode(plain, otherKey, iv16), otherKey, iv16)), plain);

    // Without a third argument the padding is ISO: "AB" becomes 41 42 80 and thirteen zeros. Zero
    // padding would give another cipher text, so the comparison does tell the default.
    QAESEncryption byDefault(QAESEncryption::AES_128, QAESEncryption::ECB);
    QCOMPARE(byDefault.encode("AB", key, QByteArray()),
             QAESEncryption::Crypt(QAESEncryption::AES_128, QAESEncryption::ECB, "AB", key, QByteArray(),
                                   QAESEncryption::ISO));
}

void tst_QAESEncryption::printArray()
{
    QAESEncryption aes(QAESEncryption::AES_128, QAESEncryption::ECB);
    unsigned char bytes[] = { 0x00, 0x0a, 0xff, 0x5c };
    // Two lower-case digits per byte, with the leading zero kept: 0a must not shrink to "a".
    QCOMPARE(aes.printArray(bytes, 4), QStringLiteral("000aff5c"));
    QCOMPARE(aes.printArray(bytes, 0), QString());
}

// This main() creates no application object, so tests added here cannot count on one.
QTEST_APPLESS_MAIN(tst_QAESEncryption)
#include "tst_qaesencryption.moc"
