#pragma once
// Text forms of the rig's register values, shared by the parameter tables:
// what a cell shows for a register value and which register value the
// operator's text stands for. Decimal texts are converted digit by digit,
// never through a double, so "0.29" is 29 hundredths and not 28.

#include <QString>
#include <QtGlobal>

class XM_RIG_TableFormat
{
public:
    XM_RIG_TableFormat() = delete;

    static constexpr qint64 dayMs = 86400000;
    static constexpr int maxDays = 99;       // what the duration mask allows
    // "49/17:02:47": the register's largest value (4,294,967,295 ms) to the
    // whole second, so that a limited field shows exactly what is sent.
    static constexpr quint32 maxDuration = 4294967000u;

    // value / 10^decimals with exactly `decimals` digits after the point.
    static QString fixedPoint(qint64 value, int decimals);
    // The text as a number of 10^-decimals units: digits beyond `decimals`
    // are cut (toward zero). 0 for a text that is not a decimal number;
    // absurdly long numbers saturate instead of wrapping.
    static qint64 parseFixedPoint(const QString& text, int decimals);
    // A whole number as the register takes it: the bits of a value in the
    // signed or unsigned 32-bit range; 0 for anything else.
    static int integer(const QString& text);

    // "dd/hh:mm:ss" of a duration in milliseconds.
    static QString duration(quint32 ms);
    // Milliseconds of a "dd/hh:mm:ss" text in 64 bits; an invalid time part
    // counts 0 ms. Beyond the register's range the value is limited to
    // maxDuration and *limited is set.
    static quint32 parseDuration(const QString& text, bool* limited = nullptr);
};
