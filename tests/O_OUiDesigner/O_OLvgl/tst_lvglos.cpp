// The small operating-system layer: queues between threads, the 20 ms
// one-shot timers, the "nat> " command menu and the console bridge.

#include "KTry.h"
#include "LuaInit.h"
#include "O_OLvglOs.h"

#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// The timer callbacks and the test body both reach the list below, so each access takes this mutex
// and nothing depends on which thread runs a callback.
std::mutex firedMutex;
QList<uint32_t> fired;

void recordTimer(uint32_t argument)
{
    std::lock_guard<std::mutex> lock(firedMutex);
    fired.append(argument);
}

// Returns a copy taken under the lock, so a caller can poll or compare it with no lock held while
// timers go on firing.
QList<uint32_t> firedSoFar()
{
    std::lock_guard<std::mutex> lock(firedMutex);
    return fired;
}

// What the menu wrote, joined.
struct Console
{
    Console()
    {
        // The lambda keeps a pointer to this Console, so the object must stay where it was
        // constructed. Without a context object Qt runs the lambda directly in the emitting
        // thread, and the tests read the output straight after the call.
        QObject::connect(&bridge, &LuaInit::luaToConsole, [this](const QByteArray& text) {
            output += text;
            ++messages;
        });
    }
    LuaInit bridge;
    QByteArray output;
    int messages = 0;
};

// Writes the raw line, the word count and each word, joined by '|', so one string checks both what
// the handler was given and how it was split: "echo b" gives "echo b|2|echo|b". A bare command
// returns false, which covers the case where no prompt follows.
bool echoHandler(const char* line, int argc, char** argv)
{
    QByteArray text = QByteArray(line) + '|' + QByteArray::number(argc);
    for (int i = 0; i < argc; ++i)
        text += '|' + QByteArray(argv[i]);
    toConsole(text.constData());
    return argc > 1;
}

} // namespace

// The slots run in declaration order and share one menu table and one set of timers. The exact
// help text must be compared before the later case fills the table.
class tst_LvglOs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void queueCopiesInRingOrder();
    void waitingReaderResumesWithTheNextItem();
    void timersFireByDueTickThenArmingOrder();
    void eleventhTimerIsRefusedUntilOneFires();
    void menuCommands_data();
    void menuCommands();
    void helpListsTheMenu();
    void registrationsBeyondTheTableAreIgnored();
    void consoleBridge();
};

void tst_LvglOs::initTestCase()
{
    QVERIFY(mos_timer_init());
    QCOMPARE(mos_timer_init(), mos_timer_init());
    nat_cmd_init();
    // The order of these two registrations is the order in which the help text is expected to list
    // them, after "help" and "?".
    nat_cmd_register("echo", "repeat the arguments", echoHandler, nullptr);
    nat_cmd_register("nohandler", "registered without a handler", nullptr, nullptr);
    QCOMPARE(luaCppInit(), 0);
}

void tst_LvglOs::queueCopiesInRingOrder()
{
    mos_queue_t queue = mos_queue_create(2, sizeof(int));
    QVERIFY(queue);
    int out = 0;
    QCOMPARE(mos_queue_get(queue, &out, 0), -1);
    // Later rounds reuse the slots of the first. The values differ per round (1, 2, then 11, 12),
    // so a stale item would show.
    for (int round = 0; round < 3; ++round) {
        const int a = 10 * round + 1, b = 10 * round + 2, c = 10 * round + 3;
        QCOMPARE(mos_queue_put(queue, &a), 0);
        QCOMPARE(mos_queue_put(queue, &b), 0);
        // The queue holds two items, so the third is refused and must not displace the others: the
        // gets below still return a, then b.
        QCOMPARE(mos_queue_put(queue, &c), -1);
        QCOMPARE(mos_queue_waiting(queue), 2u);
        QCOMPARE(mos_queue_get(queue, &out, 0), 0);
        QCOMPARE(out, a);
        QCOMPARE(mos_queue_get(queue, &out, 0), 0);
        QCOMPARE(out, b);
        QCOMPARE(mos_queue_get(queue, &out, 0), -1);
        // A failed get leaves the caller's variable as it was.
        QCOMPARE(out, b);
    }
}

