/*
 * Renders a design node and everything below it as one string, so that a test can compare a whole
 * tree with a single expected text. The type name and the # are written for each node, while the
 * other parts appear only when they hold something: a bare Item reads Item#. Nothing is escaped,
 * so a value that contains a separator itself can make two different trees read alike.
 */
#pragma once

#include "O_OQmlData.h"

#include <QStringList>

// A node tree in one line, for comparing parsed and generated designs:
// Type[ on property]#id~[kept|...]{name=value|value;...}<head=line|line;...>[Connections...](children)
inline QString describe(const O_OQmlData* node)
{
    // A null node gives plain text, so a table row can expect a refused text by writing null as
    // its tree.
    if (!node)
        return QStringLiteral("null");
    QString text = node->typeName;
    if (!node->onProperty.isEmpty())
        text += QLatin1String(" on ") + node->onProperty;
    text += QLatin1Char('#') + node->id;
    if (!node->kept.isEmpty())
        text += QLatin1String("~[") + node->kept.join(QLatin1Char('|')) + QLatin1Char(']');
    QStringList properties;
    // Values are written as stored, with the blank after the colon: width: 100 reads width= 100.
    for (auto it = node->properties.cbegin(); it != node->properties.cend(); ++it)
        properties << it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('|'));
    if (!properties.isEmpty())
        text += QLatin1Char('{') + properties.join(QLatin1Char(';')) + QLatin1Char('}');
    QStringList functions;
    for (auto it = node->functions.cbegin(); it != node->functions.cend(); ++it)
        functions << it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('|'));
    if (!functions.isEmpty())
        text += QLatin1Char('<') + functions.join(QLatin1Char(';')) + QLatin1Char('>');
    QStringList connections;
    // Connections blocks hang on the node apart from its children, so they recurse on their own
    // and stand in square brackets before the round ones.
    for (const O_OQmlData* connection : node->connections)
        connections << describe(connection);
    if (!connections.isEmpty())
        text += QLatin1Char('[') + connections.join(QLatin1Char(',')) + QLatin1Char(']');
    QStringList children;
    for (const O_OQmlData* child : node->childDatas())
        children << describe(child);
    if (!children.isEmpty())
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    return text;
}
