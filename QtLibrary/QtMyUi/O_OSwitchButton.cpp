/*
 * Paints an on/off switch and slides its handle between two ends. A press or setChecked leads to
 * change, which hands the new state to changeState; that sets the target endX and the step, and
 * the timer moves startX towards it, one repaint per tick. The background and label follow checked
 * at once, while the handle is drawn at startX and may still be on its way.
 */
#include "O_OSwitchButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int slideInterval = 30;
constexpr int deferInterval = 10;
}

O_OSwitchButton::O_OSwitchButton(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , timer(new QTimer(this))
{
    timer->setInterval(slideInterval);
    connect(timer, &QTimer::timeout, this, &O_OSwitchButton::updateValue);
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::AllButtons);
    connect(this, &QQuickItem::widthChanged, this, &O_OSwitchButton::resizeEvent);
    connect(this, &QQuickItem::heightChanged, this, &O_OSwitchButton::resizeEvent);
}

O_OSwitchButton::~O_OSwitchButton()
{
    if (timer->isActive())
        timer->stop();
}

// Left offset of the handle when on. The Rect handle takes half the width, the round ones are as
// wide as the item is high: 70 x 30 gives 35 and 40.
int O_OSwitchButton::onOffset() const
{
    if (buttonStyle == ButtonStyle_Rect)
        return int(width() - width() * 0.5);
    return int(width() - height());
}

void O_OSwitchButton::paint(QPainter* painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawBg(painter);
    drawSlider(painter);
}

void O_OSwitchButton::drawBg(QPainter* painter)
{
    const double W = width();
    const double H = height();
    painter->save();
    painter->setPen(Qt::NoPen);
    QColor bg = checked ? bgColorOn : bgColorOff;
    // Only the background fades when disabled; the handle keeps its colours.
    if (!isEnabled())
        bg.setAlpha(60);
    painter->setBrush(bg);

    if (buttonStyle == ButtonStyle_Rect) {
        painter->drawRoundedRect(QRectF(0, 0, W, H), rectRadius, rectRadius);
    } else if (buttonStyle == ButtonStyle_CircleIn) {
        const int h = int(H);
        const int w = int(W);
        const int d = std::min(h, w);
        QPainterPath path;
        path.addEllipse(0, 0, d, d);
        path.addEllipse(w - d, 0, d, d);
        // Joins the centres of the two end circles: at 100 x 30 they start at 0 and 70, and the
        // rectangle runs from 15 to 85.
        path.addRect(d / 2, 0, w - d, h);
        // With the default odd-even rule the overlaps of circles and rectangle would be left as
        // holes.
        path.setFillRule(Qt::WindingFill);
        painter->drawPath(path.simplified());
    } else if (buttonStyle == ButtonStyle_CircleOut) {
        // The track is inset by half the height at both ends, so the round handle is centred on a
        // track end when it rests.
        painter->drawRoundedRect(QRect(int(H * 0.5), space, int(W - H), int(H - 2 * space)), rectRadius, rectRadius);
    }

    if (buttonStyle == ButtonStyle_Rect || buttonStyle == ButtonStyle_CircleIn) {
        if (showText) {
            // k is roughly the room the handle takes; the text is centred in the rest, on the side
            // away from the handle.
            const int k = buttonStyle == ButtonStyle_Rect ? int(W * 0.5 - 5)
                                                          : int(std::min(W, H) - 2 * space) - 5;
            if (checked) {
                painter->setPen(textColorOn);
                painter->drawText(QRect(0, 0, int(W - k), int(H)), Qt::AlignCenter, textOn);
            } else {
                painter->setPen(textColorOff);
                painter->drawText(QRect(k, 0, int(W - k), int(H)), Qt::AlignCenter, textOff);
            }
        } else if (showCircle) {
            // The mark keeps c / 2 from its edge: at 100 x 30, c is 15 and it is drawn at 7 when
            // on, 77 when off.
            const int c = int(std::min(W, H) * 0.5);
            const int top = int((H - c) * 0.5);
            painter->setPen(QPen(checked ? textColorOn : textColorOff, 2));
            painter->setBrush(Qt::NoBrush);
            if (checked)
                painter->drawEllipse(c / 2, top, c, c);
            else
                painter->drawEllipse(int(W - 1.5 * c), top, c, c);
        }
    }
    painter->restore();
}

