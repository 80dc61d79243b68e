#include "ApplicationFont.h"

#include "ApplicationRootWindow.h"
#include "O_OApplicationFont.h"
#include "O_OComCreator.h"
#include "QmlRegisterType.h"
#include "QuickWindow.h"
#include "Tr.h"

#include <QtQml/qqml.h>

ApplicationFont::ApplicationFont(QObject* parent)
    : QObject(parent)
{
    O_OComCreator::instance()->getSerialPort();
    uiQmlRegisterType();
    // Once per process: a second window of the tool uses the same type.
    static const int registered = qmlRegisterType<O_OApplicationFont>("O_OApplicationFont", 1, 0, "O_OApplicationFont");
    Q_UNUSED(registered);
    window = new QuickWindow;
    page = loadRootDocument<O_OApplicationFont>(
        window, Tr::instance()->mirKorvane, QStringLiteral("qrc:/main_ApplicationFont.qml"));
}

ApplicationFont::~ApplicationFont()
{
    delete window;
}
