#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Centred one-line label whose text shrinks to fit the item (10 to 72 px).
class O_OTextCenterAuto : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextCenterAuto(QQuickItem* parent = nullptr);

protected:
    void geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Both paddings for `width`, set without a layout; true when they changed.
    bool takeMargin(qreal width);
    void emitPaddingChanged();

    // The text's width at the smallest size; negative until measured.
    qreal need = -1;
};
