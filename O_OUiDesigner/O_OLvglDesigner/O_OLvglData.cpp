/*
 * Keeps the nodes of a design, builds their Qt Quick items and frames, and converts them to and
 * from JSON. Reading yields nodes with ids and stored properties but no items; create() then
 * builds the item, applies the properties and binds a frame. Writing takes the geometry from the
 * live item, so a widget that was never created is left out. Released nodes are cleared into a
 * shared pool, from which getLvglData() hands them out again.
 */
#include "O_OLvglData.h"

#include "O_OLvgl.h"
#include "O_OLvglDragBorder.h"
#include "O_OLvglEngine.h"
#include "O_OLvglPaintedSingleItem.h"

#include <QJsonDocument>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

namespace {

const char* const buttonPicture = "qrc:/QtKorvane/QtKorvane/Designer/ButtonBlue.png";

// The free nodes; they live until the process ends.
struct Pool
{
    ~Pool() { qDeleteAll(nodes); }
    QList<O_OLvglData*> nodes;
};

Pool& pool()
{
    static Pool free;
    return free;
}

// The design file's keys of the properties, in property order.
const QList<QPair<int, QString>>& propertyKeys()
{
    static const QList<QPair<int, QString>> keys{
        {O_OLvglData::X, QStringLiteral("x")},     {O_OLvglData::Y, QStringLiteral("y")},
        {O_OLvglData::Z, QStringLiteral("z")},     {O_OLvglData::Width, QStringLiteral("w")},
        {O_OLvglData::Height, QStringLiteral("h")}, {O_OLvglData::Color, QStringLiteral("color")},
    };
    return keys;
}

// The page arrays a reader takes, in reading order.
const QList<int>& readKinds()
{
    static const QList<int> kinds{O_OLvgl::ImageButton, O_OLvgl::Button, O_OLvgl::Switch};
    return kinds;
}

// A whole JSON number as an int; anything else reads as 0.
int integral(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // 12.0 gives 12, while 12.5 and the string "12" give 0.
    return number == std::trunc(number) ? int(qint64(number)) : 0;
}

// Numbers without a case, such as Color, are ignored: a colour lives in the node's properties, not
// in its item.
void setItemProperty(QQuickItem* item, int number, int value)
{
    switch (number) {
    case O_OLvglData::X: item->setX(value); break;
    case O_OLvglData::Y: item->setY(value); break;
    case O_OLvglData::Z: item->setZ(value); break;
    case O_OLvglData::Width: item->setWidth(value); break;
    case O_OLvglData::Height: item->setHeight(value); break;
    default: break;
    }
}

} // namespace

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser.
void initLvglDesignerPictures()
{
    // Initialising the static runs the registration on the first call; later calls find it done.
    // The returned true merely gives the static a value.
    static const bool done = [] {
        Q_INIT_RESOURCE(O_OLvglDesigner);
        return true;
    }();
    Q_UNUSED(done)
}

O_OLvglData::O_OLvglData(QObject* parent)
    : O_OUiData(parent)
{
}

O_OLvglData* O_OLvglData::getLvglData()
{
    if (pool().nodes.isEmpty())
        return new O_OLvglData;
    // The node freed longest ago goes out first. It is blank, except that it may still carry the
    // frame from its former life, which bindFrame() takes up again.
    return pool().nodes.takeFirst();
}

void O_OLvglData::release(O_OLvglData* node)
{
    // A node pooled twice would later be handed to two owners at once, so a second release does
    // nothing.
    if (!node || isPooled(node))
        return;
    node->clear();
    // A pooled node starts its next life unheld: a count left over would
    // keep the next owner's widget from ever being released.
    node->holders = 0;
    pool().nodes.append(node);
}

void O_OLvglData::releaseRecursive(O_OLvglData* node)
{
    if (!node)
        return;
    // The children go first, because release() empties the node's child lists and they could no
    // longer be found.
    for (O_OLvglData* child : node->childDatas())
        releaseRecursive(child);
    release(node);
}

int O_OLvglData::poolSize()
{
    return pool().nodes.size();
}

bool O_OLvglData::isPooled(const O_OLvglData* node)
{
    return pool().nodes.contains(const_cast<O_OLvglData*>(node));
}

// Blanks this node alone: children are dropped from the lists, not cleared or released, and the
// holder count stays for release() to reset. The item is deleted later, from the event loop, but
// the pointer is already null when itemChanged() goes out, so listeners never read a dying item.
// The dragBorder pointer is kept for reuse.
void O_OLvglData::clear()
{
    type = -1;
    isCreated = false;
    if (dragBorder)
        dragBorder->release();
    if (item) {
        item->deleteLater();
        item = nullptr;
        emit itemChanged();
    }
    id.clear();
    properties.clear();
    children.clear();
}

void O_OLvglData::clearRecursive()
{
    for (O_OLvglData* child : childDatas())
        child->clearRecursive();
    clear();
}

