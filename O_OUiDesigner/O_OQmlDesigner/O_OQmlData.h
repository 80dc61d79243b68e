#pragma once

#include "O_OUiData.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class O_OQmlDragBorder;

// One object of a QML design: its description as texts (imports, type, id,
// properties, functions, Connections blocks), the item built from it and the
// selection frame that stands for the item on the canvas. The node tree is
// the QObject tree; a node keeps its item under its parent node's item.
class O_OQmlData : public O_OUiData
{
    Q_OBJECT
public:
    explicit O_OQmlData(QObject* parent = nullptr);

    QString combineQml() const;
    void createOnly();
    void create();
    void setTheParent(QObject* parent);
    void checkItemParent();
    // Copies the description: kind, imports, type, id, properties, functions
    // and what is carried without being shown.
    // The Connections nodes are the engine's to copy (they come from its pool).
    void copyFrom(O_OQmlData* other);
    void clear();
    void release();
    void toBeAnItem(const QString& id);
    void setLayout(int kind);
    bool isLayout() const;
    void setId(const QString& value);
    O_OQmlData* parentData() const;
    QList<O_OQmlData*> childDatas() const;

    QSet<QString> imports;
    QString typeName;
    QString id;
    QMap<QString, QString> spareTexts1;
    QMap<QString, QString> spareTexts2;
    QMap<QString, QStringList> properties;
    QMap<QString, QStringList> functions;
    QList<O_OQmlData*> connections;
    // What the designer carries without showing it: the property a value
    // source acts on ("Behavior on x"), the members kept as written
    // (declarations without a value, signals, enums, comments), the
    // pragmas and comments that stood around the object in the text it was
    // pasted from, the comments by the member they annotate ("id", a
    // property's key, "function " and a function's name), those after its
    // last member and the one after its "}".
    QString onProperty;
    QStringList kept;
    QStringList header;
    QMap<QString, QStringList> notes;
    QStringList closing;
    QString trailing;
    O_OQmlDragBorder* dragBorder = nullptr;
    QList<QObject*> childrenSnapshot;
    int treeRow = -1;
    int treeDepth = -1;

signals:
    void released();
    void updateQmlContext(QString id, QObject* item);
};
