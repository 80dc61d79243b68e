#pragma once

// What the tests of the file lists do to a list made from its own QML: the
// list placed in a window, a refresh waited out until every entry is registered and the last one shows
// its name, the entries of the one section read back and where they stand.
//
// A list refills itself (its own first fill on a timer, and each report of
// its folder's watch), and a refill replaces every entry: the new ones
// register a few milliseconds later. An entry is therefore looked up afresh
// and used at once, and a refresh takes the reports of what a case wrote
// before it returns, so that none of them refills the list under the case.
#include "FolderItem.h"
#include "FolderSections.h"

#include "Ui.h"
#include "../support/EventWait.h"
#include "../support/KTry.h"

#include <QQuickWindow>
#include <QStringList>
#include <QUrl>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QSignalSpy>
#include <QTest>

// The entry of a row when it is registered and shows its file's name, else
// null.
template<typename List>
FolderItem* folderListNamedEntry(const List* list, int row)
{
    FolderItem* item = row < 0 ? nullptr : list->sections.value(0).fileItems.value(row);
    return item && item->fileName
                   && item->fileName->text() == List::shownName(list->fileInfos.value(0).value(row).fileName())
               ? item
               : nullptr;
}

// The entry of a row, waited for while a refill registers it again; null
// when it does not come.
template<typename List>
FolderItem* folderListEntry(const List* list, int row)
{
    FolderItem* found = folderListNamedEntry(list, row);
    if (!found)
        TestSupport::waitFor([&] { return (found = folderListNamedEntry(list, row)) != nullptr; });
    return found;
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

// A list fills itself once, on a timer after its root was set: waited for
// (its sections are counted from then on), so that this fill replaces the
// entries under no case. Tests shorten the timer with
// FolderSections::setStartDelayMs before they make the list.
inline bool waitFolderListFirstFill(const FolderSections* list)
{
    return TestSupport::waitFor([list] { return list->sectionSize > 0; });
}

// Refreshes the list and waits until every entry is registered and the
// last one shows its name (`List::shownName`). A report of the folder's
// watch still waiting is taken after that; when it refilled the list, the
// wait starts again.
template<typename List>
void rebuildFolderList(List* list)
{
    QSignalSpy refills(list, &FolderSections::fileInfoSizeChanged);
    list->refresh();
    const auto shown = [list] {
        const int n = list->fileInfoSize.value(0);
        return list->sections.value(0).fileItems.size() == n && (n == 0 || folderListNamedEntry(list, n - 1));
    };
    for (int round = 0; round < 10; ++round) {
        QVERIFY2(TestSupport::waitFor(shown),
                 qPrintable(QStringLiteral("the list shows %1 of its %2 files")
                                    .arg(list->sections.value(0).fileItems.size())
                                    .arg(list->fileInfoSize.value(0))));
        refills.clear();
        QCoreApplication::processEvents();
        if (refills.isEmpty())
            return;
    }
    QFAIL("the list was refilled ten times in a row: something keeps writing into its folder");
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
    KTRY_VERIFY(list->sections.value(0).item);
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
