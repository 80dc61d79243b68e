#pragma once

#include <QQuickItem>

class O_OTextCenterAuto;
class QQuickColorImage;

// A picture filling the button with a fitting label over it.
class O_OButtonCenterTextImage : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OButtonCenterTextImage(QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    QQuickColorImage* image = nullptr;
    O_OTextCenterAuto* text = nullptr;
};
