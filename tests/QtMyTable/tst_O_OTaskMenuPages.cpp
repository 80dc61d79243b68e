/*
 * Checks the values of a settings menu together with the page models that show and edit them.
 * Except for defaultSection, which needs the menu alone, the tests build a fresh MenuPages and
 * drive a page the way an editor would: layerChanged for a picked list entry, setItemText followed
 * by textChanged for typed text. The outcome is read in the page's row, in the menu's value, or in
 * both, and the data-driven tests reach the value through a Probe kept in the data row. Further
 * tests follow the same values into the text section, back from its lines, and into the words of
 * the image string.
 */
#include "O_OTaskMenu.h"
#include "O_OTaskMenuModel.h"

#include <QSignalSpy>
#include <QTest>
#include <QVersionNumber>

#include <functional>
#include <memory>

using Menu = O_OTaskMenu;
using Probe = std::function<QVariant(const O_OTaskMenu&)>;
// Makes a std::function usable as a test data column. Each data row can then bring its own way of
// reading one stored value, so a single test body covers members of different types.
Q_DECLARE_METATYPE(Probe)

namespace {

// The five pages on one menu, registered as the settings view does.
struct MenuPages
{
    // Declared before the pages, so it is destroyed after them: the pages are handed a pointer to
    // this menu and must not outlive it.
    O_OTaskMenu menu;
    // Indexed by the menu's page numbers, the same numbers Menu::pageTitle takes.
    std::unique_ptr<O_OTaskMenuModel> pages[Menu::PageCount];

    MenuPages()
    {
        for (int p = 0; p < Menu::PageCount; ++p) {
            pages[p].reset(new O_OTaskMenuModel);
            // The object name decides which page the model becomes, so both the name and the menu
            // have to be set before setTaskMenuModel builds the rows. A name that is no page title
            // gives a model without rows, as the stray model in pagesRegisterAndBuild shows.
            pages[p]->setObjectName(Menu::pageTitle(p));
            pages[p]->setMenu(&menu);
            pages[p]->setTaskMenuModel();
        }
    }
    O_OTaskMenuModel* page(int p) { return pages[p].get(); }
};

// Column 0 holds a row's label and column 1 its value, which is why the value is the default.
QString cell(O_OTaskMenuModel* page, int row, int column = 1)
{
    return page->data(row, column, Qt::DisplayRole).toString();
}

} // namespace

// The settings menu's five pages: rows, edits into the values, the numbering,
// and the section of the program file they write and read.
class tst_O_OTaskMenuPages : public QObject
{
    Q_OBJECT

private slots:
    void pagesRegisterAndBuild();
    void runStopRowsFollowTheNumbering();
    void comboPicks_data();
    void comboPicks();
    void textEdits_data();
    void textEdits();
    void everyEditChangesTheProgram();
    void defaultSection_data();
    void defaultSection();
    void pagesWriteWhatTheValuesWrite();
    void fileLines_data();
    void fileLines();
    void baudRateTheListLacks();
    void imageWordsOfPageEdits();
};

// After construction the menu's own page pointers must lead to the fixture's models, and the row
// counts pin the layout that the row numbers in the other tests rely on.
void tst_O_OTaskMenuPages::pagesRegisterAndBuild()
{
    MenuPages m;
    QCOMPARE(m.menu.pageRunStop, m.page(Menu::RunStopPage));
    QCOMPARE(m.menu.pageSystem, m.page(Menu::SystemPage));
    QCOMPARE(m.menu.pageCommunication, m.page(Menu::CommunicationPage));
    QCOMPARE(m.menu.pageAnalog, m.page(Menu::AnalogPage));
    QCOMPARE(m.menu.pagePulse, m.page(Menu::PulsePage));
    // In page order. 65 is one row for each of the tasks 00 to 64. 38 is four axis blocks of 8
    // rows, which fill rows 0 to 31, and then 6 coder rows starting with the Coder1 header at row
    // 32.
    const int rows[] = {65, 2, 14, 5, 38};
    for (int p = 0; p < Menu::PageCount; ++p)
        QCOMPARE(m.page(p)->rowCount(), rows[p]);
    QCOMPARE(cell(m.page(Menu::RunStopPage), 64, 0), QStringLiteral("Task:64"));
    QCOMPARE(cell(m.page(Menu::CommunicationPage), 8, 0), QStringLiteral("----485-A2下载----"));
    QCOMPARE(cell(m.page(Menu::PulsePage), 32, 0), QStringLiteral("----Coder1----"));
    // The placeholder is replaced by the value at once.
    QCOMPARE(cell(m.page(Menu::PulsePage), 2), QStringLiteral("03200"));
    // A 0 in a Qt input mask admits a digit, so the mask accepts the same shape as the stored
    // conversion text, for example 11-22/3333-4444.
    QCOMPARE(m.page(Menu::AnalogPage)->data(3, 1, O_OTableBaseModel::InputMask).toString(),
             QStringLiteral("00-00/0000-0000"));
    O_OTaskMenuModel stray;
    stray.setMenu(&m.menu);
    stray.setObjectName(QStringLiteral("no page"));
    stray.setTaskMenuModel();
    QCOMPARE(stray.rowCount(), 0);
}

