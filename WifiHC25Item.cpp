/*
 * Builds a form that shows a WiFi module's MAC, offers the networks it reports and sends back a
 * chosen name and password. The constructor lays out the widgets, connects them to the client and
 * only then asks for the network list, whose answer arrives in fillFromPage. A pick from the
 * chooser is copied into the name field, and OK sends what the two fields hold. The client's
 * success or error signal ends in showResult, which lays a panel over the form until it is
 * dismissed.
 */
#include "WifiHC25Item.h"

#include "Application.h"
#include "La.h"
#include "O_OColor.h"
#include "O_OGlobal.h"
#include "O_OGroupBox.h"
#include "O_OItemDelegateText.h"
#include "O_OLayout.h"
#include "O_OLineEdit.h"
#include "O_OLineEdit2.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextGroup.h"
#include "O_OTextRightAuto.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"
#include "WifiHC25.h"

#include <QStringList>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

namespace {

constexpr int wifiItemRowSpacing = 6;

O_OTextRightAuto* wifiItemLabel(const QString& text, O_OTextGroup* form)
{
    auto* label = new O_OTextRightAuto(nullptr);
    label->setText(text);
    form->add(label);
    return label;
}

// With a null form the button's text keeps its own size, as the overlay's OK button does.
O_OItemDelegateText* wifiItemButton(const QString& text, O_OTextGroup* form)
{
    auto* button = new O_OItemDelegateText(nullptr);
    button->text->setText(text);
    if (form)
        form->add(button->text);
    return button;
}

// A labelled row: the label takes a third, the field the rest.
O_OLayout* wifiItemRow(O_OLayout* column, const QString& label, QQuickItem* field, O_OTextGroup* form)
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = wifiItemRowSpacing;
    row->push_back(wifiItemLabel(label, form), La(La::WidthPart, 3.0), La(La::Fill));
    row->push_back(field, La(La::Fill), La(La::Fill));
    column->push_back(row, La(La::Fill), La(La::Fill));
    return row;
}

// The click comes from the item's background, not from the item: if the background is no button,
// nothing is connected and only a debug line tells. The connection ends with context, so context
// must not outlive what action captures.
void wifiItemOnClick(O_OItemDelegateText* button, QObject* context, const std::function<void()>& action)
{
    if (auto* delegate = qobject_cast<QQuickAbstractButton*>(button->background))
        QObject::connect(delegate, &QQuickAbstractButton::clicked, context, action);
    else
        O_ODEBUG << "button without delegate:" << button->text->text();
}

} // namespace

// client and form are children of this item and are made before the body runs, because the build
// methods add their texts to form and connect buttons that call client.
WifiHC25Item::WifiHC25Item(QQuickItem* parent)
    : QQuickItem(parent)
    , client(new WifiHC25(this))
    , form(new O_OTextGroup(this))
{
    mainColumn = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    O_OUi::anchorsFill(mainColumn, this);
    buildMacRow(mainColumn);
    buildGroupBox(mainColumn);
    buildOverlay();
    // Labels, buttons and the fields' texts are read as one form: one size.
    connect(form, &O_OTextGroup::pixelSizeChanged, this, [this](int pixelSize) {
        macField->setLargestPixelSize(pixelSize);
        nameField->setLargestPixelSize(pixelSize);
        passwordField->setLargestPixelSize(pixelSize);
        // The chooser may not have been created. Its font is copied out, changed and set back,
        // since font() returns a value.
        if (chooser) {
            QFont font = chooser->font();
            font.setPixelSize(pixelSize);
            chooser->setFont(font);
        }
    });

    connect(client, &WifiHC25::receiveAPList, this, &WifiHC25Item::fillFromPage);
    connect(client, &WifiHC25::setStationSuccess, this,
            [this] { showResult(Tr::instance()->joined(Tr::instance()->set, Tr::instance()->success)); });
    connect(client, &WifiHC25::setStationError, this,
            [this] { showResult(Tr::instance()->joined(Tr::instance()->set, Tr::instance()->fail)); });
    connect(client, &WifiHC25::message, this, [](const QString& text) {
        O_ODEBUG << text;
        if (app)
            app->popUpMessage(0, text);
    });
    // This must stay last: the answer fills macField, chooser and nameField, and it is heard only
    // through the connections made above.
    client->getAPList();
}

void WifiHC25Item::buildMacRow(O_OLayout* column)
{
    const Tr* tr = Tr::instance();
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    macField = new O_OLineEdit2(nullptr);
    macField->setReadOnly(true);
    row->push_back(wifiItemLabel(tr->joined(tr->joined(QStringLiteral("WiFi"), tr->module), QStringLiteral("MAC:")), form),
                   La(La::WidthPart, 3.0), La(La::Fill));
    row->push_back(macField, La(La::Fill), La(La::Fill));
    column->push_back(row, La(La::Fill), La(La::HeightPart, 5.0));
}

