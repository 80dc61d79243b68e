#include "Folder.h"

#include "Application.h"
#include "FolderItem.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

const QString Folder::programFolderName = QStringLiteral("QtKorvane");

namespace {

constexpr qreal folderSpacing = 1;
const QString txtEnding = QStringLiteral(".txt");

void reportFolderMessage(const QString& text)
{
    if (app)
        app->popUpMessage(0, text);
}

} // namespace

Folder::Folder(QObject* parent)
    : QObject(parent)
{
}

QString Folder::localTitle()
{
    return tr("Local", "本地") + QLatin1Char('(') + tr("Double click to open the file", "双击打开文件")
           + QLatin1Char(')');
}

QString Folder::shownName(const QString& fileName)
{
    const int at = fileName.indexOf(txtEnding);
    return at < 0 ? fileName : fileName.left(at);
}

// "a.txt.txt" shows as "a" but holds the program "a.txt": selecting or
// opening by the shown name would act on another program, or on none.
QString Folder::programName(const QString& fileName)
{
    return fileName.endsWith(txtEnding) ? fileName.left(fileName.size() - txtEnding.size()) : fileName;
}

void Folder::set_root(QQuickFlickable* value)
{
    if (root == value)
        return;
    root = value;
    rootInit();
    emit rootChanged();
}

void Folder::set_sectionSize(int value)
{
    if (sectionSize == value)
        return;
    sectionSize = value;
    emit sectionSizeChanged();
}

void Folder::set_fileInfoSize(QList<int> value)
{
    if (fileInfoSize == value)
        return;
    fileInfoSize = value;
    emit fileInfoSizeChanged();
}

void Folder::rootInit()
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
            &Folder::directoryChanged);
    QTimer::singleShot(startDelayMs, this, &Folder::refresh);
}

void Folder::directoryChanged(const QString& path)
{
    if (path.split(QLatin1Char('/')).constLast() == programFolderName)
        refresh();
}

void Folder::refresh()
{
    const QList<QFileInfo> files = QtMyFile::instance()->getFileInfos(0);
    const QString title = localTitle();
    int index = sectionNames.indexOf(title);
    if (index < 0) {
        sectionNames.append(title);
        index = sectionNames.size() - 1;
    }
    fileInfos.insert(index, files);
    sectionSize = 0;
    emit sectionSizeChanged();
    sectionSize = sectionNames.size();
    QList<int> counts;
    for (auto it = fileInfos.constBegin(); it != fileInfos.constEnd(); ++it)
        counts.append(it.value().size());
    if (counts != fileInfoSize)
        fileInfoSize = counts;
    emit fileInfoSizeChanged();
    emit sectionSizeChanged();
}

// Sections stand one under the other; the Flickable holds them all.
void Folder::layoutSections()
{
    qreal y = 0;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        Section& section = it.value();
        const int n = fileInfoSize.value(it.key());
        const qreal listHeight = n * itemHeight + (n - 1) * folderSpacing;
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

void Folder::addSection(int index, QQuickItem* item, QQuickButton* itemDelegate, QQuickListView* listView)
{
    if (!item || !itemDelegate || !listView || !root)
        return;
    listView->setSpacing(folderSpacing);
    QQuickFlickable* flickable = root;
    auto followWidth = [flickable, item, itemDelegate, listView] {
        item->setWidth(flickable->width());
        itemDelegate->setWidth(flickable->width());
        listView->setWidth(flickable->width());
    };
    followWidth();
    connect(flickable, &QQuickItem::widthChanged, item, followWidth);
    itemDelegate->setZ(2);
    itemDelegate->setText(sectionNames.value(index));
    listView->setInteractive(false);
    listView->setReuseItems(false);
    listView->setCacheBuffer(100000);
    listView->setModel(fileInfoSize.value(index));

    connect(this, &Folder::headerHeightChanged, item, [this] { layoutSections(); });
    connect(this, &Folder::itemHeightChanged, item, [this] { layoutSections(); });
    connect(this, &Folder::fileInfoSizeChanged, listView, [this, index, listView] {
        listView->setModel(fileInfoSize.value(index));
        layoutSections();
    });

    sections.insert(index, Section{item, itemDelegate, listView, {}});
    layoutSections();

    if (index == 0) {
        connect(itemDelegate, &QQuickAbstractButton::clicked, this, [] {
            // A path holding "#" or "?" is no URL to parse.
            QDesktopServices::openUrl(QUrl::fromLocalFile(QtMyFile::instance()->genericSaveDir));
        });
    }
}

void Folder::addFileItem(int modelIndex, int index, FolderItem* fileItem)
{
    if (!fileItem)
        return;
    connectFolderItem(fileItem);
    QTimer::singleShot(registerDelayMs, fileItem, [this, modelIndex, index, fileItem] {
        if (QQuickItem* button = fileItem->root) {
            QQuickFlickable* flickable = root;
            if (flickable) {
                button->setWidth(flickable->width());
                connect(flickable, &QQuickItem::widthChanged, button,
                        [button, flickable] { button->setWidth(flickable->width()); });
            }
            button->setHeight(itemHeight);
            connect(this, &Folder::itemHeightChanged, button, [this, button] { button->setHeight(itemHeight); });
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

        const bool lastSection = modelIndex == sectionNames.size() - 1;
        const bool lastEntry = index == fileInfoSize.value(modelIndex) - 1;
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

void Folder::markOnly(int section, FolderItem* marked)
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

QString Folder::programOf(const FolderItem* fileItem) const
{
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        const int index = it.value().fileItems.key(const_cast<FolderItem*>(fileItem), -1);
        if (index >= 0)
            return programName(fileInfos.value(it.key()).value(index).fileName());
    }
    return QString();
}

void Folder::connectFolderItem(FolderItem* fileItem)
{
    auto wire = [this, fileItem] {
        QQuickItemDelegate* button = fileItem->root;
        if (!button)
            return;
        connect(button, &QQuickAbstractButton::clicked, fileItem, [this, fileItem] {
            const QString name = programOf(fileItem);
            if (QtMyFile::instance()->selectFileName != name)
                QtMyFile::instance()->set_selectFileName(name);
        });
        connect(button, &QQuickAbstractButton::doubleClicked, fileItem,
                [this, fileItem] { postOpen(programOf(fileItem)); });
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
}

void Folder::updateFileInfos()
{
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        const int i = it.key();
        const Section& section = it.value();
        if (section.button)
            section.button->setText(sectionNames.value(i));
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
