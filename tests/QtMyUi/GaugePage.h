#pragma once

// A dashboard page of the first round gauges: six columns and four rows of
// 200 x 200 cells, each gauge at its own value and pointer style. The screen
// test shows it in a window; the benchmark repaints it mid-animation. The
// painted colour items have no widget: they take their cells through
// paintItems() or a Qt Quick window of the page's size.

#include "GaugeArc.h"
#include "GaugeCar.h"
#include "GaugeCircle.h"
#include "GaugeColor.h"
#include "GaugeCompass.h"
#include "GaugeCompassPan.h"
#include "GaugeDecibel.h"
#include "GaugeLpm.h"
#include "O_OGaugeColor.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class GaugePage
{
public:
    static constexpr int columns = 6;
    static constexpr int rows = 4;
    static constexpr int cell = 200;

    GaugePage()
        : page(std::make_unique<QWidget>())
    {
        page->resize(columns * cell, rows * cell);
        page->setAutoFillBackground(true);
        page->setPalette(QPalette(QColor(236, 240, 244)));

        auto arc = [](double v, GaugeArc::PointerStyle style) {
            auto g = new GaugeArc;
            g->setPointerStyle(style);
            return target(g, v);
        };
        auto car = [](double v, GaugeCar::PieStyle pie, GaugeCar::PointerStyle style) {
            auto g = new GaugeCar;
            g->setPieStyle(pie);
            g->setPointerStyle(style);
            g->setValue(v);
            return static_cast<QWidget*>(g);
        };
        auto circle = [](double v, GaugeCircle::PointerStyle style) {
            auto g = new GaugeCircle;
            g->setPointerStyle(style);
            g->setShowOverlay(true);
            return target(g, v);
        };
        auto color = [](double v, GaugeColor::PointerStyle style) {
            auto g = new GaugeColor;
            g->setPointerStyle(style);
            return target(g, v);
        };
        auto compass = [](double v) { return target(new GaugeCompass, v); };
        auto pan = [](double v, int precision) {
            auto g = new GaugeCompassPan;
            g->setPrecision(precision);
            g->setValue(v);
            return static_cast<QWidget*>(g);
        };
        auto decibel = [](double v) { return target(new GaugeDecibel, v); };
        auto lpm = [](double v) {
            auto g = new GaugeLpm;
            g->setValue(v);
            return static_cast<QWidget*>(g);
        };

        const std::vector<std::function<QWidget*()>> cells = {
            [&] { return arc(30, GaugeArc::PointerStyle_Indicator); },
            [&] { return arc(75, GaugeArc::PointerStyle_Circle); },
            [&] { return car(40, GaugeCar::PieStyle_Three, GaugeCar::PointerStyle_IndicatorR); },
            [&] { return car(80, GaugeCar::PieStyle_Current, GaugeCar::PointerStyle_Triangle); },
            [&] { return circle(33.3, GaugeCircle::PointerStyle_Triangle); },
            [&] { return circle(70, GaugeCircle::PointerStyle_Indicator); },
            [&] { return color(45, GaugeColor::PointerStyle_Indicator); },
            [&] { return color(90, GaugeColor::PointerStyle_Circle); },
            [&] { return item(60, O_OGaugeColor::PointerStyle_Triangle); },
            [&] { return compass(30); },
            [&] { return compass(225); },
            [&] { return pan(135, 0); },
            [&] { return pan(300.5, 1); },
            [&] { return decibel(75); },
            [&] { return decibel(120); },
            [&] { return lpm(25); },
            [&] { return lpm(5); },
            [&] { return arc(50, GaugeArc::PointerStyle_Triangle); },
            [&] { return car(65, GaugeCar::PieStyle_Three, GaugeCar::PointerStyle_Circle); },
            [&] { return circle(90, GaugeCircle::PointerStyle_IndicatorR); },
            [&] { return color(20, GaugeColor::PointerStyle_IndicatorR); },
            [&] { return item(85, O_OGaugeColor::PointerStyle_Circle); },
            [&] { return compass(90); },
            [&] { return decibel(40); },
        };
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QRect rect(int(i % columns) * cell, int(i / columns) * cell, cell, cell);
            if (QWidget* gauge = cells[i]()) {
                gauge->setParent(page.get());
                gauge->setGeometry(rect);
                gauges.push_back(gauge);
            } else {
                items.back().second = rect;
            }
        }
    }

    // Animation on, with the shown value on its way to the target.
    void startAnimations()
    {
        for (QWidget* gauge : gauges)
            startAnimation(gauge);
        for (auto& [item, rect] : items)
            startAnimation(item.get());
    }

    // One tick of every running animation; a gauge that arrived sets off
    // again, so the page stays mid-animation.
    void tick()
    {
        for (QWidget* gauge : gauges)
            tickOne(gauge);
        for (auto& [item, rect] : items)
            tickOne(item.get());
    }

    void paintItems(QPainter& painter)
    {
        for (auto& [item, rect] : items) {
            painter.save();
            painter.translate(rect.topLeft());
            item->paint(&painter);
            painter.restore();
        }
    }

    std::unique_ptr<QWidget> page;
    std::vector<QWidget*> gauges;
    std::vector<std::pair<std::unique_ptr<O_OGaugeColor>, QRect>> items;

private:
    template <class Gauge>
    static QWidget* target(Gauge* gauge, double value)
    {
        gauge->setAnimation(false);
        gauge->setValue(value);
        return gauge;
    }

    QWidget* item(double value, O_OGaugeColor::PointerStyle style)
    {
        auto gauge = std::make_unique<O_OGaugeColor>();
        gauge->setPointerStyle(style);
        gauge->setValue(value);
        gauge->setSize(QSizeF(cell, cell));
        items.emplace_back(std::move(gauge), QRect());
        return nullptr;
    }

    static void startAnimation(QObject* gauge)
    {
        if (gauge->metaObject()->indexOfSlot("updateValue()") < 0)
            return;
        QMetaObject::invokeMethod(gauge, "setAnimation", Q_ARG(bool, true));
        const auto item = qobject_cast<O_OGaugeColor*>(gauge);
        const double value = item ? item->getValue() : gauge->property("value").toDouble();
        const double next = value < 50 ? value + 40 : value - 40;
        if (item)
            item->setValue(next);
        else
            gauge->setProperty("value", next);
    }

    static void tickOne(QObject* gauge)
    {
        const int tick = gauge->metaObject()->indexOfSlot("updateValue()");
        if (tick < 0)
            return;
        QTimer* timer = gauge->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        gauge->metaObject()->method(tick).invoke(gauge, Qt::DirectConnection);
        if (timer && !timer->isActive())
            startAnimation(gauge);
    }
};
