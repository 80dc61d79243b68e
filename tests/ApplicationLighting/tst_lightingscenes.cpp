// Scene groups through the application's real start: the group window
// opened from the root, its file in a temporary working folder, groups sent
// over the real link to gateway simulators that dial in from their test-plan
// addresses; and the single-box editor's writes.

#include "EventWait.h"
#include "LightingGatewaySim.h"
#include "LightingRig.h"
#include "LightingItems.h"

#include "ElectricBoxText.h"
#include "O_ODeviceCreator.h"
#include "Lamp.h"
#include "MultipleChoice.h"
#include "MultipleScene.h"
#include "MultipleSceneWindow.h"
#include "O_OLineEdit2.h"
#include "O_OListViewOld.h"
#include "O_OTextLeftAuto.h"
#include "SingleScene.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QProcessEnvironment>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <unistd.h>

using namespace LightingRig;

namespace {

constexpr int waitMs = 20000;
// A module that stays silent fails each scene-group write after this in
// these tests; answered sends keep the real time-out, so that a busy
// machine does not turn a late answer into a resend.
constexpr int shortWriteTimeoutMs = 300;
constexpr int writeTimeoutMs = 2000;
// An editor's time row sends this long after the last key rather than the
// product's 2 s; a burst of keys here comes within one turn of the event
// loop, so it still restarts the timer at each key.
constexpr int timeSendDelayMs = 100;
const char* childDirVariable = "LIGHTING_SCENES_WRITER_DIR";

using Entry = MultipleSceneWindow::MultipleSceneData;

int be16(const QByteArray& bytes, int at)
{
    return (quint8(bytes.at(at)) << 8) | quint8(bytes.at(at + 1));
}

// The scene writes a module received, as hex PDUs without the address. A
// write whose answer came after its time-out is sent once more: the same
// frame right behind itself counts once (no two writes of a send repeat
// each other).
QStringList sceneWrites(const LightingGatewaySim& sim, int module)
{
    QStringList writes;
    for (const QByteArray& frame : sim.requestsFor(module)) {
        const int function = quint8(frame.at(1));
        if ((function != 0x10 && function != 0x06) || be16(frame, 2) < 30100)
            continue;
        const QString pdu = QString::fromLatin1(frame.mid(1).toHex().toUpper());
        if (writes.isEmpty() || writes.last() != pdu)
            writes << pdu;
    }
    return writes;
}

QString write10(int reg, const QString& hex)
{
    const int words = hex.size() / 4;
    return QStringLiteral("10%1%2%3%4")
        .arg(reg, 4, 16, QLatin1Char('0'))
        .arg(words, 4, 16, QLatin1Char('0'))
        .arg(words * 2, 2, 16, QLatin1Char('0'))
        .arg(hex)
        .toUpper();
}

QString write06(int reg, int value)
{
    return QStringLiteral("06%1%2").arg(reg, 4, 16, QLatin1Char('0')).arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// The gateway of the device that serves a box.
Gateway gatewayOf(int row, int column, const QString& box)
{
    return Gateway(row, column, deviceNameOf(row, column, box));
}

QList<bool> lampRow(std::initializer_list<int> on)
{
    QList<bool> row = QVector<bool>(12, false).toList();
    for (int i : on)
        row[i] = true;
    return row;
}

Entry workedGroup()
{
    Entry entry;
    entry.selection[0][3][1] = {QStringLiteral("1AL1")};
    entry.lampStates[2][1] = lampRow({0, 11});
    entry.lampStates[2][2] = lampRow({1});
    entry.lampStates[3][1] = lampRow({2, 3});
    entry.lampStates[3][2] = lampRow({});
    entry.times = {{QStringLiteral("07:30"), QStringLiteral("18:05")},
                   {QStringLiteral("99:99"), QStringLiteral("00:00")},
                   {QStringLiteral(":"), QStringLiteral("01:02")},
                   {QStringLiteral("05:00"), QStringLiteral("06:00")}};
    entry.sceneButton = 5;
    return entry;
}

bool writeFile(const QList<Entry>& table, const QString& path = MultipleSceneWindow::fileName)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && MultipleSceneWindow::writeTable(&file, table);
}

QList<Entry> readFile(QString* error)
{
    QFile file(MultipleSceneWindow::fileName);
    QList<Entry> table;
    if (!file.open(QIODevice::ReadOnly))
        *error = file.errorString();
    else
        MultipleSceneWindow::readTable(&file, &table, error);
    return table;
}

ElectricBoxText* label(MultipleChoice* choice, int row, int column, const QString& name)
{
    for (ElectricBoxText* l : qAsConst(choice->labels)) {
        if (l->row == row && l->column == column && l->text->text() == name)
            return l;
    }
    return nullptr;
}

ElectricBox* boxNamed(int row, int column, const QString& name)
{
    Device* device = app()->devices.value(row).value(column).value(name);
    for (ElectricBox* box : device ? device->boxes : QList<ElectricBox*>()) {
        if (box->title->text() == name)
            return box;
    }
    return nullptr;
}

// The box's editor shown, its time rows at the short send delay. The delay
// is taken when the editor is built, at its first showing, whichever case
// shows it first.
SingleScene* showEditor(ElectricBox* box)
{
    SingleScene* editor = box->sceneEditor;
    if (!editor->built)
        editor->timeSendDelayMs = timeSendDelayMs;
    editor->setVisible(true);
    return editor;
}

QPoint centreIn(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The child of quitDuringAWriteKeepsTheFileWhole: one save, then the process
// ends at once, as a quit does when it does not wait.
int writeAndExit(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QDir::setCurrent(QString::fromLocal8Bit(qgetenv(childDirVariable)));
    auto* window = new MultipleSceneWindow;
    window->waitForFileTasks();
    for (int i = 0; i < MultipleSceneWindow::entryCount; ++i)
        window->entries[i] = workedGroup();
    window->unsaved = true;
    window->save(false);
    ::_exit(0);
}

} // namespace

class tst_LightingScenes : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;
    MultipleSceneWindow* window = nullptr;
    QList<Entry> stored;
    // The worked group's rows share one gateway: nothing in it is a row's
    // own, and each row reads only the writes of its own send.
    std::unique_ptr<Gateway> framesGateway;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void fileReadIntoTheWindow();
    void showingAnEntryIsNoEdit();
    void closeStoresPendingEdits();
    void selectionMapPicks();
    void damagedFileKeptAndReported();
    void quitDuringAWriteKeepsTheFileWhole();
    void workedBoxFrames_data();
    void workedBoxFrames();
    void progressCountsSentBoxesOnly();
    void boxWithoutALinkSaidOnce();
    void sendResultColours_data();
    void sendResultColours();
    void columnsKeepAMarginToTheEdges();
    void editorMembersWrite();
    void editorTimesWrite_data();
    void editorTimesWrite();
    void timeFieldTakesTypedDigitsFromItsStart_data();
    void timeFieldTakesTypedDigitsFromItsStart();
};

