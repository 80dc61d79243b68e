/*
 * Qt Test cases for the text steps that turn a Lua script with Chinese identifiers into one with
 * ASCII names. Most checks feed a literal text to one O_OAir724ScriptText function and compare the
 * whole result, so a changed space or line end fails too. The naming tests chain the steps:
 * readDefinitions turns the built-in header into a table of known names, and nameWords extends
 * that table with help from a dictionary. That dictionary is built once in initTestCase from small
 * files in a temporary directory and is then shared by the later tests.
 */
#include "O_O.h"
#include "O_OAir724ChineseHeader.h"
#include "O_OAir724ScriptText.h"
#include "O_ODictionary.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace ST = O_OAir724ScriptText;
using Pairs = QList<QPair<QString, QString>>;
// Lets a test table hold Pairs as a column type. The alias also keeps the comma of the QPair
// template out of the macro arguments, where it would split them.
Q_DECLARE_METATYPE(Pairs)

// The text steps of the script build: reading the preprocessor's output,
// comments, universal character names, words and their names, and the
// built-in identifier header.
class tst_O_OAir724ScriptText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chineseHeaderBytes();
    void readGenerated();
    void comments_data();
    void comments();
    void universalNames_data();
    void universalNames();
    void words_data();
    void words();
    void definitions();
    void naming_data();
    void naming();
    void knownNamesKeepTheirs();

private:
    // Declared before the dictionary, so it is destroyed after it; its destructor removes the
    // files written by initTestCase.
    QTemporaryDir dir;
    // Null until initTestCase has run; the naming tests dereference it without a check.
    std::unique_ptr<O_ODictionary> dictionary;
};

void tst_O_OAir724ScriptText::initTestCase()
{
    // A failed check in initTestCase makes Qt Test skip the test functions, so none of them meets
    // a null dictionary.
    QVERIFY(dir.isValid());
    // Writes one dictionary file and returns its path. The QFile closes as the lambda returns, so
    // the content is on disk before O_ODictionary gets the path.
    auto write = [this](const QString& name, const QJsonObject& entries) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(O_O::encryptionByteAttach(QJsonDocument(entries).toJson(), QByteArray()));
        return file.fileName();
    };
    // The expected names below depend on these entries: 温 and 瘟 share one reading to force a
    // clash, and 猫 and 狗 are left out to exercise the fallback names.
    const QString pinyin = write(QStringLiteral("p"), {{QStringLiteral("温"), QStringLiteral("wēn")},
                                                       {QStringLiteral("度"), QStringLiteral("dù")},
                                                       {QStringLiteral("温度"), QStringLiteral("wēn dù")},
                                                       {QStringLiteral("获取"), QStringLiteral("huò qǔ")},
                                                       {QStringLiteral("瘟"), QStringLiteral("wēn")},
                                                       {QStringLiteral("字"), QStringLiteral("zì")},
                                                       {QStringLiteral("串"), QStringLiteral("chuàn")}});
    const QString english = write(QStringLiteral("e"), {{QStringLiteral("字符"), QStringLiteral("string")},
                                                        {QStringLiteral("数值"), QStringLiteral("value")}});
    dictionary = std::make_unique<O_ODictionary>(QStringList{pinyin}, english);
}

void tst_O_OAir724ScriptText::chineseHeaderBytes()
{
    const QByteArray header = O_OAir724ChineseHeader::text();
    QCOMPARE(header.size(), 3274);
    const QList<QByteArray> lines = header.split('\n');
    QCOMPARE(lines.size(), 110);
    // The header ends without a line end, which is why definitionLines starts its output with CR
    // LF: appended lines cannot run into the last comment.
    QVERIFY(!header.endsWith('\n'));
    QCOMPARE(lines.first(), QByteArray("/** Lua语法 */\r"));
    QCOMPARE(lines.last(), QByteArray("/** 用户 */"));
    QCOMPARE(lines.at(35), QByteArray("#define 垃圾桶收集 collectgarbage(\"collect\") \r"));
    QCOMPARE(lines.at(57), QByteArray("#define 重复多个字符串 rep \r"));
    QCOMPARE(lines.at(26), QByteArray("//====================================================\r"));
    const QHash<QString, QString> known = ST::readDefinitions(header);
    // Counts distinct names, since a repeated define replaces the earlier entry in the hash.
    QCOMPARE(known.size(), 99);
    QCOMPARE(known.value(QStringLiteral("获取Imei")), QStringLiteral("getImei"));
    // The name runs up to the white space, so a macro's parameter list stays part of the key.
    QCOMPARE(known.value(QStringLiteral("if(x)")), QStringLiteral("if"));
}

