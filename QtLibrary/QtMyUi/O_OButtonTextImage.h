#pragma once

#include <QQuickItem>

class O_OTextCenterAuto;
class QQuickColorImage;

// A tool-bar button: the picture above, a fitting label taking 1/n of the
// height at the bottom, over the factory's ItemDelegate.
class O_OButtonTextImage : public QQuickItem
{
    Q_OBJECT
public:
    O_OButtonTextImage(int n, QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    QQuickColorImage* image = nullptr;
    O_OTextCenterAuto* text = nullptr;
};
