/*
 * Opens project files in O_OAir724CodeEditorAll and follows them from bytes to editors and back to
 * disk. A main file splits into a JSON block, whose names become the keys of the script and
 * resource lists, and the script text after it; saving joins the two again. Editors are filled
 * from disk when a name is first shown, edits mark the project as changed, and a timer or a direct
 * call writes them out. Each case has its own folder and window, but the main file's path goes
 * through the shared QtMyFile object, so it is set before a project is opened.
 */
#include "KTry.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724CodeEditorAll.h"
#include "QtMyFile.h"
#include "ReadOnlyFolder.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "WaitLimit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>

namespace {

// The JSON stands between these two, and the script begins right after the second, line breaks
// included. Together they form a C comment, so a C preprocessor drops the block.
const QByteArray first = QByteArrayLiteral("/** 文件结构 File struct\n");
const QByteArray last = QByteArrayLiteral("\n文件结构 File struct **/\n");

// Makes the folder first: "p" does not exist yet when a case writes its main.h.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main file's key in codeEditors is this text from Tr, so the cases ask for it instead of
// spelling it out.
QString mainTask()
{
    return Tr::instance()->mainTask;
}

} // namespace

// The open files of an Air724 project on real files: the structure block of
// the main file, the two lists, editors made on first show and reused, the
// save after the last edit and the include spans.
class tst_O_OAir724CodeEditorAll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void blockRoundTrip();
    void openingVariants_data();
    void openingVariants();
    void addedPaths();
    void removeWritesEmptyLists();
    void showReadsOnceAndReusesEditors();
    void saveTimerAndNewline();
    void failedSaveStaysDue();
    void nextProjectStartsFromItsOwnStructure();
    void includeSpans_data();
    void includeSpans();

private:
    void open(const QByteArray& bytes);
    QString mainFile() const { return dir->filePath(QStringLiteral("p/main.h")); }

    std::unique_ptr<TempDocuments> documents;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QQuickWindow> window;
    // Belongs to the window's content item and is gone once the window is reset.
    O_OAir724CodeEditorAll* files = nullptr;
};

void tst_O_OAir724CodeEditorAll::initTestCase()
{
    documents = std::make_unique<TempDocuments>();
    QVERIFY(documents->isValid());
    QtMyFile::instance();
}

void tst_O_OAir724CodeEditorAll::init()
{
    dir = std::make_unique<QTemporaryDir>();
    window = std::make_unique<QQuickWindow>();
    window->resize(600, 400);
    files = new O_OAir724CodeEditorAll(window->contentItem());
    files->setSize(QSizeF(600, 400));
    // Milliseconds from the last edit to the timed save, kept short for saveTimerAndNewline().
    files->saveDelay = 200;
    // The structure editor may not be there yet when the constructor returns, and the cases use it
    // at once.
    KTRY_VERIFY(files->structEditor);
    // openMainFile() is given only the content, so the place to save to, and the folder that
    // listed names are relative to, come from this path.
    QtMyFile::instance()->set_absoluteFileNameAir(mainFile());
}

void tst_O_OAir724CodeEditorAll::cleanup()
{
    window.reset();
    files = nullptr;
}

// Puts the same bytes on disk and into the editors, so a later comparison with the file starts
// from equal content.
void tst_O_OAir724CodeEditorAll::open(const QByteArray& bytes)
{
    writeFile(mainFile(), bytes);
    files->openMainFile(bytes);
}

void tst_O_OAir724CodeEditorAll::blockRoundTrip()
{
    // Written just as a rebuild lays it out, with four-space indents and no line break after the
    // last brace. Any other layout would hold the same lists but fail the byte comparison below.
    const QByteArray block = "{\n    \"File 文件\": [\n        \"a.h\",\n        \"lib/b.h\"\n    ],\n"
                             "    \"Resouce 资源\": [\n        \"img.png\"\n    ]\n}";
    const QByteArray bytes = first + block + last + "print(1)\n";
    open(bytes);
    QCOMPARE(files->codeEditors.keys(), (QStringList{mainTask(), QStringLiteral("a.h"), QStringLiteral("lib/b.h")}));
    QCOMPARE(files->codeEditorsRes.keys(), QStringList{QStringLiteral("img.png")});
    QCOMPARE(files->structEditor->textArea->text().toUtf8(), block);
    QCOMPARE(files->currentCodeEditor(), files->codeEditors.value(mainTask()));
    QCOMPARE(files->currentCodeEditor()->textArea->text(), QStringLiteral("print(1)\n"));
    // A rebuild writes the same block; the file comes back byte for byte.
    files->structToText();
    // The rebuild marks the project as changed even though the block's text is the same, so the
    // save below really writes the file.
    QVERIFY(files->fileChanged);
    QSignalSpy messages(files, &O_OAir724CodeEditorAll::message);
    files->saveNow();
    QCOMPARE(readAll(mainFile()), bytes);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().toString(), Tr::instance()->fileSavedText(mainFile()));
    QVERIFY(!files->fileChanged);
    files->saveNow();
    // Nothing was due any more, so the second save neither writes nor says anything.
    QCOMPARE(messages.count(), 1);
}

