#include "PageProgramPLCRoot.h"

#include "Application.h"
#include "O_ODataAdmin.h"
#include "O_OMainWindow.h"
#include "O_OUi.h"
#include "TaskTableMessages.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/QQmlComponent>
#include <QtQuick/private/qquickevents_p_p.h>

#include <cstdio>

QQuickWindow* startPageProgramPLC()
{
    QQmlComponent component(Ui::instance()->engine, QUrl(QStringLiteral("qrc:/PageProgramPLCQml.qml")));
    QObject* created = component.create();
    auto* page = qobject_cast<QQuickItem*>(created);
    if (!page) {
        delete created;
        std::fprintf(stderr, "legacyplc: the older PLC page did not load: %s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    auto* window = new QQuickWindow;
    window->setTitle(QStringLiteral("PLC"));
    window->resize(1280, 720);
    page->setParent(window);
    O_OUi::setParentAnchorsFill(page, window->contentItem());
    // What the data object says of the program file (a refused file, a
    // copy kept) goes to the message window.
    if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin) {
        QObject::connect(admin, &O_ODataAdmin::programMessage, window, [](const QString& text) {
            if (app)
                app->popUpMessage(0, text);
        });
        // What the tables refuse (a row past the limit, a paste) is said too.
        connectTaskTableMessages(admin->tableHost, app);
    }
    // The root's window is the program: closing it ends the program, the
    // message window beside it included.
    O_OMainWindow::endsProgram(window);
    window->show();
    return window;
}
