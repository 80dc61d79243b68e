/*
 * Declares a property panel cell that keeps one text item and hooks into the table's reuse,
 * pooling, binding and colour events.
 */
#pragma once

#include "O_OTableBasicItemBackground.h"

class O_OTextLeftAuto;

// One cell of the QML designer's property panel.
class O_OQmlAttributeTableItem : public O_OTableBasicItemBackground
{
    Q_OBJECT
public:
    explicit O_OQmlAttributeTableItem(QQuickItem* parent = nullptr);

    O_OTextLeftAuto* text = nullptr;

public:
    void reused() override;
    void pooled() override;
    void modelItemInit() override;
    void refreshColor() override;
};
