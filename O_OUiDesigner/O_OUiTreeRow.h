#pragma once

class O_OListViewItem;
class O_OTextCenterAuto;
class O_OTextLeftAuto;

// The face of an object-tree row, shared by the designers' trees: full width,
// 30 px high, two light blue cells, the second a third of the row wide.
namespace O_OUiTreeRow {
void build(O_OListViewItem* row, O_OTextLeftAuto** left, O_OTextCenterAuto** right);
void clear(O_OTextLeftAuto* left);
}
