// The document file operations of QtMyFile: add, list, open, save, copy to a
// free name, trash, restore, delete, back up, desktop launcher.

#include "QtMyFile.h"

#include "O_OBoundedFile.h"
#include "O_OExclusiveName.h"
#include "O_OFileWriter.h"
#include "O_OGlobal.h"
#include "PLC.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>

#include <algorithm>

namespace {

// These three values index the table in kindOf, so their order must match its rows; a new kind
// needs a constant and a row at the same position, and the range test there must reach it.
constexpr int KindProgram = 0;
constexpr int KindPage = 1;
constexpr int KindScript = 2;

// Where each document kind lives and which properties hold its state.
struct Kind {
    // Pointers to members, not copies: the folder is read from the object at each use, so a folder
    // set later is still seen.
    QString QtMyFile::*folder;
    const char* extension;
    QString QtMyFile::*selected;
    QString QtMyFile::*absolute;
    // When this path is not empty, openDocument takes it in place of the one built from folder,
    // name and extension.
    QString QtMyFile::*absoluteByHand;
    void (QtMyFile::*setCurrent)(QString);
    void (QtMyFile::*setAbsolute)(QString);
    const char* pathLine;
    const char* unreadableLine;
};

// Returns nullptr for a number outside the table, so callers that take the kind from outside test
// it first. openDocument dereferences the result at once, which holds because its wrappers pass
// only the three constants.
const Kind* kindOf(int kind)
{
    static const Kind kinds[] = {
        {&QtMyFile::genericSaveDir, ".txt", &QtMyFile::selectFileName, &QtMyFile::absoluteFileName,
         &QtMyFile::absoluteFileNameByHand, &QtMyFile::set_currentFileName, &QtMyFile::set_absoluteFileName,
         "filePath====", "打开文件失败!!!!!"},
        {&QtMyFile::saveDirD, ".qml", &QtMyFile::selectFileNameD, &QtMyFile::absoluteFileNameD,
         &QtMyFile::absoluteFileNameByHandD, &QtMyFile::set_currentFileNameD, &QtMyFile::set_absoluteFileNameD,
         "filePath=ui===", "ui打开文件失败!!!!!"},
        {&QtMyFile::saveDirAir, ".h", &QtMyFile::selectFileNameAir, &QtMyFile::absoluteFileNameAir,
         &QtMyFile::absoluteFileNameByHandAir, &QtMyFile::set_currentFileNameAir, &QtMyFile::set_absoluteFileNameAir,
         "filePath=ui===", "ui打开文件失败!!!!!"},
    };
    return kind >= KindProgram && kind <= KindScript ? &kinds[kind] : nullptr;
}

// Plain joining without checks: an empty folder with the name "a" gives "/a.txt", a file in the
// root folder. Callers therefore ask usableFolder before they act on such a path, and
// fileSaveInPath refuses the root as well.
QString documentPath(const QString& folder, const QString& name, const char* extension)
{
    return folder + QLatin1Char('/') + name + QLatin1String(extension);
}

// The "(n)" suffix recognised before the extension holds one character only,
// as in the names this program has always made.
int bracketNumber(QString& base, int num)
{
    // Without a suffix, base stays untouched and -1 is returned. Otherwise the three characters
    // are cut off and the next number comes back: "a(1)" with num 1 becomes "a" and 2, while
    // "a(3)" with num 1 gives 3.
    const int n = base.size();
    if (n < 3 || base.at(n - 3) != QLatin1Char('(') || base.at(n - 1) != QLatin1Char(')'))
        return -1;
    const QChar c = base.at(n - 2);
    // A bracketed character that is no digit counts as 0, so "a(x)" with num 1 loses its suffix
    // and goes on from 0.
    const int q = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
    base.chop(3);
    return q == num ? q + 1 : q;
}

// Escapes twice, once for the quoted Exec argument and once for the entry value: a "$" in the path
// becomes "\$" and then "\\$" in the file.
QByteArray desktopExecValue(const QString& path)
{
    QString quoted = path;
    // The backslash must come first; later in the list it would double the backslashes just put
    // before the other characters.
    for (const char c : {'\\', '"', '`', '$'})
        quoted.replace(QLatin1Char(c), QLatin1String("\\") + QLatin1Char(c));
    // A desktop entry value unescapes backslashes once more.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return '"' + quoted.toUtf8() + '"';
}

}

