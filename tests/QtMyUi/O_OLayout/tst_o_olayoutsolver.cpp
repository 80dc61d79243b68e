// One solve of a row or column layout: the plain path of the pages, the
// composite path and the cell path, as tables of entries and the geometry
// each entry must end up with.

#include "La.h"
#include "O_OLayout.h"

#include <QQuickItem>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// One line of a solve table: the rules handed to the layout, and the state the item has before the
// solve. Where a rule leaves a value alone, the expected rectangle shows what start held.
struct Entry
{
    La width;
    La height;
    // Left empty, it makes build() call the push_back without a third rule, so that overload is
    // tested too instead of being given a default rule.
    std::optional<La> third;
    QRectF start;
    bool visible = true;
    double opacity = 1.0;
};

using Entries = QVector<Entry>;
using Rects = QVector<QRectF>;

Entry entry(const La &width, const La &height, std::optional<La> third = std::nullopt,
            QRectF start = QRectF())
{
    return Entry{width, height, third, start};
}

// Takes the entry by value, so it changes a copy and can wrap entry() inside a table line.
Entry hidden(Entry e)
{
    e.visible = false;
    return e;
}

Entry transparent(Entry e)
{
    e.opacity = 0.0;
    return e;
}

La fixed(double v)
{
    return La(La::Fixed, v);
}

// Sub-rules and callbacks are assigned after construction. A Clamp made here is given no bounds,
// which the row "Clamp without bounds" depends on; clamp() below is the way to set them.
La composite(La::LayoutType type, const QList<La> &las,
             const QList<La::Function> &functions = QList<La::Function>())
{
    La rule(type);
    rule.las = las;
    rule.functions = functions;
    return rule;
}

// The bounds are rules themselves, so a bound may be a fraction of the layout as well as a fixed
// number.
La clamp(const La &lo, const La &hi, const QList<La> &las)
{
    return La(La::Clamp, lo, hi, las);
}

// Owns the layout only. The items are plain pointers in the order of the entries, so index i means
// the same entry here and in the expected rectangles.
struct Built
{
    std::unique_ptr<O_OLayout> layout;
    QList<QQuickItem *> items;
};

// Gives each item its start geometry, visibility and opacity before it is added, then solves. The
// geometry can be read as soon as this returns, without running an event loop.
Built build(O_OLayout::Type type, QSizeF size, int spacing, bool skipTransparent,
            const Entries &entries)
{
    Built b;
    b.layout = std::make_unique<O_OLayout>(type, false, nullptr);
    b.layout->setSize(size);
    b.layout->spacing = spacing;
    b.layout->skipTransparent = skipTransparent;
    for (const Entry &e : entries) {
        auto *item = new QQuickItem;
        item->setPosition(e.start.topLeft());
        item->setSize(e.start.size());
        item->setVisible(e.visible);
        item->setOpacity(e.opacity);
        if (e.third)
            b.layout->push_back(item, e.width, e.height, *e.third);
        else
            b.layout->push_back(item, e.width, e.height);
        b.items.append(item);
    }
    // Solves once more with all entries and settings in place, so the result does not depend on
    // what setSize() or push_back() did with a part of them.
    b.layout->refresh();
    return b;
}

QRectF geometry(const QQuickItem *item)
{
    return QRectF(item->position(), item->size());
}

} // namespace

// QTest keeps table values in QVariant, so each type used in addColumn() and QFETCH() must be a
// declared metatype.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Rects)
Q_DECLARE_METATYPE(O_OLayout::Type)

class tst_O_OLayoutSolver : public QObject
{
    Q_OBJECT

private slots:
    void solve_data();
    void solve();
    void referenceItemRules_data();
    void referenceItemRules();
    void emptyLayoutHasNoContent();
};

