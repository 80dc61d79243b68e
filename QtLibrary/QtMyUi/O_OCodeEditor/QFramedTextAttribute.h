/*
 * Marks a piece of text by inserting an object-replacement character before it, whose format
 * carries that text, and removes such characters again.
 */
#pragma once

#include <QObject>
#include <QSizeF>
#include <QTextCursor>
#include <QTextObjectInterface>

class QPainter;
class QRectF;
class QSyntaxStyle;
class QTextDocument;
class QTextFormat;

// Handler of the inline object that marks a piece of text as framed.
class QFramedTextAttribute : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit QFramedTextAttribute(QObject* parent = nullptr);

    static int type();

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

    // Adds one character at the start of the selection, so later positions shift by one.
    void frame(QTextCursor cursor);
    // Searches the whole document, not just the cursor's selection.
    void clear(QTextCursor cursor);

    void setSyntaxStyle(QSyntaxStyle* style);
    QSyntaxStyle* syntaxStyle() const;

private:
    QSyntaxStyle* m_style = nullptr;
};
