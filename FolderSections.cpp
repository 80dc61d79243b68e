/*
 * Fills a Flickable with titled sections of file entries and keeps them in step with a watched
 * folder. refresh() takes the listing and title from the subclass and publishes the counts; the
 * document then builds its items and reports them through addSection() and addFileItem(). An entry
 * is found by its section and index, which also lead to its file in fileInfos, so a click can be
 * turned into a name for selectEntry() or openEntry(). Sections must be registered before their
 * entries, because an entry is checked against its section's list view.
 */
#include "FolderSections.h"

#include "FolderItem.h"
#include "QtMyFile.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {

// Used both as the list views' spacing and in the height sum of layoutSections(); the two must
// agree or rows are cut off.
constexpr qreal folderSectionsSpacing = 1;

} // namespace

FolderSections::FolderSections(const QString& ending, bool titleAtOnce, QObject* parent)
    : QObject(parent)
    , ending(ending)
    , titleAtOnce(titleAtOnce)
{
}

QString FolderSections::cutAtFirst(const QString& fileName, const QString& ending)
{
    // "a.txt.txt" with ".txt" gives "a"; a name without the ending is returned whole.
    const int at = fileName.indexOf(ending);
    return at < 0 ? fileName : fileName.left(at);
}

QString FolderSections::withoutLast(const QString& fileName, const QString& ending)
{
    // Removes one ending at the very end: "a.txt.txt" gives "a.txt", and "a.txt.bak" stays as it
    // is.
    return fileName.endsWith(ending) ? fileName.left(fileName.size() - ending.size()) : fileName;
}

int FolderSections::entryCount(int section) const
{
    // Reads the published counts, which set_fileInfoSize() can replace; a subclass that wants the
    // listing's own count overrides this.
    return fileInfoSize.value(section);
}

void FolderSections::set_root(QQuickFlickable* value)
{
    if (root == value)
        return;
    root = value;
    rootInit();
    emit rootChanged();
}

void FolderSections::set_sectionSize(int value)
{
    if (sectionSize == value)
        return;
    sectionSize = value;
    emit sectionSizeChanged();
}

void FolderSections::set_fileInfoSize(QList<int> value)
{
    if (fileInfoSize == value)
        return;
    fileInfoSize = value;
    emit fileInfoSizeChanged();
}

void FolderSections::rootInit()
{
    if (!root)
        return;
    root->setFlickableDirection(QQuickFlickable::VerticalFlick);
    // The handlers keep this Flickable itself, not the member, which may point to another one
    // later.
    QQuickFlickable* flickable = root;
    auto followParent = [flickable] {
        if (flickable->parentItem())
            flickable->setContentWidth(flickable->parentItem()->width());
    };
    if (flickable->parentItem()) {
        followParent();
        connect(flickable, &QQuickItem::widthChanged, flickable, followParent);
    } else {
        // The root can arrive before it has a parent; the content width is then taken once it gets
        // one.
        connect(flickable, &QQuickItem::parentChanged, flickable, [flickable, followParent] {
            followParent();
            connect(flickable, &QQuickItem::widthChanged, flickable, followParent, Qt::UniqueConnection);
        });
    }
    connect(&QtMyFile::instance()->fileSystemWatcher, &QFileSystemWatcher::directoryChanged, this,
            &FolderSections::directoryChanged);
    addEmptyHint();
    // Sections appear with this first refresh; until then sectionSize gives the document none to
    // build.
    QTimer::singleShot(firstFillDelayMs, this, &FolderSections::refresh);
}

void FolderSections::addEmptyHint()
{
    const QString text = emptyText();
    if (text.isEmpty())
        return;
    // A child of the content item, so the hint scrolls with the sections and is destroyed with
    // that item.
    auto* hint = new QQuickText(root->contentItem());
    hint->setObjectName(QStringLiteral("emptyHint"));
    hint->setText(text);
    hint->setX(8);
    hint->setY(headerHeight + 8);
    hint->setWrapMode(QQuickText::WordWrap);
    QFont font = hint->font();
    font.setPixelSize(14);
    hint->setFont(font);
    hint->setColor(QColor(QStringLiteral("dimgray")));
    QQuickFlickable* flickable = root;
    auto follow = [this, hint, flickable] {
        hint->setWidth(flickable->width() - 16);
        // While sectionSize is 0, before the first fill and in the middle of a refresh, the hint
        // stays hidden instead of claiming an empty folder.
        hint->setVisible(sectionSize > 0 && fileInfoSize.value(0) == 0);
    };
    follow();
    // The hint is the context of these connections, so they end with it.
    connect(flickable, &QQuickItem::widthChanged, hint, follow);
    connect(this, &FolderSections::sectionSizeChanged, hint, follow);
    connect(this, &FolderSections::fileInfoSizeChanged, hint, follow);
}

