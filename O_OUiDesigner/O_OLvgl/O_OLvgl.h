#pragma once
// The one LVGL runtime of the process and the shared words of the LVGL
// designer: widget kinds and their default sizes.

#include <QMap>
#include <QObject>
#include <QSize>

class QTimer;

class O_OLvgl : public QObject
{
    Q_OBJECT
public:
    enum UiType { Root = 0, Page = 1, Text = 2, Button = 3, ImageButton = 4, Switch = 5, Slider = 6, LED = 7 };
    Q_ENUM(UiType)

    // Created (and LVGL initialised) on the first call; never destroyed.
    static O_OLvgl* instance();

    void init();
    // Starts the 10 ms LVGL clock once; later calls do nothing.
    void startTimer();

    static QString enumStrUiType(int kind);
    static int enumIntUiType(const QString& name);

    // Default size of each kind; Root and Page have none (-1 x -1).
    static const QMap<int, QSize> geometry;

    QTimer* timer = nullptr;

private:
    O_OLvgl();
};
