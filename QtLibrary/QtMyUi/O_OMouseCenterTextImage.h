#pragma once

#include <QQuickItem>

class O_OTextCenterAuto;
class QQuickColorImage;
class QQuickMouseArea;

// A picture with a fitting label over it, clickable through a plain mouse
// area (no highlight).
class O_OMouseCenterTextImage : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OMouseCenterTextImage(QQuickItem* parent = nullptr);

    QQuickMouseArea* mouseArea = nullptr;
    QQuickColorImage* image = nullptr;
    O_OTextCenterAuto* text = nullptr;
};
