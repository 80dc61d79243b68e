/*
 * Encrypts and decrypts byte arrays with AES, block by block through a 16-byte state. The lookup
 * tables are computed at compile time and copied into each object, whose constructor fixes the key
 * and round sizes. encode and decode first refuse unusable input, then expand the key once and run
 * the chaining loop of the mode around cipher and invCipher. Those two point m_state at their own
 * output buffer and the round steps change it in place, so the steps may run only inside them.
 * Encoding pads in every mode, while decoding leaves the padding for a separate call.
 */
#include "QAESEncryption.h"

#include "O_OGlobal.h"

#include <array>
#include <cstring>

namespace {

constexpr int blockLength = 16;

// Doubles x in GF(2^8): a bit shifted out at the top is folded back by XOR with 0x1b, the low byte
// of the field polynomial 0x11b. So 0x57 becomes 0xae, while 0x80 becomes 0x1b.
constexpr quint8 xtime(quint8 x)
{
    return quint8((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication, with XOR as the addition: a doubles for each bit of b and is added
// in where that bit is set. For 2 times 3 the product is first 2, then a becomes 4 and the second
// bit makes it 6.
constexpr quint8 gfMultiply(quint8 a, quint8 b)
{
    quint8 product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr quint8 rotateLeft(quint8 x, int n)
{
    // The shift works on int, so the cast is what drops the bits above the byte: 0x81 turned by 1
    // is 0x102 | 0x01, cut to 0x03.
    return quint8((x << n) | (x >> (8 - n)));
}

// The tables are derived from the field rather than typed in, so a slip of one
// entry cannot hide among 256 numbers; the FIPS-197 examples check the result.
constexpr std::array<quint8, 256> makeSBox()
{
    std::array<quint8, 256> box {};
    for (int x = 0; x < 256; ++x) {
        // Multiplicative inverse as x^254; 0 maps to 0.
        quint8 inverse = 1;
        quint8 power = quint8(x);
        // Square-and-multiply: 254 is 11111110 in binary, so the factors taken are x^2, x^4 and so
        // on up to x^128, whose exponents add up to 254.
        for (int e = 254; e; e >>= 1) {
            if (e & 1)
                inverse = gfMultiply(inverse, power);
            power = gfMultiply(power, power);
        }
        if (x == 0)
            inverse = 0;
        // The affine step of the S-box. For x = 1 the inverse is 1, its five terms combine to
        // 0x1f, and 0x1f ^ 0x63 gives 0x7c.
        box[size_t(x)] = quint8(inverse ^ rotateLeft(inverse, 1) ^ rotateLeft(inverse, 2)
                                ^ rotateLeft(inverse, 3) ^ rotateLeft(inverse, 4) ^ 0x63);
    }
    return box;
}

// Relies on box being a permutation, so that each entry is filled exactly once. A repeated value
// would overwrite one entry and leave another at 0.
constexpr std::array<quint8, 256> makeInverseSBox(const std::array<quint8, 256>& box)
{
    std::array<quint8, 256> inverse {};
    for (int x = 0; x < 256; ++x)
        inverse[box[size_t(x)]] = quint8(x);
    return inverse;
}

// Entry i is x^(i-1); entry 0 is never used.
constexpr std::array<quint8, 11> makeRcon()
{
    std::array<quint8, 11> rcon {};
    rcon[0] = 0x8d;
    // Doubling gives 1, 2, 4 and so on up to 0x80 at entry 8, then wraps in the field to 0x1b and
    // 0x36 at entries 9 and 10.
    quint8 value = 0x01;
    for (size_t i = 1; i < rcon.size(); ++i) {
        rcon[i] = value;
        value = xtime(value);
    }
    return rcon;
}

constexpr std::array<quint8, 256> sbox = makeSBox();
constexpr std::array<quint8, 256> rsbox = makeInverseSBox(sbox);
constexpr std::array<quint8, 11> rcon = makeRcon();

static_assert(sbox[0x00] == 0x63 && sbox[0x53] == 0xed && sbox[0xff] == 0x16, "S-box");
static_assert(rsbox[0x63] == 0x00 && rsbox[0xed] == 0x53, "inverse S-box");
static_assert(rcon[10] == 0x36, "round constants");

}

QAESEncryption::QAESEncryption(Aes level, Mode mode, Padding padding)
    : m_level(level)
    , m_mode(mode)
    , m_padding(padding)
{
    // The key length in 4-byte words is m_nk, and the rounds are m_nk + 6. A level outside the
    // enumeration gets the AES-128 sizes; a wrong mode is caught later, by encode and decode.
    switch (level) {
    case AES_192:
        m_nk = 6;
        m_keyLen = 24;
        m_nr = 12;
        break;
    case AES_256:
        m_nk = 8;
        m_keyLen = 32;
        m_nr = 14;
        break;
    default:
        m_nk = 4;
        m_keyLen = 16;
        m_nr = 10;
        break;
    }
    std::memcpy(m_sbox, sbox.data(), sizeof m_sbox);
    std::memcpy(m_rsbox, rsbox.data(), sizeof m_rsbox);
    std::memcpy(m_Rcon, rcon.data(), sizeof m_Rcon);
}

QByteArray QAESEncryption::Crypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                                 const QByteArray& iv, Padding padding)
{
    return QAESEncryption(level, mode, padding).encode(rawText, key, iv);
}

QByteArray QAESEncryption::Decrypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                                   const QByteArray& iv, Padding padding)
{
    return QAESEncryption(level, mode, padding).decode(rawText, key, iv);
}

// The mode is needed only to build the object; the key schedule depends on the level and the key
// alone.
QByteArray QAESEncryption::ExpandKey(Aes level, Mode mode, const QByteArray& key)
{
    return QAESEncryption(level, mode).expandKey(key);
}

QByteArray QAESEncryption::RemovePadding(const QByteArray& rawText, Padding padding)
{
    if (rawText.isEmpty())
        return rawText;
    QByteArray text = rawText;
    switch (padding) {
    case ZERO:
        // Zero padding carries no length, so zero bytes that ended the text itself go too: 41 00
        // 00 becomes 41 whatever its origin.
        while (!text.isEmpty() && text.at(text.size() - 1) == '\0')
            text.chop(1);
        break;
    case PKCS7: {
        // Read as a signed byte, as stored data always was: 80 and above never
        // count as a padding length.
        const int n = static_cast<signed char>(text.at(text.size() - 1));
        // A length of zero or beyond the text leaves it unchanged. With 16 bytes ending in 03, 13
        // remain.
        if (n >= 1 && n <= text.size())
            text.chop(n);
        break;
    }
    case ISO: {
        // Looks back over the zero bytes for the marker: 41 80 00 00 becomes 41. Without a marker
        // the text stays whole, trailing zeros included, which suits aligned texts that were given
        // no padding.
        int last = text.size() - 1;
        while (last >= 0 && text.at(last) == '\0')
            --last;
        if (last >= 0 && static_cast<quint8>(text.at(last)) == 0x80)
            text.truncate(last);
        break;
    }
    }
    return text;
}

QByteArray QAESEncryption::encode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv)
{
    if (m_mode < ECB || m_mode > OFB)
        return {};
    if (m_mode != ECB && iv.size() != m_blocklen)
        return {};
    const QByteArray expandedKey = expandKey(key);
    if (expandedKey.isEmpty())
        return {};

    // The stream modes are padded as well, so the result is always whole blocks: 17 bytes become
    // 32 in any mode.
    const QByteArray text = rawText + getPadding(rawText.size(), m_blocklen);
    if (text.size() % m_blocklen != 0)
        return {}; // a padding value outside the enumeration
    QByteArray result;
    result.reserve(text.size());
    // Holds what the next block is chained to, starting with the initialisation vector; ECB
    // ignores it.
    QByteArray feedback = iv;
    for (int i = 0; i < text.size(); i += m_blocklen) {
        const QByteArray block = text.mid(i, m_blocklen);
        switch (m_mode) {
        case ECB:
            result += cipher(expandedKey, block);
            break;
        case CBC:
            feedback = cipher(expandedKey, byteXor(block, feedback));
            result += feedback;
            break;
        case CFB:
            feedback = byteXor(block, cipher(expandedKey, feedback));
            result += feedback;
            break;
        case OFB:
            // The key stream is the cipher applied to its own last output and never depends on the
            // text, so decode repeats exactly these steps.
            feedback = cipher(expandedKey, feedback);
            result += byteXor(block, feedback);
            break;
        }
    }
    return result;
}

QByteArray QAESEncryption::decode(const QByteArray& rawText, const QByteArray& key, const QByteArray& iv)
{
    if (m_mode < ECB || m_mode > OFB)
        return {};
    if (m_mode != ECB && iv.size() != m_blocklen)
        return {};
    // A ragged tail cannot come from encode; the block functions would read
    // past it, so such a text is refused as a whole.
    if ((m_mode == ECB || m_mode == CBC) && rawText.size() % m_blocklen != 0) {
        O_ODEBUG << "ciphertext of" << rawText.size() << "bytes is no whole number of blocks";
        return {};
    }
    const QByteArray expandedKey = expandKey(key);
    if (expandedKey.isEmpty())
        return {};

    QByteArray result;
    result.reserve(rawText.size());
    QByteArray feedback = iv;
    for (int i = 0; i < rawText.size(); i += m_blocklen) {
        // In CFB and OFB the last block may be short: 20 bytes are taken as 16 and 4, and the
        // result is again 20 bytes.
        const QByteArray block = rawText.mid(i, m_blocklen);
        switch (m_mode) {
        case ECB:
            result += invCipher(expandedKey, block);
            break;
        case CBC:
            result += byteXor(invCipher(expandedKey, block), feedback);
            // Must follow the XOR, which still needs the previous ciphertext block.
            feedback = block;
            break;
        case CFB:
            // The stream modes tolerate a short last block: only its bytes are
            // XORed, nothing is read past it.
            result += byteXor(block, cipher(expandedKey, feedback));
            // CFB chains on the ciphertext, which is the input here but the output in encode. Both
            // directions use cipher, never invCipher.
            feedback = block;
            break;
        case OFB:
            feedback = cipher(expandedKey, feedback);
            result += byteXor(block, feedback);
            break;
        }
    }
    return result;
}

QByteArray QAESEncryption::removePadding(const QByteArray& rawText)
{
    return RemovePadding(rawText, static_cast<Padding>(m_padding));
}

QByteArray QAESEncryption::expandKey(const QByteArray& key)
{
    if (key.size() < m_keyLen) {
        O_ODEBUG << "key of" << key.size() << "bytes is shorter than" << m_keyLen;
        return {};
    }
    // One round key of four words for the start and one per round: 44, 52 or 60 words, thus 176,
    // 208 or 240 bytes. The first m_nk words are the key itself.
    const int words = m_nb * (m_nr + 1);
    QByteArray expanded = key.left(m_keyLen);
    expanded.reserve(words * 4 + key.size() - m_keyLen);
    for (int i = m_nk; i < words; ++i) {
        quint8 temp[4];
        std::memcpy(temp, expanded.constData() + (i - 1) * 4, 4);
        if (i % m_nk == 0) {
            // Kept because temp[0] is overwritten before the rotation needs it for temp[3]. The
            // highest constant used is entry 10, by AES-128 at word 40, so m_Rcon is just long
            // enough.
            const quint8 first = temp[0];
            temp[0] = quint8(m_sbox[temp[1]] ^ m_Rcon[i / m_nk]);
            temp[1] = m_sbox[temp[2]];
            temp[2] = m_sbox[temp[3]];
            temp[3] = m_sbox[first];
        } else if (m_level == AES_256 && i % m_nk == 4) {
            // The longest key has an extra substitution, without rotation or constant, halfway
            // through each group of eight words.
            for (quint8& byte : temp)
                byte = m_sbox[byte];
        }
        for (int j = 0; j < 4; ++j)
            temp[j] ^= static_cast<quint8>(expanded.at((i - m_nk) * 4 + j));
        expanded.append(reinterpret_cast<const char*>(temp), 4);
    }
    // Surplus key bytes were always carried after the round keys, unread.
    expanded += key.mid(m_keyLen);
    return expanded;
}

QString QAESEncryption::printArray(unsigned char* data, int size)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(data), size).toHex());
}

