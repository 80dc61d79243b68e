#pragma once
// Animations of this thread run `factor` times faster. A popup's enter and
// exit transitions (a fifth of a second each in the Material style) and the
// like then end within one frame, still through their own signals: a test
// that opens and closes dialogs waits for its conditions, not for easing.

#include <QtCore/private/qabstractanimation_p.h>

namespace TestSupport {

inline void speedUpAnimations(qreal factor = 20)
{
    QUnifiedTimer* timer = QUnifiedTimer::instance();
    timer->setSlowdownFactor(1 / factor);
    timer->setSlowModeEnabled(true);
}

// The same for one scope: animations started within it end `factor` times
// sooner, and the ordinary pace is back when it goes. For a row that checks
// where an animation ends, not how long it takes.
class FastAnimationsHere
{
public:
    explicit FastAnimationsHere(qreal factor = 20) { speedUpAnimations(factor); }
    ~FastAnimationsHere() { QUnifiedTimer::instance()->setSlowModeEnabled(false); }
    FastAnimationsHere(const FastAnimationsHere&) = delete;
    FastAnimationsHere& operator=(const FastAnimationsHere&) = delete;
};

} // namespace TestSupport
