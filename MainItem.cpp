#include "MainItem.h"

#include "Kv.h"
#include "La.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OStackLayoutView.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"

#include <QtQuickTemplates2/private/qquickcontainer_p.h>
#include <QtQuickTemplates2/private/qquicktabbutton_p.h>

#include <QFontMetricsF>

#include <algorithm>

namespace {

constexpr int tabPixelSize = 30;
constexpr int minimumTabPixelSize = 12;
constexpr int tabVerticalPadding = 2;
constexpr int devicePage = 0;

void setDeviceCentreFlag(bool shown) { Kv::instance()->set_dvCenterVisible(shown); }
void setPlcFlag(bool shown) { Kv::instance()->set_plcUiVisible(shown); }
void setLuaFlag(bool shown) { Kv::instance()->set_luaUiVisible(shown); }
void setWifiFlag(bool shown) { Kv::instance()->set_wifiUiVisible(shown); }

// The stack hides a page by opacity; a page taken out of rendering is hidden too.
bool isShown(const QQuickItem* page)
{
    return page->isVisible() && page->opacity() != 0;
}

QString tabText(int page)
{
    const Tr* tr = Tr::instance();
    switch (page) {
    case MainPage::Plc:
        return QStringLiteral("PLC") + tr->program;
    case MainPage::Lua:
        return QStringLiteral("Lua") + tr->program;
    case MainPage::Wifi:
        return QStringLiteral("Wifi") + tr->distributionNetwork;
    default:
        return tr->deviceCenter;
    }
}

void fitTabFont(QQuickTabButton* button)
{
    QFont font = button->font();
    font.setCapitalization(QFont::MixedCase);
    font.setPixelSize(tabPixelSize);
    const qreal room = button->availableWidth();
    const qreal need = QFontMetricsF(font).horizontalAdvance(button->text());
    if (room > 0 && need > room)
        font.setPixelSize(std::max(minimumTabPixelSize, int(tabPixelSize * room / need)));
    if (font != button->font())
        button->setFont(font);
}

} // namespace

MainItem::MainItem(QQuickItem* parent)
    : MainItem(MainPage::pages(), parent)
{
}

MainItem::MainItem(const QList<MainPage>& list, QQuickItem* parent)
    : QQuickItem(parent)
{
    // One entry per slot, in slot order: the first entry of a slot counts.
    for (const MainPage& candidate : list) {
        if (candidate.slot < MainPage::Plc || candidate.slot > MainPage::Wifi || entry(candidate.slot)) {
            O_ODEBUG << "page entry refused: slot" << candidate.slot << "is taken or unknown";
            continue;
        }
        pages.append(candidate);
    }
    std::sort(pages.begin(), pages.end(),
              [](const MainPage& a, const MainPage& b) { return a.slot < b.slot; });

    outer = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    O_OUi::anchorsFill(outer, this);
    stack = new O_OStackLayoutView(outer);

    row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    deviceListHolder = new QQuickItem;
    deviceUiArea = new QQuickItem;
    row->push_back(deviceListHolder, La(La::WidthPart, 3.0), La(La::Fill));
    row->push_back(deviceUiArea, La(La::Fill), La(La::Fill));
    stack->anchorsFillPush(row);
    watch(row, setDeviceCentreFlag, devicePage);

    plcHolder = makeHolder();
    watch(plcHolder, setPlcFlag, MainPage::Plc);
    air724Holder = makeHolder();
    watch(air724Holder, setLuaFlag, MainPage::Lua);
    wifiHolder = makeHolder();
    watch(wifiHolder, setWifiFlag, MainPage::Wifi);

    tabBar = qobject_cast<QQuickItem*>(Ui::instance()->create(Ui::TabBar));
    if (!tabBar) {
        // The factory could not make a Controls item: the stack alone stays usable.
        O_ODEBUG << "tab bar not created";
        tabBar = new QQuickItem;
    }
    addTab(devicePage);
    for (const MainPage& page : qAsConst(pages))
        addTab(page.slot);

    auto* bar = qobject_cast<QQuickContainer*>(tabBar);
    if (bar) {
        connect(bar, &QQuickContainer::currentIndexChanged, stack, [this, bar] {
            stack->setCurrentIndex(tabPages.value(bar->currentIndex(), devicePage));
        });
        // The PLC tab is the working place; without it the device centre.
        const int plcTab = tabPages.indexOf(MainPage::Plc);
        bar->setCurrentIndex(plcTab >= 0 ? plcTab : 0);
        stack->setCurrentIndex(tabPages.value(bar->currentIndex(), devicePage));
    }

    // The flags start from the page actually shown.
    setDeviceCentreFlag(isShown(row));
    setPlcFlag(isShown(plcHolder));
    setLuaFlag(isShown(air724Holder));
    setWifiFlag(isShown(wifiHolder));

    outer->push_back(stack, La(La::Fill), La(La::Fill));
    outer->push_back(tabBar, La(La::Fill), La(La::Fixed, tabBarHeight));
    outer->refresh();
    row->refresh();
    fitTabsToBar();
}

