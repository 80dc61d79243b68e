/*
 * Shows the pages of a JSON screen description in a window, with a bar on top for leafing through
 * them. simulate() drops the old set, has the builders make a page per "UI<n>" with its widgets,
 * and opens the first. The page list win_contanier and the index currentPage live outside the
 * window object, so showPage() can be called from the bar's buttons and from simulate() alike.
 * Whatever changes them calls updateBar() on the window in shownIn, if there is one, to bring
 * label and buttons into line.
 */
#include "O_OLvglSimulator.h"

#include "LvglSimulatorBuilders.h"
#include "O_OLvglPaintedItem.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The same size as the pages page_Create() makes; change both together.
constexpr int displayWidth = 800;
constexpr int displayHeight = 480;
constexpr int buttonWidth = 48;
const QColor barColour(0x30, 0x30, 0x30);
const QColor buttonColour(0x50, 0x50, 0x50);
const QColor disabledText(0x80, 0x80, 0x80);

// The window that shows the pages; the runtime has one main display.
QPointer<O_OLvglSimulator> shownIn;
// Counts from 0, so page "UI1" is 0; -1 means that no page is shown.
int currentPage = -1;

QQuickText* barText(QQuickItem* parent, const QString& text)
{
    auto* label = new QQuickText(parent);
    label->setText(text);
    label->setColor(Qt::white);
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(font);
    label->setHAlign(QQuickText::AlignHCenter);
    label->setVAlign(QQuickText::AlignVCenter);
    return label;
}

// A button of the bar: its mouse area carries the click and is disabled at
// the end of the pages.
QQuickMouseArea* barButton(QQuickItem* bar, qreal x, const QString& text, int step)
{
    auto* face = new QQuickRectangle(bar);
    face->setColor(buttonColour);
    face->setRadius(4);
    face->setPosition(QPointF(x, 3));
    face->setSize(QSizeF(buttonWidth, O_OLvglSimulator::barHeight - 6));
    QQuickText* label = barText(face, text);
    label->setSize(face->size());
    // The area lies on the face, so its parentItem() is what the constructor moves to place the
    // button.
    auto* area = new QQuickMouseArea(face);
    area->setSize(face->size());
    QObject::connect(area, &QQuickMouseArea::clicked, area,
                     [step] { O_OLvglSimulator::showPage(O_OLvglSimulator::shownPage() + step); });
    QObject::connect(area, &QQuickItem::enabledChanged, label,
                     [area, label] { label->setColor(area->isEnabled() ? QColor(Qt::white) : disabledText); });
    return area;
}

// Takes over the records and frees them, so a builder must not keep a pointer to one. The count
// must come from the same text and page as the records, or the loop would run past their end. Null
// means that the page has no such kind.
template<typename Record, typename Create>
void buildAll(Record* records, int count, lv_obj_t* page, Create create)
{
    if (!records)
        return;
    for (int i = 0; i < count; ++i) {
        if (records[i].name[0])
            create(&records[i], page);
    }
    std::free(records);
}

} // namespace

O_OLvglSimulator::O_OLvglSimulator(QWindow* parent)
    : QQuickWindow(parent)
{
    resize(displayWidth, displayHeight + barHeight);
    setTitle(QStringLiteral("离线仿真"));
    QQuickItem* content = contentItem();
    auto* bar = new QQuickRectangle(content);
    bar->setColor(barColour);
    bar->setHeight(barHeight);
    previous = barButton(bar, 4, QStringLiteral("<"), -1);
    pageLabel = barText(bar, QString());
    pageLabel->setPosition(QPointF(buttonWidth + 8, 0));
    pageLabel->setHeight(barHeight);
    next = barButton(bar, 0, QStringLiteral(">"), 1);
    item = new O_OLvglPaintedItem(content);
    item->setParent(content);
    item->setY(barHeight);
    // At a width of 800 the label starts at 56 and is 688 wide, and the right button stands at
    // 748. qMax keeps the sizes from going negative in a very small window.
    auto place = [this, bar, content] {
        bar->setWidth(content->width());
        pageLabel->setWidth(qMax(0.0, content->width() - 2 * (buttonWidth + 8)));
        next->parentItem()->setX(content->width() - buttonWidth - 4);
        item->setSize(QSizeF(content->width(), qMax(0.0, content->height() - barHeight)));
    };
    connect(content, &QQuickItem::widthChanged, this, place);
    connect(content, &QQuickItem::heightChanged, this, place);
    content->setSize(size());
    // Setting the size calls place() only if the size changes, so the first layout is made
    // explicitly.
    place();
    shownIn = this;
    // Needs both buttons and the label. Pages built before this window opened appear in the bar at
    // once.
    updateBar();
}

