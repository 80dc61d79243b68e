#pragma once

#include <QQuickWindow>

class O_OLvglPaintedItem;

// The offline simulator: the main LVGL display in a window of its own,
// filled with live pages from a JSON screen description. It expects the
// LVGL runtime and its clock to run (O_OLvgl::instance(), startTimer()).
class O_OLvglSimulator : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_OLvglSimulator(QWindow* parent = nullptr);
    ~O_OLvglSimulator() override;

    // Replaces the screen with the described pages; false (and an empty
    // screen) when the text is no screen description.
    static bool simulate(const QString& json);

    O_OLvglPaintedItem* displayItem() const { return item; }

private:
    O_OLvglPaintedItem* item = nullptr;
};
