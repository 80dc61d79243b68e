/*
 * Sizes and places child items along a row or down a column from per-item rules. add() stores an
 * entry and raises the complexity level to what its rules need; refresh() leads through
 * refreshLimit() to solve(), which picks the plain or the composite solver by that level. Both
 * solvers first gather the given sizes, split what is left among the fill entries and then walk
 * the list with a running position. The layout frees the rules it is given and also deletes the
 * items of removed entries.
 */
#include "O_OLayout.h"

#include "La.h"
#include "O_OGlobal.h"

#include <QtCore/QHash>
#include <QtCore/QSizeF>
#include <QtCore/QTimer>
#include <QtCore/QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

bool O_OLayout::golbalLimit = false;
int O_OLayout::golbalLimitTime = 16;

namespace {

constexpr int WidthAxis = 0;
constexpr int HeightAxis = 1;

// Markers in a candidate list: a Fill rule and a FillCandidate rule.
constexpr double FillMarker = 0.0;
constexpr double FillCandidateMarker = -13.0;

struct Axis
{
    // Total of the plain sizes; sizes from composite rules are not in it, since they are only
    // chosen later.
    double sum = 0;
    int fillCount = 0;
    double rest = 0;
    double share = 0;       // first share: composite choices and centring offsets
    double finalShare = 0;  // after the composites took their part of the rest
};

struct Candidates
{
    // One list per axis, in the order the rules gave them; chooseClamp() depends on that order.
    QList<double> lists[2];
};

bool isComposite(La::LayoutType type)
{
    return type == La::Clamp || type == La::Smallest || type == La::Largest;
}

bool isAlign(La::LayoutType type)
{
    return type == La::AlignStart || type == La::AlignStay || type == La::AlignEnd;
}

// Bounds, sub-rules and functions are read by the composite solver alone. The numeric test relies
// on the enum order: ItemHeightPart is the last type that solveSimple() can size.
bool needsComposite(const La *rule)
{
    return rule->min || rule->max || !rule->las.isEmpty() || !rule->functions.isEmpty()
           || rule->type > La::ItemHeightPart;
}

double itemSize(const QQuickItem *item, int axis)
{
    return axis == WidthAxis ? item->width() : item->height();
}

void setItemSize(QQuickItem *item, int axis, double size)
{
    if (axis == WidthAxis)
        item->setWidth(size);
    else
        item->setHeight(size);
}

void setItemPosition(QQuickItem *item, int axis, double position)
{
    if (axis == WidthAxis)
        item->setX(position);
    else
        item->setY(position);
}

} // namespace

// Working data of one composite solve. With cells set, sizes collect in cellSizes and the items
// are resized in applyThird(); without it every size goes straight to the item.
struct O_OLayout::SolveState
{
    double extent[2] = {0, 0};
    int mainAxis = WidthAxis;
    bool cells = false;
    Axis axes[2];
    QHash<QQuickItem *, Candidates> candidates;
    QHash<QQuickItem *, QSizeF> cellSizes;

    // A cell starts from the item's current size, so an axis that no rule sets keeps it. The
    // returned reference is good only until the next insertion into the hash.
    QSizeF &cell(QQuickItem *item)
    {
        auto it = cellSizes.find(item);
        if (it == cellSizes.end())
            it = cellSizes.insert(item, item->size());
        return *it;
    }

    double size(QQuickItem *item, int axis)
    {
        if (!cells)
            return itemSize(item, axis);
        const QSizeF &c = cell(item);
        return axis == WidthAxis ? c.width() : c.height();
    }

    void setSize(QQuickItem *item, int axis, double value)
    {
        if (!cells) {
            setItemSize(item, axis, value);
            return;
        }
        QSizeF &c = cell(item);
        if (axis == WidthAxis)
            c.setWidth(value);
        else
            c.setHeight(value);
    }

    // Along the main axis a fill candidate is worth the first share, across it the whole extent:
    // in a 300 by 50 row with two fill slots and no spacing, 150 for a width and 50 for a height.
    double fillCandidate(int axis) const
    {
        return axis == mainAxis ? axes[axis].share : extent[axis];
    }
};

