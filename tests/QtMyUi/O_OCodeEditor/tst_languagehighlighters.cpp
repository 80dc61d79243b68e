/*
 * Runs seven syntax highlighters over short texts and compares what they paint with an expected
 * string. A painted range is written as start+length and a style name, ranges are parted by
 * semicolons and lines by a bar, so "0+3 Keyword | 4+1 Number" means three characters on the first
 * line and one on the second. Positions restart at 0 on each line, and unpainted text is left out.
 * Each _data function sets up the two columns, then its rows, and its partner passes every row to
 * HighlightProbe through CHECK_PAINTS.
 */
#include "HighlightProbe.h"
#include "QCXXHighlighter.h"
#include "QGLSLHighlighter.h"
#include "QJSONHighlighter.h"
#include "QLuaHighlighter.h"
#include "QMKRHighlighter.h"
#include "QPythonHighlighter.h"
#include "QXMLHighlighter.h"

#include <QTest>

class tst_LanguageHighlighters : public QObject
{
    Q_OBJECT
private slots:
    void json_data();
    void json();
    void xml_data();
    void xml();
    void python_data();
    void python();
    void mkr_data();
    void mkr();
    void lua_data();
    void lua();
    void cxx_data();
    void cxx();
    void glsl_data();
    void glsl();
};

// Has to be called before the first newRow, and each row must then stream the text first and the
// expected paints second.
static void addColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
}

// A macro rather than a function, because a failing QCOMPARE returns from the function it stands
// in; here that is the test itself. The do/while makes it a single statement.
#define CHECK_PAINTS(Highlighter)                                                                                      \
    do {                                                                                                               \
        QFETCH(QString, text);                                                                                         \
        QFETCH(QString, expected);                                                                                     \
        QCOMPARE(HighlightProbe::paints<Highlighter>(text), expected);                                                \
    } while (false)

void tst_LanguageHighlighters::json_data()
{
    addColumns();
    // The string gets only 6 to 9: its closing quote at 10 also opens the key match, which runs
    // through ', "n"' to 15 and is painted over it.
    QTest::newRow("key pattern starts at a value's closing quote")
        << "{\"a\": \"b:c\", \"n\": null}" << "1+3 Keyword; 6+4 String; 10+6 Keyword; 18+4 Keyword";
    // The match starts at the first quote and goes on until a quote followed by a colon, so both
    // strings and the comma form one key of 8 characters.
    QTest::newRow("lazy key runs across quotes") << "\"x\", \"y\": 1" << "0+8 Keyword; 10+1 Number";
    QTest::newRow("numbers, the minus sign unpainted") << "[-1, 0x12]" << "2+1 Number; 5+4 Number";
    // Only "1." is painted; the rest, "5e3", stays plain.
    QTest::newRow("exponent cuts the number") << "1.5e3" << "0+2 Number";
    QTest::newRow("keyword inside a key") << "{\"nullable\": 1}" << "1+10 Keyword; 13+1 Number";
    QTest::newRow("keywords and strings") << "[true, false, \"s\"]" << "1+4 Keyword; 7+5 Keyword; 14+3 String";
    // The unclosed quote paints nothing, hence the empty part before the bar, and the second line
    // starts fresh.
    QTest::newRow("no state over lines") << "\"open\n\"x\": 2" << " | 0+3 Keyword; 5+1 Number";
}

void tst_LanguageHighlighters::json()
{
    CHECK_PAINTS(QJSONHighlighter);
}

void tst_LanguageHighlighters::xml_data()
{
    addColumns();
    // The equals sign at 7 and the element's text at 12 to 15 are in no range, so they stay
    // unpainted.
    QTest::newRow("element, attribute, value")
        << "<a href=\"x\">text</a>" << "0+2 Keyword; 3+4 Text; 8+3 String; 11+1 Keyword; 16+4 Keyword";
    // The value is painted after the comment and splits it into three ranges.
    QTest::newRow("value painted inside a comment")
        << "<!-- a=\"b\" -->" << "0+7 Comment; 7+3 String; 10+4 Comment";
    QTest::newRow("declaration") << "<?xml version=\"1.0\"?>"
                                 << "0+5 Keyword; 6+7 Text; 14+5 String; 19+2 Keyword";
    // The open comment carries over to the next lines, so <b/> is not seen as an element. Painting
    // as XML resumes after the closing mark.
    QTest::newRow("comment over lines")
        << "<!-- open\n<b/> still\nend --> <c/>"
        << "0+9 Comment | 0+10 Comment | 0+7 Comment; 8+4 Keyword";
}

void tst_LanguageHighlighters::xml()
{
    CHECK_PAINTS(QXMLHighlighter);
}

void tst_LanguageHighlighters::python_data()
{
    addColumns();
    // One range runs from the first quote to the last, taking in the plus sign between the two
    // strings.
    QTest::newRow("greedy single-quote string") << "s = 'a' + 'b'" << "4+9 String";
    QTest::newRow("keywords and functions")
        << "def f(x): return len(x)" << "0+3 Keyword; 4+1 Function; 10+6 Keyword; 17+3 Function";
    QTest::newRow("comment paints over a string") << "# note 'x'" << "0+10 Comment";
    // The third line does not end the string, so "still" is painted as well; the next two rows
    // show forms that do close.
    QTest::newRow("a lone ''' does not close")
        << "x = '''\nbody\n'''\nstill" << "4+3 String | 0+4 String | 0+3 String | 0+5 String";
    QTest::newRow("\"\"\" string closes on a later line")
        << "\"\"\"doc\ntext\"\"\"\nx = 1" << "0+6 String | 0+7 String | 4+1 Number";
    QTest::newRow("''' string closed on its own line") << "a = '''x'''\nb = 2" << "4+7 String | 4+1 Number";
}

