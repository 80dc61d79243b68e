#pragma once
// The suite's wait for a condition that the event loop brings about:
// KTRY_VERIFY, KTRY_VERIFY2, KTRY_COMPARE and their _WITH_TIMEOUT forms
// read as Qt Test's QTRY_ macros of the same names, with one rule of looking.
//
// Qt's QTRY_ look at their condition every 50 ms (ten sleeps of 10 ms
// between turns of the event loop): a condition met a millisecond after the
// first look still costs its case 50 ms, at every such wait of every case.
// These look after 1, 2, 4 ... ms of waiting, then every 50 ms (a seventh of
// a timeout under 350 ms), within the same timeout; a long wait is looked at
// only a few times more. As Qt's, a failed wait goes on for twice its
// timeout and says so when that would have been enough.
//
// Qt's own QTRY_ macros are left as Qt defines them.

#include <QString>
#include <QTest>

namespace TestSupport {

// Runs the event loop until `done()` holds or `timeoutMs` have been waited;
// the milliseconds waited.
template<typename Done>
int tryWait(Done done, int timeoutMs)
{
    if (!done())
        QTest::qWait(0);
    const int longest = timeoutMs < 350 ? timeoutMs / 7 + 1 : 50;
    int waited = 0;
    for (int look = 1; waited < timeoutMs && !done(); waited += look, look = qMin(2 * look, longest))
        QTest::qWait(look);
    return waited;
}

inline QString tryTooShort(const char* expression, int timeoutMs, int enoughMs)
{
    return QStringLiteral("KTRY: the check (\"%1\") failed because its timeout (%2 ms) was too short, "
                          "%3 ms would have been enough this time.")
        .arg(QString::fromUtf8(expression))
        .arg(timeoutMs)
        .arg(enoughMs);
}

} // namespace TestSupport

#define KTRY_IMPL(expr, timeout)                                                                   \
    {                                                                                              \
        const int ktry_timeout = (timeout);                                                        \
        const auto ktry_done = [&] { return bool(expr); };                                         \
        TestSupport::tryWait(ktry_done, ktry_timeout);                                             \
        if (!ktry_done()) {                                                                        \
            const int ktry_more = TestSupport::tryWait(ktry_done, 2 * ktry_timeout);               \
            if (ktry_done())                                                                       \
                QFAIL(qPrintable(TestSupport::tryTooShort(#expr, ktry_timeout, ktry_timeout + ktry_more))); \
        }                                                                                          \
    }

#define KTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                    \
    do {                                                                                           \
        KTRY_IMPL((expr), timeout);                                                                \
        QVERIFY(expr);                                                                             \
    } while (false)

#define KTRY_VERIFY(expr) KTRY_VERIFY_WITH_TIMEOUT((expr), 5000)

#define KTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout)                                \
    do {                                                                                           \
        KTRY_IMPL((expr), timeout);                                                                \
        QVERIFY2(expr, messageExpression);                                                         \
    } while (false)

#define KTRY_VERIFY2(expr, messageExpression) KTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), 5000)

#define KTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                         \
    do {                                                                                           \
        KTRY_IMPL(((expr) == (expected)), timeout);                                                \
        QCOMPARE((expr), expected);                                                                \
    } while (false)

#define KTRY_COMPARE(expr, expected) KTRY_COMPARE_WITH_TIMEOUT((expr), expected, 5000)