void tst_O_OAir724CodeEditorAll::openingVariants_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<QStringList>("resources");
    QTest::addColumn<QString>("mainText");
    const QByteArray listed = first + "{\"File 文件\":[\"x.h\"],\"Resouce 资源\":[\"r.txt\"]}" + last + "a\n";
    // Without the closing line there is no block, and the opening line stays in the script as
    // ordinary text.
    QTest::newRow("opening line only") << QByteArray(first + "b = 1\n") << QStringList{mainTask()} << QStringList{}
                                       << QString::fromUtf8(first + "b = 1\n");
    QTest::newRow("no block") << QByteArray("c = 2\n") << QStringList{mainTask()} << QStringList{} << "c = 2\n";
    QTest::newRow("lists") << listed << QStringList{mainTask(), QStringLiteral("x.h")}
                           << QStringList{QStringLiteral("r.txt")} << "a\n";
    // A closed block is cut from the script even if its JSON cannot be parsed; it then adds no
    // names.
    QTest::newRow("invalid JSON") << QByteArray(first + "{nope" + last + "d\n") << QStringList{mainTask()}
                                  << QStringList{} << "d\n";
    // Nothing follows the closing line, so the main text is empty. A missing key counts as an
    // empty list.
    QTest::newRow("missing keys") << QByteArray(first + "{}" + last) << QStringList{mainTask()} << QStringList{} << "";
}

void tst_O_OAir724CodeEditorAll::openingVariants()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, scripts);
    QFETCH(QStringList, resources);
    QFETCH(QString, mainText);
    open(bytes);
    QCOMPARE(files->codeEditors.keys(), scripts);
    QCOMPARE(files->codeEditorsRes.keys(), resources);
    QCOMPARE(files->codeEditors.value(mainTask())->textArea->text(), mainText);
    // Filling the editors while opening must not count as an edit, or each opened project would be
    // saved again.
    QVERIFY(!files->fileChanged);
}

void tst_O_OAir724CodeEditorAll::addedPaths()
{
    // A value of the wrong type is taken as an empty list.
    open(first + "{\"File 文件\":\"not a list\"}" + last);
    QCOMPARE(files->codeEditors.keys(), QStringList{mainTask()});
    const QString p = dir->filePath(QStringLiteral("p"));
    QSignalSpy scripts(files, &O_OAir724CodeEditorAll::codeEditorsChanged);
    QSignalSpy resources(files, &O_OAir724CodeEditorAll::codeEditorsChangedRes);
    // Only a name ending in a small ".h" is a script: v1.hi.h is one, while a.H goes to the
    // resources. A file outside the project folder gets a "../" path, and the main file and the
    // empty path are left out.
    files->addHeaderFile({p + "/a.h", p + "/lib/b.h", p + "/img.png", dir->filePath("ext/z.h"), p + "/a.H",
                          p + "/v1.hi.h", mainFile(), QString()});
    QCOMPARE(files->codeEditors.keys(),
             (QStringList{QStringLiteral("../ext/z.h"), mainTask(), QStringLiteral("a.h"), QStringLiteral("lib/b.h"),
                          QStringLiteral("v1.hi.h")}));
    QCOMPARE(files->codeEditorsRes.keys(), (QStringList{QStringLiteral("a.H"), QStringLiteral("img.png")}));
    // One signal for each list, however many paths the call adds.
    QCOMPARE(scripts.count(), 1);
    QCOMPARE(resources.count(), 1);
    QCOMPARE(files->absolutePath(QStringLiteral("lib/b.h")), p + "/lib/b.h");
    // A path with a drive letter comes back unchanged and is not placed below the project folder.
    QCOMPARE(files->absolutePath(QStringLiteral("D:/x/c.h")), QStringLiteral("D:/x/c.h"));
    files->addHeaderFile({p + "/a.h"});
    // a.h is already listed, so nothing is added and no signal is sent.
    QCOMPARE(scripts.count(), 1);
    const QJsonObject block = QJsonDocument::fromJson(files->structEditor->textArea->text().toUtf8()).object();
    // Five script keys less the main file, which the block does not list, leave 4.
    QCOMPARE(block.value(QStringLiteral("File 文件")).toArray().size(), 4);
}

