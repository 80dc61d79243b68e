/*
 * Declares the link between the tool bar's QML document and its C++ styling. The document writes
 * items through the properties, whose WRITE setters do the styling; reading goes straight to the
 * members.
 */
#pragma once

#include <QObject>

class QQuickImage;
class QQuickRectangle;
class QQuickRoundButton;
class QQuickText;
class QQuickToolBar;

// Controller of the device centre's tool bar ("ToolBarDeviceCenterQml.qml"):
// it styles the items the document hands it and opens the add-device dialog.
// GUI thread only.
class ToolBarDeviceCenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickToolBar* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* background MEMBER background WRITE set_background NOTIFY backgroundChanged)
    Q_PROPERTY(QQuickImage* imageLogo MEMBER imageLogo WRITE set_imageLogo NOTIFY imageLogoChanged)
    Q_PROPERTY(QQuickText* versionText MEMBER versionText WRITE set_versionText NOTIFY versionTextChanged)
    Q_PROPERTY(QQuickText* deviceText MEMBER deviceText WRITE set_deviceText NOTIFY deviceTextChanged)
    Q_PROPERTY(QQuickRoundButton* addButton MEMBER addButton WRITE set_addButton NOTIFY addButtonChanged)

public:
    // The text put in the version label; it is separate from the Tr word of the same name.
    static const QString version;

    explicit ToolBarDeviceCenter(QObject* parent = nullptr);

    // These pointers are null until the document assigns them. Assigning a member directly from
    // C++ would skip both the styling and the change signal, so use the setters.
    QQuickToolBar* root = nullptr;
    QQuickRectangle* background = nullptr;
    QQuickImage* imageLogo = nullptr;
    QQuickText* versionText = nullptr;
    QQuickText* deviceText = nullptr;
    QQuickRoundButton* addButton = nullptr;

    // Invokable so that QML can call it by name.
    Q_INVOKABLE void addButtonClicked();

public slots:
    void set_root(QQuickToolBar* value);
    void set_background(QQuickRectangle* value);
    void set_imageLogo(QQuickImage* value);
    void set_versionText(QQuickText* value);
    void set_deviceText(QQuickText* value);
    void set_addButton(QQuickRoundButton* value);

signals:
    void rootChanged();
    void backgroundChanged();
    void imageLogoChanged();
    void versionTextChanged();
    void deviceTextChanged();
    void addButtonChanged();
};
