/*
 * Builds the main window, with its top bar, breadcrumb path and zoomable site map, and keeps the
 * one application object within reach through instance(). The map has to be built first, because
 * the link's server and signal wiring work from the device table and the box lists as they stand
 * afterwards. Zooming and the path drive each other: a change of the current zoom node rewrites
 * the path from zoomItem's deepItems, and a click on a path entry sends its depth back to the zoom
 * item. The link reports its state through two slots that differ only in the flag given to the
 * status line.
 */
#include "ApplicationLighting6In12Out.h"

#include "ElectricBox.h"
#include "La.h"
#include "LightingItems.h"
#include "LightingPlan.h"
#include "MultipleSceneWindow.h"
#include "O_OFrame.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OMainWindow.h"
#include "O_OUi.h"
#include "O_OZoomItem.h"
#include "O_OZoomObject.h"
#include "Path.h"
#include "Ui.h"

#include <QtQuick/private/qquickevents_p_p.h>
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OTextFit.h"
#include <QCoreApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QtQuick/private/qquickimage_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

#include <algorithm>

namespace {
// Set at the start of the constructor, so instance() already answers while the map is being built.
ApplicationLighting6In12Out* lighting6In12Out = nullptr;
constexpr int groupSettingsButtonType = 112; // Button
// Wide enough for its caption in either language.
constexpr int groupSettingsButtonWidth = 150;
}

ApplicationLighting6In12Out::ApplicationLighting6In12Out(QObject* parent)
    : QObject(parent)
{
    lighting6In12Out = this;
    mainWindow = new QQuickWindow;
    // The group window's pending save is flushed at the quit.
    O_OMainWindow::endsProgram(mainWindow);
    mainWindow->resize(1280, 720);
    mainWindow->setTitle(
        QCoreApplication::translate("ApplicationLighting6In12Out", "Intelligent lighting system", "智能照明系统"));
    // createDevice() copies deviceNames for the worker thread and connectSignal() walks it, so a
    // device added after these calls would be neither found by the server nor wired.
    createUi();
    mainWindow->show();
    createDevice();
    connectSignal();
    O_ODEBUG << "mainWindow->windowStates()====" << mainWindow->windowStates();
}

// The window, the map and the devices live as long as the process.
ApplicationLighting6In12Out::~ApplicationLighting6In12Out() = default;

ApplicationLighting6In12Out* ApplicationLighting6In12Out::instance()
{
    return lighting6In12Out;
}

// Kept in the top bar: every box stays red while the server cannot listen,
// and this says why.
void ApplicationLighting6In12Out::sayLinkStatus(const QString& text)
{
    showLinkStatus(linkStatus, text, false);
}

// The port was had after all: the boxes turn as their gateways dial in.
void ApplicationLighting6In12Out::sayListening(const QString& text)
{
    showLinkStatus(linkStatus, text, true);
}