bool O_OLayout::Layout::operator==(const Layout &other) const
{
    return item == other.item && width == other.width && height == other.height
           && third == other.third;
}

O_OLayout::O_OLayout(Type type, bool useTimer, QQuickItem *parent)
    : QQuickItem(parent), type(type), useTimer(useTimer), interval(golbalLimitTime)
{
    connect(this, &QQuickItem::widthChanged, this, &O_OLayout::refresh, Qt::UniqueConnection);
    connect(this, &QQuickItem::heightChanged, this, &O_OLayout::heightNotice, Qt::UniqueConnection);
    if (useTimer) {
        timer = new QTimer(this);
        timer->setInterval(interval);
        // The timeout goes to refreshLimit() and not to refresh(), which would return at once
        // because the repeating timer is still active.
        connect(timer, &QTimer::timeout, this, &O_OLayout::refreshLimit);
    }
}

O_OLayout::~O_OLayout()
{
    // The item base unparents our children after this body; their signals must
    // no longer reach a layout that is half gone.
    for (const QPointer<QQuickItem> &reference : qAsConst(references)) {
        if (reference)
            disconnect(reference, nullptr, this, nullptr);
    }
    clear();
}

bool O_OLayout::push_back(QQuickItem *item, La *width, La *height, La *third)
{
    return add(layouts.size(), item, width, height, third);
}

bool O_OLayout::push_back(QQuickItem *item, const La &width, const La &height)
{
    return add(layouts.size(), item, new La(width), new La(height), nullptr);
}

bool O_OLayout::push_back(QQuickItem *item, const La &width, const La &height, const La &third)
{
    return add(layouts.size(), item, new La(width), new La(height), new La(third));
}

bool O_OLayout::push_front(QQuickItem *item, La *width, La *height, La *third)
{
    return add(0, item, width, height, third);
}

bool O_OLayout::push_front(QQuickItem *item, const La &width, const La &height)
{
    return add(0, item, new La(width), new La(height), nullptr);
}

bool O_OLayout::push_front(QQuickItem *item, const La &width, const La &height, const La &third)
{
    return add(0, item, new La(width), new La(height), new La(third));
}

bool O_OLayout::insert(int index, QQuickItem *item, La *width, La *height, La *third)
{
    return add(index, item, width, height, third);
}

bool O_OLayout::insert(int index, QQuickItem *item, const La &width, const La &height)
{
    return add(index, item, new La(width), new La(height), nullptr);
}

bool O_OLayout::insert(int index, QQuickItem *item, const La &width, const La &height,
                       const La &third)
{
    return add(index, item, new La(width), new La(height), new La(third));
}

// Takes ownership of the three rules whatever the outcome: a refused entry deletes them here, so
// callers must not reuse the pointers after false. No solve starts here; the new entry gets its
// place at the next refresh().
bool O_OLayout::add(int index, QQuickItem *item, La *width, La *height, La *third)
{
    // A second entry for the same item would be left pointing at a deleted
    // item once the first is removed, so it is refused.
    if (!item || !width || !height || containsItem(item)) {
        O_ODEBUG << "entry refused: item" << item << "width rule" << width << "height rule"
                 << height << (item && containsItem(item) ? "already in the layout" : "");
        delete width;
        delete height;
        delete third;
        return false;
    }
    // Out-of-range positions are pulled in: with 3 entries, index 9 appends and -2 goes to the
    // front.
    layouts.insert(qBound(0, index, layouts.size()), Layout{item, width, height, third});
    if (item->parentItem() != this)
        item->setParentItem(this);
    if (!item->parent())
        item->setParent(this);
    connect(item, &QQuickItem::visibleChanged, this, &O_OLayout::refresh, Qt::UniqueConnection);
    // An item deleted by its own object parent must not leave an entry
    // behind that the layout would later delete again.
    connect(item, &QObject::destroyed, this, [this, item] {
        const int at = indexof(item);
        if (at < 0)
            return;
        Layout entry = layouts.takeAt(at);
        // Clearing the pointer makes deleteOne() free the rules without touching the dying item.
        entry.item = nullptr;
        deleteOne(entry);
    });
    checkComplexityLevel(width, height, third);
    return true;
}

