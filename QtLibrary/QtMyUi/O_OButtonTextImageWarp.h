#pragma once

#include <QQuickItem>

class O_OTextHCenter;
class QQuickColorImage;

// A column button whose label wraps from the top and keeps its font size.
class O_OButtonTextImageWarp : public QQuickItem
{
    Q_OBJECT
public:
    O_OButtonTextImageWarp(int n, QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    QQuickColorImage* image = nullptr;
    O_OTextHCenter* text = nullptr;
};