// Stacks the top bar, the path and the zoom item in one column. The path and the zoom item must
// both exist before they are connected, and the zoom item needs its root before buildBand() adds
// nodes below it.
void ApplicationLighting6In12Out::createUi()
{
    contentItem = mainWindow->contentItem();
    auto* background = new QQuickRectangle;
    background->setColor(backgroundColor);
    background->setZ(-1);
    O_OUi::setParentAnchorsFill(background, contentItem);

    mainLayout = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    mainLayout->spacing = 2;
    auto* topBar = new QQuickRectangle;
    topBar->setColor(QColorConstants::Svg::white);
    auto* topRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    auto* button = qobject_cast<QQuickAbstractButton*>(Ui::instance()->create(groupSettingsButtonType, QString()));
    // When the created item is not a button the cast gives null, and the bar then holds the status
    // line alone.
    if (button) {
        button->setText(MultipleSceneWindow::groupSettingsText());
        // The style's insets and padding leave an 11 px line in the 35 px
        // bar, less than the caption needs.
        button->setTopInset(0);
        button->setBottomInset(0);
        button->setTopPadding(2);
        button->setBottomPadding(2);
        connect(button, &QQuickAbstractButton::clicked, this, &ApplicationLighting6In12Out::showGroupSettings);
        topRow->push_back(button, La(La::Fixed, groupSettingsButtonWidth), La());
    }
    linkStatus = createLinkStatusLine();
    linkStatus->setLeftPadding(10);
    topRow->push_back(linkStatus, La(), La());
    O_OUi::setParentAnchorsFill(topRow, topBar);
    mainLayout->push_back(topBar, La(), La(La::Fixed, 35));

    path = new Path(nullptr);
    mainLayout->push_back(path, La(), La(La::Fixed, 20));

    zoomItem = new O_OZoomItem(nullptr);
    // Each item is the context of the other's signal, so neither lambda runs once one of the two
    // is destroyed.
    connect(zoomItem, &O_OZoomItem::currentItemObjChanged, path, [this] { updatePath(); });
    connect(path, &Path::textClicked, zoomItem, [this](int deep, const QString& text) {
        O_ODEBUG << "=path, &Path::textClicked===" << deep << text;
        zoomItem->zoom(deep);
    });

    // Becomes zoomItem's root before it has any content; the bands are added to it further down.
    auto* site = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    zoomItem->setRootItem(site, LightingPlan::projectLabel());

    // The figures are divisors of the band's width, and their reciprocals add up to 1: here 0.376
    // + 0.176 + 0.176 + 0.272. Changing one means changing another, or the row no longer fills its
    // band exactly. The three heights follow the same rule: 1/2.5 + 1/3.75 + 1/3 = 1.
    QQuickItem* band0 = buildBand(0, 0, 3, {2.6595744680851063, 5.681818181818182, 5.681818181818182,
                                           3.676470588235294});
    auto* band1 = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    QQuickItem* inner = buildBand(1, 0, 6, {4.705882352941177, 6.153846153846153, 8, 8, 8, 8, 8});
    band1->push_back(inner, La(La::WidthPart, 1.3333333333333333), La());
    // The site's management centre: no picture is shipped for it.
    auto* picture = new QQuickImage;
    picture->setFillMode(QQuickImage::PreserveAspectFit);
    auto* pictureArea = new QQuickMouseArea;
    O_OUi::setParentAnchorsFill(pictureArea, picture);
    connect(pictureArea, &QQuickMouseArea::clicked, this,
            [] { O_ODEBUG << "当前点击的index是====基地综合管理中心"; });
    band1->push_back(picture, La(La::WidthPart, 4), La());
    QQuickItem* band2 = buildBand(2, 0, 3, {6, 2.4, 6, 4});

    site->push_back(band0, La(), La(La::HeightPart, 2.5));
    site->push_back(band1, La(), La(La::HeightPart, 3.75));
    site->push_back(band2, La(), La(La::HeightPart, 3));
    mainLayout->push_back(zoomItem, La(), La());
    O_OUi::setParentAnchorsFill(mainLayout, contentItem);
    // The workshops' names at one size, as a map's names are: each fitted to
    // its own box gave four sizes side by side.
    shareOneSize(siteTitles, siteTitleFloor, O_OTextFit::lineCeiling);
    // Writes the path of the starting view, without relying on a signal from the setup above.
    updatePath();
}

// Makes the cells from first to last, both included, so widths needs last - first + 1 entries:
// columns 0 to 6 take seven. An entry belongs to its place in the band, not to its column number.
QQuickItem* ApplicationLighting6In12Out::buildBand(int row, int first, int last, const QList<double>& widths)
{
    auto* band = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    for (int column = first; column <= last; ++column) {
        auto* node = new O_OZoomObject;
        O_OLayoutMargin* cell = create(row, column, node);
        zoomItem->addZoomObject(node, zoomItem->root, cell, nullptr, nullptr);
        // The band holds the node's container, not the cell itself, and takes it only after the
        // node has been added to the zoom item.
        band->push_back(node->container, La(La::WidthPart, widths.at(column - first)), La());
    }
    return band;
}