// Third rules other than alignments need Difficulty, composite rules need Secondary. remove() and
// clear() do not lower the level, so the layout stays with the composite solver, which handles
// plain rules as well.
void O_OLayout::checkComplexityLevel(const La *width, const La *height, const La *third)
{
    ComplexityLevel needed = Simple;
    if (third && !isAlign(third->type))
        needed = Difficulty;
    else if (needsComposite(width) || needsComposite(height))
        needed = Secondary;
    // The layout needs the level of its most demanding entry; following the
    // latest entry would stop the composites added before it from being solved.
    if (needed > complexityLevel)
        complexityLevel = needed;
}

void O_OLayout::remove(QQuickItem *item)
{
    const int index = indexof(item);
    if (index < 0)
        return;
    // The entry leaves the list before anything is deleted, so code that runs during the deletion
    // no longer finds it.
    const Layout entry = layouts.takeAt(index);
    deleteOne(entry);
}

void O_OLayout::remove(int index)
{
    if (index < 0 || index >= layouts.size())
        return;
    remove(itemAt(index));
}

void O_OLayout::clear()
{
    const QList<Layout> entries = layouts;
    layouts.clear();
    for (const Layout &entry : entries)
        deleteOne(entry);
}

// Frees an entry that has already left the list. deleteLater() lets an item be removed from inside
// one of its own signal handlers, and disconnecting first keeps its last signals from reaching the
// layout.
void O_OLayout::deleteOne(const Layout &entry)
{
    if (entry.item) {
        disconnectItem(entry.item);
        entry.item->deleteLater();
    }
    delete entry.width;
    delete entry.height;
    delete entry.third;
}

void O_OLayout::disconnectItem(QQuickItem *item)
{
    disconnect(item, nullptr, this, nullptr);
}

int O_OLayout::count() const
{
    return layouts.size();
}

int O_OLayout::indexof(QQuickItem *item) const
{
    for (int i = 0; i < layouts.size(); ++i) {
        if (layouts.at(i).item == item)
            return i;
    }
    return -1;
}

bool O_OLayout::containsItem(QQuickItem *item) const
{
    return indexof(item) >= 0;
}

QQuickItem *O_OLayout::itemAt(int index) const
{
    if (index < 0 || index >= layouts.size())
        return nullptr;
    return layouts.at(index).item;
}

void O_OLayout::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // Width and height set together (anchors, setSize) are both final when
    // the first of their two notices comes: one solve serves them both.
    const bool outer = widthNoticed;
    // The old value is saved and restored because a handler may resize the layout again, which
    // enters this method a second time before the first call ends.
    widthNoticed = newGeometry.width() != oldGeometry.width();
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    widthNoticed = outer;
}

// A change of height alone is solved here; when the width changed too, refresh() has already run
// from widthChanged with both values final.
void O_OLayout::heightNotice()
{
    if (!widthNoticed)
        refresh();
}

// With the timer, the first request is solved at once and later ones are dropped while it runs;
// the timeout then solves again with whatever has changed. At an interval of 16 ms, requests at 0,
// 5 and 10 ms give solves at 0 and about 16 ms.
void O_OLayout::refresh()
{
    if (!useTimer) {
        refreshLimit();
        return;
    }
    if (timer->isActive())
        return;
    refreshLimit();
    // Started after the solve, because solve() stops the timer at its end.
    timer->start();
}

void O_OLayout::refreshLimit()
{
    // Sizes set by the solve can trigger refresh() again (an entry that is
    // also a reference item of this layout). Nesting could recurse without
    // bound, so a nested trigger only asks for one more solve afterwards.
    if (solving) {
        solveAgain = true;
        return;
    }
    solving = true;
    solve();
    // At most two solves per call: a request raised during the second is dropped, which ends a
    // chain of items that keep resizing each other.
    if (solveAgain) {
        solveAgain = false;
        solve();
    }
    solveAgain = false;
    solving = false;
}

void O_OLayout::solve()
{
    const double W = width();
    const double H = height();
    if (complexityLevel == Simple)
        solveSimple(W, H);
    else
        solveComposite(W, H, complexityLevel != Secondary);
    if (useTimer)
        timer->stop();
}