void tst_O_OAir724ScriptText::readGenerated()
{
    bool preprocessed = false;
    // The NUL is added as a single char because a QByteArray built from a C string stops at the
    // first one. The text ends there, and the line starting with # is dropped and sets the flag.
    const QByteArray bytes = QByteArray("# 1 \"a.h\"\nlocal a = 1\r\nprint(a)") + '\0' + QByteArray("lost\n#x\n");
    QCOMPARE(ST::readGenerated(bytes, &preprocessed), QStringLiteral("local a = 1\r\nprint(a)"));
    QVERIFY(preprocessed);
    // The flag is still true from the call above, so this also shows that readGenerated clears it.
    QCOMPARE(ST::readGenerated("a = 1\n", &preprocessed), QStringLiteral("a = 1\n"));
    QVERIFY(!preprocessed);
}

void tst_O_OAir724ScriptText::comments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::newRow("two blocks") << QStringLiteral("--[[ a ]] b --[[ c ]]") << QStringLiteral(" b ");
    // The comment ends before the CR, so the line keeps its full CR LF.
    QTest::newRow("line comment keeps CR LF") << QStringLiteral("a -- x\r\nb") << QStringLiteral("a \r\nb");
    QTest::newRow("line comment keeps LF") << QStringLiteral("a -- x\nb") << QStringLiteral("a \nb");
    QTest::newRow("last line") << QStringLiteral("a -- x") << QStringLiteral("a ");
    QTest::newRow("dashes in a string") << QStringLiteral("s = \"a--b\" -- c\n") << QStringLiteral("s = \"a--b\" \n");
    QTest::newRow("escaped quote") << QStringLiteral("s = 'it\\'s--' --x\n") << QStringLiteral("s = 'it\\'s--' \n");
    // The ]] after t[i belongs to level 0 and does not close a block opened with one equals sign.
    QTest::newRow("levelled block") << QStringLiteral("--[=[ t[i]] ]=]x") << QStringLiteral("x");
    QTest::newRow("long string kept") << QStringLiteral("s = [[ -- not ]] --c\n") << QStringLiteral("s = [[ -- not ]] \n");
    // With no closing ]] anywhere, only the rest of that line goes and c survives.
    QTest::newRow("open block is a line comment") << QStringLiteral("a --[[ b\nc\n") << QStringLiteral("a \nc\n");
    QTest::newRow("block ends at first close") << QStringLiteral("--[[ a ]] t[b[1]] ") << QStringLiteral(" t[b[1]] ");
}

void tst_O_OAir724ScriptText::comments()
{
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QCOMPARE(ST::removeComments(text), clean);
}

void tst_O_OAir724ScriptText::universalNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    // Exactly eight hex digits are taken: \U00005ea6 gives 度, and the 2 behind it stays an
    // ordinary character.
    QTest::newRow("names") << QStringLiteral("\\U00006e29\\U00005ea62 = 1") << QStringLiteral("温度2 = 1");
    QTest::newRow("upper-case hex") << QStringLiteral("\\U00006E29") << QStringLiteral("温");
    // One code point becomes two UTF-16 units in the QString.
    QTest::newRow("above the BMP") << QStringLiteral("\\U0001f600") << QString::fromUcs4(U"\U0001f600");
    QTest::newRow("path in a string") << QStringLiteral("p = \"C:\\\\Users\"") << QStringLiteral("p = \"C:\\\\Users\"");
    QTest::newRow("name in a string stays") << QStringLiteral("s = '\\U00006e29'") << QStringLiteral("s = '\\U00006e29'");
    QTest::newRow("short hex") << QStringLiteral("\\U6e29 x") << QStringLiteral("\\U6e29 x");
    // The last code point is 10FFFF, so 110000 names no character and the text stays as written.
    QTest::newRow("beyond Unicode") << QStringLiteral("\\U00110000") << QStringLiteral("\\U00110000");
}

void tst_O_OAir724ScriptText::universalNames()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(ST::decodeUniversalNames(text), decoded);
}

void tst_O_OAir724ScriptText::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    // The result is in code unit order, not text order: uart1 comes last in the script but sorts
    // before both Chinese words.
    QTest::newRow("worked example") << QStringLiteral("local 温度2 = 获取温度(uart1)")
                                    << QStringList{QStringLiteral("local"), QStringLiteral("uart1"),
                                                   QStringLiteral("温度2"), QStringLiteral("获取温度")};
    // The closing quote of 'a' must not pair with the opening quote of 'b', or 温度 would be lost as
    // string content.
    QTest::newRow("between strings") << QStringLiteral("print('a', 温度, 'b')")
                                     << QStringList{QStringLiteral("print"), QStringLiteral("温度")};
    QTest::newRow("quote in the other kind") << QStringLiteral("x = \"it's\" .. 温")
                                             << QStringList{QStringLiteral("x"), QStringLiteral("温")};
    QTest::newRow("long string") << QStringLiteral("s = [==[ 字 ]==] 串")
                                 << QStringList{QStringLiteral("s"), QStringLiteral("串")};
}

