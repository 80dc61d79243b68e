#pragma once

// Paints a ruler widget or a painted control into an image or a recording
// device of a given size, as the rulers' and controls' tests read them, and
// lists what their meta-objects declare.

#include "GaugeRecorder.h"

#include <QImage>
#include <QMetaEnum>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QWidget>

#include <memory>

namespace RulerCanvas {

inline void paintInto(QPaintDevice& device, QObject& control, const QSize& size)
{
    QPainter painter(&device);
    if (auto item = qobject_cast<QQuickPaintedItem*>(&control)) {
        item->setSize(size);
        item->paint(&painter);
    } else if (auto widget = qobject_cast<QWidget*>(&control)) {
        widget->resize(size);
        widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

// An image filled with white before the control paints over it.
inline QImage image(QObject& control, const QSize& size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    paintInto(out, control, size);
    return out;
}

inline std::unique_ptr<GaugeRecorder> record(QObject& control, const QSize& size)
{
    auto recorder = std::make_unique<GaugeRecorder>(size);
    paintInto(*recorder, control, size);
    return recorder;
}

// Lines the control drew in one pen colour.
inline QVector<QLineF> linesIn(const GaugeRecorder& recorder, const QColor& color)
{
    QVector<QLineF> out;
    for (const GaugeRecorder::Shape& shape : recorder.lines)
        if (shape.color == color)
            out << QLineF(shape.points.at(0), shape.points.at(1));
    return out;
}

inline QStringList texts(const GaugeRecorder& recorder)
{
    QStringList out;
    for (const GaugeRecorder::Text& text : recorder.texts)
        out << text.text;
    return out;
}

// Colours compared without premultiplication rounding.
inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The class's own enumerations as "Name:Key_A=0,Key_B=1", in declaration
// order; none may be a flag set.
inline QStringList enumsOf(const QMetaObject* meta)
{
    QStringList out;
    for (int i = meta->enumeratorOffset(); i < meta->enumeratorCount(); ++i) {
        const QMetaEnum e = meta->enumerator(i);
        QStringList keys;
        for (int k = 0; k < e.keyCount(); ++k)
            keys << QString::fromLatin1(e.key(k)) + '=' + QString::number(e.value(k));
        out << QString::fromLatin1(e.name()) + (e.isFlag() ? "(flag)" : "") + ':' + keys.join(',');
    }
    return out;
}
}
