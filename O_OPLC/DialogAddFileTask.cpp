#include "DialogAddFileTask.h"

#include "Tr.h"

#include <memory>

#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickdialogbuttonbox_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

DialogAddFileTask::DialogAddFileTask(QObject* parent)
    : QObject(parent)
{
}

void DialogAddFileTask::set_root(QQuickDialog* value)
{
    if (m_root == value)
        return;
    m_root = value;
    if (m_root) {
        m_root->setTitle(Tr::instance()->addTask);
        m_root->setStandardButtons(QPlatformDialogHelper::StandardButtons(QPlatformDialogHelper::Ok | QPlatformDialogHelper::Cancel));
        connect(m_root, &QQuickPopup::aboutToShow, this, [this] {
            // A refused name comes back to be corrected; any other opening
            // is a new file, and a name left from the last one would be
            // typed onto.
            if (!m_keepReason) {
                if (m_textAttention)
                    m_textAttention->setText(Tr::instance()->fileNameNotContains_);
                if (m_textField)
                    m_textField->clear();
            }
            m_keepReason = false;
        });
    }
    emit rootChanged();
}

void DialogAddFileTask::set_textFileTpye(QQuickText* value)
{
    if (m_textFileTpye == value)
        return;
    m_textFileTpye = value;
    if (m_textFileTpye)
        m_textFileTpye->setText(Tr::instance()->joined(Tr::instance()->file, Tr::instance()->type) + QLatin1Char(':'));
    emit textFileTpyeChanged();
}

void DialogAddFileTask::set_deviceComboBox(QQuickComboBox* value)
{
    if (m_deviceComboBox == value)
        return;
    m_deviceComboBox = value;
    if (m_deviceComboBox) {
        const QString task = Tr::instance()->task;
        m_deviceComboBox->setModel(QStringList{task + QStringLiteral("65"), task + QStringLiteral("21")});
    }
    emit deviceComboBoxChanged();
}

void DialogAddFileTask::set_textField(QQuickTextField* value)
{
    if (m_textField == value)
        return;
    m_textField = value;
    if (m_textField) {
        m_textField->setPlaceholderText(Tr::instance()->pleaseEnterTheTasksName);
        m_textField->setSelectByMouse(true);
        m_textField->setAutoScroll(true);
        m_textField->setWrapMode(QQuickTextInput::WrapAnywhere);
    }
    emit textFieldChanged();
}

void DialogAddFileTask::set_textAttention(QQuickText* value)
{
    if (m_textAttention == value)
        return;
    m_textAttention = value;
    if (m_textAttention)
        m_textAttention->setText(Tr::instance()->fileNameNotContains_);
    emit textAttentionChanged();
}

void DialogAddFileTask::refuse(const QString& reason)
{
    const QString rule = Tr::instance()->fileNameNotContains_;
    if (m_textAttention)
        m_textAttention->setText(reason == rule ? rule : reason + QLatin1Char('\n') + rule);
    if (!m_root)
        return;
    m_keepReason = true;
    // Ok closes the dialog before the name is checked: it opens again once
    // it is closed, with the field as the user left it.
    QQuickDialog* dialog = m_root;
    if (!dialog->isVisible()) {
        dialog->open();
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(dialog, &QQuickPopup::closed, dialog, [dialog, once] {
        QObject::disconnect(*once);
        dialog->open();
    });
}

void DialogAddFileTask::followPage(QQuickItem* page)
{
    QQuickDialog* dialog = m_root;
    if (!dialog || !page)
        return;
    // As wide as the page: a strip of the page beside the dialog read as
    // part of it.
    dialog->setX(0);
    dialog->setWidth(page->width());
    connect(page, &QQuickItem::widthChanged, dialog, [page, dialog] { dialog->setWidth(page->width()); });
    connect(page, &QQuickItem::heightChanged, dialog, [page, dialog] {
        dialog->setY(page->height() * 0.125);
        dialog->setHeight(page->height() * 0.5);
    });
}
