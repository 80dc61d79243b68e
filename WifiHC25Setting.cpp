/*
 * Builds the page that opens a serial port to the WiFi module and writes a network name and
 * password through it. The page stays on the GUI thread while its WifiHC25Device is moved to the
 * serial port creator's thread, so calls go there as queued lambdas holding copies and answers
 * return as signals. Each edit of a field is stored in the database and sent to the device at
 * once, so Set only has to queue set(). Open is only a request too: portOpen and the status text
 * change when the device reports its connection.
 */
#include "WifiHC25Setting.h"

#include "La.h"
#include "O_OColor.h"
#include "O_OGlobal.h"
#include "O_OGroupBox.h"
#include "O_OItemDelegateText.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OLineEdit.h"
#include "O_OLineEdit2.h"
#include "O_OMySql2.h"
#include "O_OSerialPortCreator.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextGroup.h"
#include "O_OTextRightAuto.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"
#include "WifiHC25Device.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

#include <functional>

namespace {

constexpr int wifiSettingRowSpacing = 6;

// Single quotes are doubled so that a key stays one SQL string literal: it's becomes it''s. A key
// with no row gives a default, empty value.
QString wifiSettingStored(const QString& key)
{
    const QString quoted = QString(key).replace(QLatin1Char('\''), QStringLiteral("''"));
    return O_OMySql2::getTableKeyValue(QStringLiteral(" where Key = '") + quoted + QLatin1Char('\''))
        .value(key);
}

// Hooks action to the button drawn as the item's background; without one the item does not react
// and a debug line is all that tells. context bounds the connection's life, so it has to be an
// object that dies no later than what action uses.
void wifiSettingOnClick(O_OItemDelegateText* button, QObject* context, const std::function<void()>& action)
{
    if (auto* delegate = qobject_cast<QQuickAbstractButton*>(button->background))
        QObject::connect(delegate, &QQuickAbstractButton::clicked, context, action);
    else
        O_ODEBUG << "button without delegate:" << button->text->text();
}

O_OLayout* wifiSettingFieldRow(O_OLayout* column, const QString& label, QQuickItem* field, O_OTextGroup* form)
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = wifiSettingRowSpacing;
    auto* text = new O_OTextRightAuto(nullptr);
    text->setText(label);
    form->add(text);
    row->push_back(text, La(La::WidthPart, 3.0), La(La::Fill));
    row->push_back(field, La(La::Fill), La(La::Fill));
    column->push_back(row, La(La::Fill), La(La::Fill));
    return row;
}

} // namespace

// The creator is given the port settings, the device and the port to open under this one name, so
// registerDevice and openPort must use the same value.
const QString WifiHC25Setting::portOwnerName = QStringLiteral("WifiHC25");
// Database keys shared by loadFields and watchFields; with a changed key, values stored under the
// old one are no longer found.
const QString WifiHC25Setting::nameKey = QStringLiteral("Wifi名称");
const QString WifiHC25Setting::passwordKey = QStringLiteral("Wifi密码");

// The second argument of tr is Qt's disambiguation text, part of the key for finding a
// translation; without a translation the first argument is shown.
QString WifiHC25Setting::closedText()
{
    return tr("The serial port is not open yet", "串口还没打开");
}

QString WifiHC25Setting::openText(const QString& port)
{
    return tr("Serial port open: %1", "串口已打开:%1").arg(port);
}

WifiHC25Setting::WifiHC25Setting(QQuickItem* parent)
    : QQuickItem(parent)
    , form(new O_OTextGroup(this))
{
    // No parent: Qt refuses to move an object that has one to another thread.
    device = new WifiHC25Device(nullptr);
    device->moveToThread(O_OSerialPortCreator::i()->thread());
    // The handlers use statusText and macField, which do not exist yet. This works because the
    // device lives in another thread: its signals are queued and handled only after the
    // constructor has returned to the event loop.
    watchDevice();
    registerDevice();

    mainColumn = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    O_OUi::anchorsFill(mainColumn, this);
    buildPortBox();
    buildMacRow();
    buildWifiBox();
    buildOverlay();
    // Labels, buttons and the fields' texts are read as one form: one size.
    connect(form, &O_OTextGroup::pixelSizeChanged, this, [this](int pixelSize) {
        macField->setLargestPixelSize(pixelSize);
        nameField->setLargestPixelSize(pixelSize);
        passwordField->setLargestPixelSize(pixelSize);
        if (portChooser) {
            QFont font = portChooser->font();
            font.setPixelSize(pixelSize);
            portChooser->setFont(font);
        }
    });
    // Load before watch: the other way round, filling the fields would fire textChanged and write
    // the stored values back.
    loadFields();
    watchFields();
}

WifiHC25Setting::~WifiHC25Setting()
{
    // The creator forgets the device when it is destroyed; both live in the
    // worker thread, so the deletion is posted there.
    device->deleteLater();
}

