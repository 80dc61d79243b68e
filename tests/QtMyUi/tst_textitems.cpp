// Text items: the alignments each label fixes, and how the auto-fitting
// labels choose their drawn size.

#include "KTry.h"
#include "O_OTextAuto.h"
#include "O_OTextAutoBottom.h"
#include "O_OTextAutoCenter.h"
#include "O_OTextAutoLeft.h"
#include "O_OTextAutoRight.h"
#include "O_OTextAutoTop.h"
#include "O_OTextCenter.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextCenterItem.h"
#include "O_OTextFit.h"
#include "O_OTextGroup.h"
#include "O_OTextHCenter.h"
#include "O_OTextLeft.h"
#include "O_OTextLeftAuto.h"
#include "O_OTextLeftAuto2.h"
#include "O_OTextLeftImage.h"
#include "O_OTextLeftItem.h"
#include "O_OTextRight.h"
#include "O_OTextRightAuto.h"
#include "O_OTextVCenter.h"

#include <QFontMetricsF>
#include <QQuickWindow>
#include <QTextLayout>
#include <QTest>
#include <QPointer>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquicktoolbar_p.h>
#include <functional>
#include <memory>

using TextFactory = std::function<QQuickText*(QQuickItem*)>;
// QTest passes table columns through QVariant, so the types used in addColumn() and QFETCH that Qt
// does not know by itself have to be declared as metatypes.
Q_DECLARE_METATYPE(TextFactory)
Q_DECLARE_METATYPE(QQuickText::HAlignment)
Q_DECLARE_METATYPE(QQuickText::VAlignment)
Q_DECLARE_METATYPE(QQuickText::FontSizeMode)
Q_DECLARE_METATYPE(QQuickText::WrapMode)

namespace {
// The size the text is really drawn at. In Fit mode the label's own font() keeps the ceiling, so
// reading that would tell nothing about the fit.
int drawnPixelSize(QQuickText* text)
{
    return O_OTextFit::scaledFont(text).pixelSize();
}

// Returns a factory and not a label, so that a data row can name the type and the test can create
// the item under its own parent.
template <class T>
TextFactory line()
{
    return [](QQuickItem* parent) -> QQuickText* { return new T(parent); };
}

// Like line(), for kinds whose constructor also takes the limits. They are captured by value
// because the factory runs long after this call has returned.
template <class T>
TextFactory wrapping(int minimum = 10, int ceiling = 65535)
{
    return [=](QQuickItem* parent) -> QQuickText* { return new T(minimum, ceiling, parent); };
}

// Long enough to overflow the narrow boxes at the smallest size and to need several lines in a 200
// px one.
const QString longText = QStringLiteral("Modbus RTU link on ttyUSB0 answers with an exception");
}

class tst_TextItems : public QObject
{
    Q_OBJECT

private slots:
    void constructionSettings_data();
    void constructionSettings();
    void oneLineFitStaysBetweenFloorAndCeiling_data();
    void oneLineFitStaysBetweenFloorAndCeiling();
    void oneLineFitShrinksAsTextGrows_data();
    void oneLineFitShrinksAsTextGrows();
    void tooLongTextKeepsFloorAndOverflows();
    void wrappingLabelGrowsWithItemBeyondOneLineCeiling();
    void scaledFontReportsDrawnSizeNotCeiling_data();
    void scaledFontReportsDrawnSizeNotCeiling();
    void holdersFillWithTheirLabel_data();
    void holdersFillWithTheirLabel();
    void labelWithImageKeepsSquareImageAtRightEnd();
    void centredLabelKeepsClearOfItsEdges();
    void fitLaysTheTextOutAtOnce_data();
    void fitLaysTheTextOutAtOnce();
    void resizedCentredLabelIsLaidOutAsOneMadeAtItsWidth_data();
    void resizedCentredLabelIsLaidOutAsOneMadeAtItsWidth();
    void groupSharesTheSizeAllFitAt();
    void captionsOfOneToolBarShareOneSize();
    void memberTooLongEvenAtTheFloorIsCutAtTheGroupsSize();
    void unbrokenNameTakesOneLine_data();
    void unbrokenNameTakesOneLine();
};

// Labels of one group, each alone at its own fit, then together.
struct GroupedLabels
{
    // Declared before the labels and so destroyed after them: the labels have already left it by
    // then, and none is deleted twice.
    QQuickItem parent;
    std::vector<std::unique_ptr<O_OTextCenterAuto>> labels;

