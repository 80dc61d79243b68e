#pragma once

#include <QObject>
#include <QtQml/qqml.h>

// The page designer writes "LayoutT.fillWidth:true;LayoutT.fillHeight:true;"
// into an element placed in a row or column layout (Ui::LayoutLaa). LayoutT
// is this attached type: it hands the two values on to the element's Layout
// attached object of Qt Quick Layouts, whose class has no header in Qt 5 and
// is reached through its meta-object. A page that uses it imports LayoutT 1.0.
class LayoutTAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool fillWidth READ fillWidth WRITE setFillWidth NOTIFY fillWidthChanged)
    Q_PROPERTY(bool fillHeight READ fillHeight WRITE setFillHeight NOTIFY fillHeightChanged)
public:
    explicit LayoutTAttached(QObject* item);

    bool fillWidth() const;
    void setFillWidth(bool value);
    bool fillHeight() const;
    void setFillHeight(bool value);

signals:
    void fillWidthChanged();
    void fillHeightChanged();

private:
    QObject* layoutAttached() const;
};

class LayoutT : public QObject
{
    Q_OBJECT
public:
    static LayoutTAttached* qmlAttachedProperties(QObject* object);
    // The import line of a page that uses the type.
    static const QString import;
};

QML_DECLARE_TYPEINFO(LayoutT, QML_HAS_ATTACHED_PROPERTIES)
