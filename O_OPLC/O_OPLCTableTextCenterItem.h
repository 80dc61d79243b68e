#pragma once

#include "O_OPLCTableItemBackground.h"

class O_OTextCenterAuto;

// A task table header cell: a centred, self-fitting text, larger on the
// selected row.
class O_OPLCTableTextCenterItem : public O_OPLCTableItemBackground
{
    Q_OBJECT
public:
    explicit O_OPLCTableTextCenterItem(QQuickItem* parent = nullptr);

    void initText();
    void setFont();
    void lineCountChanged();

    O_OTextCenterAuto* text = nullptr;
    int lineCount = 1;

public slots:
    void reused() override;
    void pooled() override;
    void changeSize() override;
    void refreshColor() override;
};
