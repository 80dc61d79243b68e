#pragma once
// The HC25 WiFi module's set-up over its serial port: pick and open the port,
// see the module's id, write the access point's name and password and press
// Set. The dialogue itself runs in WifiHC25Device on worker thread 0; this
// page, on the GUI thread, reaches it by queued calls with copies.

#include "UiMade.h"

#include <QQuickItem>
#include <QString>

class O_OGroupBox;
class O_OItemDelegateText;
class O_OItemDelegateTextFrame;
class O_OLayout;
class O_OLineEdit;
class O_OLineEdit2;
class O_OTextCenterAuto;
class O_OTextGroup;
class QQuickComboBox;
class QQuickRectangle;
class WifiHC25Device;

class WifiHC25Setting : public QQuickItem
{
    Q_OBJECT
public:
    static const QString portOwnerName;
    static const QString nameKey;
    static const QString passwordKey;

    // The port's state as the status box shows it.
    static QString closedText();
    static QString openText(const QString& port);

    explicit WifiHC25Setting(QQuickItem* parent = nullptr);
    // The device goes with the page, in its own thread: a later page
    // registers a device of its own.
    ~WifiHC25Setting() override;

    QString chosenPort;
    // The module's port as the device last said: Set asks for it first.
    bool portOpen = false;
    WifiHC25Device* device = nullptr;

    QQuickComboBox* portChooser = nullptr;
    O_OItemDelegateTextFrame* refreshButton = nullptr;
    O_OItemDelegateTextFrame* openButton = nullptr;
    O_OTextCenterAuto* statusText = nullptr;
    O_OLineEdit2* macField = nullptr;
    O_OLineEdit* nameField = nullptr;
    O_OLineEdit* passwordField = nullptr;
    O_OItemDelegateText* setButton = nullptr;
    O_OLayout* mainColumn = nullptr;
    QQuickRectangle* overlay = nullptr;
    O_OTextCenterAuto* overlayText = nullptr;
    O_OItemDelegateText* overlayOk = nullptr;
    // The form's labels, buttons and field texts at one size.
    O_OTextGroup* form = nullptr;

private:
    void registerDevice();
    void buildPortBox();
    void buildMacRow();
    void buildWifiBox();
    void buildOverlay();
    void loadFields();
    void watchFields();
    void watchDevice();
    void openPort();
    void showMessage(const QString& text);

    // The port chooser.
    UiMade made;
};
