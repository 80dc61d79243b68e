#pragma once

#include <QColor>
#include <QQuickItem>

class O_OLineEditAutoFrame;
class O_ORadioButtonTick;
class QQuickMouseArea;
class QQuickRectangle;

// One colour, shown in a preview and in three text forms ("#2A7FD4",
// "2A7FD4", "42, 127, 212"); the user picks it from the screen, types it or
// ticks transparent. setColor shows a colour without any signal.
class O_OColorPicker : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OColorPicker(QQuickItem* parent = nullptr);
    ~O_OColorPicker() override;

    void setColor(const QColor& color);
    void showColorValue();

    // The colour of "#RRGGBB"-style text (digits after the "#" or not),
    // or an invalid colour when the text is not complete.
    static QColor fromHtml(const QString& text);
    static QColor fromHex(const QString& text);
    static QColor fromRgb(const QString& text);

    bool mousePressed = false;
    QQuickRectangle* colorRect;
    QQuickMouseArea* mouseArea;
    O_OLineEditAutoFrame* htmlEdit;
    O_OLineEditAutoFrame* hexEdit;
    O_OLineEditAutoFrame* rgbEdit;
    O_ORadioButtonTick* transparentTick;

signals:
    void colorChanged(QColor color);

private:
    void userColor(const QColor& color);
    void selectAllOnFocus(O_OLineEditAutoFrame* edit);
};
