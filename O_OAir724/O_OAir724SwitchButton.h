#pragma once

#include <QColor>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

class O_OTextCenterAuto;
class QQuickRectangle;

// A flat run or stop button of the Air724 task switcher; its fill shows its
// state.
class O_OAir724SwitchButton : public QQuickAbstractButton
{
    Q_OBJECT
public:
    explicit O_OAir724SwitchButton(QQuickItem* parent = nullptr);

    void setPressedColor(const QColor& color);
    void setHoveredColor(const QColor& color);
    void setNormalColor(const QColor& color);
    // The fill the state gives right now.
    QColor fillColor() const;

    QQuickRectangle* background = nullptr;
    O_OTextCenterAuto* text = nullptr;
    QColor pressedColor = QColor(0x00, 0x80, 0x00);
    QColor hoveredColor = QColor(0x00, 0x80, 0x00).lighter(150);
    QColor normalColor = QColor(0x90, 0xee, 0x90);

signals:
    void pressedColorChanged();
    void hoveredColorChanged();
    void normalColorChanged();

private:
    void refreshColor();
};