// A change of numbering resizes the run/stop page and also moves entries, because the tasks behind
// the ordinary ones have other numbers in the longer numbering.
void tst_O_OTaskMenuPages::runStopRowsFollowTheNumbering()
{
    MenuPages m;
    m.menu.setTaskType(23);
    O_OTaskMenuModel* page = m.page(Menu::RunStopPage);
    QCOMPARE(page->rowCount(), 21);
    QCOMPARE(cell(page, 20, 0), QStringLiteral("Task:20"));
    // Rows 18 and 20 are set under the short numbering and are expected at 60 and 64 under the
    // long one. Task 3 has the same number in both and must stay where it is, and entry 18, now a
    // different task, must be back at 0.
    page->layerChanged(18, 1);
    page->layerChanged(20, 1);
    page->layerChanged(3, 1);
    m.menu.setTaskType(67);
    QCOMPARE(page->rowCount(), 65);
    QCOMPARE(m.menu.taskDefault.at(60), ushort(1));
    QCOMPARE(m.menu.taskDefault.at(64), ushort(1));
    QCOMPARE(m.menu.taskDefault.at(3), ushort(1));
    QCOMPARE(m.menu.taskDefault.at(18), ushort(0));
    // The page shows the moved entries although the test asks for no refresh: setTaskType has to
    // bring the rows along with the values.
    QCOMPARE(page->getItemComboBoxCurrentIndex(60), 1);
    QCOMPARE(page->getItemComboBoxCurrentIndex(18), 0);
}

// Each row names a page, a row on it and the list index picked there, then the value expected in
// the menu. Some values are the index itself, others are looked up from it, so an index and its
// expected value may differ.
void tst_O_OTaskMenuPages::comboPicks_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("index");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QVariant>("expected");

    // The language is stored as a code and not as the list index: index 1 gives 31 and index 0
    // gives 25.
    QTest::newRow("English") << int(Menu::SystemPage) << 0 << 1 << Probe([](const Menu& m) { return m.language; })
                             << QVariant(31);
    QTest::newRow("中文") << int(Menu::SystemPage) << 0 << 0 << Probe([](const Menu& m) { return m.language; })
                        << QVariant(25);
    QTest::newRow("16Code on port 2") << int(Menu::CommunicationPage) << 9 << 1
                                      << Probe([](const Menu& m) { return m.writeCmd2; }) << QVariant(1);
    // The port holds the rate itself, so index 3 must arrive as 9600.
    QTest::newRow("9600 on port 1") << int(Menu::CommunicationPage) << 2 << 3
                                    << Probe([](const Menu& m) { return m.serialPort1.baudRate(); }) << QVariant(9600);
    // Packs two settings into one number, so that a single comparison covers both. Even parity is
    // 2 in QSerialPort and two stop bits are 2, which gives 2 * 10 + 2 = 22.
    QTest::newRow("8E2 on port 2") << int(Menu::CommunicationPage) << 11 << 8
                                   << Probe([](const Menu& m) { return int(m.serialPort2.parity()) * 10 + m.serialPort2.stopBits(); })
                                   << QVariant(int(QSerialPort::EvenParity) * 10 + 2);
    QTest::newRow("touch screen Open") << int(Menu::CommunicationPage) << 5 << 1
                                       << Probe([](const Menu& m) { return m.touchScreenMode; }) << QVariant(true);
    QTest::newRow("KV-Net 4G") << int(Menu::CommunicationPage) << 7 << 2
                               << Probe([](const Menu& m) { return m.remoteLink; }) << QVariant(2);
    QTest::newRow("R03 on display 2") << int(Menu::AnalogPage) << 2 << 8
                                      << Probe([](const Menu& m) { return m.tempDisplayInSrc2; }) << QVariant(8);
    QTest::newRow("2level") << int(Menu::AnalogPage) << 0 << 2 << Probe([](const Menu& m) { return m.inputFilter; })
                            << QVariant(2);
    // An axis block has 8 rows, so a pulse row is axis * 8 + offset. Row 17 is 2 * 8 + 1, the unit
    // of axis 2, and row 29 below is 3 * 8 + 5, the homing of axis 3.
    QTest::newRow("axis Z turns") << int(Menu::PulsePage) << 17 << 1
                                  << Probe([](const Menu& m) { return m.pulseSettings.at(2).unit; }) << QVariant(1);
    QTest::newRow("axis W reverse homing") << int(Menu::PulsePage) << 29 << 2
                                           << Probe([](const Menu& m) { return m.pulseSettings.at(3).powerOnHoming; })
                                           << QVariant(2);
    QTest::newRow("axis X probe X11") << int(Menu::PulsePage) << 6 << 11
                                      << Probe([](const Menu& m) { return m.pulseSettings.at(0).probeInput; })
                                      << QVariant(11);
    QTest::newRow("task 7 runs") << int(Menu::RunStopPage) << 7 << 1
                                 << Probe([](const Menu& m) { return int(m.taskDefault.at(7)); }) << QVariant(1);
}