void tst_LightingScenes::initTestCase()
{
    QVERIFY(folder.isValid());
    QVERIFY(QDir::setCurrent(folder.path()));
    stored = MultipleSceneWindow::emptyTable();
    stored[0] = workedGroup();
    stored[7].sceneButton = -1;
    stored[7].times = {{QStringLiteral("01:00"), QStringLiteral("02:00")}};
    QVERIFY(writeFile(stored));
    // A send is a dozen writes one behind the other: the simulators take
    // them at a shorter gap than the modules' 35 ms.
    ApplicationLighting6In12Out::linkPeriods.pollGapMs = 10;
    QVERIFY(app());
    // Only the group window is read and clicked here: the map, shown, would be
    // painted in software at every lamp reply, on the thread that also serves
    // the gateway simulators.
    app()->mainWindow->hide();
    app()->showGroupSettings();
    window = app()->multipleSceneWindow;
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->waitForFileTasks();
}

void tst_LightingScenes::cleanupTestCase()
{
    framesGateway.reset();
    O_OThread::quitAll();
}

void tst_LightingScenes::init()
{
    // Gone before any other case dials in for the same box.
    if (QLatin1String(QTest::currentTestFunction()) != QLatin1String("workedBoxFrames"))
        framesGateway.reset();
}

void tst_LightingScenes::fileReadIntoTheWindow()
{
    QVERIFY2(window->fileError.isEmpty(), qPrintable(window->fileError));
    QVERIFY(window->entries == stored);
    QCOMPARE(window->choice->toData(), stored.at(0).selection);
    QCOMPARE(window->scene->toSceneData(), stored.at(0).lampStates);
    // A blank time shows as 00:00.
    MultipleSceneWindow::Times shown = stored.at(0).times;
    shown[2].first = QStringLiteral("00:00");
    QCOMPARE(window->scene->toTimeData(), shown);
    QCOMPARE(window->scene->toSceneButtonData(), 5);
}

