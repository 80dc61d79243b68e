/*
 * Keeps the scripts and resources of one open project, each name mapped to its editor, or to null
 * until it is first shown. openMainFile splits the main script into a JSON structure block, which
 * gives the two name lists, and the code after it; fileBytes joins them again for writing. An edit
 * marks its editor and starts a timer, saveFile writes the marked scripts, and keepPendingEdits
 * puts what could not be written into copies. The main script is keyed by Tr's mainTask, not by
 * its file name. Pending edits must be settled before openPath or projectDir changes.
 */
#include "O_OAir724CodeEditorAll.h"

#include "Application.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724SwitchTask.h"
#include "O_OBoundedFile.h"
#include "O_OGlobal.h"
#include "O_OStackLayoutView.h"
#include "QJSONHighlighter.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QTextCodec>
#include <QTimer>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

namespace {

// fileBytes writes these markers and openMainFile searches for them byte for byte, as textToStruct
// does with the two keys. Another spelling, even of "Resouce", would leave the lists in saved
// scripts unread.
const QByteArray structFirst = QByteArrayLiteral("/** 文件结构 File struct\n");
const QByteArray structLast = QByteArrayLiteral("\n文件结构 File struct **/\n");
const QString jsonFile = QStringLiteral("File 文件");
const QString jsonRes = QStringLiteral("Resouce 资源");

QString upToNul(const QByteArray& bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

QJsonArray namesOf(const QMap<QString, O_OAir724CodeEditor*>& map, const QString& skip)
{
    QJsonArray names;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        if (entry.key() != skip)
            names.append(entry.key());
    }
    return names;
}

} // namespace

O_OAir724CodeEditorAll::O_OAir724CodeEditorAll(QQuickItem* parent)
    : QQuickItem(parent)
    , O_OUnsavedEdits::Document(this)
{
    saveTimer.belongsTo([this] { return !calledOff(); });
    stackView = new O_OStackLayoutView(this);
    stackView->setParent(this);
    stackView->setSize(size());
    connect(this, &QQuickItem::widthChanged, stackView, [this] { stackView->setWidth(width()); });
    connect(this, &QQuickItem::heightChanged, stackView, [this] { stackView->setHeight(height()); });
    // Queued, so the structure editor is made from the event loop. Methods that need it sooner
    // call makeStructEditor themselves, and its null check then makes the queued call do nothing.
    QMetaObject::invokeMethod(this, [this] { makeStructEditor(); }, Qt::QueuedConnection);
}

O_OAir724CodeEditorAll::~O_OAir724CodeEditorAll()
{
    // A write that failed earlier is tried again as well.
    saveOnClose();
}

// Given a list, keepPendingEdits leaves no script marked: an edit that reached no file goes into
// the list with its bytes. A second run without new edits, as when the destructor follows a
// settlement, therefore finds nothing due.
void O_OAir724CodeEditorAll::saveOnClose()
{
    O_OUnsavedEdits::Outcomes settled;
    keepPendingEdits(&settled);
    keepForTheEnd(settled);
}

O_OUnsavedEdits::Document::Settlement O_OAir724CodeEditorAll::settlement()
{
    Settlement settlement;
    settlement.settle = [this] {
        O_OUnsavedEdits::Outcomes settled;
        keepPendingEdits(&settled);
        return settled;
    };
    return settlement;
}

void O_OAir724CodeEditorAll::makeStructEditor()
{
    if (structEditor)
        return;
    structEditor = new O_OAir724CodeEditor(nullptr, this);
    structEditor->setHighlighter(new QJSONHighlighter(structEditor->document));
    structEditor->setParentItem(stackView);
    structEditor->setParent(stackView);
    stackView->anchorsFill(structEditor, false);
    // The structure has no file of its own but is written at the head of the main script, so an
    // edit here has to mark that script, or saveFile would pass it over. The editor's own handler
    // starts the timer.
    connect(structEditor->textArea, &QQuickTextEdit::textChanged, this, [this] {
        if (structEditor->isOpened && codeEditors.value(Tr::instance()->mainTask))
            codeEditors.value(Tr::instance()->mainTask)->isChanged = true;
    });
}

QString O_OAir724CodeEditorAll::mainPath() const
{
    QtMyFile* files = QtMyFile::instance();
    return files->absoluteFileNameByHandAir.isEmpty() ? files->absoluteFileNameAir : files->absoluteFileNameByHandAir;
}

void O_OAir724CodeEditorAll::setFileChanged(bool value)
{
    if (fileChanged == value)
        return;
    fileChanged = value;
    emit fileChangedChanged();
}

