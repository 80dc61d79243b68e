// The encipherment of stored passwords, module payloads and resource tables
// with the key material built into the program.

#include "O_O.h"
#include "QAESEncryption.h"

#include <QCryptographicHash>

namespace {

// Everything enciphered in the field (stored passwords, Air724 downloads, the
// dictionary resources) is readable only with these two texts: never change them.
const char builtInKeyText[] = "3f9c0e7a51d2b86f4c0a9e3d7b15f62c8e0d4a9b3c71f5e2d8a06b4c9f1e7d3a2b5c";
const char builtInIvText[] = "a7e2c94b0d6f18e3b5c7a90d2f4e6b81c3d5e7f90a2b4c6d8e1f3a5b7c9d0e2f4a6b";

QByteArray digest(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

struct KeyMaterial
{
    QByteArray key = QByteArray::fromHex(builtInKeyText);
    QByteArray iv = QByteArray::fromHex(builtInIvText);
    QByteArray hashKey = digest(key);
    QByteArray hashIV = digest(iv);
};

// Built on first use rather than as namespace-level objects, so that a caller
// running during another file's static initialisation never finds them empty.
const KeyMaterial& material()
{
    static const KeyMaterial m;
    return m;
}

QByteArray ecbEncipher(const QByteArray& data, const QByteArray& cipherKey)
{
    return QAESEncryption::Crypt(QAESEncryption::AES_128, QAESEncryption::ECB, data, cipherKey,
                                 material().hashIV, QAESEncryption::ZERO);
}

QByteArray ecbDecipher(const QByteArray& data, const QByteArray& cipherKey)
{
    const QByteArray plain = QAESEncryption::Decrypt(QAESEncryption::AES_128, QAESEncryption::ECB, data,
                                                     cipherKey, material().hashIV, QAESEncryption::ZERO);
    return QAESEncryption::RemovePadding(plain, QAESEncryption::ZERO);
}

QByteArray cbcEncipher(const QString& text)
{
    return QAESEncryption::Crypt(QAESEncryption::AES_128, QAESEncryption::CBC, text.toUtf8(),
                                 material().hashKey, material().hashIV, QAESEncryption::ZERO);
}

QByteArray attachKey(const QByteArray& attach)
{
    return attach.isEmpty() ? material().hashKey : digest(material().key + attach);
}

QString utf8UpToZero(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

}

QString O_O::encryption(const QString& text)
{
    if (text.isEmpty())
        return {};
    return QString::fromLatin1(cbcEncipher(text).toHex());
}

QString O_O::decryption(const QString& hex)
{
    if (hex.isEmpty())
        return {};
    // A damaged store (no whole number of blocks) deciphers to nothing.
    const QByteArray plain = QAESEncryption::Decrypt(QAESEncryption::AES_128, QAESEncryption::CBC,
                                                     QString2Hex(hex), material().hashKey,
                                                     material().hashIV, QAESEncryption::ZERO);
    return utf8UpToZero(QAESEncryption::RemovePadding(plain, QAESEncryption::ZERO));
}

QString O_O::encryptionUtf8(const QString& text)
{
    if (text.isEmpty())
        return {};
    return utf8UpToZero(cbcEncipher(text));
}

QByteArray O_O::encryptionByteAttach(const QByteArray& data, const QByteArray& attach)
{
    if (data.isEmpty())
        return {};
    return ecbEncipher(data, attachKey(attach));
}

QByteArray O_O::decryptionByteAttach(const QByteArray& data, const QByteArray& attach)
{
    if (data.isEmpty())
        return {};
    return ecbDecipher(data, attachKey(attach));
}

QByteArray O_O::encryptionByte(const QByteArray& data, const QByteArray& key)
{
    if (data.isEmpty() || key.isEmpty())
        return {};
    return ecbEncipher(data, digest(key));
}

QByteArray O_O::decryptionByte(const QByteArray& data, const QByteArray& key)
{
    if (data.isEmpty() || key.isEmpty())
        return {};
    return ecbDecipher(data, digest(key));
}
