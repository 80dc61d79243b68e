/*
 * Checks how MainItem turns a list of pages into tabs, a stack and the visibility flags in Kv.
 * Each test builds a MainItem from counting pages in a fresh window, moves the tab bar's index,
 * and reads back the stack, the flags, the holders and the counters. Page numbers are shared by
 * slots, stack and flags: 0 is the device centre, which needs no entry in the list, then PLC, Lua
 * and WiFi. Tab numbers differ from them as soon as a page is left out. Kv is one object for the
 * whole run, so its flags carry over from test to test, unlike the window and counters.
 */
#include <QTest>
#include <QSignalSpy>

#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickcontainer_p.h>
#include <QtQuickTemplates2/private/qquicktabbutton_p.h>

#include "KTry.h"
#include "Kv.h"
#include "MainItem.h"
#include "O_OStackLayoutView.h"
#include "O_OUi.h"
#include "QmlRegisterType.h"
#include "StartUp.h"

namespace {

// Test pages that count their builds and saves.
struct Counters
{
    // Keyed by slot; a slot not built has no entry, and value() then reads 0.
    QMap<int, int> builds;
    // Slots in the order their saves ran, not just how many.
    QList<int> saves;
};

// Both callbacks keep the raw counters pointer, so the Counters must outlive the MainItem that
// holds the page.
MainPage testPage(MainPage::Slot slot, Counters* counters, bool lazy = false)
{
    MainPage page;
    page.slot = slot;
    page.buildOnFirstShowing = lazy;
    page.build = [slot, counters](QQuickItem* holder) {
        ++counters->builds[slot];
        auto* item = new QQuickItem;
        O_OUi::setParentAnchorsFill(item, holder);
        item->setObjectName(QStringLiteral("page %1").arg(slot));
        return item;
    };
    page.saveOnClose = [slot, counters] { counters->saves << slot; };
    return page;
}

// Keeps the order and the duplicates of the list, leaving sorting and merging to MainItem. Just
// the WiFi page is lazy: {3, 1} gives a lazy page 3, then an eager page 1.
QList<MainPage> pagesFor(const QList<int>& slotList, Counters* counters)
{
    QList<MainPage> pages;
    for (int slot : slotList)
        pages << testPage(static_cast<MainPage::Slot>(slot), counters, slot == MainPage::Wifi);
    return pages;
}

QQuickContainer* barOf(MainItem* item)
{
    return qobject_cast<QQuickContainer*>(item->tabBar);
}

// In bar order, so the index here is the tab number. An item that is no tab button would appear as
// null.
QList<QQuickTabButton*> tabsOf(MainItem* item)
{
    QList<QQuickTabButton*> tabs;
    QQuickContainer* bar = barOf(item);
    for (int i = 0; i < bar->count(); ++i)
        tabs << qobject_cast<QQuickTabButton*>(bar->itemAt(i));
    return tabs;
}

// Each flag with the one stack page that drives it.
struct FlagSpies
{
    // A spy counts from its construction, so the struct is made after the MainItem to leave out
    // the signals of its start.
    QSignalSpy dv{Kv::instance(), &Kv::dvCenterVisibleChanged};
    QSignalSpy plc{Kv::instance(), &Kv::plcUiVisibleChanged};
    QSignalSpy lua{Kv::instance(), &Kv::luaUiVisibleChanged};
    QSignalSpy wifi{Kv::instance(), &Kv::wifiUiVisibleChanged};
};

// The order matches the stack's page numbers, so that the list can be compared with onlyShown().
QList<bool> flags()
{
    const Kv* kv = Kv::instance();
    return {kv->dvCenterVisible, kv->plcUiVisible, kv->luaUiVisible, kv->wifiUiVisible};
}

// onlyShown(1) is {false, true, false, false}; page must be 0 to 3.
QList<bool> onlyShown(int page)
{
    QList<bool> shown{false, false, false, false};
    shown[page] = true;
    return shown;
}

} // namespace

class tst_MainItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tabsAndStartPage_data();
    void tabsAndStartPage();
    void tabShowsItsSlotsPage();
    void oneSignalPerFlagChange();
    void eagerPagesBuiltOnce();
    void lazyPageBuiltOnFirstShowing();
    void savesRunInSlotOrder();
    void focusItemOfEachPage();
    void barAndHolderAtAnySize_data();
    void barAndHolderAtAnySize();

private:
    MainItem* make(const QList<int>& slotList);

    QScopedPointer<QQuickWindow> window;
    Counters counters;
};

