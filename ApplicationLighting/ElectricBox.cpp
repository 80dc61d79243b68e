/*
 * Builds a box item: both modes get a lamp grid, and map mode adds a title row, a scene editor
 * beside the grid and, once zoomed in, a row of scene buttons below it. Reparenting of `content`
 * becomes `visionState`: 2 while it sits in the zoom item, 0 elsewhere. `visionChanged` and the
 * width of `content` then decide whether editor and buttons show. Reported states reach the lamps
 * through `setStatus` by module address, while clicks on scene buttons leave as `sceneClicked`.
 */
#include "ElectricBox.h"

#include "ApplicationLighting6In12Out.h"
#include "DoubleCircle.h"
#include "La.h"
#include "Lamp.h"
#include "LightingItems.h"
#include "O_OFrame.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "O_OZoomItem.h"
#include "O_OZoomObject.h"
#include "SingleScene.h"
#include "Tr.h"

#include <QtQuick/private/qquickevents_p_p.h>
#include <QCoreApplication>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {
// The scene editor and panel need this much width to be usable.
constexpr double editorMinimumWidth = 300;
// The colour doubles as the state: `isSceneButtonLit` compares a button's frame with this
// constant, so a lit button must be painted with it.
const QColor litColor = QColorConstants::Svg::green;
}

ElectricBox::ElectricBox(const QMap<int, int>& moduleMap, O_OZoomObject* parentNode, int mode, QQuickItem* parent)
    : QQuickItem(parent)
    , mode(mode)
    , moduleMap(moduleMap)
{
    createUi(parentNode);
}

void ElectricBox::createUi(O_OZoomObject* parentNode)
{
    content = new QQuickItem;
    rootRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    rootRow->spacing = 1;
    O_OUi::setParentAnchorsFill(rootRow, content);
    if (isMapMode()) {
        zoomNode = ApplicationLighting6In12Out::instance()->zoomItem->createZoomObject(parentNode, content, this,
                                                                                        nullptr);
        // Sets the owner only, not the visual parent, so `content` is deleted with the box even
        // while the zoom item displays it.
        content->setParent(this);
        connect(content, &QQuickItem::parentChanged, this, [this](QQuickItem* newParent) {
            setVisionState(newParent == ApplicationLighting6In12Out::instance()->zoomItem ? 2 : 0);
        });
    } else {
        O_OUi::setParentAnchorsFill(content, this);
    }
    column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    column->spacing = 2;
    if (isMapMode())
        buildTitle(column);
    column->push_back(buildLampGrid(), La(), La());
    if (isMapMode())
        connect(this, &ElectricBox::visionChanged, this, &ElectricBox::scenePanelRule);
    rootRow->push_back(column, La(), La());
    // Plain mode stops here with `sceneEditor` null; `widthRule` uses that pointer unchecked and
    // is therefore connected only below.
    if (!isMapMode())
        return;
    sceneEditor = new SingleScene(this, nullptr);
    sceneEditor->setVisible(false);
    rootRow->push_back(sceneEditor, La(), La());
    connect(this, &ElectricBox::visionChanged, this, [this] {
        if (visionState == 0)
            sceneEditor->setVisible(false);
        else if (visionState == 2)
            sceneEditor->setVisible(content->width() >= editorMinimumWidth);
    });
    // `visionChanged` judges the width only at that moment; a zoomed box that later grows from 200
    // to 400 gets its editor here.
    connect(content, &QQuickItem::widthChanged, this, &ElectricBox::widthRule);
}

void ElectricBox::buildTitle(O_OLayout* column)
{
    hoverShadow = createShadow(column);
    hoverShadow->setVisible(false);
    hoverShadow->setOpacity(0.3);
    O_OUi::anchorsFill(hoverShadow, column);
    auto* titleRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    background = new QQuickRectangle;
    background->setRadius(3);
    background->setColor(QColor(0xFF, 0, 0));
    titleRow->push_back(background, La(La::HeightPart, 1), La());
    title = new O_OTextCenterAuto;
    title->setText(QStringLiteral("XXXX"));
    title->setColor(QColorConstants::Svg::white);
    hideWhileUnreadable(title);
    titleRow->push_back(title, La(), La());
    auto* area = new QQuickMouseArea;
    area->setHoverEnabled(true);
    // The title fades by opacity when it is unreadable, and opacity does not stop input, so this
    // child area still takes hovers and double clicks on a box too small to show its name.
    O_OUi::setParentAnchorsFill(area, title);
    titleArea = area;
    connect(area, &QQuickMouseArea::hoveredChanged, this, [this, area] { hoverShadow->setVisible(area->hovered()); });
    connect(area, &QQuickMouseArea::doubleClicked, this, [this] {
        ApplicationLighting6In12Out::instance()->zoomItem->zoom(zoomNode);
        setVisionState(2);
    });
    column->push_back(titleRow, La(), La(La::HeightPart, 6));
}

