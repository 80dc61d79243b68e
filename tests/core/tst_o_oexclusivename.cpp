// Files named "the first free one of" a form: a name is taken by creating
// it, so makers racing for the names of one form never share one, and a
// fill that fails gives the name back.
#include "FileBytes.h"
#include "O_OBoundedFile.h"
#include "O_OExclusiveName.h"
#include "O_OProgramFile.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using TestSupport::fileBytes;
using TestSupport::writeFileBytes;

// Holds every maker inside its fill until all of them are there: a maker
// that chose its name by looking would then have chosen the name of one that
// had not written yet.
class Rendezvous
{
public:
    // The count must equal the number of threads that will call arrive(): with a larger one each
    // caller would sit out the whole time limit, with a smaller one the early ones would leave
    // before the rest had come.
    explicit Rendezvous(int count)
        : expected(count)
    {
    }
    // Counts the caller in and blocks it until the expected number has come or the hang limit has
    // passed. The limit is there so that a maker that never arrives cannot hang the test run.
    void arrive()
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++arrived;
        // Woken threads check the count again under the mutex, which wait_for gives up while it
        // sleeps; that is how the later makers get in to raise the count.
        woken.notify_all();
        // The condition is tested before the first sleep, so the last maker, who brings the count
        // to 8 of 8, goes straight through. The result is ignored: after a timeout the maker
        // simply carries on and the checks on names and contents decide.
        woken.wait_for(lock, std::chrono::milliseconds(TestSupport::hangLimitMs),
                       [this] { return arrived >= expected; });
    }

private:
    std::mutex mutex;
    std::condition_variable woken;
    // Guarded by the mutex and never set back, so one Rendezvous serves a single meeting.
    int arrived = 0;
    const int expected;
};

// Selects the call under test in the data rows: the first two go to O_OExclusiveName with one of
// its name forms, the third goes through O_OProgramFile::copyBeside.
enum class Maker { Numbered, Bracketed, ProgramCopy };

} // namespace

// Lets a Maker travel in a QVariant, which addColumn and QFETCH rely on. The macro specializes a
// Qt template and so has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Maker)

class tst_O_OExclusiveName : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

private slots:
    void init() { QVERIFY(dir.isValid()); }
    // Runs after every data row, not just after each test function. The rows reuse names such as
    // prog(1).txt, so a file left over would push the next row on to a higher number.
    void cleanup()
    {
        QDir folder(dir.path());
        // Hidden and System widen the listing to dot files and special entries, so an unusual
        // leftover goes too. The list is a finished copy, so removing files while walking it is
        // fine.
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            folder.remove(name);
    }
    void namesTakeTheirForm_data();
    void namesTakeTheirForm();
    void racingMakersNeverShareAName_data();
    void racingMakersNeverShareAName();
    void failedFillGivesTheNameBack();
    void keptAsideUnderAFreeName_data();
    void keptAsideUnderAFreeName();
};

// The two forms count differently: the numbered one starts with the bare name and goes on with -2,
// the bracketed one starts at (1). So a bare name and -2 both taken give -3, while (1) and (2)
// taken give (3).
void tst_O_OExclusiveName::namesTakeTheirForm_data()
{
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("recovery copy: the stamped name when free")
            << Maker::Numbered << QStringList() << "prog.txt.recovered-20261217-011500-123";
    QTest::newRow("recovery copy: the same millisecond counts on")
            << Maker::Numbered
            << QStringList{"prog.txt.recovered-20261217-011500-123", "prog.txt.recovered-20261217-011500-123-2"}
            << "prog.txt.recovered-20261217-011500-123-3";
    QTest::newRow("copy beside: (1) when free") << Maker::Bracketed << QStringList{"prog.txt"} << "prog(1).txt";
    QTest::newRow("copy beside: (1) and (2) taken")
            << Maker::Bracketed << QStringList{"prog.txt", "prog(1).txt", "prog(2).txt"} << "prog(3).txt";
    // No prog.txt exists in this row: the copy is named after the path it is given, and only the
    // taken prog(1).txt moves it on to (2).
    QTest::newRow("program copy: (1) taken") << Maker::ProgramCopy << QStringList{"prog(1).txt"} << "prog(2).txt";
}