// Done before the first window, so that each MainItem is built with the types and the translator
// in place.
void tst_MainItem::initTestCase()
{
    myQmlRegisterType();
    installTranslator(false);
}

// Runs before each test and each data row. Counters are reset by assignment, so the address the
// page callbacks hold stays valid.
void tst_MainItem::init()
{
    counters = Counters();
    window.reset(new QQuickWindow);
    window->resize(1280, 720);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
}

// The tests do not delete their MainItem; it was given the window's content item as parent and
// goes with the window.
void tst_MainItem::cleanup()
{
    window.reset();
}

// Anchors the item before building its pages. After this the eager pages exist, while the lazy
// WiFi page waits until it is shown.
MainItem* tst_MainItem::make(const QList<int>& slotList)
{
    auto* item = new MainItem(pagesFor(slotList, &counters), window->contentItem());
    O_OUi::anchorsFill(item, window->contentItem());
    item->buildPages();
    return item;
}

// The start page is PLC when it is listed, else the device centre: {2} starts on 0, {3, 1, 2} on
// 1. Tabs come in slot order whatever the order of the list.
void tst_MainItem::tabsAndStartPage_data()
{
    QTest::addColumn<QList<int>>("slotList");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("startPage");

    QTest::newRow("no pages yet: device centre alone") << QList<int>{} << QStringList{"DeviceCenter"} << 0;
    QTest::newRow("PLC page: starts there") << QList<int>{1} << QStringList{"DeviceCenter", "PLCProgram"} << 1;
    QTest::newRow("Lua only: device centre first") << QList<int>{2} << QStringList{"DeviceCenter", "LuaProgram"} << 0;
    QTest::newRow("all, listed out of order")
        << QList<int>{3, 1, 2} << QStringList{"DeviceCenter", "PLCProgram", "LuaProgram", "WifiDistributionNetwork"}
        << 1;
    QTest::newRow("a slot twice counts once") << QList<int>{1, 1} << QStringList{"DeviceCenter", "PLCProgram"} << 1;
}

void tst_MainItem::tabsAndStartPage()
{
    QFETCH(QList<int>, slotList);
    QFETCH(QStringList, texts);
    QFETCH(int, startPage);

    MainItem* item = make(slotList);
    const QList<QQuickTabButton*> tabs = tabsOf(item);
    QStringList shown;
    for (QQuickTabButton* tab : tabs) {
        shown << tab->text();
        // The word table's text as it is, at 30 px where that fits the tab.
        QCOMPARE(tab->font().capitalization(), QFont::MixedCase);
        QFont full = tab->font();
        full.setPixelSize(30);
        const qreal room = tab->availableWidth();
        // The text is measured at 30 px, not at its present size. If it needs 250 where the tab
        // has 200, a smaller font that fits is expected; a tab without room yet must still be at
        // 30.
        if (room <= 0 || QFontMetricsF(full).horizontalAdvance(tab->text()) <= room)
            QCOMPARE(tab->font().pixelSize(), 30);
        else
            QVERIFY2(QFontMetricsF(tab->font()).horizontalAdvance(tab->text()) <= room, qPrintable(tab->text()));
    }
    QCOMPARE(shown, texts);
    QCOMPARE(item->stack->currentIndex, startPage);
    QCOMPARE(flags(), onlyShown(startPage));
}

void tst_MainItem::tabShowsItsSlotsPage()
{
    MainItem* item = make({2, 3});
    QQuickContainer* bar = barOf(item);
    // Without PLC the tab and page numbers part: tab 1 shows page 2 and tab 2 shows page 3.
    QCOMPARE(item->tabPages, (QVector<int>{0, 2, 3}));
    for (int tab : {2, 1, 0, 2}) {
        bar->setCurrentIndex(tab);
        const int page = item->tabPages.at(tab);
        QCOMPARE(item->stack->currentIndex, page);
        QCOMPARE(flags(), onlyShown(page));
        // The stack keeps the other pages and hides them by opacity, so each one is checked, not
        // just the current index.
        for (int other = 0; other < item->stack->count(); ++other)
            QCOMPARE(item->stack->itemAt(other)->opacity() != 0, other == page);
    }
}

