#pragma once

#include "O_OAttributeTable.h"
#include "O_OAttributeTableModel.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "O_OTaskTableModel.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqml.h>
#include <QTest>

// The PLC page's program document with its panel, and the panel's QML
// document in a window of its own.
class AttributeViewRig
{
public:
    AttributeViewRig()
    {
        O_OPLC::instance()->init();
        O_OAttributeTable::initResources();
        static const bool registered = [] {
            qmlRegisterType<O_OAttributeTable>("O_OAttributeTable", 1, 0, "O_OAttributeTable");
            return true;
        }();
        Q_UNUSED(registered)
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(420, 360);
        view.setSource(QUrl(QStringLiteral("qrc:/AttributeWindow/O_OAttributeTableQml.qml")));
    }

    O_OAttributeTableModel* panel() const { return O_OPLC::instance()->plcDevice->attributeModel; }
    O_OTaskTableModel* table(int task) const { return O_OPLC::instance()->tableAll->tables.value(task); }

    // The visible item of that name (both cells of a row carry the names);
    // the table's cells are items of its content, not QObject children.
    QQuickItem* visibleItem(const QString& name) const
    {
        // From the window's content: open lists stand in its overlay.
        return findVisible(view.contentItem(), name);
    }

    static QQuickItem* findVisible(QQuickItem* item, const QString& name)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findVisible(child, name))
                return found;
        }
        return nullptr;
    }

    QPoint centreOf(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    QQuickView view;
};
