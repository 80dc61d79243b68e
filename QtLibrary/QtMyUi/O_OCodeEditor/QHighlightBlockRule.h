#pragma once

#include <QRegularExpression>
#include <QString>

// A span that may run over line ends, from a start match to an end match.
struct QHighlightBlockRule {
    QHighlightBlockRule() = default;
    QHighlightBlockRule(const QRegularExpression& start, const QRegularExpression& end, const QString& f)
        : startPattern(start)
        , endPattern(end)
        , formatName(f)
    {
    }
    QRegularExpression startPattern;
    QRegularExpression endPattern;
    QString formatName;
};
