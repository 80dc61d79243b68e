/*
 * Joins a table view and an attribute panel, whichever comes first. Setting a view and giving a
 * panel both end in showPanel(), which waits until it has the two and then hands the panel to the
 * view and to the model property. Until a model is set, headerText() answers with fixed words.
 */
#include "O_OAttributeTable.h"

#include "O_OAttributeTableModel.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"

#include <QVariant>
#include <QtQuick/private/qquicktableview_p.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser.
static void initAttributeWindowResources()
{
    Q_INIT_RESOURCE(AttributeWindow);
}

void O_OAttributeTable::initResources()
{
    initAttributeWindowResources();
}

O_OAttributeTable::O_OAttributeTable(QObject* parent)
    : QObject(parent)
{
    // A direct call means that a panel already at hand is in the view before the setter returns.
    connect(this, &O_OAttributeTable::o_oAttributeTableViewChanged, this, &O_OAttributeTable::showPanel,
            Qt::DirectConnection);
}

QQuickTableView* O_OAttributeTable::get_o_oAttributeTableView() const
{
    return m_view;
}

O_OAttributeTableModel* O_OAttributeTable::get_model() const
{
    return m_model;
}

O_OAttributeTableModel* O_OAttributeTable::documentPanel()
{
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    return document ? document->attributeModel : nullptr;
}

QString O_OAttributeTable::headerText(int column) const
{
    if (m_model)
        return m_model->headerData(column, Qt::Horizontal).toString();
    const QString attribute = O_OAttributeTableModel::tr("Attribute");
    return column == 0 ? attribute : attribute + O_OAttributeTableModel::tr("Value");
}

void O_OAttributeTable::set_o_oAttributeTableView(QQuickTableView* view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit o_oAttributeTableViewChanged();
}

void O_OAttributeTable::set_model(O_OAttributeTableModel* model)
{
    if (m_model == model)
        return;
    m_model = model;
    emit modelChanged();
}

void O_OAttributeTable::setPanel(O_OAttributeTableModel* panel)
{
    // Kept even without a view, so that a view set later finds it. Null goes back to the
    // document's panel.
    m_given = panel;
    showPanel();
}

void O_OAttributeTable::showPanel()
{
    // The guarded pointer turns null when the given panel is destroyed; the next call then falls
    // back to the document's panel.
    O_OAttributeTableModel* panel = m_given ? m_given.data() : documentPanel();
    if (!m_view || !panel)
        return;
    m_view->setModel(QVariant::fromValue(panel));
    set_model(panel);
}
