/*
 * Feeds style scheme XML to QSyntaxStyle and checks the text formats it hands out, how repeated
 * loads combine and what a failed load leaves behind. Most checks ask whether a property is set at
 * all, since an unset colour or weight still reads as a default value. The tests on the shipped
 * scheme share the one object from defaultStyle(); the test that alters it ends by making it read
 * its resource again, so that later tests find the shipped styles. A small counting highlighter
 * shows that setting a style does not repaint.
 */
#include "QSyntaxStyle.h"
#include "QStyleSyntaxHighlighter.h"

#include <QFile>
#include <QFont>
#include <QTextDocument>
#include <QTest>
#include <QRegularExpression>
#include <QXmlStreamReader>

class tst_SyntaxStyle : public QObject
{
    Q_OBJECT
private slots:
    void attributes_data();
    void attributes();
    void underlineNames_data();
    void underlineNames();
    void loadingMergesAndReplacesWholeStyles();
    void xmlErrorKeepsWhatWasRead_data();
    void xmlErrorKeepsWhatWasRead();
    void defaultScheme_data();
    void defaultScheme();
    void defaultSchemeUnderlines();
    void missingAndEmptyStyles();
    void defaultStyleIsOneInstanceReadOnce();
    void darkSchemeHasTheSameStyles();
    void highlighterCarriesItsStyle();
};

// Wraps style elements in a complete document whose scheme name is "S", the name the tests later
// expect from name().
static QString scheme(const QString& styles)
{
    return QStringLiteral("<?xml version=\"1.0\"?><style-scheme version=\"1.0\" name=\"S\">%1</style-scheme>")
        .arg(styles);
}

void tst_SyntaxStyle::attributes_data()
{
    QTest::addColumn<QString>("attributes");
    // An empty string in either colour column means that the property must be absent, not that it
    // is black or white.
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    // Colour names work as well as hex values: red comes out as #ff0000.
    QTest::newRow("colours") << "foreground=\"#112233\" background=\"red\"" << "#112233" << "#ff0000" << false << false;
    QTest::newRow("bold and italic") << "bold=\"true\" italic=\"true\"" << "" << "" << true << true;
    // Only the exact lower-case word counts; other spellings are treated as if the attribute were
    // missing, with no error.
    QTest::newRow("True is not true") << "bold=\"True\" italic=\"TRUE\"" << "" << "" << false << false;
    QTest::newRow("false leaves them unset") << "bold=\"false\" italic=\"false\"" << "" << "" << false << false;
    // These attributes neither fail the load nor reach the format; attributes() checks for the
    // underline colour on every row.
    QTest::newRow("unknown attributes are ignored") << "underlineColor=\"#ff0000\" size=\"3\"" << "" << "" << false << false;
}

void tst_SyntaxStyle::attributes()
{
    QFETCH(QString, attributes);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    QSyntaxStyle style;
    QVERIFY(style.load(scheme(QStringLiteral("<style name=\"X\" %1/>").arg(attributes))));
    const QTextCharFormat format = style.getFormat(QStringLiteral("X"));
    // Presence is tested apart from the value because an unset brush also reports black.
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), !foreground.isEmpty());
    QCOMPARE(format.hasProperty(QTextFormat::BackgroundBrush), !background.isEmpty());
    if (!foreground.isEmpty())
        QCOMPARE(format.foreground().color(), QColor(foreground));
    if (!background.isEmpty())
        QCOMPARE(format.background().color(), QColor(background));
    // Not bold means the weight is left unset, not set to normal.
    QCOMPARE(format.hasProperty(QTextFormat::FontWeight), bold);
    if (bold)
        QCOMPARE(format.fontWeight(), int(QFont::Bold));
    // As with bold, italic is either set or left out, so a format can be laid over another without
    // switching its italics off.
    QCOMPARE(format.hasProperty(QTextFormat::FontItalic), italic);
    QVERIFY(!format.hasProperty(QTextFormat::TextUnderlineColor));
}

void tst_SyntaxStyle::underlineNames_data()
{
    QTest::addColumn<QString>("value");
    // The numbers are the values of QTextCharFormat::UnderlineStyle, where 0 is no underline and 7
    // is the spell check one.
    QTest::addColumn<int>("underline");
    QTest::addColumn<bool>("warned");

    QTest::newRow("SingleUnderline") << "SingleUnderline" << 1 << false;
    QTest::newRow("DashUnderline") << "DashUnderline" << 2 << false;
    QTest::newRow("DotLine") << "DotLine" << 3 << false;
    QTest::newRow("DashDotLine") << "DashDotLine" << 4 << false;
    QTest::newRow("DashDotDotLine") << "DashDotDotLine" << 5 << false;
    QTest::newRow("WaveUnderline") << "WaveUnderline" << 6 << false;
    QTest::newRow("SpellCheckUnderline") << "SpellCheckUnderline" << 7 << false;
    // A name that is not matched exactly does not fail the load; it gives 0 and a debug message.
    QTest::newRow("case matters") << "singleunderline" << 0 << true;
    QTest::newRow("unknown name") << "Zigzag" << 0 << true;
}

