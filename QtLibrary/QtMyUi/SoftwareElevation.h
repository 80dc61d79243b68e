#pragma once

#include <QQuickItem>
#include <QVariant>

class QQmlEngine;

// The Material style draws a raised control's or a popup's background through
// a layer whose effect (ElevationEffect) is a shader. Qt Quick's software
// renderer cannot draw shaders, and a layer shows only through its effect: a
// Button is bare text there, a ComboBox has no frame and a Dialog lets the page
// behind show through. Under that renderer every engine of the program loads
// this item in place of the style's effect: it takes the layer away, so the
// background draws itself, and gives a rectangle a frame where its shadow was.
// Under OpenGL nothing changes.
class SoftwareElevation : public QQuickItem
{
    Q_OBJECT
    // The properties the style sets on its effect.
    Q_PROPERTY(QVariant source READ source WRITE setSource)
    Q_PROPERTY(int elevation MEMBER elevation)
    Q_PROPERTY(bool fullWidth MEMBER fullWidth)
    Q_PROPERTY(bool fullHeight MEMBER fullHeight)
public:
    explicit SoftwareElevation(QQuickItem* parent = nullptr);

    // Whether Qt Quick draws with its software renderer (as chosen, or as
    // the environment asks before a window has chosen).
    static bool softwareRenderer();
    // Under the software renderer, the engine's elevation effects are this
    // item and no window draws a ripple (StillRipples); with any other
    // renderer the engine is left as it is. Before the engine loads its
    // first document.
    static void prepare(QQmlEngine* engine);
    // The background drawn without its layer: what the stand-in does to
    // the item it was given.
    static void flatten(QQuickItem* background);

    QVariant source() const { return sourceValue; }
    void setSource(const QVariant& value) { sourceValue = value; }

protected:
    void componentComplete() override;

private:
    QVariant sourceValue;
    int elevation = 0;
    bool fullWidth = false;
    bool fullHeight = false;
};
