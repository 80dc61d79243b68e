#include "FolderAir724.h"

#include "Application.h"
#include "FolderItem.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditorAll.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

const QString FolderAir724::scriptFolderName = QStringLiteral("Air724");

namespace {

constexpr qreal air724TreeSpacing = 1;
const QString air724ScriptEnding = QStringLiteral(".h");

} // namespace

FolderAir724::FolderAir724(QObject* parent)
    : QObject(parent)
{
}

QString FolderAir724::localTitle()
{
    return QStringLiteral("Air724(") + tr("Double click to open the file", "双击打开文件") + QLatin1Char(')');
}

QString FolderAir724::shownName(const QString& fileName)
{
    const int at = fileName.indexOf(air724ScriptEnding);
    return at < 0 ? fileName : fileName.left(at);
}

QString FolderAir724::scriptName(const QString& fileName)
{
    return fileName.endsWith(air724ScriptEnding) ? fileName.left(fileName.size() - air724ScriptEnding.size())
                                                 : fileName;
}

void FolderAir724::set_root(QQuickFlickable* value)
{
    if (root == value)
        return;
    root = value;
    rootInit();
    emit rootChanged();
}

void FolderAir724::set_sectionSize(int value)
{
    if (sectionSize == value)
        return;
    sectionSize = value;
    emit sectionSizeChanged();
}

void FolderAir724::set_fileInfoSize(QList<int> value)
{
    if (fileInfoSize == value)
        return;
    fileInfoSize = value;
    emit fileInfoSizeChanged();
}

void FolderAir724::rootInit()
{
    if (!root)
        return;
    root->setFlickableDirection(QQuickFlickable::VerticalFlick);
    QQuickFlickable* flickable = root;
    auto followParent = [flickable] {
        if (flickable->parentItem())
            flickable->setContentWidth(flickable->parentItem()->width());
    };
    if (flickable->parentItem()) {
        followParent();
        connect(flickable, &QQuickItem::widthChanged, flickable, followParent);
    } else {
        connect(flickable, &QQuickItem::parentChanged, flickable, [flickable, followParent] {
            followParent();
            connect(flickable, &QQuickItem::widthChanged, flickable, followParent, Qt::UniqueConnection);
        });
    }
    connect(&QtMyFile::instance()->fileSystemWatcher, &QFileSystemWatcher::directoryChanged, this,
            &FolderAir724::directoryChanged);
    QTimer::singleShot(startDelayMs, this, &FolderAir724::refresh);
}

void FolderAir724::directoryChanged(const QString& path)
{
    if (path.split(QLatin1Char('/')).constLast() == scriptFolderName)
        refresh();
}

void FolderAir724::refresh()
{
    const QList<QFileInfo> files = QtMyFile::instance()->getFileInfos(2);
    const QString title = localTitle();
    int index = sectionTitles.indexOf(title);
    if (index < 0) {
        sectionTitles.append(title);
        index = sectionTitles.size() - 1;
    }
    fileInfos.insert(index, files);
    sectionSize = 0;
    emit sectionSizeChanged();
    sectionSize = sectionTitles.size();
    QList<int> counts;
    for (auto it = fileInfos.constBegin(); it != fileInfos.constEnd(); ++it)
        counts.append(it.value().size());
    fileInfoSize = counts;
    emit fileInfoSizeChanged();
    emit sectionSizeChanged();
}

// Sections stand one under the other; the Flickable holds them all.
void FolderAir724::layoutSections()
{
    qreal y = 0;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        Section& section = it.value();
        const int n = fileInfoSize.value(it.key());
        const qreal listHeight = n * itemHeight + (n - 1) * air724TreeSpacing;
        if (section.item) {
            section.item->setY(y);
            section.item->setHeight(listHeight + headerHeight);
        }
        if (section.button)
            section.button->setHeight(headerHeight);
        if (section.listView) {
            section.listView->setY(headerHeight);
            section.listView->setHeight(listHeight);
        }
        y += listHeight + headerHeight;
    }
    if (root)
        root->setContentHeight(y);
}

void FolderAir724::addSection(int index, QQuickItem* item, QQuickButton* itemDelegate, QQuickListView* listView)
{
    if (!item || !itemDelegate || !listView || !root)
        return;
    listView->setSpacing(air724TreeSpacing);
    QQuickFlickable* flickable = root;
    auto followWidth = [flickable, item, itemDelegate, listView] {
        item->setWidth(flickable->width());
        itemDelegate->setWidth(flickable->width());
        listView->setWidth(flickable->width());
    };
    followWidth();
    connect(flickable, &QQuickItem::widthChanged, item, followWidth);
    itemDelegate->setZ(2);
    listView->setInteractive(false);
    listView->setReuseItems(false);
    listView->setCacheBuffer(100000);
    listView->setModel(fileInfoSize.value(index));

    connect(this, &FolderAir724::headerHeightChanged, item, [this] { layoutSections(); });
    connect(this, &FolderAir724::itemHeightChanged, item, [this] { layoutSections(); });
    connect(this, &FolderAir724::fileInfoSizeChanged, listView, [this, index, listView] {
        listView->setModel(fileInfoSize.value(index));
        layoutSections();
    });

    sections.insert(index, Section{item, itemDelegate, listView, {}});
    layoutSections();

    // A path holding "#" or "?" is no URL to parse.
    connect(itemDelegate, &QQuickAbstractButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(QtMyFile::instance()->saveDirAir)); });
}

