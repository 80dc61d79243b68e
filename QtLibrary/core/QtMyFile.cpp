/*
 * Finds and creates the folders for a project's user data and holds the names of the open
 * documents as properties. init drives the start: it picks a writable base folder, makes the
 * subfolders and the trash in it, reports trouble through message, and finally connects the rules
 * between the properties. From then on each setter goes through setText, whose change signals
 * trigger those rules. The folder paths stay empty until their creation has succeeded, and the
 * later steps test for that.
 */
#include "QtMyFile.h"

#include "O_OGlobal.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// A folder that exists, or was just made with its missing parents, and that
// this process may write into.
bool makeWritableFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    // mkpath also succeeds for a folder that already exists, so the right to write has to be asked
    // separately.
    return QFileInfo(path).isWritable();
}

bool isRootFolder(const QString& path)
{
    return QDir(path).isRoot();
}

}

QtMyFile::QtMyFile(QObject* parent)
    : QObject(parent)
    , currentFileName(QLatin1String(""))
    , absoluteFileName(QLatin1String(""))
    , selectFileName(QLatin1String(""))
    , trashFileName(QLatin1String(""))
    , selectFileNameByHand(QLatin1String(""))
    , absoluteFileNameByHand(QLatin1String(""))
    , selectFileNameD(QLatin1String(""))
    , currentFileNameD(QLatin1String(""))
    , absoluteFileNameD(QLatin1String(""))
    , selectFileNameByHandD(QLatin1String(""))
    , absoluteFileNameByHandD(QLatin1String(""))
    , selectFileNameAir(QLatin1String(""))
    , currentFileNameAir(QLatin1String(""))
    , absoluteFileNameAir(QLatin1String(""))
    , selectFileNameByHandAir(QLatin1String(""))
    , absoluteFileNameByHandAir(QLatin1String(""))
    , absoluteFileNameAirLua(QLatin1String(""))
    , absoluteFileNameByHandAirLua(QLatin1String(""))
{
}

QtMyFile* QtMyFile::instance()
{
    // Made on the first call and never deleted. As a QObject it belongs to the thread that makes
    // that call.
    static QtMyFile* const object = new QtMyFile;
    return object;
}

// Receivers of message must be connected before this call, since it emits directly. An empty
// project name leaves everything undone, the property rules included.
void QtMyFile::init(const QString& projectName)
{
    if (projectName.isEmpty())
        return;
    this->projectName = projectName;
    createGenericSaveDir();
    // Comes second because the trash lies inside the folder chosen by the step before.
    createGenericTrashDir();
    // The user would otherwise find another folder's programs in the lists
    // and look for the saved ones in vain.
    if (!usualFolderPassedOver.isEmpty() && !genericSaveDir.isEmpty())
        emit message(tr("%1; the user data is kept in %2 instead.").arg(usualFolderPassedOver, genericSaveDir));
    if (genericSaveDir.isEmpty()) {
        emit message(tr("No folder for the user data could be made in the documents, program or home "
                        "folder; documents cannot be added, opened from their lists or saved there."));
    }
    installPropertyRules();
}

// Tries the standard folders in their order, then the program's folder, then home, and takes the
// first in which a writable project folder can be had. out is written only on success, so after a
// failure it keeps its former value.
void QtMyFile::createSaveDir(QStandardPaths::StandardLocation location, QString& out, QString* passedOver)
{
    if (projectName.isEmpty())
        return;
    QStringList candidates = QStandardPaths::standardLocations(location);
    candidates.append(QCoreApplication::applicationDirPath());
    // Last resort when neither the standard folder nor the program's folder
    // can hold the project: a home folder that is "/" is no place for it.
    const QString home = QDir::homePath();
    if (!candidates.contains(home))
        candidates.append(home);

    for (const QString& candidate : qAsConst(candidates)) {
        if (candidate.isEmpty() || isRootFolder(candidate))
            continue;
        // Only the first candidate counts as usual; passing over a later one is not reported.
        const bool usual = candidate == candidates.first();
        if (QFileInfo(candidate).isDir()) {
            O_ODEBUG << candidate << "存在";
        } else if (!QDir().mkpath(candidate)) {
            continue;
        }
        // The project gets a folder of its own inside the candidate: "/home/u/Documents" and
        // "Demo" give "/home/u/Documents/Demo".
        const QString folder = candidate + QLatin1Char('/') + projectName;
        if (makeWritableFolder(folder)) {
            out = folder;
            return;
        }
        if (usual && passedOver) {
            // Examined after the failed attempt, so it describes what is there now. isDir is asked
            // before exists, because exists is true for a folder as well.
            const QFileInfo usualFolder(folder);
            const QString why = usualFolder.isDir()  ? tr("it cannot be written")
                                : usualFolder.exists() ? tr("a file of that name is in the way")
                                                       : tr("it cannot be made");
            *passedOver = tr("The usual user data folder %1 cannot be used (%2)").arg(folder, why);
        }
    }
}