void tst_O_OLayoutSolver::solve_data()
{
    QTest::addColumn<O_OLayout::Type>("type");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<bool>("skipTransparent");
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<Rects>("expected");
    // The content adds up the fixed sizes and gaps in both directions, not only along the layout;
    // fills add nothing. In the first row that is 100 + 2 * 6 = 112 wide and 2 * 6 = 12 high,
    // while each fill gets (300 - 100 - 12) / 2 = 94.
    QTest::addColumn<QSizeF>("content");

    // A start geometry unlike the computed results around it, so a value left alone can be told
    // from one set to 0.
    const QRectF box(3, 4, 10, 10);

    // Plain rules: the path every page takes.
    QTest::newRow("row: fixed then two fills share the rest after the gaps")
        << O_OLayout::Row << QSizeF(300, 30) << 6 << false
        << Entries{entry(fixed(100), La()), entry(La(), La()), entry(La(), La())}
        << Rects{{0, 0, 100, 30}, {106, 0, 94, 30}, {206, 0, 94, 30}} << QSizeF(112, 12);
    // The hidden entry gives up its 100 px but not its gap: the fills get (300 - 12) / 2 = 144, at
    // 6 and at 6 + 144 + 6 = 156. The hidden item itself keeps its start geometry.
    QTest::newRow("row: hidden first entry, the next starts one gap in")
        << O_OLayout::Row << QSizeF(300, 30) << 6 << false
        << Entries{hidden(entry(fixed(100), La(), std::nullopt, box)), entry(La(), La()),
                   entry(La(), La())}
        << Rects{box, {6, 0, 144, 30}, {156, 0, 144, 30}} << QSizeF(12, 12);
    // A width may be a part of the layout's height: HeightPart 8 of 400 is 50, the same as
    // WidthPart 4 of 200. Both items are centred at (200 - 50) / 2 = 75, and the fill takes 400 -
    // 100 = 300.
    QTest::newRow("column: fractions of the layout, centred across")
        << O_OLayout::Column << QSizeF(200, 400) << 0 << false
        << Entries{entry(La(La::WidthPart, 4), La(La::HeightPart, 4)),
                   entry(La(La::HeightPart, 8), La())}
        << Rects{{75, 0, 50, 100}, {75, 100, 50, 300}} << QSizeF(100, 100);
    // Only the size is left alone. The item is still placed: 0 along the row, and (100 - 10) / 2 =
    // 45 across with its old height.
    QTest::newRow("divisor of zero or below leaves the dimension alone")
        << O_OLayout::Row << QSizeF(100, 100) << 0 << false
        << Entries{entry(La(La::WidthPart, 0), La(La::HeightPart, -2), std::nullopt, box)}
        << Rects{{0, 45, 10, 10}} << QSizeF(0, 0);
    // (30 - 50) / 2 is -10, and the plain path expects its absolute value, 10. The first composite
    // row below has the same heights and expects -10, so the two paths must not be merged without
    // deciding this case. The content height is the sum 50 + 20 = 70.
    QTest::newRow("row: taller item lands below the top, not above it")
        << O_OLayout::Row << QSizeF(100, 30) << 0 << false
        << Entries{entry(fixed(20), fixed(50)), entry(fixed(20), fixed(20))}
        << Rects{{0, 10, 20, 50}, {20, 5, 20, 20}} << QSizeF(40, 70);
    QTest::newRow("column: AlignEnd puts the item at the far side")
        << O_OLayout::Column << QSizeF(200, 100) << 0 << false
        << Entries{entry(fixed(50), fixed(20), La(La::AlignEnd))}
        << Rects{{150, 0, 50, 20}} << QSizeF(50, 20);
    // The cross position stays at the 3 from the start geometry, while the position along the
    // column is still set to 0 and 20.
    QTest::newRow("column: AlignStart and AlignStay leave the cross position")
        << O_OLayout::Column << QSizeF(200, 100) << 0 << false
        << Entries{entry(fixed(50), fixed(20), La(La::AlignStart), box),
                   entry(fixed(50), fixed(20), La(La::AlignStay), box)}
        << Rects{{3, 0, 50, 20}, {3, 20, 50, 20}} << QSizeF(100, 40);
    // The share is 100 - 80 - 50 = -30 and is passed on as a negative width, not held at 0.
    QTest::newRow("overfull row: fill share goes negative, items run past the end")
        << O_OLayout::Row << QSizeF(100, 10) << 0 << false
        << Entries{entry(fixed(80), La()), entry(fixed(50), La()), entry(La(), La())}
        << Rects{{0, 0, 80, 10}, {80, 0, 50, 10}, {130, 0, -30, 10}} << QSizeF(130, 0);
    // The width stays at 10 and adds nothing to the content, yet the item is centred with it: (100
    // - 10) / 2 = 45.
    QTest::newRow("EqualShare is left to the caller")
        << O_OLayout::Column << QSizeF(100, 100) << 0 << false
        << Entries{entry(La(La::EqualShare), fixed(40), std::nullopt, box)}
        << Rects{{45, 0, 10, 40}} << QSizeF(0, 40);
    QTest::newRow("transparent entry takes part unless skipped")
        << O_OLayout::Row << QSizeF(100, 10) << 0 << false
        << Entries{transparent(entry(La(), La())), entry(La(), La())}
        << Rects{{0, 0, 50, 10}, {50, 0, 50, 10}} << QSizeF(0, 0);
    // With the entry skipped, one fill is left and gets all 100 px, against 50 in the row before.
    QTest::newRow("skipTransparent treats a transparent entry as hidden")
        << O_OLayout::Row << QSizeF(100, 10) << 0 << true
        << Entries{transparent(entry(La(), La(), std::nullopt, box)), entry(La(), La())}
        << Rects{box, {0, 0, 100, 10}} << QSizeF(0, 0);

    // Composite rules.
    QTest::newRow("Smallest of 40, 20, 20 is 20; composite path centres without abs")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(composite(La::Smallest, {fixed(40), fixed(20), fixed(20)}), fixed(50))}
        << Rects{{0, -10, 20, 50}} << QSizeF(0, 50);
    // The second callback is a default-constructed one, which must not disturb the result. A
    // composite width is not counted in the content, so that is 0 wide although the item takes 90.
    QTest::newRow("Largest of 40 and a callback of 90")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(composite(La::Largest, {fixed(40)}, {[] { return 90.0; }, La::Function()}),
                         fixed(30))}
        << Rects{{0, 0, 90, 30}} << QSizeF(0, 30);
    // Order decides, not distance: 5 is outside the bounds, 40 is the first inside, and 90 no
    // longer matters.
    QTest::newRow("Clamp 30..60 of 5, 40, 90 takes the first inside")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(clamp(fixed(30), fixed(60), {fixed(5), fixed(40), fixed(90)}), fixed(30))}
        << Rects{{0, 0, 40, 30}} << QSizeF(0, 30);
    // With no candidate inside, the first one picks the bound: 5 lies below, so 30. The next row
    // swaps the candidates; 90 comes first and gives 60.
    QTest::newRow("Clamp 30..60 of 5, 90 pulls up to 30")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(clamp(fixed(30), fixed(60), {fixed(5), fixed(90)}), fixed(30))}
        << Rects{{0, 0, 30, 30}} << QSizeF(0, 30);
    QTest::newRow("Clamp 30..60 of 90, 5 pulls down to 60")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(clamp(fixed(30), fixed(60), {fixed(90), fixed(5)}), fixed(30))}
        << Rects{{0, 0, 60, 30}} << QSizeF(0, 30);
    QTest::newRow("Clamp bound by layout fraction: a quarter of 400")
        << O_OLayout::Row << QSizeF(400, 30) << 0 << false
        << Entries{entry(clamp(fixed(10), La(La::WidthPart, 4), {fixed(500)}), fixed(30))}
        << Rects{{0, 0, 100, 30}} << QSizeF(0, 30);
    // The first candidate wins even though 500 is wider than the 300 px layout.
    QTest::newRow("Clamp without bounds is unbounded: first candidate")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(composite(La::Clamp, {fixed(500), fixed(5)}), fixed(30))}
        << Rects{{0, 0, 500, 30}} << QSizeF(0, 30);
    QTest::newRow("lone Fill sub-rule leaves the size as it was")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(composite(La::Smallest, {La()}), fixed(30), std::nullopt, box)}
        << Rects{{0, 0, 10, 30}} << QSizeF(0, 30);
    // The marker first counts as a fill, so the share is 300 / 2 = 150. Smallest picks 50 instead,
    // and the other fill then gets 300 - 50 = 250, not 150.
    QTest::newRow("FillCandidate below the share gives its slot to the fills")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(composite(La::Smallest, {La(La::FillCandidate), fixed(50)}), fixed(30)),
                   entry(La(), fixed(30))}
        << Rects{{0, 0, 50, 30}, {50, 0, 250, 30}} << QSizeF(0, 60);
    // Largest of 150 and 50 is the share itself, so the slot stays taken and the other fill keeps
    // 150.
    QTest::newRow("FillCandidate chosen keeps its share")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(composite(La::Largest, {La(La::FillCandidate), fixed(50)}), fixed(30)),
                   entry(La(), fixed(30))}
        << Rects{{0, 0, 150, 30}, {150, 0, 150, 30}} << QSizeF(0, 60);
    // An entry without the marker is not counted among the fills: (300 - 50) / 2 = 125 for each of
    // the two.
    QTest::newRow("composite without markers: fills keep their number")
        << O_OLayout::Row << QSizeF(300, 30) << 0 << false
        << Entries{entry(composite(La::Smallest, {fixed(50), fixed(80)}), fixed(30)),
                   entry(La(), fixed(30)), entry(La(), fixed(30))}
        << Rects{{0, 0, 50, 30}, {50, 0, 125, 30}, {175, 0, 125, 30}} << QSizeF(0, 90);

    // Cells and their third rules.
    QTest::newRow("InsetSquareCell 5 in a 100 x 60 cell at (10, 20)")
        << O_OLayout::Row << QSizeF(110, 100) << 0 << false
        << Entries{entry(fixed(10), fixed(10)),
                   entry(fixed(100), fixed(60), La(La::InsetSquareCell, 5))}
        << Rects{{0, 45, 10, 10}, {35, 25, 50, 50}} << QSizeF(110, 70);
    // The side is the smaller cell dimension, 40, and the rest is split evenly: (100 - 40) / 2 =
    // 30 from the top. The row before takes the inset off first: 60 - 2 * 5 = 50.
    QTest::newRow("SquareCell in a tall cell is centred down")
        << O_OLayout::Column << QSizeF(40, 200) << 0 << false
        << Entries{entry(fixed(40), fixed(100), La(La::SquareCell))} << Rects{{0, 30, 40, 40}}
        << QSizeF(40, 100);
    QTest::newRow("SquareCell in a wide cell is centred across")
        << O_OLayout::Row << QSizeF(100, 40) << 0 << false
        << Entries{entry(La(), La(), La(La::SquareCell))} << Rects{{30, 0, 40, 40}}
        << QSizeF(0, 0);
    // The inset counts twice in each direction: 100 - 8 = 92 and 50 - 8 = 42.
    QTest::newRow("InsetCell shrinks the cell on every side")
        << O_OLayout::Row << QSizeF(100, 50) << 0 << false
        << Entries{entry(La(), La(), La(La::InsetCell, 4))} << Rects{{4, 4, 92, 42}}
        << QSizeF(0, 0);
}

