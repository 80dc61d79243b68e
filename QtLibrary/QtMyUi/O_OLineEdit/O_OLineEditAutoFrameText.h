#pragma once

#include <QQuickItem>
#include <QString>

class O_OLineEditAutoFrame;
class O_OTextAutoCenter;

// A label and a framed fitting input in a row; the label takes the
// row's width divided by `divisor`.
class O_OLineEditAutoFrameText : public QQuickItem
{
public:
    O_OLineEditAutoFrameText(const QString& text, int divisor, QQuickItem* parent = nullptr);

    O_OTextAutoCenter* label = nullptr;
    O_OLineEditAutoFrame* edit = nullptr;
};
