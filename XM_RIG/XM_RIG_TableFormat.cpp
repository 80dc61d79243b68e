/*
 * Converts between 32-bit register values and the texts of table cells, with integer arithmetic
 * throughout. Decimal numbers are built and read digit by digit against a power-of-ten scale, and
 * durations are split into days and a time of day. Text that cannot be read becomes 0, and too
 * large input is capped, so a caller gets a usable value in either case.
 */
#include "XM_RIG_TableFormat.h"

#include "O_O.h"

#include <QRegularExpression>
#include <QTime>

namespace {
// Far above every register, far below what 64 bits hold.
constexpr qint64 fixedPointCeiling = Q_INT64_C(1000000000000000);
}

// Needs decimals from 0 to 18, as 10^19 no longer fits qint64. The sign is handled apart because
// the integer part may be 0: -5 with 2 decimals gives magnitude 5, then "0" and "05", hence
// "-0.05".
QString XM_RIG_TableFormat::fixedPoint(qint64 value, int decimals)
{
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const bool negative = value < 0;
    // Adding 1 before negating keeps the smallest qint64 from overflowing, since its positive
    // counterpart does not exist.
    const quint64 magnitude = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    QString text = QString::number(magnitude / quint64(scale));
    if (decimals > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % quint64(scale), decimals, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

qint64 XM_RIG_TableFormat::parseFixedPoint(const QString& text, int decimals)
{
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    // The pattern also matches an empty text, a lone sign or a lone point, so one digit at least
    // is demanded here.
    if (!m.hasMatch() || (m.capturedRef(2).isEmpty() && m.capturedRef(3).isEmpty()))
        return 0;
    qint64 value = 0;
    auto push = [&value](QChar digit) {
        // Capping after each digit keeps value * 10 far inside 64 bits for the next one.
        value = qMin(fixedPointCeiling, value * 10 + digit.digitValue());
    };
    for (QChar c : m.capturedRef(2))
        push(c);
    const QStringRef fraction = m.capturedRef(3);
    // Runs over the wanted decimals, not the typed ones: with 2 decimals "0.2" is padded to 20 and
    // "0.299" is cut to 29.
    for (int i = 0; i < decimals; ++i)
        push(i < fraction.size() ? fraction.at(i) : QLatin1Char('0'));
    return m.capturedRef(1) == QLatin1String("-") ? -value : value;
}

int XM_RIG_TableFormat::integer(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > qlonglong(0xFFFFFFFFu))
        return 0;
    // Keeps the bit pattern: "4294967295" and "-1" both return -1.
    return int(quint32(v));
}

QString XM_RIG_TableFormat::duration(quint32 ms)
{
    const quint32 days = ms / quint32(dayMs);
    // The remainder is below one day, so the time cannot wrap past midnight. Milliseconds under a
    // whole second are dropped by the format.
    const QTime time = QTime(0, 0).addMSecs(int(ms % quint32(dayMs)));
    return O_O::doubleLimitToQString(maxDays, 0, 2, 0, days) + QLatin1Char('/')
           + time.toString(QStringLiteral("hh:mm:ss"));
}

quint32 XM_RIG_TableFormat::parseDuration(const QString& text, bool* limited)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    // A text without "/" still supplies its days, and unreadable days count as 0.
    const qint64 days = qBound(0, parts.value(0).trimmed().toInt(), maxDays);
    const QTime time = QTime::fromString(parts.value(1), QStringLiteral("hh:mm:ss"));
    // 99 days are 8,553,600,000 ms, more than 32 bits hold, so the sum is made in 64 bits and
    // compared before narrowing. "49/17:02:48" gives 4,294,968,000 and is limited.
    const qint64 ms = days * dayMs + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
    const bool over = ms > qint64(maxDuration);
    if (limited)
        *limited = over;
    return over ? maxDuration : quint32(ms);
}
