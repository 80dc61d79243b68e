// The object tree: creation and deletion, geometry, flags, styles, events.

#include "lv_private.h"

#include <algorithm>
#include <unordered_set>

// Keeps the object tree and answers questions about it: where an object is, what it looks like and
// who hears its events. Parents list their children in drawing order, and positions are stored as
// an alignment plus offsets that are resolved again on each read, so a changed size or text needs
// no layout pass. Setters that affect the picture mark the display dirty. Event handlers may
// delete objects, so deletion and event sending work together through the shared set of live
// objects and the deleting flag.
const lv_obj_class_t lv_obj_class{nullptr, "lv_obj"};

namespace {

// Every live object, so that a pointer can be checked before use after
// callbacks that may delete objects.
std::unordered_set<const lv_obj_t*>& liveObjects()
{
    static std::unordered_set<const lv_obj_t*> objects;
    return objects;
}

void markDirty(const lv_obj_t* obj)
{
    lv_disp_invalidate(lvglcore::displayOf(obj));
}

// Gives the child's starting offset inside the parent, to which callers add the stored x. For a
// parent 240 wide and a child of 100, centre gives 70 and right gives 140; a child wider than its
// parent gets a negative offset when centred.
lv_coord_t alignedX(lv_align_t align, lv_coord_t parentWidth, lv_coord_t width)
{
    switch (align) {
    case LV_ALIGN_TOP_MID:
    case LV_ALIGN_BOTTOM_MID:
    case LV_ALIGN_CENTER:
        return static_cast<lv_coord_t>((parentWidth - width) / 2);
    case LV_ALIGN_TOP_RIGHT:
    case LV_ALIGN_BOTTOM_RIGHT:
    case LV_ALIGN_RIGHT_MID:
        return static_cast<lv_coord_t>(parentWidth - width);
    default:
        return 0;
    }
}

// The vertical counterpart: for heights 240 and 50, the middle gives 95 and the bottom 190.
lv_coord_t alignedY(lv_align_t align, lv_coord_t parentHeight, lv_coord_t height)
{
    switch (align) {
    case LV_ALIGN_LEFT_MID:
    case LV_ALIGN_RIGHT_MID:
    case LV_ALIGN_CENTER:
        return static_cast<lv_coord_t>((parentHeight - height) / 2);
    case LV_ALIGN_BOTTOM_LEFT:
    case LV_ALIGN_BOTTOM_MID:
    case LV_ALIGN_BOTTOM_RIGHT:
        return static_cast<lv_coord_t>(parentHeight - height);
    default:
        return 0;
    }
}

// Frees the object and everything below it. It does not unlink obj from its parent, so lv_obj_del
// does that first; the children need no unlinking because their parent's list goes too.
void deleteTree(lv_obj_t* obj)
{
    // Set before the event, so that a handler calling lv_obj_del on this object returns at once
    // instead of starting a second deletion.
    obj->deleting = true;
    lv_event_send(obj, LV_EVENT_DELETE, nullptr);
    // Read after the event, so that children a DELETE handler adds or removes are taken into
    // account.
    const std::vector<lv_obj_t*> children = obj->children;
    for (lv_obj_t* child : children)
        deleteTree(child);
    lvglcore::forgetObject(obj);
    lvglwidgets::destroy(obj);
    // The entry has to last until here, since lv_event_send refuses objects that are not in the
    // set.
    liveObjects().erase(obj);
    delete obj;
}

// Finds the style that decides one property bit. The local style wins, then the shared style added
// last; shared styles count for the main part only. A style that sets only a radius is passed over
// when a colour is wanted. Null tells the caller to use the theme's value.
const lv_style_t* styleWith(const lv_obj_t* obj, lv_part_t part, uint32_t property)
{
    const lv_style_t& local = part == LV_PART_INDICATOR ? obj->localIndicator : obj->local;
    if (local.set & property)
        return &local;
    if (part == LV_PART_MAIN) {
        for (auto it = obj->styles.rbegin(); it != obj->styles.rend(); ++it) {
            if ((*it)->set & property)
                return *it;
        }
    }
    return nullptr;
}

} // namespace

