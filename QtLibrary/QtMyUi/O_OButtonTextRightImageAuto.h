#pragma once

#include <QQuickItem>

class O_OTextLeftAuto;
class QQuickColorImage;

// A row button: a square picture at the left, a fitting label in the rest.
class O_OButtonTextRightImageAuto : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OButtonTextRightImageAuto(QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    QQuickColorImage* image = nullptr;
    O_OTextLeftAuto* text = nullptr;
};
