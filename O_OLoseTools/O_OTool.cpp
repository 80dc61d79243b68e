/*
 * Gives a QObject face to the static helpers of O_O: each method passes its arguments to the O_O
 * function of the same name and returns what that returns. bytesToInt() and intToHex() also write
 * a debug line. No method here reads any state of the object, so one instance serves as well as
 * another. Only the two shared expressions and their validators are made here, during static
 * initialisation. A change in how a value is converted belongs in O_O, where users of both classes
 * pick it up.
 */
#include "O_OTool.h"

#include "O_O.h"
#include "O_OGlobal.h"

#include <QRegularExpressionValidator>

// The enumerations are reflected by name, so both classes must agree on them.
static_assert(int(O_OTool::Current) == int(O_O::Current), "ElectricPower differs from O_O's");
// Only one enumerator is compared per enumeration. An entry inserted before Ten in one class alone
// normally shifts its value and stops the build; an entry added after Ten passes unnoticed, so
// edit both lists together.
static_assert(int(O_OTool::Ten) == int(O_O::Ten), "Number differs from O_O's");
static_assert(int(O_OTool::End) == int(O_O::End), "Sequence differs from O_O's");
static_assert(int(O_OTool::Redo) == int(O_O::Redo), "Edit differs from O_O's");

// Each validator after its expression, so the expression exists when copied.
const QRegularExpression O_OTool::decExp(QStringLiteral("^[0-9]+$"));
const QRegularExpression O_OTool::hexExp(QStringLiteral("^[0-9a-fA-F]+$"));
// The validators are heap objects that nothing here deletes, and the const covers the pointer, not
// the object. Static objects in other source files may be initialised earlier and would still find
// null, so use these only once main() has begun. The text "12" is acceptable, "12a" is invalid and
// an empty field is intermediate.
QRegularExpressionValidator* const O_OTool::decValidator = new QRegularExpressionValidator(O_OTool::decExp);
// Both letter cases pass, but a prefix does not: "1F" and "1f" are acceptable, while "0x1F" is
// refused because of the x.
QRegularExpressionValidator* const O_OTool::hexValidator = new QRegularExpressionValidator(O_OTool::hexExp);

O_OTool::O_OTool(QObject* parent)
    : QObject(parent)
{
}

// ---- numbers and bytes ----

QByteArray O_OTool::ucharToByte(unsigned char value) { return O_O::ucharToByte(value); }
// Whether plain char is signed depends on the platform, so the bit pattern 0xFF may arrive as -1
// or as 255; the unsigned variant avoids that.
QByteArray O_OTool::charToByte(char value) { return O_O::charToByte(value); }
// The argument is converted to the parameter type before O_O sees it. With a 16-bit short, 70000
// arrives as 70000 - 65536 = 4464, so the method must be chosen to fit the value's range.
QByteArray O_OTool::shortToByte(short value) { return O_O::shortToByte(value); }
QByteArray O_OTool::ushortToByte(unsigned short value) { return O_O::ushortToByte(value); }
QByteArray O_OTool::intToByte(int value) { return O_O::intToByte(value); }
QByteArray O_OTool::uintToByte(unsigned int value) { return O_O::uintToByte(value); }

char O_OTool::bytesToChar(const QByteArray& bytes) { return O_O::bytesToChar(bytes); }
unsigned char O_OTool::bytesToUChar(const QByteArray& bytes) { return O_O::bytesToUChar(bytes); }
short O_OTool::bytesToShort(const QByteArray& bytes) { return O_O::bytesToShort(bytes); }
unsigned short O_OTool::bytesToUShort(const QByteArray& bytes) { return O_O::bytesToUShort(bytes); }

int O_OTool::bytesToInt(const QByteArray& bytes)
{
    const int value = O_O::bytesToInt(bytes);
    // Four bytes write the debug line, two stay silent. The size decides only about the line; the
    // value returned is O_O's in both cases.
    if (bytes.size() > 2)
        O_ODEBUG_FULLPATH << " bytesToInt2=====" << value;
    return value;
}