// ------------------------------------------------------------------ opening

void O_OAir724CodeEditorAll::openMainFile(const QByteArray& bytes)
{
    makeStructEditor();
    // Callers keep the edits before they switch the file state; anything
    // still due goes to the files it was opened from, never to the new one.
    keepPendingEdits();
    const QString path = mainPath();
    openPath = path;
    projectDir.setPath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    // Files are added to the project from its own folder.
    if (O_OAir724SwitchTask* switcher = O_OAir724::instance()->switchTask)
        switcher->addFileDialog.setDirectory(projectDir.path());
    // The structure of this project only: nothing of the last one's.
    structObject = QJsonObject();
    QByteArray rest = bytes;
    const int closing = bytes.indexOf(structLast);
    // Loading is not editing: while isOpened is false, the textChanged handlers neither mark the
    // main script nor start the timer.
    structEditor->isOpened = false;
    // A block counts only if the bytes begin with the first marker and hold the last one;
    // otherwise everything is code and both lists are emptied. From first marker, "{}", last
    // marker and "x", the editor gets "{}" and rest is "x".
    if (bytes.startsWith(structFirst) && closing >= 0) {
        QString text = upToNul(bytes.left(closing + structLast.size()));
        text.remove(QString::fromUtf8(structFirst));
        text.remove(QString::fromUtf8(structLast));
        rest = bytes.mid(closing + structLast.size());
        structEditor->textArea->setText(text);
        const QJsonDocument parsed = QJsonDocument::fromJson(text.toUtf8());
        if (parsed.isObject())
            structObject = parsed.object();
        textToStruct();
    } else {
        structEditor->textArea->clear();
        openProjectFile({});
        openProjectFileRes({});
    }
    structEditor->isOpened = true;
    // Only the code is converted. The block is UTF-8 in the file too, since fileBytes adds it
    // after its own conversion.
    includeConvert(rest, false);
    openProject(upToNul(rest));
    emit codeEditorsChanged();
}

void O_OAir724CodeEditorAll::openProject(const QString& text)
{
    O_OAir724CodeEditor* editor = createCodeEditor(Tr::instance()->mainTask, codeEditors);
    // A spare editor may have shown a resource before and still be read-only.
    editor->setReadOnly(false);
    editor->textArea->setCursorVisible(true);
    editor->textArea->setText(text);
    editor->isOpened = true;
    editor->setVisible(true);
    stackView->push(editor);
}

// Brings both name lists into line with the structure editor's text. A text that is no JSON object
// empties them, except for the main script, which keepMap spares.
void O_OAir724CodeEditorAll::textToStruct()
{
    const QJsonDocument document = QJsonDocument::fromJson(structEditor->textArea->text().toUtf8());
    if (!document.isObject()) {
        O_ODEBUG << "文件结构====不是JSON对象";
        openProjectFile({});
        openProjectFileRes({});
        return;
    }
    const QJsonObject object = document.object();
    if (!object.contains(jsonFile))
        openProjectFile({});
    else if (object.value(jsonFile).isArray())
        openProjectFile(object.value(jsonFile).toArray().toVariantList());
    if (!object.contains(jsonRes))
        openProjectFileRes({});
    else if (object.value(jsonRes).isArray())
        openProjectFileRes(object.value(jsonRes).toArray().toVariantList());
}

// Makes the keys of the map match the names. A name that stays keeps its editor with text and
// marks; one that goes hands its editor, cleared, to spareEditors; a new one gets null until show
// makes its editor. The main script is kept without being named, because structToText leaves it
// out of the list.
void O_OAir724CodeEditorAll::keepMap(QMap<QString, O_OAir724CodeEditor*>& map, const QList<QVariant>& names,
                                     bool scripts)
{
    QStringList wanted;
    for (const QVariant& name : names) {
        const QString text = name.toString();
        if (!text.isEmpty())
            wanted << text;
    }
    const QString mainTask = Tr::instance()->mainTask;
    for (auto entry = map.begin(); entry != map.end();) {
        if ((scripts && entry.key() == mainTask) || wanted.contains(entry.key())) {
            ++entry;
            continue;
        }
        if (O_OAir724CodeEditor* editor = entry.value()) {
            editor->clear();
            stackView->clearHistory(editor);
            spareEditors.append(editor);
        }
        entry = map.erase(entry);
    }
    for (const QString& name : qAsConst(wanted)) {
        if (!map.contains(name))
            map.insert(name, nullptr);
    }
}