    void add(const QString& text, const QSizeF& size)
    {
        labels.push_back(std::make_unique<O_OTextCenterAuto>(&parent));
        labels.back()->setSize(size);
        labels.back()->setText(text);
    }
    // Measures afresh at each call, in the order the labels were added, so a KTRY_COMPARE on it
    // sees the sizes change.
    QList<int> sizes() const
    {
        QList<int> drawn;
        for (const auto& label : labels)
            drawn << drawnPixelSize(label.get());
        return drawn;
    }
};

void tst_TextItems::constructionSettings_data()
{
    QTest::addColumn<TextFactory>("make");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QQuickText::HAlignment>("hAlign");
    QTest::addColumn<QQuickText::VAlignment>("vAlign");
    QTest::addColumn<QQuickText::FontSizeMode>("sizeMode");
    QTest::addColumn<int>("minimumPixelSize");
    QTest::addColumn<int>("ceiling");
    QTest::addColumn<QQuickText::WrapMode>("wrap");

    // Short names keep each row readable as one line: horizontal alignment, vertical alignment,
    // size mode, floor, ceiling and wrapping, in the order of the columns above.
    const auto L = QQuickText::AlignLeft, HC = QQuickText::AlignHCenter, R = QQuickText::AlignRight;
    const auto T = QQuickText::AlignTop, VC = QQuickText::AlignVCenter, B = QQuickText::AlignBottom;
    const auto fixed = QQuickText::FixedSize, fit = QQuickText::Fit;
    const auto noWrap = QQuickText::NoWrap, wrap = QQuickText::WrapAtWordBoundaryOrAnywhere;
    // Marks a limit the label does not fix; the test skips the check for it.
    const int unset = -1;

    QTest::newRow("HCenter centres horizontally only")
        << line<O_OTextHCenter>() << QByteArray("O_OTextHCenter") << HC << T << fixed << unset << unset << noWrap;
    QTest::newRow("VCenter centres vertically only")
        << line<O_OTextVCenter>() << QByteArray("O_OTextVCenter") << L << VC << fixed << unset << unset << noWrap;
    QTest::newRow("Center centres both ways")
        << line<O_OTextCenter>() << QByteArray("O_OTextCenter") << HC << VC << fixed << unset << unset << noWrap;
    QTest::newRow("Left is left, vertically centred")
        << line<O_OTextLeft>() << QByteArray("O_OTextLeft") << L << VC << fixed << unset << unset << noWrap;
    QTest::newRow("Right is right, vertically centred")
        << line<O_OTextRight>() << QByteArray("O_OTextRight") << R << VC << fixed << unset << unset << noWrap;
    QTest::newRow("CenterAuto fits 10..72 centred")
        << line<O_OTextCenterAuto>() << QByteArray("O_OTextCenterAuto") << HC << VC << fit << 10 << 72 << noWrap;
    QTest::newRow("LeftAuto fits 10..72 at the left")
        << line<O_OTextLeftAuto>() << QByteArray("O_OTextLeftAuto") << L << VC << fit << 10 << 72 << noWrap;
    QTest::newRow("RightAuto fits 10..72 at the right")
        << line<O_OTextRightAuto>() << QByteArray("O_OTextRightAuto") << R << VC << fit << 10 << 72 << noWrap;
    QTest::newRow("LeftAuto2 fits 10..72 at the left")
        << line<O_OTextLeftAuto2>() << QByteArray("O_OTextLeftAuto2") << L << VC << fit << 10 << 72 << noWrap;
    // 12 and 40 differ from the default arguments of wrapping(), so this row proves that both
    // constructor arguments reach the label.
    QTest::newRow("Auto keeps default alignment and wraps")
        << wrapping<O_OTextAuto>(12, 40) << QByteArray("O_OTextAuto") << L << T << fit << 12 << 40 << wrap;
    // The aligned kinds have no meta-object of their own.
    QTest::newRow("AutoBottom")
        << wrapping<O_OTextAutoBottom>() << QByteArray("O_OTextAuto") << HC << B << fit << 10 << 65535 << wrap;
    QTest::newRow("AutoCenter")
        << wrapping<O_OTextAutoCenter>() << QByteArray("O_OTextAuto") << HC << VC << fit << 10 << 65535 << wrap;
    QTest::newRow("AutoLeft")
        << wrapping<O_OTextAutoLeft>() << QByteArray("O_OTextAuto") << L << VC << fit << 10 << 65535 << wrap;
    QTest::newRow("AutoRight")
        << wrapping<O_OTextAutoRight>() << QByteArray("O_OTextAuto") << R << VC << fit << 10 << 65535 << wrap;
    QTest::newRow("AutoTop")
        << wrapping<O_OTextAutoTop>() << QByteArray("O_OTextAuto") << HC << T << fit << 10 << 65535 << wrap;
}