void tst_LightingScenes::showingAnEntryIsNoEdit()
{
    QSignalSpy choiceChanged(window->choice, &MultipleChoice::changed);
    QSignalSpy sceneChanged(window->scene, &MultipleScene::changed);
    const QMap<int, QMap<int, QList<bool>>> off{{2, {{1, lampRow({})}, {2, lampRow({})}}},
                                                 {3, {{1, lampRow({})}, {2, lampRow({})}}}};
    struct Case
    {
        int index;
        int button;
    };
    // Entry 0 lights lamps and button 6; a new entry shows none of them and
    // its button 0; entry 7 has no button at all.
    for (const Case& c : {Case{1, 0}, Case{0, 5}, Case{7, -1}}) {
        window->listView->listView->setProperty("currentIndex", c.index);
        QCOMPARE(window->currentIndex, c.index);
        QCOMPARE(window->scene->toSceneButtonData(), c.button);
        if (c.index != 0)
            QCOMPARE(window->scene->toSceneData(), off);
    }
    QCOMPARE(choiceChanged.count(), 0);
    QCOMPARE(sceneChanged.count(), 0);
    QVERIFY(!window->uiTimer.isActive());
    QVERIFY(window->entries == stored);
    window->listView->listView->setProperty("currentIndex", 0);
}

void tst_LightingScenes::closeStoresPendingEdits()
{
    window->listView->listView->setProperty("currentIndex", 3);
    Lamp* lamp = window->scene->lamps[3][2].at(4);
    WAIT_VERIFY(lamp->width() > 5 && lamp->height() > 5);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreIn(lamp));
    QVERIFY(lamp->status);
    QVERIFY(window->uiTimer.isActive());
    // Pending from the click on, though the panel is not stored yet.
    QVERIFY(window->saveTimer.isActive());
    // What the quit after the main window's close does.
    O_ODelayedSave::flushAll();
    QVERIFY(!window->saveTimer.isActive());
    QString error;
    const QList<Entry> onDisk = readFile(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(onDisk.at(3).lampStates.value(3).value(2), lampRow({4}));
    QVERIFY(onDisk.at(0) == stored.at(0));
    stored = onDisk;
}

void tst_LightingScenes::selectionMapPicks()
{
    window->listView->listView->setProperty("currentIndex", 4);
    MultipleChoice* choice = window->choice;
    ElectricBoxText* a = label(choice, 0, 3, QStringLiteral("1AL1"));
    // The last box of its floor: empty map lies to its right.
    ElectricBoxText* b = label(choice, 0, 3, QStringLiteral("1AL6"));
    ElectricBoxText* c = label(choice, 1, 3, QStringLiteral("1AL2"));
    QVERIFY(a && b && c);
    const QRectF map(0, 0, choice->width(), choice->height());
    auto placed = [choice, map](ElectricBoxText* l) {
        return l->width() > 2 && map.contains(l->mapRectToItem(choice, QRectF(0, 0, l->width(), l->height())));
    };
    WAIT_VERIFY_WITHIN(placed(a) && placed(b) && placed(c), waitMs);
    QSignalSpy changed(choice, &MultipleChoice::changed);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreIn(a));
    QCOMPARE(choice->selectionList, (QList<ElectricBoxText*>{a}));
    QVERIFY(changed.count() > 0);
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, centreIn(c));
    QCOMPARE(choice->selectionList, (QList<ElectricBoxText*>{a, c}));
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, centreIn(a));
    QCOMPARE(choice->selectionList, (QList<ElectricBoxText*>{c}));
    // A rubber band from the empty map right of b to b's middle adds b.
    const QPoint start = b->mapToScene(QPointF(b->width() + 12, b->height() / 2 - 3)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, start);
    QTest::mouseMove(window, centreIn(b));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::ControlModifier, centreIn(b));
    QCOMPARE(choice->selectionList, (QList<ElectricBoxText*>{c, b}));
    QVERIFY(a->selected == false && b->selected && c->selected);
    // The pick is this group's: stored when another group is shown, and back
    // when this one is shown again.
    window->listView->listView->setProperty("currentIndex", 5);
    QVERIFY(choice->selectionList.isEmpty());
    MultipleChoice::Selection expected;
    expected[0][3][1] = {QStringLiteral("1AL6")};
    expected[1][3][1] = {QStringLiteral("1AL2")};
    QCOMPARE(window->entries.at(4).selection, expected);
    window->listView->listView->setProperty("currentIndex", 4);
    QCOMPARE(choice->toData(), expected);
}