void O_OSwitchButton::drawSlider(QPainter* painter)
{
    const double W = width();
    const double H = height();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(checked ? sliderColorOn : sliderColorOff);

    if (buttonStyle == ButtonStyle_Rect) {
        painter->drawRoundedRect(QRect(startX + space, space, int(W * 0.5 - 2 * space), int(H - 2 * space)),
                                 rectRadius, rectRadius);
    } else if (buttonStyle == ButtonStyle_CircleIn) {
        const int s = std::min(int(H), int(W)) - 2 * space;
        painter->drawEllipse(startX + space, space, s, s);
    } else if (buttonStyle == ButtonStyle_CircleOut) {
        const int h = int(H);
        QRadialGradient gradient(QPointF((2 * startX + h - 1) / 2, (h - 1) / 2), h / 2);
        if (checked) {
            gradient.setColorAt(0, Qt::white);
            gradient.setColorAt(0.5, Qt::white);
            // The short span from 0.5 to 0.6 gives a soft edge between the white core and the
            // coloured ring.
            gradient.setColorAt(0.6, sliderColorOn);
            gradient.setColorAt(1, sliderColorOn);
        } else {
            gradient.setColorAt(0, sliderColorOff);
            gradient.setColorAt(0.5, sliderColorOff);
            gradient.setColorAt(0.6, bgColorOff);
            gradient.setColorAt(1, bgColorOff);
        }
        painter->setBrush(gradient);
        painter->drawEllipse(startX, 0, h, h);
    }
    painter->restore();
}

void O_OSwitchButton::changeState(bool on)
{
    checked = on;
    step = int(width() / 7);
    endX = on ? onOffset() : 0;
    // When animated, the repaint comes from the first tick, not from here.
    if (animation) {
        timer->start();
    } else {
        startX = endX;
        update();
    }
}

void O_OSwitchButton::updateValue()
{
    // A step of 0 (an item narrower than 7 px) would never arrive: jump.
    if (step <= 0) {
        startX = endX;
        timer->stop();
    } else if (checked) {
        // Overshoots, then snaps back. A Rect switch 70 wide has step 10 and target 35: startX
        // goes 10, 20, 30, 40, and the next tick sets 35 and stops.
        if (startX < endX) {
            startX += step;
        } else {
            startX = endX;
            timer->stop();
        }
    } else {
        if (startX > endX) {
            startX -= step;
        } else {
            startX = endX;
            timer->stop();
        }
    }
    update();
}

void O_OSwitchButton::mousePressEvent(QMouseEvent*)
{
    change();
}

void O_OSwitchButton::change()
{
    // In this mode a press only reports the present state and flips nothing; setCheckedNoSignal
    // can then move the switch.
    if (pressChangeNow) {
        emit pressed(checked);
        return;
    }
    changeState(!checked);
    emit checkedChanged(checked);
}

void O_OSwitchButton::setChecked(bool v)
{
    // Tested before the comparison with checked, so a later call can cancel a waiting one: off,
    // then true, then false within the delay changes nothing and emits nothing.
    if (pending) {
        // A deferred call is on its way: it now sets this value.
        pendingChecked = v;
        return;
    }
    if (v == checked)
        return;
    // A step of 0 means the width gave no usable step, as after a resize to less than 50; the
    // change is then put off briefly.
    if (step != 0) {
        change();
        return;
    }
    pending = true;
    pendingChecked = v;
    QTimer::singleShot(deferInterval, this, [this] {
        // Cleared before change, since a receiver of checkedChanged may call setChecked again and
        // must not be taken for a waiting call.
        pending = false;
        // Compared again because a press may have altered checked during the delay.
        if (pendingChecked != checked)
            change();
    });
}

// Slides the handle like a normal change, but leaves checkedChanged out.
void O_OSwitchButton::setCheckedNoSignal(bool v)
{
    if (v != checked)
        changeState(v);
}

void O_OSwitchButton::resizeEvent()
{
    step = int(width() / 50);
    // A resize puts the handle straight at its end for the new width, without sliding.
    startX = checked ? onOffset() : 0;
    update();
}

// Repaints only on a real change. The template is defined here, so its uses must stay in this
// source file.
template <class T>
void O_OSwitchButton::store(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    update();
}

void O_OSwitchButton::setSpace(int v) { store(space, v); }
void O_OSwitchButton::setRectRadius(int v) { store(rectRadius, v); }
// Affects only what a press does, not the picture, so it needs no repaint.
void O_OSwitchButton::setPressChangeNow(bool v) { pressChangeNow = v; }
void O_OSwitchButton::setShowText(bool v) { store(showText, v); }
void O_OSwitchButton::setShowCircle(bool v) { store(showCircle, v); }
void O_OSwitchButton::setAnimation(bool v) { store(animation, v); }
void O_OSwitchButton::setButtonStyle(ButtonStyle v) { store(buttonStyle, v); }
void O_OSwitchButton::setBgColorOff(QColor v) { store(bgColorOff, v); }
void O_OSwitchButton::setBgColorOn(QColor v) { store(bgColorOn, v); }
void O_OSwitchButton::setSliderColorOff(QColor v) { store(sliderColorOff, v); }
void O_OSwitchButton::setSliderColorOn(QColor v) { store(sliderColorOn, v); }
void O_OSwitchButton::setTextColorOff(QColor v) { store(textColorOff, v); }
void O_OSwitchButton::setTextColorOn(QColor v) { store(textColorOn, v); }
void O_OSwitchButton::setTextOff(QString v) { store(textOff, v); }
void O_OSwitchButton::setTextOn(QString v) { store(textOn, v); }