void tst_O_OLayoutSolver::solve()
{
    QFETCH(O_OLayout::Type, type);
    QFETCH(QSizeF, size);
    QFETCH(int, spacing);
    QFETCH(bool, skipTransparent);
    QFETCH(Entries, entries);
    QFETCH(Rects, expected);
    QFETCH(QSizeF, content);

    // Must stay alive to the end of the test: it owns the layout whose content is read after the
    // loop.
    const Built b = build(type, size, spacing, skipTransparent, entries);
    // Runs over the expected rectangles, so a row must not list more of them than it has entries.
    for (int i = 0; i < expected.size(); ++i) {
        const QRectF actual = geometry(b.items.at(i));
        // qFuzzyCompare is relative and useless against 0, so both sides are shifted by 1: an
        // expected 0 then allows for rounding.
        QVERIFY2(qFuzzyCompare(actual.x() + 1, expected.at(i).x() + 1)
                     && qFuzzyCompare(actual.y() + 1, expected.at(i).y() + 1)
                     && qFuzzyCompare(actual.width() + 1, expected.at(i).width() + 1)
                     && qFuzzyCompare(actual.height() + 1, expected.at(i).height() + 1),
                 qPrintable(QStringLiteral("entry %1: got %2,%3 %4x%5")
                                .arg(i)
                                .arg(actual.x())
                                .arg(actual.y())
                                .arg(actual.width())
                                .arg(actual.height())));
    }
    QCOMPARE(b.layout->contentWidth, content.width());
    QCOMPARE(b.layout->contentHeight, content.height());
}