void tst_LvglOs::waitingReaderResumesWithTheNextItem()
{
    mos_queue_t queue = mos_queue_create(1, sizeof(int));
    std::atomic<int> received{0};
    std::atomic<bool> started{false};
    std::thread reader([&] {
        // Set before the get, so the wait below proves that the thread runs, not that it is
        // already blocked. The test holds in both cases.
        started = true;
        int out = 0;
        if (mos_queue_get(queue, &out, 1) == 0)
            received = out;
    });
    KTRY_VERIFY(started);
    // The reader returns only with an item, however often it is woken.
    const int item = 42;
    QCOMPARE(mos_queue_put(queue, &item), 0);
    // After the join the result is final and needs no polling.
    reader.join();
    QCOMPARE(received.load(), 42);
    QCOMPARE(mos_queue_waiting(queue), 0u);
}

void tst_LvglOs::timersFireByDueTickThenArmingOrder()
{
    {
        // The inner scope releases the lock before any timer is armed, because recordTimer needs
        // the same mutex.
        std::lock_guard<std::mutex> lock(firedMutex);
        fired.clear();
    }
    // Armed first but due last: the arming order is 100, 41, 42 and the expected firing order 41,
    // 42, 100. The two 40 ms timers share a due time, so only their arming order separates them.
    QCOMPARE(mos_timer_create_single_shot(100, recordTimer, 100), 1);
    QCOMPARE(mos_timer_create_single_shot(40, recordTimer, 41), 1);
    QCOMPARE(mos_timer_create_single_shot(40, recordTimer, 42), 1);
    QCOMPARE(mos_timer_create_single_shot(0, nullptr, 0), 1); // no callback: only freed
    KTRY_COMPARE(firedSoFar().size(), 3);
    QCOMPARE(firedSoFar(), (QList<uint32_t>{41, 42, 100}));
}

void tst_LvglOs::eleventhTimerIsRefusedUntilOneFires()
{
    {
        std::lock_guard<std::mutex> lock(firedMutex);
        fired.clear();
    }
    // This timer and the nine below fill all ten records. The 60-second ones are still pending
    // when the case ends, so a later case that arms timers would find nine records taken.
    QCOMPARE(mos_timer_create_single_shot(0, recordTimer, 1), 1);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(mos_timer_create_single_shot(60000, recordTimer, 1000 + i), 1);
    // Refused while all ten are pending; the short one frees a record.
    int armed = 0;
    // The first timer may fire at any moment, so the loop accepts two endings: the new timer is
    // armed, or the first callback has been recorded.
    while ((armed = mos_timer_create_single_shot(0, recordTimer, 2)) == 0 && firedSoFar().isEmpty())
        QTest::qWait(1);
    // Here the last attempt was refused but the callback has run since. The retry must succeed at
    // once, so a record has to be free by the time its callback runs.
    if (armed == 0) {
        QCOMPARE(firedSoFar(), QList<uint32_t>{1});
        QCOMPARE(mos_timer_create_single_shot(0, recordTimer, 2), 1);
    }
    KTRY_VERIFY(firedSoFar().contains(2));
    QCOMPARE(firedSoFar().first(), 1u);
}

