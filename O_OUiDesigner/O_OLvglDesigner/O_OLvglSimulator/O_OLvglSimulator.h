#pragma once

#include <QQuickWindow>

class O_OLvglPaintedItem;
class QQuickMouseArea;
class QQuickText;

// The offline simulator: the main LVGL display in a window of its own,
// filled with live pages from a JSON screen description, under a bar that
// leads from page to page. It expects the LVGL runtime and its clock to run
// (O_OLvgl::instance(), startTimer()).
class O_OLvglSimulator : public QQuickWindow
{
    Q_OBJECT
public:
    // The bar above the display.
    static constexpr int barHeight = 32;

    explicit O_OLvglSimulator(QWindow* parent = nullptr);
    ~O_OLvglSimulator() override;

    // Replaces the screen with the described pages, the first of them shown;
    // false (and an empty screen) when the text is no screen description.
    static bool simulate(const QString& json);
    // Shows the described page `index` (from 0) alone: the pages lie on one
    // another. False when there is no such page.
    static bool showPage(int index);
    // The page shown, -1 when there is none.
    static int shownPage();

    O_OLvglPaintedItem* displayItem() const { return item; }
    // The bar's page name ("UI1  1/2") and its two buttons.
    QQuickText* pageText() const { return pageLabel; }
    QQuickMouseArea* previousButton() const { return previous; }
    QQuickMouseArea* nextButton() const { return next; }

private:
    void updateBar();

    O_OLvglPaintedItem* item = nullptr;
    QQuickText* pageLabel = nullptr;
    QQuickMouseArea* previous = nullptr;
    QQuickMouseArea* next = nullptr;
};
