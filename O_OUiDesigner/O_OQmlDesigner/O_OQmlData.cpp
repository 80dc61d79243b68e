#include "O_OQmlData.h"

#include "O_OQmlDragBorder.h"
#include "Ui.h"

#include <QQuickItem>
#include <QRectF>
#include <QUrl>

O_OQmlData::O_OQmlData(QObject* parent)
    : O_OUiData(parent)
{
}

O_OQmlData* O_OQmlData::parentData() const
{
    return qobject_cast<O_OQmlData*>(parent());
}

QList<O_OQmlData*> O_OQmlData::childDatas() const
{
    QList<O_OQmlData*> result;
    for (QObject* child : children()) {
        if (auto* data = qobject_cast<O_OQmlData*>(child))
            result.append(data);
    }
    return result;
}

QString O_OQmlData::combineQml() const
{
    // A value source has no item of its own: it acts on its object's
    // property, and only the whole design writes it in its place.
    if (imports.isEmpty() || !onProperty.isEmpty())
        return QString();
    QString text;
    for (const QString& line : imports)
        text += line;
    text += typeName + QStringLiteral(" {\n");
    // A bare "id:" line joins the next line into one that does not build:
    // a node without an id writes no id line.
    if (!id.isEmpty())
        text += QStringLiteral("id:") + id + QLatin1Char('\n');
    // Declarations and signals the properties and handlers may refer to.
    for (const QString& member : kept)
        text += member + QLatin1Char('\n');
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        for (const QString& value : it.value())
            text += it.key() + QLatin1Char(':') + value + QLatin1Char('\n');
    }
    for (auto it = functions.cbegin(); it != functions.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        text += QStringLiteral("function ") + it.key() + QStringLiteral(" {");
        for (const QString& line : it.value())
            text += line + QLatin1Char('\n');
        text += QStringLiteral("}\n");
    }
    text += QStringLiteral("}\n");
    return text;
}

void O_OQmlData::createOnly()
{
    const QString text = combineQml();
    if (text.isEmpty())
        return;
    auto* made = qobject_cast<QQuickItem*>(Ui::instance()->create(text.toUtf8(), QUrl()));
    if (made != item) {
        item = made;
        emit itemChanged();
    }
}

void O_OQmlData::create()
{
    if (isCreated) {
        checkItemParent();
        return;
    }
    // A rebuilt item takes the place of the one it replaces: the geometry of
    // a design lives in its items, not in the node's text.
    QRectF place;
    if (item) {
        place = QRectF(item->x(), item->y(), item->width(), item->height());
        item->deleteLater();
        item = nullptr;
        if (dragBorder && dragBorder->selected)
            dragBorder->setSelected(false);
    }
    if (!isLayout())
        createOnly();
    if (item && place.isValid()) {
        QQuickItem* target = dragBorder && dragBorder->attached == item ? static_cast<QQuickItem*>(dragBorder) : item;
        target->setX(place.x());
        target->setY(place.y());
        target->setWidth(place.width());
        target->setHeight(place.height());
    }
    checkItemParent();
    if (!id.isEmpty())
        emit updateQmlContext(id, item);
    isCreated = true;
    childrenSnapshot = children();
    if (dragBorder && !dragBorder->isVisible())
        dragBorder->setVisible(true);
}

void O_OQmlData::setTheParent(QObject* parent)
{
    setParent(parent);
    create();
}

void O_OQmlData::checkItemParent()
{
    if (!item)
        return;
    O_OQmlData* parentNode = parentData();
    if (!parent()) {
        if (item->parentItem())
            item->setParentItem(nullptr);
        if (dragBorder) {
            if (dragBorder->selected)
                dragBorder->setSelected(false);
            dragBorder->setVisible(false);
        }
        return;
    }
    // Children of a layout keep their items where they are.
    if (!parentNode || parentNode->isLayout() || !parentNode->item)
        return;
    if (item->parentItem() != parentNode->item)
        item->setParentItem(parentNode->item);
    if (dragBorder && !dragBorder->isVisible())
        dragBorder->setVisible(true);
}

void O_OQmlData::copyFrom(O_OQmlData* other)
{
    type = other->type;
    isCreated = false;
    imports = other->imports;
    typeName = other->typeName;
    id = other->id;
    // A duplicate keeps the whole description; without these it would lose
    // every property and function of the original.
    properties = other->properties;
    functions = other->functions;
    onProperty = other->onProperty;
    kept = other->kept;
    header = other->header;
    notes = other->notes;
    closing = other->closing;
    trailing = other->trailing;
    childrenSnapshot.clear();
    item = nullptr;
    setParent(nullptr);
}

void O_OQmlData::clear()
{
    type = -1;
    isCreated = false;
    imports.clear();
    typeName.clear();
    id.clear();
    childrenSnapshot.clear();
    dragBorder = nullptr;
    if (item) {
        item->deleteLater();
        item = nullptr;
    }
    spareTexts1.clear();
    spareTexts2.clear();
    properties.clear();
    functions.clear();
    onProperty.clear();
    kept.clear();
    header.clear();
    notes.clear();
    closing.clear();
    trailing.clear();
    for (O_OQmlData* connection : qAsConst(connections))
        connection->clear();
    connections.clear();
    setParent(nullptr);
}

void O_OQmlData::release()
{
    if (dragBorder)
        dragBorder->release();
    clear();
    emit released();
}

void O_OQmlData::toBeAnItem(const QString& value)
{
    imports.insert(QString::fromUtf8(Ui::getImport(Ui::Item)));
    typeName = QStringLiteral("Item");
    id = value;
}

void O_OQmlData::setLayout(int kind)
{
    if (kind == Ui::RowLayout || kind == Ui::ColumnLayout)
        imports = {QString::fromUtf8(Ui::getImport(Ui::Layout))};
    type = kind;
}

bool O_OQmlData::isLayout() const
{
    return type == Ui::RowLayout || type == Ui::ColumnLayout;
}

void O_OQmlData::setId(const QString& value)
{
    id = value;
}