// Creates each kind through its factory and reads back what its constructor alone has set, before
// any size or text is given.
void tst_TextItems::constructionSettings()
{
    QFETCH(TextFactory, make);
    QFETCH(QByteArray, className);
    QFETCH(QQuickText::HAlignment, hAlign);
    QFETCH(QQuickText::VAlignment, vAlign);
    QFETCH(QQuickText::FontSizeMode, sizeMode);
    QFETCH(int, minimumPixelSize);
    QFETCH(int, ceiling);
    QFETCH(QQuickText::WrapMode, wrap);

    // On the stack, so it takes the label with it at the end of the test; the raw pointer below is
    // not deleted here.
    QQuickItem parent;
    QQuickText* text = make(&parent);
    QCOMPARE(text->parentItem(), &parent);
    QCOMPARE(QByteArray(text->metaObject()->className()), className);
    QCOMPARE(text->hAlign(), hAlign);
    QCOMPARE(text->vAlign(), vAlign);
    QCOMPARE(text->fontSizeMode(), sizeMode);
    QCOMPARE(text->wrapMode(), wrap);
    if (minimumPixelSize != -1)
        QCOMPARE(text->minimumPixelSize(), minimumPixelSize);
    // In Fit mode the font's pixel size is the upper limit of the fit, so the ceiling is read from
    // there. The capitalization is checked for these rows alone, as the fixed-size kinds leave the
    // font as it is.
    if (ceiling != -1) {
        QCOMPARE(text->font().pixelSize(), ceiling);
        QCOMPARE(text->font().capitalization(), QFont::MixedCase);
    }
}

void tst_TextItems::oneLineFitStaysBetweenFloorAndCeiling_data()
{
    QTest::addColumn<TextFactory>("make");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("text");

    const QList<QPair<const char*, TextFactory>> kinds = {
        {"CenterAuto", line<O_OTextCenterAuto>()},
        {"LeftAuto", line<O_OTextLeftAuto>()},
        {"RightAuto", line<O_OTextRightAuto>()},
        {"LeftAuto2", line<O_OTextLeftAuto2>()},
    };
    // Each of the four kinds meets four boxes, 16 rows in all: one where the ceiling should hold,
    // a small one, one too narrow for its text, and one with Chinese glyphs.
    for (const auto& kind : kinds) {
        QTest::addRow("%s: room to spare, tall item", kind.first) << kind.second << QSizeF(1000, 400) << "OK";
        QTest::addRow("%s: small cell", kind.first) << kind.second << QSizeF(60, 20) << "Address";
        QTest::addRow("%s: long text in narrow cell", kind.first) << kind.second << QSizeF(40, 30) << longText;
        QTest::addRow("%s: Chinese text", kind.first) << kind.second << QSizeF(120, 40) << QString::fromUtf8("确认取消");
    }
}

void tst_TextItems::oneLineFitStaysBetweenFloorAndCeiling()
{
    QFETCH(TextFactory, make);
    QFETCH(QSizeF, size);
    QFETCH(QString, text);

    QQuickItem parent;
    QQuickText* label = make(&parent);
    label->setSize(size);
    label->setText(text);
    const int drawn = drawnPixelSize(label);
    QVERIFY2(drawn <= 72, qPrintable(QString::number(drawn)));
    QVERIFY2(drawn >= 10, qPrintable(QString::number(drawn)));
    // The fit must leave the label's font at the ceiling. Were the drawn size written back into
    // it, the label could not grow again when its box does.
    QCOMPARE(label->font().pixelSize(), 72);
}

void tst_TextItems::oneLineFitShrinksAsTextGrows_data()
{
    QTest::addColumn<TextFactory>("make");
    QTest::newRow("CenterAuto") << line<O_OTextCenterAuto>();
    QTest::newRow("LeftAuto") << line<O_OTextLeftAuto>();
    QTest::newRow("RightAuto") << line<O_OTextRightAuto>();
}

