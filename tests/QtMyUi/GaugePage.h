/*
 * Builds a page widget, fills its grid from a list of factories and keeps the gauges moving
 * without waiting for an event loop. Each constructor makes the page and passes its factories to
 * place(), which runs them in order and sorts the results into child widgets and painted items.
 * startAnimations() has to run before tick(), since it switches the animations on and sets the
 * first targets. After that, tick() steps the gauges by hand and sends those that have arrived
 * towards a new target.
 */
#pragma once

// Dashboard pages of round gauges: six columns and four rows of 200 x 200
// cells, each gauge at its own value and pointer style. The default page
// holds the first round gauges; the knobs page (GaugePage::Knobs) the dials,
// knobs, network, panel, percent, attitude, progress, simple and speed
// gauges; the page of all kinds (GaugePage::AllKinds) one of each of the 24.
// The screen test shows them in a window; the benchmark repaints
// them mid-animation. The painted colour items have no widget: they take
// their cells through paintItems() or a Qt Quick window of the page's size.

#include "GaugeArc.h"
#include "GaugeCar.h"
#include "GaugeCircle.h"
#include "GaugeColor.h"
#include "GaugeCompass.h"
#include "GaugeCompassPan.h"
#include "GaugeDecibel.h"
#include "GaugeDial.h"
#include "GaugeEdit.h"
#include "GaugeLpm.h"
#include "GaugeMini.h"
#include "GaugeNet.h"
#include "GaugePanel.h"
#include "GaugePercent.h"
#include "GaugePlane.h"
#include "GaugeProgress.h"
#include "GaugeSimple.h"
#include "GaugeSpeed.h"
#include "O_OGaugeColor.h"
#include "GaugeClock.h"
#include "GaugeCloud.h"
#include "GaugeRange.h"
#include "GaugeRound.h"
#include "GaugeWatch.h"
#include "GaugeWeather.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class GaugePage
{
public:
    // The page measures 6 * 200 = 1200 by 4 * 200 = 800. The 24 factories of each constructor fill
    // it exactly; place() has no upper limit, so a 25th cell would land at y = 800, below the
    // visible page.
    static constexpr int columns = 6;
    static constexpr int rows = 4;
    static constexpr int cell = 200;

    // Of the 24 cells, 22 are widgets and two are painted items, so this is the one constructor
    // that puts anything into items.
    GaugePage()
        : page(makePage())
    {
        // Makes an arc gauge and passes it through target(), which switches its animation off
        // before the value is set.
        auto arc = [](double v, GaugeArc::PointerStyle style) {
            auto g = new GaugeArc;
            g->setPointerStyle(style);
            return target(g, v);
        };
        // The value is set directly here, without the setAnimation(false) that target() would add.
        // The cast gives the lambda the common QWidget pointer type.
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

        // std::function lets lambdas of different types share one list. Nothing is built until
        // place() calls them, and the position in the list decides the cell. They capture the
        // local helpers by reference, which holds because place() runs them before the constructor
        // returns.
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
        place(cells);
    }

    // An empty tag that just selects the constructor, as in GaugePage(GaugePage::Knobs()).
    struct Knobs {
    };
    // All 24 cells are widgets here, so items stays empty and paintItems() draws nothing.
    explicit GaugePage(Knobs)
        : page(makePage())
    {
        auto dial = [](double v, GaugeDial::PointerStyle style) {
            auto g = new GaugeDial;
            g->setPointerStyle(style);
            g->setValue(v);
            return static_cast<QWidget*>(g);
        };
        auto mini = [](double v, bool doublePercent, GaugeMini::PointerStyle style) {
            auto g = new GaugeMini;
            g->setDoublePercent(doublePercent);
            g->setPointerStyle(style);
            g->setShowValue(true);
            g->setValue(v);
            return static_cast<QWidget*>(g);
        };
        auto edit = [](double v) { return target(new GaugeEdit, v); };
        // The scale style is set before the value, and the value goes through target(), so it is
        // shown without an animation.
        auto net = [](double v, GaugeNet::ScaleStyle scale) {
            auto g = new GaugeNet;
            g->setScaleStyle(scale);
            return target(g, v);
        };
        auto panel = [](double v) { return target(new GaugePanel, v); };
        auto percent = [](double v, bool asPercent) {
            auto g = new GaugePercent;
            g->setPercent(asPercent);
            g->setValue(v);
            return static_cast<QWidget*>(g);
        };
        auto plane = [](int deg, int roll) {
            auto g = new GaugePlane;
            g->setDegValue(deg);
            g->setRollValue(roll);
            return static_cast<QWidget*>(g);
        };
        auto progress = [](double v, GaugeProgress::PointerStyle style, bool showValue) {
            auto g = new GaugeProgress;
            g->setPointerStyle(style);
            g->setShowValue(showValue);
            g->setValue(v);
            return static_cast<QWidget*>(g);
        };
        // One flag decides both the user value and the title: with it the gauge is titled "Set
        // point", without it the title is empty.
        auto simple = [](double v, bool userValue) {
            auto g = new GaugeSimple;
            g->setShowUserValue(userValue);
            g->setTitle(userValue ? QStringLiteral("Set point") : QString());
            return target(g, v);
        };
        auto speed = [](double v) { return target(new GaugeSpeed, v); };

        place({
            [&] { return dial(30, GaugeDial::PointerStyle_Circle); },
            [&] { return dial(65, GaugeDial::PointerStyle_Indicator); },
            [&] { return dial(90, GaugeDial::PointerStyle_Triangle); },
            [&] { return mini(-50, true, GaugeMini::PointerStyle_Line); },
            [&] { return mini(40, false, GaugeMini::PointerStyle_Indicator); },
            [&] { return mini(75, true, GaugeMini::PointerStyle_Triangle); },
            [&] { return edit(36.5); },
            [&] { return edit(80); },
            [&] { return net(300, GaugeNet::ScaleStyle_Value); },
            [&] { return net(5120, GaugeNet::ScaleStyle_Value); },
            [&] { return net(800, GaugeNet::ScaleStyle_Time); },
            [&] { return panel(35); },
            [&] { return panel(70); },
            [&] { return percent(50, true); },
            [&] { return percent(82, false); },
            [&] { return plane(0, 0); },
            [&] { return plane(-20, 50); },
            [&] { return progress(25, GaugeProgress::PointerStyle_Circle, false); },
            [&] { return progress(60, GaugeProgress::PointerStyle_IndicatorR, true); },
            [&] { return progress(90, GaugeProgress::PointerStyle_Triangle, false); },
            [&] { return simple(45, false); },
            [&] { return simple(60, true); },
            [&] { return speed(40); },
            [&] { return speed(85); },
        });
    }

    // One of each of the 24 gauges: the pad, clock, watch, weather, range
    // and round gauges among one of each earlier kind, in name order.
    struct AllKinds {
    };
    // As on the knobs page, these are all widgets. The order of the list is also the order on the
    // page, six to a row, so a gauge added in the middle moves the ones after it.
    explicit GaugePage(AllKinds)
        : page(makePage())
    {
        // Turns a pointer to a particular gauge into a QWidget pointer, for the factories that set
        // up their gauge in several steps.
        const auto widget = [](QWidget* g) { return g; };
        place({
            [&] { return target(new GaugeArc, 30); },
            [&] {
                auto g = new GaugeCar;
                g->setValue(65);
                return widget(g);
            },
            [&] { return target(new GaugeCircle, 70); },
            [&] {
                auto g = new GaugeClock;
                g->setSecondStyle(GaugeClock::SecondStyle_Continue);
                return widget(g);
            },
            [&] { return widget(new GaugeCloud); },
            [&] { return target(new GaugeColor, 45); },
            [&] { return target(new GaugeCompass, 225); },
            [&] {
                auto g = new GaugeCompassPan;
                g->setValue(135);
                return widget(g);
            },
            [&] { return target(new GaugeDecibel, 75); },
            [&] {
                auto g = new GaugeDial;
                g->setValue(65);
                return widget(g);
            },
            [&] { return target(new GaugeEdit, 36.5); },
            [&] {
                auto g = new GaugeLpm;
                g->setValue(25);
                return widget(g);
            },
            [&] {
                auto g = new GaugeMini;
                g->setShowValue(true);
                g->setValue(40);
                return widget(g);
            },
            [&] { return target(new GaugeNet, 800); },
            [&] { return target(new GaugePanel, 35); },
            [&] {
                auto g = new GaugePercent;
                g->setValue(50);
                return widget(g);
            },
            [&] {
                auto g = new GaugePlane;
                g->setDegValue(-20);
                g->setRollValue(50);
                return widget(g);
            },
            [&] {
                auto g = new GaugeProgress;
                g->setShowValue(true);
                g->setValue(60);
                return widget(g);
            },
            [&] {
                auto g = new GaugeRange;
                g->setRangeStyle(GaugeRange::RangeStyle_Circle);
                g->setUnit(QStringLiteral("%"));
                return widget(g);
            },
            [&] {
                auto g = new GaugeRound;
                g->setUnit(QStringLiteral("%"));
                g->setValue(45.5);
                return widget(g);
            },
            [&] { return target(new GaugeSimple, 45); },
            [&] { return target(new GaugeSpeed, 40); },
            [&] { return target(new GaugeWatch, 75.6); },
            [&] {
                auto g = new GaugeWeather;
                g->setOuterValue(60);
                g->setInnerValue(-10);
                auto type = GaugeWeather::WeatherType_PARTLYCLOUDY;
                g->setWeatherType(type);
                return widget(g);
            },
        });
    }

    // Animation on, with the shown value on its way to the target.
    void startAnimations()
    {
        // Widgets and painted items are kept in separate lists without a common type but QObject,
        // so both lists have to be walked.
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

    // An item paints from its own origin, so the painter is moved to the cell first. Restoring it
    // after each item keeps the offsets from adding up and any painter settings from reaching the
    // next one.
    void paintItems(QPainter& painter)
    {
        for (auto& [item, rect] : items) {
            painter.save();
            painter.translate(rect.topLeft());
            item->paint(&painter);
            painter.restore();
        }
    }

    // Owns the widget gauges as their Qt parent, so the bare pointers in gauges are good only
    // while the page lives.
    std::unique_ptr<QWidget> page;
    std::vector<QWidget*> gauges;
    // The painted items have no parent widget and are owned here, each with the cell that it is
    // painted in.
    std::vector<std::pair<std::unique_ptr<O_OGaugeColor>, QRect>> items;

private:
    // Static because it runs in the initialiser of page, the first member, when gauges and items
    // do not exist yet.
    static std::unique_ptr<QWidget> makePage()
    {
        auto page = std::make_unique<QWidget>();
        page->resize(columns * cell, rows * cell);
        page->setAutoFillBackground(true);
        page->setPalette(QPalette(QColor(236, 240, 244)));
        return page;
    }

    // The remainder gives the column and the quotient the row. Index 8 gives 8 % 6 = 2 and 8 / 6 =
    // 1, so its cell starts at 400, 200; on the default page that is the first painted item.
    void place(const std::vector<std::function<QWidget*()>>& cells)
    {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QRect rect(int(i % columns) * cell, int(i / columns) * cell, cell, cell);
            if (QWidget* gauge = cells[i]()) {
                // The parent has to come before the geometry, because setParent() moves a widget
                // to 0, 0 of its new parent. It also hands the gauge over to the page.
                gauge->setParent(page.get());
                gauge->setGeometry(rect);
                gauges.push_back(gauge);
            } else {
                // Null means that the factory has just appended a painted item through item(), so
                // the last entry is the one waiting for its cell. A factory that returned null
                // without appending would change the wrong entry, or read from an empty list.
                items.back().second = rect;
            }
        }
    }

    // A template because setAnimation() and setValue() are not part of QWidget, so it takes just
    // the gauge types that have both. The animation goes off first, so that the gauge takes its
    // value at once instead of moving towards it.
    template <class Gauge>
    static QWidget* target(Gauge* gauge, double value)
    {
        gauge->setAnimation(false);
        gauge->setValue(value);
        return gauge;
    }

    // Appends a painted item and returns null, which tells place() to fill in the empty rectangle
    // left here. The size is set by hand, as there is no widget geometry to give it one.
    QWidget* item(double value, O_OGaugeColor::PointerStyle style)
    {
        auto gauge = std::make_unique<O_OGaugeColor>();
        gauge->setPointerStyle(style);
        gauge->setValue(value);
        gauge->setSize(QSizeF(cell, cell));
        items.emplace_back(std::move(gauge), QRect());
        return nullptr;
    }

public:
    // Looks for the slot by name at run time, since the gauges are handled as plain QObjects. The
    // speed and weather gauges are named separately because they are stepped in other ways. A
    // gauge that meets none of the three conditions keeps still.
    static bool animated(QObject* gauge)
    {
        return gauge->metaObject()->indexOfSlot("updateValue()") >= 0 || isSpeed(gauge)
               || qobject_cast<GaugeWeather*>(gauge);
    }

    // The speed gauge runs its shown value with a property animation, which
    // needs an event loop: the page steps its "animationValue" itself.
    static bool isSpeed(QObject* gauge) { return qobject_cast<GaugeSpeed*>(gauge) != nullptr; }

    // Sends a gauge towards a value 40 away, up from below 50 and down otherwise, so it swings
    // back and forth: 30 goes to 70 and then back to 30. A large value keeps going down first, as
    // in 5120 to 5080.
    static void startAnimation(QObject* gauge)
    {
        if (!animated(gauge))
            return;
        // The weather gauge moves both rings.
        if (auto weather = qobject_cast<GaugeWeather*>(gauge)) {
            // The animation is switched on before the new values are set, so that the rings move
            // to them. An outer value of 60 goes to 20 and back, and an inner value of -10 to 20
            // and back.
            weather->setAnimation(true);
            const double outer = weather->getOuterValue();
            const double inner = weather->getInnerValue();
            weather->setOuterValue(outer < 50 ? outer + 40 : outer - 40);
            weather->setInnerValue(inner < 0 ? inner + 30 : inner - 30);
            return;
        }
        // The round gauge replays its fill at every change, without a switch.
        if (gauge->metaObject()->indexOfSlot("setAnimation(bool)") >= 0)
            QMetaObject::invokeMethod(gauge, "setAnimation", Q_ARG(bool, true));
        // The painted item is read and set through its own methods, the widgets through their
        // "value" property, which spares a cast for each kind.
        const auto item = qobject_cast<O_OGaugeColor*>(gauge);
        const double value = item ? item->getValue() : gauge->property("value").toDouble();
        const double next = value < 50 ? value + 40 : value - 40;
        if (item)
            item->setValue(next);
        else
            gauge->setProperty("value", next);
    }

    // Takes one of three paths: two slots for the weather gauge, a computed step for the speed
    // gauge, and updateValue() for the others that have it. A gauge with none of these is left
    // alone.
    static void tickOne(QObject* gauge)
    {
        if (auto weather = qobject_cast<GaugeWeather*>(gauge)) {
            // The direct connection runs both slots at once, inside the call, so the timers
            // checked below already reflect this step.
            QMetaObject::invokeMethod(weather, "updateOuterValue", Qt::DirectConnection);
            QMetaObject::invokeMethod(weather, "updateInnerValue", Qt::DirectConnection);
            // The two rings may arrive at different ticks. New targets are set only when no timer
            // is active any more, as restarting earlier would turn round a ring still on its way.
            bool running = false;
            for (QTimer* timer : weather->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
                running = running || timer->isActive();
            if (!running)
                startAnimation(weather);
            return;
        }
        // Moves the shown value by one per tick and stops it exactly at the target: from 39.5
        // towards 40, min(40.5, 40) gives 40. That is what makes the comparison with ==
        // dependable. The tick that finds both equal sets the next target and does not step.
        if (auto speed = qobject_cast<GaugeSpeed*>(gauge)) {
            const double shown = speed->getAnimationValue();
            const double target = speed->getValue();
            if (shown == target)
                startAnimation(speed);
            else
                speed->setAnimationValue(shown < target ? std::min(shown + 1, target) : std::max(shown - 1, target));
            return;
        }
        // The index serves both as the test for the slot and as the handle to invoke it, so the
        // name is looked up once per tick.
        const int tick = gauge->metaObject()->indexOfSlot("updateValue()");
        if (tick < 0)
            return;
        // An inactive timer after the step is the sign that the gauge has arrived, so it is
        // checked after the call and not before. A gauge without a timer as a direct child is
        // still stepped but is not sent off again.
        QTimer* timer = gauge->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        gauge->metaObject()->method(tick).invoke(gauge, Qt::DirectConnection);
        if (timer && !timer->isActive())
            startAnimation(gauge);
    }
};