// Fills the 24 cells row by row, turning cell `p` into a module address and an output index. With
// modules {1: 6, 2: 12} the total is 18: cell 5 is output 5 of module 1, cell 6 moves `before` to
// 6 and becomes output 0 of module 2, and cells 18 to 23 stay empty. Outputs beyond the 24th get
// no lamp.
QQuickItem* ElectricBox::buildLampGrid()
{
    auto* frame = new O_OFrame(QColorConstants::Svg::white, 1);
    auto* margin = new O_OLayoutMargin(O_OLayout::Column, 1, nullptr);
    margin->layout->spacing = 1;
    O_OUi::setParentAnchorsFill(margin, frame);
    int total = 0;
    for (int count : qAsConst(moduleMap))
        total += count;
    auto module = moduleMap.cbegin();
    int before = 0; // lamps of the modules ahead of `module`
    for (int r = 0; r < gridRows; ++r) {
        auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        row->spacing = 1;
        for (int c = 0; c < gridColumns; ++c) {
            const int p = r * gridColumns + c;
            // Must come before the search below: `p < total` guarantees a module that still covers
            // `p`, so the iterator cannot run past the end.
            if (p >= total) {
                row->push_back(new QQuickItem, La(), La());
                continue;
            }
            while (p >= before + module.value()) {
                before += module.value();
                ++module;
            }
            auto* lamp = new Lamp(module.key(), p - before, p, true);
            // Cells come in ascending order, so a lamp's place in this list equals its index in
            // the module; `setStatus` relies on that.
            lamps[module.key()].append(lamp);
            row->push_back(lamp, La(), La());
        }
        margin->layout->push_back(row, La(), La());
    }
    return frame;
}

void ElectricBox::setVisionState(int state)
{
    if (visionState == state)
        return;
    // Stored before the signal, because the handlers of `visionChanged` read it. The initial 1
    // lets the first change, to 0 or 2, through the check above.
    visionState = state;
    if (titleArea) {
        if (state == 0) {
            titleArea->setEnabled(true);
        } else if (state == 2) {
            titleArea->setEnabled(false);
            hoverShadow->setVisible(false);
        }
    }
    emit visionChanged();
}

// The panel is built on the first zoom, even if the box is too narrow to show it. Until then
// `sceneButtons` is empty, so `setSceneButton` has no effect and `isSceneButtonLit` returns false.
void ElectricBox::scenePanelRule()
{
    if (visionState == 0) {
        if (scenePanel)
            scenePanel->setVisible(false);
    } else if (visionState == 2) {
        if (!scenePanel)
            buildScenePanel();
        scenePanel->setVisible(content->width() >= editorMinimumWidth);
    }
}

void ElectricBox::buildScenePanel()
{
    auto* panel = new O_OFrame(QColorConstants::Svg::white, 1);
    scenePanel = panel;
    connect(panel, &QQuickItem::visibleChanged, this,
            [this] { emit sceneButtonVisibleChanged(scenePanel->isVisible()); });
    sceneMargin = new O_OLayoutMargin(O_OLayout::Row, 3, nullptr);
    sceneMargin->layout->spacing = 3;
    O_OUi::setParentAnchorsFill(sceneMargin, panel);
    const QStringList labels = sceneLabels();
    for (int n = 1; n <= labels.size(); ++n) {
        auto* buttonColumn = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
        buttonColumn->spacing = 3;
        auto* label = new O_OTextCenterAuto;
        label->setText(labels.at(n - 1));
        label->setColor(QColorConstants::Svg::white);
        buttonColumn->push_back(label, La(), La(La::HeightPart, 6));
        auto* button = new DoubleCircle;
        button->frame->setBorder(QColorConstants::Svg::white, 10);
        button->frame->setColor(QColorConstants::Transparent);
        buttonColumn->push_back(button, La(), La());
        sceneButtons.append(button);
        // Each button clears itself when another one is announced; the announced button is spared,
        // whatever its new colour.
        connect(sceneMargin, &O_OLayoutMargin::exclusive, button, [button](QObject* other, int) {
            if (other != button && button->frame->color() != QColorConstants::Transparent)
                button->frame->setColor(QColorConstants::Transparent);
        });
        auto* area = new QQuickMouseArea;
        area->setHoverEnabled(true);
        O_OUi::setParentAnchorsFill(area, button);
        connect(area, &QQuickMouseArea::clicked, this, [this, n] { sceneButtonClicked(n); });
        sceneMargin->layout->push_back(buttonColumn, La(), La());
    }
    column->push_back(panel, La(), La(La::HeightPart, 8));
}

