#include "Folder.h"

#include "Application.h"
#include "O_OButtonTextImage.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCToolBar.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QDesktopServices>
#include <QUrl>

#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

const QString Folder::programFolderName = QStringLiteral("QtKorvane");

namespace {

const QString txtEnding = QStringLiteral(".txt");

void reportFolderMessage(const QString& text)
{
    if (app)
        app->popUpMessage(0, text);
}

} // namespace

Folder::Folder(QObject* parent)
    : FolderSections(txtEnding, true, parent)
{
}

QString Folder::localTitle()
{
    return tr("Local", "本地") + QLatin1Char('(') + tr("Double click to open the file", "双击打开文件")
           + QLatin1Char(')');
}

QString Folder::emptyHint()
{
    return tr("No programs yet: press %1 to make one, or %2 to open a program file",
              "还没有程序:按“%1”新建一个,或按“%2”打开程序文件")
        .arg(Tr::instance()->add, Tr::instance()->joined(Tr::instance()->open, Tr::instance()->file));
}

QString Folder::shownName(const QString& fileName)
{
    return cutAtFirst(fileName, txtEnding);
}

// "a.txt.txt" shows as "a" but holds the program "a.txt": selecting or
// opening by the shown name would act on another program, or on none.
QString Folder::programName(const QString& fileName)
{
    return withoutLast(fileName, txtEnding);
}

QString Folder::folderName() const
{
    return programFolderName;
}

QList<QFileInfo> Folder::listFiles() const
{
    return QtMyFile::instance()->getFileInfos(0);
}

QString Folder::sectionTitle() const
{
    return localTitle();
}

void Folder::headerAdded(int index, QQuickButton* header)
{
    if (index != 0)
        return;
    connect(header, &QQuickAbstractButton::clicked, this, [] {
        // A path holding "#" or "?" is no URL to parse.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QtMyFile::instance()->genericSaveDir));
    });
}

QString Folder::programOf(const FolderItem* fileItem) const
{
    return entryName(fileItem);
}

void Folder::selectEntry(const QString& name)
{
    if (QtMyFile::instance()->selectFileName != name)
        QtMyFile::instance()->set_selectFileName(name);
}

void Folder::openEntry(const QString& name)
{
    postOpen(name);
}

// Every open goes the document's one way: the pending edit of the open
// program is on a file before the chosen one becomes the open one.
void Folder::postOpen(const QString& name)
{
    openFile(name);
}

void Folder::setOpener(Opener opener)
{
    m_opener = std::move(opener);
}

void Folder::openFile(const QString& name)
{
    if (name.isEmpty())
        return;
    if (m_opener) {
        m_opener(name);
        return;
    }
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    if (!document)
        return;
    QtMyFile* files = O_OPLCDevice::fileState();
    files->set_selectFileNameByHand(QString());
    const QString folder = files->genericSaveDir;
    // A program is open: the tool bar turns to its work face, which it
    // refuses while no file is open.
    auto workFace = [] {
        O_OPLCToolBar* bar = O_OPLC::instance()->toolBar;
        if (auto* control = bar && bar->folderButton
                    ? qobject_cast<QQuickAbstractButton*>(bar->folderButton->background)
                    : nullptr)
            control->setChecked(false);
    };
    const O_OPLCDevice::OpenResult result = folder.isEmpty()
            ? O_OPLCDevice::OpenResult::Unreadable
            : document->openProgramFile(name, folder + QLatin1Char('/') + name + txtEnding, workFace);
    if (result == O_OPLCDevice::OpenResult::Unreadable)
        reportFolderMessage(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + name);
}
