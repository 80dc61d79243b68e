#pragma once

#include <QColor>
#include <QtQuick/private/qquickmousearea_p.h>

class O_OFrame;
class O_OTextLeftAuto;
class QQuickRectangle;

// A round mark and a label that acts as a radio button (`radio`: a click
// only checks) or as a check box (a click toggles). Code that writes
// `checked` itself calls checkedRefresh() and emits checkedChanged().
class O_ORadioButton : public QQuickMouseArea
{
    Q_OBJECT
public:
    explicit O_ORadioButton(QQuickItem* parent = nullptr);

    void checkedRefresh();
    void colorRefresh();

    QQuickRectangle* dot = nullptr;
    O_OFrame* ring = nullptr;
    QColor color = Qt::black;
    O_OTextLeftAuto* text = nullptr;
    bool checked = false;
    bool radio = true;

signals:
    void checkedChanged();

private:
    void onClicked();
};
