/*
 * Sets up the image tool in a fixed order: the QML types are registered before the document is
 * loaded, because the engine resolves type names while loading.
 */
#include "ApplicationImage.h"

#include "ApplicationRootWindow.h"
#include "O_OApplicationImage.h"
#include "O_OComCreator.h"
#include "QmlRegisterType.h"
#include "QuickWindow.h"
#include "Tr.h"

#include <QtQml/qqml.h>

QString ApplicationImage::windowTitle()
{
    return Tr::instance()->mirKorvane + QStringLiteral(" - ") + tr("Image screen", "图片屏");
}

ApplicationImage::ApplicationImage(QObject* parent)
    : QObject(parent)
{
    O_OComCreator::instance()->getSerialPort();
    uiQmlRegisterType();
    // Once per process: a second window of the tool uses the same type.
    static const int registered
        = qmlRegisterType<O_OApplicationImage>("O_OApplicationImage", 1, 0, "O_OApplicationImage");
    Q_UNUSED(registered);
    window = new QuickWindow;
    page = loadRootDocument<O_OApplicationImage>(window, windowTitle(), QStringLiteral("qrc:/ApplicationImageQml.qml"));
}

ApplicationImage::~ApplicationImage()
{
    // The window is created without a parent, so nothing else named here would free it; the page
    // is not deleted separately.
    delete window;
}