// Gives one label three texts in turn, so the sizes also show that a change of text alone leads to
// a new fit.
void tst_TextItems::oneLineFitShrinksAsTextGrows()
{
    QFETCH(TextFactory, make);

    QQuickItem parent;
    QQuickText* label = make(&parent);
    label->setSize(QSizeF(400, 200));
    QList<int> sizes;
    // 1, 8 and 40 letters in a box 400 px wide: the first has room to spare, the others are
    // limited by the width.
    for (const QString& text : {QStringLiteral("A"), QStringLiteral("AAAAAAAA"), QString(40, QLatin1Char('A'))}) {
        label->setText(text);
        sizes << drawnPixelSize(label);
    }
    // Room for one letter at full height: the ceiling holds.
    QCOMPARE(sizes.at(0), 72);
    QVERIFY2(sizes.at(1) < sizes.at(0), qPrintable(QString("%1 %2").arg(sizes.at(0)).arg(sizes.at(1))));
    QVERIFY2(sizes.at(2) < sizes.at(1), qPrintable(QString("%1 %2").arg(sizes.at(1)).arg(sizes.at(2))));
    QVERIFY(sizes.at(2) >= 10);
    // One line: no wrapping lets the text grow taller instead.
    QCOMPARE(label->lineCount(), 1);
}

void tst_TextItems::tooLongTextKeepsFloorAndOverflows()
{
    QQuickItem parent;
    O_OTextCenterAuto label(&parent);
    label.setSize(QSizeF(30, 30));
    label.setText(longText);
    // The floor wins over the width: the text stays at 10 px and runs out of the 30 px box. With
    // ElideNone nothing is cut, so truncated() stays false.
    QCOMPARE(drawnPixelSize(&label), 10);
    QVERIFY2(label.contentWidth() > label.width(), "the text at the floor is wider than the item");
    QCOMPARE(label.elideMode(), QQuickText::ElideNone);
    QVERIFY(!label.truncated());
}

void tst_TextItems::wrappingLabelGrowsWithItemBeyondOneLineCeiling()
{
    QQuickItem parent;
    // The ceiling of 65535 is far above what a box here allows, so the box alone decides the size.
    O_OTextAutoCenter label(10, 65535, &parent);
    label.setText(QStringLiteral("OK"));
    label.setSize(QSizeF(100, 100));
    const int small = drawnPixelSize(&label);
    label.setSize(QSizeF(800, 600));
    const int large = drawnPixelSize(&label);
    QVERIFY2(large > small, qPrintable(QString("%1 -> %2").arg(small).arg(large)));
    // 72 is the ceiling of the one-line kinds; passing it in a box of 800 x 600 shows that it does
    // not apply to wrapping labels.
    QVERIFY2(large > 72, qPrintable(QString::number(large)));

    // A long text wraps onto several lines rather than shrinking to one.
    label.setSize(QSizeF(200, 200));
    label.setText(longText);
    QVERIFY2(label.lineCount() > 1, qPrintable(QString::number(label.lineCount())));
}

void tst_TextItems::scaledFontReportsDrawnSizeNotCeiling_data()
{
    QTest::addColumn<bool>("lineKind");
    QTest::newRow("O_OTextAuto") << false;
    QTest::newRow("O_OTextLeftAuto2") << true;
}

