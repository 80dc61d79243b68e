#pragma once
// Keys typed into a panel's entry as one burst, the entry's write or save
// delay running from the last of them, as after a user's quick typing.
// Each key click lets due timers fire, and on a loaded machine more than the
// delay may pass between two keys: the half-typed text would be written or
// saved. The delay is held while the keys go in and started afresh after
// the last one.

#include "O_OPLCRegisterPanel.h"

#include <QQuickWindow>
#include <QString>
#include <QTest>

namespace TestSupport {

// A delay that does not run out while a test types.
constexpr int heldTypingDelayMs = 3600 * 1000;

// `field`: the entry (selected whole, then replaced); `delay`: the entry's
// timer of the write or save its typing starts.
template<typename Field, typename Delay>
bool typeBurst(QQuickWindow* window, Field* field, Delay& delay, const QString& keys)
{
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    field->forceActiveFocus();
    field->selectAll();
    const int delayMs = O_OPLCRegisterPanel::writeDelayMs();
    O_OPLCRegisterPanel::setWriteDelayMs(heldTypingDelayMs);
    for (const QChar c : keys)
        QTest::keyClick(window, c.toLatin1());
    O_OPLCRegisterPanel::setWriteDelayMs(delayMs);
    if (delay.isActive())
        delay.start(delayMs);
    return true;
}

} // namespace TestSupport
