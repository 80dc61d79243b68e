/*
 * Checks the O_O helpers for text, numerals, encodings, colours, object trees, patterns, the
 * on-screen keyboard and the autostart entry against fixed results. Where a case has a table, its
 * _data function fills named rows and Qt Test runs the function of the same name once per row,
 * which fetches the columns by name and compares one call's result. initTestCase runs first and
 * points the configuration folder at a temporary one, which the autostart cases then share. Cases
 * that need other environment values set them through a guard that puts the old ones back, and the
 * object-tree cases build a fresh small tree each time.
 */
#include <QCoreApplication>
#include <QRegularExpressionValidator>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>

#include "KTry.h"
#include "O_O.h"

namespace {

// P with children A (which has A1) and B.
struct ObjectTree
{
    // Must stay the first member: the initialisers below pass its address as parent. As the root
    // it also owns the heap children and deletes them when the struct goes, so a case must not
    // delete the struct's pointers itself.
    QObject p;
    QObject* a = new QObject(&p);
    QObject* a1 = new QObject(a);
    QObject* b = new QObject(&p);
};

// Sets an environment variable for one scope. QVERIFY and QCOMPARE leave a case by returning when
// they fail, so a restore written at the end of the case would be skipped; a destructor still
// runs.
class ScopedEnv
{
public:
    // The old state is read in the initialisers, before the body overwrites the variable.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // A variable that was unset is removed again and not set to an empty value, since programs
        // can tell the two apart.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the cases pass string
    // literals.
    const char* m_name;
    // Needed beside the old value because qgetenv gives an empty array both for an unset variable
    // and for an empty one.
    bool m_had;
    QByteArray m_old;
};

// Counts UTF-16 units. A character not met before starts at 0, because the hash's operator[]
// inserts a default value before the increment.
QHash<QChar, int> countsOf(const QString& text)
{
    QHash<QChar, int> counts;
    for (const QChar c : text)
        ++counts[c];
    return counts;
}

// Gives a null string when the file cannot be opened, so a missing entry fails the caller's first
// check on the text instead of needing a check of its own.
QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Qt Test finds the cases through the private slots and runs them in the order declared. A slot
// whose name ends in _data is taken as the table of the slot without that ending, so both names
// must change together.
class tst_O_OText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void doubleLimitToQString_data();
    void doubleLimitToQString();
    void ulonglongLimitToQString_data();
    void ulonglongLimitToQString();
    void checkComName_data();
    void checkComName();
    void addTimeStr();
    void sortFileName_data();
    void sortFileName();
    void mid_data();
    void mid();
    void parenthesesContent_data();
    void parenthesesContent();
    void doubleClear_data();
    void doubleClear();
    void styleSheet_data();
    void styleSheet();
    void numToChinese_data();
    void numToChinese();
    void chineseNumeralLists();

    void getRandomStringKeepsEachCharacterToThree_data();
    void getRandomStringKeepsEachCharacterToThree();
    void getRandomStringOfNothing();
    void randomColorIsOpaqueBelow255();
    void macAndMd5();
    void qmlPtrToString();
    void stringToCharOwnsItsBytes();
    void checkEncodingFormat_data();
    void checkEncodingFormat();
    void proportionalConversion_data();
    void proportionalConversion();
    void setMimeData();

    void objectWalks();
    void objectWalksOfLoneObject();
    void findWhoHasObjectName();
    void quotationHelpersLeaveArgumentsAlone();

    void expressions_data();
    void expressions();
    void validators_data();
    void validators();

    void callKeyBoardStartsInstalledKeyboard();
    void callKeyBoardWithoutKeyboard();
    void autoRunWritesXdgAutostartEntry();
    void autoRunReplacesStaleEntry();
    void autoRunReportsUnwritableFolder();

private:
    // Lives as long as the test object, so the autostart entry one case writes is still there for
    // the next; those cases therefore remove or overwrite it before they start.
    QTemporaryDir m_config;
};

