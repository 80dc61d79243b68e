/*
 * Checks that a program saved with the Chinese word table reads back to the same state and the
 * same bytes, and that a wholly English file is refused. The tests share the one O_OPLC instance,
 * its task tables and its menu, so each sets up the parts it relies on. One test works in memory
 * through composeProgram, parse and applyReading, while others go through real files and the
 * document's saveFile and openFile, whose outcome comes back as signals. The translator has to be
 * installed before anything asks for the word table.
 */
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCProgramText.h"
#include "O_OPLCTableAll.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "TempDocuments.h"
#include "Tr.h"

#include <QSignalSpy>
#include <QTranslator>
#include <QTest>

namespace {

// A file that can't be opened gives an empty array, the same as an empty file. Without the Text
// flag no line ends are converted, so byte comparisons are exact.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates what was there. A short write counts as failure as well as a failed open.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Signals of the document come from its thread, maybe before a wait would
// start: poll, as QTRY_ does.
bool arrived(QSignalSpy& spy)
{
    // Returns at once if a signal is already recorded. Otherwise it keeps processing events for up
    // to 5000 ms and then gives false.
    return QTest::qWaitFor([&spy] { return !spy.isEmpty(); }, 5000);
}

// A value on every page of the menu that differs from its default.
void setEveryPage(O_OTaskMenu* menu)
{
    // Only the fields named here are touched, so the caller resets the menu first to have a known
    // state in the rest.
    menu->taskDefault[5] = 1;
    menu->taskDefault[64] = 1;
    menu->backlightMinutes = 5;
    menu->writeCmd1 = 1;
    menu->serialPort1.setBaudRate(QSerialPort::Baud9600);
    menu->serialPort1.setParity(QSerialPort::EvenParity);
    menu->deviceAddress1 = 7;
    menu->touchScreenMode = true;
    menu->activeInterval1 = 1000;
    menu->remoteLink = 1;
    menu->serialPort2.setBaudRate(QSerialPort::Baud19200);
    menu->serialPort2.setDataBits(QSerialPort::Data7);
    menu->serialPort2.setStopBits(QSerialPort::TwoStop);
    menu->deviceAddress2 = 3;
    menu->activeInterval2 = 2;
    menu->inputFilter = 2;
    menu->tempDisplayInSrc1 = 3;
    menu->tempDisplayInSrc2 = 8;
    menu->analogConversion0 = QStringLiteral("12-34/5678-9012");
    O_OTaskMenu::PulseSetting& x = menu->pulseSettings[0];
    x.unit = 1;
    // These numbers are text with leading zeros. A reader that went through a number would turn
    // "012.34" into 12.34 and fail the later comparison.
    x.subdivision = QStringLiteral("06400");
    x.distancePerLap = QStringLiteral("012.34");
    x.accelerationTime = QStringLiteral("0500");
    x.powerOnHoming = 1;
    x.probeInput = 7;
    x.homingSpeed = QStringLiteral("2000");
    // Values unlike those of entry 0, so settings read back into the wrong entry change the menu
    // text.
    menu->pulseSettings[3].unit = 2;
    menu->pulseSettings[3].powerOnHoming = 2;
    menu->pulseSettings[3].probeInput = 15;
    menu->coder1Type = QStringLiteral("0600");
    menu->coder1Length = QStringLiteral("0200.50");
}

} // namespace

// The program file under the Chinese UI: written with the Chinese words,
// read back to the same bytes, and an English file refused unchanged.
class tst_O_OPLCProgramFileChinese : public QObject
{
    Q_OBJECT
    TempDocuments m_home;
    // installTranslator doesn't take ownership, so the translator is a member and lives as long as
    // the tests run.
    QTranslator m_translator;

private slots:
    void initTestCase();
    void chineseRoundTrip();
    void englishFileIsRefused();
    // Qt Test calls this first and runs the slot of the same name once for each row it adds.
    void everyMenuPageWrittenAndReopened_data();
    void everyMenuPageWrittenAndReopened();
    void titlesFoundByTheirPaddedForm();

private:
    // Helpers stay outside the slots section, or Qt Test would try to treat them as tests.
    bool open(const QString& text);
    bool save(const QString& path);
};

