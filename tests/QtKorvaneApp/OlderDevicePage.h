#pragma once
// The older device-centre page ("O_OPageDevice.qml") on a data object, in a
// window of its own: the program's types and English texts, the store in the
// test's temporary documents folder, and the page shown at a given size.

#include "O_ODataAdmin.h"
#include "O_OMySql2.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "Tr.h"
#include "Ui.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

struct OlderDevicePage
{
    QQuickWindow window;
    std::unique_ptr<QObject> made;
    QQuickItem* page = nullptr;

    // Once per test, inside its temporary documents folder.
    static void prepare()
    {
        myQmlRegisterType();
        installTranslator(false);
        QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
        O_OMySql2::instance()->init();
        O_ODataAdmin::registerQmlTypes();
    }

    // The page on `admin`, exposed at `size`; false with the reason in
    // `error`, which the caller reports.
    bool show(O_ODataAdmin* admin, const QSize& size, QString* error)
    {
        QQmlEngine* engine = Ui::instance()->engine;
        engine->rootContext()->setContextProperty(QStringLiteral("dataAdmin"), admin);
        engine->rootContext()->setContextProperty(QStringLiteral("TR"), Tr::instance());
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/O_OPageDevice.qml")));
        made.reset(component.create());
        page = qobject_cast<QQuickItem*>(made.get());
        if (!page) {
            *error = component.errorString();
            return false;
        }
        window.resize(size);
        page->setParentItem(window.contentItem());
        page->setSize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            *error = QStringLiteral("the page's window was never exposed");
            return false;
        }
        return true;
    }
};