// The start is on PLC, so going to tab 0 flips two flags, one signal each; Lua and WiFi stay false
// and must be silent.
void tst_MainItem::oneSignalPerFlagChange()
{
    MainItem* item = make({1, 2, 3});
    QQuickContainer* bar = barOf(item);
    FlagSpies spies;
    bar->setCurrentIndex(0);
    QCOMPARE(flags(), onlyShown(0));
    QCOMPARE(spies.dv.count(), 1);
    QCOMPARE(spies.plc.count(), 1);
    QCOMPARE(spies.lua.count(), 0);
    QCOMPARE(spies.wifi.count(), 0);

    // The tab already current changes nothing.
    bar->setCurrentIndex(0);
    QCOMPARE(spies.dv.count(), 1);
    QCOMPARE(spies.plc.count(), 1);
}

void tst_MainItem::eagerPagesBuiltOnce()
{
    MainItem* item = make({1, 2});
    // make() has already built the pages; this second call must not build them again.
    item->buildPages();
    QCOMPARE(counters.builds.value(1), 1);
    QCOMPARE(counters.builds.value(2), 1);
    QCOMPARE(item->page(1)->parentItem(), item->plcHolder);
    QCOMPARE(item->page(2)->parentItem(), item->air724Holder);
    // parent() is the QObject owner, parentItem() the visual parent; the holder has to be both.
    QCOMPARE(item->page(1)->parent(), item->plcHolder);
}

void tst_MainItem::lazyPageBuiltOnFirstShowing()
{
    MainItem* item = make({1, 3});
    QQuickContainer* bar = barOf(item);
    QCOMPARE(counters.builds.value(3), 0);
    QVERIFY(!item->page(3));
    // With slots 1 and 3 the tabs show pages 0, 1 and 3, so WiFi is tab 2.
    const int wifiTab = item->tabPages.indexOf(3);
    bar->setCurrentIndex(wifiTab);
    QCOMPARE(counters.builds.value(3), 1);
    QVERIFY(item->page(3));
    QCOMPARE(item->page(3)->parentItem(), item->wifiHolder);
    bar->setCurrentIndex(0);
    bar->setCurrentIndex(wifiTab);
    QCOMPARE(counters.builds.value(3), 1);
}

// The WiFi page has not been shown, hence not built, yet its save runs too.
void tst_MainItem::savesRunInSlotOrder()
{
    MainItem* item = make({3, 1, 2});
    item->saveOnClose();
    QCOMPARE(counters.saves, (QList<int>{1, 2, 3}));
}

void tst_MainItem::focusItemOfEachPage()
{
    QList<MainPage> pages = pagesFor({1, 3}, &counters);
    // The WiFi page gives focus to its holder.
    pages[1].focusItem = [](QQuickItem* holder, QQuickItem*) { return holder; };
    auto* item = new MainItem(pages, window->contentItem());
    item->buildPages();
    // Without a focusItem callback the page itself takes the focus. The WiFi callback answers with
    // the holder, which works although that page is not built yet.
    QCOMPARE(item->focusItem(1), item->page(1));
    QCOMPARE(item->focusItem(3), item->wifiHolder);
    // Null for the device centre, for a slot without a page and for a number beyond the slots.
    QVERIFY(!item->focusItem(0));
    QVERIFY(!item->focusItem(2));
    QVERIFY(!item->focusItem(7));
}

void tst_MainItem::barAndHolderAtAnySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280 x 720") << QSize(1280, 720);
    QTest::newRow("900 x 600") << QSize(900, 600);
    QTest::newRow("601 x 333") << QSize(601, 333);
}

// The window is resized after the item is built, so the layout has to follow. For 601 x 333 the
// bar starts at 333 - 50 = 283, the list is 200.33 wide and the device area 400.67: the third is
// not rounded.
void tst_MainItem::barAndHolderAtAnySize()
{
    QFETCH(QSize, size);
    MainItem* item = make({});
    window->resize(size);
    // The new size reaches the items through events, so the first checks wait for it.
    KTRY_COMPARE(item->width(), qreal(size.width()));
    KTRY_COMPARE(item->tabBar->height(), 50.0);
    KTRY_COMPARE(item->tabBar->mapToScene(QPointF()).y(), qreal(size.height() - 50));
    QCOMPARE(item->tabBar->width(), qreal(size.width()));
    KTRY_COMPARE(item->deviceListHolder->width(), size.width() / 3.0);
    QCOMPARE(item->deviceUiArea->width(), size.width() - size.width() / 3.0);
    QCOMPARE(item->deviceUiArea->height(), qreal(size.height() - 50));
}

QTEST_MAIN(tst_MainItem)
#include "tst_mainitem.moc"
