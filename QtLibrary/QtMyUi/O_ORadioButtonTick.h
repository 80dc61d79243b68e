#pragma once

#include <QtQuick/private/qquickmousearea_p.h>

class O_OTextLeftAuto;
class O_OTickRect;

// A tick box and a label that acts as a check box or, with `radio`, as a
// radio button. Code that writes `checked` itself calls checkedRefresh() and
// emits checkedChanged().
class O_ORadioButtonTick : public QQuickMouseArea
{
    Q_OBJECT
public:
    explicit O_ORadioButtonTick(QQuickItem* parent = nullptr);

    void checkedRefresh();
    void mouseAreaClicked();

    O_OTextLeftAuto* text = nullptr;
    bool checked = false;
    bool radio = false;
    O_OTickRect* tick = nullptr;

signals:
    void checkedChanged();
};