namespace lvglcore {

lv_obj_t* newObject(lv_obj_t* parent, const lv_obj_class_t* cls)
{
    auto* obj = new lv_obj_t;
    obj->cls = cls;
    obj->parent = parent;
    liveObjects().insert(obj);
    if (parent) {
        // Appended last, so a new child is drawn over its older siblings and is hit before them.
        parent->children.push_back(obj);
        markDirty(obj);
    }
    return obj;
}

// Searches children before the object itself and without checking its bounds, so a child lying
// outside its parent, or inside one that is not clickable, can still be hit. A hidden object takes
// its whole subtree out of the search.
lv_obj_t* hitTest(lv_obj_t* obj, lv_point_t point)
{
    if (obj->flags & LV_OBJ_FLAG_HIDDEN)
        return nullptr;
    // Backwards, because later children are drawn on top.
    for (auto it = obj->children.rbegin(); it != obj->children.rend(); ++it) {
        if (lv_obj_t* hit = hitTest(*it, point))
            return hit;
    }
    if (!(obj->flags & LV_OBJ_FLAG_CLICKABLE))
        return nullptr;
    lv_area_t coords;
    lv_obj_get_coords(obj, &coords);
    const bool inside = point.x >= coords.x1 && point.x <= coords.x2 && point.y >= coords.y1 && point.y <= coords.y2;
    return inside ? obj : nullptr;
}

} // namespace lvglcore

lv_obj_t* lv_obj_create(lv_obj_t* parent)
{
    return lvglcore::newObject(parent, &lv_obj_class);
}

void lv_obj_del(lv_obj_t* obj)
{
    // Validity comes first, as reading the deleting flag of a freed object would touch released
    // memory.
    if (!lv_obj_is_valid(obj) || obj->deleting)
        return;
    markDirty(obj);
    if (obj->parent) {
        std::vector<lv_obj_t*>& siblings = obj->parent->children;
        // Unlinked before anything is freed, so handlers that run during the deletion no longer
        // find the object among its parent's children.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), obj), siblings.end());
    }
    deleteTree(obj);
}

void lv_obj_clean(lv_obj_t* obj)
{
    if (!lv_obj_is_valid(obj))
        return;
    // The list is read afresh each time because handlers may change it. A child already being
    // deleted ends the loop: lv_obj_del would ignore it and the loop would never finish.
    while (!obj->children.empty() && !obj->children.back()->deleting)
        lv_obj_del(obj->children.back());
    markDirty(obj);
}

lv_obj_t* lv_obj_get_parent(const lv_obj_t* obj)
{
    return obj ? obj->parent : nullptr;
}

// An object without a parent is its own screen.
lv_obj_t* lv_obj_get_screen(const lv_obj_t* obj)
{
    while (obj && obj->parent)
        obj = obj->parent;
    return const_cast<lv_obj_t*>(obj);
}

uint32_t lv_obj_get_child_cnt(const lv_obj_t* obj)
{
    return obj ? static_cast<uint32_t>(obj->children.size()) : 0;
}

// Negative ids count from the end: with three children, -1 becomes 2, the last one, while -4
// becomes -1 and yields null.
lv_obj_t* lv_obj_get_child(const lv_obj_t* obj, int32_t id)
{
    if (!obj)
        return nullptr;
    const int32_t count = static_cast<int32_t>(obj->children.size());
    if (id < 0)
        id += count;
    return id >= 0 && id < count ? obj->children[static_cast<size_t>(id)] : nullptr;
}

const lv_obj_class_t* lv_obj_get_class(const lv_obj_t* obj)
{
    return obj ? obj->cls : nullptr;
}

// Compares the exact class and does not follow base classes, so a button does not match
// lv_obj_class.
bool lv_obj_check_type(const lv_obj_t* obj, const lv_obj_class_t* class_p)
{
    return obj && obj->cls == class_p;
}

