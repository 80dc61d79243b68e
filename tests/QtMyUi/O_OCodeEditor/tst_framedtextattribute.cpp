/*
 * Checks a text object handler that marks text by inserting an invisible object character in front
 * of it. frame() takes a cursor and puts in the character, whose format carries object type 101
 * and, as property 1, the selected text; clear() finds such characters by their format and takes
 * them out again. Most cases work on a bare QTextDocument without any view. The handler reports no
 * size and leaves the painter as it was, so the text does not move or change its look.
 */
#include "QFramedTextAttribute.h"
#include "QSyntaxStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QRegularExpression>

// Each case makes its own document and handler, so the order of the cases does not matter.
class tst_FramedTextAttribute : public QObject
{
    Q_OBJECT
private slots:
    void typeAndSize();
    void frameInsertsAtSelectionStart_data();
    void frameInsertsAtSelectionStart();
    void clearRemovesEveryObject_data();
    void clearRemovesEveryObject();
    void drawObjectLeavesPainterAlone();
    void registersWithTheLayout();
};

// U+FFFC is what a QTextDocument stores in the place of an inline object. The character alone does
// not make an object; its format does.
static const QChar objectCharacter(0xfffc);

void tst_FramedTextAttribute::typeAndSize()
{
    QFramedTextAttribute handler;
    QCOMPARE(QFramedTextAttribute::type(), 101);
    // Asked twice, because the number has to stay the same from call to call: formats already in a
    // document refer to it.
    QCOMPARE(QFramedTextAttribute::type(), 101);
    QCOMPARE(handler.syntaxStyle(), nullptr);
    handler.setSyntaxStyle(QSyntaxStyle::defaultStyle());
    QCOMPARE(handler.syntaxStyle(), QSyntaxStyle::defaultStyle());
    QTextCharFormat big;
    big.setFontPointSize(40);
    big.setProperty(1, QStringLiteral("long framed text"));
    // Neither a big font nor a long text may give the object a width, otherwise framing would push
    // the text aside. The document argument may be null here.
    QCOMPARE(handler.intrinsicSize(nullptr, 0, big), QSizeF(0, 0));
    QCOMPARE(handler.intrinsicSize(nullptr, 0, QTextFormat()), QSizeF(0, 0));
}

// The object goes to the smaller end of the selection, whichever way it was made: 4 both for 4 to
// 10 and for 10 to 4.
void tst_FramedTextAttribute::frameInsertsAtSelectionStart_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("objectAt");
    QTest::addColumn<QString>("framed");

    QTest::newRow("forward selection") << 4 << 10 << 4 << "456789";
    QTest::newRow("backward selection") << 10 << 4 << 4 << "456789";
    QTest::newRow("empty selection") << 7 << 7 << 7 << "";
}

void tst_FramedTextAttribute::frameInsertsAtSelectionStart()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, objectAt);
    QFETCH(QString, framed);

    QTextDocument document(QStringLiteral("0123456789abc"));
    QTextCursor cursor(&document);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    QFramedTextAttribute handler;
    handler.frame(cursor);

    // The handler moved its own copy: the caller's cursor still selects the
    // same text, now behind the object.
    QCOMPARE(cursor.selectedText(), framed);
    // 13 characters of text, one object, and the closing paragraph separator that characterCount()
    // includes.
    QCOMPARE(document.characterCount(), 15);
    QCOMPARE(document.characterAt(objectAt), objectCharacter);
    QCOMPARE(document.toPlainText().remove(objectCharacter), QStringLiteral("0123456789abc"));
    QTextCursor probe(&document);
    // charFormat() describes the character before the cursor, so the probe stands one behind the
    // object.
    probe.setPosition(objectAt + 1);
    QCOMPARE(probe.charFormat().objectType(), 101);
    QCOMPARE(probe.charFormat().property(1).toString(), framed);
}

void tst_FramedTextAttribute::clearRemovesEveryObject_data()
{
    QTest::addColumn<QList<int>>("framePositions");

    QTest::newRow("no objects") << QList<int>{};
    // Positions count the objects inserted before them. With the first object at 1, position 6 is
    // the start of "efgh", and with both in place 12 is the start of "ijkl".
    QTest::newRow("objects in several blocks") << QList<int>{1, 6, 12};
    // Equal texts give equal formats, so two objects side by side form one
    // format range of the layout: both must go.
    QTest::newRow("adjacent objects of equal text") << QList<int>{3, 3};
}

void tst_FramedTextAttribute::clearRemovesEveryObject()
{
    QFETCH(QList<int>, framePositions);

    const QString text = QStringLiteral("abcd\nefgh\nijkl\nmnop");
    QTextDocument document(text);
    QFramedTextAttribute handler;
    for (int position : framePositions) {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        handler.frame(cursor);
    }
    // A plain U+FFFC typed by the user is no framed object and stays.
    QTextCursor plain(&document);
    plain.movePosition(QTextCursor::End);
    plain.insertText(QString(objectCharacter));
    QCOMPARE(document.toPlainText().count(objectCharacter), framePositions.size() + 1);

    // The cursor is in the last block while the objects lie in earlier ones: clear() has to search
    // the whole document, not just from the cursor on.
    QTextCursor last(document.lastBlock());
    handler.clear(last);
    QCOMPARE(document.toPlainText(), text + objectCharacter);
}

void tst_FramedTextAttribute::drawObjectLeavesPainterAlone()
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The copy shares its pixels with the image until something paints; then the image detaches
    // and the copy keeps the old state.
    const QImage before = image;
    QPainter painter(&image);
    // Pen and transform are set to values other than the defaults, so that a reset by the handler
    // would show as well as a change.
    painter.setPen(Qt::red);
    painter.translate(3, 4);
    const QTransform transform = painter.transform();
    QTextCharFormat format;
    format.setObjectType(101);
    format.setProperty(1, QStringLiteral("framed"));
    QFramedTextAttribute handler;
    // Has to come before the call. It also makes the test fail when the expected debug message
    // does not arrive.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("drawRect====")));
    handler.drawObject(&painter, QRectF(2, 30, 0, 0), nullptr, 0, format);
    QCOMPARE(painter.pen().color(), QColor(Qt::red));
    QCOMPARE(painter.transform(), transform);
    painter.end();
    QCOMPARE(image, before);
}

void tst_FramedTextAttribute::registersWithTheLayout()
{
    QTextDocument document(QStringLiteral("abc"));
    QFramedTextAttribute handler;
    document.documentLayout()->registerHandler(QFramedTextAttribute::type(), &handler);
    // The layout returns the interface pointer, and QCOMPARE wants the same type on both sides,
    // hence the cast.
    QCOMPARE(document.documentLayout()->handlerForObject(101), static_cast<QTextObjectInterface*>(&handler));
}

QTEST_MAIN(tst_FramedTextAttribute)
#include "tst_framedtextattribute.moc"
