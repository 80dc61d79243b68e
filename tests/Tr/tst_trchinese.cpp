/*
 * Installs a stub translator just long enough for the first Tr::instance() call, then removes it
 * and reads the words back. Since no translator is left when the later tests run, the Chinese they
 * find must have been stored when the table was made. The stub also counts its lookups, so
 * initTestCase can check how the table asks as well as what it gets. Nothing may touch Tr before
 * initTestCase, or the table would be made in English.
 */
#include <QTest>

#include <QTranslator>

#include "Tr.h"

namespace {

// Answers every lookup of the word table with its disambiguation, the Chinese
// text each word carries, and records what was asked.
class DisambiguationTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        ++lookups;
        // A proper lookup has the context "Tr", no plural count (n is -1) and a non-empty
        // disambiguation. Anything else is counted here and fails initTestCase.
        if (qstrcmp(context, "Tr") != 0 || n != -1 || !disambiguation || !*disambiguation)
            ++unexpected;
        Q_UNUSED(source);
        // A null disambiguation turns into a null QString, for which Qt falls back to the source
        // text.
        return QString::fromUtf8(disambiguation);
    }
    // Mutable because translate is const in QTranslator, yet has to count.
    mutable int lookups = 0;
    mutable int unexpected = 0;
};

} // namespace

// The word table made while a Chinese translation is installed: every word
// reads the Chinese text of its own pair, compound words join Chinese parts.
class tst_TrChinese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chineseWords_data();
    void chineseWords();
    void untranslatedTailsStayAsTheyAre();

private:
    DisambiguationTranslator translator;
};

void tst_TrChinese::initTestCase()
{
    QCoreApplication::installTranslator(&translator);
    QVERIFY(Tr::instance());
    QCOMPARE(translator.unexpected, 0);
    // Every call is counted, repeated ones too, so a word added, dropped or looked up twice
    // changes this total.
    QCOMPARE(translator.lookups, 260); // 258 plain words and two joined parts
    QCoreApplication::removeTranslator(&translator);
}

void tst_TrChinese::chineseWords_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("chinese");

    QTest::newRow("first word") << QByteArray("mirKorvane") << "明科维";
    QTest::newRow("last word") << QByteArray("Transparent") << "透明";
    // The parts are joined after translation: 文件 and 类型 give 文件类型, again without a blank.
    QTest::newRow("compound joins Chinese parts") << QByteArray("fileType") << "文件类型";
    QTest::newRow("compound of four") << QByteArray("notHaveDeviceCanUpgrade") << "没有设备可以升级";
    QTest::newRow("compound with screen") << QByteArray("screenClose") << "屏幕关闭";
    QTest::newRow("compound with a suffixed part") << QByteArray("positionMemoryJY") << "位置记忆";
    // analog and analogL share their English, so only the disambiguation can tell 模拟 from 模拟量.
    QTest::newRow("same English, first meaning") << QByteArray("analog") << "模拟";
    QTest::newRow("same English, second meaning") << QByteArray("analogL") << "模拟量";
    QTest::newRow("same English, third name") << QByteArray("AnalogVar") << "模拟量";
    QTest::newRow("read as read") << QByteArray("readD") << "读";
    QTest::newRow("read as browse") << QByteArray("readRL") << "阅览";
    QTest::newRow("memory as remembering") << QByteArray("memoryJY") << "记忆";
    QTest::newRow("memory as storage") << QByteArray("memoryCCQ") << "存储器";
    QTest::newRow("undo keeps its own pair") << QByteArray("undo") << "撤回";
    // The blanks belong to the disambiguation itself and are not trimmed.
    QTest::newRow("blanks of the pair are kept") << QByteArray("temperature") << " 温度 ";
    QTest::newRow("dialog title") << QByteArray("warning") << "警告";
    QTest::newRow("message box default") << QByteArray("ok") << "确定";
    QTest::newRow("a control without action") << QByteArray("notYet") << "暂不可用";
    QTest::newRow("the page designer's title") << QByteArray("pageDesigner") << "页面设计器";
    QTest::newRow("the page designer's add dialog") << QByteArray("pleaseEnterThePagesName") << "请输入页面名称";
    QTest::newRow("confirming button") << QByteArray("sure") << "确认";
    QTest::newRow("cancelling button") << QByteArray("cancel") << "取消";
    QTest::newRow("check box label") << QByteArray("doNotPromptAgain") << "不再提示";
    QTest::newRow("case-distinct pair, small") << QByteArray("control") << "控制";
    QTest::newRow("bracket without blank") << QByteArray("FormatClearPLC") << "[格式化]将会清空PLC的程序!";
    QTest::newRow("sentence") << QByteArray("imeiLengthIs15") << "IMEI码长度为15位。";
}

void tst_TrChinese::chineseWords()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, chinese);

    const QVariant value = Tr::instance()->property(property.constData());
    QVERIFY2(value.isValid(), property.constData());
    QCOMPARE(value.toString(), chinese);
}

void tst_TrChinese::untranslatedTailsStayAsTheyAre()
{
    const Tr* tr = Tr::instance();
    QCOMPARE(tr->fileNameNotContains, QStringLiteral("文件名称不能为空,也不能包含"));
    // The tail with the forbidden characters follows the Chinese sentence exactly as it follows
    // the English one.
    QCOMPARE(tr->fileNameNotContains_,
             QStringLiteral("文件名称不能为空,也不能包含:\n  . \\ / : * ? \" < > |"));
    QCOMPARE(tr->firmwareWillClearProgram, QStringLiteral("[固件更新] 将会清空PLC的程序!"));
}

QTEST_GUILESS_MAIN(tst_TrChinese)
#include "tst_trchinese.moc"