bool QtMyFile::checkFileNameIsValid(const QString& fileName)
{
    // With the dot and both slashes refused, an accepted name stays a single path component and
    // cannot bring an extension of its own.
    static const QString forbidden = QStringLiteral(".\\/:*?\"<>|");
    if (fileName.isEmpty())
        return false;
    for (const QChar c : fileName) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}

QStringList QtMyFile::allNameInDir(const QString& dir)
{
    // An empty folder text would list the working folder.
    if (dir.isEmpty() || !QDir(dir).exists())
        return {};
    // Without filters the listing also holds folders and the entries "." and "..", so the logged
    // count can exceed the number of names returned; isFile drops these below.
    const QFileInfoList entries = QDir(dir).entryInfoList();
    O_ODEBUG << "entries====" << entries.size();
    QStringList names;
    for (const QFileInfo& entry : entries) {
        O_ODEBUG << entry.fileName();
        // Only the final extension goes: "a.b.txt" is the program "a.b".
        if (entry.isFile() && entry.fileName().endsWith(QLatin1String(".txt")))
            names.append(entry.completeBaseName());
    }
    O_ODEBUG << names;
    return names;
}

QStringList QtMyFile::allFileNameInDir()
{
    return allNameInDir(genericSaveDir);
}

QStringList QtMyFile::allTrashNameInDir()
{
    return allNameInDir(genericTrashDir);
}

// Reads the folder again on every call, so the answer follows the disk; "a" and "A" count as
// different names.
bool QtMyFile::contains(const QString& name)
{
    return allFileNameInDir().contains(name, Qt::CaseSensitive);
}

QFileInfoList QtMyFile::getFileInfos(int kind)
{
    const Kind* k = kindOf(kind);
    if (!k || (this->*k->folder).isEmpty())
        return {};
    // Case-sensitive like the name list: "A.TXT" could not be opened as "A".
    QFileInfoList infos = QDir(this->*k->folder)
                                  .entryInfoList({QLatin1Char('*') + QLatin1String(k->extension)},
                                                 QDir::Files | QDir::CaseSensitive, QDir::NoSort);
    // By name without the extension: a backup "name(1).txt" follows its
    // original "name.txt" (by the whole file name "(" would come before ".").
    std::sort(infos.begin(), infos.end(), [](const QFileInfo& a, const QFileInfo& b) {
        // "B.txt" and "b.txt" tie when case is ignored; the exact file name then decides, so their
        // order does not depend on how the folder was read.
        const int byName = a.completeBaseName().compare(b.completeBaseName(), Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.fileName() < b.fileName();
    });
    return infos;
}

// Hands the folder back unchanged and tells the user when it is empty. Callers only need to test
// the result and stop, without a message of their own.
QString QtMyFile::usableFolder(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty()) {
        emit message(tr("\"%1\" was not touched: its folder in the user data folder could not be made.")
                         .arg(fileName));
    }
    return folder;
}

bool QtMyFile::addDocument(const QString& folder, const QString& name, const QString& extension,
                           const QByteArray& content)
{
    if (usableFolder(folder, name + extension).isEmpty())
        return false;
    const QString path = folder + QLatin1Char('/') + name + extension;
    // A document that already exists counts as success and keeps its content; the starting content
    // is written only to a new file.
    if (QFileInfo::exists(path))
        return true;
    if (!fileSaveInPath(content, path))
        return false;
    O_ODEBUG << "有打开吗====" << path;
    return true;
}

