#include "PageDesignerRoot.h"

#include "Application.h"
#include "O_OUi.h"
#include "Ui.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <cstdio>

QQuickWindow* startPageDesigner()
{
    Application::forRoot();
    QObject* created = Ui::instance()->create(QUrl(QStringLiteral("qrc:/PageDesignerQml.qml")));
    auto* page = qobject_cast<QQuickItem*>(created);
    if (!page) {
        delete created;
        std::fprintf(stderr, "pagedesigner: the page designer did not load\n");
        return nullptr;
    }
    auto* window = new QQuickWindow;
    window->setTitle(QStringLiteral("ui"));
    window->resize(1280, 720);
    page->setParent(window);
    O_OUi::setParentAnchorsFill(page, window->contentItem());
    window->show();
    return window;
}
