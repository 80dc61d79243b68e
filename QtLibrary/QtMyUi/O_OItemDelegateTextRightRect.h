#pragma once

#include <QQuickItem>

class O_OTextAutoRight;
class QQuickRectangle;

// A clickable cell with a right-aligned wrapping label over a coloured
// rectangle.
class O_OItemDelegateTextRightRect : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OItemDelegateTextRightRect(QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    O_OTextAutoRight* text = nullptr;
    QQuickRectangle* rect = nullptr;
};
