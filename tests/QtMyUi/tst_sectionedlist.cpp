// The sectioned list: a QML flickable of sections, each a header over a list
// of items, stacked and sized by its controller.

#include "KTry.h"
#include "O_OListViewSection.h"
#include "O_OListViewSectionButton.h"
#include "O_OListViewSectionItem.h"
#include "QtMyUiItemsRegister.h"
#include "QtMyUiViewsRegister.h"
#include "WaitLimit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QTest>
#include <QSignalSpy>

#include <memory>

namespace {
// The user's side: a page holding the list, with an item delegate that
// registers itself under the section the list names while it is built.
const QByteArray page = R"(
import QtQuick 2.12
import O_OListViewSectionItem 1.0
Item {
    width: 400
    height: 600
    property alias list: list
    O_OListViewSectionQml {
        id: list
        anchors.fill: parent
        itemDelegate: Component {
            O_OListViewSectionItem {
                Component.onCompleted: list.t_t.addItem(list.modelIndex, index, this)
            }
        }
    }
}
)";

using Ints = QList<int>;
using Reals = QList<double>;

// Loads the QML page and digs out the two objects the tests drive. A test has to check controller
// before using it, because a page that fails to load leaves the pointers null and only error
// filled in.
struct Page
{
    Page()
    {
        // The component lives only in this constructor, so whatever the tests need from it, the
        // root item and the error text, is taken out before it goes.
        QQmlComponent component(&engine);
        // The URL gives the inline text a base in qrc:/, and QML looks there for types the page
        // does not import, such as O_OListViewSectionQml.
        component.setData(page, QUrl(QStringLiteral("qrc:/tst_sectionedlist.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        // Read before the null check, so a failed load still has its reason for QVERIFY2 to print.
        error = component.errorString();
        if (!root)
            return;
        list = root->property("list").value<QQuickFlickable*>();
        if (list)
            controller = list->property("t_t").value<O_OListViewSection*>();
    }
    // Declared before root, so it is destroyed after it: members go in reverse order, and the
    // items must not outlive their engine.
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
    // Both raw pointers are looked up through root and are not deleted here, so they are of use
    // only while the Page lives.
    QQuickFlickable* list = nullptr;
    O_OListViewSection* controller = nullptr;
    QString error;
};
}

class tst_SectionedList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs this with sectionGeometry by the _data suffix and runs that test once for each
    // row.
    void sectionGeometry_data();
    void sectionGeometry();
    void sectionsAndItemsRegister();
    void countFormKeepsTitles();
    void sectionsBeyondTheTitlesHaveEmptyHeaders();
    void itemSizesResizeButDoNotMoveSections();
    void widthFollowsTheFlickable();
    void widthWaitsForAParentItem();
    void replacedItemStaysRegistered();
    void itemIndexSignals();
};

void tst_SectionedList::initTestCase()
{
    // Registration has to come before the first Page, whose text imports O_OListViewSectionItem
    // 1.0; Qt Test runs initTestCase ahead of the other tests.
    registerQtMyUiItemTypes();
    registerQtMyUiViewTypes();
}

void tst_SectionedList::sectionGeometry_data()
{
    QTest::addColumn<Ints>("sizes");
    QTest::addColumn<Reals>("sectionHeights");
    QTest::addColumn<Reals>("listHeights");
    QTest::addColumn<Reals>("sectionYs");
    QTest::addColumn<double>("contentHeight");
    // A list of n items is n * 70 high plus n - 1 gaps of 1, and its section adds a header of 50.
    // For 3 items that is 210 + 2 = 212, then 262. Each y is the sum of the heights above it, and
    // three times 262 gives 786.
    QTest::newRow("three sections of 3") << Ints{3, 3, 3} << Reals{262, 262, 262}
                                         << Reals{212, 212, 212} << Reals{0, 262, 524} << 786.0;
    // With no items the gap term is -1, so the section is 50 - 1 = 49 high while its list stays at
    // 0. The next section starts at 49, and 49 + 191 makes 240.
    QTest::newRow("an empty section: header less one spacing")
        << Ints{0, 2} << Reals{49, 191} << Reals{0, 141} << Reals{0, 49} << 240.0;
    QTest::newRow("one section of 1") << Ints{1} << Reals{120} << Reals{70} << Reals{0} << 120.0;
}

void tst_SectionedList::sectionGeometry()
{
    QFETCH(Ints, sizes);
    QFETCH(Reals, sectionHeights);
    QFETCH(Reals, listHeights);
    QFETCH(Reals, sectionYs);
    QFETCH(double, contentHeight);
    Page p;
    QVERIFY2(p.controller, qPrintable(p.error));
    QCOMPARE(p.list->flickableDirection(), QQuickFlickable::VerticalFlick);
    QStringList titles;
    for (int i = 0; i < sizes.size(); ++i)
        titles << QString("Group %1").arg(i);
    p.controller->setSizes(titles, sizes);

    QCOMPARE(p.controller->sections.size(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        // value() returns a default record for a missing key, so the pointers are checked before
        // they are followed.
        const O_OListViewSection::Section s = p.controller->sections.value(i);
        QVERIFY(s.item && s.button && s.listView);
        QCOMPARE(s.item->height(), sectionHeights.at(i));
        QCOMPARE(s.item->y(), sectionYs.at(i));
        QCOMPARE(s.button->height(), 50.0);
        QCOMPARE(s.button->z(), 2.0);
        QCOMPARE(s.button->text(), titles.at(i));
        QCOMPARE(s.listView->y(), 50.0);
        QCOMPARE(s.listView->height(), listHeights.at(i));
        QCOMPARE(s.listView->spacing(), 1.0);
        QCOMPARE(s.listView->count(), sizes.at(i));
        // The inner lists do not take flicks, which leaves scrolling to the outer flickable.
        QVERIFY(!s.listView->isInteractive());
        QCOMPARE(s.listView->cacheBuffer(), 10000);
        // Records are added by the delegates calling addItem on completion, so this count shows
        // that the items were really built, not just that the model has the right number.
        QCOMPARE(s.items.size(), sizes.at(i));
    }
    QCOMPARE(p.list->contentHeight(), contentHeight);
}

void tst_SectionedList::sectionsAndItemsRegister()
{
    Page p;
    QVERIFY2(p.controller, qPrintable(p.error));
    p.controller->setSizes({QStringLiteral("Buttons"), QStringLiteral("Texts")}, {2, 3});
    for (int m = 0; m < 2; ++m) {
        const auto items = p.controller->sections.value(m).items;
        // Indexes start again in each section: the second one holds 0, 1, 2 and does not carry on
        // from the first.
        QCOMPARE(items.keys(), m == 0 ? (Ints{0, 1}) : (Ints{0, 1, 2}));
        for (auto it = items.begin(); it != items.end(); ++it) {
            QCOMPARE(it.value()->section, m);
            QCOMPARE(it.value()->index, it.key());
            QCOMPARE(it.value()->size(), QSizeF(400, 70));
        }
    }
}

void tst_SectionedList::countFormKeepsTitles()
{
    Page p;
    QVERIFY2(p.controller, qPrintable(p.error));
    p.controller->setSizes({QStringLiteral("A"), QStringLiteral("B")}, {1, 1});
    // The spies are made after the first setSizes, so they count only what follows.
    QSignalSpy itemSizes(p.controller, &O_OListViewSection::itemSizesChanged);
    QSignalSpy sectionSizes(p.controller, &O_OListViewSection::sectionSizesChanged);
    // Without comparing: both are announced, item counts first.
    QList<QByteArray> order;
    // Two separate spies cannot tell which signal came first, so both handlers write to one list.
    connect(p.controller, &O_OListViewSection::itemSizesChanged, this, [&] { order << "items"; });
    connect(p.controller, &O_OListViewSection::sectionSizesChanged, this, [&] { order << "sections"; });
    p.controller->setSizes(2, {1, 1});
    QCOMPARE(order, (QList<QByteArray>{"items", "sections"}));
    QCOMPARE(p.controller->titles, (QStringList{"A", "B"}));
    QCOMPARE(p.controller->sections.value(1).button->text(), QStringLiteral("B"));

    // Unlike setSizes, the single setters compare first: 2 and {1, 1} are already set, so both
    // counts stay at the 1 left by the call above.
    p.controller->set_sectionSizes(2);
    p.controller->set_itemSizes({1, 1});
    QCOMPARE(sectionSizes.count(), 1);
    QCOMPARE(itemSizes.count(), 1);
}

void tst_SectionedList::sectionsBeyondTheTitlesHaveEmptyHeaders()
{
    Page p;
    QVERIFY2(p.controller, qPrintable(p.error));
    // The count form takes no titles and reads the stored list, so one title is put there by hand
    // for three sections.
    p.controller->titles = QStringList{QStringLiteral("Only")};
    p.controller->setSizes(3, {1, 1, 1});
    QCOMPARE(p.controller->sections.size(), 3);
    QCOMPARE(p.controller->sections.value(0).button->text(), QStringLiteral("Only"));
    QCOMPARE(p.controller->sections.value(1).button->text(), QString());
    QCOMPARE(p.controller->sections.value(2).button->text(), QString());
    // Fewer item counts than sections: the rest are empty sections.
    p.controller->set_itemSizes({2});
    // The section had one item and was 120 high; a missing count is taken as 0, which gives the
    // empty height of 49.
    QCOMPARE(p.controller->sections.value(2).item->height(), 49.0);
    QCOMPARE(p.controller->sections.value(2).listView->count(), 0);
}

void tst_SectionedList::itemSizesResizeButDoNotMoveSections()
{
    Page p;
    QVERIFY2(p.controller, qPrintable(p.error));
    // Lists make the items of a new count at their next layout, in a window.
    QQuickWindow window;
    window.resize(400, 600);
    p.root->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    p.controller->setSizes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {3, 3, 3});
    // Two items move from the first section to the third. The total stays at nine, so the heights
    // 120, 262 and 404 still add up to the 786 of three equal sections.
    p.controller->set_itemSizes({1, 3, 5});
    // A reference, not a copy, so the polling below sees items come and go in the live records.
    const auto& s = p.controller->sections;
    QCOMPARE(s.value(0).item->height(), 120.0);
    QCOMPARE(s.value(0).listView->height(), 70.0);
    QCOMPARE(s.value(0).listView->count(), 1);
    // Heights and counts follow from the numbers alone and are right at once, before the lists
    // have made or dropped any item.
    QCOMPARE(s.value(2).item->height(), 50.0 + 5 * 70 + 4);
    QCOMPARE(s.value(2).listView->count(), 5);
    // The new items register under the section whose list made them.
    KTRY_COMPARE_WITH_TIMEOUT(s.value(2).items.size(), 5, TestSupport::hangLimitMs);
    // Shrinking is waited for as well: the two surplus items must leave the record when their list
    // lets them go.
    KTRY_COMPARE_WITH_TIMEOUT(s.value(0).items.size(), 1, TestSupport::hangLimitMs);
    for (int m = 0; m < 3; ++m)
        for (O_OListViewSectionItem* item : s.value(m).items)
            QCOMPARE(item->section, m);
    // The content height is the sum again; the sections keep their y.
    QCOMPARE(p.list->contentHeight(), 120.0 + 262 + 404);
    // These are the positions from setSizes with 3 items each; set_itemSizes changes heights and
    // leaves y as it was.
    QCOMPARE(s.value(1).item->y(), 262.0);
    QCOMPARE(s.value(2).item->y(), 524.0);
    // The window was declared after the page and is destroyed first, so the root is taken out of
    // it while both still exist.
    p.root->setParentItem(nullptr);
}

void tst_SectionedList::widthFollowsTheFlickable()
{
    Page p;
    QVERIFY2(p.controller, qPrintable(p.error));
    p.controller->setSizes({QStringLiteral("A"), QStringLiteral("B")}, {2, 1});
    QCOMPARE(p.list->contentWidth(), 400.0);
    // Only the root is resized. The list follows through its anchors, and the new width must then
    // reach the content, sections, headers, inner lists and items without a new setSizes call.
    p.root->setWidth(520);
    QCOMPARE(p.list->contentWidth(), 520.0);
    for (const O_OListViewSection::Section& s : p.controller->sections) {
        QCOMPARE(s.item->width(), 520.0);
        QCOMPARE(s.button->width(), 520.0);
        QCOMPARE(s.listView->width(), 520.0);
        for (O_OListViewSectionItem* item : s.items)
            QCOMPARE(item->width(), 520.0);
    }
}

// The factory creates the document first and parents it afterwards: the
// content width is left alone until there is a parent item to take it from.
void tst_SectionedList::widthWaitsForAParentItem()
{
    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/O_OListViewSectionQml.qml")));
    std::unique_ptr<QQuickFlickable> list(qobject_cast<QQuickFlickable*>(component.create()));
    QVERIFY2(list, qPrintable(component.errorString()));
    auto controller = list->property("t_t").value<O_OListViewSection*>();
    QVERIFY(controller);
    QCOMPARE(controller->root, list.get());
    list->setWidth(150);
    // -1 is the flickable's own value for a content width nobody has set, so the resize to 150
    // left it untouched.
    QCOMPARE(list->contentWidth(), -1.0);

    QQuickItem holder;
    holder.setWidth(321);
    // Gaining a parent is enough to set the width, and it comes from the holder: 321, not the
    // list's own 150.
    list->setParentItem(&holder);
    QCOMPARE(list->contentWidth(), 321.0);
    holder.setWidth(330);
    // This test does not anchor the list to the holder, so each width is set by hand.
    list->setWidth(330);
    QCOMPARE(list->contentWidth(), 330.0);
    // The holder is destroyed before the list, being declared later, so the list is detached
    // first.
    list->setParentItem(nullptr);
}

void tst_SectionedList::replacedItemStaysRegistered()
{
    O_OListViewSection controller;
    auto first = new O_OListViewSectionItem;
    auto second = std::make_unique<O_OListViewSectionItem>();
    // No setSizes has run on this bare controller; addItem makes the record for section 1 itself.
    controller.addItem(1, 0, first);
    QCOMPARE(controller.sections.value(1).items.value(0), first);
    controller.addItem(1, 0, second.get());
    // The old item goes after its slot was given to another. Its removal must clear the slot only
    // if it still holds that same item, or the new one would be lost.
    delete first;
    QCOMPARE(controller.sections.value(1).items.value(0), second.get());
    second.reset();
    QVERIFY(controller.sections.value(1).items.isEmpty());
    // The record stays after its items are gone.
    QVERIFY(controller.sections.contains(1));
}

void tst_SectionedList::itemIndexSignals()
{
    O_OListViewSection controller;
    // Declared after the controller, so the item is destroyed while the controller that registered
    // it still exists.
    O_OListViewSectionItem item;
    QSignalSpy section(&item, &O_OListViewSectionItem::sectionChanged);
    QSignalSpy index(&item, &O_OListViewSectionItem::indexChanged);
    controller.addItem(2, 4, &item);
    QCOMPARE(item.section, 2);
    QCOMPARE(item.index, 4);
    QCOMPARE(section.count(), 1);
    QCOMPARE(index.count(), 1);
    controller.addItem(2, 5, &item);
    // Section 2 is set again and stays silent; only the index, going from 4 to 5, signals.
    QCOMPARE(section.count(), 1);
    QCOMPARE(index.count(), 2);
    QCOMPARE(item.height(), 70.0);

    O_OListViewSectionButton button;
    // A header belongs to no section until one is assigned, and -1 cannot clash with the indexes,
    // which start at 0.
    QCOMPARE(button.section, -1);
}

// Supplies main() with the Qt application object that the window test needs.
QTEST_MAIN(tst_SectionedList)
#include "tst_sectionedlist.moc"
