#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCProgramText.h"
#include "O_OPLCTableAll.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "TempDocuments.h"
#include "Tr.h"

#include <QTranslator>
#include <QtTest>

// The program file under the Chinese UI: written with the Chinese words,
// read back to the same bytes, and an English file refused unchanged.
class tst_O_OPLCProgramFileChinese : public QObject
{
    Q_OBJECT
    TempDocuments m_home;
    QTranslator m_translator;

private slots:
    void initTestCase();
    void chineseRoundTrip();
    void englishFileIsRefused();
};

void tst_O_OPLCProgramFileChinese::initTestCase()
{
    // Before the word table is made: it keeps the language of that moment.
    QVERIFY2(m_translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    QVERIFY(QCoreApplication::installTranslator(&m_translator));
    QCOMPARE(Tr::instance()->task, QStringLiteral("程序"));
    O_OPLC::instance()->init();
}

void tst_O_OPLCProgramFileChinese::chineseRoundTrip()
{
    O_OPLC* page = O_OPLC::instance();
    O_OTaskTableModel* table = page->tableAll->tables.value(4);
    table->addCommand(QStringLiteral("输出 Y00 开"), QStringLiteral("笔记"));
    page->taskMenu->taskDefault[4] = 1;
    const QString text = O_OPLCDevice::composeProgram(67, page->tableAll->tables, *page->taskMenu);
    QVERIFY(text.contains(QStringLiteral("\n程序\n程序:00      停止\n")));
    QVERIFY(text.contains(QStringLiteral("程序:04      启动\n")));
    QVERIFY(text.contains(QStringLiteral("程序:60(扫描型)停止\n")));
    QVERIFY(text.contains(QStringLiteral("\n总菜单:\n")));

    const O_OPLCProgramText::Reading reading = O_OPLCProgramText::parse(text);
    QVERIFY2(reading.problems.isEmpty(), qPrintable(reading.problems.join('\n')));
    QCOMPARE(reading.taskType, 67);
    QCOMPARE(reading.tasks.value(4).first(), qMakePair(QStringLiteral("输出 Y00 开"), QStringLiteral("笔记")));

    table->initRow();
    page->taskMenu->taskDefault[4] = 0;
    O_OPLCDevice::applyReading(reading, page->tableAll->tables, page->taskMenu);
    QCOMPARE(page->taskMenu->taskDefault.at(4), ushort(1));
    QCOMPARE(O_OPLCDevice::composeProgram(67, page->tableAll->tables, *page->taskMenu), text);
}

void tst_O_OPLCProgramFileChinese::englishFileIsRefused()
{
    const QString english = QStringLiteral("Simple PLC All-in-one Machine Programming\nTask\nTask:00      Stop\n"
                                           "0\tEND\tEND----------------\t\nTotal Menu:\n");
    const O_OPLCProgramText::Reading reading = O_OPLCProgramText::parse(english);
    QVERIFY(reading.otherLanguage);
    QCOMPARE(reading.problems.size(), 1);
    QVERIFY(reading.tasks.isEmpty());
}

QTEST_MAIN(tst_O_OPLCProgramFileChinese)
#include "tst_O_OPLCProgramFileChinese.moc"