unsigned int O_OTool::bytesToUInt(const QByteArray& bytes) { return O_O::bytesToUInt(bytes); }
// unsigned long has 32 bits on Windows and 64 on 64-bit Linux, so the range of the result depends
// on the platform. The unsigned long long of bytesToUlonglong() has at least 64 bits everywhere.
unsigned long O_OTool::bytesToUlong(const QByteArray& bytes) { return O_O::bytesToUlong(bytes); }
unsigned long long O_OTool::bytesToUlonglong(const QByteArray& bytes) { return O_O::bytesToUlonglong(bytes); }
long long O_OTool::bytesTolonglong(const QByteArray& bytes) { return O_O::bytesTolonglong(bytes); }

// ---- hexadecimal text ----

QByteArray O_OTool::QString2Hex(QString text) { return O_O::QString2Hex(text); }
char O_OTool::ConvertHexChar(char c) { return O_O::ConvertHexChar(c); }
QString O_OTool::byte2HexStr(const QByteArray& bytes) { return O_O::byte2HexStr(bytes); }
QString O_OTool::LongtoHex(unsigned long value) { return O_O::LongtoHex(value); }

QString O_OTool::intToHex(int value, int width)
{
    // Kept in a local so that the debug line shows exactly what is returned. The line stands on
    // the path of each call, which counts in a loop over many values.
    const QString text = O_O::intToHex(value, width);
    O_ODEBUG << "intToHex====" << value << width << text;
    return text;
}

// The text is taken by value, which is cheap because QString is implicitly shared, and the
// caller's string stays unchanged.
int O_OTool::strToInt(QString text) { return O_O::strToInt(text); }
unsigned int O_OTool::strToUInt(QString text) { return O_O::strToUInt(text); }
unsigned long O_OTool::strToUlong(QString text) { return O_O::strToUlong(text); }
short O_OTool::strToShort(QString text) { return O_O::strToShort(text); }
unsigned short O_OTool::strToUShort(QString text) { return O_O::strToUShort(text); }
unsigned long long O_OTool::strToUlonglong(QString text) { return O_O::strToUlonglong(text); }
long long O_OTool::strTolonglong(QString text) { return O_O::strTolonglong(text); }
QString O_OTool::strToIntStr(QString text) { return O_O::strToIntStr(text); }
QString O_OTool::strToShortStr(QString text) { return O_O::strToShortStr(text); }
QString O_OTool::strTolonglongStr(QString text) { return O_O::strTolonglongStr(text); }
QString O_OTool::strToUIntStr(QString text) { return O_O::strToUIntStr(text); }
QString O_OTool::strToUShortStr(QString text) { return O_O::strToUShortStr(text); }
QString O_OTool::strToUlongStr(QString text) { return O_O::strToUlongStr(text); }
QString O_OTool::strToUlonglongStr(QString text) { return O_O::strToUlonglongStr(text); }

// ---- byte arrays split into lists ----

QList<char> O_OTool::convertToChars(const QByteArray& bytes) { return O_O::convertToChars(bytes); }
QList<unsigned char> O_OTool::convertToUChars(const QByteArray& bytes) { return O_O::convertToUChars(bytes); }
QList<short> O_OTool::convertToShorts(const QByteArray& bytes) { return O_O::convertToShorts(bytes); }
QList<unsigned short> O_OTool::convertToUShorts(const QByteArray& bytes) { return O_O::convertToUShorts(bytes); }
QList<int> O_OTool::convertToInts(const QByteArray& bytes) { return O_O::convertToInts(bytes); }
QList<unsigned int> O_OTool::convertToUInts(const QByteArray& bytes) { return O_O::convertToUInts(bytes); }
QList<unsigned int> O_OTool::convertToUIntR(const QByteArray& bytes) { return O_O::convertToUIntR(bytes); }
QList<QString> O_OTool::convertToHexs16(const QByteArray& bytes) { return O_O::convertToHexs16(bytes); }
QList<QString> O_OTool::convertToHexs32(const QByteArray& bytes) { return O_O::convertToHexs32(bytes); }

