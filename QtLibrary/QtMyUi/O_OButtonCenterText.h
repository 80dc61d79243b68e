#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>

class QQuickButton;
class QQuickRectangle;
class QQuickText;

// Controller of a checkable button with a centred caption whose background
// colour follows its state ("O_OButtonCenterTextQml.qml"). Buttons that
// share a parent item form an exclusive group.
class O_OButtonCenterText : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickButton* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* background READ getBackground WRITE set_background NOTIFY backgroundChanged)
    Q_PROPERTY(QQuickText* text READ getText WRITE set_text NOTIFY textChanged)
public:
    explicit O_OButtonCenterText(QObject* parent = nullptr);

    QQuickButton* getRoot() const { return root; }
    QQuickRectangle* getBackground() const { return background; }
    QQuickText* getText() const { return text; }

    // First match: pressed, hovered, checked (all while enabled), else gray.
    QColor stateColor() const;
    // Sets the three state colours; each one that changes emits its signal,
    // and the background follows.
    void setColors(const QColor& pressed, const QColor& hovered, const QColor& normal);

    QQuickButton* root = nullptr;
    QColor pressedColor;
    QColor hoveredColor;
    QColor normalColor;
    QQuickRectangle* background = nullptr;
    QQuickText* text = nullptr;

public slots:
    void set_root(QQuickButton* value);
    void set_background(QQuickRectangle* value);
    void set_text(QQuickText* value);

signals:
    void rootChanged();
    void pressedColorChanged();
    void hoveredColorChanged();
    void normalColorChanged();
    void backgroundChanged();
    void textChanged();

private:
    void wireBackground();
    void colourBackground();

    QList<QMetaObject::Connection> backgroundHooks;
};