// Compares the label's own scaledFont() with the size measured through O_OTextFit, for one
// wrapping and one single-line kind.
void tst_TextItems::scaledFontReportsDrawnSizeNotCeiling()
{
    QFETCH(bool, lineKind);

    QQuickItem parent;
    // Two typed pointers are needed because scaledFont() is called on the concrete classes, while
    // the common steps go through a QQuickText pointer. One of the two stays null.
    std::unique_ptr<O_OTextAuto> wrap;
    std::unique_ptr<O_OTextLeftAuto2> oneLine;
    QQuickText* label = nullptr;
    if (lineKind)
        label = (oneLine = std::make_unique<O_OTextLeftAuto2>(&parent)).get();
    else
        label = (wrap = std::make_unique<O_OTextAuto>(10, 65535, &parent)).get();
    // Family and weight are changed on a copy of the label's font, which keeps the ceiling in it.
    // The scaled font must carry them over and differ in size.
    QFont font = label->font();
    font.setFamily(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    label->setFont(font);
    // With 18 px of height the drawn size has to fall below 20, far from either ceiling, so
    // returning the label's font unchanged would fail.
    label->setSize(QSizeF(120, 18));
    label->setText(QStringLiteral("Station"));

    const QFont scaled = lineKind ? oneLine->scaledFont() : wrap->scaledFont();
    QCOMPARE(scaled.pixelSize(), drawnPixelSize(label));
    QVERIFY2(scaled.pixelSize() < 20, qPrintable(QString::number(scaled.pixelSize())));
    QVERIFY(scaled.pixelSize() >= 10);
    QCOMPARE(scaled.bold(), true);
    // Compared with the label's font and not with the literal name, so the check is about carrying
    // the family over.
    QCOMPARE(scaled.family(), label->font().family());
    QCOMPARE(label->font().pixelSize(), lineKind ? 72 : 65535);
}

void tst_TextItems::holdersFillWithTheirLabel_data()
{
    QTest::addColumn<bool>("centred");
    QTest::newRow("O_OTextCenterItem") << true;
    QTest::newRow("O_OTextLeftItem") << false;
}

// The label is both the visual child and the QObject child of its holder: the first places it, the
// second makes the holder delete it.
void tst_TextItems::holdersFillWithTheirLabel()
{
    QFETCH(bool, centred);

    QQuickItem parent;
    QQuickItem* holder = nullptr;
    QQuickText* label = nullptr;
    if (centred) {
        auto item = new O_OTextCenterItem(&parent);
        holder = item;
        label = item->label;
    } else {
        auto item = new O_OTextLeftItem(&parent);
        holder = item;
        label = item->label;
    }
    QCOMPARE(label->parentItem(), holder);
    QCOMPARE(label->parent(), holder);
    QCOMPARE(label->hAlign(), centred ? QQuickText::AlignHCenter : QQuickText::AlignLeft);
    holder->setSize(QSizeF(150, 40));
    QCOMPARE(label->position(), QPointF(0, 0));
    QCOMPARE(label->size(), QSizeF(150, 40));
    // A second, smaller size shows that the label follows later changes and is not just sized
    // once.
    holder->setSize(QSizeF(90, 25));
    QCOMPARE(label->size(), QSizeF(90, 25));

    // A QPointer turns null when its object is destroyed, so the label's end can be checked
    // without touching freed memory.
    QPointer<QQuickText> guard(label);
    delete holder;
    QVERIFY(guard.isNull());
}

// The image is a square as high as the item and sits at the right end; the label gets the width
// that is left.
void tst_TextItems::labelWithImageKeepsSquareImageAtRightEnd()
{
    QQuickItem parent;
    O_OTextLeftImage item(&parent);
    QCOMPARE(item.image->fillMode(), QQuickImage::PreserveAspectFit);
    QCOMPARE(item.label->hAlign(), QQuickText::AlignLeft);
    item.setSize(QSizeF(300, 40));
    // At 300 x 40 the image starts at 300 - 40 = 260, and the label is 260 wide.
    QCOMPARE(QRectF(item.image->position(), item.image->size()), QRectF(260, 0, 40, 40));
    QCOMPARE(QRectF(item.label->position(), item.label->size()), QRectF(0, 0, 260, 40));
    // Narrower and higher at once: the square grows to 60, starts at 200 - 60 = 140, and the label
    // shrinks to 140.
    item.setSize(QSizeF(200, 60));
    QCOMPARE(QRectF(item.image->position(), item.image->size()), QRectF(140, 0, 60, 60));
    QCOMPARE(item.label->width(), 140.0);
}

// A centred label filling a cell leaves room at both ends, so that the texts
// of neighbouring cells never meet; a cell with no room for that at the
// smallest size gives its text the whole width rather than overflow.
void tst_TextItems::centredLabelKeepsClearOfItsEdges()
{
    QQuickItem parent;
    O_OTextCenterAuto label(&parent);
    label.setSize(QSizeF(105, 40));
    label.setText(QStringLiteral("Task00"));
    // The margin counts at both ends. The half pixel allowed below takes up rounding in the
    // measured text width.
    const qreal room = label.width() - 2 * O_OTextFit::sideMargin;
    QVERIFY2(label.contentWidth() <= room + 0.5, qPrintable(QString("%1 wide in %2").arg(label.contentWidth()).arg(room)));
    // Still as large as the room allows: the margin is not a smaller ceiling.
    QVERIFY2(drawnPixelSize(&label) > 20, qPrintable(QString::number(drawnPixelSize(&label))));

    O_OTextCenterAuto narrow(&parent);
    narrow.setSize(QSizeF(22, 26));
    narrow.setText(QStringLiteral("Wrk"));
    // Uses the paddings the label really has and not the fixed margin, because in a cell of 22 px
    // the margin may have been given up.
    QVERIFY2(narrow.contentWidth() <= narrow.width() - narrow.leftPadding() - narrow.rightPadding() + 0.5,
             qPrintable(QString("%1 wide in %2").arg(narrow.contentWidth()).arg(narrow.width())));
}

// Fitting a label takes effect at once, not at the next polish of a window
// (the label may be in none yet), whether it is new or already has its text,
// its size and even the ceiling's font: it is laid out as a label set up
// for fitting before it had either.
void tst_TextItems::fitLaysTheTextOutAtOnce_data()
{
    QTest::addColumn<bool>("textFirst");
    QTest::addColumn<int>("fontBefore"); // pixel size before the fit; 0: none set
    QTest::newRow("a new label, then its size and text") << false << 0;
    QTest::newRow("a label with text and size, another font") << true << 14;
    // The label already has the very font that fitting sets, so setting it again changes nothing.
    // The fit must lay the text out without relying on a font change.
    QTest::newRow("a label with text and size, the ceiling's font") << true << int(O_OTextFit::lineCeiling);
}

void tst_TextItems::fitLaysTheTextOutAtOnce()
{
    QFETCH(bool, textFirst);
    QFETCH(int, fontBefore);
    const QSizeF size(60, 20);
    const QString text = QStringLiteral("Address");
    // Takes the font by value and so changes a copy. The capitalization is set as well, so that
    // the font equals the one used for fitting.
    const auto fontAt = [](QFont font, int pixelSize) {
        font.setPixelSize(pixelSize);
        font.setCapitalization(QFont::MixedCase);
        return font;
    };
    QQuickItem parent;
    QQuickText label(&parent);
    if (fontBefore > 0)
        label.setFont(fontAt(label.font(), fontBefore));
    if (textFirst) {
        label.setSize(size);
        label.setText(text);
    }
    // Stands between the two places where size and text may be set, so one call serves both
    // orders: after them when textFirst is true, before them otherwise.
    O_OTextFit::fit(&label, O_OTextFit::lineFloor, O_OTextFit::lineCeiling);
    if (!textFirst) {
        label.setSize(size);
        label.setText(text);
    }

    // Set up with plain QQuickText properties, without fit(), and before it has a size or text.
    // This is the layout the label under test has to match.
    QQuickText reference(&parent);
    reference.setFontSizeMode(QQuickText::Fit);
    reference.setMinimumPixelSize(O_OTextFit::lineFloor);
    reference.setFont(fontAt(reference.font(), O_OTextFit::lineCeiling));
    reference.setSize(size);
    reference.setText(text);
    // Guards the comparison: if the reference were drawn at the full 72 px, a label that had not
    // been fitted at all could match it.
    QVERIFY2(drawnPixelSize(&reference) < O_OTextFit::lineCeiling, "the reference is not shrunk");
    QCOMPARE(drawnPixelSize(&label), drawnPixelSize(&reference));
    QVERIFY2(label.contentWidth() <= size.width() + 0.5, qPrintable(QString::number(label.contentWidth())));
}

// A centred label whose width changes after its text (a cell laid out after
// it was filled, a column resized) ends as one made at that width: the same
// margin, the same drawn size and text width, clear of its edges wherever
// the smallest size leaves room for the margin.
void tst_TextItems::resizedCentredLabelIsLaidOutAsOneMadeAtItsWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("widths");
    // The order matters: 105 to 22 may take the margin away, 0 leaves no room at all, and 60 and
    // 300 have to bring it back. State left over from an earlier width would show at the next one.
    QTest::newRow("from nothing to a cell, narrower, back") << QStringLiteral("Task00") << QList<int> {105, 22, 0, 60, 300, 40};
    QTest::newRow("a cell too narrow for the margin") << QStringLiteral("Wrk") << QList<int> {22, 0, 105, 19};
    QTest::newRow("Chinese") << QString::fromUtf8("确认取消") << QList<int> {120, 30, 0, 120};
}