void FolderAir724::addFileItem(int modelIndex, int index, FolderItem* fileItem)
{
    if (!fileItem)
        return;
    connectFolderItem(fileItem);
    QTimer::singleShot(registerDelayMs, fileItem, [this, modelIndex, index, fileItem] {
        if (QQuickItem* button = fileItem->root) {
            if (QQuickFlickable* flickable = root) {
                button->setWidth(flickable->width());
                connect(flickable, &QQuickItem::widthChanged, button,
                        [button, flickable] { button->setWidth(flickable->width()); });
            }
            button->setHeight(itemHeight);
            connect(this, &FolderAir724::itemHeightChanged, button, [this, button] { button->setHeight(itemHeight); });
        }
        sections[modelIndex].fileItems.insert(index, fileItem);
        connect(fileItem, &QObject::destroyed, this, [this, modelIndex, index, fileItem] {
            auto found = sections.find(modelIndex);
            if (found != sections.end() && found->fileItems.value(index) == fileItem)
                found->fileItems.remove(index);
        });
        connect(
            fileItem, &FolderItem::isSelectChanged, this,
            [this, modelIndex, fileItem] {
                if (fileItem->isSelect)
                    markOnly(modelIndex, fileItem);
            },
            Qt::QueuedConnection);

        const bool lastSection = modelIndex == sectionTitles.size() - 1;
        const bool lastEntry = index == fileInfos.value(modelIndex).size() - 1;
        if (!lastSection || !lastEntry)
            return;
        if (!fileItem->fileName) {
            connect(fileItem, &FolderItem::fileNameChanged, this, [this] {
                updateFileInfos();
                emit itemHeightChanged();
            });
            return;
        }
        updateFileInfos();
        QTimer::singleShot(secondFillDelayMs, this, [this] {
            updateFileInfos();
            emit itemHeightChanged();
        });
    });
}

void FolderAir724::markOnly(int section, FolderItem* marked)
{
    const QMap<int, FolderItem*> entries = sections.value(section).fileItems;
    for (FolderItem* entry : entries) {
        if (entry == marked || !entry->isSelect)
            continue;
        entry->isSelect = false;
        entry->refreshColor();
        emit entry->isSelectChanged();
    }
}

QString FolderAir724::scriptOf(const FolderItem* fileItem) const
{
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        const int index = it.value().fileItems.key(const_cast<FolderItem*>(fileItem), -1);
        if (index >= 0)
            return scriptName(fileInfos.value(it.key()).value(index).fileName());
    }
    return QString();
}

void FolderAir724::connectFolderItem(FolderItem* fileItem)
{
    auto wire = [this, fileItem] {
        QQuickItemDelegate* button = fileItem->root;
        if (!button)
            return;
        connect(button, &QQuickAbstractButton::clicked, fileItem, [this, fileItem] {
            const QString name = scriptOf(fileItem);
            if (QtMyFile::instance()->selectFileNameAir != name)
                QtMyFile::instance()->set_selectFileNameAir(name);
        });
        connect(button, &QQuickAbstractButton::doubleClicked, fileItem,
                [this, fileItem] { openScript(scriptOf(fileItem)); });
    };
    if (fileItem->root) {
        wire();
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(fileItem, &FolderItem::rootChanged, this, [once, wire] {
        disconnect(*once);
        wire();
    });
}

bool FolderAir724::openScript(const QString& name)
{
    if (name.isEmpty())
        return false;
    O_OAir724CodeEditorAll* editors = O_OAir724::instance()->codeEditorAll;
    // The open project's edits go to its own file while the file owner still
    // names it as the current script.
    if (editors)
        editors->saveNow();
    QtMyFile* files = QtMyFile::instance();
    // A script opened by hand earlier would otherwise stay the build's target.
    if (!files->selectFileNameByHandAir.isEmpty())
        files->set_selectFileNameByHandAir(QString());
    if (!files->absoluteFileNameByHandAir.isEmpty())
        files->set_absoluteFileNameByHandAir(QString());
    if (!files->absoluteFileNameByHandAirLua.isEmpty())
        files->set_absoluteFileNameByHandAirLua(QString());
    QtMyFile::OpenStatus status = QtMyFile::OpenStatus::Opened;
    const QByteArray bytes = files->fileOpenAir(name, &status);
    if (status != QtMyFile::OpenStatus::Opened) {
        // An empty editor bound to the old script would overwrite it on the
        // next save: the open project stays as it is.
        if (app)
            app->popUpMessage(0, Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + name);
        return false;
    }
    if (editors)
        editors->openMainFile(bytes);
    return true;
}

void FolderAir724::updateFileInfos()
{
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        const int i = it.key();
        const Section& section = it.value();
        if (section.button)
            section.button->setText(sectionTitles.value(i));
        if (section.fileItems.isEmpty())
            return;
        const QList<QFileInfo> files = fileInfos.value(i);
        for (int j = 0; j < fileInfoSize.value(i); ++j) {
            FolderItem* entry = section.fileItems.value(j);
            if (entry && entry->fileName)
                entry->fileName->setText(shownName(files.value(j).fileName()));
        }
    }
}