// A new program file starts with the key name of its task type as text, whereas new pages and
// scripts start empty.
bool QtMyFile::fileAdd(const QString& name, int taskType)
{
    const QString path = documentPath(genericSaveDir, name, ".txt");
    O_ODEBUG << "fileAdd添加文件====" << name << taskType << path << QFileInfo::exists(path);
    const QMetaEnum taskTypes = QMetaEnum::fromType<PLC::TaskType>();
    // Every value other than Task67 is taken as Task23, so valueToKey is never asked for a number
    // outside the enum, for which it would return null.
    const QByteArray word = taskTypes.valueToKey(taskType == PLC::Task67 ? PLC::Task67 : PLC::Task23);
    return addDocument(genericSaveDir, name, QStringLiteral(".txt"), word);
}

bool QtMyFile::fileAddUi(const QString& name)
{
    return addDocument(saveDirD, name, QStringLiteral(".qml"), QByteArray());
}

bool QtMyFile::fileAddAir(const QString& name)
{
    return addDocument(saveDirAir, name, QStringLiteral(".h"), QByteArray());
}

// Shared by the three kinds. The path comes from the hand-set field or from folder and name, the
// file is read, and only then do the setters record it as the current document. After a failed
// read the previous document therefore remains the target of the save methods.
QByteArray QtMyFile::openDocument(int kind, const QString& name, OpenStatus* status)
{
    const Kind& k = *kindOf(kind);
    // Stores the status if the caller wants one and returns empty bytes, so each early exit is one
    // line. An empty result alone is ambiguous: an empty file, a failure and an already open
    // document look the same without the status.
    const auto done = [status](OpenStatus s) {
        if (status)
            *status = s;
        return QByteArray();
    };
    if (name.isEmpty())
        return done(OpenStatus::EmptyName);

    // With a path set by hand the folder is not needed at all, and the name serves only to be
    // recorded as the current one.
    const QString byHand = this->*k.absoluteByHand;
    QString path = byHand;
    if (path.isEmpty()) {
        const QString folder = usableFolder(this->*k.folder, name + QLatin1String(k.extension));
        if (folder.isEmpty())
            return done(OpenStatus::NoFolder);
        path = documentPath(folder, name, k.extension);
    }
    O_ODEBUG << k.pathLine << path;

    // A script is read again on every open: the workspace reloads it after a build.
    if (kind != KindScript && path == this->*k.absolute) {
        O_ODEBUG << "//!弹出已经打开此文件的消息====" << path;
        return done(OpenStatus::AlreadyOpen);
    }

    O_OBoundedFile::Result file = O_OBoundedFile::read(path);
    if (!file.ok()) {
        qDebug().noquote() << k.unreadableLine << path;
        emit message(tr("Could not open \"%1\": %2").arg(path, file.error));
        return done(OpenStatus::Unreadable);
    }
    const QByteArray content = std::move(file.bytes);

    (this->*k.setCurrent)(name);
    (this->*k.setAbsolute)(path);
    // The Lua file goes by the script's name in the script folder; moveToTrash builds the same
    // path to take it along.
    if (kind == KindScript)
        set_absoluteFileNameAirLua(documentPath(saveDirAir, name, ".lua"));
    done(OpenStatus::Opened);
    return content;
}

QString QtMyFile::fileOpen(const QString& name)
{
    return fileOpen(name, nullptr);
}

QString QtMyFile::fileOpen(const QString& name, OpenStatus* status)
{
    // The QByteArray overload of fromUtf8 would stop at the first zero byte.
    const QByteArray content = openDocument(KindProgram, name, status);
    return QString::fromUtf8(content.constData(), content.size());
}

QByteArray QtMyFile::fileOpenUi(const QString& name)
{
    return fileOpenUi(name, nullptr);
}

QByteArray QtMyFile::fileOpenUi(const QString& name, OpenStatus* status)
{
    return openDocument(KindPage, name, status);
}

QByteArray QtMyFile::fileOpenAir(const QString& name)
{
    return fileOpenAir(name, nullptr);
}

QByteArray QtMyFile::fileOpenAir(const QString& name, OpenStatus* status)
{
    return openDocument(KindScript, name, status);
}