// Looks up the address without reading the object, so it can be asked about a pointer whose object
// has gone.
bool lv_obj_is_valid(const lv_obj_t* obj)
{
    return obj && liveObjects().count(obj);
}

void lv_obj_set_pos(lv_obj_t* obj, lv_coord_t x, lv_coord_t y)
{
    markDirty(obj);
    // Drops any earlier alignment, so that x and y count from the parent's top-left corner.
    // lv_obj_set_x and lv_obj_set_y come through here too.
    obj->align = LV_ALIGN_TOP_LEFT;
    obj->x = x;
    obj->y = y;
}

void lv_obj_set_x(lv_obj_t* obj, lv_coord_t x)
{
    lv_obj_set_pos(obj, x, obj->y);
}

void lv_obj_set_y(lv_obj_t* obj, lv_coord_t y)
{
    lv_obj_set_pos(obj, obj->x, y);
}

void lv_obj_set_size(lv_obj_t* obj, lv_coord_t w, lv_coord_t h)
{
    lv_obj_set_width(obj, w);
    lv_obj_set_height(obj, h);
}

void lv_obj_set_width(lv_obj_t* obj, lv_coord_t w)
{
    markDirty(obj);
    // The special value is turned into a flag before negative widths are raised to 0, and the
    // width is then measured on demand.
    obj->wContent = w == LV_SIZE_CONTENT;
    obj->w = obj->wContent ? 0 : std::max<lv_coord_t>(w, 0);
}

void lv_obj_set_height(lv_obj_t* obj, lv_coord_t h)
{
    markDirty(obj);
    obj->hContent = h == LV_SIZE_CONTENT;
    obj->h = obj->hContent ? 0 : std::max<lv_coord_t>(h, 0);
}

// Only records the wish. lv_obj_get_x and lv_obj_get_y resolve it, so a centred object stays
// centred when it or its parent changes size.
void lv_obj_align(lv_obj_t* obj, lv_align_t align, lv_coord_t x_ofs, lv_coord_t y_ofs)
{
    markDirty(obj);
    obj->align = align;
    obj->x = x_ofs;
    obj->y = y_ofs;
}

void lv_obj_center(lv_obj_t* obj)
{
    lv_obj_align(obj, LV_ALIGN_CENTER, 0, 0);
}

// Places the object once: the result is stored as a plain position and does not follow base if
// that moves later. A null base means the parent. With a base from x 10 to 109 and an object 40
// wide, the MID cases give x = 10 + 30 = 40 and the RIGHT cases x = 110 - 40 = 70.
void lv_obj_align_to(lv_obj_t* obj, const lv_obj_t* base, lv_align_t align, lv_coord_t x_ofs, lv_coord_t y_ofs)
{
    if (!base)
        base = obj->parent;
    if (!base)
        return;
    lv_area_t b;
    lv_obj_get_coords(base, &b);
    const lv_coord_t w = lv_obj_get_width(obj);
    const lv_coord_t h = lv_obj_get_height(obj);
    const int bw = b.x2 - b.x1 + 1;
    const int bh = b.y2 - b.y1 + 1;
    int x = b.x1;
    int y = b.y1;
    switch (align) {
    case LV_ALIGN_OUT_TOP_LEFT: y = b.y1 - h; break;
    case LV_ALIGN_OUT_TOP_MID: x = b.x1 + (bw - w) / 2; y = b.y1 - h; break;
    case LV_ALIGN_OUT_TOP_RIGHT: x = b.x2 + 1 - w; y = b.y1 - h; break;
    case LV_ALIGN_OUT_BOTTOM_LEFT: y = b.y2 + 1; break;
    case LV_ALIGN_OUT_BOTTOM_MID: x = b.x1 + (bw - w) / 2; y = b.y2 + 1; break;
    case LV_ALIGN_OUT_BOTTOM_RIGHT: x = b.x2 + 1 - w; y = b.y2 + 1; break;
    default:
        // Alignments inside the base use the same rules as a child in its parent, with base in the
        // parent's role.
        x = b.x1 + alignedX(align, static_cast<lv_coord_t>(bw), w);
        y = b.y1 + alignedY(align, static_cast<lv_coord_t>(bh), h);
        break;
    }
    lv_area_t p{0, 0, 0, 0};
    if (obj->parent)
        lv_obj_get_coords(obj->parent, &p);
    // x and y are absolute up to here, while the stored position is relative to the parent.
    lv_obj_set_pos(obj, static_cast<lv_coord_t>(x + x_ofs - p.x1), static_cast<lv_coord_t>(y + y_ofs - p.y1));
}

