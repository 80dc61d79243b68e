#pragma once

#include "O_OTableBaseItem.h"

class QQuickText;

// Text cell controller: left-aligned wrapping text on rows coloured darkColor
// and lightColor; the row grows with the text's line count.
class O_OTableTextLeftItem : public O_OTableBaseItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickText* text READ get_text WRITE set_text NOTIFY textChanged)
public:
    explicit O_OTableTextLeftItem(QObject* parent = nullptr);

    QQuickText* get_text() const { return text; }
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
    virtual void initQuickText();
    void lineCountChanged();

private:
    void bindText();
};
