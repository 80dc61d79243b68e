#pragma once

#include "O_OTableTextLeftItem.h"

// Text cell of the PLC program table: the command text and, in column 1, a
// pink hint with the command's shortcut-variable description.
class O_OTablePLCItem : public O_OTableTextLeftItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickText* clewText READ get_clewText WRITE set_clewText NOTIFY clewTextChanged)
public:
    explicit O_OTablePLCItem(QObject* parent = nullptr);

    QQuickText* get_clewText() const { return clewText; }
    void updateHint();

    QQuickText* clewText = nullptr;

signals:
    void clewTextChanged();

public slots:
    void set_clewText(QQuickText* value);
    void reused() override;
    void pooled() override;
    void initQuickText() override;
};
