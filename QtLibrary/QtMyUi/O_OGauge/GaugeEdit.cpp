/*
 * Draws a ring gauge with an editable number in its middle. A line edit covers the whole widget,
 * and this class filters its events to add keys, wheel and a focus effect. Typed text goes through
 * textChanged to setValue, and setValue writes the number back into the field, so the two call
 * each other until the value no longer changes. The field shows the target at once, while the ring
 * follows the shown value, moved by the timer through updateValue.
 */
#include "GaugeEdit.h"

#include "GaugeMapping.h"
#include "GaugePaint.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegExpValidator>
#include <QTimer>
#include <QWheelEvent>

GaugeEdit::GaugeEdit(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
{
    connect(m_value.makeTimer(this), &QTimer::timeout, this, &GaugeEdit::updateValue);
    // The text is set before the connection below is made, so this first "0" does not run
    // textChanged on a half-built widget.
    m_field->setText(QStringLiteral("0"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->installEventFilter(this);
    // Accepts an optional minus, digits and an optional fraction: -12.5 passes, while +3 and .5 do
    // not.
    m_field->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^-?[0-9]+([.]{1}[0-9]+){0,1}$")), this));
    connect(m_field, &QLineEdit::textChanged, this, &GaugeEdit::textChanged);
    initStyle();
}

QSize GaugeEdit::sizeHint() const
{
    return QSize(200, 200);
}

QSize GaugeEdit::minimumSizeHint() const
{
    return QSize(50, 50);
}

void GaugeEdit::setRange(double minValue, double maxValue)
{
    if (GaugeSetter::setRange(*this, m_value, minValue, maxValue))
        update();
}

void GaugeEdit::setRange(int minValue, int maxValue)
{
    // The casts choose the double overload; plain ints would lead back to this method.
    setRange(double(minValue), double(maxValue));
}

void GaugeEdit::setMinValue(double minValue)
{
    if (minValue < m_value.maxValue())
        setRange(minValue, m_value.maxValue());
}

void GaugeEdit::setMaxValue(double maxValue)
{
    if (m_value.minValue() < maxValue)
        setRange(m_value.minValue(), maxValue);
}

// The value is stored before anything else, so the nested call made when the field's text changes
// finds it already there and stops. The field is written last for the same reason: by then the
// signals and the repaint of this call are done.
void GaugeEdit::setValue(double value)
{
    if (!m_value.store(value))
        return;
    emit valueChanged(m_value.value());
    // The signal has a double and an int form, and listeners to either hear of each change.
    emit valueChanged(GaugeValue::truncated(m_value.value()));
    if (m_value.follow())
        update();
    // The field shows every new value; a text with more than 6 significant
    // digits comes back through textChanged once, rounded.
    m_field->setText(GaugeMapping::editText(m_value.value()));
}

void GaugeEdit::setValue(int value)
{
    setValue(double(value));
}

void GaugeEdit::setUnit(const QString& unit)
{
    if (GaugeSetter::store(m_unit, unit))
        update();
}

void GaugeEdit::setStartAngle(int startAngle)
{
    if (GaugeSetter::store(m_startAngle, startAngle))
        update();
}

void GaugeEdit::setEndAngle(int endAngle)
{
    if (GaugeSetter::store(m_endAngle, endAngle))
        update();
}

void GaugeEdit::setAnimation(bool animation)
{
    if (m_value.setAnimation(animation))
        update();
}

void GaugeEdit::setAnimationStep(double animationStep)
{
    if (m_value.setAnimationStep(animationStep))
        update();
}

void GaugeEdit::setOuterCircleColor(const QColor& outerCircleColor)
{
    if (GaugeSetter::store(m_outerCircleColor, outerCircleColor))
        update();
}

void GaugeEdit::setInnerCircleColor(const QColor& innerCircleColor)
{
    if (GaugeSetter::store(m_innerCircleColor, innerCircleColor))
        update();
}

void GaugeEdit::setCenterCircleColor(const QColor& centerCircleColor)
{
    if (GaugeSetter::store(m_centerCircleColor, centerCircleColor))
        update();
}

void GaugeEdit::setUsedColor(const QColor& usedColor)
{
    if (GaugeSetter::store(m_usedColor, usedColor))
        update();
}

void GaugeEdit::setFreeColor(const QColor& freeColor)
{
    if (GaugeSetter::store(m_freeColor, freeColor))
        update();
}

void GaugeEdit::setTextColor(const QColor& textColor)
{
    if (!GaugeSetter::store(m_textColor, textColor))
        return;
    update();
    // The number is drawn by the field, not by paintEvent, so its colour has to go through the
    // style sheet.
    initStyle();
}

void GaugeEdit::initStyle()
{
    // The transparent background lets the painted discs show through the field, which lies over
    // them.
    m_field->setStyleSheet(QStringLiteral("border:none;background-color:rgba(0,0,0,0);"
                                          "selection-background-color:rgba(0,0,0,0);color:%1;")
                               .arg(m_textColor.name()));
}

// Fits the digits to the field's size, using the text of the stored value. It must run again when
// either changes, hence the calls from textChanged and resizeEvent. With no size to offer, the old
// font stays.
void GaugeEdit::changeFont()
{
    const auto pixelSize = GaugeMapping::editFontPixelSize(GaugeMapping::editText(m_value.value()), m_field->size());
    if (!pixelSize)
        return;
    QFont font;
    font.setPixelSize(*pixelSize);
    m_field->setFont(font);
}

void GaugeEdit::updateValue()
{
    m_value.tick();
    // The field needs nothing here, as it has shown the target since setValue; only the ring
    // moves.
    update();
}

void GaugeEdit::textChanged(const QString& value)
{
    // Text that is no number, such as an empty field or a lone minus, converts to 0.
    setValue(value.toDouble());
    changeFont();
}

bool GaugeEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Focus widens every disc by 8 in radius. The largest becomes 91 + 8 = 99, which still
            // fits the frame's half width of 100.
            m_focusGrowth = event->type() == QEvent::FocusIn ? 8 : 0;
            update();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const double step = key == Qt::Key_Up       ? 1
                                : key == Qt::Key_Down   ? -1
                                : key == Qt::Key_PageUp ? 10
                                : key == Qt::Key_PageDown ? -10
                                                          : 0;
            if (step != 0)
                setValue(m_value.value() + step);
            break;
        }
        case QEvent::Wheel:
            setValue(m_value.value()
                     + GaugeMapping::wheelNotches(static_cast<QWheelEvent*>(event)->angleDelta().y()));
            break;
        default:
            break;
        }
    }
    // The field still gets every event.
    return QWidget::eventFilter(watched, event);
}