void O_OAir724CodeEditorAll::openProjectFile(const QList<QVariant>& names)
{
    keepMap(codeEditors, names, true);
    emit codeEditorsChanged();
}

void O_OAir724CodeEditorAll::openProjectFileRes(const QList<QVariant>& names)
{
    keepMap(codeEditorsRes, names, false);
    emit codeEditorsChangedRes();
}

// Takes the editor already under this name, else the last spare one, else a new one. In each case
// it comes back empty with isOpened false, so the caller must set the text first and isOpened
// afterwards, or the loading would count as an edit.
O_OAir724CodeEditor* O_OAir724CodeEditorAll::createCodeEditor(const QString& name,
                                                              QMap<QString, O_OAir724CodeEditor*>& map)
{
    if (O_OAir724CodeEditor* editor = map.value(name)) {
        editor->clear();
        return editor;
    }
    O_OAir724CodeEditor* editor = nullptr;
    if (spareEditors.isEmpty()) {
        editor = new O_OAir724CodeEditor(stackView, this);
        editor->setParentItem(stackView);
        editor->setParent(stackView);
        stackView->anchorsFill(editor, false);
    } else {
        editor = spareEditors.takeLast();
        editor->clear();
    }
    map[name] = editor;
    return editor;
}

// The file is read only while the editor is not opened; later calls bring back the text as it
// stands, unsaved edits included. A name found in both maps is taken as a script.
void O_OAir724CodeEditorAll::show(const QString& name)
{
    const bool script = codeEditors.contains(name);
    if (!script && !codeEditorsRes.contains(name))
        return;
    QMap<QString, O_OAir724CodeEditor*>& map = script ? codeEditors : codeEditorsRes;
    O_OAir724CodeEditor* editor = map.value(name);
    if (!editor)
        editor = createCodeEditor(name, map);
    if (!editor->isOpened) {
        const QString path = absolutePath(name);
        O_OBoundedFile::Result file = O_OBoundedFile::read(path);
        // Shown empty, a file that was not read would be saved over by the
        // first edit; a missing one is new.
        if (!file.ok() && QFileInfo::exists(path)) {
            // The editor stays in the map with isOpened false, so the next call tries to read the
            // file again.
            emit message(tr("Could not open \"%1\": %2").arg(path, file.error));
            return;
        }
        QByteArray bytes = std::move(file.bytes);
        if (script)
            includeConvert(bytes, false);
        editor->setReadOnly(!script);
        editor->textArea->setText(upToNul(bytes));
        editor->isOpened = true;
    }
    editor->textArea->setCursorVisible(true);
    editor->setVisible(true);
    stackView->push(editor);
}

void O_OAir724CodeEditorAll::showStruct()
{
    makeStructEditor();
    stackView->push(structEditor);
}

O_OAir724CodeEditor* O_OAir724CodeEditorAll::currentCodeEditor() const
{
    return static_cast<O_OAir724CodeEditor*>(stackView->currentItem);
}

// A colon marks a path with a drive, as relativeFilePath returns for a file on another drive. With
// projectDir "C:/p", "lib/a.h" becomes "C:/p/lib/a.h", while "D:/b.h" stays as it is.
QString O_OAir724CodeEditorAll::absolutePath(const QString& name) const
{
    return name.contains(QLatin1Char(':')) ? name : projectDir.path() + QLatin1Char('/') + name;
}

QStringList O_OAir724CodeEditorAll::resourcePaths() const
{
    QStringList paths;
    for (auto entry = codeEditorsRes.cbegin(); entry != codeEditorsRes.cend(); ++entry)
        paths << absolutePath(entry.key());
    return paths;
}

// Case counts and the last dot decides: "a.b.h" is a script, "a.H" and "a.h.txt" are not.
bool O_OAir724CodeEditorAll::isScriptName(const QString& name)
{
    return name.split(QLatin1Char('.')).last() == QLatin1String("h");
}

// ------------------------------------------------------------------ files of the project

void O_OAir724CodeEditorAll::addHeaderFile(const QStringList& paths)
{
    const QString main = QtMyFile::instance()->absoluteFileNameAir;
    const QString mainByHand = QtMyFile::instance()->absoluteFileNameByHandAir;
    bool scripts = false;
    bool resources = false;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        const QString name = projectDir.relativeFilePath(path);
        if (isScriptName(path)) {
            // The main script is in the map under mainTask already. Entered again under its
            // relative name, it would have two editors writing one file.
            if (path != main && path != mainByHand && !codeEditors.contains(name)) {
                codeEditors.insert(name, nullptr);
                scripts = true;
            }
        } else if (!codeEditorsRes.contains(name)) {
            codeEditorsRes.insert(name, nullptr);
            resources = true;
        }
    }
    if (!scripts && !resources)
        return;
    structToText();
    if (scripts)
        emit codeEditorsChanged();
    if (resources)
        emit codeEditorsChangedRes();
}

