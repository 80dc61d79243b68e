#pragma once

#include "O_OLvgl.h"
#include "O_OLvglData.h"
#include "O_OLvglDragBorder.h"

#include <QQuickItem>
#include <QStringList>

// A node tree in one line, for comparing read designs:
// Kind#id{x=..,y=..}(children by kind in a fixed order)
inline QString describe(const O_OLvglData* node)
{
    if (!node)
        return QStringLiteral("null");
    QString text = O_OLvgl::enumStrUiType(node->type) + QLatin1Char('#') + node->id;
    static const char* const keys[] = {"", "x", "y", "z", "w", "h", "color"};
    QStringList properties;
    for (int number = O_OLvglData::X; number <= O_OLvglData::Color; ++number) {
        if (node->properties.contains(number))
            properties << QStringLiteral("%1=%2").arg(QLatin1String(keys[number])).arg(node->properties.value(number).toInt());
    }
    if (!properties.isEmpty())
        text += QLatin1Char('{') + properties.join(QLatin1Char(',')) + QLatin1Char('}');
    QStringList children;
    for (int kind = O_OLvgl::Root; kind <= O_OLvgl::LED; ++kind) {
        if (!node->children.contains(kind))
            continue;
        QStringList list;
        for (const O_OLvglData* child : node->children.value(kind))
            list << describe(child);
        children << O_OLvgl::enumStrUiType(kind) + QLatin1Char('[') + list.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (!children.isEmpty())
        text += QLatin1Char('(') + children.join(QLatin1Char(';')) + QLatin1Char(')');
    return text;
}

// A created widget of `kind` on `page` at the given geometry, placed through
// its frame as a user's drag places it (the item follows the frame).
inline O_OLvglData* addWidget(O_OLvglData* page, int kind, const QString& id, const QRectF& geometry)
{
    O_OLvglData* node = O_OLvglData::getLvglData();
    node->type = kind;
    node->id = id;
    node->create(page);
    QQuickItem* handle = node->dragBorder ? static_cast<QQuickItem*>(node->dragBorder) : node->item;
    handle->setPosition(geometry.topLeft());
    handle->setSize(geometry.size());
    return node;
}