// The pick must reach the menu's value and also stay selected in the row, so that what is shown
// and what is stored cannot drift apart.
void tst_O_OTaskMenuPages::comboPicks()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(int, index);
    QFETCH(Probe, probe);
    QFETCH(QVariant, expected);
    MenuPages m;
    m.page(page)->layerChanged(row, index);
    QCOMPARE(probe(m.menu), expected);
    QCOMPARE(m.page(page)->getItemComboBoxCurrentIndex(row), index);
}

// The typed text is brought into the field's range and padded to its width, and that result is
// expected both in the cell and in the value. Out-of-range input is corrected to the nearest limit
// instead of being refused.
void tst_O_OTaskMenuPages::textEdits_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QVariant>("expected");

    auto address = Probe([](const Menu& m) { return m.deviceAddress1; });
    auto interval = Probe([](const Menu& m) { return m.activeInterval1; });
    QTest::newRow("address 150 shows 99") << int(Menu::CommunicationPage) << 4 << "150" << "99" << address
                                          << QVariant(99u);
    QTest::newRow("address 7 shows 07") << int(Menu::CommunicationPage) << 4 << "7" << "07" << address << QVariant(7u);
    // One range for what is shown and what is stored.
    QTest::newRow("interval 1 shows 0002") << int(Menu::CommunicationPage) << 6 << "1" << "0002" << interval
                                           << QVariant(2u);
    // Row 13 is the interval of the second port, whose block starts at row 8. Text that is no
    // number does not keep the previous value but becomes the lower limit.
    QTest::newRow("interval text reads as the minimum") << int(Menu::CommunicationPage) << 13 << "abc" << "0002"
                                                         << Probe([](const Menu& m) { return m.activeInterval2; })
                                                         << QVariant(2u);
    QTest::newRow("backlight 120") << int(Menu::SystemPage) << 1 << "120" << "99"
                                   << Probe([](const Menu& m) { return m.backlightMinutes; }) << QVariant(99);
    // Three digits and two decimals are kept. The third decimal is dropped, so 12.345 becomes
    // 012.34. The value is stored as this padded text and not as a number.
    QTest::newRow("lap 12.345") << int(Menu::PulsePage) << 3 << "12.345" << "012.34"
                                << Probe([](const Menu& m) { return m.pulseSettings.at(0).distancePerLap; })
                                << QVariant(QStringLiteral("012.34"));
    // Row 10 is 1 * 8 + 2, the subdivision of axis 1. Text that is no number gives 00400 here.
    QTest::newRow("subdivision text") << int(Menu::PulsePage) << 10 << "x" << "00400"
                                      << Probe([](const Menu& m) { return m.pulseSettings.at(1).subdivision; })
                                      << QVariant(QStringLiteral("00400"));
    QTest::newRow("acceleration 2500") << int(Menu::PulsePage) << 28 << "2500" << "2000"
                                       << Probe([](const Menu& m) { return m.pulseSettings.at(3).accelerationTime; })
                                       << QVariant(QStringLiteral("2000"));
    QTest::newRow("coder 2 length") << int(Menu::PulsePage) << 37 << "12.5" << "0012.50"
                                    << Probe([](const Menu& m) { return m.coder2Length; })
                                    << QVariant(QStringLiteral("0012.50"));
    QTest::newRow("conversion as typed") << int(Menu::AnalogPage) << 4 << "11-22/3333-4444" << "11-22/3333-4444"
                                         << Probe([](const Menu& m) { return m.analogConversion1; })
                                         << QVariant(QStringLiteral("11-22/3333-4444"));
}

