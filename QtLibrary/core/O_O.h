#pragma once
// Static helpers shared by every part of the program: conversions between
// numbers, big-endian bytes and hex text, the Modbus CRC-16 and the
// controller check code, text helpers and the payload encipherment.

#include <QBitArray>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class QRegularExpressionValidator;

class O_O : public QObject
{
    Q_OBJECT

public:
    enum ElectricPower { Voltage = 0, Current = 1 };
    Q_ENUM(ElectricPower)

    enum Number { Zero = 0, One, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten };
    Q_ENUM(Number)

    enum Sequence { First = 0, Second, Then, Next, Afterwards, Finally, End };
    Q_ENUM(Sequence)

    enum Edit { Copy = 0, Cut, Paste, Delete, Undo, Redo };
    Q_ENUM(Edit)

    // ---- numbers to bytes (big-endian unless said otherwise) ----
    static QByteArray ucharToByte(unsigned char value);
    static QByteArray charToByte(char value);
    static QByteArray shortToByte(short value);
    static QByteArray ushortToByte(unsigned short value);
    static QByteArray intToByte(int value);
    static QByteArray uintToByte(unsigned int value);
    // IEEE 754 bit pattern, least significant byte first.
    static QByteArray floatToByte(float value);
    // IEEE 754 bit pattern, most significant byte first.
    static QByteArray floatToByteB(float value);

    // ---- bytes to numbers: only the leading bytes needed are read ----
    static char bytesToChar(const QByteArray& bytes);
    static unsigned char bytesToUChar(const QByteArray& bytes);
    static short bytesToShort(const QByteArray& bytes);
    static unsigned short bytesToUShort(const QByteArray& bytes);
    static int bytesToInt(const QByteArray& bytes);
    static unsigned int bytesToUInt(const QByteArray& bytes);
    static unsigned long bytesToUlong(const QByteArray& bytes);
    static unsigned long long bytesToUlonglong(const QByteArray& bytes);
    static long long bytesTolonglong(const QByteArray& bytes);
    // Both give 0 for fewer than four bytes.
    static float bytesToFloat(const QByteArray& bytes);
    static float bytesToFloatB(const QByteArray& bytes);

    // ---- hexadecimal text ----
    static QByteArray QString2Hex(QString text);
    static char ConvertHexChar(char c);
    static QString byte2HexStr(const QByteArray& bytes);
    static QString LongtoHex(unsigned long value);
    static QString intToHex(int value, int width);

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

    // ---- byte arrays split into lists; an incomplete last group is dropped ----
    static QList<char> convertToChars(const QByteArray& bytes);
    static QList<unsigned char> convertToUChars(const QByteArray& bytes);
    static QList<short> convertToShorts(const QByteArray& bytes);
    static QList<unsigned short> convertToUShorts(const QByteArray& bytes);
    static QList<int> convertToInts(const QByteArray& bytes);
    static QList<unsigned int> convertToUInts(const QByteArray& bytes);
    // Two big-endian words, the first one being the low half.
    static QList<unsigned int> convertToUIntR(const QByteArray& bytes);
    static QList<unsigned long long> convertToULongLong(const QByteArray& bytes);
    static QList<float> convertToFloats(const QByteArray& bytes);
    static QList<float> convertToFloatsB(const QByteArray& bytes);
    static QList<QString> convertToHexs16(const QByteArray& bytes);
    static QList<QString> convertToHexs32(const QByteArray& bytes);

    // ---- bits ----
    // Every byte most significant bit first, bytes in order.
    static QBitArray convertToBitsB(const QByteArray& bytes);
    // The whole array as one big-endian number, least significant bit first.
    static QBitArray convertToBitsL(const QByteArray& bytes);
    static QList<bool> convertToBoolsB(const QByteArray& bytes);
    static QList<bool> convertToBoolsL(const QByteArray& bytes);
    static QList<bool> convertToBoolsBMinToMax(const QByteArray& bytes);

    // ---- Modbus CRC-16 ----
    // First wire byte in the high half; 0xFFFF for a count of 0.
    static quint16 crc16(const unsigned char* data, qsizetype count);
    // The two CRC bytes in wire order; empty for an empty input.
    static QByteArray crc16(const QByteArray& bytes);
    static QByteArray byteCRC16(const QByteArray& bytes);
    static QString crc16str(QString hex);
    static QString str_crc16str(QString hex);
    static QByteArray byte_crc16str(QString hex);
    static bool isCRC16Ture(QString data, QString crc);

