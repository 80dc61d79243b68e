#pragma once
// The content of the main window's "Wifi" tab: reads an HC25 module's
// configuration page and writes the network the module is to join. Built in
// code; GUI thread only.

#include "MainPage.h"
#include "UiMade.h"

#include <QQuickItem>

class O_OGroupBox;
class O_OItemDelegateText;
class O_OLayout;
class O_OLineEdit;
class O_OLineEdit2;
class O_OTextCenterAuto;
class O_OTextGroup;
class QQuickComboBox;
class QQuickRectangle;
class WifiHC25;

class WifiHC25Item : public QQuickItem
{
    Q_OBJECT
public:
    explicit WifiHC25Item(QQuickItem* parent = nullptr);

    // The main window's entry for the tab: the panel is built on the tab's
    // first showing, since it talks to the module as soon as it exists.
    static MainPage mainPage();

    WifiHC25* client = nullptr;
    O_OLineEdit2* macField = nullptr;
    O_OLineEdit* nameField = nullptr;
    O_OLineEdit* passwordField = nullptr;
    QQuickComboBox* chooser = nullptr;
    O_OItemDelegateText* refreshButton = nullptr;
    O_OItemDelegateText* cancelButton = nullptr;
    O_OItemDelegateText* okButton = nullptr;
    O_OGroupBox* groupBox = nullptr;
    QQuickRectangle* overlay = nullptr;
    O_OTextCenterAuto* overlayText = nullptr;
    O_OItemDelegateText* overlayOk = nullptr;
    // The form's labels, buttons and field texts at one size.
    O_OTextGroup* form = nullptr;

signals:
    void cancel();

private:
    void buildMacRow(O_OLayout* column);
    void buildGroupBox(O_OLayout* column);
    void buildOverlay();
    void showResult(const QString& text);
    void fillFromPage(const QString& mac, const QString& name, const QList<QString>& list);

    O_OLayout* mainColumn = nullptr;
    // The network chooser.
    UiMade made;
};
