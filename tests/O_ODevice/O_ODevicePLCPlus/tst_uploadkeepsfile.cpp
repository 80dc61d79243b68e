// An upload replaces the open program with the controller's, and the
// autosave then writes it over the user's file: the file as it was is
// copied beside itself before the first table changes, and the user is told
// where. A copy that cannot be made holds the autosave instead.

#include "KTry.h"
#include "PlcRig.h"
#include "ThreadSpy.h"

#include "O_OTaskTableModel.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Opens the program file as the file list does: its name becomes the open
// file, its text goes to the document.
bool openFile(const QString& path)
{
    const QString text = QString::fromUtf8(readAll(path));
    QtMyFile::instance()->set_absoluteFileName(path);
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    TestSupport::ThreadSpy opened(doc, &O_OPLCDevice::opened);
    QMetaObject::invokeMethod(doc, [doc, text] { doc->openFile(text); }, Qt::QueuedConnection);
    return opened.wait(PlcRig::arrivalMs) && opened.first().at(0).toBool();
}

QString firstRow(int task)
{
    O_OTaskTableModel* table = O_OPLC::instance()->tableAll->tables.value(task);
    return table->data(table->index(0, 1)).toString();
}

// A serial controller found and identified, then asked for its program.
bool startUpload(PlcRig& rig)
{
    if (!rig.open(PlcRig::Link::Serial) || !rig.identified())
        return false;
    rig.run([](O_ODevicePLCPlus* d) {
        d->nextTodo = O_ODevice::PLCUpload;
        d->doing(O_ODevice::GetInformation);
    });
    return true;
}

} // namespace

class tst_UploadKeepsFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void copyBeforeTheTablesChange();
    void copySaidAgainAfterTheTaskLines();
    void copyThatFailsHoldsTheAutosave();
    void newProgramIsNotCopied();
};

void tst_UploadKeepsFile::initTestCase()
{
    initPlcPage();
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    inWorker([doc] { doc->autoSaveInterval = 200; });
}

void tst_UploadKeepsFile::copyBeforeTheTablesChange()
{
    const QString folder = QtMyFile::instance()->genericSaveDir;
    const QString path = folder + QStringLiteral("/mine.txt");
    const QByteArray original =
        readAll(TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/full67.txt"));
    QVERIFY(!original.isEmpty());
    QVERIFY(writeAll(path, original));
    QVERIFY(openFile(path));
    const QString before = firstRow(0);
    QVERIFY(!before.isEmpty());

    // The controller holds empty tasks: the upload empties the tables. The
    // copy is taken before the first of them changes.
    bool copiedFirst = false;
    const QString copy = folder + QStringLiteral("/mine(1).txt");
    O_OTaskTableModel* table0 = O_OPLC::instance()->tableAll->tables.value(0);
    QMetaObject::Connection watch = connect(table0, &QAbstractItemModel::dataChanged, this, [&] {
        if (!copiedFirst)
            copiedFirst = QFileInfo::exists(copy) && readAll(copy) == original;
    });
    PlcRig rig;
    QVERIFY(startUpload(rig));
    KTRY_VERIFY_WITH_TIMEOUT(firstRow(0) != before, 10000);
    disconnect(watch);
    QVERIFY(copiedFirst);
    QVERIFY(rig.waitMessage(QStringLiteral("the file as it was is kept as ") + copy, 5000));

    // The autosave then writes the controller's program to the open file;
    // the copy keeps the user's, and one upload made one copy.
    KTRY_VERIFY_WITH_TIMEOUT(readAll(path) != original, 10000);
    QCOMPARE(readAll(copy), original);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/mine(2).txt")));
}

// The 66 task lines of an upload come after the line that names the copy:
// it is said again once they have come, the last line of the upload.
void tst_UploadKeepsFile::copySaidAgainAfterTheTaskLines()
{
    const QString folder = QtMyFile::instance()->genericSaveDir;
    const QString path = folder + QStringLiteral("/again.txt");
    const QByteArray original =
        readAll(TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/full67.txt"));
    QVERIFY(writeAll(path, original));
    QVERIFY(openFile(path));
    PlcRig rig;
    QVERIFY(startUpload(rig));
    const QString kept = QStringLiteral("the file as it was is kept as ") + folder + QStringLiteral("/again(1).txt");
    QVERIFY2(rig.waitMessage(QStringLiteral("Upload finished: 66 tasks"), 10000),
             qPrintable(rig.messages.join(QLatin1Char('\n'))));
    KTRY_VERIFY2_WITH_TIMEOUT(rig.messages.last().endsWith(kept), qPrintable(rig.messages.join(QLatin1Char('\n'))),
                              5000);
    const int lastTaskLine = rig.messages.lastIndexOf(QRegularExpression(QStringLiteral(".*Successful get the Task.*")));
    QVERIFY(lastTaskLine >= 0);
    QVERIFY(lastTaskLine < rig.messages.size() - 1);
    // The next case starts with nothing waiting: the autosave has written
    // the controller's program.
    KTRY_VERIFY_WITH_TIMEOUT(readAll(path) != original, 10000);
}

void tst_UploadKeepsFile::copyThatFailsHoldsTheAutosave()
{
    // A folder where the open file should be: nothing can copy it (not even
    // root), so the upload must say so instead of going on quietly.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("text.txt"));
    QVERIFY(writeAll(text, readAll(TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/full67.txt"))));
    QVERIFY(openFile(text));
    const QString before = firstRow(0);
    const QString path = dir.filePath(QStringLiteral("folder.txt"));
    QVERIFY(QDir().mkpath(path));
    QtMyFile::instance()->set_absoluteFileName(path);
    PlcRig rig;
    QVERIFY(startUpload(rig));
    KTRY_VERIFY_WITH_TIMEOUT(firstRow(0) != before, 10000);
    QVERIFY2(rig.waitMessage(QStringLiteral("Save it to keep the controller's program"), 5000),
             qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QVERIFY(!rig.hasMessage(QStringLiteral("the file as it was is kept as")));
    // The autosave that follows the changed tables is held and says why.
    auto held = [&rig] {
        return rig.messages.filter(QStringLiteral("Save it to keep the controller's program")).size();
    };
    KTRY_VERIFY_WITH_TIMEOUT(held() >= 2, 5000);
    QVERIFY(!rig.hasMessage(QStringLiteral("could not be saved")));
}

void tst_UploadKeepsFile::newProgramIsNotCopied()
{
    // A program just added holds only its numbering: the upload replaces it
    // without a copy of nothing beside it, and closes with its count.
    const QString folder = QtMyFile::instance()->genericSaveDir;
    // The last case's program, held with its changes, is saved by the user
    // first: nothing waits when the new program opens.
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    TestSupport::ThreadSpy saved(doc, &O_OPLCDevice::saved);
    const QString away = folder + QStringLiteral("/away.txt");
    QMetaObject::invokeMethod(doc, [doc, away] { doc->saveFile(away); }, Qt::QueuedConnection);
    QVERIFY(saved.wait(PlcRig::arrivalMs) && saved.first().at(0).toBool());
    const QString path = folder + QStringLiteral("/fresh.txt");
    QVERIFY(writeAll(path, "Task67"));
    QVERIFY(openFile(path));
    PlcRig rig;
    QVERIFY(startUpload(rig));
    QVERIFY2(rig.waitMessage(QStringLiteral("Upload finished: 66 tasks"), 10000),
             qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/fresh(1).txt")));
    QVERIFY2(!rig.hasMessage(QStringLiteral("is kept as")), qPrintable(rig.messages.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_UploadKeepsFile)
#include "tst_uploadkeepsfile.moc"