// Runs when a reference item changes parent. One that moved anywhere but into this layout stops
// triggering solves; if a rule still uses it, the next solve connects it again through
// connectReference(). On a direct call sender() is null and nothing happens.
void O_OLayout::disCon()
{
    auto *reference = qobject_cast<QQuickItem *>(sender());
    if (!reference || reference->parentItem() == this)
        return;
    disconnect(reference, &QQuickItem::widthChanged, this, &O_OLayout::refresh);
    disconnect(reference, &QQuickItem::heightChanged, this, &O_OLayout::refresh);
}

void O_OLayout::opacityVisible()
{
    const int truncated = int(opacity());
    if (truncated == 0 || truncated == 1)
        refresh();
}

// isVisible() is the effective state, so every entry of a hidden layout is left out;
// visibleChanged then brings a refresh() when they show. The opacity test is off at the Secondary
// level, where transparent entries keep their space.
bool O_OLayout::takesPart(const QQuickItem *item, bool testOpacity) const
{
    if (!item->isVisible())
        return false;
    return !(testOpacity && skipTransparent && item->opacity() == 0.0);
}

// Runs again on every solve, so each connection must be unique or the handlers would pile up. Only
// the axis the rule reads is watched.
void O_OLayout::connectReference(QQuickItem *reference, bool width)
{
    if (width)
        connect(reference, &QQuickItem::widthChanged, this, &O_OLayout::refresh,
                Qt::UniqueConnection);
    else
        connect(reference, &QQuickItem::heightChanged, this, &O_OLayout::refresh,
                Qt::UniqueConnection);
    connect(reference, &QQuickItem::parentChanged, this, &O_OLayout::disCon,
            Qt::UniqueConnection);
    // The list serves the destructor, which has to disconnect these items; dead pointers are swept
    // out when a new one is added.
    if (!references.contains(reference)) {
        references.removeAll(QPointer<QQuickItem>());
        references.append(reference);
    }
}