lv_coord_t lv_obj_get_width(const lv_obj_t* obj)
{
    return obj->wContent ? lvglwidgets::contentWidth(obj) : obj->w;
}

lv_coord_t lv_obj_get_height(const lv_obj_t* obj)
{
    return obj->hContent ? lvglwidgets::contentHeight(obj) : obj->h;
}

// Returns the resolved position within the parent, not the stored offset: centred with x = 5, a
// child of 100 in a parent of 240 gives 75.
lv_coord_t lv_obj_get_x(const lv_obj_t* obj)
{
    if (!obj->parent)
        return obj->x;
    return static_cast<lv_coord_t>(
        alignedX(obj->align, lv_obj_get_width(obj->parent), lv_obj_get_width(obj)) + obj->x);
}

lv_coord_t lv_obj_get_y(const lv_obj_t* obj)
{
    if (!obj->parent)
        return obj->y;
    return static_cast<lv_coord_t>(
        alignedY(obj->align, lv_obj_get_height(obj->parent), lv_obj_get_height(obj)) + obj->y);
}

// Adds up the positions on the way to the screen. The screen's own x and y are left out, so it
// starts at (0, 0). Ends are inclusive, so a width of 0 gives x2 = x1 - 1, an empty area.
void lv_obj_get_coords(const lv_obj_t* obj, lv_area_t* coords)
{
    int x = 0;
    int y = 0;
    for (const lv_obj_t* o = obj; o && o->parent; o = o->parent) {
        x += lv_obj_get_x(o);
        y += lv_obj_get_y(o);
    }
    coords->x1 = static_cast<lv_coord_t>(x);
    coords->y1 = static_cast<lv_coord_t>(y);
    coords->x2 = static_cast<lv_coord_t>(x + lv_obj_get_width(obj) - 1);
    coords->y2 = static_cast<lv_coord_t>(y + lv_obj_get_height(obj) - 1);
}

void lv_obj_add_flag(lv_obj_t* obj, lv_obj_flag_t f)
{
    markDirty(obj);
    obj->flags |= f;
}

void lv_obj_clear_flag(lv_obj_t* obj, lv_obj_flag_t f)
{
    markDirty(obj);
    obj->flags &= ~f;
}

// With several flags given, they must all be set.
bool lv_obj_has_flag(const lv_obj_t* obj, lv_obj_flag_t f)
{
    return (obj->flags & f) == f;
}

void lv_obj_add_state(lv_obj_t* obj, lv_state_t state)
{
    markDirty(obj);
    obj->state |= state;
}

void lv_obj_clear_state(lv_obj_t* obj, lv_state_t state)
{
    markDirty(obj);
    obj->state &= ~state;
}

bool lv_obj_has_state(const lv_obj_t* obj, lv_state_t state)
{
    return (obj->state & state) == state;
}

void lv_obj_set_user_data(lv_obj_t* obj, void* user_data)
{
    obj->userData = user_data;
}

void* lv_obj_get_user_data(const lv_obj_t* obj)
{
    return obj->userData;
}

void lv_obj_invalidate(const lv_obj_t* obj)
{
    markDirty(obj);
}

void lv_style_init(lv_style_t* style)
{
    *style = lv_style_t{0, 0, {}};
}

void lv_style_reset(lv_style_t* style)
{
    lv_style_init(style);
}

