#pragma once
// The sizes texts are drawn at, with the texts drawn at each: texts read
// side by side (a tool bar's captions, a form's labels) show one size.

#include "O_OTextFit.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QtQuick/private/qquicktext_p.h>

namespace TestSupport {

inline QMap<int, QStringList> drawnSizes(const QList<QQuickText*>& texts)
{
    QMap<int, QStringList> bySize;
    for (QQuickText* text : texts)
        bySize[O_OTextFit::scaledFont(text).pixelSize()] << text->text();
    return bySize;
}

// "12 px: File, Add; 14 px: Delete", for a failure message.
inline QString drawnSizesText(const QMap<int, QStringList>& bySize)
{
    QStringList lines;
    for (auto at = bySize.cbegin(); at != bySize.cend(); ++at)
        lines << QString::number(at.key()) + QStringLiteral(" px: ") + at.value().join(QStringLiteral(", "));
    return lines.join(QStringLiteral("; "));
}

} // namespace TestSupport
