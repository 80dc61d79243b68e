#include "O_OListViewSection.h"

#include "O_OListViewSectionItem.h"

#include <O_OGlobal.h>

#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

#include <algorithm>

namespace {
constexpr int listSpacing = 1;
// Covers every list, so each list makes all its items at once and they
// register while the flickable still names their section.
constexpr int cacheBuffer = 10000;
constexpr double headerZ = 2;
}

O_OListViewSection::O_OListViewSection(QObject* parent)
    : QObject(parent)
{
}

void O_OListViewSection::setSizes(int count, const QList<int>& sizes)
{
    sectionSizes = count;
    itemSizes = sizes;
    emit itemSizesChanged();
    emit sectionSizesChanged();
}

void O_OListViewSection::setSizes(const QStringList& newTitles, const QList<int>& sizes)
{
    titles = newTitles;
    setSizes(newTitles.size(), sizes);
}

void O_OListViewSection::set_root(QQuickFlickable* value)
{
    if (root == value)
        return;
    if (root)
        disconnect(root, nullptr, this, nullptr);
    root = value;
    if (root) {
        root->setFlickableDirection(QQuickFlickable::VerticalFlick);
        followRootWidth();
        connect(root, &QQuickItem::widthChanged, this, &O_OListViewSection::followRootWidth);
        // The factory parents the document only after creating it: the
        // width is taken up once the flickable has a parent item.
        connect(root, &QQuickItem::parentChanged, this, &O_OListViewSection::followRootWidth);
    }
    emit rootChanged();
}

void O_OListViewSection::followRootWidth()
{
    if (root && root->parentItem())
        root->setContentWidth(root->parentItem()->width());
}

void O_OListViewSection::set_sectionSizes(int value)
{
    if (sectionSizes == value)
        return;
    sectionSizes = value;
    emit sectionSizesChanged();
}

void O_OListViewSection::set_itemSizes(const QList<int>& value)
{
    if (itemSizes == value)
        return;
    itemSizes = value;
    emit itemSizesChanged();
}

double O_OListViewSection::rootWidth() const
{
    return root ? root->width() : 0;
}

int O_OListViewSection::itemCount(int section) const
{
    return std::max(0, itemSizes.value(section, 0));
}

double O_OListViewSection::listHeight(int section, const QQuickListView* listView) const
{
    const int n = itemCount(section);
    // An empty section has an empty list, not one of height -spacing.
    return std::max(0.0, n * itemHeight + (n - 1) * listView->spacing());
}

void O_OListViewSection::addSection(int index, QQuickItem* item, QQuickButton* button,
                                    QQuickListView* listView)
{
    if (!item || !button || !listView) {
        O_ODEBUG << "section" << index << "is missing a part:" << item << button << listView;
        return;
    }
    listView->setSpacing(listSpacing);

    // Width hooks hold the flickable, not the controller: they may outlive it
    // while the document is taken down.
    const QPointer<QQuickFlickable> flickable(root);
    auto setWidths = [flickable, item, button, listView] {
        const double w = flickable ? flickable->width() : 0;
        item->setWidth(w);
        button->setWidth(w);
        listView->setWidth(w);
    };
    auto sectionHeight = [this, index, listView] {
        const int n = itemCount(index);
        return headerHeight + n * itemHeight + (n - 1) * listView->spacing();
    };
    auto placeHeader = [this, item, button, listView, sectionHeight] {
        item->setHeight(sectionHeight());
        button->setHeight(headerHeight);
        listView->setY(headerHeight);
    };
    auto sizeList = [this, index, item, listView, sectionHeight] {
        item->setHeight(sectionHeight());
        listView->setHeight(listHeight(index, listView));
    };
    // Section 0 starts the sum, every later one adds itself: run in the
    // order the sections registered, the hooks rebuild the whole height.
    auto addToContentHeight = [this, index, item] {
        if (!root)
            return;
        root->setContentHeight(index == 0 ? item->height() : root->contentHeight() + item->height());
    };

    setWidths();
    placeHeader();
    sizeList();
    addToContentHeight();
    connect(this, &O_OListViewSection::headerHeightChanged, item, placeHeader);
    connect(this, &O_OListViewSection::itemHeightChanged, item, [sizeList, addToContentHeight] {
        sizeList();
        addToContentHeight();
    });
    if (index > 0) {
        const Section previous = sections.value(index - 1);
        if (previous.item)
            item->setY(previous.item->y() + previous.item->height());
    }
    button->setZ(headerZ);
    listView->setInteractive(false);
    listView->setReuseItems(false);
    listView->setCacheBuffer(cacheBuffer);
    listView->setModel(itemCount(index));
    connect(this, &O_OListViewSection::itemSizesChanged, listView,
            [this, index, listView, sizeList, addToContentHeight] {
                listView->setModel(itemCount(index));
                sizeList();
                addToContentHeight();
            });
    if (root)
        connect(root, &QQuickItem::widthChanged, item, setWidths);

    // The list's items have registered while it took its model: they stay.
    Section& section = sections[index];
    section.item = item;
    section.button = button;
    section.listView = listView;

    if (sectionSizes == index + 1 && root) {
        double height = 0;
        const int registered = std::min(sectionSizes, int(sections.size()));
        for (int k = 0; k < registered; ++k) {
            const Section s = sections.value(k);
            if (s.item)
                height += s.item->height();
        }
        root->setContentHeight(height);
    }
    // A section beyond the titles gets an empty header.
    button->setText(titles.value(index));
}

int O_OListViewSection::sectionOfList(const QQuickItem* item) const
{
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        auto listView = qobject_cast<const QQuickListView*>(p);
        if (!listView)
            continue;
        for (auto it = sections.cbegin(); it != sections.cend(); ++it)
            if (it->listView.data() == listView)
                return it.key();
        return -1;
    }
    return -1;
}

void O_OListViewSection::addItem(int modelIndex, int index, O_OListViewSectionItem* item)
{
    if (!item) {
        O_ODEBUG << "no item for section" << modelIndex << "index" << index;
        return;
    }
    // A list that grows after its section registered makes its new items at
    // its next layout, when the flickable names the last section built: the
    // registered list that holds the item knows its section better.
    const int owner = sectionOfList(item);
    if (owner >= 0)
        modelIndex = owner;
    item->setWidth(rootWidth());
    if (root) {
        QQuickFlickable* flickable = root;
        connect(root, &QQuickItem::widthChanged, item,
                [flickable, item] { item->setWidth(flickable->width()); });
    }
    item->setHeight(itemHeight);
    connect(this, &O_OListViewSection::itemHeightChanged, item,
            [this, item] { item->setHeight(itemHeight); });
    sections[modelIndex].items[index] = item;
    // Only this very item is dropped: a newer one under the same index stays.
    connect(item, &QObject::destroyed, this, [this, modelIndex, index, item] {
        auto it = sections.find(modelIndex);
        if (it != sections.end() && it->items.value(index) == item)
            it->items.remove(index);
    });
    if (item->section != modelIndex) {
        item->section = modelIndex;
        emit item->sectionChanged();
    }
    if (item->index != index) {
        item->index = index;
        emit item->indexChanged();
    }
}
