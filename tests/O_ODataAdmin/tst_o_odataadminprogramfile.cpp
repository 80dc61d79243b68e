// The older data object's program file keeps what the user typed: a file
// that is no program is refused untouched, a file read in part is not saved
// over, a switch whose save fails does not happen, an upload copies the open
// program first, and the object's end writes the pending edit. Real files in
// a temporary home; the messages are the ones the user reads.
#include "KTry.h"
#include "O_OCommandTableModel.h"
#include "O_ODataAdmin.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "TempDocuments.h"
#include "TestSupport.h"
#include "Tr.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray golden(const QString& name)
{
    return readAll(TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/") + name);
}

// Two pasted programs: task 5 appears twice, so the reading keeps the first
// block and drops the second.
QByteArray pastedTwice()
{
    QByteArray text = golden(QStringLiteral("full67.txt"));
    const int at = text.indexOf("Task:06");
    return text.left(at) + QByteArrayLiteral("Task:05      Stop\n0\tJump\tJump 001\t\n1\tEND\tEND----------------\t\n")
            + text.mid(at);
}

} // namespace

class tst_O_ODataAdminProgramFile : public QObject
{
    Q_OBJECT
    TempDocuments m_home;
    O_ODataAdmin* admin = nullptr;
    std::unique_ptr<QSignalSpy> messages;

    QString path(const QString& name) const { return m_home.documents() + QLatin1Char('/') + name + ".txt"; }
    // An edit of task 0 waiting for the delayed save.
    void edit(const QString& detail)
    {
        O_OTaskTableModel* table = admin->taskTables.value(0);
        O_OTaskTableHost* host = admin->tableHost;
        const int shown = host->shownTask();
        host->setShownTask(0);
        table->addCommand({qMakePair(detail, QString())});
        host->setShownTask(shown);
        admin->hasTableChanged();
    }
    QString firstDetail() const
    {
        O_OTaskTableModel* table = admin->taskTables.value(0);
        return table->data(table->index(0, Explain)).toString();
    }
    // The lines said since the test began, without their times.
    QStringList said() const
    {
        QStringList lines;
        for (const QList<QVariant>& call : *messages)
            lines << call.first().toString().section(QStringLiteral("]    "), 1);
        return lines;
    }

private slots:
    void initTestCase();
    void init();
    void aFileThatIsNoProgramIsRefused();
    void aFileReadInPartIsNotSavedOver();
    void saveNowWritesAHeldProgram();
    void aFileOfTheOtherLanguageIsNotSavedOver();
    void aSwitchWhoseSaveFailsDoesNotHappen();
    void anUploadCopiesTheOpenProgramFirst_data();
    void anUploadCopiesTheOpenProgramFirst();
    // Last: it ends the data object.
    void theObjectsEndWritesThePendingEdit();
};

void tst_O_ODataAdminProgramFile::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    O_ODataAdmin::startUpSteps = {0, 0, 0, 0};
    admin = new O_ODataAdmin;
    KTRY_COMPARE(admin->taskType, 67);
    admin->autosaveInterval = 60000;
}

void tst_O_ODataAdminProgramFile::init()
{
    // Closed, as a trashed file closes it: nothing pending, nothing open.
    QVERIFY(admin->openProgramFile(QString()));
    messages = std::make_unique<QSignalSpy>(admin, &O_OData::popUpMessage);
}

void tst_O_ODataAdminProgramFile::aFileThatIsNoProgramIsRefused()
{
    const QString program = path(QStringLiteral("refusing"));
    const QString list = path(QStringLiteral("shopping"));
    QVERIFY(writeAll(program, golden(QStringLiteral("full67.txt"))));
    QVERIFY(writeAll(list, "milk\neggs\nbread\n"));
    QVERIFY(admin->openProgramFile(program));
    edit(QStringLiteral("Jump 002"));
    messages->clear();

    QVERIFY(!admin->openProgramFile(list));
    QCOMPARE(said(), QStringList{QStringLiteral("%1 is not a program file: nothing was opened").arg(list)});
    QCOMPARE(readAll(list), QByteArray("milk\neggs\nbread\n"));
    // The open program and its edit stay; the next save writes them where
    // they belong.
    QCOMPARE(admin->programFilePath, program);
    QCOMPARE(firstDetail(), QStringLiteral("Jump 002"));
    admin->centralToFile();
    QVERIFY(readAll(program).contains("\tJump 002\t"));
    QCOMPARE(readAll(list), QByteArray("milk\neggs\nbread\n"));
}

