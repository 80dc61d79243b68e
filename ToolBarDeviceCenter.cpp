/*
 * Prepares the device tool bar's items as the QML document assigns them: each setter ignores an
 * unchanged pointer, stores the new one, styles it if it is not null, and then signals the change.
 * The items can arrive in any order, because no setter relies on another. A click on the add
 * button is passed on to the dialog owned by the device page.
 */
#include "ToolBarDeviceCenter.h"

#include "Application.h"
#include "O_OUi.h"
#include "PageDevice.h"
#include "Tr.h"

#include <QColor>
#include <QSize>
#include <QUrl>
#include <QtQuick/private/qquickimage_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickicon_p.h>
#include <QtQuickTemplates2/private/qquickroundbutton_p.h>
#include <QtQuickTemplates2/private/qquicktoolbar_p.h>

const QString ToolBarDeviceCenter::version = QStringLiteral("V6.2.3");

namespace {

// The logo is decoded at the size it is shown, not at its full 388 x 389.
void fitSourceSize(QQuickImage* image)
{
    // The cast cuts fractions off: a width of 48.9 asks for 48 pixels.
    image->setSourceSize(QSize(int(image->width()), int(image->height())));
}

} // namespace

ToolBarDeviceCenter::ToolBarDeviceCenter(QObject* parent)
    : QObject(parent)
{
}

void ToolBarDeviceCenter::addButtonClicked()
{
    // The page or its dialog may not exist yet; the click then does nothing.
    if (app && app->pageDevice && app->pageDevice->dialog)
        app->pageDevice->dialog->open();
}

void ToolBarDeviceCenter::set_root(QQuickToolBar* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void ToolBarDeviceCenter::set_background(QQuickRectangle* value)
{
    if (background == value)
        return;
    background = value;
    if (background) {
        // Anchoring needs a parent; without one only the colour is set.
        if (background->parentItem())
            O_OUi::anchorsFill(background, background->parentItem());
        background->setColor(QColor(Qt::white));
    }
    emit backgroundChanged();
}

void ToolBarDeviceCenter::set_imageLogo(QQuickImage* value)
{
    if (imageLogo == value)
        return;
    imageLogo = value;
    if (imageLogo) {
        imageLogo->setSource(QUrl(QStringLiteral("qrc:/QtKorvane/QtKorvane/onlyLogo.png")));
        fitSourceSize(imageLogo);
        // The handlers capture this local pointer, so each stays with its own image even if the
        // member later changes. With the image as context they end when it is destroyed.
        QQuickImage* image = imageLogo;
        connect(image, &QQuickItem::widthChanged, image, [image] { fitSourceSize(image); }, Qt::DirectConnection);
        connect(image, &QQuickItem::heightChanged, image, [image] { fitSourceSize(image); }, Qt::DirectConnection);
    }
    emit imageLogoChanged();
}

void ToolBarDeviceCenter::set_versionText(QQuickText* value)
{
    if (versionText == value)
        return;
    versionText = value;
    if (versionText)
        versionText->setText(version);
    emit versionTextChanged();
}

void ToolBarDeviceCenter::set_deviceText(QQuickText* value)
{
    if (deviceText == value)
        return;
    deviceText = value;
    if (deviceText)
        deviceText->setText(Tr::instance()->deviceCenter);
    emit deviceTextChanged();
}

void ToolBarDeviceCenter::set_addButton(QQuickRoundButton* value)
{
    if (addButton == value)
        return;
    addButton = value;
    if (addButton) {
        // icon() returns a value, so changes to it reach the button only through setIcon().
        QQuickIcon icon = addButton->icon();
        icon.setColor(QColor(Qt::black));
        icon.setSource(QUrl(QStringLiteral("qrc:/QtKorvane/QtKorvane/add.png")));
        addButton->setIcon(icon);
    }
    emit addButtonChanged();
}
