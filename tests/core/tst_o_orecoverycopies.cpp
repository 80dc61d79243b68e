// The recovery copies an end left, as the next start finds them: through
// the record the end wrote, or by their names in the folders copies go to
// when no record could be written; settled ones are no longer listed, and
// no copy is ever touched. A folder that stalls does not hold the end.

#include "FileBytes.h"
#include "O_OFileWriter.h"
#include "O_ORecoveryCopies.h"
#include "TempDocuments.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

QStringList copiesOf(const QList<O_ORecoveryCopies::Entry>& entries)
{
    QStringList copies;
    for (const O_ORecoveryCopies::Entry& entry : entries)
        copies << entry.copy;
    return copies;
}

const O_ORecoveryCopies::Entry* entryOf(const QList<O_ORecoveryCopies::Entry>& entries, const QString& copy)
{
    for (const O_ORecoveryCopies::Entry& entry : entries) {
        if (entry.copy == copy)
            return &entry;
    }
    return nullptr;
}

} // namespace

class tst_O_ORecoveryCopies : public QObject
{
    Q_OBJECT

    // Per case: a home, a user data folder in it, a temporary folder and a
    // folder elsewhere (an edited file's own).
    std::unique_ptr<TempDocuments> m_home;
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    QByteArray m_tmpBefore;
    QString m_data;

    QString in(const QString& where, const QString& name) const
    {
        const QString folder = where == QLatin1String("data") ? m_data
                               : where == QLatin1String("home") ? m_home->home()
                               : where == QLatin1String("tmp") ? m_tmp->path()
                                                                : m_elsewhere->path();
        return QDir::cleanPath(folder + QLatin1Char('/') + name);
    }

private slots:
    void init();
    void cleanup();
    void copyNamesGiveTheirFile_data();
    void copyNamesGiveTheirFile();
    void rememberedCopyListedWithItsFileAndReason_data();
    void rememberedCopyListedWithItsFileAndReason();
    void unrecordedCopyFoundByItsName_data();
    void unrecordedCopyFoundByItsName();
    void settledCopyNotListedAndKept_data();
    void settledCopyNotListedAndKept();
    void stalledFolderPassedOver_data();
    void stalledFolderPassedOver();
};

void tst_O_ORecoveryCopies::init()
{
    m_home = std::make_unique<TempDocuments>();
    QVERIFY2(m_home->isValid(), qPrintable(m_home->errorString()));
    m_tmp = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid() && m_elsewhere->isValid());
    m_tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_tmp->path()));
    m_data = m_home->documents() + QStringLiteral("/QtKorvane");
    QVERIFY(QDir().mkpath(m_data));
    O_ORecoveryCopies::setFolder(m_data);
    O_ORecoveryCopies::setWriter(nullptr);
}

void tst_O_ORecoveryCopies::cleanup()
{
    O_ORecoveryCopies::setWriter(nullptr);
    O_ORecoveryCopies::setFolder(QString());
    qputenv("TMPDIR", m_tmpBefore);
    m_elsewhere.reset();
    m_tmp.reset();
    m_home.reset();
}

void tst_O_ORecoveryCopies::copyNamesGiveTheirFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("when");
    QTest::newRow("plain") << "walk1copy.txt.recovered-20261217-093000-123" << "walk1copy.txt"
                           << "2026-12-17T09:30:00.123";
    QTest::newRow("second of its millisecond") << "a.txt.recovered-20261217-093000-123-2" << "a.txt"
                                               << "2026-12-17T09:30:00.123";
    QTest::newRow("numbered in brackets") << "a.txt.recovered-20261217-093000-123 (3)" << "a.txt"
                                          << "2026-12-17T09:30:00.123";
    QTest::newRow("a store entry") << "QtKorvane.db-PLC_note_2.recovered-20261217-093000-001"
                                   << "QtKorvane.db-PLC_note_2" << "2026-12-17T09:30:00.001";
    QTest::newRow("no time") << "a.txt.recovered-" << "" << "";
    QTest::newRow("time cut short") << "a.txt.recovered-20261217-0930" << "" << "";
    QTest::newRow("a damaged file kept aside") << "a.txt.damaged-20261217-093000-123" << "" << "";
    QTest::newRow("something after the time") << "a.txt.recovered-20261217-093000-123.bak" << "" << "";
}

void tst_O_ORecoveryCopies::copyNamesGiveTheirFile()
{
    QFETCH(QString, name);
    QFETCH(QString, original);
    QFETCH(QString, when);
    QDateTime time;
    QCOMPARE(O_ORecoveryCopies::originalOfName(name, &time), original);
    if (!when.isEmpty())
        QCOMPARE(time, QDateTime::fromString(when, Qt::ISODateWithMs));
}