// The path of every page: two passes. The first finds the sizes the rules
// give, the second sets each entry's size once and places it: an item told
// its width and then its height lays its content out twice, and a nested
// layout solves twice.
void O_OLayout::solveSimple(double W, double H)
{
    if (layouts.isEmpty()) {
        contentWidth = 0;
        contentHeight = 0;
        return;
    }

    // The item pointer lets the second pass notice that the list has changed since the sizes were
    // found.
    struct Sizing
    {
        const QQuickItem *item;
        double size[2];
        bool given[2];
    };
    QVarLengthArray<Sizing, 32> sizing(layouts.size());
    for (int i = 0; i < layouts.size(); ++i) {
        const QQuickItem *item = layouts.at(i).item;
        sizing[i] = Sizing{item, {item->width(), item->height()}, {false, false}};
    }

    double sum[2] = {0, 0};
    int fillCount[2] = {0, 0};
    int gaps = 0;
    const double extent[2] = {W, H};

    // An entry's size as the first pass has found it so far: a rule that
    // refers to an entry sized before it reads the new size.
    auto referenceSize = [&](QQuickItem *reference, int axis) {
        const int at = indexof(reference);
        return at >= 0 ? sizing[at].size[axis] : itemSize(reference, axis);
    };
    auto give = [&](int i, int axis, double x) {
        sizing[i].size[axis] = x;
        sizing[i].given[axis] = true;
        sum[axis] += x;
    };
    auto sizeBy = [&](const La &rule, int i, int axis) {
        const double v = rule.value;
        switch (rule.type) {
        case La::Fixed:
            give(i, axis, v);
            break;
        case La::WidthPart:
        case La::HeightPart:
            // The value is a divisor: WidthPart 4 in a 400 wide layout gives 100. Either part may
            // size either axis, and a value of zero or less gives no size.
            if (v > 0)
                give(i, axis, (rule.type == La::WidthPart ? W : H) / v);
            break;
        case La::Fill:
            ++fillCount[axis];
            break;
        case La::ItemWidthPart:
        case La::ItemHeightPart:
            if (v > 0 && rule.item) {
                const bool byWidth = rule.type == La::ItemWidthPart;
                connectReference(rule.item, byWidth);
                const double x = referenceSize(rule.item, byWidth ? WidthAxis : HeightAxis) / v;
                if (x >= 0)
                    give(i, axis, x);
            }
            break;
        default:
            break;
        }
    };

    for (int i = 0; i < layouts.size(); ++i) {
        const Layout &entry = layouts.at(i);
        if (!takesPart(entry.item, true))
            continue;
        // The gap goes by list index, not by what is shown before the entry. The placing loop uses
        // the same test; if the two differed, the fill entries would miss the far edge.
        if (i >= 1)
            ++gaps;
        sizeBy(*entry.width, i, WidthAxis);
        sizeBy(*entry.height, i, HeightAxis);
    }

    const double g = double(gaps) * spacing;
    contentWidth = g + sum[WidthAxis];
    contentHeight = g + sum[HeightAxis];
    double share[2];
    // A row 300 wide with spacing 10 holding Fixed 100, Fill and Fill has 300 - 100 - 20 = 180
    // left, 90 for each Fill, and the entries start at 0, 110 and 210.
    for (int axis = WidthAxis; axis <= HeightAxis; ++axis) {
        const double rest = extent[axis] - sum[axis] - g;
        share[axis] = fillCount[axis] ? rest / fillCount[axis] : rest;
    }

    const int mainAxis = type == Row ? WidthAxis : HeightAxis;
    const int crossAxis = 1 - mainAxis;
    const La *rule[2];
    double p = 0;
    for (int i = 0; i < layouts.size(); ++i) {
        const Layout &entry = layouts.at(i);
        QQuickItem *item = entry.item;
        if (!takesPart(item, true))
            continue;
        // A size set below runs the items' handlers, which may add or
        // remove entries: the sizes found no longer belong to them, so the
        // rest waits for the next solve.
        if (i >= sizing.size() || sizing[i].item != item) {
            refresh();
            break;
        }
        rule[WidthAxis] = entry.width;
        rule[HeightAxis] = entry.height;
        // The entry itself may move in the list once a handler has run.
        const La *third = entry.third;
        Sizing &s = sizing[i];
        if (rule[mainAxis]->type == La::Fill) {
            s.size[mainAxis] = share[mainAxis];
            s.given[mainAxis] = true;
        }
        // Across the layout entries do not compete, so a Fill takes the whole extent instead of a
        // share.
        if (rule[crossAxis]->type == La::Fill) {
            s.size[crossAxis] = extent[crossAxis];
            s.given[crossAxis] = true;
        }
        // Only the dimensions a rule gives are set: one left alone keeps
        // following the item's implicit size.
        if (s.given[WidthAxis] && s.given[HeightAxis])
            item->setSize(QSizeF(s.size[WidthAxis], s.size[HeightAxis]));
        else if (s.given[WidthAxis])
            item->setWidth(s.size[WidthAxis]);
        else if (s.given[HeightAxis])
            item->setHeight(s.size[HeightAxis]);

        const double gap = i >= 1 ? spacing : 0;
        setItemPosition(item, mainAxis, p + gap);
        // Reads the size back from the item, since one without a size rule contributes its own
        // size here.
        p += itemSize(item, mainAxis) + gap;

        // The offset is taken as an absolute value: an item larger than the
        // layout across lands below (right of) the start rather than centred
        // over it, and the pages are drawn with that look.
        const double across = itemSize(item, crossAxis) - extent[crossAxis];
        // Without a third rule the item is centred across. AlignStart and AlignStay leave its
        // cross position as it is.
        if (!third)
            setItemPosition(item, crossAxis, std::abs(across / 2));
        else if (third->type == La::AlignEnd)
            setItemPosition(item, crossAxis, std::abs(across));
    }
}

