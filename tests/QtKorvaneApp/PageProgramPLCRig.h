#pragma once

// The older PLC programming page as the legacyplc root makes it: the
// application object without its main window, the older data object, and
// the page in a 1280 x 720 window of its own; the parts the tests reach.
// Shared by the page's tests and its screen test.
#include "Application.h"
#include "KTry.h"
#include "O_ODataAdmin.h"
#include "O_OMySql2.h"
#include "O_OStackLayoutView.h"
#include "PageProgramPLC.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "StartUp.h"
#include "SwitchTask.h"
#include "SwitchTaskItem.h"
#include "WaitLimit.h"
#include "WindowRest.h"

#include <QFile>
#include <QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QTest>

#include <memory>

class PageProgramPLCRig
{
public:
    // The program's start-up before a root; call once, inside a temporary
    // home. The data object's numbering steps at start run at once.
    static void startUp()
    {
        myQmlRegisterType();
        installTranslator(false);
        QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
        O_OMySql2::instance()->init();
        O_ODataAdmin::startUpSteps = {0, 0, 0, 0};
    }

    // Starts the root; false, with the reason in `error`, when a part is
    // missing.
    bool start(QString* error)
    {
        const AppRoot* root = findAppRoot(QStringLiteral("legacyplc"));
        if (!root) {
            *error = QStringLiteral("no legacyplc root");
            return false;
        }
        made.reset(root->start({}));
        window = qobject_cast<QQuickWindow*>(made.get());
        view = window ? window->contentItem()->findChild<O_OStackLayoutView*>() : nullptr;
        page = view ? view->property("t_t").value<PageProgramPLC*>() : nullptr;
        switcher = page ? page->switchTask.data() : nullptr;
        if (!page || !switcher || !switcher->listView) {
            *error = QStringLiteral("the legacyplc root lacks its page or switcher");
            return false;
        }
        return QTest::qWaitForWindowExposed(window);
    }

    // The numbering of the open program; the switcher has a row per task
    // and the menu row once it has followed.
    void setNumbering(int numbering)
    {
        O_ODataAdmin::dataAdmin->set_taskType(numbering);
        KTRY_COMPARE(switcher->listView->count(), numbering);
        KTRY_COMPARE(switcher->items.size(), numbering);
    }

    // The programming area, which starts the table stack.
    void showProgramming()
    {
        page->plcStackLayout->setProperty("currentIndex", 1);
        KTRY_VERIFY(page->tableStackLayout->isVisible());
    }

    int tableIndex() const { return page->tableStackLayout->property("currentIndex").toInt(); }

    SwitchTaskItem* row(int index) const { return switcher->item(index); }

    // The list from its first row and holding still. A move of the current
    // row before (the last row chosen by a key) scrolls the list on the
    // animation clock: a row's place read while it scrolls is not where the
    // press lands once it has moved on.
    void listAtTop()
    {
        QQuickListView* list = switcher->listView;
        list->setCurrentIndex(0);
        list->positionViewAtBeginning();
        KTRY_VERIFY_WITH_TIMEOUT(list->isAtYBeginning() && !list->isMoving(), TestSupport::hangLimitMs);
        QVERIFY(TestSupport::waitForRest(window, TestSupport::hangLimitMs));
    }

    // A point of row `index` in the window, `x` in the list's coordinates.
    QPoint rowPoint(int index, qreal x) const
    {
        QQuickItem* button = row(index)->root;
        const QPointF inList = button->mapToItem(switcher->listView, QPointF(0, button->height() / 2));
        return switcher->listView->mapToScene(QPointF(x, inList.y())).toPoint();
    }

    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
    O_OStackLayoutView* view = nullptr;
    PageProgramPLC* page = nullptr;
    SwitchTask* switcher = nullptr;
};
