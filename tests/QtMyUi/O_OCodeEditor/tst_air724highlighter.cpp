/*
 * Pins down which characters of a Lua text the highlighter paints and with which style. Each table
 * row pairs a text with the compact paint list that HighlightProbe::paints must render for it, so
 * a changed rule shows up as a different string. A separate test edits a live document instead, to
 * see open spans travel from line to line through the block states.
 */
#include "HighlightProbe.h"
#include "O_OAir724Highlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

class tst_Air724Highlighter : public QObject
{
    Q_OBJECT
private slots:
    void paints_data();
    void paints();
    void editingReopensAndClosesSpans();
};

void tst_Air724Highlighter::paints_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The blank at column 5 belongs to the keyword paint, hence 6 characters for the five of
    // "local"; the unpainted "=" gets no entry.
    QTest::newRow("keyword with its blank, field, number")
        << "local a = 1" << "0+6 Keyword; 6+1 Field; 10+1 Number";
    QTest::newRow("no keyword inside a word") << "ifx" << "";
    QTest::newRow("no keyword at the end of a word") << "endif" << "";
    // Column 4 is the second character of the middle word, yet it is painted as a keyword; with
    // the blank and the alias after it, it merges into one run, 4+4.
    QTest::newRow("Chinese aliases, also inside a longer run")
        << QStringLiteral("如果 现在 然后") << "0+3 Keyword; 3+1 Field; 4+4 Keyword";
    // The comment starts at column 8 and takes the closing quote and bracket too, up to column 12.
    QTest::newRow("line comment paints over the string")
        << "print(\"a--b\")" << "0+5 Function; 6+2 String; 8+5 Comment";
    QTest::newRow("C line comment paints over the Lua string")
        << "path = \"a//b\"" << "0+4 Field; 7+2 String; 9+4 Comment";
    QTest::newRow("length operator is a preprocessor word")
        << "for i=1,#list do" << "0+4 Keyword; 6+1 Number; 8+5 Preprocessor; 13+3 Keyword";
    QTest::newRow("require") << "require \"sys\"" << "0+8 Preprocessor; 8+5 String";
    QTest::newRow("method call, the dot painted as a number")
        << "a.b:c(1)" << "0+1 Type; 1+1 Number; 2+2 Type; 4+1 Function; 6+1 Number";
    QTest::newRow("long comment tried before long string")
        << "x = [[abc]] --[[ c" << "0+1 Field; 12+6 Comment";
    QTest::newRow("comment end searched from its start") << "/*/ x" << "0+3 Comment";
    QTest::newRow("two C comments on one line")
        << "a = 1 /* c */ b = 2 /* d */"
        << "0+1 Field; 4+1 Number; 6+7 Comment; 14+1 Field; 18+1 Number; 20+7 Comment";

    // Spans over several lines: each step carries its own open span.
    QTest::newRow("closed C comment, then code")
        << "/* a */\nlocal x = 1" << "0+7 Comment | 0+6 Keyword; 6+1 Field; 10+1 Number";
    // The rest of the closing line, "y = 2" after the end mark, stays comment; only the next line
    // is code again.
    QTest::newRow("open long comment carries to its end")
        << "x = 1 --[[ open\nstill comment\nend --]] y = 2\ny = 2"
        << "0+1 Field; 4+1 Number; 6+9 Comment | 0+13 Comment | 0+14 Comment | 0+1 Field; 4+1 Number";
    QTest::newRow("open long string carries to its end")
        << "s = [[first\nsecond]] n = 2\nz = 3"
        << "0+1 Field; 4+7 String | 0+8 String; 9+1 Field; 13+1 Number | 0+1 Field; 4+1 Number";
    QTest::newRow("open C comment runs to its end, not to a Lua one")
        << "a = 1 /* open\nlocal --]] b\n*/ c = 2\nx = 1"
        << "0+1 Field; 4+1 Number; 6+7 Comment | 0+12 Comment | 0+2 Comment; 3+1 Field; 7+1 Number"
           " | 0+1 Field; 4+1 Number";
    QTest::newRow("open C comment inside an open long comment")
        << "--[[ a /* b\nc --]] d\ne */ f\ng"
        << "0+11 Comment | 0+8 Comment | 0+4 Comment | ";
}

void tst_Air724Highlighter::paints()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // After a default scheme mismatch the probe returns a null string, which equals an empty
    // expected text; such rows then fail only through the probe's own qFail.
    QCOMPARE(HighlightProbe::paints<O_OAir724Highlighter>(text), expected);
}

// What a keystroke does: Qt re-highlights the changed line and carries on as
// long as the block states change.
void tst_Air724Highlighter::editingReopensAndClosesSpans()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("a = 1\nb = 2\nc = 3"));
    // A document announces its changes only once it has a layout, as an
    // editor's document always has.
    document.documentLayout();
    O_OAir724Highlighter highlighter(nullptr);
    highlighter.setSyntaxStyle(QSyntaxStyle::defaultStyle());
    highlighter.setDocument(&document);
    // A highlighter ignores edits until its first, delayed pass has run.
    QCoreApplication::processEvents();
    const QTextCharFormat comment = QSyntaxStyle::defaultStyle()->getFormat(QStringLiteral("Comment"));
    // Reads the third line afresh on each call, while the edits touch only the first, so a change
    // must pass through both block states.
    auto lastLineFirstFormat = [&] { return HighlightProbe::charFormats(document.lastBlock()).value(0); };
    QVERIFY(lastLineFirstFormat() != comment);

    QTextCursor cursor(document.firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" /*"));
    QCOMPARE(lastLineFirstFormat(), comment);

    // Removes just the "*", leaving a lone "/" that opens no span.
    cursor.deletePreviousChar();
    QVERIFY(lastLineFirstFormat() != comment);

    cursor.insertText(QStringLiteral(" --[["));
    QCOMPARE(lastLineFirstFormat(), comment);
}

QTEST_MAIN(tst_Air724Highlighter)
#include "tst_air724highlighter.moc"
