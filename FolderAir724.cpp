/*
 * Supplies what the shared section list needs to show the Air724 scripts: the folder to watch, the
 * listing, the title and the reactions to clicks. The base class calls these overrides while it
 * fills and wires the list. A single click stores the script name in QtMyFile, and a double click
 * goes through openEntry() to O_OAir724, then turns the page to the editors if the script was
 * opened.
 */
#include "FolderAir724.h"

#include "O_OAir724.h"
#include "O_OAir724ToolBar.h"
#include "O_OButtonTextImage.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include <QtQuickTemplates2/private/qquickbutton_p.h>

const QString FolderAir724::scriptFolderName = QStringLiteral("Air724");

namespace {

const QString air724ScriptEnding = QStringLiteral(".h");
constexpr int showEditorDelayMs = 20;

} // namespace

FolderAir724::FolderAir724(QObject* parent)
    : FolderSections(air724ScriptEnding, false, parent)
{
}

QString FolderAir724::localTitle()
{
    return QStringLiteral("Air724(") + tr("Double click to open the file", "双击打开文件") + QLatin1Char(')');
}

QString FolderAir724::emptyHint()
{
    return tr("No scripts yet: press %1 to make one, or %2 to open a script file",
              "还没有脚本:按“%1”新建一个,或按“%2”打开脚本文件")
        .arg(Tr::instance()->add, Tr::instance()->joined(Tr::instance()->open, Tr::instance()->file));
}

QString FolderAir724::shownName(const QString& fileName)
{
    // For display only: "v1.hi.h" shows as "v1", so the shown text cannot serve to find the file.
    return cutAtFirst(fileName, air724ScriptEnding);
}

QString FolderAir724::scriptName(const QString& fileName)
{
    return withoutLast(fileName, air724ScriptEnding);
}

QString FolderAir724::folderName() const
{
    return scriptFolderName;
}

QList<QFileInfo> FolderAir724::listFiles() const
{
    return QtMyFile::instance()->getFileInfos(2);
}

QString FolderAir724::sectionTitle() const
{
    return localTitle();
}

void FolderAir724::headerAdded(int, QQuickButton* header)
{
    // A path holding "#" or "?" is no URL to parse.
    connect(header, &QQuickAbstractButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(QtMyFile::instance()->saveDirAir)); });
}

int FolderAir724::entryCount(int section) const
{
    // A section without a listing yields an empty list and so counts 0.
    return fileInfos.value(section).size();
}

QString FolderAir724::scriptOf(const FolderItem* fileItem) const
{
    return entryName(fileItem);
}

void FolderAir724::selectEntry(const QString& name)
{
    if (QtMyFile::instance()->selectFileNameAir != name)
        QtMyFile::instance()->set_selectFileNameAir(name);
}

void FolderAir724::openEntry(const QString& name)
{
    if (!openScript(name))
        return;
    // The tool bar's folder button switches the page to the editors; a
    // script that could not be read leaves the tree shown.
    O_OAir724ToolBar* toolBar = O_OAir724::instance()->toolBar;
    // The tool bar, its button or a background of another type may be absent; the script is open
    // then, but the page is not switched.
    auto* folderButton = toolBar && toolBar->folderButton
            ? qobject_cast<QQuickAbstractButton*>(toolBar->folderButton->background)
            : nullptr;
    // The button is the timer's context: if it is destroyed within the 20 ms, the call is dropped.
    if (folderButton)
        QTimer::singleShot(showEditorDelayMs, folderButton, [folderButton] { folderButton->setChecked(false); });
}

bool FolderAir724::openScript(const QString& name)
{
    return O_OAir724::instance()->openScript(name);
}
