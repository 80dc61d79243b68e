#include "MainPage.h"

#include "Application.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OUi.h"
#include "ProgramDocumentMessages.h"

#include <QQuickItem>

namespace {
// The PLC programming page: its controller builds it once; the program
// document's messages and title mark go to the application.
MainPage plcMainPage()
{
    MainPage page;
    page.slot = MainPage::Plc;
    page.build = [](QQuickItem* holder) -> QQuickItem* {
        O_OPLC* plc = O_OPLC::instance();
        plc->init();
        if (app)
            connectProgramDocument(plc->plcDevice, plc->taskMenu, app);
        QQuickItem* root = plc->rootItem;
        root->setParentItem(holder);
        root->setParent(holder);
        O_OUi::anchorsFill(root, holder);
        return root;
    };
    page.focusItem = [](QQuickItem*, QQuickItem* root) { return root; };
    page.saveOnClose = [] {
        if (O_OPLCDevice* document = O_OPLC::instance()->plcDevice)
            document->saveOnClose();
    };
    return page;
}
} // namespace

QList<MainPage>& MainPage::pages()
{
    // The Lua and WiFi pages append their entries here as they are written.
    static QList<MainPage> list{plcMainPage()};
    return list;
}