// Changes of the other folders the file owner watches do not concern a list.
void FolderSections::directoryChanged(const QString& path)
{
    // Compares the last path part alone: a change in ".../Ui" refreshes the list whose
    // folderName() is "Ui". split() gives at least one part, so constLast() has a value even for
    // an empty path.
    if (path.split(QLatin1Char('/')).constLast() == folderName())
        refresh();
}

void FolderSections::refresh()
{
    const QList<QFileInfo> files = listFiles();
    const QString title = sectionTitle();
    // A title seen before keeps its index, so a refresh replaces that section's listing instead of
    // adding a section.
    int index = titles.indexOf(title);
    if (index < 0) {
        titles.append(title);
        index = titles.size() - 1;
    }
    fileInfos.insert(index, files);
    // With one section the count would go from 1 to 1 and a binding would see no change. Passing
    // through 0, announced on its own, gives it 1, 0, 1 and so a reason to rebuild.
    sectionSize = 0;
    emit sectionSizeChanged();
    sectionSize = titles.size();
    // Readers take fileInfoSize.value(i) as the count of section i, so the counts must stand in
    // the order of the section indexes.
    QList<int> counts;
    for (auto it = fileInfos.constBegin(); it != fileInfos.constEnd(); ++it)
        counts.append(it.value().size());
    fileInfoSize = counts;
    // Counts are announced before the sections: a section built on the second signal reads its
    // count in addSection() and must find the new one.
    emit fileInfoSizeChanged();
    emit sectionSizeChanged();
}

// Sections stand one under the other; the Flickable holds them all.
void FolderSections::layoutSections()
{
    qreal y = 0;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        Section& section = it.value();
        const int n = fileInfoSize.value(it.key());
        // Three entries of height 40 take 3 * 40 + 2 * 1 = 122. With a header of 30 the section is
        // 152 high, and the next one starts 152 further down.
        const qreal listHeight = n * itemHeight + (n - 1) * folderSectionsSpacing;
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

void FolderSections::addSection(int index, QQuickItem* item, QQuickButton* itemDelegate, QQuickListView* listView)
{
    if (!item || !itemDelegate || !listView || !root)
        return;
    listView->setSpacing(folderSectionsSpacing);
    QQuickFlickable* flickable = root;
    auto followWidth = [flickable, item, itemDelegate, listView] {
        item->setWidth(flickable->width());
        itemDelegate->setWidth(flickable->width());
        listView->setWidth(flickable->width());
    };
    followWidth();
    connect(flickable, &QQuickItem::widthChanged, item, followWidth);
    itemDelegate->setZ(2);
    // Without titleAtOnce the header gets its text later, from updateFileInfos().
    if (titleAtOnce)
        itemDelegate->setText(titles.value(index));
    // The outer Flickable does the scrolling; a list that took drags itself would compete with it.
    listView->setInteractive(false);
    // Entries are registered by index and looked up by pointer, so a row must not be recycled for
    // another index. The large cache buffer also has rows made far outside the visible part, where
    // names must be filled in too.
    listView->setReuseItems(false);
    listView->setCacheBuffer(100000);
    // A number as model makes that many rows, with indexes from 0.
    listView->setModel(fileInfoSize.value(index));

    connect(this, &FolderSections::headerHeightChanged, item, [this] { layoutSections(); });
    connect(this, &FolderSections::itemHeightChanged, item, [this] { layoutSections(); });
    connect(this, &FolderSections::fileInfoSizeChanged, listView, [this, index, listView] {
        listView->setModel(fileInfoSize.value(index));
        layoutSections();
    });

    // Replaces an earlier section of this index and starts with no entries, so those of a replaced
    // list drop out of the lookup. It comes before layoutSections(), which places just the
    // sections stored here.
    sections.insert(index, Section{item, itemDelegate, listView, {}});
    layoutSections();
    headerAdded(index, itemDelegate);
}

void FolderSections::addFileItem(int modelIndex, int index, FolderItem* fileItem)
{
    if (!fileItem)
        return;
    // Clicks are wired at once, but the entry gets its place in the section after the delay below.
    connectFolderItem(fileItem);
    // The entry is the timer's context: if a refill destroys it first, nothing is registered.
    QTimer::singleShot(registerDelayMs, fileItem, [this, modelIndex, index, fileItem] {
        // A refill replaced the list this entry was made in, and that list
        // goes later than this: its entry must not take the place of the
        // new list's, which would leave the new one unreachable once the
        // old one is gone.
        const QQuickListView* listView = sections.value(modelIndex).listView;
        if (!listView || !fileItem->root || fileItem->root->parentItem() != listView->contentItem())
            return;
        if (QQuickItem* button = fileItem->root) {
            if (QQuickFlickable* flickable = root) {
                button->setWidth(flickable->width());
                connect(flickable, &QQuickItem::widthChanged, button,
                        [button, flickable] { button->setWidth(flickable->width()); });
            }
            button->setHeight(itemHeight);
            connect(this, &FolderSections::itemHeightChanged, button,
                    [this, button] { button->setHeight(itemHeight); });
        }
        sections[modelIndex].fileItems.insert(index, fileItem);
        // Sent once the entry is stored, so a listener can already look up its name.
        emit entryRegistered(modelIndex, index, fileItem);
        connect(fileItem, &QObject::destroyed, this, [this, modelIndex, index, fileItem] {
            auto found = sections.find(modelIndex);
            // The place may belong to a newer entry by now: when old entry 0 dies after the new
            // list's entry 0 registered, the new one must stay. The pointer is compared, not
            // followed, as the object is being destroyed.
            if (found != sections.end() && found->fileItems.value(index) == fileItem)
                found->fileItems.remove(index);
        });
        // Queued: the entry may be gone (a refill) before the call runs.
        connect(
            fileItem, &FolderItem::isSelectChanged, this,
            [this, modelIndex, item = QPointer<FolderItem>(fileItem)] {
                // Clearing a mark sends the same signal; the isSelect test keeps that from
                // clearing the others in turn.
                if (item && item->isSelect)
                    markOnly(modelIndex, item);
            },
            Qt::QueuedConnection);

        // Names are filled in when the final row registers: of three entries in the last section,
        // 0 and 1 return here and 2 goes on.
        const bool lastSection = modelIndex == titles.size() - 1;
        const bool lastEntry = index == entryCount(modelIndex) - 1;
        if (!lastSection || !lastEntry)
            return;
        // Without its text item the final row cannot show a name yet, so the fill waits until that
        // item is set.
        if (!fileItem->fileName) {
            connect(fileItem, &FolderItem::fileNameChanged, this, [this] {
                updateFileInfos();
                emit itemHeightChanged();
            });
            return;
        }
        updateFileInfos();
        // The second pass reaches entries that had not registered, or had no text item, at the
        // first one.
        QTimer::singleShot(secondFillDelayMs, this, [this] {
            updateFileInfos();
            // The height itself is unchanged; the signal makes the rows take their height again
            // and the sections be laid out anew.
            emit itemHeightChanged();
        });
    });
}

void FolderSections::markOnly(int section, FolderItem* marked)
{
    // Works on a copy, so a handler of isSelectChanged that alters the section's entries does not
    // disturb the loop.
    const QMap<int, FolderItem*> entries = sections.value(section).fileItems;
    for (FolderItem* entry : entries) {
        if (entry == marked || !entry->isSelect)
            continue;
        entry->isSelect = false;
        entry->refreshColor();
        emit entry->isSelectChanged();
    }
}

QString FolderSections::entryName(const FolderItem* fileItem) const
{
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        // Searches by pointer and gives -1 for an entry that is not registered, which ends in an
        // empty name. The cast merely matches the map's value type; the entry is not changed.
        const int index = it.value().fileItems.key(const_cast<FolderItem*>(fileItem), -1);
        if (index >= 0)
            return withoutLast(fileInfos.value(it.key()).value(index).fileName(), ending);
    }
    return QString();
}