// Only once the bar has the width of the window: before, its width follows
// its implicit width, the sum of its tabs', and a title fitted to that
// changed the sum it was fitted to (a binding loop per tab).
void MainItem::fitTabsToBar()
{
    auto* bar = qobject_cast<QQuickContainer*>(tabBar);
    if (!bar)
        return;
    for (int i = 0; i < bar->count(); ++i) {
        auto* button = qobject_cast<QQuickTabButton*>(bar->itemAt(i));
        if (!button)
            continue;
        fitTabFont(button);
        connect(button, &QQuickControl::availableWidthChanged, button, [button] { fitTabFont(button); });
    }
}

MainItem::~MainItem()
{
    // Taking the children apart changes their visibility: that is no page
    // change and must neither build a page nor touch the flags.
    for (const QMetaObject::Connection& connection : qAsConst(watches))
        disconnect(connection);
}

QQuickItem* MainItem::makeHolder()
{
    auto* holder = new QQuickItem(stack);
    stack->anchorsFill(holder, false);
    return holder;
}

void MainItem::watch(QQuickItem* page, void (*setFlag)(bool), int slot)
{
    auto changed = [this, page, setFlag, slot] {
        const bool shown = isShown(page);
        if (shown && slot != devicePage && !builtPages.contains(slot)) {
            const MainPage* lazy = entry(slot);
            if (lazy && lazy->buildOnFirstShowing)
                buildPage(*lazy);
        }
        setFlag(shown);
    };
    Kv* registry = Kv::instance();
    watches << connect(page, &QQuickItem::visibleChanged, registry, changed);
    watches << connect(page, &QQuickItem::opacityChanged, registry, changed);
}

void MainItem::addTab(int page)
{
    auto* button = qobject_cast<QQuickTabButton*>(Ui::instance()->create(Ui::TabButton));
    if (!button) {
        O_ODEBUG << "tab button not created for page" << page;
        return;
    }
    button->setText(tabText(page));
    // Every title as the word table writes it, not in the style's capitals;
    // a title wider than its tab is drawn smaller until it fits.
    // Little padding above and below: the tallest (Chinese) glyphs of the
    // title's size need the bar's whole height.
    button->setTopPadding(tabVerticalPadding);
    button->setBottomPadding(tabVerticalPadding);
    button->setParent(tabBar);
    button->setParentItem(tabBar);
    tabPages.append(page);
}

void MainItem::buildPages()
{
    for (const MainPage& page : qAsConst(pages)) {
        if (!page.buildOnFirstShowing && !builtPages.contains(page.slot))
            buildPage(page);
    }
}

void MainItem::buildPage(const MainPage& page)
{
    // Recorded first: a page that shows itself while it is built is built once.
    builtPages.insert(page.slot, nullptr);
    QQuickItem* item = page.build ? page.build(holder(page.slot)) : nullptr;
    if (!item)
        O_ODEBUG << "page of slot" << page.slot << "not built";
    builtPages.insert(page.slot, item);
}

void MainItem::saveOnClose()
{
    for (const MainPage& page : qAsConst(pages)) {
        if (page.saveOnClose)
            page.saveOnClose();
    }
}

QQuickItem* MainItem::holder(int slot) const
{
    switch (slot) {
    case MainPage::Plc:
        return plcHolder;
    case MainPage::Lua:
        return air724Holder;
    case MainPage::Wifi:
        return wifiHolder;
    default:
        return nullptr;
    }
}

QQuickItem* MainItem::page(int slot) const
{
    return builtPages.value(slot);
}

QQuickItem* MainItem::focusItem(int index) const
{
    const MainPage* owner = entry(index);
    if (!owner)
        return nullptr;
    QQuickItem* built = page(index);
    return owner->focusItem ? owner->focusItem(holder(index), built) : built;
}

const MainPage* MainItem::entry(int slot) const
{
    for (const MainPage& page : pages) {
        if (page.slot == slot)
            return &page;
    }
    return nullptr;
}