void tst_O_OPLCProgramFileChinese::initTestCase()
{
    // Before the word table is made: it keeps the language of that moment.
    QVERIFY2(m_translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    QVERIFY(QCoreApplication::installTranslator(&m_translator));
    // Creates the word table now, under the translator, and stops the whole run early if it isn't
    // Chinese: a failure in initTestCase skips the test functions.
    QCOMPARE(Tr::instance()->task, QStringLiteral("程序"));
    O_OPLC::instance()->init();
}

void tst_O_OPLCProgramFileChinese::chineseRoundTrip()
{
    O_OPLC* page = O_OPLC::instance();
    O_OTaskTableModel* table = page->tableAll->tables.value(4);
    table->addCommand(QStringLiteral("输出 Y00 开"), QStringLiteral("笔记"));
    page->taskMenu->taskDefault[4] = 1;
    // The task type 67 goes into the text and has to come out of parse again below.
    const QString text = O_OPLCDevice::composeProgram(67, page->tableAll->tables, *page->taskMenu);
    QVERIFY(text.contains(QStringLiteral("\n程序\n程序:00      停止\n")));
    QVERIFY(text.contains(QStringLiteral("程序:04      启动\n")));
    // Task 60 has the bracketed word where tasks 00 and 04 have blanks.
    QVERIFY(text.contains(QStringLiteral("程序:60(扫描型)停止\n")));
    QVERIFY(text.contains(QStringLiteral("\n 总菜单 :\n")));

    const O_OPLCProgramText::Reading reading = O_OPLCProgramText::parse(text);
    QVERIFY2(reading.problems.isEmpty(), qPrintable(reading.problems.join('\n')));
    QCOMPARE(reading.taskType, 67);
    QCOMPARE(reading.tasks.value(4).first(), qMakePair(QStringLiteral("输出 Y00 开"), QStringLiteral("笔记")));

    // Clear what the reading must bring back, or values left from the setup could satisfy the
    // checks below.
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
    // The wrong language is reported as a single problem for the whole text, and no task is taken
    // from it.
    QCOMPARE(reading.problems.size(), 1);
    QVERIFY(reading.tasks.isEmpty());
}

bool tst_O_OPLCProgramFileChinese::open(const QString& text)
{
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    // The spy must exist before the call is queued, or the signal could be missed.
    QSignalSpy opened(doc, &O_OPLCDevice::opened);
    // As the file list does: queued to the document's thread.
    QMetaObject::invokeMethod(doc, [doc, text] { doc->openFile(text); }, Qt::QueuedConnection);
    // The first argument of the signal tells success. The && keeps first() from being called on an
    // empty spy after a timeout.
    return arrived(opened) && opened.first().first().toBool();
}

bool tst_O_OPLCProgramFileChinese::save(const QString& path)
{
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    QSignalSpy saved(doc, &O_OPLCDevice::saved);
    doc->saveFile(path);
    return arrived(saved) && saved.first().first().toBool();
}

void tst_O_OPLCProgramFileChinese::everyMenuPageWrittenAndReopened_data()
{
    QTest::addColumn<bool>("englishTitles");
    QTest::addColumn<bool>("bareTitles");
    // At most one flag is set per row: both rewrites start from the first save and write to the
    // same path, so the second would replace the first.
    QTest::newRow("as written under the Chinese UI") << false << false;
    // Files saved under the Chinese UI before the titles were translated.
    QTest::newRow("with the English title and page titles") << true << false;
    // Files this program wrote with the page titles and the menu heading
    // bare: the run/stop page is read (task 5 stays Run), and the next save
    // writes them padded.
    QTest::newRow("with page titles and menu heading bare") << false << true;
}

void tst_O_OPLCProgramFileChinese::everyMenuPageWrittenAndReopened()
{
    QFETCH(bool, englishTitles);
    QFETCH(bool, bareTitles);
    O_OPLC* page = O_OPLC::instance();
    O_OTaskMenu* menu = page->taskMenu;
    O_OTaskTableModel* table = page->tableAll->tables.value(7);
    table->initRow();
    table->addCommand(QStringLiteral("输出 Y01 开"), QStringLiteral("备注一"));
    menu->setTaskType(67);
    menu->resetToDefaults();
    setEveryPage(menu);
    // The expected menu, taken before any file is involved.
    const QString menuText = menu->menuToFile();

    const QString path = m_home.documents() + QStringLiteral("/中文.txt");
    QVERIFY(save(path));
    const QByteArray written = readBytes(path);
    const QString text = QString::fromUtf8(written);
    // The two lists are paired by index in the replacement below, so their order must match.
    const QStringList titles{QStringLiteral("程序默认启停"), QStringLiteral("系统设置"), QStringLiteral("通信设置"),
                             QStringLiteral("模拟量&温度设置"), QStringLiteral("脉冲输出设置")};
    const QStringList english{QStringLiteral("Task Run Or Stop by default"), QStringLiteral("System Settings"),
                              QStringLiteral("Communication Settings"), QStringLiteral("Analog & temperature setting"),
                              QStringLiteral("Pulse output setting")};
    QVERIFY2(text.startsWith(QStringLiteral("简易PLC一体机编程\n程序\n")), qPrintable(text.left(60)));
    // The blanks around the title are part of the search, so a bare title fails here.
    for (const QString& title : titles)
        QVERIFY2(text.contains(QStringLiteral("\n ") + title + QStringLiteral(" \n")), qPrintable(title));
    for (const QString& title : english)
        QVERIFY2(!text.contains(title), qPrintable(title));

    if (englishTitles) {
        QString old = text;
        old.replace(QStringLiteral("简易PLC一体机编程"), QStringLiteral("Simple PLC All-in-one Machine Programming"));
        // For example "\n 系统设置 \n" becomes "\nSystem Settings\n". The task words and the menu
        // heading stay Chinese, which is how this file differs from the refused English one.
        for (int i = 0; i < titles.size(); ++i)
            old.replace(QStringLiteral("\n ") + titles.at(i) + QStringLiteral(" \n"),
                        QLatin1Char('\n') + english.at(i) + QLatin1Char('\n'));
        QVERIFY(writeBytes(path, old.toUtf8()));
    }
    if (bareTitles) {
        QString bare = text;
        for (const QString& title : titles)
            bare.replace(QStringLiteral("\n ") + title + QStringLiteral(" \n"),
                         QLatin1Char('\n') + title + QLatin1Char('\n'));
        bare.replace(QStringLiteral("\n 总菜单 :\n"), QStringLiteral("\n总菜单:\n"));
        // Proves the replacement took place; otherwise this row would only repeat the padded form.
        QVERIFY(bare.contains(QStringLiteral("\n程序默认启停\n")));
        QVERIFY(writeBytes(path, bare.toUtf8()));
        // Parsed directly as well, because opening gives only a yes or no, while the reading shows
        // whether all five pages were found and nothing was lost.
        const O_OPLCProgramText::Reading reading = O_OPLCProgramText::parse(bare);
        QVERIFY2(reading.problems.isEmpty(), qPrintable(reading.problems.join('\n')));
        QVERIFY(!reading.lossy);
        QCOMPARE(reading.menuPages.size(), titles.size());
    }

    // Everything back to its defaults, then the file opened again.
    table->initRow();
    menu->resetToDefaults();
    // Shows that the reset really changed the menu, so the equality after opening must come from
    // the file.
    QVERIFY(menu->menuToFile() != menuText);
    QVERIFY(open(QString::fromUtf8(readBytes(path))));
    QCOMPARE(menu->menuToFile(), menuText);
    // Single values too: comparing menu texts can't reveal a value that menuToFile leaves out both
    // times.
    QCOMPARE(menu->taskDefault.at(5), ushort(1));
    QCOMPARE(menu->taskDefault.at(64), ushort(1));
    QCOMPARE(menu->pulseSettings.at(0).distancePerLap, QStringLiteral("012.34"));
    QCOMPARE(menu->pulseSettings.at(3).probeInput, 15);
    QCOMPARE(menu->analogConversion0, QStringLiteral("12-34/5678-9012"));
    QCOMPARE(menu->deviceAddress2, 3u);
    QCOMPARE(table->data(table->index(0, 2)).toString(), QStringLiteral("备注一"));

    // A second save gives the bytes of the first.
    const QString again = m_home.documents() + QStringLiteral("/中文2.txt");
    // In the rows with a rewritten file this also shows that the older titles are saved again in
    // the padded Chinese form.
    QVERIFY(save(again));
    QCOMPARE(readBytes(again), written);
}

// A reader of the family's file form, written here apart from the program's
// own: it looks for the line that starts with the translated heading, blanks
// included, and reads a task's run/stop word on the line of the run/stop
// page that starts with TAB and the task's name. Files go between users of
// these controllers: a save under the Chinese UI must read there as here.
void tst_O_OPLCProgramFileChinese::titlesFoundByTheirPaddedForm()
{
    O_OPLC* page = O_OPLC::instance();
    O_OTaskMenu* menu = page->taskMenu;
    menu->setTaskType(67);
    menu->resetToDefaults();
    // Task 0 differs from its default and task 1 doesn't, so both run/stop words can be checked
    // below.
    menu->taskDefault[0] = 1;
    const QString path = m_home.documents() + QStringLiteral("/标题.txt");
    QVERIFY(save(path));
    const QStringList lines = QString::fromUtf8(readBytes(path)).split(QLatin1Char('\n'));

    // Gives the index of the first match at or after from, or -1.
    const auto lineStartingWith = [&lines](const QString& start, int from = 0) {
        for (int i = from; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(start))
                return i;
        }
        return -1;
    };
    const int menuLine = lineStartingWith(QStringLiteral(" 总菜单 :"));
    QVERIFY2(menuLine > 0, "no line starts with \" 总菜单 :\"");
    // The search begins at the menu heading, so each page title must come after it; a missing one
    // gives -1 and fails the same comparison.
    for (const QString& title : {QStringLiteral(" 程序默认启停 "), QStringLiteral(" 系统设置 "),
                                 QStringLiteral(" 模拟量&温度设置 "), QStringLiteral(" 通信设置 "),
                                 QStringLiteral(" 脉冲输出设置 ")})
        QVERIFY2(lineStartingWith(title, menuLine) > menuLine, qPrintable("no page \"" + title + "\""));

    const int runStop = lineStartingWith(QStringLiteral(" 程序默认启停 "));
    // The TAB tells this line from the task's own heading earlier in the file, which starts with
    // "程序:00" directly. Task 0 must follow the page title at once, and its word is what stands
    // after the last TAB.
    const int task0 = lineStartingWith(QStringLiteral("\t程序:00"), runStop);
    QVERIFY(task0 == runStop + 1);
    QCOMPARE(lines.at(task0).split(QLatin1Char('\t')).last(), QStringLiteral("启动"));
    const int task1 = lineStartingWith(QStringLiteral("\t程序:01"), runStop);
    QCOMPARE(lines.at(task1).split(QLatin1Char('\t')).last(), QStringLiteral("停止"));
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(tst_O_OPLCProgramFileChinese)
#include "tst_O_OPLCProgramFileChinese.moc"