void tst_O_OText::initTestCase()
{
    // Nothing here may reach the real home folder.
    QVERIFY(m_config.isValid());
    // Set for the whole run without a guard: the autostart cases build their expected paths from
    // this same folder.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void tst_O_OText::doubleLimitToQString_data()
{
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("min");
    QTest::addColumn<int>("intDigits");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The integer width counts digits before the point, so 10 with width 3 and two decimals
    // becomes 010.00.
    QTest::newRow("integer digits padded") << 999.99 << 0.0 << 3 << 2 << 10.0 << QStringLiteral("010.00");
    // Cutting goes towards zero: -5.25 with one decimal gives 5.2, where rounding down would give
    // 5.3. The sign stands before the padding and does not count towards the width of 2.
    QTest::newRow("negative truncated not rounded") << 100.0 << -100.0 << 2 << 1 << -5.25 << QStringLiteral("-05.2");
    // In binary floating point 0.29 * 100 is 28.999999999999996, so a bare cut to two decimals
    // would give 0.28. This row holds the cut to the decimal value the caller meant.
    QTest::newRow("floating noise absorbed") << 1000.0 << 0.0 << 1 << 2 << 0.29 << QStringLiteral("0.29");
    QTest::newRow("no integer digits") << 1000.0 << 0.0 << 0 << 2 << 0.29 << QStringLiteral(".29");
    // The width is a minimum, not a limit: five digits stay whole although only two are asked for.
    QTest::newRow("wider integer stays whole") << 99999.0 << 0.0 << 2 << 0 << 12345.0 << QStringLiteral("12345");
    QTest::newRow("bounded to max") << 50.0 << 0.0 << 2 << 0 << 70.0 << QStringLiteral("50");
    // The limit is applied before formatting: -4 becomes the minimum 0, which is then padded to
    // 000.0 without a sign.
    QTest::newRow("raised to min") << 100.0 << 0.0 << 3 << 1 << -4.0 << QStringLiteral("000.0");
    QTest::newRow("lowered to max") << 100.0 << 0.0 << 3 << 1 << 1000.0 << QStringLiteral("100.0");
    QTest::newRow("fraction padded") << 10.0 << 0.0 << 1 << 3 << 0.05 << QStringLiteral("0.050");
    // Rounding would give 2.0 here, so this row tells cutting from rounding for positive values.
    QTest::newRow("truncated at the last decimal") << 10.0 << 0.0 << 1 << 1 << 1.99 << QStringLiteral("1.9");
}

void tst_O_OText::doubleLimitToQString()
{
    QFETCH(double, max);
    QFETCH(double, min);
    QFETCH(int, intDigits);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(O_O::doubleLimitToQString(max, min, intDigits, decimals, value), text);
}

void tst_O_OText::ulonglongLimitToQString_data()
{
    QTest::addColumn<qulonglong>("a");
    QTest::addColumn<qulonglong>("b");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");

    // The two numbers are a value and a bound in either order: the smaller, 50, is taken and then
    // padded to four digits.
    QTest::newRow("smaller one padded") << 70ULL << 50ULL << 4 << QStringLiteral("0050");
    QTest::newRow("narrow width adds nothing") << 42ULL << 9000ULL << 1 << QStringLiteral("42");
    // All 64 bits set. A detour through a signed integer or a double would change these digits.
    QTest::newRow("largest value") << ~0ULL << ~0ULL << 0 << QStringLiteral("18446744073709551615");
}

void tst_O_OText::ulonglongLimitToQString()
{
    QFETCH(qulonglong, a);
    QFETCH(qulonglong, b);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(O_O::ulonglongLimitToQString(a, b, digits), text);
}

// The rows draw the line between a typed COM port, which is normalised, and any other device name,
// which must come back unchanged. The prefix counts only at the start and only with a number or
// nothing behind it.
void tst_O_OText::checkComName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");

    QTest::newRow("lower-case com") << QStringLiteral("com3") << QStringLiteral("COM3");
    QTest::newRow("blanks and mixed case") << QStringLiteral(" Com 12 ") << QStringLiteral("COM12");
    QTest::newRow("already COM") << QStringLiteral("COM5") << QStringLiteral("COM5");
    QTest::newRow("bare number") << QStringLiteral("7") << QStringLiteral("COM7");
    // A prefix without a number names no port and gives an empty result, as blank input does.
    QTest::newRow("prefix alone") << QStringLiteral("cOm") << QString();
    QTest::newRow("only blanks") << QStringLiteral("   ") << QString();
    QTest::newRow("empty") << QString() << QString();
    // The digit is the full-width form. It counts as a digit after the prefix and is kept as
    // typed, not turned into an ASCII 3.
    QTest::newRow("Unicode digit") << QStringLiteral("com３") << QStringLiteral("COM３");
    QTest::newRow("ttyUSB0 unchanged") << QStringLiteral("ttyUSB0") << QStringLiteral("ttyUSB0");
    QTest::newRow("ttyACM0 unchanged") << QStringLiteral("ttyACM0") << QStringLiteral("ttyACM0");
    QTest::newRow("pseudo-terminal path unchanged") << QStringLiteral("/dev/pts/3") << QStringLiteral("/dev/pts/3");
    QTest::newRow("rfcomm0 keeps its com") << QStringLiteral("rfcomm0") << QStringLiteral("rfcomm0");
    QTest::newRow("com inside a name kept") << QStringLiteral("xcom1") << QStringLiteral("xcom1");
    QTest::newRow("com followed by a letter kept") << QStringLiteral("comm0") << QStringLiteral("comm0");
}

