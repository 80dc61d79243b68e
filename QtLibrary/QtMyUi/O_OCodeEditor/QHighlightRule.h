#pragma once

#include <QRegularExpression>
#include <QString>

// A one-line rule: every match of the pattern is painted with the named style.
struct QHighlightRule {
    QHighlightRule() = default;
    QHighlightRule(const QRegularExpression& p, const QString& f)
        : pattern(p)
        , formatName(f)
    {
    }
    QRegularExpression pattern;
    QString formatName;
};