void tst_O_OAir724ScriptText::words()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(ST::words(text), words);
}

void tst_O_OAir724ScriptText::definitions()
{
    // 甲 is defined twice and the later value wins, 乙 has no value and is left out, and the
    // commented line does not count. Neither the NUL nor the z behind it gets into beta.
    const QByteArray header = QByteArray("  #define 甲  alpha  x\r\n#define 乙\r\n// #define 丙 c\r\n#define 甲 beta") + '\0'
        + QByteArray("z\r\n#DEFINE 丁 d");
    const QHash<QString, QString> known = ST::readDefinitions(header);
    // The extra parentheses keep the commas inside the braces from splitting the macro arguments.
    QCOMPARE(known, (QHash<QString, QString>{{QStringLiteral("甲"), QStringLiteral("beta")}}));
    QCOMPARE(ST::definitionLines({{QStringLiteral("温度"), QStringLiteral("wendu")}}),
             QByteArray("\r\n#define 温度 wendu"));
}

void tst_O_OAir724ScriptText::naming_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<Pairs>("added");
    using P = QPair<QString, QString>;
    QTest::newRow("digit first passed over") << QStringList{QStringLiteral("2温度"), QStringLiteral("x")} << Pairs{};
    QTest::newRow("run with letters")
        << QStringList{QStringLiteral("温度2")} << Pairs{P{QStringLiteral("温度2"), QStringLiteral("wendu2")}};
    // 瘟度 has no entry of its own, so its reading is put together from 瘟 and 度 and gives wendu
    // again. 温度 sorts first and keeps the plain form.
    QTest::newRow("equal answers get _")
        << QStringList{QStringLiteral("温度"), QStringLiteral("瘟度")}
        << Pairs{P{QStringLiteral("温度"), QStringLiteral("wendu")}, P{QStringLiteral("瘟度"), QStringLiteral("wendu_")}};
    QTest::newRow("english equal to a keyword")
        << QStringList{QStringLiteral("字符")} << Pairs{P{QStringLiteral("字符"), QStringLiteral("string_")}};
    // An ASCII word of the script reserves its own spelling, so the generated name has to give
    // way.
    QTest::newRow("ascii name of the script")
        << QStringList{QStringLiteral("wendu"), QStringLiteral("温度")}
        << Pairs{P{QStringLiteral("温度"), QStringLiteral("wendu_")}};
    // Numbers follow sorted order, not the order given here: 狗 (U+72D7) precedes 猫 (U+732B) and
    // takes v0.
    QTest::newRow("unknown character gets v")
        << QStringList{QStringLiteral("猫"), QStringLiteral("狗")}
        << Pairs{P{QStringLiteral("狗"), QStringLiteral("v0")}, P{QStringLiteral("猫"), QStringLiteral("v1")}};
    QTest::newRow("v name skips the script's")
        << QStringList{QStringLiteral("v0"), QStringLiteral("猫")} << Pairs{P{QStringLiteral("猫"), QStringLiteral("v1")}};
    QTest::newRow("known macro passed over") << QStringList{QStringLiteral("获取Imei")} << Pairs{};
}

void tst_O_OAir724ScriptText::naming()
{
    QFETCH(QStringList, words);
    QFETCH(Pairs, added);
    // Read afresh for every row, because nameWords adds to the table and names from one row would
    // otherwise affect the next.
    QHash<QString, QString> known = ST::readDefinitions(O_OAir724ChineseHeader::text());
    QStringList sorted = words;
    // Who gets the plain name and who gets the suffix depends on the order, so the list is sorted
    // the way words() returns it.
    sorted.sort();
    QCOMPARE(ST::nameWords(sorted, known, *dictionary), added);
    // New names must appear both in the returned list and in the table.
    for (const auto& pair : added)
        QCOMPARE(known.value(pair.first), pair.second);
}

void tst_O_OAir724ScriptText::knownNamesKeepTheirs()
{
    // A header line written by an earlier build keeps its identifier even
    // where the script now uses that name itself.
    QHash<QString, QString> known{{QStringLiteral("温度"), QStringLiteral("wendu")}};
    // The list is already in sorted order. Only 温度2 lacks a definition, so it alone is returned,
    // although wendu is both a script word and a value in the table.
    const ST::Definitions added =
        ST::nameWords({QStringLiteral("wendu"), QStringLiteral("温度"), QStringLiteral("温度2")}, known, *dictionary);
    QCOMPARE(known.value(QStringLiteral("温度")), QStringLiteral("wendu"));
    QCOMPARE(added, (ST::Definitions{{QStringLiteral("温度2"), QStringLiteral("wendu2")}}));
}

// Supplies main() and runs the private slots in declaration order, initTestCase first. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_O_OAir724ScriptText)
#include "tst_o_oair724scripttext.moc"
