#pragma once

#include "O_OItemDelegateText.h"

class O_OFrame;

// A clickable cell framed by a thin border.
class O_OItemDelegateTextFrame : public O_OItemDelegateText
{
    Q_OBJECT
public:
    explicit O_OItemDelegateTextFrame(QQuickItem* parent = nullptr);

    O_OFrame* frame = nullptr;
};
