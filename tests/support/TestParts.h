#pragma once
// This entry's share of a table dealt out over several CTest entries
// (KORVANE_PART "k/n", set by korvane_test_parts): every n-th case from the
// k-th, so that the costly cases are spread over the entries. Without it, all.

#include <QString>
#include <QStringList>

namespace TestSupport {

inline bool inThisPart(int index)
{
    const QStringList part = qEnvironmentVariable("KORVANE_PART").split(QLatin1Char('/'));
    const int k = part.value(0).toInt();
    const int n = part.value(1).toInt();
    if (part.size() != 2 || n < 1 || k < 1 || k > n)
        return true;
    return index % n == k - 1;
}

} // namespace TestSupport
