/*
 * Takes the dialog's items one by one through property setters and fills in their texts as they
 * arrive. Each setter ignores an unchanged pointer, stores the new one, does its set-up and only
 * then emits its change signal, so a slot run by the signal sees the finished state. The type box
 * and the page stack may arrive in either order; coupleStack joins them once both are there.
 */
#include "AddDialog.h"

#include "O_OTextField.h"
#include "Tr.h"

#include <QStringList>
#include <QVariant>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>

namespace {

void setPlaceholder(O_OTextField* field, const QString& text)
{
    if (field)
        field->setPlaceholderText(text);
}

void setText(QQuickText* item, const QString& text)
{
    if (item)
        item->setText(text);
}

} // namespace

AddDialog::AddDialog(QObject* parent)
    : QObject(parent)
{
}

void AddDialog::set_root(QQuickDialog* value)
{
    if (root == value)
        return;
    root = value;
    if (root) {
        root->setTitle(Tr::instance()->addDevice);
        root->setStandardButtons(QPlatformDialogHelper::StandardButtons(QPlatformDialogHelper::Ok)
                                 | QPlatformDialogHelper::Cancel);
    }
    emit rootChanged();
}

void AddDialog::set_deviceTpyeText(QQuickText* value)
{
    if (deviceTpyeText == value)
        return;
    deviceTpyeText = value;
    setText(deviceTpyeText, Tr::instance()->deviceType + QLatin1Char(':'));
    emit deviceTpyeTextChanged();
}

void AddDialog::set_deviceTpyeComboBox(QQuickComboBox* value)
{
    if (deviceTpyeComboBox == value)
        return;
    deviceTpyeComboBox = value;
    // The row order matters, because the row index is passed on unchanged as the stack's page
    // index: picking the second row gives 1 and shows the second page.
    if (deviceTpyeComboBox)
        deviceTpyeComboBox->setModel(QStringList{QStringLiteral("PLC-4G"), Tr::instance()->wifiDirect});
    emit deviceTpyeComboBoxChanged();
}

// Leaves no coupling when either side is null. The box is also the connection's context, so Qt
// drops the connection when the box is destroyed.
void AddDialog::coupleStack()
{
    // One coupling at a time: a combo box handed over again replaces it.
    disconnect(stackCoupling);
    if (!deviceTpyeComboBox || !stackLayout)
        return;
    QQuickComboBox* box = deviceTpyeComboBox;
    stackCoupling = connect(box, &QQuickComboBox::currentIndexChanged, box, [this, box] {
        // Reads the member at each change, so a layout assigned later is driven without a new
        // connection.
        if (stackLayout)
            stackLayout->setProperty("currentIndex", box->currentIndex());
    }, Qt::DirectConnection);
}

void AddDialog::set_stackLayout(QQuickItem* value)
{
    if (stackLayout == value)
        return;
    stackLayout = value;
    if (stackLayout && deviceTpyeComboBox) {
        coupleStack();
    } else if (stackLayout && !waitForComboBox) {
        // Made at most once: with two layouts set before any box, the second finds the connection
        // in place, and coupleStack still runs once per box change. It stays connected, so a later
        // box is coupled too.
        waitForComboBox = connect(this, &AddDialog::deviceTpyeComboBoxChanged, this, &AddDialog::coupleStack,
                                  Qt::DirectConnection);
    }
    emit stackLayoutChanged();
}

void AddDialog::set_imeiText(QQuickText* value)
{
    if (imeiText == value)
        return;
    imeiText = value;
    setText(imeiText, QStringLiteral("IMEI"));
    emit imeiTextChanged();
}

void AddDialog::set_passwordText(QQuickText* value)
{
    if (passwordText == value)
        return;
    passwordText = value;
    setText(passwordText, Tr::instance()->password);
    emit passwordTextChanged();
}

void AddDialog::set_postscriptText(QQuickText* value)
{
    if (postscriptText == value)
        return;
    postscriptText = value;
    setText(postscriptText, Tr::instance()->postscript);
    emit postscriptTextChanged();
}

void AddDialog::set_imeiTextField(O_OTextField* value)
{
    if (imeiTextField == value)
        return;
    imeiTextField = value;
    // Only a hint of the expected length; nothing here limits the input.
    setPlaceholder(imeiTextField, QStringLiteral("15") + Tr::instance()->digit);
    emit imeiTextFieldChanged();
}

void AddDialog::set_passwordTextField(O_OTextField* value)
{
    if (passwordTextField == value)
        return;
    passwordTextField = value;
    setPlaceholder(passwordTextField, Tr::instance()->noneDonotFillIn);
    emit passwordTextFieldChanged();
}

void AddDialog::set_postscriptTextField(O_OTextField* value)
{
    if (postscriptTextField == value)
        return;
    postscriptTextField = value;
    emit postscriptTextFieldChanged();
}
