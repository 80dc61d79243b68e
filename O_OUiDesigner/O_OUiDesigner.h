#pragma once

#include <QQuickWindow>

// Base of the designer windows: a 1280 x 720 window whose work item fills its
// content item and is watched by the window's event filter. A derived window
// may put its own work item in `item`.
class O_OUiDesigner : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_OUiDesigner(QWindow* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QQuickItem* item = nullptr;
};
