#pragma once
// Qt Test's QTRY_ macros look at their condition every 50 ms (ten sleeps of
// 10 ms between turns of the event loop): a condition met a millisecond
// after the first look still costs its case 50 ms, at every such wait of
// every case. Here the looks come after 1, 2, 4 ... ms of waiting, then
// every 50 ms as Qt's do, within the same timeout; a long wait is looked at
// only a few times more than before. The macros are Qt's own otherwise.
// Every test unit built against the tests' shared precompiled header has
// this after Qt Test's header, and with that header switched off every unit
// that links testsupport (tests/CMakeLists.txt). The programs made by
// their own add_executable without that header (most screen tests, the
// screen check, tst_brokendefaultstyle) and the sanitized parsers keep
// Qt's own loop.

#include <QTest>

#undef QTRY_LOOP_IMPL
#define QTRY_LOOP_IMPL(expr, timeoutValue, step)                                                   \
    if (!(expr)) {                                                                                 \
        QTest::qWait(0);                                                                           \
    }                                                                                              \
    int qt_test_i = 0;                                                                             \
    for (int qt_test_look = 1; qt_test_i < timeoutValue && !(expr);                                \
         qt_test_i += qt_test_look, qt_test_look = qMin(2 * qt_test_look, int(step))) {            \
        QTest::qWait(qt_test_look);                                                                \
    }
