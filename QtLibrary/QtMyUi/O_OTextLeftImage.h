#pragma once

#include <QQuickItem>

class QQuickColorImage;
class O_OTextLeftAuto;

// Left auto-fitting label with a square image, as high as the item, at its
// right end. The image's source is the caller's.
class O_OTextLeftImage : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OTextLeftImage(QQuickItem* parent = nullptr);

    QQuickColorImage* image = nullptr;
    O_OTextLeftAuto* label = nullptr;
};