// One label lives through the whole list of widths while a new one is made at each width, so a
// difference between the two can come only from the first one's past.
void tst_TextItems::resizedCentredLabelIsLaidOutAsOneMadeAtItsWidth()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, widths);
    QQuickItem parent;
    O_OTextCenterAuto label(&parent);
    label.setHeight(30);
    label.setText(text);
    for (int width : widths) {
        label.setWidth(width);
        O_OTextCenterAuto made(&parent);
        made.setSize(QSizeF(width, 30));
        made.setText(text);
        const QString at = QStringLiteral("at %1").arg(width);
        QVERIFY2(label.leftPadding() == made.leftPadding() && label.rightPadding() == made.rightPadding(),
                 qPrintable(QStringLiteral("%1: margins %2/%3, made %4").arg(at).arg(label.leftPadding()).arg(label.rightPadding()).arg(made.leftPadding())));
        QVERIFY2(drawnPixelSize(&label) == drawnPixelSize(&made), qPrintable(at));
        QVERIFY2(qAbs(label.contentWidth() - made.contentWidth()) < 0.5, qPrintable(at));
        // A left padding of 0 means the margin was given up for lack of room. The text may then be
        // wider than the cell, so clearance is checked just where there is a margin.
        if (label.leftPadding() > 0) {
            const qreal room = width - label.leftPadding() - label.rightPadding();
            QVERIFY2(label.contentWidth() <= room + 0.5, qPrintable(QStringLiteral("%1: %2 wide in %3").arg(at).arg(label.contentWidth()).arg(room)));
        }
    }
}