void O_OAir724CodeEditorAll::removeHeaderFile(const QStringList& names)
{
    const QString mainTask = Tr::instance()->mainTask;
    bool scripts = false;
    bool resources = false;
    for (const QString& name : names) {
        if (name == mainTask)
            continue;
        if (codeEditors.contains(name)) {
            // Its unsaved edits are written before the file leaves the project.
            if (codeEditors.value(name) && codeEditors.value(name)->isChanged)
                saveFile();
            // Looked up again because saveFile can end in textToStruct, which may have removed
            // this entry and passed its editor to spareEditors.
            if (O_OAir724CodeEditor* editor = codeEditors.value(name)) {
                editor->clear();
                stackView->clearHistory(editor);
                spareEditors.append(editor);
            }
            codeEditors.remove(name);
            scripts = true;
        } else if (codeEditorsRes.contains(name)) {
            if (O_OAir724CodeEditor* editor = codeEditorsRes.value(name)) {
                editor->clear();
                stackView->clearHistory(editor);
                spareEditors.append(editor);
            }
            codeEditorsRes.remove(name);
            resources = true;
        }
    }
    if (!scripts && !resources)
        return;
    stackView->pop();
    structToText();
    if (scripts)
        emit codeEditorsChanged();
    if (resources)
        emit codeEditorsChangedRes();
}

// Puts the two lists into structObject, where other keys read at opening stay, and shows the
// result. With isOpened off during setText the handlers stay silent, so the main script is marked
// and the save started explicitly.
void O_OAir724CodeEditorAll::structToText()
{
    makeStructEditor();
    // An emptied list is written as an empty array, so a removed file does
    // not come back from the block.
    structObject.insert(jsonFile, namesOf(codeEditors, Tr::instance()->mainTask));
    structObject.insert(jsonRes, namesOf(codeEditorsRes, QString()));
    structEditor->isOpened = false;
    structEditor->textArea->setText(QString::fromUtf8(QJsonDocument(structObject).toJson(QJsonDocument::Indented)));
    structEditor->isOpened = true;
    if (O_OAir724CodeEditor* main = codeEditors.value(Tr::instance()->mainTask)) {
        main->isChanged = true;
        hasTableChanged();
    }
}

// ------------------------------------------------------------------ include spans

void O_OAir724CodeEditorAll::includeConvert(QByteArray& bytes, bool toLocal) const
{
    includeConvert(bytes, toLocal, QTextCodec::codecForLocale());
}

// Goes from the last "#include " to the first and re-encodes the bytes from there through the
// second quote after it, between UTF-8 and the local codec. Where two quotes do not follow,
// nothing is changed.
void O_OAir724CodeEditorAll::includeConvert(QByteArray& bytes, bool toLocal, QTextCodec* local)
{
    static const QByteArray include = QByteArrayLiteral("#include ");
    QList<QByteArray> done;
    int i = bytes.lastIndexOf(include);
    while (i >= 0) {
        const int q1 = bytes.indexOf('"', i);
        const int q2 = q1 < 0 ? -1 : bytes.indexOf('"', q1 + 1);
        if (q2 >= 0) {
            const QByteArray span = bytes.mid(i, q2 - i + 1);
            // replace changes all equal spans at once, so an earlier copy is met already
            // converted. Without this list it would be converted twice and its non-ASCII
            // characters garbled.
            if (!done.contains(span)) {
                const QByteArray converted =
                    toLocal ? local->fromUnicode(QString::fromUtf8(span)) : local->toUnicode(span).toUtf8();
                bytes.replace(span, converted);
                done.append(converted);
            }
        }
        // A start of -1 would make lastIndexOf search from the end again, and the loop would not
        // finish.
        if (i == 0)
            break;
        i = bytes.lastIndexOf(include, i - 1);
    }
}

// ------------------------------------------------------------------ saving

void O_OAir724CodeEditorAll::hasTableChanged()
{
    setFileChanged(true);
    QQuickWindow* window = app ? app->mainWindow : nullptr;
    // Only the first edit of a run adds the asterisk: "a.h" becomes "a.h*", which no longer ends
    // in ".h".
    if (!saveTimer.isActive() && window && window->title().endsWith(QLatin1String(".h")))
        window->setTitle(window->title() + QLatin1Char('*'));
    saveTimer.start(saveDelay);
}