// Makes the window once and keeps it. Until then multipleSceneWindow is null, which is why the
// link tests it before reporting a sent group.
void ApplicationLighting6In12Out::showGroupSettings()
{
    if (!multipleSceneWindow)
        multipleSceneWindow = new MultipleSceneWindow(nullptr);
    // Hidden first, so that show() starts from a hidden window on each click, also when it is open
    // already.
    multipleSceneWindow->hide();
    multipleSceneWindow->show();
}

// Keeps one name per entry of deepItems in the same order, because the depth of a clicked name is
// passed straight to zoomItem->zoom().
void ApplicationLighting6In12Out::updatePath()
{
    O_ODEBUG << "进来====" << zoomItem->deepItems;
    QList<QString> names;
    for (O_OZoomObject* node : qAsConst(zoomItem->deepItems))
        names.append(node->name);
    path->set(names);
    O_ODEBUG << "出去====" << names;
}

// Appends the strip's boxes to the given list in floor order, behind those already there. A box's
// place in its device's list is the k in the link's notes, so the order must not change once the
// link is wired.
QQuickItem* ApplicationLighting6In12Out::createLayer(O_OZoomObject* node, const FloorList& floor,
                                                    QList<ElectricBox*>& boxes, bool spacer)
{
    O_OFrame* strip = createFrame();
    auto* margin = new O_OLayoutMargin(O_OLayout::Row, 1, nullptr);
    margin->layout->spacing = 3;
    if (spacer)
        margin->layout->push_back(new QQuickItem, La(), La());
    // A box is 4/5 as wide as the strip is high, unless the strip's boxes
    // would then run past its end into the next workshop: then they share
    // its width.
    const int n = floor.size();
    // Two spacers add two items and so two gaps: four boxes have 3 gaps (9 px) without them and 5
    // gaps (15 px) with them.
    const double gaps = margin->layout->spacing * (spacer ? n + 1 : n - 1);
    const QPointer<O_OLayout> row = margin->layout;
    // With a strip 100 high, 300 wide and four boxes without spacers, the height allows 80 and the
    // shared width (300 - 9) / 4 = 72.75, so 72.75 is used. The QPointer yields 0 once the layout
    // is gone, and the test of n avoids a division by zero.
    const La boxWidth(La::Smallest, La(), La(), QList<La>{La(La::HeightPart, 1.25)},
                      {[row, n, gaps] { return row && n > 0 ? std::max(0.0, (row->width() - gaps) / n) : 0.0; }});
    for (const auto& pair : floor) {
        auto* box = new ElectricBox(pair.second, node, 0, nullptr);
        box->title->setText(pair.first);
        // The node needs the name too, as updatePath() reads it from there.
        box->zoomNode->name = pair.first;
        margin->layout->push_back(box, boxWidth, La());
        boxes.append(box);
    }
    if (spacer)
        margin->layout->push_back(new QQuickItem, La(), La());
    O_OUi::setParentAnchorsFill(margin, strip);
    return strip;
}

// Fills the device's own box list. wireDevice() copies that list, so all floors must be laid out
// before connectSignal().
QQuickItem* ApplicationLighting6In12Out::createLayer(O_OZoomObject* node, const FloorList& floor,
                                                    DeviceElectricBox* device, bool spacer)
{
    return createLayer(node, floor, device->boxes, spacer);
}

// Adds n empty cells to the margin's layout and returns them in layout order; for n of 0 the list
// is empty.
QList<QQuickItem*> ApplicationLighting6In12Out::columnLayoutItems(O_OLayoutMargin* margin, int n)
{
    QList<QQuickItem*> cells;
    for (int i = 0; i < n; ++i) {
        auto* cell = new QQuickItem;
        cells.append(cell);
        margin->layout->push_back(cell, La(), La());
    }
    return cells;
}

// Only logs. Returning false lets the event go on to its receiver.
bool ApplicationLighting6In12Out::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainWindow)
        O_ODEBUG << "=mainWindow===event" << event;
    return false;
}
