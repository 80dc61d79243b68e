#pragma once

#include "O_OPLCTableItemBackground.h"

class QQuickText;

// A task table cell with a left-aligned text that wraps anywhere and grows
// by 25 pixels per line.
class O_OPLCTableTextLeftItem : public O_OPLCTableItemBackground
{
    Q_OBJECT
public:
    explicit O_OPLCTableTextLeftItem(QQuickItem* parent = nullptr);

    virtual void initText();
    virtual void initQuickText();
    void lineCountChanged();

    QQuickText* text = nullptr;

public slots:
    void reused() override;
    void pooled() override;
    void changeSize() override;
    void refreshColor() override;
};
