#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// AES (FIPS-197) with 128-, 192- and 256-bit keys in the ECB, CBC, CFB (full
// 128-bit feedback) and OFB modes, on byte arrays. An object holds no key: the
// key and the initialisation vector come with every call. One object must not
// be used by two threads at once; the static calls build their own.
class QAESEncryption : public QObject
{
    Q_OBJECT
public:
    enum Aes { AES_128, AES_192, AES_256 };
    enum Mode { ECB, CBC, CFB, OFB };
    // ISO: one byte 80 then zero bytes, and nothing at all when the text is
    // already aligned (stored data depends on that, unlike ISO/IEC 7816-4).
    enum Padding { ZERO, PKCS7, ISO };

    QAESEncryption(Aes level, Mode mode, Padding padding = ISO);

    static QByteArray Crypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                            const QByteArray& iv, Padding padding);
    // The padding stays on; remove it with RemovePadding.
    static QByteArray Decrypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                              const QByteArray& iv, Padding padding);
    static QByteArray ExpandKey(Aes level, Mode mode, const QByteArray& key);
    static QByteArray RemovePadding(const QByteArray& rawText, Padding padding);

    // Each gives an empty array on refusal: a key shorter than the key size,
    // an initialisation vector other than 16 bytes in a chained mode, an
    // unknown mode, or (decode, ECB and CBC) a text of no whole blocks.
    QByteArray encode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv);
    QByteArray decode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv);
    QByteArray removePadding(const QByteArray& rawText);
    QByteArray expandKey(const QByteArray& key);

    QString printArray(unsigned char* data, int size);

private:
    void addRoundKey(int round, const QByteArray& expandedKey);
    void subBytes();
    void shiftRows();
    void mixColumns();
    void invSubBytes();
    void invShiftRows();
    void invMixColumns();
    QByteArray cipher(const QByteArray& expandedKey, const QByteArray& block);
    QByteArray invCipher(const QByteArray& expandedKey, const QByteArray& block);
    QByteArray byteXor(const QByteArray& a, const QByteArray& b);
    QByteArray getPadding(int currentSize, int alignment);
    static quint8 multiply(quint8 x, quint8 y);

    int m_nb = 4;
    int m_blocklen = 16;
    int m_level;
    int m_mode;
    int m_nk;
    int m_keyLen;
    int m_nr;
    int m_padding;
    quint8* m_state = nullptr;
    quint8 m_sbox[256];
    quint8 m_rsbox[256];
    quint8 m_Rcon[11];
};
