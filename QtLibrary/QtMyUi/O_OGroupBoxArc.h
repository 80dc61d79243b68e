#pragma once

#include "O_OGroupBoxCornerBase.h"

// A thin white outline along the edge cells of the grid, open at the
// corners.
class O_OGroupBoxArc : public O_OGroupBoxCornerBase
{
    Q_OBJECT
public:
    // `second` is accepted for the callers' sake and has no effect.
    O_OGroupBoxArc(const La& corner, const La& second, QQuickItem* parent = nullptr);
};
