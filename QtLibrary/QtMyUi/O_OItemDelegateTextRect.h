#pragma once

#include "O_OItemDelegateText.h"

class QQuickRectangle;

// A clickable cell with a coloured rectangle under everything.
class O_OItemDelegateTextRect : public O_OItemDelegateText
{
    Q_OBJECT
public:
    explicit O_OItemDelegateTextRect(QQuickItem* parent = nullptr);

    QQuickRectangle* rect = nullptr;
};
