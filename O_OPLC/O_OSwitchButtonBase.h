#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

class O_OTextCenterAuto;
class QQuickRectangle;

// A small checkable button of a task switcher (the PLC tab's and the Lua
// tab's): a bordered fill that shows its state under a centred caption.
class O_OSwitchButtonBase : public QQuickAbstractButton
{
    Q_OBJECT
public:
    explicit O_OSwitchButtonBase(QQuickItem* parent = nullptr);

    void setPressedColor(const QColor& color);
    void setHoveredColor(const QColor& color);
    void setNormalColor(const QColor& color);
    void setColors(const QColor& pressed, const QColor& hovered, const QColor& normal);
    // The fill the state gives right now.
    QColor fillColor() const;

    QQuickRectangle* rectangle = nullptr;
    O_OTextCenterAuto* label = nullptr;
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

// Two switcher buttons of equal width side by side; made by the switcher's
// own classes, which keep them under their own names.
class O_OSwitchButtonPairBase : public QQuickItem
{
    Q_OBJECT
public:
    O_OSwitchButtonPairBase(O_OSwitchButtonBase* first, O_OSwitchButtonBase* second, QQuickItem* parent);

protected:
    O_OSwitchButtonBase* firstMade;
    O_OSwitchButtonBase* secondMade;
};

// One row of a task switcher: a caption and the button pair on a white
// background.
class O_OSwitchItemBase : public QQuickItem
{
    Q_OBJECT
public:
    O_OSwitchItemBase(QQuickItem* buttonPair, QQuickItem* parent);

    QQuickRectangle* background = nullptr;
    O_OTextCenterAuto* text = nullptr;

protected:
    QQuickItem* pairMade;
};
