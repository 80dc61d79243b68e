#pragma once

#include <QtQuick/private/qquicktextinput_p.h>

// One-line input that keeps its font.
class O_OLineEditFixed : public QQuickTextInput
{
    Q_OBJECT
public:
    explicit O_OLineEditFixed(QQuickItem* parent = nullptr);
};