void tst_O_OText::checkComName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QCOMPARE(O_O::checkComName(typed), name);
}

void tst_O_OText::addTimeStr()
{
    const QString line = O_O::addTimeStr(QStringLiteral("升级完成"), QStringLiteral("    "));
    // The clock's value cannot be known beforehand, so only its shape is checked: two digits three
    // times in brackets, then the given separator and the text.
    const QRegularExpression shape(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\]    升级完成$"));
    QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
}

void tst_O_OText::sortFileName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");

    // Names without a slash come first, then a/b before a/b/c. The drive path d:/e has a single
    // slash yet follows a/b/c with two, so slashes alone do not give its rank.
    QTest::newRow("parents before contents")
        << QStringList{"a/b/c", "x", "a/b", "d:/e", "y"} << QStringList{"x", "y", "a/b", "a/b/c", "d:/e"};
    // The sort must be stable: m/n stays before b/a as in the input, although the alphabet says
    // otherwise. c:x has no slash and ranks with the bare name k.
    QTest::newRow("input order kept within a depth")
        << QStringList{"q/r/s", "m/n", "c:/z/z", "b/a", "k", "c:x"}
        << QStringList{"k", "c:x", "m/n", "b/a", "q/r/s", "c:/z/z"};
    QTest::newRow("empty") << QStringList() << QStringList();
}

void tst_O_OText::sortFileName()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    QCOMPARE(O_O::sortFileName(names).toList(), sorted);
}

void tst_O_OText::mid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("cut");

    QTest::newRow("markers included") << "xx<a>yy</a>zz" << "<a>" << "</a>" << "<a>yy</a>";
    // The end marker occurs only before the begin marker here, so there is nothing to cut and the
    // result is empty.
    QTest::newRow("markers swapped") << "xx<a>yy</a>zz" << "</a>" << "<a>" << QString();
    // The end marker occurs twice; the cut stops at the first one after the begin marker, leaving
    // out the 2.
    QTest::newRow("first occurrences") << "/*{a*/1/*a}*/2/*a}*/" << "/*{a*/" << "/*a}*/" << "/*{a*/1/*a}*/";
    QTest::newRow("missing end") << "xx<a>yy" << "<a>" << "</a>" << QString();
    QTest::newRow("case-sensitive") << "xx<A>yy</a>" << "<a>" << "</a>" << QString();
}

void tst_O_OText::mid()
{
    QFETCH(QString, text);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(QString, cut);

    QCOMPARE(O_O::mid(text, begin, end), cut);
    // The same row also goes through the byte version as UTF-8, so the two overloads cannot drift
    // apart.
    QCOMPARE(O_O::mid(text.toUtf8(), begin.toUtf8(), end.toUtf8()), cut.toUtf8());
}

void tst_O_OText::parenthesesContent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("content");

    QTest::newRow("between first ( and last )") << "f(a(b)c)d" << "a(b)c";
    QTest::newRow("empty parentheses") << "f()" << "";
    QTest::newRow("no (") << "abc)" << "";
    QTest::newRow("no )") << "a(bc" << "";
    // A closing parenthesis that stands only before the opening one gives the rest of the text,
    // cd, while the row above, with no closing one at all, gives nothing. A rewrite must keep the
    // two cases apart.
    QTest::newRow(") before (") << "a)b(cd" << "cd";
}

void tst_O_OText::parenthesesContent()
{
    QFETCH(QString, text);
    QFETCH(QString, content);
    QCOMPARE(O_O::parenthesesContent(text), content);
}

void tst_O_OText::doubleClear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleared");

    QTest::newRow("trailing zeros") << "1.500" << "1.5";
    QTest::newRow("point removed") << "2.000" << "2";
    QTest::newRow("zero value") << "0.0" << "0";
    // Zeros are dropped only behind a decimal point; without one they are part of the number, and
    // 100 must not become 1.
    QTest::newRow("integer zeros are digits") << "100" << "100";
    QTest::newRow("integer zeros before the point") << "100.00" << "100";
    QTest::newRow("nothing to strip") << "3.25" << "3.25";
    QTest::newRow("empty") << "" << "";
}

void tst_O_OText::doubleClear()
{
    QFETCH(QString, text);
    QFETCH(QString, cleared);
    QCOMPARE(O_O::doubleClear(text), cleared);
}