// XOR undoes itself, so cipher and invCipher share this step and differ only in the order of the
// rounds.
void QAESEncryption::addRoundKey(int round, const QByteArray& expandedKey)
{
    const char* roundKey = expandedKey.constData() + round * m_blocklen;
    for (int i = 0; i < m_blocklen; ++i)
        m_state[i] ^= static_cast<quint8>(roundKey[i]);
}

void QAESEncryption::subBytes()
{
    for (int i = 0; i < m_blocklen; ++i)
        m_state[i] = m_sbox[m_state[i]];
}

void QAESEncryption::invSubBytes()
{
    for (int i = 0; i < m_blocklen; ++i)
        m_state[i] = m_rsbox[m_state[i]];
}

// Byte r + 4c is row r of column c; row r turns left by r columns.
void QAESEncryption::shiftRows()
{
    // A copy is needed because the bytes move within the same buffer. For r = 1 and c = 3, byte 13
    // receives old byte 1.
    quint8 old[blockLength];
    std::memcpy(old, m_state, blockLength);
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < m_nb; ++c)
            m_state[r + 4 * c] = old[r + 4 * ((c + r) % m_nb)];
}

void QAESEncryption::invShiftRows()
{
    quint8 old[blockLength];
    std::memcpy(old, m_state, blockLength);
    // Uses the index pairs of shiftRows with the two sides exchanged, so old byte 13 goes back to
    // byte 1.
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < m_nb; ++c)
            m_state[r + 4 * ((c + r) % m_nb)] = old[r + 4 * c];
}