void tst_O_ORecoveryCopies::rememberedCopyListedWithItsFileAndReason_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    QTest::newRow("in the user data folder") << "data" << "prog.txt.recovered-20261217-093000-123";
    QTest::newRow("in the edited file's own folder") << "elsewhere" << "prog.txt.recovered-20261217-093000-123";
    QTest::newRow("in the temporary folder") << "tmp" << "prog.txt.recovered-20261217-093000-123";
    // A name the scan would not take: only the record says it.
    QTest::newRow("under a name of no copy") << "elsewhere" << "prog.txt.kept";
}

void tst_O_ORecoveryCopies::rememberedCopyListedWithItsFileAndReason()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    const QString copy = in(where, name);
    const QString original = in(QStringLiteral("elsewhere"), QStringLiteral("prog.txt"));
    QVERIFY(TestSupport::writeFileBytes(copy, "the edit\n"));
    O_ORecoveryCopies::remember(copy, original, QStringLiteral("Read-only file system"));

    const QList<O_ORecoveryCopies::Entry> pending = O_ORecoveryCopies::pending();
    QCOMPARE(copiesOf(pending), QStringList{copy});
    QCOMPARE(pending.first().original, original);
    QCOMPARE(pending.first().reason, QStringLiteral("Read-only file system"));
    QVERIFY(pending.first().when.isValid());
    // The record is the user's alone, like the copy; and it is no copy.
    const QStringList records
        = QDir(m_data).entryList({QStringLiteral(".QtKorvane-recovery-*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(records.size(), 1);
    QCOMPARE(QFile::permissions(m_data + QLatin1Char('/') + records.first())
                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    // A copy the user has since moved away is no longer said.
    QVERIFY(QFile::rename(copy, copy + QStringLiteral(".moved")));
    QVERIFY(O_ORecoveryCopies::pending().isEmpty());
}

void tst_O_ORecoveryCopies::unrecordedCopyFoundByItsName_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("form"); // how the file is put there
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("original");
    const QString name = QStringLiteral("walk1copy.txt.recovered-20261217-093000-123");
    QTest::newRow("user data folder") << "data" << name << "file" << true << "walk1copy.txt";
    QTest::newRow("home folder") << "home" << name << "file" << true << "walk1copy.txt";
    QTest::newRow("temporary folder, numbered") << "tmp" << name + QStringLiteral("-2") << "file" << true
                                                << "walk1copy.txt";
    // The temporary folder is shared: what is not the user's own file is
    // not offered to open.
    QTest::newRow("temporary folder, another user's") << "tmp" << name << "foreign" << false << "";
    QTest::newRow("temporary folder, a link") << "tmp" << name << "link" << false << "";
    QTest::newRow("a folder of that name") << "data" << name << "folder" << false << "";
    QTest::newRow("not a copy's name") << "data" << QStringLiteral("walk1copy.txt.damaged-20261217-093000-123")
                                       << "file" << false << "";
    // Copies go to the edited file's own folder only when the others fail;
    // without a record nothing leads there.
    QTest::newRow("elsewhere, without a record") << "elsewhere" << name << "file" << false << "";
}

void tst_O_ORecoveryCopies::unrecordedCopyFoundByItsName()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    QFETCH(QString, form);
    QFETCH(bool, listed);
    QFETCH(QString, original);
    const QString copy = in(where, name);
    if (form == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(copy));
    } else if (form == QLatin1String("link")) {
        const QString target = in(QStringLiteral("elsewhere"), QStringLiteral("target"));
        QVERIFY(TestSupport::writeFileBytes(target, "x"));
        QVERIFY(QFile::link(target, copy));
    } else {
        QVERIFY(TestSupport::writeFileBytes(copy, "the edit\n"));
        if (form == QLatin1String("foreign")) {
            if (::getuid() != 0)
                QSKIP("only root can give a file to another user");
            QCOMPARE(::chown(QFile::encodeName(copy).constData(), 65534, 65534), 0);
        }
    }
    const QList<O_ORecoveryCopies::Entry> pending = O_ORecoveryCopies::pending();
    if (!listed) {
        QVERIFY2(pending.isEmpty(), qPrintable(copiesOf(pending).join(QLatin1Char(' '))));
        return;
    }
    QCOMPARE(copiesOf(pending), QStringList{copy});
    QCOMPARE(pending.first().original, original);
    QCOMPARE(pending.first().when, QDateTime::fromString(QStringLiteral("2026-12-17T09:30:00.123"), Qt::ISODateWithMs));
}

void tst_O_ORecoveryCopies::settledCopyNotListedAndKept_data()
{
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("dataFolderWritable");
    QTest::newRow("recorded copy") << true << true;
    QTest::newRow("copy found by its name") << false << true;
    // The settlement goes where the user data folder cannot take it.
    QTest::newRow("copy found by its name, data folder unwritable") << false << false;
}