void tst_O_OText::styleSheet_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("sheet");

    const QString red = QStringLiteral("background-color: rgb(255, 0, 127)");
    const QString green = QStringLiteral("background-color: rgb(85, 255, 0)");
    const QString blue = QStringLiteral("background-color: rgb(40, 40, 255)");
    QTest::newRow("红") << QStringLiteral("红") << red;
    QTest::newRow("R") << "R" << red;
    QTest::newRow("Red") << "Red" << red;
    QTest::newRow("绿") << QStringLiteral("绿") << green;
    QTest::newRow("Green") << "Green" << green;
    QTest::newRow("蓝") << QStringLiteral("蓝") << blue;
    QTest::newRow("B") << "B" << blue;
    // Names must match exactly in case, and an unknown name gives an empty sheet rather than a
    // default colour.
    QTest::newRow("case-sensitive") << "red" << QString();
    QTest::newRow("unknown") << "Yellow" << QString();
}

void tst_O_OText::styleSheet()
{
    QFETCH(QString, colour);
    QFETCH(QString, sheet);
    QCOMPARE(O_O::styleSheet(colour), sheet);
}

// The digits are read in groups of four from the right, each group followed by its own unit. The
// rows fix where a zero is spoken, which units are dropped and which input is refused with an
// empty result.
void tst_O_OText::numToChinese_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("lower");
    QTest::addColumn<QString>("words");

    QTest::newRow("0") << "0" << true << QStringLiteral("零");
    QTest::newRow("1") << "1" << true << QStringLiteral("一");
    // A leading one before the ten is not spoken, so 10 has one character; in 110 further down the
    // one stands inside the number and stays.
    QTest::newRow("10 drops the leading one") << "10" << true << QStringLiteral("十");
    QTest::newRow("11") << "11" << true << QStringLiteral("十一");
    QTest::newRow("105") << "105" << true << QStringLiteral("一百零五");
    QTest::newRow("110 keeps inner one") << "110" << true << QStringLiteral("一百一十");
    QTest::newRow("1001") << "1001" << true << QStringLiteral("一千零一");
    QTest::newRow("1010") << "1010" << true << QStringLiteral("一千零一十");
    QTest::newRow("10000") << "10000" << true << QStringLiteral("一万");
    QTest::newRow("100000") << "100000" << true << QStringLiteral("十万");
    // Groups 2735 and 0941: the second starts with a zero, so one zero word stands between the
    // first group's unit and the nine hundred.
    QTest::newRow("27350941") << "27350941" << true << QStringLiteral("二千七百三十五万零九百四十一");
    QTest::newRow("full group with zeros keeps its unit") << "20000000" << true << QStringLiteral("二千万");
    // Groups 1, 0001 and 0000: the zeros before the middle one are spoken as a single zero word,
    // and the last group adds neither words nor unit.
    QTest::newRow("zero group between") << "100010000" << true << QStringLiteral("一亿零一万");
    QTest::newRow("100000000") << "100000000" << true << QStringLiteral("一亿");
    QTest::newRow("100000001") << "100000001" << true << QStringLiteral("一亿零一");
    // Groups 20 and 1000: the second fills all four places, so no zero is spoken. In the next row
    // it is 0100, and the zero word comes back.
    QTest::newRow("no zero before a full next group") << "201000" << true << QStringLiteral("二十万一千");
    QTest::newRow("zero before a short next group") << "200100" << true << QStringLiteral("二十万零一百");
    QTest::newRow("10^12") << "1000000000000" << true << QStringLiteral("一兆");
    // 76 digits are 19 full groups of four, the longest input that still has a unit for its top
    // group. The 77 digits further down would need a twentieth and give an empty string.
    QTest::newRow("76 digits") << QString(QLatin1Char('1')) + QString(75, QLatin1Char('0')) << true
                               << QStringLiteral("一千格");
    QTest::newRow("leading zeros ignored") << "007" << true << QStringLiteral("七");
    QTest::newRow("financial 15") << "15" << false << QStringLiteral("拾伍");
    QTest::newRow("financial 105") << "105" << false << QStringLiteral("壹佰零伍");
    QTest::newRow("financial 20000000") << "20000000" << false << QStringLiteral("贰仟万");
    QTest::newRow("financial 0") << "0" << false << QStringLiteral("零");
    QTest::newRow("empty") << "" << true << QString();
    QTest::newRow("not digits") << "12a" << true << QString();
    QTest::newRow("sign") << "-5" << true << QString();
    QTest::newRow("77 digits") << QString(77, QLatin1Char('9')) << true << QString();
}