void tst_SyntaxStyle::underlineNames()
{
    QFETCH(QString, value);
    QFETCH(int, underline);
    QFETCH(bool, warned);

    // Must be set up before the load that prints the message. Qt Test also fails the row if the
    // expected message never comes.
    if (warned)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Unknown underline value .*") + value));
    QSyntaxStyle style;
    QVERIFY(style.load(scheme(QStringLiteral("<style name=\"U\" underlineStyle=\"%1\"/>").arg(value))));
    const QTextCharFormat format = style.getFormat(QStringLiteral("U"));
    // The property is set even for an unknown name: it then holds "no underline" explicitly,
    // unlike a missing attribute.
    QVERIFY(format.hasProperty(QTextFormat::TextUnderlineStyle));
    QCOMPARE(int(format.underlineStyle()), underline);
}

// Loads add up over the life of one object, but the unit of replacement is the whole style, not
// the single attribute.
void tst_SyntaxStyle::loadingMergesAndReplacesWholeStyles()
{
    QSyntaxStyle style;
    // A new object counts as not loaded and has no name until its first good load.
    QVERIFY(!style.isLoaded());
    QVERIFY(style.name().isEmpty());
    QVERIFY(style.load(scheme(QStringLiteral("<style name=\"A\" foreground=\"#010101\" background=\"#020202\"/>"
                                             "<style name=\"B\" foreground=\"#030303\"/>"
                                             "<style name=\"A\" foreground=\"#040404\"/>"))));
    QCOMPARE(style.name(), QStringLiteral("S"));
    // The second A replaced the first entirely: its background is gone.
    QCOMPARE(style.getFormat(QStringLiteral("A")).foreground().color(), QColor(QStringLiteral("#040404")));
    QVERIFY(!style.getFormat(QStringLiteral("A")).hasProperty(QTextFormat::BackgroundBrush));

    // A second text without a scheme name keeps the name and the styles it does not name.
    QVERIFY(style.load(QStringLiteral("<style-scheme><style name=\"A\" italic=\"true\"/></style-scheme>")));
    QCOMPARE(style.name(), QStringLiteral("S"));
    QCOMPARE(style.getFormat(QStringLiteral("B")).foreground().color(), QColor(QStringLiteral("#030303")));
    // A was replaced once more and now has only its italics; the colour from the previous load is
    // gone.
    QVERIFY(!style.getFormat(QStringLiteral("A")).hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(style.getFormat(QStringLiteral("A")).fontItalic());

    // A style without a name is kept under the empty name.
    QVERIFY(style.load(scheme(QStringLiteral("<style foreground=\"#050505\"/>"))));
    // A null string finds the entry because it compares equal to an empty one.
    QCOMPARE(style.getFormat(QString()).foreground().color(), QColor(QStringLiteral("#050505")));
}

void tst_SyntaxStyle::xmlErrorKeepsWhatWasRead_data()
{
    QTest::addColumn<QString>("text");
    // Tells whether style A was complete before the error; if so, it must be there although the
    // load failed.
    QTest::addColumn<bool>("keepsA");

    QTest::newRow("empty text") << QString() << false;
    QTest::newRow("cut after a style") << "<style-scheme><style name=\"A\" bold=\"true\"/><sty" << true;
    // The wrong end tag is noticed only after A has been read, so A is kept.
    QTest::newRow("mismatched tag") << "<style-scheme><style name=\"A\" bold=\"true\"/></scheme>" << true;
}

void tst_SyntaxStyle::xmlErrorKeepsWhatWasRead()
{
    QFETCH(QString, text);
    QFETCH(bool, keepsA);

    QSyntaxStyle style;
    // A good load first, so that the flag is seen to fall from true to false and there is an older
    // style that could be lost.
    QVERIFY(style.load(scheme(QStringLiteral("<style name=\"B\" bold=\"true\"/>"))));
    QVERIFY(style.isLoaded());
    QVERIFY(!style.load(text));
    QVERIFY(!style.isLoaded());
    // No rollback takes place: A from the broken text is stored, and B from the earlier load is
    // still there.
    QCOMPARE(style.getFormat(QStringLiteral("A")).hasProperty(QTextFormat::FontWeight), keepsA);
    QVERIFY(style.getFormat(QStringLiteral("B")).hasProperty(QTextFormat::FontWeight));
}

void tst_SyntaxStyle::defaultScheme_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("bold");

    QTest::newRow("Text") << "Text" << "#000000" << "#ffffff" << false;
    QTest::newRow("LineNumber") << "LineNumber" << "#6272a4" << "" << false;
    QTest::newRow("Parentheses") << "Parentheses" << "#ff0000" << "#b4eeb4" << false;
    QTest::newRow("CurrentLineNumber") << "CurrentLineNumber" << "#808080" << "" << true;
    QTest::newRow("Number") << "Number" << "#000080" << "" << false;
    QTest::newRow("String") << "String" << "#008000" << "" << false;
    QTest::newRow("Type") << "Type" << "#800080" << "" << false;
    QTest::newRow("Global") << "Global" << "#ce5c00" << "" << false;
    QTest::newRow("Field") << "Field" << "#800000" << "" << false;
    QTest::newRow("Function") << "Function" << "#00677c" << "" << false;
    QTest::newRow("Keyword") << "Keyword" << "#808000" << "" << false;
    QTest::newRow("PrimitiveType") << "PrimitiveType" << "#808000" << "" << false;
    QTest::newRow("Preprocessor") << "Preprocessor" << "#000080" << "" << false;
    QTest::newRow("Comment") << "Comment" << "#008000" << "" << false;
    QTest::newRow("RemovedLine") << "RemovedLine" << "#ff0000" << "" << false;
    // The one row with only a background; its empty foreground means that the text colour is left
    // to whatever lies beneath.
    QTest::newRow("Error") << "Error" << "" << "#f00000" << false;
}

