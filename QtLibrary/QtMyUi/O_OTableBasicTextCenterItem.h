#pragma once

#include "O_OTableBasicItemBackground.h"

class QQuickText;

// A basic cell with a centred, self-fitting text that turns white on the
// selection colour.
class O_OTableBasicTextCenterItem : public O_OTableBasicItemBackground
{
    Q_OBJECT
public:
    explicit O_OTableBasicTextCenterItem(QQuickItem* parent = nullptr);

    QQuickText* text = nullptr;

public slots:
    void refreshColor() override;
};