// Turns one rule into a candidate size or a marker for the item's axis. plain is true for an
// entry's own rule, whose size counts in sum at once; of the parts of a composite only one will be
// chosen, so none is summed yet.
void O_OLayout::evaluate(SolveState &state, const La &rule, QQuickItem *item, int axis,
                         bool plain, bool &fillSeen)
{
    const double v = rule.value;
    auto addCandidate = [&](double candidate) {
        state.candidates[item].lists[axis].append(candidate);
        if (plain)
            state.axes[axis].sum += candidate;
    };
    switch (rule.type) {
    case La::Fixed:
        addCandidate(v);
        break;
    case La::WidthPart:
        if (v > 0)
            addCandidate(state.extent[WidthAxis] / v);
        break;
    case La::HeightPart:
        if (v > 0)
            addCandidate(state.extent[HeightAxis] / v);
        break;
    case La::ItemWidthPart:
    case La::ItemHeightPart:
        if (v > 0 && rule.item) {
            const bool byWidth = rule.type == La::ItemWidthPart;
            connectReference(rule.item, byWidth);
            const double x = (byWidth ? rule.item->width() : rule.item->height()) / v;
            if (x >= 0)
                addCandidate(x);
        }
        break;
    case La::Fill:
    case La::FillCandidate: {
        // A composite with both Fill and FillCandidate still claims a single slot.
        if (!fillSeen) {
            fillSeen = true;
            ++state.axes[axis].fillCount;
        }
        const double marker = rule.type == La::Fill ? FillMarker : FillCandidateMarker;
        QList<double> &list = state.candidates[item].lists[axis];
        if (!list.contains(marker))
            list.append(marker);
        break;
    }
    default:
        break;
    }
}

void O_OLayout::gather(SolveState &state, const La &rule, QQuickItem *item, int axis)
{
    bool fillSeen = false;
    if (!isComposite(rule.type)) {
        evaluate(state, rule, item, axis, true, fillSeen);
        return;
    }
    // Sub-rules come first and functions after them, which sets their precedence in a Clamp.
    // Sub-rules are not unfolded: a composite inside las yields no candidate.
    for (const La &sub : rule.las)
        evaluate(state, sub, item, axis, false, fillSeen);
    for (const La::Function &function : rule.functions) {
        if (function)
            state.candidates[item].lists[axis].append(function());
    }
}

// Reads a bound straight from extents, items or the first share, so it must run after
// solveComposite() has worked out the shares.
double O_OLayout::boundValue(const SolveState &state, const La *bound, int axis,
                             double absent) const
{
    if (!bound)
        return absent;
    const double v = bound->value;
    switch (bound->type) {
    case La::Fixed:
        return v;
    case La::WidthPart:
        return v > 0 ? state.extent[WidthAxis] / v : 0;
    case La::HeightPart:
        return v > 0 ? state.extent[HeightAxis] / v : 0;
    case La::Fill:
    case La::FillCandidate:
        return state.fillCandidate(axis);
    case La::ItemWidthPart:
        return v != 0 && bound->item ? bound->item->width() / v : 0;
    case La::ItemHeightPart:
        return v != 0 && bound->item ? bound->item->height() / v : 0;
    default:
        return 0;
    }
}

// Takes the first candidate in list order that lies within the bounds, not the nearest or largest.
// If none fits, the first candidate alone decides: with bounds 50 and 100, the list 30, 70 gives
// 70, the list 30, 120 gives 50 and the list 120, 30 gives 100. The list must not be empty.
double O_OLayout::chooseClamp(const SolveState &state, const La &rule,
                              const QList<double> &candidates, int axis) const
{
    // A bound that was never given does not limit the choice.
    const double infinity = std::numeric_limits<double>::infinity();
    const double lo = boundValue(state, rule.min, axis, -infinity);
    const double hi = boundValue(state, rule.max, axis, infinity);
    for (double c : candidates) {
        if (lo <= c && c <= hi)
            return c;
    }
    const double first = candidates.first();
    return lo > first ? lo : std::min(hi, first);
}