// The members of a group take one size, the one at which the member with
// least room fits; as boxes grow, so does the size; a hidden member does not
// hold the others down.
void tst_TextItems::groupSharesTheSizeAllFitAt()
{
    GroupedLabels group;
    const QSizeF box(60, 40);
    group.add(QStringLiteral("File"), box);
    group.add(QStringLiteral("Add"), box);
    group.add(QStringLiteral("Backup"), box);
    // Measured before the labels join the group, as joining changes their drawn sizes.
    const QList<int> alone = group.sizes();
    QVERIFY2(alone.first() > alone.last(), "a short caption fits larger than a long one when alone");

    O_OTextGroup texts;
    // Connected before the first label is added, so that no change is missed. The count of 1
    // further down means that three additions lead to one change and not to a size for each.
    QSignalSpy sized(&texts, &O_OTextGroup::pixelSizeChanged);
    for (const auto& label : group.labels)
        texts.add(label.get());
    const int least = alone.last();
    // The group may settle after add() has returned, so the sizes are polled. All three must take
    // the size of "Backup", the longest text in equal boxes.
    KTRY_COMPARE(group.sizes(), (QList<int>{least, least, least}));
    QCOMPARE(texts.pixelSize(), least);
    QCOMPARE(sized.count(), 1);

    // Boxes of 60 x 40 become 120 x 80, so the text that limits the group has room to grow.
    for (const auto& label : group.labels)
        label->setSize(box * 2);
    KTRY_VERIFY2(texts.pixelSize() > least, qPrintable(QString::number(texts.pixelSize())));
    const int grown = texts.pixelSize();
    KTRY_COMPARE(group.sizes(), (QList<int>{grown, grown, grown}));

    // Hiding "Backup" leaves "File" and "Add" to decide, and both are shorter, so the shared size
    // has to rise once more.
    group.labels.back()->setVisible(false);
    KTRY_VERIFY2(texts.pixelSize() > grown, qPrintable(QString::number(texts.pixelSize())));
    // Deletes the hidden label while the group still exists; the two others must keep the size
    // they share.
    group.labels.pop_back();
    const int shown = texts.pixelSize();
    KTRY_COMPARE(group.sizes(), (QList<int>{shown, shown}));
}

