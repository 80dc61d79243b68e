#pragma once

#include <QObject>
#include <QPointer>

class QBrush;
class QCPAxis;
class QCPItemLine;
class QCPItemText;
class QCPItemTracer;
class QPen;
class QString;

// A label with an arrow at the right-hand edge of a value axis, pointing at
// one value. The items belong to the axis's plot, which may delete them.
class AxisTag : public QObject
{
    Q_OBJECT
public:
    explicit AxisTag(QCPAxis* parentAxis);
    ~AxisTag() override;

    void setPen(const QPen& pen);
    void setBrush(const QBrush& brush);
    void setText(const QString& text);
    void updatePosition(double value);

    QCPAxis* axis = nullptr;
    QPointer<QCPItemTracer> tracer;
    QPointer<QCPItemLine> arrow;
    QPointer<QCPItemText> label;
};