void tst_LightingScenes::damagedFileKeptAndReported()
{
    QByteArray damaged;
    {
        QFile file(MultipleSceneWindow::fileName);
        QVERIFY(file.open(QIODevice::ReadWrite));
        damaged = file.readAll();
        damaged.replace(8, 4, QByteArray::fromHex("FFFFFFF0"));
        file.seek(0);
        file.write(damaged);
    }
    const QList<Entry> before = window->entries;
    window->read();
    window->waitForFileTasks();
    QVERIFY2(window->fileError.contains(QStringLiteral("row count")), qPrintable(window->fileError));
    // Said in the window, with the file's name.
    QVERIFY(window->messageLine);
    QCOMPARE(window->messageLine->text(), window->fileError);
    QVERIFY(window->messageLine->text().contains(MultipleSceneWindow::fileName));
    QVERIFY(window->entries == before);
    // The next write keeps the unreadable file beside the new one.
    window->unsaved = true;
    window->save(false);
    window->waitForFileTasks();
    const QStringList kept = QDir().entryList({MultipleSceneWindow::fileName + QStringLiteral(".damaged*")});
    QCOMPARE(kept.size(), 1);
    QFile copy(kept.first());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), damaged);
    QString error;
    QVERIFY(readFile(&error) == window->entries);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_LightingScenes::quitDuringAWriteKeepsTheFileWhole()
{
    // Five quits, each in a folder of its own: the children run side by side.
    constexpr int runs = 5;
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    std::vector<std::unique_ptr<QProcess>> children;
    QByteArray old;
    for (int run = 0; run < runs; ++run) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        QVERIFY(folders.back()->isValid());
        const QString path = folders.back()->filePath(MultipleSceneWindow::fileName);
        QVERIFY(writeFile(stored, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        old = file.readAll();
    }
    for (int run = 0; run < runs; ++run) {
        children.push_back(std::make_unique<QProcess>());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childDirVariable), folders.at(run)->path());
        children.back()->setProcessEnvironment(environment);
        children.back()->start(QCoreApplication::applicationFilePath(), QStringList());
    }
    for (int run = 0; run < runs; ++run) {
        QVERIFY(children.at(run)->waitForFinished(60000));
        QFile file(folders.at(run)->filePath(MultipleSceneWindow::fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        if (now == old)
            continue;
        // Or the whole new table: never a cut file.
        QBuffer buffer;
        buffer.setData(now);
        buffer.open(QIODevice::ReadOnly);
        QList<Entry> table;
        QString error;
        QVERIFY2(MultipleSceneWindow::readTable(&buffer, &table, &error), qPrintable(error));
        QVERIFY(table.at(99) == workedGroup());
    }
}

void tst_LightingScenes::workedBoxFrames_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("last");
    QTest::newRow("fully close") << 5 << write06(30300, 8);
    QTest::newRow("fully open") << 0 << write06(30302, 1);
    QTest::newRow("scene 2") << 3 << write06(30300, 2);
    QTest::newRow("no button: ends after the third time") << -1 << QString();
}