void WifiHC25Setting::registerDevice()
{
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    // The port list crosses threads; listening first, so the first scan is heard.
    qRegisterMetaType<QList<QString>>("QList<QString>");
    connect(creator, &O_OSerialPortCreator::discoverSerialPort, this, [this](const QList<QString>& coms) {
        // An empty scan leaves the earlier choice in place, while the chooser's list is emptied.
        if (!coms.isEmpty())
            chosenPort = coms.first();
        if (portChooser)
            portChooser->setModel(QVariant(QStringList(coms)));
    });
    WifiHC25Device* dv = device;
    const QString owner = portOwnerName;
    QMetaObject::invokeMethod(
        creator,
        [creator, dv, owner] {
            // 115200 baud, 8 data bits, no parity and 1 stop bit, set before the device is added
            // and the search begins.
            creator->setSerialPortB(owner, QStringLiteral("115200"), QStringLiteral("8"), QStringLiteral("N"),
                                    QStringLiteral("1"));
            creator->addDeviceB(owner, dv);
            creator->startSearch();
        },
        Qt::QueuedConnection);
}

void WifiHC25Setting::watchDevice()
{
    connect(device, &O_ODevice::connected, this, [this](bool isConnected) {
        portOpen = isConnected;
        statusText->setText(isConnected ? openText(chosenPort) : closedText());
    });
    connect(device, &WifiHC25Device::macChanged, this,
            [this](const QString& mac) { macField->setText(QStringLiteral("wifi") + mac); });
    connect(device, &WifiHC25Device::message, this, &WifiHC25Setting::showMessage);
}

void WifiHC25Setting::buildPortBox()
{
    const Tr* tr = Tr::instance();
    auto* box = new O_OGroupBox(O_OColor::randomColor(), 1, La(La::Fill));
    box->title->setText(tr->joined(tr->serialPort, tr->set));
    mainColumn->push_back(box, La(La::Fill), La(La::HeightPart, 5.0));

    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = wifiSettingRowSpacing;
    O_OUi::setParentAnchorsFill(row, box->content);

    auto* chooserRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    // If no combo box is made, the port found first by a scan can still be opened, because
    // chosenPort is also filled there.
    portChooser = qobject_cast<QQuickComboBox*>(made.keep(Ui::instance()->create(Ui::ComboBox)));
    if (portChooser) {
        chooserRow->push_back(portChooser, La(La::Fill), La(La::Fill));
        connect(portChooser, &QQuickComboBox::activated, this,
                [this] { chosenPort = portChooser->currentText(); });
    } else {
        O_ODEBUG << "port chooser not created";
    }
    refreshButton = new O_OItemDelegateTextFrame(nullptr);
    refreshButton->text->setText(tr->refresh);
    form->add(refreshButton->text);
    chooserRow->push_back(refreshButton, La(La::WidthPart, 5.0), La(La::Fill));
    row->push_back(chooserRow, La(La::WidthPart, 2.0), La(La::Fill));

    openButton = new O_OItemDelegateTextFrame(nullptr);
    openButton->text->setText(tr->open);
    form->add(openButton->text);
    row->push_back(openButton, La(La::Fill), La(La::Fill));
    statusText = new O_OTextCenterAuto(nullptr);
    statusText->setText(closedText());
    row->push_back(statusText, La(La::Fill), La(La::Fill));

    wifiSettingOnClick(openButton, this, [this] { openPort(); });
    // A port plugged in after the page opened shows up without waiting for
    // the next scan.
    wifiSettingOnClick(refreshButton, this, [] {
        O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
        QMetaObject::invokeMethod(creator, [creator] { creator->startSearch(); }, Qt::QueuedConnection);
    });
}

void WifiHC25Setting::buildMacRow()
{
    const Tr* tr = Tr::instance();
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    auto* label = new O_OTextCenterAuto(nullptr);
    label->setText(tr->joined(tr->device, tr->code) + QLatin1Char(':'));
    form->add(label);
    macField = new O_OLineEdit2(nullptr);
    row->push_back(label, La(La::WidthPart, 3.0), La(La::Fill));
    row->push_back(macField, La(La::Fill), La(La::Fill));
    mainColumn->push_back(row, La(La::Fill), La(La::HeightPart, 5.0));
}