// Captions join the group of the tool bar they sit in once they are in its
// window; a caption elsewhere keeps its own size.
void tst_TextItems::captionsOfOneToolBarShareOneSize()
{
    QQuickWindow window;
    window.resize(400, 200);
    QQuickToolBar bar(window.contentItem());
    bar.setSize(QSizeF(400, 60));
    // The captions sit in a row inside the bar and not in the bar itself, so joining has to find
    // the tool bar beyond the direct parent.
    QQuickItem row(&bar);
    O_OTextCenterAuto file(&row);
    O_OTextCenterAuto backup(&row);
    O_OTextCenterAuto outside(window.contentItem());
    // All three get the same box and the same call, so the place of the caption is the one thing
    // that sets "outside" apart.
    for (O_OTextCenterAuto* caption : {&file, &backup, &outside}) {
        caption->setSize(QSizeF(60, 20));
        O_OTextGroup::joinToolBar(caption);
    }
    file.setText(QStringLiteral("File"));
    backup.setText(QStringLiteral("Backup"));
    outside.setText(QStringLiteral("File"));
    // "Backup" needs the smaller size in the same box, so "File" in the bar has to come down to
    // it, while the same word outside stays larger.
    KTRY_COMPARE(drawnPixelSize(&file), drawnPixelSize(&backup));
    QVERIFY2(drawnPixelSize(&outside) > drawnPixelSize(&file),
             qPrintable(QString("%1 %2").arg(drawnPixelSize(&outside)).arg(drawnPixelSize(&file))));
}

// "Download NonEmpty" in a narrow button fits at no size: it is cut at the
// size of the others, neither pulling them down to the floor nor shrinking
// alone below it.
void tst_TextItems::memberTooLongEvenAtTheFloorIsCutAtTheGroupsSize()
{
    GroupedLabels group;
    group.add(QStringLiteral("File"), QSizeF(60, 20));
    group.add(QStringLiteral("Download NonEmpty"), QSizeF(30, 20));
    // Eliding must be on for the text to be cut; with the default ElideNone it would run out of
    // its 30 px box and truncated() would stay false.
    group.labels.back()->setElideMode(QQuickText::ElideRight);
    // The size "File" takes alone. It has to be above the floor, or a group pulled down to the
    // floor could not be told from one that was not.
    const int file = group.sizes().first();
    QVERIFY(file > O_OTextFit::lineFloor);

    O_OTextGroup texts;
    for (const auto& label : group.labels)
        texts.add(label.get());
    KTRY_COMPARE(texts.pixelSize(), file);
    KTRY_COMPARE(group.sizes(), (QList<int>{file, file}));
    QVERIFY(group.labels.back()->truncated());
}

// Slash, hyphen and blank are places where a line may break; the plain name has none and serves as
// the simple case.
void tst_TextItems::unbrokenNameTakesOneLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a pseudo-terminal") << "pts/5";
    QTest::newRow("a path") << "/dev/pts/12";
    QTest::newRow("a hyphened name") << "usb-serial-0";
    QTest::newRow("a plain name") << "ttyUSB0";
    QTest::newRow("a name with a blank") << "COM 3";
}

// A port's name in a caption is read whole: laid out as narrow as can be,
// it still takes one line, and what is drawn is the name itself.
void tst_TextItems::unbrokenNameTakesOneLine()
{
    QFETCH(QString, name);
    const QString joined = O_OTextFit::unbroken(name);
    // Taking out the word joiners (U+2060) and turning no-break spaces back into blanks must give
    // the name again, so nothing else was added or lost. Both calls change the string in place,
    // hence the copy.
    QCOMPARE(QString(joined).remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), QLatin1Char(' ')), name);
    QTextLayout layout(joined, QFont());
    QTextOption option;
    // With WordWrap and a line width of 0 the text breaks wherever it is allowed to, so the number
    // of lines is one more than the number of break places. A plain "COM 3" would take two lines.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // createLine() returns an invalid line once the text is used up, which ends the loop. Each
    // line needs its width before the next is created, as the width decides where the next one
    // starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0);
        ++lines;
    }
    layout.endLayout();
    QCOMPARE(lines, 1);
    // The joiners take no room.
    QFontMetricsF metrics{QFont()};
    // Compared without tolerance: a joiner that took up space, or a no-break space wider than a
    // blank, would shift the caption.
    QCOMPARE(metrics.horizontalAdvance(joined), metrics.horizontalAdvance(name));
    // A caption keeps it whole as long as a button can show it.
    QCOMPARE(O_OTextFit::captionName(name), joined);
    // A path this long comes back from captionName() unchanged, without joiners, so it can still
    // break or be cut, while the short names above are kept whole.
    const QString path = QStringLiteral("serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    QCOMPARE(O_OTextFit::captionName(path), path);
}

QTEST_MAIN(tst_TextItems)
#include "tst_textitems.moc"
