#pragma once

// What the tests of the file lists do to a list made from its own QML: the
// list placed in a window, a refresh waited out until every entry is registered and the last one shows
// its name, the entries of the one section read back and where they stand.
#include "FolderItem.h"
#include "FolderSections.h"

#include "Ui.h"

#include <QQuickWindow>
#include <QStringList>
#include <QUrl>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QTest>

inline FolderItem* folderListEntry(const FolderSections* list, int row)
{
    return list->sections.value(0).fileItems.value(row);
}

inline QStringList folderListShownNames(const FolderSections* list)
{
    QStringList names;
    for (FolderItem* item : list->sections.value(0).fileItems)
        names << item->fileName->text();
    return names;
}

// Makes the list from its QML into the window's left 400x800 and gives its
// controller; null when either is missing. `flickable` is set to what was made.
template<typename List>
List* placeFolderList(QQuickWindow& window, const QString& qml, QQuickFlickable*& flickable)
{
    flickable = qobject_cast<QQuickFlickable*>(Ui::instance()->create(QUrl(qml)));
    if (!flickable)
        return nullptr;
    flickable->setParentItem(window.contentItem());
    flickable->setSize(QSizeF(400, 800));
    return qvariant_cast<List*>(flickable->property("t_t"));
}

// `List::shownName` is the name the list's entries must show in the end.
template<typename List>
void rebuildFolderList(List* list)
{
    list->refresh();
    const int n = list->fileInfoSize.value(0);
    QTRY_COMPARE(list->sections.value(0).fileItems.size(), n);
    QTRY_VERIFY(n == 0
                || folderListEntry(list, n - 1)->fileName->text()
                       == List::shownName(list->fileInfos.value(0).value(n - 1).fileName()));
}

// Where a list of `entries` files placed by placeFolderList() puts its one
// section: a 50-high header, then the entries, each 70 high and as wide as
// the list, 71 apart; the section is one pixel short of the header and the
// entries, and the flickable scrolls over exactly that height. Callers stop
// when it fails (QTest::currentTestFailed()).
inline void checkFolderListPlacement(const FolderSections* list, const QQuickFlickable* flickable, int entries)
{
    QCOMPARE(list->sectionSize, 1);
    QCOMPARE(list->fileInfoSize, QList<int>{entries});
    QTRY_VERIFY(list->sections.value(0).item);
    const FolderSections::Section section = list->sections.value(0);
    const qreal height = 50 + 71 * entries - 1;
    QCOMPARE(section.item->height(), height);
    QCOMPARE(section.button->height(), 50.0);
    if (entries == 0)
        return;
    QCOMPARE(flickable->contentHeight(), height);
    QCOMPARE(section.listView->y(), 50.0);
    QCOMPARE(section.listView->height(), height - 50);
    QCOMPARE(section.fileItems.size(), entries);
    for (const FolderItem* entry : section.fileItems) {
        QVERIFY(entry && entry->root);
        QCOMPARE(entry->root->height(), 70.0);
        QCOMPARE(entry->root->width(), flickable->width());
    }
}