// Unlike openDocument this leaves the current document alone and emits no message; the error held
// in the read result is not passed on.
QByteArray QtMyFile::fileOpenInPath(const QString& path)
{
    return O_OBoundedFile::read(path).bytes;
}

bool QtMyFile::saveDocument(const QString& path, const QByteArray& data, const char* failureLine)
{
    // The path is empty as long as no document of that kind was opened. That case is only logged;
    // write failures are reported to the user by fileSaveInPath.
    if (path.isEmpty()) {
        O_ODEBUG << failureLine;
        return false;
    }
    return fileSaveInPath(data, path);
}

// Writes to the path recorded at opening, not to the selected name, so selecting another entry in
// a list does not redirect the save.
bool QtMyFile::fileSave(const QString& text)
{
    return saveDocument(absoluteFileName, text.toUtf8(), "保存文件失败====");
}

bool QtMyFile::fileSaveUi(const QByteArray& data)
{
    return saveDocument(absoluteFileNameD, data, "保存文件失败==ui==");
}

bool QtMyFile::fileSaveAir(const QByteArray& data)
{
    return saveDocument(absoluteFileNameAir, data, "保存文件失败==ui==");
}

bool QtMyFile::fileSaveInPath(const QString& text, const QString& path)
{
    return fileSaveInPath(text.toUtf8(), path);
}

bool QtMyFile::fileSaveInPath(const QByteArray& data, const QString& path)
{
    return fileSaveInPath(data, path, nullptr);
}

// All saving overloads end here. A failure is both emitted as a message and, if error is given,
// handed back, so callers should not report it a second time.
bool QtMyFile::fileSaveInPath(const QByteArray& data, const QString& path, QString* error)
{
    // A path made from an empty folder text lands in "/"; nothing of ours belongs there.
    if (!path.isEmpty() && QDir(QFileInfo(path).absolutePath()).isRoot()) {
        O_ODEBUG << "refused====" << path;
        if (error)
            *error = QStringLiteral("there is no user data folder");
        emit message(tr("\"%1\" was not saved: there is no user data folder.").arg(path));
        return false;
    }
    QString reason;
    if (O_OFileWriter::write(path, data, &reason))
        return true;
    O_ODEBUG << "保存失败====" << path << reason;
    if (error)
        *error = reason;
    emit message(tr("Could not save \"%1\": %2").arg(path, reason));
    return false;
}

// Writes nothing: it only checks the chosen path and returns an empty string when it will do,
// otherwise the text to show. "/d/a.txt" passes, "a.txt" without a slash does not.
QString QtMyFile::fileSaveAs(const QString& path)
{
    O_ODEBUG << "选择的文件名称====" << selectFileName << ";另存为的文件路径===" << path;
    if (!path.isEmpty() && path.contains(QLatin1Char('/')))
        return QString();
    return tr("File name is empty", "文件名称为空") + QLatin1Char('!');
}

QString QtMyFile::saveCopyBeside(const QByteArray& data, const QString& path, QString* error)
{
    // Only the last extension counts, so "a.b.txt" is copied to "a.b(1).txt"; without an extension
    // the number goes at the very end.
    const QString suffix = QFileInfo(path).suffix();
    QString reason;
    bool tried = false;
    const QString copy = O_OExclusiveName::create(
            copyNames(path, suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix),
            [this, &data, &tried](const QString& to, QString* why) {
                // Records that fileSaveInPath ran, since it emits its own message on failure and
                // the user should not be told twice.
                tried = true;
                return fileSaveInPath(data, to, why);
            },
            &reason);
    // A failed write has said why; a name that could not be made has not.
    if (copy.isEmpty() && !tried)
        emit message(tr("Could not save \"%1\": %2").arg(path, reason));
    if (copy.isEmpty() && error)
        *error = reason;
    return copy;
}