void tst_LightingScenes::workedBoxFrames()
{
    QFETCH(int, button);
    QFETCH(QString, last);
    if (!framesGateway)
        framesGateway = std::make_unique<Gateway>(0, 3, deviceNameOf(0, 3, QStringLiteral("1AL1")));
    Gateway& gateway = *framesGateway;
    QVERIFY(gateway.online());
    // Every earlier row's send has been answered in full.
    gateway.sim->gateway()->clearRequests();
    window->listView->listView->setProperty("currentIndex", 0);
    Entry entry = workedGroup();
    entry.sceneButton = button;
    window->choice->toUi(entry.selection);
    window->scene->setStatus(entry.lampStates);
    window->scene->toTimeUi(entry.times);
    window->scene->clearSceneButtons();
    window->scene->toSceneButtonUi(button);
    QCOMPARE(window->choice->selectionList.size(), 1);
    window->send();
    WAIT_COMPARE_WITHIN(window->scene->progress(), 1.0, waitMs);
    QCOMPARE(window->scene->progressText(), QStringLiteral("100%"));
    QCOMPARE(window->sendFailed, 0);
    // Row 01 to the first module, row 02 to the second; times of rows 1 to 3.
    const QStringList times{write10(30200, QStringLiteral("071E1205")), write10(30202, QStringLiteral("63630000")),
                            write10(30204, QStringLiteral("00000102"))};
    QStringList first{write10(30101, QStringLiteral("0801")), write10(30102, QStringLiteral("000C"))};
    QStringList second{write10(30101, QStringLiteral("0002")), write10(30102, QStringLiteral("0000"))};
    first += times;
    second += times;
    if (!last.isEmpty()) {
        first << last;
        second << last;
    }
    QCOMPARE(sceneWrites(*gateway.sim, 1), first);
    QCOMPARE(sceneWrites(*gateway.sim, 2), second);
}

void tst_LightingScenes::progressCountsSentBoxesOnly()
{
    Gateway live = gatewayOf(0, 3, QStringLiteral("1AL1"));
    Gateway silent = gatewayOf(1, 3, QStringLiteral("1AL2"));
    QVERIFY(live.online() && silent.online());
    // Module 4 of 1AL2 leaves its first scene row's write unanswered, and
    // that write's resend; it answers the rest of the box's writes.
    silent.sim->setSilentRegisters(4, 30101, 30101);
    ApplicationLighting6In12Out::groupWriteTimeoutMs = shortWriteTimeoutMs;
    MultipleChoice::Selection selection;
    selection[0][3][1] = {QStringLiteral("1AL1"), QStringLiteral("1AL2")};
    selection[1][3][1] = {QStringLiteral("1AL2")};
    window->choice->toUi(selection);
    ElectricBoxText* unserved = label(window->choice, 0, 3, QStringLiteral("1AL2"));
    Device* kept = unserved->device;
    unserved->device = nullptr;
    window->send();
    unserved->device = kept;
    QCOMPARE(window->sendTotal, 2);
    WAIT_COMPARE_WITHIN(window->scene->progress(), 0.5, waitMs);
    QCOMPARE(window->scene->progressText(), QStringLiteral("50%"));
    QCOMPARE(window->sendFailed, 0);
    WAIT_COMPARE_WITHIN(window->scene->progress(), 1.0, waitMs);
    QCOMPARE(window->sendFailed, 1);
    QVERIFY(!sceneWrites(*silent.sim, 4).isEmpty());
    ApplicationLighting6In12Out::groupWriteTimeoutMs = writeTimeoutMs;
}