void QAESEncryption::mixColumns()
{
    for (int c = 0; c < m_nb; ++c) {
        quint8* col = m_state + 4 * c;
        // All four bytes are saved first, since each result needs the whole old column. Three
        // times a value is xtime(a) ^ a: the column db 13 53 45 starts with ad ^ 26 ^ 13 ^ 53 ^ 45
        // = 8e.
        const quint8 a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = quint8(xtime(a0) ^ xtime(a1) ^ a1 ^ a2 ^ a3);
        col[1] = quint8(a0 ^ xtime(a1) ^ xtime(a2) ^ a2 ^ a3);
        col[2] = quint8(a0 ^ a1 ^ xtime(a2) ^ xtime(a3) ^ a3);
        col[3] = quint8(xtime(a0) ^ a0 ^ a1 ^ a2 ^ xtime(a3));
    }
}

void QAESEncryption::invMixColumns()
{
    for (int c = 0; c < m_nb; ++c) {
        quint8* col = m_state + 4 * c;
        const quint8 a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        // These factors form the inverse of the matrix in mixColumns. The first diagonal entry of
        // their product is 1c ^ 0b ^ 0d ^ 1b = 01.
        col[0] = multiply(a0, 0x0e) ^ multiply(a1, 0x0b) ^ multiply(a2, 0x0d) ^ multiply(a3, 0x09);
        col[1] = multiply(a0, 0x09) ^ multiply(a1, 0x0e) ^ multiply(a2, 0x0b) ^ multiply(a3, 0x0d);
        col[2] = multiply(a0, 0x0d) ^ multiply(a1, 0x09) ^ multiply(a2, 0x0e) ^ multiply(a3, 0x0b);
        col[3] = multiply(a0, 0x0b) ^ multiply(a1, 0x0d) ^ multiply(a2, 0x09) ^ multiply(a3, 0x0e);
    }
}