void tst_O_OExclusiveName::namesTakeTheirForm()
{
    QFETCH(Maker, maker);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    // Each older file holds its own name as content, so the loop at the end can tell whether a
    // maker wrote over one of them.
    for (const QString& name : existing)
        QVERIFY(writeFileBytes(path(name), "older " + name.toUtf8()));

    QString made;
    QString error;
    switch (maker) {
    case Maker::Numbered:
        made = O_OExclusiveName::write(O_OExclusiveName::numbered(path("prog.txt.recovered-20261217-011500-123")),
                                       "edit", &error);
        break;
    case Maker::Bracketed:
        made = O_OExclusiveName::write(O_OExclusiveName::bracketed(path("prog"), ".txt"), "edit", &error);
        break;
    case Maker::ProgramCopy:
        // copyBeside leaves the writing to its callback, which is handed the bytes and the name
        // that was taken.
        made = O_OProgramFile::copyBeside(path("prog.txt"), "edit",
                                          [](const QByteArray& bytes, const QString& to, QString* error) {
                                              return O_OFileWriter::write(to, bytes, error);
                                          });
        break;
    }
    QCOMPARE(made, path(expected));
    QCOMPARE(fileBytes(made), QByteArray("edit"));
    for (const QString& name : existing)
        QCOMPARE(fileBytes(path(name)), "older " + name.toUtf8());
}

void tst_O_OExclusiveName::racingMakersNeverShareAName_data()
{
    QTest::addColumn<Maker>("maker");
    QTest::newRow("recovery copies") << Maker::Numbered;
    QTest::newRow("copies beside") << Maker::Bracketed;
    QTest::newRow("program copies beside") << Maker::ProgramCopy;
}

// Eight makers fill at once: each gets a name of its own, and each file holds
// what its maker wrote.
void tst_O_OExclusiveName::racingMakersNeverShareAName()
{
    QFETCH(Maker, maker);
    constexpr int makers = 8;
    Rendezvous together(makers);
    // Sized before the threads start, so each maker stores into its own element without a lock and
    // nothing is reallocated under the others.
    std::vector<QString> made(makers);
    std::vector<std::thread> threads;
    for (int m = 0; m < makers; ++m) {
        // The index is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, m] {
            const QByteArray text = "maker " + QByteArray::number(m);
            // Writes first and waits afterwards, so no maker returns from its fill while others
            // are still on their way. Arriving does not depend on the write's result, so a failed
            // write does not keep the other seven waiting.
            const auto fill = [&together, &text](const QString& to, QString* why) {
                const bool written = O_OFileWriter::write(to, text, why);
                together.arrive();
                return written;
            };
            switch (maker) {
            case Maker::Numbered:
                made[m] = O_OExclusiveName::create(O_OExclusiveName::numbered(path("prog.txt.recovered-stamp")), fill,
                                                   nullptr, O_OFileWriter::Access::OwnerOnly);
                break;
            case Maker::Bracketed:
                made[m] = O_OExclusiveName::create(O_OExclusiveName::bracketed(path("prog"), ".txt"), fill, nullptr);
                break;
            case Maker::ProgramCopy:
                // The bytes passed to the callback are dropped because fill already holds the same
                // text by reference.
                made[m] = O_OProgramFile::copyBeside(path("prog.txt"), text,
                                                     [&fill](const QByteArray&, const QString& to, QString* error) {
                                                         return fill(to, error);
                                                     });
                break;
            }
        });
    }
    // No result is read before all threads have ended; the checks stay out of the threads, where a
    // failing QVERIFY would only leave the lambda.
    for (std::thread& thread : threads)
        thread.join();

    QSet<QString> names;
    for (int m = 0; m < makers; ++m) {
        QVERIFY2(!made[m].isEmpty(), qPrintable(QStringLiteral("maker %1 got no name").arg(m)));
        QVERIFY2(!names.contains(made[m]), qPrintable(QStringLiteral("two makers were handed %1").arg(made[m])));
        names.insert(made[m]);
        QCOMPARE(fileBytes(made[m]), "maker " + QByteArray::number(m));
    }
    // Only the numbered makers asked for OwnerOnly. The mask strips the file type from the mode: a
    // regular file's 0100600 becomes 0600.
    if (maker == Maker::Numbered) {
        for (const QString& name : qAsConst(names)) {
            struct stat status{};
            QCOMPARE(::stat(QFile::encodeName(name).constData(), &status), 0);
            QCOMPARE(status.st_mode & 0777, mode_t(0600));
        }
    }
}