// Takes over the kind and nothing else: the other node's id, properties and children stay behind.
// Null leaves a blank node of type -1.
void O_OLvglData::copyFrom(O_OLvglData* other)
{
    clearRecursive();
    if (other)
        type = other->type;
}

// The guarded way in: a node already created keeps its item, where createOnly() would build
// another.
void O_OLvglData::create(O_OLvglData* parent)
{
    if (!isCreated)
        createOnly(parent);
}

void O_OLvglData::createOnly(O_OLvglData* parent)
{
    if (type < 0) {
        isCreated = false;
        if (item) {
            delete item;
            item = nullptr;
            // The frame follows this item: it must hear that it is gone.
            emit itemChanged();
        }
        return;
    }
    // A root gets no item, and isCreated stays as it was.
    if (type == O_OLvgl::Root)
        return;
    // A page gets a bare item without parent or frame. It must exist before the page's widgets are
    // made, since makeItem() hangs their items under it.
    if (type == O_OLvgl::Page) {
        item = new QQuickItem;
        isCreated = true;
        return;
    }
    makeItem(parent);
    // Runs after makeItem() so that stored sizes override its defaults: an image button read
    // without "w" stays 100 wide, one with "w" 60 becomes 60. The bound at Height leaves Color
    // out.
    for (const auto& key : propertyKeys()) {
        if (key.first <= Height && properties.contains(key.first))
            setItemProperty(item, key.first, properties.value(key.first).toInt());
    }
    isCreated = true;
    bindFrame();
}

void O_OLvglData::makeItem(O_OLvglData* parent)
{
    if (type == O_OLvgl::ImageButton) {
        // The picture must be registered before setSource() below asks for its qrc address.
        initLvglDesignerPictures();
        auto* image = new QQuickColorImage;
        image->setSize(QSizeF(100, 100));
        image->setFillMode(QQuickImage::Stretch);
        image->setSource(QUrl(QString::fromLatin1(buttonPicture)));
        item = image;
    } else {
        item = new O_OLvglPaintedSingleItem(type, nullptr);
    }
    // With a parent the node also joins the end of that parent's list for its kind; with null it
    // gets neither a visual parent nor a list entry.
    if (parent) {
        item->setParentItem(parent->item);
        parent->children[type].append(this);
    }
}

void O_OLvglData::bindFrame()
{
    O_OLvglEngine* engine = O_OLvglEngine::current();
    // A node makes its frame once and keeps it through clear(), so a recycled node normally
    // arrives here with one.
    if (!dragBorder)
        dragBorder = O_OLvglDragBorder::newDragBorder(engine ? engine->canvas() : nullptr);
    // A frame kept from an earlier design is wired once to the engine now
    // editing, on that engine's canvas.
    if (engine && dragBorder->engine != engine) {
        dragBorder->engine = engine;
        if (engine->canvas() && dragBorder->parentItem() != engine->canvas())
            dragBorder->setParentItem(engine->canvas());
        engine->broadcastDragBorder(this);
    }
    // Needed on every bind, even for a kept frame, because the item behind the node is new.
    dragBorder->setUiData(this);
}

void O_OLvglData::increase()
{
    ++holders;
}

// Dropping from 1 to 0 does not free the node; the caller decides that, as O_OLvglCommand's
// destructor does. A call at 0 releases the node and everything below it.
void O_OLvglData::decrease()
{
    if (holders == 0)
        releaseRecursive(this);
    else
        --holders;
}

// Changes the live item, which is also where widgetObject() reads the geometry. Without an item
// nothing happens, and the stored properties are not touched in either case.
void O_OLvglData::setLvglProperty(int number, const QVariant& value)
{
    if (item)
        setItemProperty(item, number, value.toInt());
}

QString O_OLvglData::getClassName() const
{
    return O_OLvgl::enumStrUiType(type);
}

QString O_OLvglData::getClassId() const
{
    // The id "Button1" becomes "btnButton1"; other kinds have no such name and give an empty
    // string.
    if (type == O_OLvgl::Button || type == O_OLvgl::ImageButton)
        return QStringLiteral("btn") + id;
    return QString();
}

QList<O_OLvglData*> O_OLvglData::childDatas() const
{
    QList<O_OLvglData*> all;
    for (auto it = children.cbegin(); it != children.cend(); ++it)
        all += it.value();
    return all;
}

bool O_OLvglData::hasChild(const O_OLvglData* node) const
{
    for (auto it = children.cbegin(); it != children.cend(); ++it) {
        if (it.value().contains(const_cast<O_OLvglData*>(node)))
            return true;
    }
    return false;
}

void O_OLvglData::removeChild(const O_OLvglData* node)
{
    for (auto it = children.begin(); it != children.end(); ++it)
        it.value().removeAll(const_cast<O_OLvglData*>(node));
}