void lv_style_set_radius(lv_style_t* style, lv_coord_t value)
{
    style->radius = value;
    // The bit makes the value count in styleWith, so an explicit radius of 0 differs from none
    // set.
    style->set |= lvglstyle::radiusSet;
}

void lv_style_set_bg_color(lv_style_t* style, lv_color_t value)
{
    style->bg_color = value;
    style->set |= lvglstyle::bgColorSet;
}

void lv_obj_add_style(lv_obj_t* obj, lv_style_t* style, lv_style_selector_t selector)
{
    // Only the main part's default state takes shared styles here.
    if (selector != LV_PART_MAIN)
        return;
    markDirty(obj);
    // Keeps the pointer, not a copy: the style must outlive its use here, and later changes to it
    // show at the next drawing.
    obj->styles.push_back(style);
}

void lv_obj_remove_style_all(lv_obj_t* obj)
{
    markDirty(obj);
    obj->styles.clear();
    obj->local = lv_style_t{0, 0, {}};
    obj->localIndicator = lv_style_t{0, 0, {}};
}

void lv_obj_set_style_bg_color(lv_obj_t* obj, lv_color_t value, lv_style_selector_t selector)
{
    markDirty(obj);
    // Selectors other than the indicator part end up in the main part's local style.
    lv_style_set_bg_color(selector == LV_PART_INDICATOR ? &obj->localIndicator : &obj->local, value);
}

void lv_obj_set_style_radius(lv_obj_t* obj, lv_coord_t value, lv_style_selector_t selector)
{
    markDirty(obj);
    lv_style_set_radius(selector == LV_PART_INDICATOR ? &obj->localIndicator : &obj->local, value);
}

lv_color_t lv_obj_get_style_bg_color(const lv_obj_t* obj, lv_part_t part)
{
    const lv_style_t* style = styleWith(obj, part, lvglstyle::bgColorSet);
    return style ? style->bg_color : lvglwidgets::defaultBgColor(obj, part);
}

lv_coord_t lv_obj_get_style_radius(const lv_obj_t* obj, lv_part_t part)
{
    const lv_style_t* style = styleWith(obj, part, lvglstyle::radiusSet);
    return style ? style->radius : lvglwidgets::defaultRadius(obj, part);
}

void lv_obj_add_event_cb(lv_obj_t* obj, lv_event_cb_t event_cb, lv_event_code_t filter, void* user_data)
{
    obj->events.push_back({event_cb, filter, user_data});
}

// Calls the matching handlers in the order they were added, on this object only; events do not
// climb to the parent. LV_RES_INV means the object is gone and the caller must not touch it.
lv_res_t lv_event_send(lv_obj_t* obj, lv_event_code_t event_code, void* param)
{
    if (!lv_obj_is_valid(obj))
        return LV_RES_INV;
    _lv_event_t event{obj, obj, event_code, nullptr, param};
    // A copy, since a handler may add handlers or delete the object, either of which could
    // invalidate the list being walked. Added handlers hear the next event.
    const std::vector<lv_event_dsc_t> handlers = obj->events;
    for (const lv_event_dsc_t& dsc : handlers) {
        if (!dsc.cb || (dsc.filter != LV_EVENT_ALL && dsc.filter != event_code))
            continue;
        event.userData = dsc.user_data;
        dsc.cb(&event);
        // The remaining handlers are skipped once the object has been deleted.
        if (!lv_obj_is_valid(obj))
            return LV_RES_INV;
    }
    return LV_RES_OK;
}

lv_event_code_t lv_event_get_code(lv_event_t* e)
{
    return e->code;
}

lv_obj_t* lv_event_get_target(lv_event_t* e)
{
    return e->target;
}

// Equal to the target, as lv_event_send fills both with the same object.
lv_obj_t* lv_event_get_current_target(lv_event_t* e)
{
    return e->current;
}

void* lv_event_get_user_data(lv_event_t* e)
{
    return e->userData;
}

void* lv_event_get_param(lv_event_t* e)
{
    return e->param;
}