// The second argument of `sceneClicked` is the state before the click: an unlit scene 3 turns
// green and sends (3, 0), and a second click clears it and sends (3, 1). The other buttons are
// cleared only after that signal, so a directly connected handler still sees the previous scene
// lit.
void ElectricBox::sceneButtonClicked(int n)
{
    DoubleCircle* button = sceneButtons.at(n - 1);
    O_ODEBUG << "鼠标单击===" << n;
    if (isSceneButtonLit(n)) {
        O_ODEBUG << "鼠标单击==green=" << n;
        button->frame->setColor(QColorConstants::Transparent);
        emit sceneClicked(n, 1);
    } else {
        O_ODEBUG << "鼠标单击==Transparent=" << n;
        button->frame->setColor(litColor);
        emit sceneClicked(n, 0);
    }
    emit sceneMargin->exclusive(button, -1);
}

bool ElectricBox::isSceneButtonLit(int scene) const
{
    return scene >= 1 && scene <= sceneButtons.size() && sceneButtons.at(scene - 1)->frame->color() == litColor;
}

void ElectricBox::widthRule()
{
    const bool wide = content->width() >= editorMinimumWidth;
    if (!wide) {
        if (visionState == 2)
            sceneEditor->setVisible(false);
        if (scenePanel)
            scenePanel->setVisible(false);
    } else if (visionState == 2) {
        sceneEditor->setVisible(true);
        if (scenePanel)
            scenePanel->setVisible(true);
    }
}

// States are matched to lamps by position, from output 0. Surplus states are dropped: 8 states for
// a module of 6 lamps set the first 6. An unknown address changes nothing.
void ElectricBox::setStatus(int address, const QList<bool>& states)
{
    O_ODEBUG << "ElectricBox=setStatus===" << address << states;
    const auto entry = lamps.constFind(address);
    if (entry == lamps.constEnd())
        return;
    const QList<Lamp*>& moduleLamps = entry.value();
    O_ODEBUG << "ElectricBox=setStatus===lamps.size()===" << moduleLamps.size();
    // A short reply leaves the lamps it does not cover as they are.
    const int n = qMin(moduleLamps.size(), states.size());
    for (int i = 0; i < n; ++i)
        moduleLamps.at(i)->setStatus(states.at(i));
}

// Shows a scene without emitting `sceneClicked`, so setting a button from code does not count as a
// click. A flag of 0 changes nothing and cannot be used to clear a button.
void ElectricBox::setSceneButton(int scene, int flag)
{
    O_ODEBUG << "setSceneButton" << scene << flag;
    if (flag == 0 || scene < 1 || scene > sceneButtons.size())
        return;
    for (DoubleCircle* button : qAsConst(sceneButtons))
        button->frame->setColor(QColorConstants::Transparent);
    sceneButtons.at(scene - 1)->frame->setColor(litColor);
    O_ODEBUG << "=setSceneButton=2==" << scene;
}

// `buildScenePanel` makes one button per entry and numbers them by place, so adding, removing or
// moving an entry changes which scene number a button sends.
QStringList ElectricBox::sceneLabels()
{
    const Tr* tr = Tr::instance();
    return {
        QCoreApplication::translate("ElectricBox", "Fully open", "全开"),
        QCoreApplication::translate("ElectricBox", "Half open", "半开"),
        QStringLiteral("1/3 ") + tr->open,
        tr->joined(tr->scene, QStringLiteral("2")),
        tr->joined(tr->scene, QStringLiteral("3")),
        QCoreApplication::translate("ElectricBox", "Fully close", "全关"),
    };
}