QJsonObject O_OLvglData::toJsonObj() const
{
    if (type != O_OLvgl::Page)
        return widgetObject();
    QJsonObject page;
    for (int kind : {int(O_OLvgl::Button), int(O_OLvgl::ImageButton)}) {
        // A kind that never had a list writes no key, but a list that was emptied still writes an
        // empty array. A page without either list gives an empty object, which toJsonRoot() drops.
        if (!children.contains(kind))
            continue;
        QJsonArray array;
        for (const O_OLvglData* child : children.value(kind)) {
            const QJsonObject object = child->toJsonObj();
            if (!object.isEmpty())
                array.append(object);
        }
        page.insert(O_OLvgl::enumStrUiType(kind), array);
    }
    return page;
}

QJsonObject O_OLvglData::widgetObject() const
{
    if (!item || type == O_OLvgl::Root)
        return QJsonObject();
    // Geometry passes through lvglShort(): 12.9 is written as 12, -3.7 as -3, and 40000 wraps to
    // 40000 - 65536 = -25536.
    QJsonObject widget{
        {QStringLiteral("h"), lvglShort(item->height())}, {QStringLiteral("id"), id},
        {QStringLiteral("w"), lvglShort(item->width())},  {QStringLiteral("x"), lvglShort(item->x())},
        {QStringLiteral("y"), lvglShort(item->y())},      {QStringLiteral("z"), lvglShort(item->z())},
    };
    if (properties.contains(Color))
        widget.insert(QStringLiteral("color"), properties.value(Color).toInt());
    return widget;
}

QByteArray O_OLvglData::toJson() const
{
    return QJsonDocument(toJsonObj()).toJson(QJsonDocument::Compact);
}

QJsonArray O_OLvglData::toJsonRoot() const
{
    QJsonArray array;
    for (const O_OLvglData* page : children.value(O_OLvgl::Page)) {
        const QJsonObject object = page->toJsonObj();
        if (!object.isEmpty())
            array.append(object);
    }
    return array;
}

QString O_OLvglData::toLua() const
{
    return type == O_OLvgl::Root ? QString::fromUtf8(toJson()) : QString();
}

// Groups the nodes under a borrowed page, so the text has the form fromJsonPage() reads. The page
// must go back through release(): releaseRecursive() on a page still listing the nodes would pool
// them too.
QByteArray O_OLvglData::toJsonPage(const QList<O_OLvglData*>& nodes)
{
    O_OLvglData* scratch = getLvglData();
    scratch->type = O_OLvgl::Page;
    for (O_OLvglData* node : nodes)
        scratch->children[node->type].append(node);
    const QByteArray text = scratch->toJson();
    // Only the grouping goes: the listed nodes stay where they are.
    scratch->children.clear();
    release(scratch);
    return text;
}

O_OLvglData* O_OLvglData::fromJsonWidget(int kind, const QJsonValue& value)
{
    auto* node = new O_OLvglData;
    node->type = kind;
    // An entry that is not an object still gives a node, with its kind but no id or geometry, so
    // the result has as many nodes as the array has entries.
    if (!value.isObject())
        return node;
    const QJsonObject object = value.toObject();
    node->id = object.value(QStringLiteral("id")).toString();
    for (const auto& key : propertyKeys()) {
        // Absent keys are not stored, which leaves the item's own default in force at creation; a
        // key with an unusable value is stored as 0.
        if (object.contains(key.second))
            node->properties.insert(key.first, integral(object.value(key.second)));
    }
    return node;
}

QList<O_OLvglData*> O_OLvglData::fromJsonArray(int kind, const QJsonArray& array)
{
    QList<O_OLvglData*> nodes;
    for (const QJsonValue& value : array) {
        if (kind == O_OLvgl::Page)
            nodes.append(fromJsonPage(value.toObject()));
        else
            nodes.append(fromJsonWidget(kind, value));
    }
    return nodes;
}

O_OLvglData* O_OLvglData::fromJsonPage(const QJsonObject& object)
{
    auto* page = new O_OLvglData;
    page->type = O_OLvgl::Page;
    for (int kind : readKinds()) {
        const QString key = O_OLvgl::enumStrUiType(kind);
        if (!object.contains(key))
            continue;
        // A value that is not an array reads as an empty one, leaving the page with an empty list
        // of that kind.
        page->children[kind] += fromJsonArray(kind, object.value(key).toArray());
    }
    return page;
}

// The caller owns the returned tree: its nodes have no QObject parent and can be handed back
// through releaseRecursive().
O_OLvglData* O_OLvglData::fromJson(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return nullptr;
    if (document.isArray()) {
        auto* root = new O_OLvglData;
        root->type = O_OLvgl::Root;
        root->children[O_OLvgl::Page] = fromJsonArray(O_OLvgl::Page, document.array());
        return root;
    }
    return fromJsonPage(document.object());
}
