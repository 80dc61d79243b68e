#pragma once

#include <QColor>
#include <QList>
#include <QQuickItem>

class O_OFrame;

// Nested rounded frames in graded lightness around a content item; the last
// lightness step colours the outermost frame.
class O_OFrameGradient : public QQuickItem
{
    Q_OBJECT
public:
    O_OFrameGradient(const QColor& color, const QList<quint16>& steps, QQuickItem* parent = nullptr);

    QList<O_OFrame*> frames;
    QQuickItem* content = nullptr;

private:
    void applyWidth();
    void applyHeight();
};