// Returns false when the entry's remaining composite step is to be skipped.
bool O_OLayout::resolveComposite(SolveState &state, const Layout &entry, int axis)
{
    const La &rule = axis == WidthAxis ? *entry.width : *entry.height;
    if (!isComposite(rule.type))
        return true;
    const auto record = state.candidates.constFind(entry.item);
    if (record == state.candidates.constEnd() || record->lists[axis].isEmpty())
        return false;

    // Works on a copy, because place() still looks for the markers in the record.
    QList<double> candidates = record->lists[axis];
    const bool holdsFill = candidates.contains(FillMarker);
    const bool holdsFillCandidate = candidates.contains(FillCandidateMarker);
    // The share goes last, so a Clamp tries the other candidates before it.
    if (holdsFillCandidate)
        candidates.append(state.fillCandidate(axis));
    candidates.removeAll(FillMarker);
    candidates.removeAll(FillCandidateMarker);
    if (candidates.isEmpty())
        return false;

    double v = 0;
    if (rule.type == La::Smallest)
        v = *std::min_element(candidates.cbegin(), candidates.cend());
    else if (rule.type == La::Largest)
        v = *std::max_element(candidates.cbegin(), candidates.cend());
    else
        v = chooseClamp(state, rule, candidates, axis);
    state.setSize(entry.item, axis, v);

    Axis &a = state.axes[axis];
    // In a row 300 wide without spacing, a Clamp of FillCandidate with bounds Fixed 0 and Fixed 60
    // beside a Fill starts with two slots of 150. The Clamp settles on 60, leaving one slot and a
    // rest of 240, which the Fill receives.
    if (holdsFillCandidate && !holdsFill && v != a.share) {
        // The item gives its fill slot back and takes v out of the rest.
        if (axis == WidthAxis)
            O_ODEBUG << "=没用到FillW==1=" << v << a.share << a.fillCount << a.rest;
        a.fillCount -= 1;
        a.rest -= v;
        if (axis == WidthAxis)
            O_ODEBUG << "=没用到FillW==2=" << v << a.share << a.fillCount << a.rest;
    } else if (!holdsFillCandidate && !holdsFill) {
        // Never counted as a fill item and never summed: it only takes its
        // size out of the rest, the fill items keep their number.
        a.rest -= v;
    }
    return true;
}

// Places one axis of an entry; returns false when the rest of the entry is
// to be skipped.
bool O_OLayout::place(SolveState &state, const Layout &entry, int index, int axis,
                      double &position)
{
    QQuickItem *item = entry.item;
    const La &rule = axis == WidthAxis ? *entry.width : *entry.height;
    const bool main = axis == state.mainAxis;
    const double s = index >= 1 ? spacing : 0;
    const double extent = state.extent[axis];
    const Axis &a = state.axes[axis];

    if (rule.type == La::Fill) {
        if (main) {
            state.setSize(item, axis, a.finalShare);
            setItemPosition(item, axis, position + s);
            position += a.finalShare + s;
        } else {
            // Only the size is set; the cross position stays as it was, which with cells is the 0
            // set by solveComposite().
            state.setSize(item, axis, extent);
        }
        return true;
    }

    const auto record = state.candidates.constFind(item);
    const bool hasRecord = record != state.candidates.constEnd();
    const bool hasCandidates = hasRecord && !record->lists[axis].isEmpty();

    if (isComposite(rule.type)) {
        if (!hasCandidates)
            return false;
        // An entry with a Fill among its candidates holds a whole final share, whatever size was
        // chosen for it, and position moves on by that share. The offset is half the growth of the
        // share: from 100 to 140 it is 20.
        if (record->lists[axis].contains(FillMarker)) {
            if (main) {
                setItemPosition(item, axis, position + s + (a.finalShare - a.share) / 2);
                position += a.finalShare + s;
            } else {
                setItemPosition(item, axis, (extent - a.share) / 2);
            }
        } else {
            const double size = state.size(item, axis);
            if (main) {
                setItemPosition(item, axis, position + s);
                position += size + s;
            } else {
                setItemPosition(item, axis, (extent - size) / 2);
            }
        }
        return true;
    }

    if (!hasRecord)
        return true;
    if (!hasCandidates)
        return false;
    const double f = record->lists[axis].first();
    state.setSize(item, axis, f);
    if (main) {
        setItemPosition(item, axis, position + s);
        position += f + s;
    } else {
        setItemPosition(item, axis, (extent - f) / 2);
    }
    return true;
}