// A box whose gateway has not dialled in takes no write: the window says
// once that it did not take the group, and no write is refused one by one
// into the program's messages.
void tst_LightingScenes::boxWithoutALinkSaidOnce()
{
    ElectricBoxText* box = label(window->choice, 1, 5, QStringLiteral("1AL1"));
    QVERIFY(box && box->device && box->device->master);
    O_ODeviceModbusPlus* master = box->device->master;
    QVERIFY(!inWorker([master] { return master->comAdminPlus != nullptr; }));
    QSignalSpy refused(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    MultipleChoice::Selection selection;
    selection[1][5][box->floor] = {QStringLiteral("1AL1")};
    window->choice->toUi(selection);
    window->send();
    QCOMPARE(window->sendTotal, 1);
    WAIT_COMPARE_WITHIN(window->sendFailed, 1, waitMs);
    // An earlier file failure may still lead the line.
    QVERIFY2(window->messageLine->text().endsWith(QStringLiteral("1 of 1 boxes did not take the group")),
             qPrintable(window->messageLine->text()));
    QCOMPARE(window->scene->progress(), 1.0);
    QCoreApplication::processEvents();
    QCOMPARE(refused.count(), 0);
}

namespace {

// The contrast of two colours as readers of text weigh it (1 to 21).
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// A box that took the group is said as a success, not in the warning's
// red; one that did not, or any send while a file failure leads the line,
// stays a warning.
void tst_LightingScenes::sendResultColours_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("fileError");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("success");
    QTest::newRow("taken") << true << QString() << "Sent to 1 box(es)" << true;
    QTest::newRow("not taken") << false << QString() << "1 of 1 boxes did not take the group" << false;
    QTest::newRow("taken after a file failure") << true << "file failure" << "file failure | Sent to 1 box(es)"
                                                << false;
}

void tst_LightingScenes::sendResultColours()
{
    QFETCH(bool, taken);
    QFETCH(QString, fileError);
    QFETCH(QString, said);
    QFETCH(bool, success);
    const QString kept = window->fileError;
    window->fileError = fileError;
    MultipleChoice::Selection selection;
    selection[1][5][label(window->choice, 1, 5, QStringLiteral("1AL1"))->floor] = {QStringLiteral("1AL1")};
    window->choice->toUi(selection);
    window->sendTotal = 1;
    window->sendDone = 0;
    window->sendFailed = 0;
    window->sended(QStringLiteral("1AL1"), taken);
    window->fileError = kept;
    QCOMPARE(window->messageLine->text(), said);
    QCOMPARE(window->messageLine->color(), success ? MultipleSceneWindow::successColor : MultipleSceneWindow::warningColor);
    // Both lines read on the window's dark background: the warning was dark
    // red there, the file line black.
    for (QQuickText* line : {static_cast<QQuickText*>(window->messageLine), static_cast<QQuickText*>(window->fileLine)}) {
        const double ratio = contrast(line->color(), backgroundColor);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on the background: contrast %2")
                                              .arg(line->color().name())
                                              .arg(ratio)));
    }
}

// The right column (scenes, times, Send) ends inside the window, its frame
// clear of the border, as the list on the left starts clear of it.
void tst_LightingScenes::columnsKeepAMarginToTheEdges()
{
    auto* send = qobject_cast<QQuickItem*>(window->scene->sendButton);
    QVERIFY(send);
    const qreal margin = MultipleSceneWindow::windowMargin;
    WAIT_VERIFY2(send->width() > 0
                     && send->mapRectToScene(send->boundingRect()).right() <= window->width() - margin + 0.5,
                 qPrintable(QStringLiteral("Send ends at %1 in %2 px")
                                .arg(send->mapRectToScene(send->boundingRect()).right())
                                .arg(window->width())));
    QVERIFY(send->mapRectToScene(send->boundingRect()).bottom() <= window->height() - margin + 0.5);
}

void tst_LightingScenes::editorMembersWrite()
{
    Gateway gateway = gatewayOf(0, 3, QStringLiteral("1AL1"));
    QVERIFY(gateway.online());
    ElectricBox* box = boxNamed(0, 3, QStringLiteral("1AL1"));
    QVERIFY(box);
    SingleScene* editor = showEditor(box);
    QVERIFY(editor->built);
    ElectricBox* copy = editor->sceneCopies.at(1);
    Lamp* lamp = copy->lamps.value(2).at(3);
    QVERIFY(!editor->buttonRows.at(1)->isVisible());
    emit lamp->clicked(2, 3, 0);
    QVERIFY(lamp->status);
    QVERIFY(editor->buttonRows.at(1)->isVisible());
    QVERIFY(!editor->buttonRows.at(0)->isVisible());
    QSignalSpy setted(editor, &SingleScene::sceneSetted);
    auto buttons = editor->buttonRows.at(1)->findChildren<QQuickAbstractButton*>();
    QCOMPARE(buttons.size(), 2);
    emit buttons.at(0)->clicked(); // cancel
    QCOMPARE(setted.count(), 0);
    QVERIFY(!editor->buttonRows.at(1)->isVisible());
    emit buttons.at(1)->clicked(); // confirm
    QCOMPARE(setted.count(), 1);
    QCOMPARE(setted.at(0).at(0).toInt(), 1);
    WAIT_VERIFY_WITHIN(sceneWrites(*gateway.sim, 2).contains(write10(30101, QStringLiteral("0008"))), waitMs);
    QVERIFY(sceneWrites(*gateway.sim, 1).contains(write10(30101, QStringLiteral("0000"))));
    editor->setVisible(false);
}