// The text is placed in the cell first, because textChanged is given only the row and column and
// reads the typed text from there.
void tst_O_OTaskMenuPages::textEdits()
{
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(Probe, probe);
    QFETCH(QVariant, expected);
    MenuPages m;
    m.page(page)->setItemText(row, 1, typed);
    m.page(page)->textChanged(row, 1);
    QCOMPARE(cell(m.page(page), row), shown);
    QCOMPARE(probe(m.menu), expected);
    // Writing the row again from the stored value must give the same text. This would fail if
    // textChanged and menuToModel used different ranges or padding.
    m.page(page)->menuToModel();
    QCOMPARE(cell(m.page(page), row), shown);
}

void tst_O_OTaskMenuPages::everyEditChangesTheProgram()
{
    MenuPages m;
    // Attached after the pages are built, so signals sent while building do not count. Each of the
    // three calls must give exactly one signal, the two on the header rows 0 and 8 included.
    QSignalSpy changed(&m.menu, &O_OTaskMenu::changed);
    m.page(Menu::CommunicationPage)->textChanged(0, 1);   // a header row
    m.page(Menu::CommunicationPage)->layerChanged(8, 0);
    m.page(Menu::SystemPage)->layerChanged(0, 1);
    QCOMPARE(changed.size(), 3);
}

// The count is one line per page row plus one title per page. Under numbering 67 that is 65 + 2 +
// 14 + 5 + 38 = 124 rows and 5 titles, together 129. Numbering 23 has 21 run/stop rows instead of
// 65, which is 44 fewer, and so 85.
void tst_O_OTaskMenuPages::defaultSection_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("lines");
    QTest::newRow("67") << 67 << 129;
    QTest::newRow("23") << 23 << 85;
}

void tst_O_OTaskMenuPages::defaultSection()
{
    QFETCH(int, numbering);
    QFETCH(int, lines);
    O_OTaskMenu menu;
    menu.setTaskType(numbering);
    const QString section = menu.menuToFile();
    QVERIFY(section.endsWith(QLatin1Char('\n')));
    const QStringList all = section.split(QLatin1Char('\n'));
    // The text ends with a line break, so split leaves an empty last element. It is not counted
    // here, and the last real line is found at size() - 2 below.
    QCOMPARE(all.size() - 1, lines);
    QCOMPARE(all.at(0), QStringLiteral("Task Run Or Stop by default"));
    QCOMPARE(all.at(1), QStringLiteral("\tTask:00\tStop"));
    const int system = all.indexOf(QStringLiteral("System Settings"));
    QCOMPARE(all.at(system + 1), QStringLiteral("\tDisplay Language:\t中文"));
    QCOMPARE(all.at(system + 2), QStringLiteral("\tBacklight Time min:\t00"));
    QVERIFY(all.contains(QStringLiteral("\tBaud rate:\t115200")));
    QVERIFY(all.contains(QStringLiteral("\tInput Filter:\t3level")));
    QCOMPARE(all.at(all.size() - 2), QStringLiteral("\tDist Len:\t0100.00"));
}

// The same section can be written by a page and by the menu, and the two texts must agree for each
// page, after edits as well as for untouched values.
void tst_O_OTaskMenuPages::pagesWriteWhatTheValuesWrite()
{
    MenuPages m;
    m.page(Menu::CommunicationPage)->layerChanged(10, 4);
    m.page(Menu::PulsePage)->layerChanged(9, 2);
    m.page(Menu::RunStopPage)->layerChanged(2, 1);
    // This value is set past its page, so refreshPages has to carry it into the System page's row
    // before the texts are compared.
    m.menu.language = 31;
    m.menu.refreshPages();
    for (int p = 0; p < Menu::PageCount; ++p)
        QCOMPARE(m.page(p)->menuToFile(), m.menu.pageToFile(p));
}

