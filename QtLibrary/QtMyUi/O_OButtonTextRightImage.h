#pragma once

#include <QQuickItem>

class O_OTextLeft;
class QQuickColorImage;

// A row button: a square picture at the left, the label in the rest.
class O_OButtonTextRightImage : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OButtonTextRightImage(QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    QQuickColorImage* image = nullptr;
    O_OTextLeft* text = nullptr;
};