    // ---- Modbus TCP header ----
    static QString str_NetWorkstr(QString hex);
    static QByteArray byte_NetWorkstr(QString hex);

    // ---- controller check code ----
    static QByteArray plcCheckCode(const QByteArray& bytes);
    static QByteArray byte_plcCheck(const QByteArray& bytes);
    static QString plcCheckCode(QString hex);
    static QString str_plcCheckCode(QString hex);
    static QByteArray byte_plcCheckCode(QString hex);

    // ---- text and miscellany ----
    static QString doubleLimitToQString(double max, double min, int intDigits, int decimals, double value);
    static QString ulonglongLimitToQString(unsigned long long a, unsigned long long b, int digits);
    static QString checkComName(const QString& name);
    // The system lists a Linux port by its name ("ttyUSB0"), a user may type
    // its path ("/dev/ttyUSB0"): both name the same port.
    static bool samePort(const QString& a, const QString& b);
    static QString addTimeStr(const QString& text, const QString& separator);
    static QVector<QString> sortFileName(const QList<QString>& names);
    static QString mid(const QString& text, const QString& begin, const QString& end);
    static QByteArray mid(const QByteArray& data, const QByteArray& begin, const QByteArray& end);
    static QString parenthesesContent(QString text);
    static QString doubleClear(QString text);
    static QString styleSheet(const QString& colour);
    // Lengths above the largest satisfiable one are clamped to it.
    static QString getRandomString(int length);
    static QColor randomColor();
    static QByteArray mac();
    static QByteArray md5(const QByteArray& data);
    static QString qmlPtrToString(void* p);
    static QString numToChinese(const QString& digits, bool lower);
    // Latin-1 bytes, zero-terminated through constData().
    static QByteArray stringToChar(const QString& text);
    static int checkEncodingFormat(const QByteArray& data);
    static double proportionalConversion(double x, double inMin, double inMax, double outMin, double outMax);
    static QVariantMap setMimeData(const QString& key, const QString& value);
    // False when the clipboard does not hold the text afterwards: on X11 the
    // selection can be refused (another client owns it with a later time),
    // and Qt only warns about it.
    static bool setClipboardText(const QString& text);
    static QHash<QString, QObject*> findWhoHasObjectName(QObject* root, QHash<QString, QObject*>& hash);
    static int countOfQObject(QObject* obj);
    static QList<QObject*> getAllQObject(QObject* obj);
    static QList<QObject*> getAllQObjectSelf(QObject* obj);
    static QString replaceQuotation(QString& text, QList<QString>& list, const QString& a, const QString& b);
    static QString untieQuotation(QString& text, QList<QString>& list);
    // Start an on-screen keyboard; false when none could be started.
    static bool callKeyBoard();
    // Register the program to start at log-on; false when that failed.
    static bool SetProcessAutoRunSelf();

    // ---- encipherment with the built-in key material ----
    static QString encryption(const QString& text);
    static QString decryption(const QString& hex);
    static QString encryptionUtf8(const QString& text);
    static QByteArray encryptionByteAttach(const QByteArray& data, const QByteArray& attach);
    static QByteArray decryptionByteAttach(const QByteArray& data, const QByteArray& attach);
    static QByteArray encryptionByte(const QByteArray& data, const QByteArray& key);
    static QByteArray decryptionByte(const QByteArray& data, const QByteArray& key);

    // ---- regular expressions and validators ----
    static const QRegularExpression strExp;
    static const QRegularExpression emptyExp;
    static const QRegularExpression annotation0;
    static const QRegularExpression annotation1;
    static const QRegularExpression emptyChar;
    static const QRegularExpression id;
    static const QRegularExpression leftBracket;
    static const QRegularExpression rightBracket;
    static const QRegularExpression decExp;
    static const QRegularExpression hexExp;
    static const QRegularExpression symbol;
    static QRegularExpressionValidator* const decValidator;
    static QRegularExpressionValidator* const hexValidator;

    // ---- Chinese numerals ----
    static const QStringList cnnumberL;
    static const QStringList cnmultipleelementL;
    static const QStringList cnnumberB;
    static const QStringList cnmultipleelementB;
    static const QStringList cnintegetelement;

    explicit O_O(QObject* parent = nullptr);
};
