/*
 * Declares an item that holds a QList of entries, each tying one child item to pointers to its La
 * rules. Entries are added by pointer or by const reference, at either end or at an index, and are
 * found again by item or by index. The private solving methods share a SolveState passed by
 * reference instead of keeping their working values in members. The two static limits are common
 * to all layouts in the process, and callers here read them to choose the useTimer argument.
 */
#pragma once

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

class QTimer;
class La;

// Row or column container of items built in code: each entry carries a width
// rule, a height rule and an optional third rule (alignment or cell).
class O_OLayout : public QQuickItem
{
    Q_OBJECT
public:
    // The numbers matter: O_OLayoutMargin casts a plain int to this enum, and its default of 0
    // gives a Row.
    enum Type { Row = 0, Column = 1 };
    Q_ENUM(Type)
    enum ComplexityLevel { Simple = 6, Secondary = 13, Difficulty = 15 };
    Q_ENUM(ComplexityLevel)

    struct Layout
    {
        // Copying an entry copies the pointers only, so both copies refer to the same item and the
        // same rules.
        QQuickItem *item = nullptr;
        La *width = nullptr;
        La *height = nullptr;
        La *third = nullptr;
        bool operator==(const Layout &other) const;
    };

    static bool golbalLimit;
    static int golbalLimitTime;

    // The defaults let QML create the type; code always passes all three.
    explicit O_OLayout(Type type = Row, bool useTimer = false, QQuickItem *parent = nullptr);
    ~O_OLayout() override;

    // The add forms return false and take nothing when the item already has
    // an entry; the pointer forms then delete the rules they were given.
    bool push_back(QQuickItem *item, La *width, La *height, La *third);
    // The rules may be temporaries, as in O_OLineEditAutoFrameText, which die at the end of the
    // calling statement, so their addresses must not be kept.
    bool push_back(QQuickItem *item, const La &width, const La &height);
    bool push_back(QQuickItem *item, const La &width, const La &height, const La &third);
    bool push_front(QQuickItem *item, La *width, La *height, La *third);
    bool push_front(QQuickItem *item, const La &width, const La &height);
    bool push_front(QQuickItem *item, const La &width, const La &height, const La &third);
    bool insert(int index, QQuickItem *item, La *width, La *height, La *third);
    bool insert(int index, QQuickItem *item, const La &width, const La &height);
    bool insert(int index, QQuickItem *item, const La &width, const La &height, const La &third);

    void remove(QQuickItem *item);
    // A literal 0 selects this overload, as an exact match for int, ahead of the conversion to a
    // null item pointer.
    void remove(int index);
    void clear();
    void deleteOne(const Layout &entry);

    int count() const;
    int indexof(QQuickItem *item) const;
    bool containsItem(QQuickItem *item) const;
    QQuickItem *itemAt(int index) const;

    void refresh();
    void refreshLimit();
    void disCon();
    void opacityVisible();

    // A plain member: assigning it emits no signal and runs no layout by itself.
    int spacing = 0;
    bool skipTransparent = false;
    double contentWidth = 0;
    double contentHeight = 0;

signals:
    void exclusive(QObject *o = nullptr, int e = -1);

protected:
    // Qt calls this for a move as well as a resize. An override must pass the call on to
    // QQuickItem, or widthChanged and heightChanged are no longer emitted.
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Declared only: the methods below take it by reference, which needs no full type, so its
    // fields can change without touching this header.
    struct SolveState;

    bool add(int index, QQuickItem *item, La *width, La *height, La *third);
    void checkComplexityLevel(const La *width, const La *height, const La *third);
    bool takesPart(const QQuickItem *item, bool testOpacity) const;
    void solve();
    void heightNotice();
    void solveSimple(double W, double H);
    void solveComposite(double W, double H, bool cells);
    void evaluate(SolveState &state, const La &rule, QQuickItem *item, int axis, bool plain,
                  bool &fillSeen);
    void gather(SolveState &state, const La &rule, QQuickItem *item, int axis);
    bool resolveComposite(SolveState &state, const Layout &entry, int axis);
    double chooseClamp(const SolveState &state, const La &rule, const QList<double> &candidates,
                       int axis) const;
    double boundValue(const SolveState &state, const La *bound, int axis, double absent) const;
    // index and axis are both plain ints side by side, so swapping them still compiles.
    bool place(SolveState &state, const Layout &entry, int index, int axis, double &position);
    void applyThird(const SolveState &state, const Layout &entry);
    void connectReference(QQuickItem *reference, bool width);
    void disconnectItem(QQuickItem *item);

    QList<Layout> layouts;
    Type type = Row;
    ComplexityLevel complexityLevel = Simple;
    QTimer *timer = nullptr;
    bool useTimer = false;
    int interval = 16;
    bool solving = false;
    bool solveAgain = false;
    bool widthNoticed = false;
    // A QPointer turns null when its item is destroyed, so test each one before using it.
    QList<QPointer<QQuickItem>> references;
};