// Gives a generator that yields another candidate on each call and never looks at the disk;
// whether a name is free is decided by the code that calls it.
std::function<QString()> QtMyFile::copyNames(const QString& path, const QString& ext)
{
    // The last name and number live inside the lambda, and each call continues from them. From
    // "a.txt" come "a(1).txt", "a(2).txt" and so on to "a(9).txt" and "a(10).txt". Two digits are
    // not recognised as a suffix, so the next one is "a(10)(10).txt".
    return [to = path, num = 1, ext]() mutable {
        QString base = !ext.isEmpty() && to.endsWith(ext) ? to.left(to.size() - ext.size()) : to;
        const int next = bracketNumber(base, num);
        if (next >= 0)
            num = next;
        to = base + QLatin1Char('(') + QString::number(num) + QLatin1Char(')') + ext;
        return to;
    };
}

bool QtMyFile::moveFile(QString& from, QString& to, bool removeSource)
{
    O_ODEBUG << "from====" << from << "to====" << to;
    // The extension is taken from the source, so numbered names get their number before it. A
    // source without one is refused, with only a log line.
    const QString suffix = QFileInfo(from).suffix();
    if (suffix.isEmpty())
        return false;
    return moveFile(from, to, removeSource, QLatin1Char('.') + suffix);
}

// Copies first and removes the source last, so the content exists in at least one place
// throughout. On success the argument to holds the name really used, which may differ from the one
// asked for.
bool QtMyFile::moveFile(QString& from, QString& to, bool removeSource, const QString& extension)
{
    if (!QFileInfo::exists(from)) {
        O_ODEBUG << "文件打开失败====" << from;
        emit message(tr("\"%1\" does not exist.").arg(from));
        return false;
    }

    // A named pipe would hold the copy until someone wrote into it.
    QString notAFile;
    if (O_OBoundedFile::notAFile(from, &notAFile)) {
        emit message(tr("Could not copy \"%1\" to \"%2\": %3").arg(from, to, notAFile));
        return false;
    }
    QString error;
    const QString copy = O_OExclusiveName::create(O_OExclusiveName::chained(to, copyNames(to, extension)),
                                                  O_OExclusiveName::copied(from), &error);
    O_ODEBUG << "copy====" << copy;
    if (copy.isEmpty()) {
        emit message(tr("Could not copy \"%1\" to \"%2\": %3").arg(from, to, error));
        return false;
    }
    // moveToTrash relies on this to name the Lua file after the script's final name.
    to = copy;
    QFile source(from);
    // A backup ends here, with the source left in place.
    if (!removeSource)
        return true;

    const bool removed = source.remove();
    qDebug().noquote() << "from====" << from << "fromFile.remove() ==" << (removed ? "true" : "false");
    if (!removed) {
        // Undo the copy: a move that half happened would show the file in two lists.
        const QString why = source.errorString();
        if (!QFile::remove(to))
            O_ODEBUG << "copy left behind====" << to;
        emit message(tr("Could not move \"%1\" away: %2").arg(from, why));
        return false;
    }
    return true;
}

bool QtMyFile::moveToTrash(int kind)
{
    const Kind* k = kindOf(kind);
    if (!k)
        return false;
    const QString name = this->*k->selected;
    if (name.isEmpty())
        return false;
    const QString fileName = name + QLatin1String(k->extension);
    // Both folders are checked before anything moves; the test stops at the first empty one, so
    // the user gets a single message.
    if (usableFolder(this->*k->folder, fileName).isEmpty() || usableFolder(genericTrashDir, fileName).isEmpty())
        return false;

    QString from = documentPath(this->*k->folder, name, k->extension);
    QString to = documentPath(genericTrashDir, name, k->extension);
    if (kind == KindScript)
        O_ODEBUG << "进来====" << name;
    if (!moveFile(from, to, true))
        return false;
    // Put away by the user: an edit its last save could not write is
    // discarded with it, and the end owes it no recovery copy.
    emit trash.movedToTrash(QFileInfo(from).absoluteFilePath());
    if (kind != KindScript)
        return true;

    O_ODEBUG << "出去====" << from << to;
    // The Lua file is generated from the script; left behind it would be an
    // orphan that the next script of that name overwrites.
    QString luaFrom = documentPath(saveDirAir, name, ".lua");
    // A script that has no Lua file yet is completely moved at this point.
    if (!QFileInfo::exists(luaFrom))
        return true;
    // Follows the name the script received in the trash, so the pair stays together: "a(1).h"
    // loses the two characters of ".h" and becomes "a(1).lua". If this second move fails the
    // result is false although the script is already in the trash.
    QString luaTo = to.left(to.size() - int(qstrlen(k->extension))) + QStringLiteral(".lua");
    return moveFile(luaFrom, luaTo, true);
}