// Finishes an entry in a solve with cells: the item stands at the corner of its cell, and its
// collected size is applied here for the first time, after the third rule has trimmed it.
void O_OLayout::applyThird(const SolveState &state, const Layout &entry)
{
    QQuickItem *item = entry.item;
    const QSizeF cell = state.cellSizes.value(item);
    const double cw = cell.width();
    const double ch = cell.height();
    const La::LayoutType kind = entry.third ? entry.third->type : La::Fill;
    const double m = entry.third ? entry.third->value : 0;

    // Centres the largest square in the given area: 100 by 60 at x 0 becomes 60 by 60 at x 20.
    auto square = [item](double x, double y, double w, double h) {
        if (h > w) {
            item->setSize(QSizeF(w, w));
            item->setPosition(QPointF(x, y + (h - w) / 2));
        } else if (w > h) {
            item->setSize(QSizeF(h, h));
            item->setPosition(QPointF(x + (w - h) / 2, y));
        } else {
            item->setSize(QSizeF(w, h));
            item->setPosition(QPointF(x, y));
        }
    };

    switch (kind) {
    case La::SquareCell:
        square(item->x(), item->y(), cw, ch);
        break;
    case La::InsetCell:
        item->setPosition(QPointF(item->x() + m, item->y() + m));
        item->setSize(QSizeF(cw - 2 * m, ch - 2 * m));
        break;
    // Insets first, then squares: a 100 by 60 cell at the origin with value 5 leaves 90 by 50 at
    // (5, 5), so the item becomes 50 by 50 at (25, 5).
    case La::InsetSquareCell:
        square(item->x() + m, item->y() + m, cw - 2 * m, ch - 2 * m);
        break;
    default:
        item->setSize(QSizeF(cw, ch));
        break;
    }
}

// Composite rules; with cells, sizes gather per item and the third rules
// finish them.
void O_OLayout::solveComposite(double W, double H, bool cells)
{
    if (layouts.isEmpty()) {
        contentWidth = 0;
        contentHeight = 0;
        return;
    }

    SolveState state;
    state.extent[WidthAxis] = W;
    state.extent[HeightAxis] = H;
    state.mainAxis = type == Row ? WidthAxis : HeightAxis;
    state.cells = cells;
    const bool testOpacity = cells;

    int gaps = 0;
    for (int i = 0; i < layouts.size(); ++i) {
        const Layout &entry = layouts.at(i);
        if (!takesPart(entry.item, testOpacity))
            continue;
        if (i >= 1)
            ++gaps;
        gather(state, *entry.width, entry.item, WidthAxis);
        gather(state, *entry.height, entry.item, HeightAxis);
    }

    const double g = double(gaps) * spacing;
    contentWidth = g + state.axes[WidthAxis].sum;
    contentHeight = g + state.axes[HeightAxis].sum;
    // First shares, taken before any composite has chosen: bounds and fill candidates need a
    // figure to compare with, and the choices then correct rest and fillCount.
    for (int axis = WidthAxis; axis <= HeightAxis; ++axis) {
        Axis &a = state.axes[axis];
        a.rest = state.extent[axis] - a.sum - g;
        a.share = a.fillCount ? a.rest / a.fillCount : a.rest;
    }

    // applyThird() adds its inset to the item's current position, and place() leaves the cross
    // position of a Fill alone. Without this reset an inset of 5 would move such an item to 5, 10,
    // 15 over successive solves.
    if (cells) {
        for (const Layout &entry : qAsConst(layouts)) {
            if (takesPart(entry.item, testOpacity))
                entry.item->setPosition(QPointF(0, 0));
        }
    }
    // Every composite must settle before anything is placed, since each may change the share the
    // others get.
    for (const Layout &entry : qAsConst(layouts)) {
        if (!takesPart(entry.item, testOpacity))
            continue;
        if (resolveComposite(state, entry, WidthAxis))
            resolveComposite(state, entry, HeightAxis);
    }

    // Recomputed from the corrected rest and count; this is the share that place() hands out.
    for (Axis &a : state.axes)
        a.finalShare = a.fillCount > 0 ? a.rest / a.fillCount : a.rest;

    double position[2] = {0, 0};
    for (int i = 0; i < layouts.size(); ++i) {
        const Layout &entry = layouts.at(i);
        if (!takesPart(entry.item, testOpacity))
            continue;
        if (place(state, entry, i, WidthAxis, position[WidthAxis]))
            place(state, entry, i, HeightAxis, position[HeightAxis]);
    }

    if (!cells)
        return;
    for (const Layout &entry : qAsConst(layouts)) {
        if (takesPart(entry.item, testOpacity) && state.cellSizes.contains(entry.item))
            applyThird(state, entry);
    }
}
