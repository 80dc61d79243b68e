/*
 * Declares a painted Qt Quick item whose look and state sit in plain fields, exposed as properties
 * and changed through slots. Outside code comes in through the setters and the user through
 * mousePressEvent, while Qt asks for the picture through paint. A checked state requested before
 * the item has its first size is parked in pending and pendingChecked instead of checked. The
 * knob's place is kept apart from the state, in startX, and read through knobOffset.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// A forward declaration is enough because the class holds only a pointer; code that uses the timer
// needs the full header.
class QTimer;

// An on/off switch drawn with a painter: a track, a knob at the left (off) or
// right (on) end and a short text or ring in the free part of the track. A
// press toggles the state, or, in report-only mode, only reports it.
class O_OSwitchButton : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(int space READ getSpace WRITE setSpace)
    Q_PROPERTY(int rectRadius READ getRectRadius WRITE setRectRadius)
    Q_PROPERTY(bool checked READ getChecked WRITE setChecked)
    Q_PROPERTY(bool showText READ getShowText WRITE setShowText)
    Q_PROPERTY(bool showCircle READ getShowCircle WRITE setShowCircle)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(ButtonStyle buttonStyle READ getButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(QColor bgColorOff READ getBgColorOff WRITE setBgColorOff)
    Q_PROPERTY(QColor bgColorOn READ getBgColorOn WRITE setBgColorOn)
    Q_PROPERTY(QColor sliderColorOff READ getSliderColorOff WRITE setSliderColorOff)
    Q_PROPERTY(QColor sliderColorOn READ getSliderColorOn WRITE setSliderColorOn)
    Q_PROPERTY(QColor textColorOff READ getTextColorOff WRITE setTextColorOff)
    Q_PROPERTY(QColor textColorOn READ getTextColorOn WRITE setTextColorOn)
    Q_PROPERTY(QString textOff READ getTextOff WRITE setTextOff)
    Q_PROPERTY(QString textOn READ getTextOn WRITE setTextOn)

public:
    enum ButtonStyle {
        ButtonStyle_Rect = 0,
        ButtonStyle_CircleIn = 1,
        ButtonStyle_CircleOut = 2
    };
    // Registers the enumerators with the meta-object, so QML can name them when it sets
    // buttonStyle; it has to come after the enum.
    Q_ENUM(ButtonStyle)

    explicit O_OSwitchButton(QQuickItem* parent = nullptr);
    ~O_OSwitchButton() override;

    int getSpace() const { return space; }
    int getRectRadius() const { return rectRadius; }
    // Reads the field alone: while isCheckPending() is true, the requested state is in
    // pendingChecked and does not show here.
    bool getChecked() const { return checked; }
    // A setChecked before the first resize is still waiting to be taken.
    bool isCheckPending() const { return pending; }
    bool getShowText() const { return showText; }
    bool getShowCircle() const { return showCircle; }
    bool getAnimation() const { return animation; }
    ButtonStyle getButtonStyle() const { return buttonStyle; }
    QColor getBgColorOff() const { return bgColorOff; }
    QColor getBgColorOn() const { return bgColorOn; }
    QColor getSliderColorOff() const { return sliderColorOff; }
    QColor getSliderColorOn() const { return sliderColorOn; }
    QColor getTextColorOff() const { return textColorOff; }
    QColor getTextColorOn() const { return textColorOn; }
    QString getTextOff() const { return textOff; }
    QString getTextOn() const { return textOn; }

    // QQuickItem has no virtual of this name, so Qt Quick does not ask for these sizes by itself;
    // a caller has to apply them.
    QSize sizeHint() const { return QSize(60, 30); }
    QSize minimumSizeHint() const { return QSize(10, 5); }

    // Called by Qt Quick, possibly on the render thread while the GUI thread is blocked. A new
    // picture is requested with update(), not by calling this directly.
    void paint(QPainter* painter) override;
    // Knob offset from its off position, in pixels.
    int knobOffset() const { return startX; }

    // A plain method rather than an override, as Qt Quick items have no resize event of this form:
    // it runs only when called or connected.
    void resizeEvent();
    void drawBg(QPainter* painter);
    void drawSlider(QPainter* painter);

signals:
    void checkedChanged(bool checked);
    void pressed(bool checked);

private slots:
    void change();
    void updateValue();

public slots:
    // The setters' parameters have the names of the fields, so a body must write this->space to
    // reach the field and not the argument.
    void setSpace(int space);
    void setRectRadius(int rectRadius);
    void setChecked(bool checked);
    // Not tied to a property: assigning checked from QML goes through setChecked.
    void setCheckedNoSignal(bool checked);
    // This mode has no property and no getter, so it can be set only by a call and not read back.
    void setPressChangeNow(bool pressChangeNow);
    void setShowText(bool showText);
    void setShowCircle(bool showCircle);
    void setAnimation(bool animation);
    void setButtonStyle(ButtonStyle buttonStyle);
    void setBgColorOff(QColor bgColorOff);
    void setBgColorOn(QColor bgColorOn);
    void setSliderColorOff(QColor sliderColorOff);
    void setSliderColorOn(QColor sliderColorOn);
    void setTextColorOff(QColor textColorOff);
    void setTextColorOn(QColor textColorOn);
    void setTextOff(QString textOff);
    void setTextOn(QString textOn);

protected:
    // Qt delivers a press here only for the buttons given to setAcceptedMouseButtons; a QQuickItem
    // starts with none.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void changeState(bool on);
    int onOffset() const;
    // T is deduced from both arguments, so field and value must have exactly the same type.
    template <class T>
    void store(T& field, const T& value);

    int space = 2;
    int rectRadius = 5;
    bool checked = false;
    bool pressChangeNow = false;
    bool showText = true;
    bool showCircle = false;
    bool animation = false;
    ButtonStyle buttonStyle = ButtonStyle_CircleIn;
    QColor bgColorOff = QColor(111, 122, 126);
    QColor bgColorOn = QColor(21, 156, 119);
    // White in both states, so by default the track colour and the knob's end tell on from off.
    QColor sliderColorOff = QColor(255, 255, 255);
    QColor sliderColorOn = QColor(255, 255, 255);
    QColor textColorOff = QColor(250, 250, 250);
    QColor textColorOn = QColor(255, 255, 255);
    QString textOff = QStringLiteral("关闭");
    QString textOn = QStringLiteral("开启");
    int step = 0;
    // Zero puts the knob at its off end.
    int startX = 0;
    int endX = 0;
    QTimer* timer = nullptr;
    // The state a deferred setChecked will set; the last call wins.
    bool pendingChecked = false;
    // Needed beside pendingChecked, whose false alone could not tell a waiting request for off
    // from no request.
    bool pending = false;
};