// Handles program files only, as both paths end in ".txt". If the name is in use again in the
// program folder, the restored file gets a numbered one.
bool QtMyFile::moveToRestore()
{
    if (trashFileName.isEmpty())
        return false;
    const QString fileName = trashFileName + QStringLiteral(".txt");
    if (usableFolder(genericTrashDir, fileName).isEmpty() || usableFolder(genericSaveDir, fileName).isEmpty())
        return false;
    QString from = documentPath(genericTrashDir, trashFileName, ".txt");
    QString to = documentPath(genericSaveDir, trashFileName, ".txt");
    return moveFile(from, to, true);
}

// Removes the file from the trash for good. A missing file gives false without a message; only a
// failed removal is reported.
bool QtMyFile::fileDelete()
{
    if (trashFileName.isEmpty())
        return false;
    if (usableFolder(genericTrashDir, trashFileName + QStringLiteral(".txt")).isEmpty())
        return false;
    QFile file(documentPath(genericTrashDir, trashFileName, ".txt"));
    if (!file.exists())
        return false;
    if (!file.remove()) {
        emit message(tr("Could not delete \"%1\": %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

bool QtMyFile::fileBackup(int kind)
{
    const Kind* k = kindOf(kind);
    if (!k)
        return false;
    const QString name = this->*k->selected;
    if (name.isEmpty())
        return false;
    if (usableFolder(this->*k->folder, name + QLatin1String(k->extension)).isEmpty())
        return false;
    QString from = documentPath(this->*k->folder, name, k->extension);
    // Source and target start out equal. As the name is taken by the document itself, the copy
    // gets a numbered name beside it, such as "a(1).txt" for "a.txt".
    QString to = from;
    return moveFile(from, to, false);
}

void QtMyFile::createLink()
{
    const QStringList desktops = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
    O_ODEBUG << "desktops====" << desktops;
    if (desktops.isEmpty())
        return;
    // A settings database in the working folder means a run from the build
    // tree, not an installed program.
    if (QFileInfo::exists(QStringLiteral("./") + QStringLiteral("QtKorvane") + QStringLiteral(".db")))
        return;
    const QString exePath = QCoreApplication::applicationFilePath();
    qDebug().noquote() << "qAppName()=" << qAppName();
    qDebug().noquote() << "qApp->applicationFilePath()=" << exePath;

    // "/opt/x/Tool.exe" gives "Tool" and "/opt/x/Tool" gives the same; the result names both the
    // launcher file and its entry.
    QString exeName = exePath.mid(exePath.lastIndexOf(QLatin1Char('/')) + 1);
    const int exe = exeName.indexOf(QLatin1String(".exe"));
    if (exe >= 0)
        exeName.truncate(exe);

    // Linux has no shell shortcuts: a desktop launcher stands for the .lnk file.
    const QString link = desktops.first() + QLatin1Char('/') + exeName + QStringLiteral(".desktop");
    // An existing launcher is never rewritten, so changes the user made to it survive the next
    // call.
    if (QFileInfo::exists(link)) {
        O_ODEBUG << "desktop launcher kept====" << link;
        return;
    }
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=" + exeName.toUtf8()
        + "\nExec=" + desktopExecValue(exePath) + "\nTerminal=false\n";
    QString reason;
    bool written = O_OFileWriter::write(link, entry, &reason);
    // Desktops launch only entries marked executable.
    if (written)
        written = QFile::setPermissions(link, QFile::permissions(link) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    O_ODEBUG << "desktop launcher (a .desktop file in place of a .lnk shortcut)====" << link
             << (written ? "written" : "not written") << reason;
}
