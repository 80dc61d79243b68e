#pragma once

#include <QQuickItem>

class O_OTextCenterAuto;
class QQuickColorImage;

// A picture with a fitting label over it, `margin` pixels in from every
// side (none below 1). Not clickable.
class O_OCenterTextImage : public QQuickItem
{
    Q_OBJECT
public:
    O_OCenterTextImage(int margin, QQuickItem* parent = nullptr);

    QQuickColorImage* image = nullptr;
    O_OTextCenterAuto* text = nullptr;
};
