#pragma once

#include "QStyleSyntaxHighlighter.h"
#include "QSyntaxStyle.h"

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVector>
#include <QTest>

#include <memory>

// Runs a highlighter over a plain document, without a window, and reads the
// paints back from each block's layout formats.
//
// The default scheme gives some styles equal formats (String and Comment, or
// Keyword and PrimitiveType), so a paint read back from it cannot be named.
// Each text is therefore highlighted twice: once with a marker scheme in which
// every style has a colour of its own, which names the paints, and once with
// the default scheme, whose formats must then match the named styles exactly.
namespace HighlightProbe {

inline const QStringList& styleNames()
{
    static const QStringList names{
        QStringLiteral("Text"),     QStringLiteral("LineNumber"),    QStringLiteral("Parentheses"),
        QStringLiteral("CurrentLineNumber"), QStringLiteral("Number"), QStringLiteral("String"),
        QStringLiteral("Type"),     QStringLiteral("Global"),        QStringLiteral("Field"),
        QStringLiteral("Function"), QStringLiteral("Keyword"),       QStringLiteral("PrimitiveType"),
        QStringLiteral("Operator"), QStringLiteral("Preprocessor"),  QStringLiteral("Comment"),
        QStringLiteral("RemovedLine"), QStringLiteral("Error")};
    return names;
}

inline QSyntaxStyle* markerStyle()
{
    static QSyntaxStyle style;
    if (!style.isLoaded()) {
        QString text = QStringLiteral("<style-scheme name=\"Markers\">");
        for (int i = 0; i < styleNames().size(); ++i)
            text += QStringLiteral("<style name=\"%1\" foreground=\"#0000%2\"/>")
                        .arg(styleNames().at(i))
                        .arg(i + 1, 2, 16, QLatin1Char('0'));
        text += QStringLiteral("</style-scheme>");
        style.load(text);
    }
    return &style;
}

// Per character of the block: the format the layout holds for it.
inline QVector<QTextCharFormat> charFormats(const QTextBlock& block)
{
    QVector<QTextCharFormat> formats(block.length() - 1);
    const auto ranges = block.layout()->formats();
    for (const auto& range : ranges) {
        for (int i = range.start; i < range.start + range.length && i < formats.size(); ++i)
            formats[i] = range.format;
    }
    return formats;
}

inline QString markerName(const QTextCharFormat& format)
{
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return QString();
    const int index = format.foreground().color().blue() - 1;
    return index >= 0 && index < styleNames().size() ? styleNames().at(index) : QStringLiteral("?");
}

// "start+length Style; ..." per line, lines joined by " | ".
inline QString render(const QVector<QStringList>& names)
{
    QStringList lines;
    for (const QStringList& line : names) {
        QStringList paints;
        for (int i = 0; i < line.size();) {
            int end = i + 1;
            while (end < line.size() && line.at(end) == line.at(i))
                ++end;
            if (!line.at(i).isEmpty())
                paints << QStringLiteral("%1+%2 %3").arg(i).arg(end - i).arg(line.at(i));
            i = end;
        }
        lines << paints.join(QStringLiteral("; "));
    }
    return lines.join(QStringLiteral(" | "));
}

// Highlights text with a highlighter made by make and returns its paints named
// through the marker scheme; fails the test when the default scheme's paints
// differ from the named styles' formats.
template<typename Highlighter>
QString paints(const QString& text)
{
    QVector<QStringList> names;
    {
        QTextDocument document;
        document.setPlainText(text);
        Highlighter highlighter(nullptr);
        highlighter.setSyntaxStyle(markerStyle());
        highlighter.setDocument(&document);
        highlighter.rehighlight();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QStringList line;
            for (const auto& format : charFormats(block))
                line << markerName(format);
            names << line;
        }
    }
    QTextDocument document;
    document.setPlainText(text);
    Highlighter highlighter(nullptr);
    highlighter.setSyntaxStyle(QSyntaxStyle::defaultStyle());
    highlighter.setDocument(&document);
    highlighter.rehighlight();
    int lineNumber = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++lineNumber) {
        const auto formats = charFormats(block);
        for (int i = 0; i < formats.size(); ++i) {
            const QString name = names.value(lineNumber).value(i);
            const QTextCharFormat expected =
                name.isEmpty() ? QTextCharFormat() : QSyntaxStyle::defaultStyle()->getFormat(name);
            if (formats.at(i) != expected) {
                QTest::qFail(qPrintable(QStringLiteral("default scheme: line %1 column %2 is not painted as %3")
                                            .arg(lineNumber)
                                            .arg(i)
                                            .arg(name.isEmpty() ? QStringLiteral("nothing") : name)),
                             __FILE__, __LINE__);
                return QString();
            }
        }
    }
    return render(names);
}

} // namespace HighlightProbe
