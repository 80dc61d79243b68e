#pragma once

#include <QObject>
#include <QPointer>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

class QQuickComboBox;
class QQuickDialog;
class QQuickItem;
class QQuickText;
class QQuickTextField;

// Controller of the new task-file dialog ("qrc:/DialogAddFileTaskQml.qml"):
// each item handed over is configured once. The dialog takes the keys while
// it is open and gives them back, once closed, to the item that had them
// (a canvas whose shortcuts must act again), in every page that uses it.
class DialogAddFileTask : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickDialog* root READ get_root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickText* textFileTpye READ get_textFileTpye WRITE set_textFileTpye NOTIFY textFileTpyeChanged)
    Q_PROPERTY(QQuickComboBox* deviceComboBox READ get_deviceComboBox WRITE set_deviceComboBox
                       NOTIFY deviceComboBoxChanged)
    Q_PROPERTY(QQuickTextField* textField READ get_textField WRITE set_textField NOTIFY textFieldChanged)
    Q_PROPERTY(QQuickText* textAttention READ get_textAttention WRITE set_textAttention NOTIFY textAttentionChanged)
public:
    explicit DialogAddFileTask(QObject* parent = nullptr);

    QQuickDialog* get_root() const { return m_root; }
    QQuickText* get_textFileTpye() const { return m_textFileTpye; }
    QQuickComboBox* get_deviceComboBox() const { return m_deviceComboBox; }
    QQuickTextField* get_textField() const { return m_textField; }
    QQuickText* get_textAttention() const { return m_textAttention; }

    // The name the user entered was refused: the dialog opens again with
    // the entry kept and says why above the rule for names. The next
    // opening by the user shows the rule alone.
    void refuse(const QString& reason);
    // The dialog stands 10 in from the page's left edge; from the page's next
    // change of size on it is 20 narrower than the page, half as high, an
    // eighth of the page's height from its top.
    void followPage(QQuickItem* page);
    // The item that had the keys when the dialog opened, while it lives.
    QQuickItem* focusBefore() const { return m_focusBefore; }

signals:
    void rootChanged();
    void textFileTpyeChanged();
    void deviceComboBoxChanged();
    void textFieldChanged();
    void textAttentionChanged();

public slots:
    void set_root(QQuickDialog* value);
    void set_textFileTpye(QQuickText* value);
    void set_deviceComboBox(QQuickComboBox* value);
    void set_textField(QQuickTextField* value);
    void set_textAttention(QQuickText* value);

private:
    void noteFocusBefore();
    void giveFocusBack();

    QPointer<QQuickDialog> m_root;
    QPointer<QQuickItem> m_focusBefore;
    QPointer<QQuickText> m_textFileTpye;
    QPointer<QQuickComboBox> m_deviceComboBox;
    QPointer<QQuickTextField> m_textField;
    QPointer<QQuickText> m_textAttention;
    bool m_keepReason = false;
};