void tst_LanguageHighlighters::python()
{
    CHECK_PAINTS(QPythonHighlighter);
}

void tst_LanguageHighlighters::mkr_data()
{
    addColumns();
    // Positions count UTF-16 units, so the Chinese letter takes one place and "@全_y" is 4 long.
    QTest::newRow("globals, reserved ones apart")
        << QStringLiteral("@G_x @全_y @z") << "0+4 RemovedLine; 5+4 RemovedLine; 10+2 Global";
    // The function range starts at 0 and takes in "x=", because neither character ends it.
    QTest::newRow("function takes everything but ( ^ and blanks") << "x=foo(1)" << "0+5 Function; 6+1 Number";
    // The range covers the blanks on both sides of M_PI, 3 to 8. Without a blank in front, as in
    // the next row, the constant is not matched.
    QTest::newRow("constant between blanks") << "a = M_PI * 2" << "3+6 Type; 9+2 Operator; 11+1 Number";
    QTest::newRow("constant at the line start unpainted") << "M_PI = 1" << "7+1 Number";
    // The blank after the name belongs to the range. "xint " is matched from its second letter,
    // and the last int has nothing after it, so it stays plain.
    QTest::newRow("names need a following blank or bracket")
        << "int x; xint y; int" << "0+4 PrimitiveType; 8+4 PrimitiveType";
    QTest::newRow("pi") << QStringLiteral("2π") << "0+1 Number; 1+1 PrimitiveType";
    // Text after the closing quote is not taken up again as a comment.
    QTest::newRow("comment stops at a quote") << "// say \"hi\" there" << "0+7 Comment; 7+4 String";
    QTest::newRow("error comment") << "//! bad" << "0+7 Error";
    QTest::newRow("block comment over lines") << "/* a\nb */ c" << "0+4 Comment | 0+4 Comment; 4+1 Operator";
}

void tst_LanguageHighlighters::mkr()
{
    CHECK_PAINTS(QMKRHighlighter);
}

void tst_LanguageHighlighters::lua_data()
{
    addColumns();
    QTest::newRow("declaration paints its type") << "int count = 5" << "0+3 Type; 12+1 Number";
    QTest::newRow("function call") << "print(x)" << "0+5 Function";
    // Without brackets the blank after require is painted too, giving 8 characters; the call form
    // in the next row gives 7.
    QTest::newRow("require") << "require \"sys\"" << "0+8 Preprocessor; 8+5 String";
    QTest::newRow("require with brackets is a call") << "require(\"sys\")" << "0+7 Function; 8+5 String";
    // The whole closing line is painted, including "x = 1" after the brackets; only the line after
    // it is code again.
    QTest::newRow("long comment over lines, closed by its first --]]")
        << "--[[ start\nmiddle\n--]] x = 1\ny = 2" << "0+10 Comment | 0+6 Comment | 0+10 Comment | 4+1 Number";
    // The last line has no paint, so the expected string ends in a bar with nothing behind it.
    QTest::newRow("long string over lines") << "s = [[a\nb]]\nc" << "4+3 String | 0+3 String | ";
}

void tst_LanguageHighlighters::lua()
{
    CHECK_PAINTS(QLuaHighlighter);
}

void tst_LanguageHighlighters::cxx_data()
{
    addColumns();
    QTest::newRow("include") << "#include <vector>" << "0+9 Preprocessor; 9+8 String";
    // The blank at 3 has a range of its own, painted as Type between the return type and the
    // function name.
    QTest::newRow("function, keywords, number, comment")
        << "int f(int a) { return 0x1F; } // c"
        << "0+3 PrimitiveType; 3+1 Type; 4+1 Function; 6+3 PrimitiveType; 15+6 Keyword; 22+4 Number; 30+4 Comment";
    // The digit separator and the suffix belong to the number: 1'000u is 6 characters from 10.
    QTest::newRow("declaration") << "Foo bar = 1'000u;" << "0+3 Type; 10+6 Number";
    QTest::newRow("comment over lines, state 1") << "a /* x\ny */ b" << "2+4 Comment | 0+4 Comment";
}

void tst_LanguageHighlighters::cxx()
{
    CHECK_PAINTS(QCXXHighlighter);
}

void tst_LanguageHighlighters::glsl_data()
{
    addColumns();
    QTest::newRow("type, function, comment")
        << "vec3 c = normalize(v); // n" << "0+4 PrimitiveType; 9+9 Function; 23+4 Comment";
    // The dot at 11 is painted as a number over the string, which splits the file name into 2, 1
    // and 5 characters.
    QTest::newRow("include") << "#include \"a.glsl\"" << "0+9 Preprocessor; 9+2 String; 11+1 Number; 12+5 String";
    QTest::newRow("comment over lines") << "/* a\nb */ 1.5" << "0+4 Comment | 0+4 Comment; 5+3 Number";
}

void tst_LanguageHighlighters::glsl()
{
    CHECK_PAINTS(QGLSLHighlighter);
}

// Text documents and fonts need a GUI application, so the guiless main would not do here.
QTEST_MAIN(tst_LanguageHighlighters)
#include "tst_languagehighlighters.moc"
