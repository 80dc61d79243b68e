#pragma once
// A line of text shown whole where it stands: inside the item that frames
// it, its text neither cut nor overflowing, at a size that can be read.

#include "KTry.h"
#include "O_OTextFit.h"

#include <QtQuick/private/qquicktext_p.h>

namespace TestSupport {

// Fails the calling test (check QTest::currentTestFailed()) unless, once the
// layout has settled within waitMs, line lies inside frame and its text fits
// it at a size no smaller than the text fitter's floor. Half a pixel of the
// layout's rounding is no overflow.
inline void verifyLineWhole(QQuickText* line, QQuickItem* frame, int waitMs)
{
    auto box = [line, frame] { return line->mapRectToItem(frame, QRectF(0, 0, line->width(), line->height())); };
    KTRY_VERIFY2_WITH_TIMEOUT(QRectF(-0.5, -0.5, frame->width() + 1, frame->height() + 1).contains(box()),
                              qPrintable(QStringLiteral("the line leaves its frame: %1,%2 %3 x %4 in %5 x %6")
                                             .arg(box().x())
                                             .arg(box().y())
                                             .arg(box().width())
                                             .arg(box().height())
                                             .arg(frame->width())
                                             .arg(frame->height())),
                              waitMs);
    KTRY_VERIFY2_WITH_TIMEOUT(line->contentWidth() <= line->width() + 0.5
                                  && line->contentHeight() <= line->height() + 0.5,
                              qPrintable(QStringLiteral("%1 x %2 px of text in %3 x %4 px")
                                             .arg(line->contentWidth())
                                             .arg(line->contentHeight())
                                             .arg(line->width())
                                             .arg(line->height())),
                              waitMs);
    const int drawn = O_OTextFit::scaledFont(line).pixelSize();
    QVERIFY2(drawn >= O_OTextFit::lineFloor, qPrintable(QStringLiteral("drawn at %1 px").arg(drawn)));
}

}
