#pragma once

#include <QtQuick/private/qquicktextinput_p.h>

class O_OTextAutoLeft;

// Input whose font takes the size at which a hidden auto-fitting label fits
// the same text into the same box.
class O_OLineEditAuto : public QQuickTextInput
{
    Q_OBJECT
public:
    explicit O_OLineEditAuto(QQuickItem* parent = nullptr);

    void refreshFontSize();

    O_OTextAutoLeft* measure = nullptr;
};
