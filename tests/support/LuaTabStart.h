#pragma once
// The program started as a user starts it and shown on its Lua tab: the
// start-up every test of the tab makes before it reaches the tab's pieces.

#include "Application.h"
#include "KTry.h"
#include "MainItem.h"
#include "MainPage.h"
#include "O_OAir724.h"
#include "O_OStackLayoutView.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "WaitLimit.h"

#include <QQuickWindow>
#include <QTest>

#include <functional>

namespace TestSupport {

// Fails the calling test (check QTest::currentTestFailed()) when the window
// is not shown or the tab does not build its editor, folder, tool bar and
// task switch. made runs as soon as the application exists, before its
// window is shown, so that a test hears the start-up's own lines.
inline void startOnLuaTab(QQuickWindow*& window, O_OAir724*& page,
                          const std::function<void()>& made = std::function<void()>())
{
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    new Application(nullptr);
    if (made)
        made();
    window = app->mainWindow;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    app->mainItem->stack->setCurrentIndex(MainPage::Lua);
    page = O_OAir724::instance();
    KTRY_VERIFY_WITH_TIMEOUT(page->codeEditorAll && page->folder && page->toolBar && page->switchTask,
                             hangLimitMs);
}

}
