#pragma once

#include "O_OTableItemBackground.h"

class QQuickTextInput;

// O_OTable cell with an editable text line that shows the cell's display text.
class O_OTableItemText : public O_OTableItemBackground
{
    Q_OBJECT
public:
    explicit O_OTableItemText(QQuickItem* parent = nullptr);

    QQuickTextInput* textInput = nullptr;

public slots:
    void pooled() override;
    void reused() override;
};