void QtMyFile::createGenericSaveDir()
{
    // createSaveDir writes the reason only when it passes the folder over, so one left from an
    // earlier call has to be cleared here.
    usualFolderPassedOver.clear();
    createSaveDir(QStandardPaths::DocumentsLocation, genericSaveDir, &usualFolderPassedOver);
    // With an empty base the subfolder paths would become "/Ui" and "/Air724", at the root of the
    // file system.
    if (genericSaveDir.isEmpty())
        return;
    createSaveDirD();
    createSaveDirAir();
    const bool added = fileSystemWatcher.addPath(genericSaveDir);
    qDebug().noquote() << "添加文件路径=" << (added ? "true" : "false");
    // A subfolder that could not be made has an empty path and is left out of the watching.
    for (const QString& folder : {saveDirD, saveDirAir}) {
        if (!folder.isEmpty())
            fileSystemWatcher.addPath(folder);
    }
}

void QtMyFile::createGenericTrashDir()
{
    // An empty path is no folder either, so a failed first search is tried once more here, as is a
    // base folder that has vanished since.
    if (!QFileInfo(genericSaveDir).isDir())
        createGenericSaveDir();
    if (genericSaveDir.isEmpty())
        return;
    const QString path = genericSaveDir + QStringLiteral("/Trash");
    if (makeWritableFolder(path))
        genericTrashDir = path;
}

// Needs genericSaveDir to be set. On failure saveDirD keeps its value and only a debug line is
// written; the other folders are not affected.
void QtMyFile::createSaveDirD()
{
    const QString path = genericSaveDir + QStringLiteral("/Ui");
    if (makeWritableFolder(path))
        saveDirD = path;
    else
        O_ODEBUG << "创建设计师文件夹失败====" << path;
}

void QtMyFile::createSaveDirAir()
{
    const QString path = genericSaveDir + QStringLiteral("/Air724");
    if (makeWritableFolder(path))
        saveDirAir = path;
}

void QtMyFile::createPrivateSaveDir()
{
    // No reason is requested, so a passed-over standard folder goes unreported here.
    createSaveDir(QStandardPaths::AppDataLocation, privateSaveDir);
}

// Opening a document from its folder and choosing one by hand exclude each
// other: a non-empty name on one side clears the other side.
void QtMyFile::installPropertyRules()
{
    // The rules cannot chase each other: clearing the other side emits its signal too, but the
    // handler there finds an empty name and does nothing. The direct connection runs the handler
    // inside the setter, so the other side is already cleared when the setter returns.
    connect(this, &QtMyFile::selectFileNameByHandChanged, this, [this] {
        if (!selectFileNameByHand.isEmpty()) {
            set_currentFileName(QString(QLatin1String("")));
            set_absoluteFileName(QString(QLatin1String("")));
        }
    }, Qt::DirectConnection);
    connect(this, &QtMyFile::currentFileNameChanged, this, [this] {
        if (!currentFileName.isEmpty()) {
            set_selectFileNameByHand(QString(QLatin1String("")));
            set_absoluteFileNameByHand(QString(QLatin1String("")));
        }
    }, Qt::DirectConnection);
    // The same pair of rules for the designer pages; the three document kinds do not affect one
    // another.
    connect(this, &QtMyFile::selectFileNameByHandDChanged, this, [this] {
        if (!selectFileNameByHandD.isEmpty()) {
            set_currentFileNameD(QString(QLatin1String("")));
            set_absoluteFileNameD(QString(QLatin1String("")));
        }
    }, Qt::DirectConnection);
    connect(this, &QtMyFile::currentFileNameDChanged, this, [this] {
        if (!currentFileNameD.isEmpty()) {
            set_selectFileNameByHandD(QString(QLatin1String("")));
            set_absoluteFileNameByHandD(QString(QLatin1String("")));
        }
    }, Qt::DirectConnection);
    // For the scripts only the names of the source document are cleared; the two Lua names are
    // left as they are.
    connect(this, &QtMyFile::selectFileNameByHandAirChanged, this, [this] {
        if (!selectFileNameByHandAir.isEmpty()) {
            set_currentFileNameAir(QString(QLatin1String("")));
            set_absoluteFileNameAir(QString(QLatin1String("")));
        }
    }, Qt::DirectConnection);
    connect(this, &QtMyFile::currentFileNameAirChanged, this, [this] {
        if (!currentFileNameAir.isEmpty()) {
            set_selectFileNameByHandAir(QString(QLatin1String("")));
            set_absoluteFileNameByHandAir(QString(QLatin1String("")));
        }
    }, Qt::DirectConnection);
}

