/*
 * Builds the page from its QML first and the window only after that, so a page that fails to load
 * leaves no empty window behind.
 */
#include "PageDesignerRoot.h"

#include "Application.h"
#include "O_OMainWindow.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtQuick/private/qquickevents_p_p.h>

#include <cstdio>

QQuickWindow* startPageDesigner()
{
    Application::forRoot();
    QObject* created = Ui::instance()->create(QUrl(QStringLiteral("qrc:/PageDesignerQml.qml")));
    auto* page = qobject_cast<QQuickItem*>(created);
    if (!page) {
        // An object that is not a quick item ends up here too; for a null one the delete does
        // nothing.
        delete created;
        std::fprintf(stderr, "pagedesigner: the page designer did not load\n");
        return nullptr;
    }
    auto* window = new QQuickWindow;
    window->setTitle(Tr::instance()->pageDesigner);
    window->resize(1280, 720);
    // The window owns the page from here on and deletes it with itself.
    page->setParent(window);
    O_OUi::setParentAnchorsFill(page, window->contentItem());
    // The root's window is the program: closing it ends the program, the
    // message window beside it included.
    O_OMainWindow::endsProgram(window);
    window->show();
    return window;
}