// The last column is the number of lines reported as problems. A number outside its range is
// corrected without a report, while a list entry or format that is not known is reported and
// leaves the old value in place.
void tst_O_OTaskMenuPages::fileLines_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("problems");

    // Both ports use the same labels, such as Baud rate, so the header line above decides which
    // port an entry belongs to. Without a header the entry sets nothing, as the second row shows
    // with the address staying at 1.
    const QString a1 = QStringLiteral("\t----485-A1----\t------------------------------------");
    QTest::newRow("address 150 stores 99")
            << int(Menu::CommunicationPage) << QStringList {a1, "\tDevice address:\t150"}
            << Probe([](const Menu& m) { return m.deviceAddress1; }) << QVariant(99u) << 0;
    QTest::newRow("no 485-A1 line sets nothing")
            << int(Menu::CommunicationPage) << QStringList {"\tDevice address:\t42"}
            << Probe([](const Menu& m) { return m.deviceAddress1; }) << QVariant(1u) << 0;
    QTest::newRow("interval 0 reads as 2")
            << int(Menu::CommunicationPage) << QStringList {a1, "\tActive Interval ms:\t0"}
            << Probe([](const Menu& m) { return m.activeInterval1; }) << QVariant(2u) << 0;
    QTest::newRow("baud 14400 is reported and kept")
            << int(Menu::CommunicationPage) << QStringList {a1, "\tBaud rate:\t14400"}
            << Probe([](const Menu& m) { return m.serialPort1.baudRate(); }) << QVariant(115200) << 1;
    // The rates are checked against the list of the port whose header came last, here port 2, and
    // the port keeps its 115200.
    QTest::newRow("baud 460800 is not on port 2's list")
            << int(Menu::CommunicationPage)
            << QStringList {a1, "\t----485-A2下载----\t---", "\tBaud rate:\t460800"}
            << Probe([](const Menu& m) { return m.serialPort2.baudRate(); }) << QVariant(115200) << 1;
    QTest::newRow("format 7E2 on port 2")
            << int(Menu::CommunicationPage) << QStringList {a1, "\t----485-A2下载----\t---", "\tData format:\t7E2"}
            << Probe([](const Menu& m) { return int(m.serialPort2.dataBits()); }) << QVariant(7) << 0;
    QTest::newRow("format 7N1 is reported and kept")
            << int(Menu::CommunicationPage) << QStringList {a1, "\tData format:\t7N1"}
            << Probe([](const Menu& m) { return int(m.serialPort1.dataBits()); }) << QVariant(8) << 1;
    QTest::newRow("probe X07")
            << int(Menu::PulsePage) << QStringList {"\t----Ypulse----\t---", "\tprobe interface:\tX07"}
            << Probe([](const Menu& m) { return m.pulseSettings.at(1).probeInput; }) << QVariant(7) << 0;
    // The blanks around the header must not hide it. 12345.678 lies above the range and is stored
    // as the upper limit 9999.99 with no problem reported.
    QTest::newRow("coder 2 length")
            << int(Menu::PulsePage) << QStringList {"  \t----Coder2----\t---  ", "\tDist Len:\t12345.678"}
            << Probe([](const Menu& m) { return m.coder2Length; }) << QVariant(QStringLiteral("9999.99")) << 0;
    // The level is read as a number and limited, so 9 becomes 5 and nothing is reported.
    QTest::newRow("input filter 9level stores 5")
            << int(Menu::AnalogPage) << QStringList {"\tInput Filter:\t9level"}
            << Probe([](const Menu& m) { return m.inputFilter; }) << QVariant(5) << 0;
    // The conversion text is taken whole or not at all: with the second dash gone, the default
    // stays and the line is reported.
    QTest::newRow("conversion with one dash is kept")
            << int(Menu::AnalogPage) << QStringList {"\tAnalog ConversionCH0:\t12-34/5678"}
            << Probe([](const Menu& m) { return m.analogConversion0; })
            << QVariant(QStringLiteral("00-00/0000-0000")) << 1;
    // The test body starts the displays at 3 and 9. Close sets display 2 to 0 and display 1 keeps
    // 3, so the probe gives 3 * 100 + 0 = 300. An ignored line would give 309.
    QTest::newRow("display 2 Close, display 1 kept")
            << int(Menu::AnalogPage) << QStringList {"\tTemperature display 2:\tClose"}
            << Probe([](const Menu& m) { return m.tempDisplayInSrc1 * 100 + m.tempDisplayInSrc2; }) << QVariant(300)
            << 0;
    QTest::newRow("unknown display keeps its source")
            << int(Menu::AnalogPage) << QStringList {"\tTemperature display 1:\tPT100"}
            << Probe([](const Menu& m) { return m.tempDisplayInSrc1; }) << QVariant(3) << 1;
    // Run counts as 1. Task 0 adds 1 and task 2 adds 2, so 3 is reached only if both were read as
    // Run.
    QTest::newRow("21 run/stop lines by position")
            << int(Menu::RunStopPage) << QStringList {"\tTask:00\tRun", "\tTask:01\tStop", "\tTask:02\tRun"}
            << Probe([](const Menu& m) { return int(m.taskDefault.at(0) + m.taskDefault.at(2) * 2); }) << QVariant(3)
            << 0;
}