// The new value is stored before the signal, because the handlers read the field itself. An equal
// value emits nothing. Assigning a public field directly bypasses this, and with it both the
// notification and the clearing of the other side.
void QtMyFile::setText(QString& field, const QString& value, void (QtMyFile::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit (this->*changed)();
}

void QtMyFile::set_currentFileName(QString value) { setText(currentFileName, value, &QtMyFile::currentFileNameChanged); }
void QtMyFile::set_absoluteFileName(QString value) { setText(absoluteFileName, value, &QtMyFile::absoluteFileNameChanged); }
void QtMyFile::set_selectFileName(QString value) { setText(selectFileName, value, &QtMyFile::selectFileNameChanged); }
void QtMyFile::set_trashFileName(QString value) { setText(trashFileName, value, &QtMyFile::trashFileNameChanged); }
void QtMyFile::set_selectFileNameByHand(QString value) { setText(selectFileNameByHand, value, &QtMyFile::selectFileNameByHandChanged); }
void QtMyFile::set_absoluteFileNameByHand(QString value) { setText(absoluteFileNameByHand, value, &QtMyFile::absoluteFileNameByHandChanged); }
void QtMyFile::set_selectFileNameD(QString value) { setText(selectFileNameD, value, &QtMyFile::selectFileNameDChanged); }
void QtMyFile::set_currentFileNameD(QString value) { setText(currentFileNameD, value, &QtMyFile::currentFileNameDChanged); }
void QtMyFile::set_absoluteFileNameD(QString value) { setText(absoluteFileNameD, value, &QtMyFile::absoluteFileNameDChanged); }
void QtMyFile::set_selectFileNameByHandD(QString value) { setText(selectFileNameByHandD, value, &QtMyFile::selectFileNameByHandDChanged); }
void QtMyFile::set_absoluteFileNameByHandD(QString value) { setText(absoluteFileNameByHandD, value, &QtMyFile::absoluteFileNameByHandDChanged); }
void QtMyFile::set_selectFileNameAir(QString value) { setText(selectFileNameAir, value, &QtMyFile::selectFileNameAirChanged); }
void QtMyFile::set_currentFileNameAir(QString value) { setText(currentFileNameAir, value, &QtMyFile::currentFileNameAirChanged); }
void QtMyFile::set_absoluteFileNameAir(QString value) { setText(absoluteFileNameAir, value, &QtMyFile::absoluteFileNameAirChanged); }
void QtMyFile::set_selectFileNameByHandAir(QString value) { setText(selectFileNameByHandAir, value, &QtMyFile::selectFileNameByHandAirChanged); }
void QtMyFile::set_absoluteFileNameByHandAir(QString value) { setText(absoluteFileNameByHandAir, value, &QtMyFile::absoluteFileNameByHandAirChanged); }
// No property rule listens to the two Lua names, so setting them clears nothing else.
void QtMyFile::set_absoluteFileNameAirLua(QString value) { setText(absoluteFileNameAirLua, value, &QtMyFile::absoluteFileNameAirLuaChanged); }
void QtMyFile::set_absoluteFileNameByHandAirLua(QString value) { setText(absoluteFileNameByHandAirLua, value, &QtMyFile::absoluteFileNameByHandAirLuaChanged); }
