/*
 * Draws two bracket boxes and a pool of marker rectangles over the text. The boxes are made once
 * and then only moved, shown or hidden. A marker goes from unused to used when drawn and back when
 * cleared, so it sits in exactly one of the two lists at a time.
 */
#include "O_OCodeEditorForeground.h"

#include "O_OForeParenthesis.h"

#include <QtQuick/private/qquickrectangle_p.h>

namespace {
const QColor markerColor(0x00, 0x78, 0xd7);
}

O_OCodeEditorForeground::O_OCodeEditorForeground(QQuickItem* parent)
    : QQuickItem(parent)
{
    first = new O_OForeParenthesis(this);
    second = new O_OForeParenthesis(this);
    first->setSize(QSizeF(0, 0));
    second->setSize(QSizeF(0, 0));
}

void O_OCodeEditorForeground::drawParenthesis(const QRectF& r1, const QRectF& r2, const QString& t1,
                                              const QString& t2)
{
    first->setText(t1);
    first->setPosition(r1.topLeft());
    first->setSize(r1.size());
    second->setText(t2);
    second->setPosition(r2.topLeft());
    second->setSize(r2.size());
    first->setVisible(true);
    second->setVisible(true);
}

void O_OCodeEditorForeground::clearParenthesis()
{
    first->setVisible(false);
    second->setVisible(false);
}

void O_OCodeEditorForeground::drawEmpty(const QRectF& r)
{
    // A marker already at this exact position is kept as it is, size included, so repeated calls
    // for one line end do not stack rectangles.
    for (QQuickRectangle* marker : qAsConst(used)) {
        if (marker->x() == r.x() && marker->y() == r.y())
            return;
    }
    QQuickRectangle* marker = unused.isEmpty() ? new QQuickRectangle(this) : unused.takeFirst();
    used.append(marker);
    marker->setPosition(r.topLeft());
    marker->setSize(r.size());
    marker->setColor(markerColor);
    marker->setVisible(true);
}

void O_OCodeEditorForeground::release(int index)
{
    QQuickRectangle* marker = used.takeAt(index);
    marker->setVisible(false);
    unused.append(marker);
}

void O_OCodeEditorForeground::clearEmpty(const QRectF& r)
{
    // A rectangle without area, such as a default QRectF, selects all markers.
    const bool all = !(r.width() > 0 && r.height() > 0);
    // Runs backwards because release() removes entry i, which shifts only entries already visited.
    for (int i = used.size() - 1; i >= 0; --i) {
        const QRectF m(used.at(i)->position(), used.at(i)->size());
        if (all || r.intersects(m))
            release(i);
    }
}

void O_OCodeEditorForeground::clearEmptyTop(double y)
{
    for (int i = used.size() - 1; i >= 0; --i) {
        // Compares top edges only: with y = 40, a marker at 39 goes and one at 40 stays.
        if (used.at(i)->y() < y)
            release(i);
    }
}

void O_OCodeEditorForeground::clearEmptyBottom(double y)
{
    for (int i = used.size() - 1; i >= 0; --i) {
        if (used.at(i)->y() > y)
            release(i);
    }
}
