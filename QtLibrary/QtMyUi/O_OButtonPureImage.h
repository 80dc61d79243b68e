#pragma once

#include <QQuickItem>

class QQuickColorImage;

// A picture-only button: the picture above the factory's ItemDelegate.
class O_OButtonPureImage : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OButtonPureImage(QQuickItem* parent = nullptr);

    QQuickColorImage* image = nullptr;
    QObject* background = nullptr;
};