void tst_O_ORecoveryCopies::settledCopyNotListedAndKept()
{
    QFETCH(bool, recorded);
    QFETCH(bool, dataFolderWritable);
    const QString first = in(QStringLiteral("data"), QStringLiteral("a.txt.recovered-20261217-093000-123"));
    const QString second = in(QStringLiteral("home"), QStringLiteral("b.txt.recovered-20261217-093000-124"));
    QVERIFY(TestSupport::writeFileBytes(first, "edit a\n") && TestSupport::writeFileBytes(second, "edit b\n"));
    if (recorded) {
        O_ORecoveryCopies::remember(first, in(QStringLiteral("elsewhere"), QStringLiteral("a.txt")),
                                    QStringLiteral("No space left on device"));
        O_ORecoveryCopies::remember(second, in(QStringLiteral("elsewhere"), QStringLiteral("b.txt")),
                                    QStringLiteral("No space left on device"));
    }
    QCOMPARE(O_ORecoveryCopies::pending().size(), 2);
    if (!dataFolderWritable) {
        // The user data folder refuses every write (even root's): a writer
        // that fails there, as a read-only one does.
        const QString data = m_data;
        O_ORecoveryCopies::setWriter([data](const QString& path, const QByteArray& bytes, QString* error) {
            if (path.startsWith(data + QLatin1Char('/'))) {
                *error = QStringLiteral("Read-only file system");
                return false;
            }
            return O_OFileWriter::write(path, bytes, error, O_OFileWriter::Access::OwnerOnly);
        });
    }
    QString error;
    QVERIFY2(O_ORecoveryCopies::settle(first, &error), qPrintable(error));
    const QList<O_ORecoveryCopies::Entry> pending = O_ORecoveryCopies::pending();
    QCOMPARE(copiesOf(pending), QStringList{second});
    // The other one keeps what was said of it.
    if (recorded)
        QCOMPARE(pending.first().reason, QStringLiteral("No space left on device"));
    // The copies are the user's: both still there, as they were.
    QCOMPARE(TestSupport::fileBytes(first), QByteArray("edit a\n"));
    QCOMPARE(TestSupport::fileBytes(second), QByteArray("edit b\n"));
}

void tst_O_ORecoveryCopies::stalledFolderPassedOver_data()
{
    QTest::addColumn<QStringList>("stalled"); // the folders whose writes never return
    QTest::addColumn<QString>("recordIn");    // where the record lands; empty: nowhere
    QTest::newRow("user data folder stalls") << QStringList{"data"} << "home";
    QTest::newRow("user data and home folders stall") << QStringList{"data", "home"} << "tmp";
    QTest::newRow("every folder stalls") << QStringList{"data", "home", "tmp"} << "";
}

void tst_O_ORecoveryCopies::stalledFolderPassedOver()
{
    QFETCH(QStringList, stalled);
    QFETCH(QString, recordIn);
    QStringList stalledFolders;
    for (const QString& where : stalled)
        stalledFolders << in(where, QString());
    // A write into a stalled folder blocks until the case ends, as one on a
    // share that stopped answering does.
    auto release = std::make_shared<QSemaphore>();
    O_ORecoveryCopies::setWriter(
        [stalledFolders, release](const QString& path, const QByteArray& bytes, QString* error) {
            if (stalledFolders.contains(QFileInfo(path).absolutePath())) {
                release->acquire();
                *error = QStringLiteral("released");
                return false;
            }
            return O_OFileWriter::write(path, bytes, error, O_OFileWriter::Access::OwnerOnly);
        });
    const QString copy = in(QStringLiteral("tmp"), QStringLiteral("prog.txt.recovered-20261217-093000-123"));
    QVERIFY(TestSupport::writeFileBytes(copy, "the edit\n"));
    QElapsedTimer took;
    took.start();
    O_ORecoveryCopies::remember(copy, in(QStringLiteral("elsewhere"), QStringLiteral("prog.txt")),
                                QStringLiteral("Input/output error"));
    const qint64 elapsed = took.elapsed();
    release->release(100);
    // Without its bound remember() would not have returned at all; the
    // margin is for a loaded machine.
    QVERIFY2(elapsed < O_ORecoveryCopies::rememberWaitMs + 2000, qPrintable(QString::number(elapsed)));

    const QList<O_ORecoveryCopies::Entry> pending = O_ORecoveryCopies::pending();
    QCOMPARE(copiesOf(pending), QStringList{copy});
    const O_ORecoveryCopies::Entry* entry = entryOf(pending, copy);
    if (recordIn.isEmpty()) {
        // Found by its name all the same.
        QCOMPARE(entry->original, QStringLiteral("prog.txt"));
        QVERIFY(entry->reason.isEmpty());
        return;
    }
    QCOMPARE(entry->reason, QStringLiteral("Input/output error"));
    QCOMPARE(QDir(in(recordIn, QString())).entryList({QStringLiteral(".QtKorvane-recovery-*")},
                                                     QDir::Files | QDir::Hidden).size(),
             1);
}

QTEST_GUILESS_MAIN(tst_O_ORecoveryCopies)
#include "tst_o_orecoverycopies.moc"
