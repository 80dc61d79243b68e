/*
 * Builds a window around a list view of O_OQmlSignalSlotItem rows and sizes its model from the
 * selected frame's node. The constructor makes the view and model, and qmlDataSelectedChanged then
 * changes only the row count, so no function text reaches the rows.
 */
#include "O_OQmlSignalSlot.h"

#include "O_OGlobal.h"
#include "O_OQmlData.h"
#include "O_OQmlDesignerRegister.h"
#include "O_OQmlDragBorder.h"
#include "O_OUi.h"
#include "QTableModel.h"
#include "Ui.h"

#include <QScreen>
#include <QtQuick/private/qquicklistview_p.h>

O_OQmlSignalSlot::O_OQmlSignalSlot(QWindow* parent)
    : QQuickWindow(parent)
{
    setTitle(QStringLiteral("信号连接"));
    // Half the screen's width and three quarters of its height: 1920 x 1080 gives 960 x 810.
    if (QScreen* shown = screen())
        resize(int(shown->size().width() * 0.5), int(shown->size().height() * 3 * 0.25));
    registerO_OQmlDesignerTypes();
    auto* view = qobject_cast<QQuickListView*>(Ui::instance()->create(Ui::ListView, QStringLiteral("O_OQmlSignalSlotItem")));
    listView = view;
    model = new QTableModel(0, 0);
    model->setRowCount(10);
    model->setColumnCount(1);
    // The model exists by now, so a selection change can set its row count even without a view.
    if (!view)
        return;
    view->setReuseItems(true);
    view->setSpacing(2);
    view->setModel(QVariant::fromValue(model));
    view->setParent(contentItem());
    O_OUi::setParentAnchorsFill(view, contentItem());
}

O_OQmlSignalSlot::~O_OQmlSignalSlot()
{
    // The view goes before the model it reads from.
    delete listView;
    listView = nullptr;
    delete model;
}

void O_OQmlSignalSlot::qmlDataSelectedChanged(O_OQmlDragBorder* dragBorder)
{
    O_ODEBUG << "=dragBorder->qmlData=1==" << dragBorder;
    // Without a frame or a node the list keeps its previous row count.
    if (!dragBorder)
        return;
    O_OQmlData* node = dragBorder->qmlData;
    O_ODEBUG << "=dragBorder->qmlData=2==" << node;
    if (!node)
        return;
    O_ODEBUG << "=dragBorder->qmlData=3==" << node->connections;
    // A node without a Connections block has no connections to list.
    if (node->connections.isEmpty()) {
        model->setRowCount(0);
        return;
    }
    O_ODEBUG << "=dragBorder->qmlData=4==" << node->connections.first()->functions;
    // Three functions in the first block give three rows; further blocks are not counted.
    model->setRowCount(node->connections.first()->functions.size());
}
