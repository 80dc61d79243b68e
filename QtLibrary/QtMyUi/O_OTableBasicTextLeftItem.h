#pragma once

#include "O_OTableBasicItemBackground.h"

class QQuickText;

// A coloured basic cell whose subclasses place their own left-aligned content;
// `text` stays null here.
class O_OTableBasicTextLeftItem : public O_OTableBasicItemBackground
{
    Q_OBJECT
public:
    explicit O_OTableBasicTextLeftItem(QQuickItem* parent = nullptr);

    QQuickText* text = nullptr;
};