void tst_LvglOs::menuCommands_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("blank line") << QByteArray("   ") << QByteArray("nat> ");
    QTest::newRow("empty line") << QByteArray("") << QByteArray("nat> ");
    QTest::newRow("unknown") << QByteArray("foo") << QByteArray("Unknown command\r\n\r\nnat> ");
    QTest::newRow("no prefix match") << QByteArray("hel") << QByteArray("Unknown command\r\n\r\nnat> ");
    QTest::newRow("entry without handler") << QByteArray("nohandler")
                                           << QByteArray("Unknown command\r\n\r\nnat> ");
    QTest::newRow("nine words") << QByteArray("a b c d e f g h i")
                                << QByteArray("Too many args, max = 8\r\n\r\nnat> ");
    // The limit of eight includes the command's own name.
    QTest::newRow("eight words") << QByteArray("echo b c d e f g h")
                                 << QByteArray("echo b c d e f g h|8|echo|b|c|d|e|f|g|h") + "nat> ";
    QTest::newRow("handler false: no prompt") << QByteArray("echo") << QByteArray("echo|1|echo");
    // The two spaces produce no empty word, and "next" is cut off at the CR. The handler still
    // receives the whole raw line, so "next" appears in the first field but not among the three
    // words.
    QTest::newRow("tab belongs to the word, line ends at CR")
        << QByteArray("echo a\tb  c\r\nnext") << QByteArray("echo a\tb  c\r\nnext|3|echo|a\tb|cnat> ");
}

void tst_LvglOs::menuCommands()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, output);
    Console console;
    nat_cmd_exec(line.constData());
    QCOMPARE(console.output, output);
}

void tst_LvglOs::helpListsTheMenu()
{
    Console console;
    nat_cmd_exec("help");
    // With tab stops every eight columns the descriptions line up at column 16: "help" ends at
    // column 6 and needs two tabs, "nohandler" ends at 11 and needs one.
    const QByteArray expected = "\r\nMenu options:\r\n"
                                "  help\t\tlist menu items\r\n"
                                "  ?\t\tsame than help: list menu items\r\n"
                                "  echo\t\trepeat the arguments\r\n"
                                "  nohandler\tregistered without a handler\r\n"
                                "\r\n"
                                "nat> ";
    QCOMPARE(console.output, expected);
    console.output.clear();
    nat_cmd_exec("?");
    QCOMPARE(console.output, expected);
    console.output.clear();
    nat_cmd_prompt(true);
    nat_cmd_prompt(false);
    QCOMPARE(console.output, QByteArray("\r\nnat> nat> "));
}

void tst_LvglOs::registrationsBeyondTheTableAreIgnored()
{
    // Static, so the name bytes outlive this case whether or not the menu copies them.
    static QList<QByteArray> names;
    // One name more than the whole table holds. With four entries already present, cmd0 to cmd27
    // fit and cmd28 to cmd32 are dropped.
    for (int i = 0; i < MAX_NUM_NATIVE_MENU_ITEMS + 1; ++i)
        names.append("cmd" + QByteArray::number(i));
    for (const QByteArray& name : qAsConst(names))
        nat_cmd_register(name.constData(), "x", echoHandler, nullptr);
    Console console;
    nat_cmd_exec("help");
    // 4 entries were there: 28 more fit.
    QVERIFY(console.output.contains("  cmd27\t\tx\r\n"));
    QVERIFY(!console.output.contains("cmd28"));
    QVERIFY(console.output.startsWith("\r\nMenu options:\r\n  help\t\t"));
}

void tst_LvglOs::consoleBridge()
{
    {
        // Both bridges end with this block, which leaves none for the calls after it.
        Console console;
        toConsole("");
        QCOMPARE(console.messages, 0);
        char text[] = "from native code";
        toConsole(text);
        text[0] = 'X'; // the signal carried a copy
        QCOMPARE(console.output, QByteArray("from native code"));
        // The last bridge made gets the text.
        Console later;
        toConsole("to the later");
        QCOMPARE(later.output, QByteArray("to the later"));
        QCOMPARE(console.messages, 1);
    }
    // No bridge: the text only goes to the debug stream.
    toConsole("nobody listens");
    const QByteArray longText(3000, 'a');
    qDebugC("%s", longText.constData());
}

QTEST_MAIN(tst_LvglOs)
#include "tst_lvglos.moc"
