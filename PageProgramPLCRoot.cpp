#include "PageProgramPLCRoot.h"

#include "O_OUi.h"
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
    // The root's window is the program: closing it ends the program, the
    // message window beside it included.
    QObject::connect(window, &QQuickWindow::closing, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window->show();
    return window;
}