void tst_O_OText::numToChinese()
{
    QFETCH(QString, digits);
    QFETCH(bool, lower);
    QFETCH(QString, words);
    QCOMPARE(O_O::numToChinese(digits, lower), words);
}

void tst_O_OText::chineseNumeralLists()
{
    QCOMPARE(O_O::cnnumberL.size(), 10);
    QCOMPARE(O_O::cnnumberB.size(), 10);
    QCOMPARE(O_O::cnmultipleelementL, (QStringList{"十", "百", "千"}));
    QCOMPARE(O_O::cnmultipleelementB, (QStringList{"拾", "佰", "仟"}));
    // One unit per group of four digits, so the size sets the longest number: 19 * 4 = 76 digits.
    // A changed list also moves the limit the numeral rows check.
    QCOMPARE(O_O::cnintegetelement.size(), 19);
    QCOMPARE(O_O::cnintegetelement.first(), QStringLiteral("个"));
    QCOMPARE(O_O::cnintegetelement.last(), QStringLiteral("格"));
}

void tst_O_OText::getRandomStringKeepsEachCharacterToThree_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");

    QTest::newRow("short") << 12 << 12;
    QTest::newRow("long") << 150 << 150;
    // 65 allowed characters, three times each, make 195; at this length every character must occur
    // exactly three times.
    QTest::newRow("longest possible") << 195 << 195;
    // Beyond 195 no character is left to pick, so a search for one more would not end; the length
    // is cut instead.
    QTest::newRow("above the longest is clamped, not an endless loop") << 500 << 195;
}

void tst_O_OText::getRandomStringKeepsEachCharacterToThree()
{
    QFETCH(int, length);
    QFETCH(int, expected);

    const QString allowed = QStringLiteral("#^_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QString text = O_O::getRandomString(length);
    QCOMPARE(text.size(), expected);
    const QHash<QChar, int> counts = countsOf(text);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        QVERIFY2(allowed.contains(it.key()), qPrintable(text));
        QVERIFY2(it.value() <= 3, qPrintable(text));
    }
}

void tst_O_OText::getRandomStringOfNothing()
{
    QCOMPARE(O_O::getRandomString(0), QString());
    QCOMPARE(O_O::getRandomString(-3), QString());
}

void tst_O_OText::randomColorIsOpaqueBelow255()
{
    // The colour is random, so one draw proves little. If a channel could reach 255 evenly, 1500
    // channel values would miss it with a chance of only about 0.3 percent.
    for (int i = 0; i < 500; ++i) {
        const QColor colour = O_O::randomColor();
        QVERIFY(colour.isValid());
        QCOMPARE(colour.alpha(), 255);
        QVERIFY(colour.red() <= 254 && colour.green() <= 254 && colour.blue() <= 254);
    }
}

void tst_O_OText::macAndMd5()
{
    // The hash comes back as 16 raw bytes, not as text, hence the toHex before comparing with the
    // well-known digest.
    QCOMPARE(O_O::md5("abc").toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    QCOMPARE(O_O::md5(QByteArray()).size(), 16);
    const QByteArray first = O_O::mac();
    QCOMPARE(first.size(), 6);
    // Two calls must differ, so the six bytes are not a fixed address of the machine; a caller
    // that needs the same value again has to keep it.
    QVERIFY(first != O_O::mac());
}

void tst_O_OText::qmlPtrToString()
{
    // Lower-case hex without 0x or padding, behind an underscore; a null pointer gives _0 rather
    // than an empty string.
    QCOMPARE(O_O::qmlPtrToString(reinterpret_cast<void*>(quintptr(0xABC))), QStringLiteral("_abc"));
    QCOMPARE(O_O::qmlPtrToString(nullptr), QStringLiteral("_0"));
}

void tst_O_OText::stringToCharOwnsItsBytes()
{
    // The result outlives the text it came from.
    const QByteArray chars = O_O::stringToChar(QStringLiteral("ab") + QStringLiteral("中é"));
    // One byte per character, as in Latin-1: UTF-8 would need 7 bytes for this text.
    QCOMPARE(chars.size(), 4);
    QCOMPARE(chars.constData()[4], '\0');
    // é has a Latin-1 byte, E9, while 中 has none and turns into a question mark, so the conversion
    // loses such characters.
    QCOMPARE(qstrcmp(chars.constData(), "ab?\xE9"), 0);
    QCOMPARE(O_O::stringToChar(QString()).constData()[0], '\0');
}

void tst_O_OText::checkEncodingFormat_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("code");

    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFEh\0", 4) << 1;
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    // The codes the rows expect are 1 and 2 for the UTF-16 marks, 4 for a UTF-8 mark, 3 for valid
    // UTF-8 without one and 0 for anything else.
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0h", 4) << 2;
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFok") << 4;
    QTest::newRow("plain UTF-8") << QStringLiteral("中文 text").toUtf8() << 3;
    QTest::newRow("empty") << QByteArray() << 3;
    // D6 opens a two-byte UTF-8 sequence, but D0 is no continuation byte, so the data is not
    // UTF-8.
    QTest::newRow("GBK bytes") << QByteArray("\xD6\xD0\xCE\xC4") << 0;
    // Two of the three bytes of one character: data cut in mid-character counts as not UTF-8,
    // which matters to a caller that checks only a first block of a file.
    QTest::newRow("cut multibyte sequence") << QStringLiteral("中").toUtf8().left(2) << 0;
}

