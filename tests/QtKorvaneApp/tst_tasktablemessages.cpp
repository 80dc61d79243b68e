/*
 * Fills a task table almost to its limit, tries to add more rows and compares the texts that
 * arrive at the application's two bottom-window signals. A refusal travels from the table through
 * its host to the application, which either raises the window or only appends the line. The
 * application and its message mode are shared by all rows, so each row sets the mode again before
 * it provokes the refusal.
 */
#include <QTest>
#include <QSignalSpy>

#include "Application.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TaskTableMessages.h"
#include "TempDocuments.h"

// The task tables' refusals reach the bottom message window with the exact
// texts and the types the message mode asks.
class tst_TaskTableMessages : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
};

void tst_TaskTableMessages::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    // The expected texts are English, so the language is settled before the application is made.
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    // The pointer is not kept, as the rest of the test reaches the object through app.
    new Application(nullptr);
    QVERIFY(app);
}

void tst_TaskTableMessages::refusals_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("adding");
    QTest::addColumn<QStringList>("raised");
    QTest::addColumn<QStringList>("appended");

    // The 5 is the task number that refusals() gives its table.
    const QString limit = QStringLiteral("Task5:Cannot Exceed 180 Line");
    const QString fail = QStringLiteral("PasteFail");
    // The raised line of an inactive bottom window sets the mode to 1, so
    // the refusal that follows is only appended.
    QTest::newRow("three over the limit, mode 0") << 0 << 3 << QStringList{limit} << QStringList{fail};
    QTest::newRow("three over the limit, mode 1: the limit is raised all the same")
            << 1 << 3 << QStringList{limit} << QStringList{fail};
    QTest::newRow("one at a full table: the limit only") << 1 << 1 << QStringList{limit} << QStringList{};
}

void tst_TaskTableMessages::refusals()
{
    QFETCH(int, mode);
    QFETCH(int, adding);
    QFETCH(QStringList, raised);
    QFETCH(QStringList, appended);

    O_OTaskTableHost host;
    // Connected before any row is added, so no refusal can go unheard.
    connectTaskTableMessages(&host, app);
    // The shown page takes jumps and loops.
    host.setAllowedKinds({{0, (1u << O_OCommandTableModel::Jump) | (1u << O_OCommandTableModel::Loop)}});
    host.setShownTask(0);
    auto* table = new O_OTaskTableModel(&host);
    table->taskNumber = 5;
    host.addTable(table);
    QList<O_OTaskTableModel::Pair> rows;
    // The count comes out one higher than the rows added. 179 gives 180, a full table, so one more
    // is refused; 177 gives 178, and three more would make 181.
    const int existing = adding == 1 ? 179 : 177;
    for (int i = 0; i < existing; ++i)
        rows << O_OTaskTableModel::Pair(QStringLiteral("Jump 001"), QString());
    table->addCommand(rows);
    // Proves that the filling itself was not refused, as the cases rest on this exact count.
    QCOMPARE(table->numberedRowCount, existing + 1);

    app->messageMode = mode;
    // The spies are made after the filling, so they hold only what the second addCommand causes.
    QSignalSpy bottom(app, &Application::popUpMsgBottom);
    QSignalSpy added(app, &Application::addMsgBottom);
    QList<O_OTaskTableModel::Pair> more;
    for (int i = 0; i < adding; ++i)
        more << O_OTaskTableModel::Pair(QStringLiteral("Loop"), QString());
    table->addCommand(more);

    QStringList raisedTexts;
    // Keeps what follows the first "]    ", so "[...]    PasteFail" becomes "PasteFail". A text
    // without that separator becomes empty and fails the comparison.
    for (const QList<QVariant>& args : bottom)
        raisedTexts << args.first().toString().section(QStringLiteral("]    "), 1);
    QStringList appendedTexts;
    for (const QList<QVariant>& args : added)
        appendedTexts << args.first().toString().section(QStringLiteral("]    "), 1);
    // Comparing whole lists also fails on an extra, repeated or reordered message.
    QCOMPARE(raisedTexts, raised);
    QCOMPARE(appendedTexts, appended);
}

QTEST_MAIN(tst_TaskTableMessages)
#include "tst_tasktablemessages.moc"
