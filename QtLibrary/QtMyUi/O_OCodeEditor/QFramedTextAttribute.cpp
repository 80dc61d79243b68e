#include "QFramedTextAttribute.h"

#include "O_OGlobal.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFormat>

namespace {
// Property of the object's format that holds the framed text.
constexpr int FramedString = 1;
// The object type the editor's document layout knows the handler by.
constexpr int FramedTextObject = 101;
constexpr QChar ObjectReplacementCharacter(0xfffc);
} // namespace

QFramedTextAttribute::QFramedTextAttribute(QObject* parent)
    : QObject(parent)
{
}

int QFramedTextAttribute::type()
{
    return FramedTextObject;
}

QSizeF QFramedTextAttribute::intrinsicSize(QTextDocument*, int, const QTextFormat&)
{
    // The frame is drawn around the text that follows; the object itself takes no room.
    return {0, 0};
}

void QFramedTextAttribute::drawObject(QPainter*, const QRectF& rect, QTextDocument*, int,
                                      const QTextFormat& format)
{
    const QTextCharFormat textFormat = format.toCharFormat();
    const QFontMetrics metrics(textFormat.font());
    const QRect textRect = metrics.boundingRect(format.property(FramedString).toString());
    const QRectF frameRect(rect.left(), rect.top() - textRect.height() + 4, textRect.width(), textRect.height());
    O_ODEBUG << "drawRect====" << frameRect;
}

void QFramedTextAttribute::frame(QTextCursor cursor)
{
    QTextCharFormat format;
    format.setObjectType(type());
    format.setProperty(FramedString, cursor.selectedText());
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(QString(ObjectReplacementCharacter), format);
}

void QFramedTextAttribute::clear(QTextCursor cursor)
{
    QTextDocument* document = cursor.document();
    if (!document)
        return;
    // Walk every character rather than the format ranges: two objects side by
    // side with the same text share one range, and each must go.
    for (int number = 0; number < document->blockCount(); ++number) {
        const QTextBlock block = document->findBlockByNumber(number);
        const QString text = block.text();
        for (int i = text.size() - 1; i >= 0; --i) {
            if (text.at(i) != ObjectReplacementCharacter)
                continue;
            const int position = block.position() + i;
            if (document->characterAt(position) != ObjectReplacementCharacter)
                continue;
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            if (cursor.charFormat().objectType() == type())
                cursor.removeSelectedText();
        }
    }
}

void QFramedTextAttribute::setSyntaxStyle(QSyntaxStyle* style)
{
    m_style = style;
}

QSyntaxStyle* QFramedTextAttribute::syntaxStyle() const
{
    return m_style;
}
