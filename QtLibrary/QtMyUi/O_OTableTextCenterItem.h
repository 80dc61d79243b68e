#pragma once

#include "O_OTableBaseItem.h"

class QQuickText;

// Text cell controller of the table widget's headers: centred text on white
// rows that turns white and larger in a selected row.
class O_OTableTextCenterItem : public O_OTableBaseItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickText* text READ get_text WRITE set_text NOTIFY textChanged)
public:
    explicit O_OTableTextCenterItem(QObject* parent = nullptr);

    QQuickText* get_text() const { return text; }
    void setFont();
    void showDisplayText();

    QQuickText* text = nullptr;
    int shownLineCount = 1;

signals:
    void textChanged();

public slots:
    void set_text(QQuickText* value);
    void reused() override;
    void pooled() override;
    void refreshColor() override;
    void lineCountChanged();

private:
    void bindText();
};
