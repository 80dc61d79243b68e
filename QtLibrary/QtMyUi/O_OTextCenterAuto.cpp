#include "O_OTextCenterAuto.h"

#include "O_OTextFit.h"

#include <QFontMetricsF>
#include <QtQuick/private/qquicktext_p_p.h>

O_OTextCenterAuto::O_OTextCenterAuto(QQuickItem* parent)
    : QQuickText(parent)
{
    setHAlign(QQuickText::AlignHCenter);
    setVAlign(QQuickText::AlignVCenter);
    // The text is measured once per text and font, not on every width.
    connect(this, &QQuickText::fontChanged, this, [this] { need = -1; });
    connect(this, &QQuickText::textChanged, this, [this] {
        need = -1;
        // The text is laid out already: a second layout only if the margin
        // moved.
        if (takeMargin(width())) {
            QQuickTextPrivate::get(this)->updateSize();
            emitPaddingChanged();
        }
    });
    takeMargin(width());
    O_OTextFit::fit(this, O_OTextFit::lineFloor, O_OTextFit::lineCeiling);
}

bool O_OTextCenterAuto::takeMargin(qreal width)
{
    // Centred in a cell or a button it fills: the text keeps clear of the
    // edges, which neighbouring cells share; in a cell too narrow for that
    // at the smallest size, the text has the whole cell, as before.
    if (need < 0) {
        QFont smallest = font();
        smallest.setPixelSize(O_OTextFit::lineFloor);
        need = QFontMetricsF(smallest).horizontalAdvance(text());
    }
    const qreal margin = qBound<qreal>(0, (width - need) / 2, O_OTextFit::sideMargin);
    const bool changed = !qFuzzyCompare(leftPadding(), margin) || !qFuzzyCompare(rightPadding(), margin);
    // Both sides change together, and the caller lays the text out once for
    // the pair (a fitted text searches its size anew on every layout).
    QQuickTextPrivate::ExtraData& extra = QQuickTextPrivate::get(this)->extra.value();
    extra.leftPadding = margin;
    extra.explicitLeftPadding = true;
    extra.rightPadding = margin;
    extra.explicitRightPadding = true;
    return changed;
}

void O_OTextCenterAuto::emitPaddingChanged()
{
    emit leftPaddingChanged();
    emit rightPaddingChanged();
}

void O_OTextCenterAuto::geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickTextPrivate* d = QQuickTextPrivate::get(this);
    if (newGeometry.width() == oldGeometry.width() || !takeMargin(newGeometry.width())) {
        QQuickText::geometryChanged(newGeometry, oldGeometry);
        return;
    }
    if (d->internalWidthUpdate) {
        // The width follows the text's own layout, which is still running.
        QQuickText::geometryChanged(newGeometry, oldGeometry);
        d->updateSize();
        emitPaddingChanged();
        return;
    }
    // What QQuickText does for a new width, once, with the new margin in:
    // its own pass would lay the text out before the margin moves, and the
    // margin again after.
    if (d->updateOnComponentComplete || d->textHasChanged)
        d->updateLayout();
    else
        d->updateSize();
    QQuickImplicitSizeItem::geometryChanged(newGeometry, oldGeometry);
    emitPaddingChanged();
}