void tst_O_OText::checkEncodingFormat()
{
    QFETCH(QByteArray, data);
    QFETCH(int, code);
    QCOMPARE(O_O::checkEncodingFormat(data), code);
}

void tst_O_OText::proportionalConversion_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("inMin");
    QTest::addColumn<double>("inMax");
    QTest::addColumn<double>("outMin");
    QTest::addColumn<double>("outMax");
    QTest::addColumn<double>("result");

    // 4 + (5 - 0) * (20 - 4) / (10 - 0) = 12.
    QTest::newRow("middle") << 5.0 << 0.0 << 10.0 << 4.0 << 20.0 << 12.0;
    // An input range of no width would divide by zero; the lower output value is given instead.
    QTest::newRow("empty input range") << 5.0 << 5.0 << 5.0 << 4.0 << 20.0 << 4.0;
    QTest::newRow("below range") << -1.0 << 0.0 << 10.0 << 4.0 << 20.0 << 4.0;
    QTest::newRow("above range") << 11.0 << 0.0 << 10.0 << 4.0 << 20.0 << 20.0;
    QTest::newRow("at minimum") << 0.0 << 0.0 << 10.0 << 4.0 << 20.0 << 4.0;
    // The straight line would give 20 + 5 * (4 - 20) / 10 = 12, but the expected result is the
    // first output bound, 20. The function therefore does not serve as a falling scale.
    QTest::newRow("inverted output bounded") << 5.0 << 0.0 << 10.0 << 20.0 << 4.0 << 20.0;
}

void tst_O_OText::proportionalConversion()
{
    QFETCH(double, x);
    QFETCH(double, inMin);
    QFETCH(double, inMax);
    QFETCH(double, outMin);
    QFETCH(double, outMax);
    QFETCH(double, result);
    QCOMPARE(O_O::proportionalConversion(x, inMin, inMax, outMin, outMax), result);
}

void tst_O_OText::setMimeData()
{
    const QVariantMap map = O_O::setMimeData(QStringLiteral("text/plain"), QStringLiteral("Button"));
    QCOMPARE(map.size(), 1);
    QCOMPARE(map.value(QStringLiteral("text/plain")).toString(), QStringLiteral("Button"));
}

void tst_O_OText::objectWalks()
{
    ObjectTree tree;
    // Children come before their parent and siblings keep their order, so whoever deletes along
    // the list does not meet an object its parent has already deleted.
    QCOMPARE(O_O::getAllQObject(&tree.p), (QList<QObject*>{tree.a1, tree.a, tree.b}));
    QCOMPARE(O_O::getAllQObjectSelf(&tree.p), (QList<QObject*>{tree.a1, tree.a, tree.b, &tree.p}));
    // The count includes the object asked about: p, a, a1 and b.
    QCOMPARE(O_O::countOfQObject(&tree.p), 4);
    QCOMPARE(O_O::countOfQObject(tree.a), 2);
}

void tst_O_OText::objectWalksOfLoneObject()
{
    QObject lone;
    QVERIFY(O_O::getAllQObject(&lone).isEmpty());
    QCOMPARE(O_O::getAllQObjectSelf(&lone), QList<QObject*>{&lone});
    QCOMPARE(O_O::countOfQObject(&lone), 1);
}

void tst_O_OText::findWhoHasObjectName()
{
    ObjectTree tree;
    tree.a->setObjectName(QStringLiteral("twin"));
    tree.a1->setObjectName(QStringLiteral("twin"));
    tree.b->setObjectName(QStringLiteral("button"));

    QHash<QString, QObject*> hash;
    QHash<QString, QObject*> result = O_O::findWhoHasObjectName(&tree.p, hash);
    QCOMPARE(result, hash);
    QCOMPARE(hash.size(), 3);
    // p was given no name; the object the search starts from is entered under the fixed key root.
    // With twin and button that makes three entries for four objects.
    QCOMPARE(hash.value(QStringLiteral("root")), &tree.p);
    QCOMPARE(hash.value(QStringLiteral("twin")), tree.a1); // the later object wins
    QCOMPARE(hash.value(QStringLiteral("button")), tree.b);

    tree.b->setObjectName(QStringLiteral("root"));
    hash.clear();
    O_O::findWhoHasObjectName(&tree.p, hash);
    // An object really named root replaces the starting object under that key, so the start is
    // entered before its children.
    QCOMPARE(hash.value(QStringLiteral("root")), tree.b);
}