void WifiHC25Item::buildGroupBox(O_OLayout* column)
{
    const Tr* tr = Tr::instance();
    // A new colour each time the panel is built.
    groupBox = new O_OGroupBox(O_OColor::randomColor(), 1, La(La::Fill));
    groupBox->title->setText(tr->joined(QStringLiteral("WiFi"), tr->set));
    column->push_back(groupBox, La(La::Fill), La(La::Fill));

    auto* content = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsFill(content, groupBox->content);

    nameField = new O_OLineEdit(nullptr);
    wifiItemRow(content, tr->wifiName + QLatin1Char(':'), nameField, form);

    auto* inner = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    // Creation can fail; the form then works without the list, since the name can still be typed.
    chooser = qobject_cast<QQuickComboBox*>(made.keep(Ui::instance()->create(Ui::ComboBox)));
    if (chooser) {
        inner->push_back(chooser, La(La::Fill), La(La::Fill));
        // activated reports a pick by the user, not a change made in code, so replacing the model
        // in fillFromPage does not overwrite the name field.
        connect(chooser, &QQuickComboBox::activated, this, [this] { nameField->setText(chooser->currentText()); });
    } else {
        O_ODEBUG << "network chooser not created";
    }
    refreshButton = wifiItemButton(tr->refresh, form);
    inner->push_back(refreshButton, La(La::WidthPart, 5.0), La(La::Fill));
    wifiItemRow(content, tr->wifiList + QLatin1Char(':'), inner, form);

    passwordField = new O_OLineEdit(nullptr);
    wifiItemRow(content, tr->wifiPassword + QLatin1Char(':'), passwordField, form);

    auto* buttons = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    buttons->spacing = wifiItemRowSpacing;
    cancelButton = wifiItemButton(tr->cancel, form);
    okButton = wifiItemButton(tr->ok, form);
    buttons->push_back(cancelButton, La(La::Fill), La(La::Fill));
    buttons->push_back(okButton, La(La::Fill), La(La::Fill));
    content->push_back(buttons, La(La::Fill), La(La::Fill));

    wifiItemOnClick(refreshButton, this, [this] { client->getAPList(); });
    // The texts are read at the click, so a name typed by hand counts as much as one picked from
    // the list.
    wifiItemOnClick(okButton, this, [this] { client->setStation(nameField->text(), passwordField->text()); });
    wifiItemOnClick(cancelButton, this, [this] { emit cancel(); });
}

// The panel is a sibling of mainColumn with z 1, so it is drawn above the form while both are
// visible. It starts hidden; showResult shows it and its OK button hides it again.
void WifiHC25Item::buildOverlay()
{
    overlay = new QQuickRectangle(this);
    overlay->setParent(this);
    overlay->setZ(1);
    overlay->setVisible(false);
    O_OUi::anchorsFill(overlay, this);

    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, overlay);
    O_OUi::anchorsFill(column, overlay);
    overlayText = new O_OTextCenterAuto(nullptr);
    column->push_back(overlayText, La(La::Fill), La(La::Fill));
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->push_back(new QQuickItem, La(La::Fill), La(La::Fill));
    overlayOk = wifiItemButton(Tr::instance()->ok, nullptr);
    row->push_back(overlayOk, La(La::Fill), La(La::Fill));
    column->push_back(row, La(La::Fill), La(La::HeightPart, 6.0));
    wifiItemOnClick(overlayOk, overlay, [this] { overlay->setVisible(false); });
}

void WifiHC25Item::showResult(const QString& text)
{
    overlayText->setText(text);
    overlay->setVisible(true);
}

void WifiHC25Item::fillFromPage(const QString& mac, const QString& name, const QList<QString>& list)
{
    macField->setText(mac);
    // The list is wrapped as a QStringList, a type that a combo box takes as a model of plain
    // strings.
    if (chooser)
        chooser->setModel(QVariant(QStringList(list)));
    nameField->setText(name);
}

MainPage WifiHC25Item::mainPage()
{
    MainPage page;
    page.slot = MainPage::Wifi;
    page.buildOnFirstShowing = true;
    // The item is made without a parent and then attached to holder, which gives it its size by
    // anchors.
    page.build = [](QQuickItem* holder) -> QQuickItem* {
        auto* item = new WifiHC25Item(nullptr);
        O_OUi::setParentAnchorsFill(item, holder);
        return item;
    };
    return page;
}