void tst_O_OAir724CodeEditorAll::removeWritesEmptyLists()
{
    open(first + "{\"File 文件\":[\"a.h\"],\"Resouce 资源\":[\"r.txt\"]}" + last + "m\n");
    writeFile(dir->filePath(QStringLiteral("p/a.h")), "old\n");
    files->show(QStringLiteral("a.h"));
    files->currentCodeEditor()->textArea->setText(QStringLiteral("edited\n"));
    // The main file and the unknown name "none" are in the call to show that neither has any
    // effect.
    files->removeHeaderFile({QStringLiteral("a.h"), QStringLiteral("r.txt"), mainTask(), QStringLiteral("none")});
    // The removed script's edit was written first.
    QCOMPARE(readAll(dir->filePath(QStringLiteral("p/a.h"))), QByteArray("edited\n"));
    QCOMPARE(files->codeEditors.keys(), QStringList{mainTask()});
    files->saveNow();
    const QByteArray saved = readAll(mainFile());
    // Both keys stay in the block with empty lists, in the form in which QJsonDocument indents an
    // empty array.
    QVERIFY2(saved.contains("\"File 文件\": [\n    ]") && saved.contains("\"Resouce 资源\": [\n    ]"), saved.constData());
    // Opened again, neither file comes back.
    files->openMainFile(saved);
    QCOMPARE(files->codeEditors.keys(), QStringList{mainTask()});
    QVERIFY(files->codeEditorsRes.isEmpty());
}

void tst_O_OAir724CodeEditorAll::showReadsOnceAndReusesEditors()
{
    open(first + "{\"File 文件\":[\"a.h\",\"gone.h\"],\"Resouce 资源\":[\"r.txt\"]}" + last);
    // Written only after the project was opened: the text checked below can therefore come only
    // from the reading done by show().
    writeFile(dir->filePath(QStringLiteral("p/a.h")), "#include \"x\"\nA\n");
    writeFile(dir->filePath(QStringLiteral("p/r.txt")), "resource");
    files->show(QStringLiteral("a.h"));
    O_OAir724CodeEditor* a = files->codeEditors.value(QStringLiteral("a.h"));
    QCOMPARE(a->textArea->text(), QStringLiteral("#include \"x\"\nA\n"));
    a->textArea->insert(0, QStringLiteral("-- "));
    QVERIFY(a->isChanged);
    files->show(mainTask());
    files->show(QStringLiteral("a.h"));
    // The unsaved "-- " is still there, so showing a script again does not read its file a second
    // time.
    QCOMPARE(a->textArea->text(), QStringLiteral("-- #include \"x\"\nA\n"));
    files->show(QStringLiteral("gone.h"));
    // A listed script without a file on disk opens as an empty editor.
    QCOMPARE(files->currentCodeEditor()->textArea->text(), QString());
    files->show(QStringLiteral("r.txt"));
    QVERIFY(files->currentCodeEditor()->textArea->isReadOnly());
    QCOMPARE(files->currentCodeEditor()->textArea->text(), QStringLiteral("resource"));
    files->show(QStringLiteral("nothing"));
    // An unknown name leaves the current editor showing.
    QCOMPARE(files->currentCodeEditor()->textArea->text(), QStringLiteral("resource"));
    // A project without those files gives their editors back for reuse.
    files->saveNow();
    O_OAir724CodeEditor* resource = files->codeEditorsRes.value(QStringLiteral("r.txt"));
    open("m\n");
    // The editors of a.h, gone.h and r.txt; the main file's editor stays in use.
    QCOMPARE(files->spareEditors.size(), 3);
    // The editor given back last is reused first: the resource's, now for
    // a script, so it takes edits again.
    files->addHeaderFile({dir->filePath(QStringLiteral("p/n.h"))});
    files->show(QStringLiteral("n.h"));
    QCOMPARE(files->codeEditors.value(QStringLiteral("n.h")), resource);
    QCOMPARE(files->spareEditors.size(), 2);
    QVERIFY(!files->currentCodeEditor()->textArea->isReadOnly());
}

