#pragma once
// The last line of a legibility walk, "PROBE legible done <screens>
// <findings> <compared> <to compare>", as the walk writes it and its test
// reads it. A walk whose pixel rule had backgrounds to compare and compared
// none looked at no pixels (a grab that came back null, a platform that
// gives none): it did not pass. A walk whose screens show no raised
// background gives the rule nothing to compare, and says so by its count.

#include <QString>
#include <QStringList>

struct LegibleDone
{
    int screens = -1;
    int findings = -1;
    int compared = -1;
    int toCompare = -1;

    static QByteArray line(int screens, int findings, int compared, int toCompare)
    {
        return "legible done " + QByteArray::number(screens) + ' ' + QByteArray::number(findings) + ' '
               + QByteArray::number(compared) + ' ' + QByteArray::number(toCompare);
    }

    // From the text after "PROBE legible done "; a field missing stays -1.
    static LegibleDone parse(const QString& text)
    {
        LegibleDone done;
        const QStringList fields = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int* const into[] = {&done.screens, &done.findings, &done.compared, &done.toCompare};
        for (int i = 0; i < 4 && i < fields.size(); ++i) {
            bool ok = false;
            const int value = fields.at(i).toInt(&ok);
            if (ok && value >= 0)
                *into[i] = value;
        }
        return done;
    }

    // Why the walk cannot pass on what it compared; empty when it can.
    QString problem() const
    {
        if (compared < 0 || toCompare < 0)
            return QStringLiteral("the walk did not say how many backgrounds its pixel rule compared");
        if (compared == 0 && toCompare > 0)
            return QStringLiteral("the pixel rule compared none of %1 backgrounds in %2 screens: the walk looked "
                                  "at no pixels")
                .arg(toCompare)
                .arg(screens);
        return QString();
    }

    QString said() const
    {
        return QStringLiteral("%1 of %2 raised backgrounds compared by the pixel rule").arg(compared).arg(toCompare);
    }
};
