/*
 * Declares a set of static helpers that turn integers, byte arrays, bits and text into one another
 * and also cover Modbus checks, encipherment and walks over QObject trees. The functions need no
 * instance and hand their results back by return value; a few also take a non-const reference that
 * they can change in the caller. The static members at the end are shared by the whole program.
 * Many functions differ only in a suffix and share one signature, so the compiler can't tell when
 * the wrong one is called.
 */
#pragma once
// The older edition of the static helper set. It answers exactly as O_O does
// (it forwards to it) apart from two extra debug lines; nothing in the program
// calls it.

#include <QBitArray>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QVariantMap>
#include <QVector>

// A forward declaration is enough because the class holds only pointers to validators; code that
// uses one must include its header itself.
class QRegularExpressionValidator;

// QObject is the base for the sake of the meta-object: Q_ENUM needs Q_OBJECT, and so the header
// must go through moc. It also makes the class non-copyable.
class O_OTool : public QObject
{
    Q_OBJECT

public:
    // The enums here are unscoped, so their names share the class scope: adding a second Next or
    // Copy to another of them would not compile.
    enum ElectricPower { Voltage = 0, Current = 1 };
    // Registers the names with the meta-object, so QMetaEnum can turn 1 into "Current" and qDebug
    // prints the name.
    Q_ENUM(ElectricPower)

    enum Number { Zero = 0, One, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten };
    // Counting starts at Zero = 0, so each name equals its numeral, up to Ten = 10; inserting a
    // name in between would break that.
    Q_ENUM(Number)

    enum Sequence { First = 0, Second, Then, Next, Afterwards, Finally, End };
    // Zero-based, unlike the words: First is 0, Second is 1 and End is 6.
    Q_ENUM(Sequence)

    enum Edit { Copy = 0, Cut, Paste, Delete, Undo, Redo };
    Q_ENUM(Edit)

    // ---- numbers and bytes ----
    static QByteArray ucharToByte(unsigned char value);
    static QByteArray charToByte(char value);
    static QByteArray shortToByte(short value);
    static QByteArray ushortToByte(unsigned short value);
    static QByteArray intToByte(int value);
    static QByteArray uintToByte(unsigned int value);

    static char bytesToChar(const QByteArray& bytes);
    // The return type decides how the top bit reads: the bits FF are 255 as unsigned char, but -1
    // where char is signed. FFFF is likewise 65535 or -1 in the short pair below.
    static unsigned char bytesToUChar(const QByteArray& bytes);
    static short bytesToShort(const QByteArray& bytes);
    static unsigned short bytesToUShort(const QByteArray& bytes);
    // Writes a debug line when more than two bytes are read.
    static int bytesToInt(const QByteArray& bytes);
    static unsigned int bytesToUInt(const QByteArray& bytes);
    // unsigned long has 32 bits on Windows and 64 on 64-bit Linux, so the range of the result
    // depends on the platform; unsigned long long has at least 64 everywhere.
    static unsigned long bytesToUlong(const QByteArray& bytes);
    static unsigned long long bytesToUlonglong(const QByteArray& bytes);
    static long long bytesTolonglong(const QByteArray& bytes);

    // ---- hexadecimal text ----
    static QByteArray QString2Hex(QString text);
    static char ConvertHexChar(char c);
    static QString byte2HexStr(const QByteArray& bytes);
    static QString LongtoHex(unsigned long value);
    // Writes a debug line with its arguments and result.
    static QString intToHex(int value, int width);

    // These parsers return the bare number with no success flag, so a caller that must tell bad
    // text from a real value has to check the text first.
    static int strToInt(QString text);
    static unsigned int strToUInt(QString text);
    static unsigned long strToUlong(QString text);
    static short strToShort(QString text);
    static unsigned short strToUShort(QString text);
    static unsigned long long strToUlonglong(QString text);
    static long long strTolonglong(QString text);
    static QString strToIntStr(QString text);
    static QString strToShortStr(QString text);
    static QString strTolonglongStr(QString text);
    static QString strToUIntStr(QString text);
    static QString strToUShortStr(QString text);
    static QString strToUlongStr(QString text);
    static QString strToUlonglongStr(QString text);

    // ---- byte arrays split into lists ----
    static QList<char> convertToChars(const QByteArray& bytes);
    static QList<unsigned char> convertToUChars(const QByteArray& bytes);
    static QList<short> convertToShorts(const QByteArray& bytes);
    static QList<unsigned short> convertToUShorts(const QByteArray& bytes);
    static QList<int> convertToInts(const QByteArray& bytes);
    static QList<unsigned int> convertToUInts(const QByteArray& bytes);
    static QList<unsigned int> convertToUIntR(const QByteArray& bytes);
    static QList<QString> convertToHexs16(const QByteArray& bytes);
    static QList<QString> convertToHexs32(const QByteArray& bytes);