void tst_O_OAir724CodeEditorAll::saveTimerAndNewline()
{
    open("m");
    QSignalSpy messages(files, &O_OAir724CodeEditorAll::message);
    QSignalSpy changed(files, &O_OAir724CodeEditorAll::fileChangedChanged);
    // With no structure text, no block is written and the file holds the script alone.
    files->structEditor->textArea->clear();
    files->codeEditors.value(mainTask())->textArea->setText(QStringLiteral("x = 1"));
    QVERIFY(files->fileChanged);
    // No saveNow() here: the message can come only from the timer, and the two edits lead to one
    // save.
    KTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, TestSupport::hangLimitMs);
    QCOMPARE(readAll(mainFile()), QByteArray("x = 1\n"));
    // Once to true with the first edit and once to false after the save; the second edit changes
    // nothing.
    QCOMPARE(changed.count(), 2);
    files->codeEditors.value(mainTask())->textArea->setText(QString());
    files->saveNow();
    // The missing last line break is added to an empty script too, so the file is never empty.
    QCOMPARE(readAll(mainFile()), QByteArray("\n"));
}

void tst_O_OAir724CodeEditorAll::failedSaveStaysDue()
{
    open(first + "{\"File 文件\":[\"a.h\"]}" + last);
    files->show(QStringLiteral("a.h"));
    files->currentCodeEditor()->textArea->setText(QStringLiteral("y = 2\n"));
    QSignalSpy messages(files, &O_OAir724CodeEditorAll::message);
    {
        // While this lock is held, a.h, which does not exist on disk yet, cannot be created in the
        // project folder.
        ReadOnlyFolder lock(dir->filePath(QStringLiteral("p")));
        if (!lock.isLocked())
            QSKIP(qPrintable(lock.reason()));
        files->saveNow();
        QVERIFY(messages.last().first().toString()
                == Tr::instance()->fileSavedText(dir->filePath(QStringLiteral("p/a.h")), false));
        // The change stays marked after a failed save, which is what lets the later saveNow() try
        // again.
        QVERIFY(files->fileChanged);
    }
    // Nothing was edited since; closing saves it all the same.
    files->saveNow();
    QCOMPARE(readAll(dir->filePath(QStringLiteral("p/a.h"))), QByteArray("y = 2\n"));
    QVERIFY(!files->fileChanged);
}

void tst_O_OAir724CodeEditorAll::nextProjectStartsFromItsOwnStructure()
{
    open(first + "{\"Resouce 资源\":[\"old.png\"]}" + last);
    // Adding a script rebuilds the block, which brings old.png into what the first project keeps
    // in memory.
    files->addHeaderFile({dir->filePath(QStringLiteral("p/a.h"))});
    files->saveNow();
    // Another project with a script list only: its block never names old.png.
    open(first + "{\"File 文件\":[\"b.h\"]}" + last);
    files->addHeaderFile({dir->filePath(QStringLiteral("p/c.h"))});
    files->saveNow();
    // The second block has no resource key at all. If the resource list were carried over where
    // the key is missing, this rebuild would write old.png into the wrong project.
    QVERIFY(!readAll(mainFile()).contains("old.png"));
}

void tst_O_OAir724CodeEditorAll::includeSpans_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("local");
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    // Four bytes in GBK against six in UTF-8, so the text after a converted span moves and the
    // search for the next one has to allow for it.
    const QByteArray name = gbk->fromUnicode(QStringLiteral("温度"));
    QTest::newRow("one span") << QByteArray("#include \"温度.h\"\nx") << QByteArray("#include \"" + name + ".h\"\nx");
    // Both spans hold the same name. Replacing it throughout the text at the first span would
    // leave the second to be converted twice.
    QTest::newRow("twice, converted once") << QByteArray("#include \"温度\"\n#include \"温度\"\n")
                                           << QByteArray("#include \"" + name + "\"\n#include \"" + name + "\"\n");
    // The last #include has no closing quote, so it is no span and keeps its UTF-8 bytes.
    QTest::newRow("one quote only, then a span")
        << QByteArray("#include \"温度\"\n#include \"温度") << QByteArray("#include \"" + name + "\"\n#include \"温度");
    QTest::newRow("text outside stays") << QByteArray("温度 #include \"a\"") << QByteArray("温度 #include \"a\"");
}

void tst_O_OAir724CodeEditorAll::includeSpans()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, local);
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    QByteArray bytes = utf8;
    // Converts in place: true turns the names between the quotes from UTF-8 into the codec's
    // bytes, and false turns them back, which must give the starting text again.
    O_OAir724CodeEditorAll::includeConvert(bytes, true, gbk);
    QCOMPARE(bytes, local);
    O_OAir724CodeEditorAll::includeConvert(bytes, false, gbk);
    QCOMPARE(bytes, utf8);
}

QTEST_MAIN(tst_O_OAir724CodeEditorAll)
#include "tst_o_oair724codeeditorall.moc"
