#pragma once

#include <QtCore/QList>
#include <QtCore/QtGlobal>

#include <functional>

class QQuickItem;

// How one dimension of one item is found. A plain value type; a layout
// resolves it against its own extent (O_OLayout).
class La
{
public:
    // The numbers are stored and compared by callers: never renumber.
    enum LayoutType : qint32 {
        Fill = 0,
        Fixed = 1,
        WidthPart = 2,
        HeightPart = 3,
        EqualShare = 4,
        ItemWidthPart = 5,
        ItemHeightPart = 6,
        AlignStart = 7,
        AlignStay = 8,
        AlignEnd = 9,
        Clamp = 10,
        Smallest = 11,
        Largest = 12,
        FillCandidate = 13,
        SquareCell = 14,
        InsetCell = 15,
        InsetSquareCell = 16
    };

    using Function = std::function<double()>;

    La(LayoutType type = Fill, double value = 1.0, QQuickItem *item = nullptr);
    La(LayoutType type, const La &min, const La &max,
       const QList<Function> &functions = QList<Function>());
    La(LayoutType type, const La &min, const La &max, const QList<La> &las,
       const QList<Function> &functions = QList<Function>());
    La(const La &other);
    La &operator=(const La &other);
    ~La();

    LayoutType type = Fill;
    double value = 1.0;
    QQuickItem *item = nullptr;   // not owned
    QList<La> las;
    QList<Function> functions;
    La *min = nullptr;            // owned
    La *max = nullptr;            // owned
};
