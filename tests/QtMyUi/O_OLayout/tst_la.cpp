// The size rule as a value: defaults, constructors and ownership of bounds.

#include "La.h"

#include <QQuickItem>
#include <QTest>

#include <memory>

// Builds size rules, copies or assigns them, and checks that the bounds differ as pointers but
// agree in value. The rows of copiesOwnTheirBounds_data feed the test of the same name through the
// "how" column; the other tests stand alone. No state is shared between tests, and no event loop
// is needed, so the program runs without an application object.
class tst_La : public QObject
{
    Q_OBJECT

private slots:
    void defaultRuleIsFillOfOne();
    void boundsConstructorsCopyTheirArguments();
    void copiesOwnTheirBounds_data();
    void copiesOwnTheirBounds();
    void nestedBoundsAreCopiedDeeply();
    void assignmentFromOwnBound();
};

void tst_La::defaultRuleIsFillOfOne()
{
    const La rule;
    QCOMPARE(rule.type, La::Fill);
    QCOMPARE(rule.value, 1.0);
    QVERIFY(!rule.item);
    QVERIFY(!rule.min);
    QVERIFY(!rule.max);
    QVERIFY(rule.las.isEmpty());
    QVERIFY(rule.functions.isEmpty());
    // Pins the storage size of the enum and the number of one enumerator, so a different
    // underlying size or a renumbering fails here.
    QCOMPARE(sizeof(La::LayoutType), size_t(4));
    QCOMPARE(int(La::InsetSquareCell), 16);
}

void tst_La::boundsConstructorsCopyTheirArguments()
{
    const La lo(La::Fixed, 30);
    const La hi(La::WidthPart, 2);
    const La withFunctions(La::Clamp, lo, hi, QList<La::Function>{[] { return 5.0; }});
    QCOMPARE(withFunctions.type, La::Clamp);
    QCOMPARE(withFunctions.value, 1.0);
    // lo and hi are locals of the caller, so a bound that pointed at them would dangle once they
    // went out of scope.
    QVERIFY(withFunctions.min && withFunctions.min != &lo);
    QVERIFY(withFunctions.max && withFunctions.max != &hi);
    QCOMPARE(withFunctions.min->value, 30.0);
    QCOMPARE(withFunctions.max->type, La::WidthPart);
    QCOMPARE(withFunctions.functions.size(), 1);
    QCOMPARE(withFunctions.functions.first()(), 5.0);
    QVERIFY(withFunctions.las.isEmpty());

    // The type of the last argument picks the constructor: a list of rules lands in las and leaves
    // functions empty, the reverse of the case above.
    const La withSubRules(La::Smallest, lo, hi, QList<La>{La(La::Fixed, 4), La(La::Fill)});
    QCOMPARE(withSubRules.las.size(), 2);
    QCOMPARE(withSubRules.las.at(0).value, 4.0);
    QVERIFY(withSubRules.functions.isEmpty());
}

// Each row destroys one rule of a pair and checks the other's bounds: a copy
// that shared its bounds would free them twice or read freed memory.
void tst_La::copiesOwnTheirBounds_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("copy constructed") << 0;
    QTest::newRow("assigned over a plain rule") << 1;
    QTest::newRow("assigned over a rule with bounds") << 2;
}

void tst_La::copiesOwnTheirBounds()
{
    QFETCH(int, how);
    QQuickItem reference;
    auto original = std::make_unique<La>(La::Clamp, La(La::Fixed, 30), La(La::Fixed, 60),
                                         QList<La>{La(La::Fixed, 5)});
    // The item is only pointed at, never owned: it lives on the stack here, and a copy carries the
    // same pointer.
    original->item = &reference;

    std::unique_ptr<La> copy;
    if (how == 0) {
        copy = std::make_unique<La>(*original);
    } else {
        // Row 1 assigns over null bounds; row 2 over bounds of 1 and 2, which must give way to 30
        // and 60.
        copy = how == 1 ? std::make_unique<La>()
                        : std::make_unique<La>(La::Clamp, La(La::Fixed, 1), La(La::Fixed, 2));
        *copy = *original;
    }

    QCOMPARE(copy->type, La::Clamp);
    QCOMPARE(copy->item, &reference);
    QCOMPARE(copy->las.size(), 1);
    QVERIFY2(copy->min != original->min && copy->max != original->max,
             "a copy must hold bounds of its own");
    QCOMPARE(copy->min->value, 30.0);
    QCOMPARE(copy->max->value, 60.0);

    copy.reset();
    QCOMPARE(original->min->value, 30.0);
    QCOMPARE(original->max->value, 60.0);

    // A new copy is needed because the first is gone; now the original dies first and the copy has
    // to stand alone.
    copy = std::make_unique<La>(*original);
    original.reset();
    QCOMPARE(copy->min->value, 30.0);
    QCOMPARE(copy->max->value, 60.0);
}

void tst_La::nestedBoundsAreCopiedDeeply()
{
    const La inner(La::Clamp, La(La::Fixed, 1), La(La::Fixed, 2));
    const La outer(La::Clamp, inner, La(La::Fixed, 9));
    La copy(outer);
    // Looks one level further down: a copy that duplicated only the outer bounds would still share
    // the inner 1 and 2.
    QVERIFY(copy.min->min != outer.min->min);
    QCOMPARE(copy.min->min->value, 1.0);
    QCOMPARE(copy.min->max->value, 2.0);
}

void tst_La::assignmentFromOwnBound()
{
    La rule(La::Clamp, La(La::Fixed, 7), La(La::Clamp, La(La::Fixed, 1), La(La::Fixed, 2)));
    // The source belongs to the target. Freeing the old bounds before copying from the source
    // would read freed memory; done right, min goes from 7 to 1 and max becomes 2.
    rule = *rule.max;
    QCOMPARE(rule.type, La::Clamp);
    QCOMPARE(rule.min->value, 1.0);
    QCOMPARE(rule.max->value, 2.0);

    La self(La::Clamp, La(La::Fixed, 3), La(La::Fixed, 4));
    La &alias = self;
    // Source and target are one object, so releasing the bounds first would lose the 3 and 4 that
    // are to be copied.
    self = alias;
    QCOMPARE(self.min->value, 3.0);
    QCOMPARE(self.max->value, 4.0);
}

QTEST_APPLESS_MAIN(tst_La)
#include "tst_la.moc"
