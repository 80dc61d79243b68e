#pragma once

// A Qt Quick page of hosted gauges: 24 items of 200 x 200 in six columns and
// four rows, one of each hosted gauge and the bar ruler, every animated one
// sent on its way. The second names of five gauges fill the page until the
// clock, pad, weather and range gauges are hosted too. The screen test shows
// the page in a window; the benchmark renders and paints it frame by frame.

#include "GaugePage.h"
#include "O_OGaugeItems.h"

#include <functional>
#include <memory>
#include <vector>

class HostedGaugePage
{
public:
    struct Cell {
        std::unique_ptr<O_OPaintedItemWidget> item;
        std::function<void()> render;  // the item's GUI-thread render step
        QWidget* gauge;
        QRect rect;
    };

    HostedGaugePage()
    {
        add<O_OGaugeArc>();
        add<O_OGaugeCar>();
        add<O_OGaugeCircle>();
        add<O_OWidgetGaugeColor>();
        add<O_OGaugeCompass>();
        add<O_OGaugeCompassPan>();
        add<O_OGaugeDecibel>();
        add<O_OGaugeDial>();
        add<O_OGaugeEdit>();
        add<O_OGaugeLpm>();
        add<O_OGaugeMini>();
        add<O_OGaugeNet>();
        add<O_OGaugePanel>();
        add<O_OGaugePercent>();
        add<O_OGaugePlane>();
        add<O_OGaugeProgress>();
        add<O_OGaugeSimple>();
        add<O_OGaugeSpeed>();
        add<O_OGaugeClock>();
        add<O_OGaugeCloud>();
        add<O_OGaugeRange>();
        add<O_OGaugeRound>();
        add<O_OGaugeWatch>();
        add<O_OGaugeWeather>();
    }

    void startAnimations()
    {
        for (Cell& c : cells)
            GaugePage::startAnimation(c.gauge);
    }

    std::vector<Cell> cells;

private:
    template <class Item>
    class Framed : public Item
    {
    public:
        void render() { this->updatePolish(); }
    };

    template <class Item>
    void add()
    {
        auto item = std::make_unique<Framed<Item>>();
        Framed<Item>* framed = item.get();
        QWidget* gauge = &item->hostedWidget();
        const int i = int(cells.size());
        const QRect rect(i % GaugePage::columns * GaugePage::cell, i / GaugePage::columns * GaugePage::cell,
                         GaugePage::cell, GaugePage::cell);
        item->setPosition(rect.topLeft());
        item->setSize(rect.size());
        cells.push_back({std::move(item), [framed] { framed->render(); }, gauge, rect});
    }
};