    // ---- bits ----
    static QBitArray convertToBitsB(const QByteArray& bytes);
    static QBitArray convertToBitsL(const QByteArray& bytes);
    static QList<bool> convertToBoolsB(const QByteArray& bytes);
    static QList<bool> convertToBoolsL(const QByteArray& bytes);
    static QList<bool> convertToBoolsBMinToMax(const QByteArray& bytes);

    // ---- Modbus CRC-16, Modbus TCP header, controller check code ----
    static quint16 crc16(const unsigned char* data, qsizetype count);
    // The overload above reads through a raw pointer, so its caller must vouch for count readable
    // bytes; here the array brings its own length, and the result is bytes rather than a number.
    static QByteArray crc16(const QByteArray& bytes);
    static QByteArray byteCRC16(const QByteArray& bytes);
    static QString crc16str(QString hex);
    static QString str_crc16str(QString hex);
    static QByteArray byte_crc16str(QString hex);
    static bool isCRC16Ture(QString data, QString crc);
    static QString str_NetWorkstr(QString hex);
    static QByteArray byte_NetWorkstr(QString hex);
    static QByteArray plcCheckCode(const QByteArray& bytes);
    static QByteArray byte_plcCheck(const QByteArray& bytes);
    // Chosen by argument type alone: where Qt allows implicit conversion from char literals, a
    // bare literal fits this overload and the QByteArray one equally and must be wrapped.
    static QString plcCheckCode(QString hex);
    static QString str_plcCheckCode(QString hex);
    static QByteArray byte_plcCheckCode(QString hex);

    // ---- text and miscellany ----
    static QString ulonglongLimitToQString(unsigned long long a, unsigned long long b, int digits);
    // Takes max before min, while proportionalConversion below takes min before max; swapped
    // arguments still compile.
    static QString doubleLimitToQString(double max, double min, int intDigits, int decimals, double value);
    static double proportionalConversion(double x, double inMin, double inMax, double outMin, double outMax);
    static QByteArray md5(const QByteArray& data);
    static QString parenthesesContent(QString text);
    static QString getRandomString(int length);
    static QString doubleClear(QString text);
    // text and list are non-const references, so pass named variables, and copies if the originals
    // must survive.
    static QString replaceQuotation(QString& text, QList<QString>& list, const QString& a, const QString& b);
    static QString untieQuotation(QString& text, QList<QString>& list);
    static QString mid(const QString& text, const QString& begin, const QString& end);
    static QByteArray mid(const QByteArray& data, const QByteArray& begin, const QByteArray& end);
    static QString addTimeStr(const QString& text, const QString& separator);
    static QString checkComName(const QString& name);
    static QColor randomColor();
    static QString numToChinese(const QString& digits, bool lower);
    static QByteArray stringToChar(const QString& text);
    static int checkEncodingFormat(const QByteArray& data);
    static QString qmlPtrToString(void* p);
    static QByteArray mac();
    // The hash is both filled by reference and returned by value. Its pointers are plain ones:
    // they dangle once an object is destroyed, so don't keep them past the tree's life.
    static QHash<QString, QObject*> findWhoHasObjectName(QObject* root, QHash<QString, QObject*>& hash);
    static int countOfQObject(QObject* obj);
    static QList<QObject*> getAllQObject(QObject* obj);
    static QList<QObject*> getAllQObjectSelf(QObject* obj);
    static QVariantMap setMimeData(const QString& key, const QString& value);
    static QVector<QString> sortFileName(const QList<QString>& names);
    static bool callKeyBoard();
    static bool SetProcessAutoRunSelf();

    // ---- encipherment with the built-in key material ----
    static QString encryption(const QString& text);
    static QString encryptionUtf8(const QString& text);
    static QString decryption(const QString& hex);
    static QByteArray encryptionByteAttach(const QByteArray& data, const QByteArray& attach);
    static QByteArray decryptionByteAttach(const QByteArray& data, const QByteArray& attach);
    static QByteArray encryptionByte(const QByteArray& data, const QByteArray& key);
    // Data comes first, then the key; both are QByteArray, so a swap goes unnoticed by the
    // compiler.
    static QByteArray decryptionByte(const QByteArray& data, const QByteArray& key);

    // Kept for older callers; nothing here reads them.
    static const QRegularExpression decExp;
    static const QRegularExpression hexExp;
    // The pointer itself is fixed, but the validator behind it isn't const: a change made through
    // it reaches all its users.
    static QRegularExpressionValidator* const decValidator;
    static QRegularExpressionValidator* const hexValidator;

    explicit O_OTool(QObject* parent = nullptr);
};
