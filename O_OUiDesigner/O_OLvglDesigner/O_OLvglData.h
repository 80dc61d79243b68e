#pragma once

#include "O_OUiData.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVariant>

#include <cmath>

class O_OLvglDragBorder;

// Makes the designer's pictures (the blue button) reachable as resources;
// idempotent. The library is static: nothing else would pull them in.
void initLvglDesignerPictures();

// A coordinate as the designer stores and exchanges it: truncated toward
// zero, then kept to its low 16 bits read as a signed number.
inline short lvglShort(double value)
{
    return short(qint64(std::trunc(value)));
}

// One node of an LVGL design: a page or a widget with its kind, id, geometry
// properties and children grouped by kind; once created, the Qt Quick item
// that shows it on the canvas and its selection frame. Nodes are recycled
// through one process-wide pool. GUI thread only.
class O_OLvglData : public O_OUiData
{
    Q_OBJECT
public:
    // Property numbers; the design file's keys in `propertyKey`.
    enum Property { X = 1, Y = 2, Z = 3, Width = 4, Height = 5, Color = 6 };

    explicit O_OLvglData(QObject* parent = nullptr);

    static O_OLvglData* getLvglData();
    static void release(O_OLvglData* node);
    static void releaseRecursive(O_OLvglData* node);
    static int poolSize();
    static bool isPooled(const O_OLvglData* node);

    void clear();
    void clearRecursive();
    void copyFrom(O_OLvglData* other);
    void create(O_OLvglData* parent);
    void createOnly(O_OLvglData* parent);
    void increase();
    void decrease();
    void setLvglProperty(int number, const QVariant& value);
    QString getClassName() const;
    QString getClassId() const;
    // Every child, the kinds in the hash's order and each kind's list in order.
    QList<O_OLvglData*> childDatas() const;
    // True when `node` stands in one of this node's child lists.
    bool hasChild(const O_OLvglData* node) const;
    // Takes every entry of `node` out of every child list.
    void removeChild(const O_OLvglData* node);

    QJsonObject toJsonObj() const;
    QByteArray toJson() const;
    QJsonArray toJsonRoot() const;
    QString toLua() const;
    static QByteArray toJsonPage(const QList<O_OLvglData*>& nodes);
    static QList<O_OLvglData*> fromJsonArray(int kind, const QJsonArray& array);
    static O_OLvglData* fromJsonPage(const QJsonObject& object);
    // Null for text that is not JSON; a Root node for an array of pages, a
    // Page node for an object.
    static O_OLvglData* fromJson(const QByteArray& text);

    QHash<int, QVariant> properties;
    O_OLvglDragBorder* dragBorder = nullptr;
    QHash<int, QList<O_OLvglData*>> children;
    QString id;
    int holders = 0;

private:
    void makeItem(O_OLvglData* parent);
    void bindFrame();
    QJsonObject widgetObject() const;
    static O_OLvglData* fromJsonWidget(int kind, const QJsonValue& value);
};
