/*
 * Builds, copies and frees sizing rules as small trees: each rule owns its two bounds, and copying
 * a rule clones them with everything below. The item pointer is only borrowed.
 */
#include "La.h"

La::La(LayoutType type, double value, QQuickItem *item)
    : type(type), value(value), item(item)
{
}

// The bounds are cloned, so callers may pass temporaries.
La::La(LayoutType type, const La &min, const La &max, const QList<Function> &functions)
    : type(type), functions(functions), min(new La(min)), max(new La(max))
{
}

La::La(LayoutType type, const La &min, const La &max, const QList<La> &las,
       const QList<Function> &functions)
    : type(type), las(las), functions(functions), min(new La(min)), max(new La(max))
{
}

// Cloning a bound calls this constructor again, until a null bound ends the recursion.
La::La(const La &other)
    : type(other.type),
      value(other.value),
      item(other.item),
      las(other.las),
      functions(other.functions),
      min(other.min ? new La(*other.min) : nullptr),
      max(other.max ? new La(*other.max) : nullptr)
{
}

La &La::operator=(const La &other)
{
    if (this == &other)
        return *this;
    // Copy the bounds before dropping ours: other may be one of them.
    La *newMin = other.min ? new La(*other.min) : nullptr;
    La *newMax = other.max ? new La(*other.max) : nullptr;
    type = other.type;
    value = other.value;
    item = other.item;
    las = other.las;
    functions = other.functions;
    delete min;
    delete max;
    min = newMin;
    max = newMax;
    return *this;
}

La::~La()
{
    delete min;
    delete max;
}
