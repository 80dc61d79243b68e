#pragma once

#include <QtQuick/private/qquickrectangle_p.h>

class O_OTextCenterAuto;

// One bracket box: the bracket in red on light green.
class O_OForeParenthesis : public QQuickRectangle
{
    Q_OBJECT
public:
    explicit O_OForeParenthesis(QQuickItem* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    O_OTextCenterAuto* label = nullptr;
};