void GaugeEdit::resizeEvent(QResizeEvent*)
{
    // The field must have its new size before changeFont, which measures it.
    m_field->resize(width(), height());
    changeFont();
}

void GaugeEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GaugePaint::squareFrame(painter, width(), height());
    // The discs are painted from the largest to the smallest, each leaving a band of the one
    // below. The ring is a pie of radius 75 whose middle is covered to 60, so it is 15 wide, and
    // the focus growth shifts both edges alike.
    GaugePaint::disc(painter, GaugePaint::discRect(91 + m_focusGrowth), m_outerCircleColor);
    GaugePaint::disc(painter, GaugePaint::discRect(80 + m_focusGrowth), m_innerCircleColor);
    drawRing(painter);
    // The centre covers the inside of the ring.
    GaugePaint::disc(painter, GaugePaint::discRect(60 + m_focusGrowth), m_centerCircleColor);
    drawUnit(painter);
}

void GaugeEdit::drawRing(QPainter& painter)
{
    const double sweep = GaugePaint::sweep(m_startAngle, m_endAngle);
    // 270 minus the start angle changes from clockwise degrees below the centre to Qt's
    // anticlockwise ones from three o'clock. The used part is the shown value's share of the
    // sweep.
    GaugePaint::splitPie(painter, GaugePaint::discRect(75 + m_focusGrowth), 270 - m_startAngle,
                         m_value.fraction(m_value.shown()) * sweep, sweep, m_usedColor, m_freeColor);
}

void GaugeEdit::drawUnit(QPainter& painter)
{
    painter.save();
    painter.setPen(m_textColor);
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    // The box spans y from 13 to 100, which centres the unit at 56.5, below the number in the
    // middle.
    painter.drawText(QRectF(-100, 13, 200, 87), Qt::AlignCenter, m_unit);
    painter.restore();
}
