/*
 * Sets up LVGL once for the process, drives it from a Qt timer and translates widget kinds to and
 * from their names. Constructing the single instance initialises the library; the clock stands
 * still until startTimer is called.
 */
#include "O_OLvgl.h"

#include "O_OLvglPort.h"
#include "lvgl.h"

#include <QMetaEnum>
#include <QTimer>

namespace {
constexpr int clockIntervalMs = 10;
}

const QMap<int, QSize> O_OLvgl::geometry{
    {O_OLvgl::Text, QSize(200, 50)},
    {O_OLvgl::Button, QSize(120, 60)},
    {O_OLvgl::ImageButton, QSize(100, 100)},
    {O_OLvgl::Switch, QSize(100, 50)},
    {O_OLvgl::Slider, QSize(250, 100)},
    {O_OLvgl::LED, QSize(100, 100)},
};

O_OLvgl::O_OLvgl()
{
    init();
}

O_OLvgl* O_OLvgl::instance()
{
    // A function-local static: its first construction is thread-safe.
    static O_OLvgl* object = new O_OLvgl;
    return object;
}

void O_OLvgl::init()
{
    lv_init();
}

void O_OLvgl::startTimer()
{
    if (timer)
        return;
    timer = new QTimer(this);
    // A coarse Qt timer may be off by about 5 percent; the precise type aims for millisecond
    // accuracy.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [] { lv_integr_timer(); });
    timer->start(clockIntervalMs);
}

QString O_OLvgl::enumStrUiType(int kind)
{
    // A value outside the enum has no key, so the result is an empty string.
    return QString::fromLatin1(QMetaEnum::fromType<UiType>().valueToKey(kind));
}

int O_OLvgl::enumIntUiType(const QString& name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<UiType>().keyToValue(name.toLatin1().constData(), &ok);
    // An unknown name gives -1, which no kind uses; "Button" gives 3.
    return ok ? value : -1;
}
