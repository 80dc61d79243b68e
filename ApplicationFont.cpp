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
    page = loadRootDocument<O_OApplicationFont>(window, title(), QStringLiteral("qrc:/main_ApplicationFont.qml"));
}

QString ApplicationFont::title()
{
    // The program's name alone does not tell this window from the others
    // in a task bar.
    return Tr::instance()->mirKorvane + QStringLiteral(" - ") + tr("Font tool", "字体工具");
}

ApplicationFont::~ApplicationFont()
{
    delete window;
}