// Rules that measure another item, on both paths (a Largest entry switches
// the layout to the composite path).
void tst_O_OLayoutSolver::referenceItemRules_data()
{
    QTest::addColumn<bool>("composite");
    QTest::addColumn<double>("referenceWidth");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expectedWidth");
    QTest::addColumn<double>("resizedTo");
    QTest::addColumn<double>("expectedAfterResize");

    QTest::newRow("simple: 300 / 3, follows the reference")
        << false << 300.0 << 3.0 << 100.0 << 600.0 << 200.0;
    // A reference of width 0 is a valid measure, 0 / 2 = 0, unlike a value of 0, which switches
    // the rule off. Growing the reference to 40 gives 20.
    QTest::newRow("simple: zero-wide reference gives 0") << false << 0.0 << 2.0 << 0.0 << 40.0 << 20.0;
    QTest::newRow("simple: value 0 sets nothing and does not follow")
        << false << 300.0 << 0.0 << 7.0 << 600.0 << 7.0;
    QTest::newRow("composite: 300 / 3, follows the reference")
        << true << 300.0 << 3.0 << 100.0 << 600.0 << 200.0;
    QTest::newRow("composite: value 0 sets nothing and does not follow")
        << true << 300.0 << 0.0 << 7.0 << 600.0 << 7.0;
}

