#pragma once

#include <QMetaObject>
#include <QObject>

class O_OTextField;
class QQuickComboBox;
class QQuickDialog;
class QQuickItem;
class QQuickText;

// Controller of the older add-device dialog ("AddDialogQml.qml"): it labels
// the dialog's items and lets the field pages follow the type box. The
// dialog stores nothing; the live device centre uses its own dialog.
// GUI thread only.
class AddDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickDialog* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickText* deviceTpyeText MEMBER deviceTpyeText WRITE set_deviceTpyeText NOTIFY deviceTpyeTextChanged)
    Q_PROPERTY(QQuickComboBox* deviceTpyeComboBox MEMBER deviceTpyeComboBox WRITE set_deviceTpyeComboBox NOTIFY deviceTpyeComboBoxChanged)
    // A StackLayout; its class is private to the layouts plugin, so it is
    // held as an item and driven through its "currentIndex" property.
    Q_PROPERTY(QQuickItem* stackLayout MEMBER stackLayout WRITE set_stackLayout NOTIFY stackLayoutChanged)
    Q_PROPERTY(QQuickText* imeiText MEMBER imeiText WRITE set_imeiText NOTIFY imeiTextChanged)
    Q_PROPERTY(QQuickText* passwordText MEMBER passwordText WRITE set_passwordText NOTIFY passwordTextChanged)
    Q_PROPERTY(QQuickText* postscriptText MEMBER postscriptText WRITE set_postscriptText NOTIFY postscriptTextChanged)
    Q_PROPERTY(O_OTextField* imeiTextField MEMBER imeiTextField WRITE set_imeiTextField NOTIFY imeiTextFieldChanged)
    Q_PROPERTY(O_OTextField* passwordTextField MEMBER passwordTextField WRITE set_passwordTextField NOTIFY passwordTextFieldChanged)
    Q_PROPERTY(O_OTextField* postscriptTextField MEMBER postscriptTextField WRITE set_postscriptTextField NOTIFY postscriptTextFieldChanged)

public:
    explicit AddDialog(QObject* parent = nullptr);

    QQuickDialog* root = nullptr;
    QQuickText* deviceTpyeText = nullptr;
    QQuickComboBox* deviceTpyeComboBox = nullptr;
    QQuickItem* stackLayout = nullptr;
    QQuickText* imeiText = nullptr;
    QQuickText* passwordText = nullptr;
    QQuickText* postscriptText = nullptr;
    O_OTextField* imeiTextField = nullptr;
    O_OTextField* passwordTextField = nullptr;
    O_OTextField* postscriptTextField = nullptr;

public slots:
    void set_root(QQuickDialog* value);
    void set_deviceTpyeText(QQuickText* value);
    void set_deviceTpyeComboBox(QQuickComboBox* value);
    void set_stackLayout(QQuickItem* value);
    void set_imeiText(QQuickText* value);
    void set_passwordText(QQuickText* value);
    void set_postscriptText(QQuickText* value);
    void set_imeiTextField(O_OTextField* value);
    void set_passwordTextField(O_OTextField* value);
    void set_postscriptTextField(O_OTextField* value);

signals:
    void rootChanged();
    void deviceTpyeTextChanged();
    void deviceTpyeComboBoxChanged();
    void stackLayoutChanged();
    void imeiTextChanged();
    void passwordTextChanged();
    void postscriptTextChanged();
    void imeiTextFieldChanged();
    void passwordTextFieldChanged();
    void postscriptTextFieldChanged();

private:
    void coupleStack();

    QMetaObject::Connection stackCoupling;
    QMetaObject::Connection waitForComboBox;
};