void tst_O_OText::quotationHelpersLeaveArgumentsAlone()
{
    QString text = QStringLiteral("print(\"hi\")");
    QList<QString> list{QStringLiteral("x")};
    QCOMPARE(O_O::replaceQuotation(text, list, QStringLiteral("\""), QStringLiteral("@")), text);
    QCOMPARE(O_O::untieQuotation(text, list), text);
    // Both arguments are modifiable variables, so a change made through a reference would show
    // here even though the returned text was right.
    QCOMPARE(text, QStringLiteral("print(\"hi\")"));
    QCOMPARE(list, QList<QString>{QStringLiteral("x")});
}

void tst_O_OText::expressions_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("match");

    QTest::newRow("strExp double quotes") << "strExp" << "a = \"中文\";" << "\"中文\"";
    QTest::newRow("strExp single quotes") << "strExp" << "x('ab')" << "'ab'";
    // Both quotes are there but on different lines; an unclosed quote must not take the following
    // lines into the string.
    QTest::newRow("strExp stops at a line end") << "strExp" << "\"a\nb\"" << QString();
    QTest::newRow("emptyExp run of blanks") << "emptyExp" << "a   b" << "   ";
    QTest::newRow("annotation0 block comment") << "annotation0" << "x /* c */ y" << "/* c */";
    QTest::newRow("annotation1 line comment") << "annotation1" << "x // c\n" << "// c\n";
    QTest::newRow("emptyChar tab") << "emptyChar" << "a\tb" << "\t";
    QTest::newRow("id line") << "id" << "Item {\nid: root\nx: 1\n}" << "id: root\n";
    QTest::newRow("leftBracket") << "leftBracket" << "a{b" << "{";
    QTest::newRow("rightBracket") << "rightBracket" << "a}b" << "}";
    QTest::newRow("decExp digits") << "decExp" << "0123" << "0123";
    QTest::newRow("decExp rejects hex") << "decExp" << "12a" << QString();
    QTest::newRow("hexExp both cases") << "hexExp" << "0aF9" << "0aF9";
    QTest::newRow("hexExp rejects g") << "hexExp" << "0g" << QString();
    // The full-width comma is not part of the run, while the blank after # is; the match ends at
    // the letter x.
    QTest::newRow("symbol run") << "symbol" << "中文，!@# ([x])" << "!@# ([";
    QTest::newRow("symbol backslash and quotes") << "symbol" << "ab\\\"'`~-=;c" << "\\\"'`~-=;";
}

void tst_O_OText::expressions()
{
    QFETCH(QString, member);
    QFETCH(QString, text);
    QFETCH(QString, match);

    // The rows can name a member only as text, so this table leads from the name to the
    // expression. A new expression needs an entry here as well as a row.
    const QHash<QString, const QRegularExpression*> members = {
        {"strExp", &O_O::strExp},           {"emptyExp", &O_O::emptyExp},
        {"annotation0", &O_O::annotation0}, {"annotation1", &O_O::annotation1},
        {"emptyChar", &O_O::emptyChar},     {"id", &O_O::id},
        {"leftBracket", &O_O::leftBracket}, {"rightBracket", &O_O::rightBracket},
        {"decExp", &O_O::decExp},           {"hexExp", &O_O::hexExp},
        {"symbol", &O_O::symbol},
    };
    const QRegularExpression* expression = members.value(member);
    // A misspelt name gives a null pointer, caught here before it is used. A broken pattern would
    // match nothing and so pass the rows that expect no match, hence the check that it is valid.
    QVERIFY(expression && expression->isValid());
    // An option such as ignoring case or letting the dot match line ends would change what the
    // patterns accept without changing their text.
    QCOMPARE(expression->patternOptions(), QRegularExpression::NoPatternOption);
    QCOMPARE(expression->match(text).captured(0), match);
}

void tst_O_OText::validators_data()
{
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");

    QTest::newRow("decimal digits") << false << "123" << int(QValidator::Acceptable);
    // Invalid rather than Intermediate: no further typing can make 12a a number, so an input field
    // refuses the letter at once.
    QTest::newRow("decimal refuses a letter") << false << "12a" << int(QValidator::Invalid);
    QTest::newRow("hex digits") << true << "fF09" << int(QValidator::Acceptable);
    QTest::newRow("hex refuses g") << true << "fg" << int(QValidator::Invalid);
}

