/*
 * Fills a fixed panel with rulers and painted controls as soon as a RulerPage is constructed.
 * Rulers are widgets: ranged() sets them up by property name and place() makes them children of
 * the page, so showing or rendering the page covers them too. Painted items go through addItem(),
 * which owns them and records a cell for each in a grid four across. paintItems() later walks
 * those cells with a painter that the caller has set up on the whole page. The public members let
 * a caller reach the parts after construction.
 */
#pragma once

// A 1280 x 800 control panel: every ruler twice at its size hint and every
// painted control at 300 x 50. The screen test shows it in windows; the
// benchmark repaints it over a wide range with the smallest step. The
// painted items have no widget: they take their cells through paintItems()
// or a Qt Quick window of the page's size.

#include "O_OAntLine.h"
#include "O_OFlowBlock.h"
#include "O_OFlowBlockAntLine.h"
#include "O_OLoadingRound.h"
#include "O_OScale.h"
#include "O_OScaleLine.h"
#include "O_OSlideBar.h"
#include "O_OSlider.h"
#include "O_OSliderRange.h"
#include "RulerBar.h"
#include "RulerDouble.h"
#include "RulerLine.h"
#include "RulerProgress.h"
#include "RulerScale.h"
#include "RulerSlider.h"
#include "RulerTemp.h"

#include <QPainter>
#include <QQuickPaintedItem>
#include <QWidget>

#include <memory>
#include <vector>

class RulerPage
{
public:
    static constexpr int pageWidth = 1280;
    static constexpr int pageHeight = 800;
    // The grid holds three rows of four: columns end at 10 + 3 * 310 + 300 = 1240 and the third
    // row ends at 700 + 50 = 750. A thirteenth item would reach down to 820, past the page.
    static constexpr QSize controlSize{300, 50};

