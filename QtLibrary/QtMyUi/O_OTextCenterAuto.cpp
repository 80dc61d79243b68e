#include "O_OTextCenterAuto.h"

#include "O_OTextFit.h"

#include <QFontMetricsF>
#include <QtQuick/private/qquicktext_p_p.h>

O_OTextCenterAuto::O_OTextCenterAuto(QQuickItem* parent)
    : QQuickText(parent)
{
    setHAlign(QQuickText::AlignHCenter);
    setVAlign(QQuickText::AlignVCenter);
    // Centred in a cell or a button it fills: the text keeps clear of the
    // edges, which neighbouring cells share; in a cell too narrow for that
    // at the smallest size, the text has the whole cell, as before.
    auto keepMargin = [this] {
        QFont smallest = font();
        smallest.setPixelSize(O_OTextFit::lineFloor);
        const qreal need = QFontMetricsF(smallest).horizontalAdvance(text());
        const qreal margin = qBound<qreal>(0, (width() - need) / 2, O_OTextFit::sideMargin);
        // Both sides change together: the text is laid out once for the
        // pair, not once per side (a fitted text searches its size anew).
        const bool leftChanged = !qFuzzyCompare(leftPadding(), margin);
        const bool rightChanged = !qFuzzyCompare(rightPadding(), margin);
        QQuickTextPrivate* d = QQuickTextPrivate::get(this);
        QQuickTextPrivate::ExtraData& extra = d->extra.value();
        extra.leftPadding = margin;
        extra.explicitLeftPadding = true;
        setRightPadding(margin);
        if (leftChanged && !rightChanged)
            d->updateSize();
        if (leftChanged)
            emit leftPaddingChanged();
    };
    connect(this, &QQuickItem::widthChanged, this, keepMargin);
    connect(this, &QQuickText::textChanged, this, keepMargin);
    keepMargin();
    O_OTextFit::fit(this, O_OTextFit::lineFloor, O_OTextFit::lineCeiling);
}