void tst_SyntaxStyle::defaultScheme()
{
    QFETCH(QString, name);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(bool, bold);

    QSyntaxStyle* style = QSyntaxStyle::defaultStyle();
    QVERIFY(style->isLoaded());
    QCOMPARE(style->name(), QStringLiteral("Default"));
    const QTextCharFormat format = style->getFormat(name);
    // Text and Error both read #000000 here, the first because it is set and the second because an
    // unset brush is black. The next check tells them apart.
    QCOMPARE(format.foreground().color().name(), foreground.isEmpty() ? QStringLiteral("#000000") : foreground);
    QCOMPARE(format.hasProperty(QTextFormat::ForegroundBrush), !foreground.isEmpty());
    QCOMPARE(format.hasProperty(QTextFormat::BackgroundBrush), !background.isEmpty());
    if (!background.isEmpty())
        QCOMPARE(format.background().color().name(), background);
    QCOMPARE(format.hasProperty(QTextFormat::FontWeight), bold);
    QVERIFY(!format.hasProperty(QTextFormat::FontItalic));
}

void tst_SyntaxStyle::defaultSchemeUnderlines()
{
    QSyntaxStyle* style = QSyntaxStyle::defaultStyle();
    // Plain C strings serve both as the lookup name and as the message that QVERIFY2 prints for
    // the failing style.
    for (const char* name : {"Occurrences.Unused", "Warning", "WarningContext", "Error", "ErrorContext"}) {
        const QTextCharFormat format = style->getFormat(QLatin1String(name));
        QVERIFY2(format.underlineStyle() != QTextCharFormat::NoUnderline, name);
        // No colour of its own is given, so the choice of underline colour stays with the text
        // drawing.
        QVERIFY2(!format.hasProperty(QTextFormat::TextUnderlineColor), name);
    }
    QCOMPARE(style->getFormat(QStringLiteral("Error")).underlineStyle(), QTextCharFormat::SingleUnderline);
}

void tst_SyntaxStyle::missingAndEmptyStyles()
{
    QSyntaxStyle* style = QSyntaxStyle::defaultStyle();
    // A missing name and the attribute-less Operator both give a format with no property at all.
    QVERIFY(style->getFormat(QStringLiteral("NoSuchStyle")).properties().isEmpty());
    QVERIFY(style->getFormat(QStringLiteral("Operator")).properties().isEmpty());
    // Lookup is case-sensitive: "keyword" misses the "Keyword" style and gets an empty format.
    QVERIFY(style->getFormat(QStringLiteral("keyword")).properties().isEmpty());
}

