// The QML text side of the engine: a text read by the designer's QML reader
// becomes a subtree of pool nodes, and a subtree is written back as its whole
// document.
#include "O_OQmlEngine.h"

#include "O_OGlobal.h"
#include "O_OQmlData.h"
#include "O_OQmlText.h"

#include <QQuickItem>

namespace {

void collectImports(O_OQmlData* node, QStringList* imports)
{
    for (const QString& line : qAsConst(node->imports)) {
        if (!imports->contains(line))
            imports->append(line);
    }
    for (O_OQmlData* connection : qAsConst(node->connections))
        collectImports(connection, imports);
    for (O_OQmlData* child : node->childDatas())
        collectImports(child, imports);
}

// The comments that stood around a nested object's text stay with it, just
// before its head; its pragmas are written only where it is the root.
QStringList commentsAround(O_OQmlData* node)
{
    QStringList comments;
    for (const QString& line : qAsConst(node->header)) {
        if (!O_OQmlText::isPragma(line))
            comments.append(line);
    }
    return comments;
}

O_OQmlNodeText textOf(O_OQmlData* node, bool nested)
{
    O_OQmlNodeText text;
    text.typeName = node->typeName;
    text.onProperty = node->onProperty;
    text.id = node->id;
    if (nested)
        text.comments = commentsAround(node);
    text.kept = node->kept;
    text.properties = node->properties;
    text.functions = node->functions;
    text.notes = node->notes;
    text.closing = node->closing;
    text.trailing = node->trailing;
    // Where the node has an item, the item's place is the design's.
    if (QQuickItem* item = node->item) {
        static const QStringList geometry{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                          QStringLiteral("height")};
        for (auto it = text.properties.begin(); it != text.properties.end();) {
            if (geometry.contains(it.key().trimmed()))
                it = text.properties.erase(it);
            else
                ++it;
        }
        const double values[4] = {item->x(), item->y(), item->width(), item->height()};
        for (int i = 0; i < 4; ++i)
            text.geometry.append({geometry.at(i), QString::number(values[i], 'g', 10)});
    }
    for (O_OQmlData* connection : qAsConst(node->connections))
        text.connections.append(textOf(connection, true));
    for (O_OQmlData* child : node->childDatas()) {
        // A layout node makes no item: its children stand in its parent.
        if (child->isLayout()) {
            for (O_OQmlData* grandChild : child->childDatas())
                text.children.append(textOf(grandChild, true));
            continue;
        }
        text.children.append(textOf(child, true));
    }
    return text;
}

} // namespace

O_OQmlData* O_OQmlEngine::nodeFromText(const O_OQmlNodeText& text, const QStringList& imports)
{
    O_OQmlData* node = getQmlData();
    node->typeName = text.typeName;
    node->id = text.id;
    node->onProperty = text.onProperty;
    node->kept = text.kept;
    node->properties = text.properties;
    node->functions = text.functions;
    node->header = text.comments;
    node->notes = text.notes;
    node->closing = text.closing;
    node->trailing = text.trailing;
    for (const QString& import : imports)
        node->imports.insert(import);
    for (const O_OQmlNodeText& connection : text.connections)
        node->connections.append(nodeFromText(connection, imports));
    // Attached now, created once the whole text is read: a node made before
    // its text is complete gets no item.
    for (const O_OQmlNodeText& child : text.children)
        nodeFromText(child, imports)->setParent(node);
    return node;
}

O_OQmlData* O_OQmlEngine::fromQml(const QString& text)
{
    O_OQmlDocumentText document;
    QString error;
    if (!O_OQmlText::parse(text, &document, &error)) {
        emit message(error);
        return nullptr;
    }
    // Nothing is created here: the paste creates the tree once the ids are
    // settled, so no id is published twice.
    O_OQmlData* root = nodeFromText(document.root, document.imports);
    root->header = document.header + document.root.comments + document.trailer;
    return root;
}

QString O_OQmlEngine::nestedToQml(O_OQmlData* node)
{
    if (!node)
        return QString();
    O_OQmlDocumentText document;
    collectImports(node, &document.imports);
    document.header = node->header;
    document.root = textOf(node, false);
    return O_OQmlText::write(document);
}

QString O_OQmlEngine::toQml(O_OQmlData* node)
{
    return nestedToQml(node);
}