    // maxValue and shortStep set the range (from 0) and the short step of
    // every ruler; the values stand at fractions of it.
    explicit RulerPage(double maxValue = 100, int shortStep = 1)
        : page(std::make_unique<QWidget>())
    {
        page->resize(pageWidth, pageHeight);
        page->setAutoFillBackground(true);
        page->setPalette(QPalette(QColor(236, 240, 244)));

        // Works by name through the meta-object, so one lambda serves ruler classes without a
        // common base. A misspelt name still compiles. The range goes in before the value, and
        // place() reads the size hint last, after the settings are made.
        const auto ranged = [&](auto* ruler, double fraction, QPoint at) {
            QMetaObject::invokeMethod(ruler, "setRange", Q_ARG(double, 0), Q_ARG(double, maxValue));
            ruler->setProperty("longStep", maxValue > 1000 ? 1000 : 10);
            ruler->setProperty("shortStep", shortStep);
            ruler->setProperty("value", fraction * maxValue);
            return place(ruler, at);
        };
        ranged(new RulerBar, 0.3, {10, 10});
        ranged(new RulerBar, 0.85, {120, 10});
        auto* twin = new RulerDouble;
        ranged(twin, 0.4, {230, 10});
        twin->setRangeRight(0.0, maxValue / 2);
        twin->setValueRight(maxValue / 8);
        auto* twinDouble = new RulerDouble;
        twinDouble->setScaleStyle(RulerDouble::ScaleStyle_Double);
        ranged(twinDouble, 0.7, {360, 10});
        twinDouble->setRangeRight(0.0, maxValue / 2);
        twinDouble->setValueRight(maxValue / 4);
        auto* temp = new RulerTemp;
        temp->setShowUserValue(true);
        ranged(temp, 0.55, {490, 10});
        temp->setUserValue(0.8 * maxValue);
        auto* tempLeft = new RulerTemp;
        tempLeft->setBarPosition(RulerTemp::BarPosition_Right);
        tempLeft->setTickPosition(RulerTemp::TickPosition_Left);
        ranged(tempLeft, 0.2, {630, 10});
        ranged(new RulerLine, 0.35, {770, 10});
        ranged(new RulerLine, 0.9, {770, 140});
        ranged(new RulerProgress, 0.6, {770, 270});
        auto* bottomRuler = new RulerProgress;
        bottomRuler->setRulerTop(false);
        ranged(bottomRuler, 0.25, {770, 330});
        ranged(new RulerSlider, 0.5, {10, 390});
        ranged(new RulerSlider, 0.1, {10, 470});
        auto* scale = new RulerScale;
        // Takes whole numbers, so it bypasses ranged() and keeps its own steps. Fractions are cut
        // off: with maxValue 101 the value is 45, from 45.45.
        scale->setRange(0, int(maxValue));
        scale->setValue(int(0.45 * maxValue));
        place(scale, {520, 390});
        auto* upright = new RulerScale;
        upright->setRange(0, int(maxValue));
        upright->setValue(int(0.8 * maxValue));
        place(upright, {730, 390});

        auto* slider = addItem(std::make_unique<O_OSlider>());
        slider->setValue(60);
        auto* lineSlider = addItem(std::make_unique<O_OSlider>());
        lineSlider->setSliderStyle(O_OSlider::SliderStyle_Line);
        lineSlider->setValue(35);
        addItem(std::make_unique<O_OSliderRange>());
        auto* circleRange = addItem(std::make_unique<O_OSliderRange>());
        circleRange->setSliderStyle(O_OSliderRange::SliderStyle_Circle);
        circleRange->setShowText(true);
        addItem(std::make_unique<O_OScaleLine>())->setValue(70, false);
        addItem(std::make_unique<O_OSlideBar>())->setValue(25, false);
        auto* ants = addItem(std::make_unique<O_OAntLine>());
        ants->setLineStyle(O_OAntLine::LineStyle_RoundedRect);
        ants->setLineColor(QColor(24, 189, 155));
        addItem(std::make_unique<O_OFlowBlockAntLine>())->setLineColor(QColor(100, 184, 255));
        auto* blocks = addItem(std::make_unique<O_OFlowBlock>());
        blocks->offset = 20;
        addItem(std::make_unique<O_OScale>(Qt::Horizontal));
        spinner = addItem(std::make_unique<O_OLoadingRound>());
    }

    // Every painted item at its cell, on a painter over the whole page.
    void paintItems(QPainter& painter)
    {
        for (auto& [item, rect] : items) {
            auto painted = qobject_cast<QQuickPaintedItem*>(item.get());
            if (!painted)
                continue;
            // Items paint from their own origin, so the painter moves to the cell first and then
            // clips in the moved coordinates. Without the restore the offsets of successive cells
            // would add up.
            painter.save();
            painter.translate(rect.topLeft());
            painter.setClipRect(QRect(QPoint(), rect.size()));
            painted->paint(&painter);
            painter.restore();
        }
    }

    std::unique_ptr<QWidget> page;
    // Plain pointers, in the order placed; the widgets belong to page and die with it.
    std::vector<QWidget*> rulers;
    std::vector<std::pair<std::unique_ptr<QQuickItem>, QRect>> items;
    // Points into items, which owns it.
    O_OLoadingRound* spinner = nullptr;

private:
    QWidget* place(QWidget* ruler, QPoint at)
    {
        // The parent comes first, since setParent() moves a widget back to (0, 0).
        ruler->setParent(page.get());
        ruler->setGeometry(QRect(at, ruler->sizeHint()));
        rulers.push_back(ruler);
        return ruler;
    }

    template <class Item>
    Item* addItem(std::unique_ptr<Item> item)
    {
        // The index is read before the item is added: the sixth item has i = 5, column 1, row 1,
        // and so sits at (320, 630).
        const int i = int(items.size());
        const QRect rect(QPoint(10 + (i % 4) * 310, 560 + (i / 4) * 70), controlSize);
        item->setSize(rect.size());
        Item* raw = item.get();
        items.emplace_back(std::move(item), rect);
        return raw;
    }
};
