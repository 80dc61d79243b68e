#include "Folder.h"

#include "Application.h"
#include "O_OButtonTextImage.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCToolBar.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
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

// The open program is saved in its own thread before the new one is read, so
// a pending autosave never writes the old program's tables into the new file.
void Folder::postOpen(const QString& name)
{
    if (name.isEmpty())
        return;
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    if (!document) {
        openFile(name);
        return;
    }
    QPointer<Folder> self(this);
    QMetaObject::invokeMethod(document, [document, self, name] {
        document->saveNow();
        QMetaObject::invokeMethod(
            qApp,
            [self, name] {
                if (self)
                    self->openFile(name);
            },
            Qt::QueuedConnection);
    });
}

void Folder::openFile(const QString& name)
{
    QtMyFile* files = QtMyFile::instance();
    files->set_selectFileNameByHand(QString());
    QtMyFile::OpenStatus status = QtMyFile::OpenStatus::Opened;
    const QString text = files->fileOpen(name, &status);
    if (status == QtMyFile::OpenStatus::Unreadable || status == QtMyFile::OpenStatus::NoFolder) {
        reportFolderMessage(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + name);
        return;
    }
    if (text.isEmpty())
        return;
    if (O_OPLCDevice* document = O_OPLC::instance()->plcDevice)
        QMetaObject::invokeMethod(document, [document, text] { document->openFile(text); });
    // A program is open: the tool bar turns to its work face.
    O_OPLCToolBar* bar = O_OPLC::instance()->toolBar;
    if (auto* control = bar && bar->folderButton ? qobject_cast<QQuickAbstractButton*>(bar->folderButton->background)
                                                 : nullptr)
        control->setChecked(false);
}
