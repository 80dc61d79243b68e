#pragma once

#include <QQuickWindow>

// A test window with a Slider and a Button preview side by side.
class O_OLvglWindow : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_OLvglWindow(QWindow* parent = nullptr);

    void createUi();
};