// The user's own save writes where the delayed one is held, and lifts the
// hold; without a file it says so and writes nothing.
void tst_O_ODataAdminProgramFile::saveNowWritesAHeldProgram()
{
    const QString pasted = path(QStringLiteral("asked"));
    QVERIFY(writeAll(pasted, pastedTwice()));
    QVERIFY(admin->openProgramFile(pasted));
    edit(QStringLiteral("Jump 005"));
    QSignalSpy saved(admin, &O_ODataAdmin::programSaved);
    QVERIFY(admin->saveNow());
    QVERIFY(readAll(pasted).contains("\tJump 005\t"));
    QCOMPARE(saved.count(), 1);
    QVERIFY(!admin->autosaveTimer.isActive());
    edit(QStringLiteral("Jump 006"));
    messages->clear();
    admin->centralToFile();
    QVERIFY(readAll(pasted).contains("\tJump 006\t"));
    QVERIFY(said().isEmpty());

    QVERIFY(admin->openProgramFile(QString()));
    messages->clear();
    QVERIFY(!admin->saveNow());
    QCOMPARE(said(), QStringList{Tr::instance()->fileNotOpen});
}

void tst_O_ODataAdminProgramFile::aFileReadInPartIsNotSavedOver()
{
    const QString pasted = path(QStringLiteral("pasted"));
    const QString other = path(QStringLiteral("other"));
    QVERIFY(writeAll(pasted, pastedTwice()));
    QVERIFY(writeAll(other, golden(QStringLiteral("full23.txt"))));
    QVERIFY(admin->openProgramFile(pasted));
    QVERIFY2(said().join('\n').contains(QStringLiteral("task 5 appears again")), qPrintable(said().join('\n')));
    edit(QStringLiteral("Jump 003"));
    messages->clear();

    // The delayed save does not write over it, and says why.
    admin->centralToFile();
    QCOMPARE(readAll(pasted), pastedTwice());
    QCOMPARE(said(), QStringList{QStringLiteral("The program read from the file was not complete: it is not saved "
                                                "automatically. Save it to keep the changes")});
    // Leaving it puts the edit beside it.
    messages->clear();
    QVERIFY(admin->openProgramFile(other));
    const QString copy = path(QStringLiteral("pasted(1)"));
    QCOMPARE(readAll(pasted), pastedTwice());
    QVERIFY(readAll(copy).contains("\tJump 003\t"));
    QCOMPARE(said().first(),
             QStringLiteral("%1 was read incompletely and is not saved over: the changes are kept in %2").arg(pasted, copy));
    // A file read whole is saved as usual.
    edit(QStringLiteral("Jump 004"));
    admin->centralToFile();
    QVERIFY(readAll(other).contains("\tJump 004\t"));
}

// A program written under the Chinese UI, opened under the English one:
// its rows stay in Chinese. Saved over, the file would mix the two
// languages' words, which neither language then reads whole.
void tst_O_ODataAdminProgramFile::aFileOfTheOtherLanguageIsNotSavedOver()
{
    const QString chinese = path(QStringLiteral("chinese"));
    const QByteArray text = QStringLiteral("简易PLC一体机编程\n程序\n程序:00      启动\n"
                                           "0\t延时\t延时 00:00:01.00\t\n1\t结束\t结束----------------\t\n")
                                    .toUtf8();
    QVERIFY(writeAll(chinese, text));
    QVERIFY(admin->openProgramFile(chinese));
    QVERIFY2(said().join('\n').contains(QStringLiteral("written under the other language")),
             qPrintable(said().join('\n')));
    edit(QStringLiteral("Jump 003"));
    messages->clear();

    admin->centralToFile();
    QCOMPARE(readAll(chinese), text);
    // Leaving it puts the edit beside it.
    const QString english = path(QStringLiteral("english"));
    QVERIFY(writeAll(english, golden(QStringLiteral("full23.txt"))));
    QVERIFY(admin->openProgramFile(english));
    const QString copy = path(QStringLiteral("chinese(1)"));
    QCOMPARE(readAll(chinese), text);
    QVERIFY(readAll(copy).contains("\tJump 003\t"));
}