void tst_O_OText::validators()
{
    QFETCH(bool, hex);
    QFETCH(QString, input);
    QFETCH(int, state);

    QRegularExpressionValidator* validator = hex ? O_O::hexValidator : O_O::decValidator;
    QVERIFY(validator);
    // The validators are shared by their users. Without a parent, the end of one user's object
    // tree does not take them along.
    QVERIFY(!validator->parent());
    int position = 0;
    QCOMPARE(int(validator->validate(input, position)), state);
}

void tst_O_OText::callKeyBoardStartsInstalledKeyboard()
{
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString marker = bin.filePath(QStringLiteral("started"));
    QFile script(bin.filePath(QStringLiteral("onboard")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n");
    // Closing writes out the buffered script; besides, Linux refuses to run a file that is still
    // open for writing.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The temporary folder stands first, so a search for onboard finds this script before an
    // installed one. Declared after the folder, the guard puts PATH back before the folder is
    // removed.
    const ScopedEnv path("PATH", bin.path().toUtf8() + ":/usr/bin:/bin");
    QVERIFY(O_O::callKeyBoard());
    // The script runs as a process of its own and may write its marker only after the call has
    // returned, so the check waits for up to five seconds.
    KTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
}

void tst_O_OText::callKeyBoardWithoutKeyboard()
{
    QTemporaryDir emptyBin;
    QVERIFY(emptyBin.isValid());
    // PATH holds nothing but an empty folder, so a keyboard installed on the test machine is not
    // found through it.
    const ScopedEnv path("PATH", emptyBin.path().toUtf8());
    QVERIFY(!O_O::callKeyBoard());
}

void tst_O_OText::autoRunWritesXdgAutostartEntry()
{
    const QString entry = m_config.filePath(QStringLiteral("autostart/tst_o_otext.desktop"));
    // Clears what an earlier case may have left, so the text read below comes from this call. That
    // the file may not exist does not matter.
    QFile::remove(entry);

    QVERIFY(O_O::SetProcessAutoRunSelf());
    const QString text = readAll(entry);
    QVERIFY2(text.startsWith(QStringLiteral("[Desktop Entry]\n")), qPrintable(text));
    // The line breaks on both sides make this match a whole line, not a part of a longer one.
    QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));
    QVERIFY(text.contains(QStringLiteral("\nName=tst_o_otext\n")));
    // The path stands in double quotes, which the desktop entry format needs when it holds blanks.
    const QString exec = QStringLiteral("\nExec=\"%1\"\n").arg(QCoreApplication::applicationFilePath());
    QVERIFY2(text.contains(exec), qPrintable(text));

    // A second call finds the entry current and leaves it alone.
    QVERIFY(O_O::SetProcessAutoRunSelf());
    // The same text shows that the second call neither added a second entry nor changed the first.
    QCOMPARE(readAll(entry), text);
}

void tst_O_OText::autoRunReplacesStaleEntry()
{
    const QString entry = m_config.filePath(QStringLiteral("autostart/tst_o_otext.desktop"));
    // Made here so that the case also works when run alone, before any call has created the
    // folder.
    QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
    QFile stale(entry);
    QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The old line ends in the same program name; only the folder differs. An entry must therefore
    // be judged by its whole path, as after the program was moved.
    stale.write("[Desktop Entry]\nType=Application\nExec=/old/place/tst_o_otext\n");
    stale.close();

    QVERIFY(O_O::SetProcessAutoRunSelf());
    const QString text = readAll(entry);
    QVERIFY(!text.contains(QStringLiteral("/old/place")));
    QVERIFY(text.contains(QCoreApplication::applicationFilePath()));
}

void tst_O_OText::autoRunReportsUnwritableFolder()
{
    // A config "folder" that is a file cannot hold the autostart folder.
    const QString blocker = m_config.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // A file in the folder's place stops even root, whom missing write permission would not. The
    // guard then gives the shared configuration folder back.
    const ScopedEnv config("XDG_CONFIG_HOME", blocker.toUtf8());
    QVERIFY(!O_O::SetProcessAutoRunSelf());
}

// A core application is enough, as nothing here opens a window, and the autostart cases need one
// for the program's path. The include below brings in the meta-object code for a Q_OBJECT class
// defined in a source file; without it the test does not link.
QTEST_GUILESS_MAIN(tst_O_OText)
#include "tst_o_otext.moc"