void tst_LightingScenes::editorTimesWrite_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("hex");
    QTest::newRow("07:30-18:00 in scene 3") << 2 << "07:30" << "18:00" << "071E1200";
    QTest::newRow("99:99 kept as 0x6363") << 0 << "99:99" << "00:00" << "63630000";
}

void tst_LightingScenes::editorTimesWrite()
{
    QFETCH(int, scene);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, hex);
    Gateway gateway = gatewayOf(0, 3, QStringLiteral("1AL1"));
    QVERIFY(gateway.online());
    ElectricBox* box = boxNamed(0, 3, QStringLiteral("1AL1"));
    QVERIFY(box);
    SingleScene* editor = showEditor(box);
    QCOMPARE(editor->timeSendDelayMs, timeSendDelayMs);
    QSignalSpy timed(editor, &SingleScene::sceneTimeSetted);
    auto fields = editor->timeFields.at(scene);
    // A burst of keys: every key restarts the row's timer.
    fields.first->setText(start.left(2));
    emit fields.first->textEdited();
    fields.first->setText(start);
    emit fields.first->textEdited();
    fields.second->setText(end);
    emit fields.second->textEdited();
    WAIT_COMPARE_WITHIN(timed.count(), 1, waitMs);
    const int reg = 30200 + 2 * scene;
    for (int module : box->moduleMap.keys())
        WAIT_VERIFY_WITHIN(sceneWrites(*gateway.sim, module).contains(write10(reg, hex)), waitMs);
    QCOMPARE(timed.count(), 1);
    QCOMPARE(timed.at(0).at(1).value<ushort>(), ushort(hex.left(4).toUShort(nullptr, 16)));
    editor->setVisible(false);
}

void tst_LightingScenes::timeFieldTakesTypedDigitsFromItsStart_data()
{
    // Where the click lands, as a part of the field's width.
    QTest::addColumn<qreal>("at");
    QTest::newRow("click in the minutes") << 0.8;
    QTest::newRow("click on the colon") << 0.5;
    QTest::newRow("click in the hours") << 0.2;
}

// A click anywhere in a group's time field, then the time typed: the field
// holds the time typed, not the digits that fitted behind the caret.
void tst_LightingScenes::timeFieldTakesTypedDigitsFromItsStart()
{
    QFETCH(qreal, at);
    O_OLineEdit2* field = window->scene->timeInputs.at(1).first;
    WAIT_VERIFY(field->width() > 20 && field->isVisible());
    field->setText(QStringLiteral("00:00"));
    // The click enters the field from elsewhere, as the user's first one does.
    QQuickItem elsewhere(window->contentItem());
    elsewhere.forceActiveFocus();
    WAIT_VERIFY(!field->hasActiveFocus());
    const QPoint point = field->mapToScene(QPointF(field->width() * at, field->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
    WAIT_VERIFY(field->hasActiveFocus());
    for (const char digit : {'0', '7', '3', '0'})
        QTest::keyClick(window, digit);
    QCOMPARE(field->text(), QStringLiteral("07:30"));
    // Once in the field, a click places the caret for a change of one part.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(field->selectedText(), QString());
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(childDirVariable))
        return writeAndExit(argc, argv);
    QGuiApplication application(argc, argv);
    tst_LightingScenes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lightingscenes.moc"