void tst_O_OTaskMenuPages::fileLines()
{
    QFETCH(int, page);
    QFETCH(QStringList, lines);
    QFETCH(Probe, probe);
    QFETCH(QVariant, expected);
    QFETCH(int, problems);
    MenuPages m;
    // Known starting sources, so that a display left alone can be told from one the line has set.
    m.menu.tempDisplayInSrc1 = 3;
    m.menu.tempDisplayInSrc2 = 9;
    QStringList reported;
    QList<QString> list = lines;
    // The page title selects the section. The call must return true for the rows with problems
    // too: a bad line shows up only in the reported list and does not make the section fail.
    QVERIFY(m.menu.fileToMenu(Menu::pageTitle(page), list, &reported));
    QCOMPARE(probe(m.menu), expected);
    QCOMPARE(reported.size(), problems);
}

// A rate that the list lacks can still be held by the port. Refreshing the page then leaves the
// last pick, 9600, in the row and must not write it back over the port's 14400.
void tst_O_OTaskMenuPages::baudRateTheListLacks()
{
    MenuPages m;
    O_OTaskMenuModel* page = m.page(Menu::CommunicationPage);
    page->layerChanged(2, 3);   // 9600
    m.menu.serialPort1.setBaudRate(14400);
    page->menuToModel();
    QCOMPARE(page->getItemComboBoxCurrentString(2), QStringLiteral("9600"));
    QCOMPARE(m.menu.serialPort1.baudRate(), 14400);
}

// The image is a string of hex digits with four characters per word, so each check cuts out one
// word. The settings words are shifted by LargeShift, the run/stop words at the end of the test
// are not.
void tst_O_OTaskMenuPages::imageWordsOfPageEdits()
{
    MenuPages m;
    m.page(Menu::SystemPage)->layerChanged(0, 1);
    m.page(Menu::CommunicationPage)->layerChanged(2, 10);
    m.page(Menu::CommunicationPage)->setItemText(6, 1, "1");
    m.page(Menu::CommunicationPage)->textChanged(6, 1);
    m.page(Menu::PulsePage)->setItemText(12, 1, "1999");
    m.page(Menu::PulsePage)->textChanged(12, 1);
    m.page(Menu::RunStopPage)->layerChanged(64, 1);
    const QString image = m.menu.menuToStm32(67, QVersionNumber(5, 4));
    const int s = O_OTaskMenu::LargeShift;
    // The language goes out as the list index 1, although the menu holds it as 31.
    QCOMPARE(image.mid(192 + s, 4), QStringLiteral("0001"));
    // The baud rate goes out as its list index too: 10 is 000A. The interval below was typed as 1
    // and raised to 2 before it was encoded.
    QCOMPARE(image.mid(2080 + s + 4, 4), QStringLiteral("000A"));
    QCOMPARE(image.mid(2080 + s + 20, 4), QStringLiteral("0002"));
    // Axis Y, acceleration in hundreds.
    QCOMPARE(image.mid(2592 + s + 60 + 44, 4), QStringLiteral("0013"));
    // The run/stop words start at character 32 with one word per task, so task 64 is at 32 + 64 *
    // 4 = 288.
    QCOMPARE(image.mid(32 + 64 * 4, 4), QStringLiteral("0001"));
}

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(tst_O_OTaskMenuPages)
#include "tst_O_OTaskMenuPages.moc"
