#include "DialogAddFileTask.h"

#include "Tr.h"

#include <memory>

#include <QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>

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
            noteFocusBefore();
        });
        // Before a refused name opens the dialog again: that opening then
        // notes the same item.
        connect(m_root, &QQuickPopup::closed, this, &DialogAddFileTask::giveFocusBack);
    }
    emit rootChanged();
}

namespace {

// The item that has the window's keys, or would have them once the window
// is active again: another window of the program (the message window, with
// a refusal) may be in front while the dialog opens or closes.
QQuickItem* focusOf(QQuickWindow* window)
{
    if (QQuickItem* active = window->activeFocusItem())
        return active;
    return QQuickItemPrivate::get(window->contentItem())->subFocusItem;
}

} // namespace

void DialogAddFileTask::noteFocusBefore()
{
    QQuickWindow* window = m_root ? m_root->window() : nullptr;
    QQuickItem* focused = window ? focusOf(window) : nullptr;
    // The dialog's own field is no place to go back to.
    if (focused && m_root->popupItem()->isAncestorOf(focused))
        return;
    m_focusBefore = focused;
}

void DialogAddFileTask::giveFocusBack()
{
    QQuickWindow* window = m_root ? m_root->window() : nullptr;
    if (!window || !m_focusBefore || !m_focusBefore->isVisible())
        return;
    // Qt leaves the keys with the window's content (an application
    // window's content item) once a popup that had them closes. What an
    // answer to the dialog gave them to (a file it opened) keeps them.
    QQuickItem* focused = focusOf(window);
    const bool leftWithContent = !focused || focused == window->contentItem() || focused->isAncestorOf(m_focusBefore)
                                 || m_root->popupItem()->isAncestorOf(focused);
    if (!leftWithContent)
        return;
    m_focusBefore->forceActiveFocus(Qt::PopupFocusReason);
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
