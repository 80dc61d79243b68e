#include "CommandVersion.h"

#include "CommandVersionItem.h"
#include "O_OAttributeTableModel.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"

#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickframe_p.h>
#include <QtQuick/private/qquicktext_p.h>

CommandVersion::CommandVersion(QObject* parent)
    : QObject(parent)
    , m_model({QStringLiteral("<=(V5.0)"), QStringLiteral("V5.1~V5.3"), QStringLiteral(">=(V5.3)")})
{
}

void CommandVersion::set_root(QQuickFrame* value)
{
    if (m_root == value)
        return;
    m_root = value;
    if (m_root) {
        m_root->setSpacing(0);
        m_root->setLeftPadding(0);
        m_root->setRightPadding(0);
        m_root->setTopPadding(0);
        m_root->setBottomPadding(0);
        m_root->setVisible(false);
    }
    emit rootChanged();
}

void CommandVersion::set_model(const QStringList& value)
{
    if (m_model == value)
        return;
    m_model = value;
    emit modelChanged();
}

void CommandVersion::addItem(int index, CommandVersionItem* item)
{
    items.insert(index, item);
    if (!item)
        return;
    if (QQuickText* label = item->get_text())
        label->setText(m_model.value(index));
    QQuickButton* button = item->get_root();
    if (!button)
        return;
    if (index == 0)
        button->setChecked(true);
    connect(button, &QQuickAbstractButton::clicked, this, [this, index] { setVersion(index); });
}

void CommandVersion::setVersion(int index)
{
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    if (!document || !document->attributeModel || index < 0 || index >= m_model.size())
        return;
    document->attributeModel->setVersion(m_model.at(index));
}

void CommandVersion::connectCommandVersion()
{
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    if (!document || !document->attributeModel)
        return;
    O_OAttributeTableModel* panel = document->attributeModel;
    connect(panel, &O_OAttributeTableModel::attributeTypeChanged, this, [this, panel] {
        if (m_root)
            m_root->setVisible(!panel->get_isAttributeInit()
                               && panel->attributeType == O_OCommandTableModel::Counter);
    });
}