quint8 QAESEncryption::multiply(quint8 x, quint8 y)
{
    return gfMultiply(x, y);
}

QByteArray QAESEncryption::cipher(const QByteArray& expandedKey, const QByteArray& block)
{
    QByteArray output = block;
    // data() detaches output, so the caller's block keeps its bytes. The block must hold 16 bytes,
    // because the steps index the state without checking.
    m_state = reinterpret_cast<quint8*>(output.data());
    addRoundKey(0, expandedKey);
    for (int round = 1; round < m_nr; ++round) {
        subBytes();
        shiftRows();
        mixColumns();
        addRoundKey(round, expandedKey);
    }
    // The last round has no mixColumns; invCipher counts on that by starting without
    // invMixColumns.
    subBytes();
    shiftRows();
    addRoundKey(m_nr, expandedKey);
    m_state = nullptr;
    return output;
}

QByteArray QAESEncryption::invCipher(const QByteArray& expandedKey, const QByteArray& block)
{
    QByteArray output = block;
    m_state = reinterpret_cast<quint8*>(output.data());
    addRoundKey(m_nr, expandedKey);
    for (int round = m_nr - 1; round > 0; --round) {
        invShiftRows();
        invSubBytes();
        // The round key must come off before invMixColumns, because cipher added it after
        // mixColumns.
        addRoundKey(round, expandedKey);
        invMixColumns();
    }
    invShiftRows();
    invSubBytes();
    addRoundKey(0, expandedKey);
    m_state = nullptr;
    return output;
}

QByteArray QAESEncryption::byteXor(const QByteArray& a, const QByteArray& b)
{
    // The shorter length wins, which is what lets decode pass a short last block with a full block
    // of key stream.
    const int size = qMin(a.size(), b.size());
    QByteArray result(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        result[i] = char(a.at(i) ^ b.at(i));
    return result;
}

QByteArray QAESEncryption::getPadding(int currentSize, int alignment)
{
    // The outer remainder turns a full 16 into 0 for aligned text: size 20 gives 12, size 32 gives
    // 0.
    const int rest = (alignment - currentSize % alignment) % alignment;
    switch (m_padding) {
    case ZERO:
        return QByteArray(rest, '\0');
    case PKCS7: {
        // Aligned text gets a whole extra block of 16s, so that the last byte always states a
        // length to remove.
        const int n = rest ? rest : alignment;
        return QByteArray(n, char(n));
    }
    case ISO:
        // Also keeps rest - 1 below from becoming negative.
        if (rest == 0)
            return {};
        return QByteArray(1, char(0x80)) + QByteArray(rest - 1, '\0');
    }
    return {};
}
