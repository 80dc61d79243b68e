/*
 * Fits the shared section list to the designer's pages by supplying their folder, listing, title
 * and click reactions. The base class calls the overrides as it fills the list and wires its
 * entries. A click stores the page name in QtMyFile, while a double click hands it straight to
 * PageDesigner.
 */
#include "FolderDesigner.h"

#include "PageDesigner.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QDesktopServices>
#include <QUrl>

#include <QtQuickTemplates2/private/qquickbutton_p.h>

const QString FolderDesigner::pageFolderName = QStringLiteral("Ui");

namespace {

const QString pageEnding = QStringLiteral(".qml");

} // namespace

FolderDesigner::FolderDesigner(QObject* parent)
    : FolderSections(pageEnding, false, parent)
{
    // Must be set before the list gets its root, because rootInit() starts the first fill with the
    // delay it finds then.
    firstFillDelayMs = firstBuildDelayMs;
}

QString FolderDesigner::localTitle()
{
    return QStringLiteral("ui") + Tr::instance()->file + QLatin1Char('(')
           + tr("Double click to open the file", "双击打开文件") + QLatin1Char(')');
}

QString FolderDesigner::emptyHint()
{
    return tr("No pages yet: press %1 to make one", "还没有页面:按“%1”新建一个").arg(Tr::instance()->add);
}

QString FolderDesigner::shownName(const QString& fileName)
{
    // "x.qml.qml" shows as "x", while pageName() gives "x.qml", the name needed to reach the file.
    return cutAtFirst(fileName, pageEnding);
}

QString FolderDesigner::pageName(const QString& fileName)
{
    return withoutLast(fileName, pageEnding);
}

QString FolderDesigner::pageOf(const FolderItem* fileItem) const
{
    return entryName(fileItem);
}

QString FolderDesigner::folderName() const
{
    return pageFolderName;
}

QList<QFileInfo> FolderDesigner::listFiles() const
{
    return QtMyFile::instance()->getFileInfos(1);
}

QString FolderDesigner::sectionTitle() const
{
    return localTitle();
}

void FolderDesigner::headerAdded(int index, QQuickButton* header)
{
    // Just the first section's header opens the pages folder.
    if (index != 0)
        return;
    // A path holding "#" or "?" is no URL to parse.
    connect(header, &QQuickAbstractButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(QtMyFile::instance()->saveDirD)); });
}

// The count of the listing itself, which a size set from outside does not
// change.
int FolderDesigner::entryCount(int section) const
{
    return fileInfos.value(section).size();
}

void FolderDesigner::selectEntry(const QString& name)
{
    // Choosing the selected page again sets nothing, so the setter does not run for it.
    if (QtMyFile::instance()->selectFileNameD != name)
        QtMyFile::instance()->set_selectFileNameD(name);
}

void FolderDesigner::openEntry(const QString& name)
{
    // The name comes from the listing, not from the shortened text on the entry.
    PageDesigner::openPage(name, QString());
}