void O_OAir724CodeEditorAll::saveNow()
{
    // A write that failed leaves its file due: closing still tries again.
    if (saveTimer.isActive() || fileChanged)
        saveFile();
}

// The main script goes to the path recorded when it was opened, not to mainPath(), because
// QtMyFile may name another script by now.
QString O_OAir724CodeEditorAll::filePath(const QString& name) const
{
    return name == Tr::instance()->mainTask ? openPath : absolutePath(name);
}

QByteArray O_OAir724CodeEditorAll::fileBytes(const QString& name, const O_OAir724CodeEditor* editor) const
{
    QByteArray data = editor->textArea->text().toUtf8();
    if (!data.endsWith('\n'))
        data += '\n';
    includeConvert(data, true);
    if (name != Tr::instance()->mainTask)
        return data;
    // Trimmed because the markers bring their own line breaks. openMainFile removes those with the
    // markers, so repeated saving adds no blank lines.
    const QByteArray block = structEditor ? structEditor->textArea->text().trimmed().toUtf8() : QByteArray();
    return block.isEmpty() ? data : structFirst + block + structLast + data;
}

// Saves, then gives each script still marked a copy beside its file. If the copy fails too,
// settled decides: without it the mark stays and the result is false, which makes openScript keep
// the script open; with it the bytes go into the list, the mark is cleared and the result is true.
bool O_OAir724CodeEditorAll::keepPendingEdits(O_OUnsavedEdits::Outcomes* settled)
{
    saveNow();
    if (!fileChanged)
        return true;
    bool kept = true;
    for (auto entry = codeEditors.cbegin(); entry != codeEditors.cend(); ++entry) {
        O_OAir724CodeEditor* editor = entry.value();
        if (!editor || !editor->isChanged)
            continue;
        const QString path = filePath(entry.key());
        const QString reason = saveErrors.value(path, QStringLiteral("the file could not be written"));
        const QByteArray bytes = fileBytes(entry.key(), editor);
        // Named as the program names its copies: "name(1).h" beside the file.
        QString copyError;
        const QString copy = QtMyFile::instance()->saveCopyBeside(bytes, path, &copyError);
        if (copy.isEmpty()) {
            emit message(tr("\"%1\" could not be saved, nor a copy beside it: its edits are still open")
                                 .arg(path));
            if (!settled) {
                kept = false;
                continue;
            }
            // At the end the edit is answered for all the same.
            *settled << O_OUnsavedEdits::Outcome::unwritten(
                    path, QStringLiteral("%1; nor beside it: %2").arg(reason, copyError), bytes);
        } else {
            emit message(tr("\"%1\" could not be saved: its edits are kept in %2").arg(path, copy));
            if (settled)
                *settled << O_OUnsavedEdits::Outcome::beside(path, reason, copy);
        }
        editor->isChanged = false;
    }
    setFileChanged(!kept);
    return kept;
}

// One failed write does not stop the others. The failed script keeps its mark and fileChanged
// stays true, so saveNow tries again although the timer is stopped; saveErrors holds the reason
// for keepPendingEdits.
void O_OAir724CodeEditorAll::saveFile()
{
    saveTimer.stop();
    bool failed = false;
    const QString mainTask = Tr::instance()->mainTask;
    for (auto entry = codeEditors.cbegin(); entry != codeEditors.cend(); ++entry) {
        O_OAir724CodeEditor* editor = entry.value();
        if (!editor || !editor->isChanged)
            continue;
        const QByteArray data = fileBytes(entry.key(), editor);
        const QString path = filePath(entry.key());
        if (entry.key() == mainTask) {
            QQuickWindow* window = app ? app->mainWindow : nullptr;
            const int mark = window ? window->title().indexOf(QLatin1String(".h*")) : -1;
            if (mark >= 0)
                window->setTitle(window->title().left(mark) + QLatin1String(".h"));
        }
        QString error;
        const bool ok = QtMyFile::instance()->fileSaveInPath(data, path, &error);
        if (ok)
            saveErrors.remove(path);
        else
            saveErrors.insert(path, error);
        editor->isChanged = !ok;
        failed = failed || !ok;
        emit message(Tr::instance()->fileSavedText(path, ok));
    }
    setFileChanged(failed);
    // An edited structure takes effect only after the loop: keepMap may erase entries of the map
    // being walked, and it clears the editors of dropped names, whose edits must have had their
    // turn at being written.
    if (structEditor && structEditor->isChanged)
        textToStruct();
}
