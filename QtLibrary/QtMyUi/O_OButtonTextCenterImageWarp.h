#pragma once

#include <QQuickItem>

class O_OTextCenterAuto;
class QQuickColorImage;

// A column button whose label wraps and keeps its font size.
class O_OButtonTextCenterImageWarp : public QQuickItem
{
    Q_OBJECT
public:
    O_OButtonTextCenterImageWarp(int n, QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    QQuickColorImage* image = nullptr;
    O_OTextCenterAuto* text = nullptr;
};