// ---- bits ----

QBitArray O_OTool::convertToBitsB(const QByteArray& bytes) { return O_O::convertToBitsB(bytes); }
QBitArray O_OTool::convertToBitsL(const QByteArray& bytes) { return O_O::convertToBitsL(bytes); }
QList<bool> O_OTool::convertToBoolsB(const QByteArray& bytes) { return O_O::convertToBoolsB(bytes); }
QList<bool> O_OTool::convertToBoolsL(const QByteArray& bytes) { return O_O::convertToBoolsL(bytes); }
QList<bool> O_OTool::convertToBoolsBMinToMax(const QByteArray& bytes) { return O_O::convertToBoolsBMinToMax(bytes); }

// ---- Modbus CRC-16, Modbus TCP header, controller check code ----

quint16 O_OTool::crc16(const unsigned char* data, qsizetype count) { return O_O::crc16(data, count); }
// Overloaded on the argument: a pointer with a count gives a quint16, a QByteArray gives bytes. In
// the pointer form the caller must keep count within the buffer, since a raw pointer carries no
// length.
QByteArray O_OTool::crc16(const QByteArray& bytes) { return O_O::crc16(bytes); }
QByteArray O_OTool::byteCRC16(const QByteArray& bytes) { return O_O::byteCRC16(bytes); }
QString O_OTool::crc16str(QString hex) { return O_O::crc16str(hex); }
QString O_OTool::str_crc16str(QString hex) { return O_O::str_crc16str(hex); }
QByteArray O_OTool::byte_crc16str(QString hex) { return O_O::byte_crc16str(hex); }
bool O_OTool::isCRC16Ture(QString data, QString crc) { return O_O::isCRC16Ture(data, crc); }
QString O_OTool::str_NetWorkstr(QString hex) { return O_O::str_NetWorkstr(hex); }
QByteArray O_OTool::byte_NetWorkstr(QString hex) { return O_O::byte_NetWorkstr(hex); }
QByteArray O_OTool::plcCheckCode(const QByteArray& bytes) { return O_O::plcCheckCode(bytes); }
QByteArray O_OTool::byte_plcCheck(const QByteArray& bytes) { return O_O::byte_plcCheck(bytes); }
// Bytes in give bytes, text in gives text. A plain string literal can convert to both QByteArray
// and QString, so pass a typed value such as a QStringLiteral.
QString O_OTool::plcCheckCode(QString hex) { return O_O::plcCheckCode(hex); }
QString O_OTool::str_plcCheckCode(QString hex) { return O_O::str_plcCheckCode(hex); }
QByteArray O_OTool::byte_plcCheckCode(QString hex) { return O_O::byte_plcCheckCode(hex); }

// ---- text and miscellany ----

QString O_OTool::ulonglongLimitToQString(unsigned long long a, unsigned long long b, int digits)
{
    return O_O::ulonglongLimitToQString(a, b, digits);
}

QString O_OTool::doubleLimitToQString(double max, double min, int intDigits, int decimals, double value)
{
    // The upper limit comes before the lower one here, while proportionalConversion() takes
    // minimum before maximum. The limits are doubles in both, so a mix-up compiles silently.
    return O_O::doubleLimitToQString(max, min, intDigits, decimals, value);
}

double O_OTool::proportionalConversion(double x, double inMin, double inMax, double outMin, double outMax)
{
    return O_O::proportionalConversion(x, inMin, inMax, outMin, outMax);
}