// A fill that fails leaves no file of the name behind, and the next maker
// takes that name; a name that cannot be created at all is said.
void tst_O_OExclusiveName::failedFillGivesTheNameBack()
{
    QString error;
    // This fill writes nothing and reports the name it was given, which shows both that the first
    // name was tried and that the fill's message reaches the caller unchanged.
    const QString refused = O_OExclusiveName::create(
            O_OExclusiveName::bracketed(path("prog"), ".txt"),
            [](const QString& to, QString* why) {
                *why = to + QStringLiteral(": no space left");
                return false;
            },
            &error);
    QVERIFY(refused.isEmpty());
    QCOMPARE(error, path("prog(1).txt") + QStringLiteral(": no space left"));
    QVERIFY2(!QFileInfo::exists(path("prog(1).txt")), "a failed fill kept its name");
    // Getting (1) again, not (2), proves that the failed attempt no longer holds the name.
    QCOMPARE(O_OExclusiveName::write(O_OExclusiveName::bracketed(path("prog"), ".txt"), "edit", &error),
             path("prog(1).txt"));

    // The folder "missing" does not exist, so no number would help: the call has to give up with
    // an empty name instead of counting on.
    const QString nowhere = O_OExclusiveName::write(O_OExclusiveName::numbered(path("missing/copy")), "edit", &error);
    QVERIFY(nowhere.isEmpty());
    QVERIFY2(error.startsWith(path("missing/copy")), qPrintable(error));
}

// The larger file is a single byte past textLimit, so the two rows stand on either side of the
// bound that decides between copying and moving.
void tst_O_OExclusiveName::keptAsideUnderAFreeName_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("moved");
    QTest::newRow("a small file is copied") << QByteArray("not a store") << false;
    QTest::newRow("a file past the text bound is moved")
            << QByteArray(int(O_OBoundedFile::textLimit) + 1, 'x') << true;
}

// The first name of the form is held by an earlier copy: the file is kept
// under the next, the earlier copy untouched.
void tst_O_OExclusiveName::keptAsideUnderAFreeName()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, moved);
    QVERIFY(writeFileBytes(path("list.json"), bytes));
    QVERIFY(writeFileBytes(path("list.json.bad"), "an earlier copy"));
    const QString kept = O_OBoundedFile::keepAside(path("list.json"), O_OExclusiveName::numbered(path("list.json.bad")));
    QCOMPARE(kept, path("list.json.bad-2"));
    QCOMPARE(fileBytes(kept), bytes);
    QCOMPARE(fileBytes(path("list.json.bad")), QByteArray("an earlier copy"));
    // A copy leaves list.json in place and a move takes it away, so its existence is the opposite
    // of the moved column.
    QCOMPARE(QFileInfo::exists(path("list.json")), !moved);
}

QTEST_GUILESS_MAIN(tst_O_OExclusiveName)
#include "tst_o_oexclusivename.moc"