// The pointer stays the same throughout, while its content depends on the loaded flag: a loaded
// object is returned as it is, and one whose last load failed is filled again. The order of the
// checks matters, since each call to defaultStyle() may itself trigger that reading.
void tst_SyntaxStyle::defaultStyleIsOneInstanceReadOnce()
{
    // Bold serves as a marker, as the shipped Keyword style does not set a weight. The lambda goes
    // through defaultStyle() on every call, so it can cause a reload.
    const auto keywordIsBold = [] {
        return QSyntaxStyle::defaultStyle()->getFormat(QStringLiteral("Keyword")).hasProperty(QTextFormat::FontWeight);
    };
    QSyntaxStyle* first = QSyntaxStyle::defaultStyle();
    QVERIFY(first->isLoaded());
    QVERIFY(!keywordIsBold());
    // Once loaded, the resource is not read again: a replaced style stays replaced.
    QVERIFY(first->load(scheme(QStringLiteral("<style name=\"Keyword\" bold=\"true\"/>"))));
    QCOMPARE(QSyntaxStyle::defaultStyle(), first);
    QVERIFY(keywordIsBold());

    // After a failed load the next call reads the resource again.
    QVERIFY(!first->load(QStringLiteral("<broken")));
    // Ask the held pointer before anything calls defaultStyle(), or the reload would already have
    // set the flag again.
    QVERIFY(!first->isLoaded());
    QCOMPARE(QSyntaxStyle::defaultStyle(), first);
    // The call in the line above did the reload, seen here through the old pointer.
    QVERIFY(first->isLoaded());
    // The reload replaced the bold Keyword with the shipped one, which also restores the shared
    // object for the tests that follow.
    QVERIFY(!keywordIsBold());
    QCOMPARE(first->name(), QStringLiteral("Default"));
}

// Every style name in the light scheme must have a filled counterpart in the dark one, so that
// switching schemes leaves no element without a format.
void tst_SyntaxStyle::darkSchemeHasTheSameStyles()
{
    QFile file(QStringLiteral(":/drakula.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QSyntaxStyle dark;
    QVERIFY(dark.load(QString::fromUtf8(file.readAll())));
    QCOMPARE(dark.name(), QStringLiteral("Dracula"));

    // The names are taken straight from the light file's XML, so a style added there is checked
    // here without listing it again.
    QFile lightFile(QStringLiteral(":/default_style.xml"));
    QVERIFY(lightFile.open(QIODevice::ReadOnly));
    QXmlStreamReader light(&lightFile);
    QStringList names;
    while (!light.atEnd()) {
        // readNext() has to stand on the left: it moves the reader on, and name() then refers to
        // the element just reached.
        if (light.readNext() == QXmlStreamReader::StartElement && light.name() == QLatin1String("style"))
            names << light.attributes().value(QLatin1String("name")).toString();
    }
    // Guards the loop below, which would pass on an empty list. The number has to follow when a
    // style is added to or removed from the light file.
    QCOMPARE(names.size(), 63);
    QCOMPARE(names.removeDuplicates(), 0);
    // A missing style and one without attributes both give an empty format, so a non-empty one
    // proves that the style exists and sets something. FunctionDefinition is the one name allowed
    // to be empty.
    for (const QString& name : names)
        QVERIFY2(!dark.getFormat(name).properties().isEmpty() || name == QLatin1String("FunctionDefinition"),
                 qPrintable(name));
}

// Counts the blocks it is asked to highlight and paints nothing, which makes each highlighting
// pass visible as a number.
class ProbeHighlighter : public QStyleSyntaxHighlighter
{
public:
    using QStyleSyntaxHighlighter::QStyleSyntaxHighlighter;
    int blocks = 0;

protected:
    void highlightBlock(const QString&) override { ++blocks; }
};

void tst_SyntaxStyle::highlighterCarriesItsStyle()
{
    QTextDocument document(QStringLiteral("a\nb"));
    document.documentLayout();
    ProbeHighlighter highlighter(nullptr);
    QCOMPARE(highlighter.syntaxStyle(), nullptr);
    // Attaching a document queues a first pass rather than running it at once; processing the
    // events lets it finish before the count is taken.
    highlighter.setDocument(&document);
    QCoreApplication::processEvents();
    const int blocks = highlighter.blocks;
    // Setting a style starts no new pass.
    highlighter.setSyntaxStyle(QSyntaxStyle::defaultStyle());
    // A pass started by the new style could be queued as well, so the events are processed again
    // before comparing.
    QCoreApplication::processEvents();
    QCOMPARE(highlighter.blocks, blocks);
    QCOMPARE(highlighter.syntaxStyle(), QSyntaxStyle::defaultStyle());
}

// Fonts, text documents and their layouts need a GUI application.
QTEST_MAIN(tst_SyntaxStyle)
#include "tst_syntaxstyle.moc"