QByteArray O_OTool::md5(const QByteArray& data) { return O_O::md5(data); }
QString O_OTool::parenthesesContent(QString text) { return O_O::parenthesesContent(text); }
QString O_OTool::getRandomString(int length) { return O_O::getRandomString(length); }
QString O_OTool::doubleClear(QString text) { return O_O::doubleClear(text); }

QString O_OTool::replaceQuotation(QString& text, QList<QString>& list, const QString& a, const QString& b)
{
    // text and list are non-const references handed straight on, so O_O works on the caller's own
    // objects; pass a copy when the original is still needed.
    return O_O::replaceQuotation(text, list, a, b);
}

QString O_OTool::untieQuotation(QString& text, QList<QString>& list) { return O_O::untieQuotation(text, list); }

QString O_OTool::mid(const QString& text, const QString& begin, const QString& end)
{
    return O_O::mid(text, begin, end);
}

QByteArray O_OTool::mid(const QByteArray& data, const QByteArray& begin, const QByteArray& end)
{
    return O_O::mid(data, begin, end);
}

QString O_OTool::addTimeStr(const QString& text, const QString& separator) { return O_O::addTimeStr(text, separator); }
QString O_OTool::checkComName(const QString& name) { return O_O::checkComName(name); }
QColor O_OTool::randomColor() { return O_O::randomColor(); }
QString O_OTool::numToChinese(const QString& digits, bool lower) { return O_O::numToChinese(digits, lower); }
QByteArray O_OTool::stringToChar(const QString& text) { return O_O::stringToChar(text); }
int O_OTool::checkEncodingFormat(const QByteArray& data) { return O_O::checkEncodingFormat(data); }
QString O_OTool::qmlPtrToString(void* p) { return O_O::qmlPtrToString(p); }
QByteArray O_OTool::mac() { return O_O::mac(); }

QHash<QString, QObject*> O_OTool::findWhoHasObjectName(QObject* root, QHash<QString, QObject*>& hash)
{
    return O_O::findWhoHasObjectName(root, hash);
}

int O_OTool::countOfQObject(QObject* obj) { return O_O::countOfQObject(obj); }
QList<QObject*> O_OTool::getAllQObject(QObject* obj) { return O_O::getAllQObject(obj); }
QList<QObject*> O_OTool::getAllQObjectSelf(QObject* obj) { return O_O::getAllQObjectSelf(obj); }
QVariantMap O_OTool::setMimeData(const QString& key, const QString& value) { return O_O::setMimeData(key, value); }
QVector<QString> O_OTool::sortFileName(const QList<QString>& names) { return O_O::sortFileName(names); }
bool O_OTool::callKeyBoard() { return O_O::callKeyBoard(); }
bool O_OTool::SetProcessAutoRunSelf() { return O_O::SetProcessAutoRunSelf(); }

// ---- encipherment: the same key and IV as O_O, so each deciphers the other's ----

QString O_OTool::encryption(const QString& text) { return O_O::encryption(text); }
QString O_OTool::encryptionUtf8(const QString& text) { return O_O::encryptionUtf8(text); }
QString O_OTool::decryption(const QString& hex) { return O_O::decryption(hex); }

QByteArray O_OTool::encryptionByteAttach(const QByteArray& data, const QByteArray& attach)
{
    // The second array is attach here but the key in encryptionByte(). Both are QByteArray, so
    // calling the wrong method compiles; pair each one with the decryption method of the matching
    // name.
    return O_O::encryptionByteAttach(data, attach);
}

QByteArray O_OTool::decryptionByteAttach(const QByteArray& data, const QByteArray& attach)
{
    return O_O::decryptionByteAttach(data, attach);
}

QByteArray O_OTool::encryptionByte(const QByteArray& data, const QByteArray& key)
{
    return O_O::encryptionByte(data, key);
}

QByteArray O_OTool::decryptionByte(const QByteArray& data, const QByteArray& key)
{
    return O_O::decryptionByte(data, key);
}
