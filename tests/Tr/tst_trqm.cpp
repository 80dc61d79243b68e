/*
 * Loads a compiled translation file, makes the Tr table while it is installed, then removes it and
 * compares the stored words. Here the file decides the text, so some words differ from the Chinese
 * that they carry as disambiguation, and words it does not translate stay English. If loading or
 * installing fails in initTestCase, QTest runs none of the other tests.
 */
#include <QTest>

#include <QTranslator>

#include "Tr.h"

// The word table made while the Chinese translation file is installed: a
// word's own disambiguation is sought first, then the plain English text.
class tst_TrQm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void translatedWords_data();
    void translatedWords();
    void untranslatedTailsStayAsTheyAre();

private:
    QTranslator translator;
};

void tst_TrQm::initTestCase()
{
    // KORVANE_TR_QM has to be a string literal, since QStringLiteral takes nothing else; it is
    // also the message shown when loading fails.
    QVERIFY2(translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QVERIFY(Tr::instance());
    // The table is complete by now, so the tests below read stored words and not live lookups.
    QCoreApplication::removeTranslator(&translator);
}

void tst_TrQm::translatedWords_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("shown");

    // These rows share their English in pairs, such as readD and readRL, so they pass only if the
    // file keeps a separate entry for each meaning.
    QTest::newRow("analog, first meaning") << QByteArray("analog") << "模拟";
    QTest::newRow("analogL, second meaning") << QByteArray("analogL") << "模拟量";
    QTest::newRow("AnalogVar, second meaning") << QByteArray("AnalogVar") << "模拟量";
    QTest::newRow("readD") << QByteArray("readD") << "读";
    QTest::newRow("readRL") << QByteArray("readRL") << "阅览";
    QTest::newRow("memoryJY") << QByteArray("memoryJY") << "记忆";
    QTest::newRow("memoryCCQ") << QByteArray("memoryCCQ") << "存储器";
    QTest::newRow("up and upX") << QByteArray("upX") << "向上";
    QTest::newRow("down") << QByteArray("down") << "下";
    QTest::newRow("stepDB") << QByteArray("stepDB") << "单步";
    // The file's text wins over the one carried by the word: undo reads 撤销 here, although its own
    // disambiguation is 撤回.
    QTest::newRow("undo reads the file's text") << QByteArray("undo") << "撤销";
    QTest::newRow("message reads the file's text") << QByteArray("message") << "消息";
    QTest::newRow("temperature without blanks") << QByteArray("temperature") << "温度";
    QTest::newRow("liquid level without blanks") << QByteArray("liquidLevel") << "液位";
    QTest::newRow("same English, first pair's Chinese") << QByteArray("error") << "错误";
    QTest::newRow("Button twice") << QByteArray("button") << "按钮";
    QTest::newRow("compound") << QByteArray("screenClose") << "屏幕关闭";
    // The joined word takes its first part from the file too: 消息, as in the message row, followed
    // by 输出.
    QTest::newRow("compound with the file's own text") << QByteArray("messageOutput") << "消息输出";
    // With no translation found, Qt returns the source text. Transparent does carry 透明 as its
    // disambiguation, but a lookup in a file uses that only as a key and never shows it.
    QTest::newRow("colour panel stays English, Size") << QByteArray("Size") << "Size";
    QTest::newRow("colour panel stays English, ColorPanel") << QByteArray("ColorPanel") << "Color Panel";
    QTest::newRow("colour panel stays English, Transparent") << QByteArray("Transparent") << "Transparent";
    QTest::newRow("check box label") << QByteArray("doNotPromptAgain") << "不再提示";
    QTest::newRow("dialog title") << QByteArray("warning") << "警告";
}

void tst_TrQm::translatedWords()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, shown);

    // An unknown property name would give an empty string, which fails because every row expects
    // some text.
    QCOMPARE(Tr::instance()->property(property.constData()).toString(), shown);
}

void tst_TrQm::untranslatedTailsStayAsTheyAre()
{
    const Tr* tr = Tr::instance();
    QCOMPARE(tr->fileNameNotContains_,
             QStringLiteral("文件名称不能为空,也不能包含:\n  . \\ / : * ? \" < > |"));
    QCOMPARE(tr->firmwareWillClearProgram, QStringLiteral("[固件更新] 将会清空PLC的程序!"));
}

QTEST_GUILESS_MAIN(tst_TrQm)
#include "tst_trqm.moc"