void tst_O_OLayoutSolver::referenceItemRules()
{
    QFETCH(bool, composite);
    QFETCH(double, referenceWidth);
    QFETCH(double, value);
    QFETCH(double, expectedWidth);
    QFETCH(double, resizedTo);
    QFETCH(double, expectedAfterResize);

    // Declared before the layout so that it is destroyed after it; the rule keeps working with its
    // address.
    QQuickItem reference;
    reference.setWidth(referenceWidth);
    O_OLayout layout(O_OLayout::Column, false, nullptr);
    layout.setSize(QSizeF(500, 500));
    auto *item = new QQuickItem;
    // A width that no expected result has, so the rows with value 0 can see that nothing was set.
    item->setWidth(7);
    layout.push_back(item, La(La::ItemWidthPart, value, &reference), La(La::Fixed, 10));
    // The local flag hides the helper of the same name, hence the leading :: in the call.
    if (composite)
        layout.push_back(new QQuickItem, ::composite(La::Largest, {fixed(1)}), fixed(1));
    layout.refresh();
    QCOMPARE(item->width(), expectedWidth);

    // There is no refresh() after this: the layout must notice the new width by itself and have
    // the item resized when the call returns.
    reference.setWidth(resizedTo);
    QCOMPARE(item->width(), expectedAfterResize);
}

// The stale 5 x 5 must be cleared by the solve that setSize() starts on its own, as refresh() is
// not called here.
void tst_O_OLayoutSolver::emptyLayoutHasNoContent()
{
    O_OLayout layout(O_OLayout::Row, false, nullptr);
    layout.contentWidth = 5;
    layout.contentHeight = 5;
    layout.setSize(QSizeF(100, 100));
    QCOMPARE(layout.contentWidth, 0.0);
    QCOMPARE(layout.contentHeight, 0.0);
}

QTEST_MAIN(tst_O_OLayoutSolver)
#include "tst_o_olayoutsolver.moc"