void WifiHC25Setting::buildWifiBox()
{
    const Tr* tr = Tr::instance();
    auto* box = new O_OGroupBox(O_OColor::randomColor(), 1, La(La::Fill));
    box->title->setText(tr->joined(QStringLiteral("WiFi"), tr->set));
    mainColumn->push_back(box, La(La::Fill), La(La::Fill));

    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsFill(column, box->content);
    nameField = new O_OLineEdit(nullptr);
    wifiSettingFieldRow(column, tr->wifiName + QLatin1Char(':'), nameField, form);
    passwordField = new O_OLineEdit(nullptr);
    wifiSettingFieldRow(column, tr->wifiPassword + QLatin1Char(':'), passwordField, form);

    auto* buttons = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    buttons->spacing = wifiSettingRowSpacing;
    buttons->push_back(new QQuickItem, La(La::Fill), La(La::Fill));
    setButton = new O_OItemDelegateText(nullptr);
    setButton->text->setText(tr->set);
    form->add(setButton->text);
    buttons->push_back(setButton, La(La::Fill), La(La::Fill));
    column->push_back(buttons, La(La::Fill), La(La::Fill));

    wifiSettingOnClick(setButton, this, [this] {
        // Before Open the commands would go nowhere and nothing would answer.
        if (!portOpen) {
            showMessage(closedText());
            return;
        }
        // No field values are passed: watchFields has already queued each edit to the same device,
        // and queued calls from one thread to one receiver run in the order they were posted, so
        // set() finds the latest name and password.
        WifiHC25Device* dv = device;
        QMetaObject::invokeMethod(dv, [dv] { dv->set(); }, Qt::QueuedConnection);
    });
}

// The overlay hangs on the page and not on mainColumn, or hiding the column would hide the message
// too. It is set invisible before visibleChanged is connected, so building it does not switch the
// column.
void WifiHC25Setting::buildOverlay()
{
    overlay = new QQuickRectangle(this);
    overlay->setParent(this);
    overlay->setZ(1);
    overlay->setVisible(false);
    O_OUi::anchorsFill(overlay, this);
    // The controls are hidden while a message is shown.
    connect(overlay, &QQuickItem::visibleChanged, this, [this] { mainColumn->setVisible(!overlay->isVisible()); });

    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, overlay);
    O_OUi::anchorsFill(column, overlay);
    overlayText = new O_OTextCenterAuto(nullptr);
    column->push_back(overlayText, La(La::Fill), La(La::Fill));
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->push_back(new QQuickItem, La(La::Fill), La(La::Fill));
    overlayOk = new O_OItemDelegateText(nullptr);
    overlayOk->text->setText(Tr::instance()->ok);
    row->push_back(overlayOk, La(La::Fill), La(La::Fill));
    column->push_back(row, La(La::Fill), La(La::HeightPart, 6.0));
    wifiSettingOnClick(overlayOk, overlay, [this] { overlay->setVisible(false); });
}

// The device gets its first values here, since the edit handlers are not connected yet. The texts
// go over as UTF-8, so the length in bytes can exceed the number of characters: two common Chinese
// characters make six bytes.
void WifiHC25Setting::loadFields()
{
    nameField->setText(wifiSettingStored(nameKey));
    passwordField->setText(wifiSettingStored(passwordKey));
    WifiHC25Device* dv = device;
    const QByteArray name = nameField->text().toUtf8();
    const QByteArray password = passwordField->text().toUtf8();
    QMetaObject::invokeMethod(
        dv,
        [dv, name, password] {
            dv->setWifiName(name);
            dv->setWifiPassword(password);
        },
        Qt::QueuedConnection);
}

// textChanged fires on each keystroke, so the stored value and the device's copy follow the typing
// with no separate save step.
void WifiHC25Setting::watchFields()
{
    connect(nameField, &QQuickTextInput::textChanged, this, [this] {
        const QString text = nameField->text();
        O_OMySql2::saveTableKeyValue(nameKey, text);
        WifiHC25Device* dv = device;
        const QByteArray name = text.toUtf8();
        QMetaObject::invokeMethod(dv, [dv, name] { dv->setWifiName(name); }, Qt::QueuedConnection);
    });
    connect(passwordField, &QQuickTextInput::textChanged, this, [this] {
        const QString text = passwordField->text();
        O_OMySql2::saveTableKeyValue(passwordKey, text);
        WifiHC25Device* dv = device;
        const QByteArray password = text.toUtf8();
        QMetaObject::invokeMethod(dv, [dv, password] { dv->setWifiPassword(password); }, Qt::QueuedConnection);
    });
}

// chosenPort is copied here because the lambda runs later in the creator's thread, when the page
// may have another choice or be gone.
void WifiHC25Setting::openPort()
{
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    const QString com = chosenPort;
    const QString owner = portOwnerName;
    QMetaObject::invokeMethod(
        creator,
        [creator, com, owner] {
            creator->switchSerialPortFlag(com, owner, 1);
            creator->startSearch();
        },
        Qt::QueuedConnection);
}

// The text is set first, so the panel does not appear with the previous message. Making it visible
// also hides the controls, through the connection in buildOverlay; a second message while it is
// open just replaces the text.
void WifiHC25Setting::showMessage(const QString& text)
{
    overlayText->setText(text);
    overlay->setVisible(true);
}