void tst_O_ODataAdminProgramFile::aSwitchWhoseSaveFailsDoesNotHappen()
{
    // The open program's folder goes away: neither its file nor a copy
    // beside it can be written.
    const QString away = m_home.documents() + QStringLiteral("/away");
    QVERIFY(QDir().mkpath(away));
    const QString gone = away + QStringLiteral("/gone.txt");
    const QString next = path(QStringLiteral("next"));
    QVERIFY(writeAll(gone, golden(QStringLiteral("full67.txt"))));
    QVERIFY(writeAll(next, golden(QStringLiteral("full23.txt"))));
    QVERIFY(admin->openProgramFile(gone));
    edit(QStringLiteral("Jump 005"));
    QVERIFY(QDir(away).removeRecursively());
    messages->clear();

    QVERIFY(!admin->openProgramFile(next));
    QCOMPARE(said().last(),
             QStringLiteral("The changes could not be saved to %1 nor kept beside it: the program stays open").arg(gone));
    QCOMPARE(admin->programFilePath, gone);
    QCOMPARE(admin->taskType, 67);
    QCOMPARE(firstDetail(), QStringLiteral("Jump 005"));
    QCOMPARE(readAll(next), golden(QStringLiteral("full23.txt")));

    // Once the folder is back, the same switch saves the edit and goes on.
    QVERIFY(QDir().mkpath(away));
    QVERIFY(admin->openProgramFile(next));
    QVERIFY(readAll(gone).contains("\tJump 005\t"));
    QCOMPARE(admin->programFilePath, next);
    QCOMPARE(admin->taskType, 23);
}

void tst_O_ODataAdminProgramFile::anUploadCopiesTheOpenProgramFirst_data()
{
    QTest::addColumn<bool>("pending");
    QTest::newRow("an edit waits: the copy holds it") << true;
    QTest::newRow("nothing waits: the copy is the file") << false;
}

void tst_O_ODataAdminProgramFile::anUploadCopiesTheOpenProgramFirst()
{
    QFETCH(bool, pending);
    const QString open = path(pending ? QStringLiteral("uploadEdited") : QStringLiteral("uploadClean"));
    const QString copy = path(pending ? QStringLiteral("uploadEdited(1)") : QStringLiteral("uploadClean(1)"));
    QVERIFY(writeAll(open, golden(QStringLiteral("full67.txt"))));
    QVERIFY(admin->openProgramFile(open));
    if (pending)
        edit(QStringLiteral("Jump 006"));
    messages->clear();

    admin->keepCopyBeforeUpload();
    QCOMPARE(readAll(open), golden(QStringLiteral("full67.txt")));
    QCOMPARE(readAll(copy).contains("\tJump 006\t"), pending);
    if (!pending)
        QCOMPARE(readAll(copy), golden(QStringLiteral("full67.txt")));
    QCOMPARE(said().size(), 1);
    QVERIFY(said().first().endsWith(copy));
}

void tst_O_ODataAdminProgramFile::theObjectsEndWritesThePendingEdit()
{
    const QString open = path(QStringLiteral("closing"));
    QVERIFY(writeAll(open, golden(QStringLiteral("full67.txt"))));
    QVERIFY(admin->openProgramFile(open));
    edit(QStringLiteral("Jump 007"));
    QVERIFY(admin->autosaveTimer.isActive());
    // Well within the delay: the window closed, the application ends.
    messages.reset();
    delete admin;
    admin = nullptr;
    QVERIFY(readAll(open).contains("\tJump 007\t"));
}

QTEST_MAIN(tst_O_ODataAdminProgramFile)
#include "tst_o_odataadminprogramfile.moc"