void FolderSections::connectFolderItem(FolderItem* fileItem)
{
    // The handlers look the name up at the click, so they follow the latest listing and need no
    // rewiring after the entry registers.
    auto wire = [this, fileItem] {
        QQuickItemDelegate* button = fileItem->root;
        if (!button)
            return;
        connect(button, &QQuickAbstractButton::clicked, fileItem,
                [this, fileItem] { selectEntry(entryName(fileItem)); });
        connect(button, &QQuickAbstractButton::doubleClicked, fileItem,
                [this, fileItem] { openEntry(entryName(fileItem)); });
    };
    if (fileItem->root) {
        wire();
        return;
    }
    // The handler has to end its own connection, which is known only after connect() returns; the
    // shared holder lets it read the value then.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(fileItem, &FolderItem::rootChanged, this, [once, wire] {
        // Wiring a second time would make one click select twice and one double click open twice.
        disconnect(*once);
        wire();
    });
}

void FolderSections::updateFileInfos()
{
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        const int i = it.key();
        const Section& section = it.value();
        if (section.button)
            section.button->setText(titles.value(i));
        if (section.fileItems.isEmpty())
            return;
        const QList<QFileInfo> files = fileInfos.value(i);
        for (int j = 0; j < fileInfoSize.value(i); ++j) {
            FolderItem* entry = section.fileItems.value(j);
            // Entries not registered yet, or without a text item, are passed over and keep their
            // text until a later pass.
            if (entry && entry->fileName)
                entry->fileName->setText(cutAtFirst(files.value(j).fileName(), ending));
        }
    }
}