O_OLvglSimulator::~O_OLvglSimulator()
{
    // The pages go with the display item's display.
    win_contanier.clear();
    // This body runs before QQuickWindow deletes the content item and the display item in it, so
    // no stale page pointer stays in the list.
    currentPage = -1;
}

bool O_OLvglSimulator::showPage(int index)
{
    // A bad index changes nothing: the page shown stays as it is.
    if (index < 0 || index >= win_contanier.size())
        return false;
    for (int i = 0; i < win_contanier.size(); ++i) {
        if (i == index)
            lv_obj_clear_flag(win_contanier.at(i), LV_OBJ_FLAG_HIDDEN);
        else
            lv_obj_add_flag(win_contanier.at(i), LV_OBJ_FLAG_HIDDEN);
    }
    // Set before updateBar(), which reads it through shownPage().
    currentPage = index;
    if (shownIn)
        shownIn->updateBar();
    return true;
}

int O_OLvglSimulator::shownPage()
{
    // An index left over from a longer list counts as no page: 2 with an emptied list gives -1.
    return currentPage < win_contanier.size() ? currentPage : -1;
}

void O_OLvglSimulator::updateBar()
{
    const int page = shownPage();
    const int pages = win_contanier.size();
    pageLabel->setText(page < 0 ? QString()
                               : QStringLiteral("UI%1  %2/%3").arg(page + 1).arg(page + 1).arg(pages));
    previous->setEnabled(page > 0);
    // On the first of three pages the label reads "UI1  1/3" and only ">" works; on the third, 2 +
    // 1 < 3 fails and ">" is disabled.
    next->setEnabled(page >= 0 && page + 1 < pages);
}

bool O_OLvglSimulator::simulate(const QString& json)
{
    // The old set is dropped before the new text is checked, so a refused text leaves no page
    // listed. Clearing the problems here makes the list speak of this run alone.
    O_OLvglPaintedItem::clearScreen();
    win_contanier.clear();
    currentPage = -1;
    if (shownIn)
        shownIn->updateBar();
    ClearLvglSimulatorProblems();
    // The builders read the text as Latin-1. The array must outlive layout, which points into it.
    const QByteArray text = json.toLatin1();
    const char* layout = text.constData();
    if (!IsScreenDescription(layout))
        return false;
    const int pages = GetUIQuantity(layout);
    for (int p = 1; p <= pages; ++p) {
        const QByteArray name = "UI" + QByteArray::number(p);
        lv_obj_t* page = page_Create(PageData{0, 0xC5DEFF});
        // Pages already made stay in the list, but none counts as shown.
        if (!page)
            return false;
        win_contanier.append(page);
        const char* pageName = name.constData();
        // LVGL draws later children over earlier ones, so where widgets overlap, switches cover
        // buttons, sliders cover switches and LEDs lie on top.
        buildAll(GetCreateButtonData(layout, pageName), GetButtonQuantity(layout, pageName), page,
                 buttonWidget_Create);
        buildAll(GetCreateSwitchData(layout, pageName), GetSwitchQuantity(layout, pageName), page,
                 switchWidget_Create);
        buildAll(GetCreateSliderData(layout, pageName), GetSliderQuantity(layout, pageName), page,
                 sliderWidget_Create);
        buildAll(GetCreateLedData(layout, pageName), GetLedQuantity(layout, pageName), page, ledWidget_Create);
    }
    // Built in order, the last page would lie on top: the set opens on its first.
    showPage(0);
    return true;
}
