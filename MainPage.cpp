#include "MainPage.h"

#include "Application.h"
#include "Folder.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OItemDelegateText.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OStackLayoutView.h"
#include "O_OUi.h"
#include "PageHeader.h"
#include "PagePointDevice.h"
#include "ProgramDocumentMessages.h"
#include "TaskTableMessages.h"

#include <QQuickItem>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

namespace {
// The kind the entries of the device-selection page read: 1 the PLC tab.
constexpr int plcPointPageKind = 1;

// The parts of the PLC page that live beside the application: the file list's
// controller and the device-selection page.
void placePlcApplicationParts(O_OPLC* plc)
{
    // The loader has run already, or runs once the QML factory is free.
    auto takeFolder = [plc] {
        if (plc->folderPage && !plc->folder)
            plc->folder = plc->folderPage->findChild<Folder*>();
    };
    takeFolder();
    QObject::connect(plc, &O_OPLC::pageLoaded, plc, takeFolder);
    auto* pointPage = new PagePointDevice(plc->stackView);
    plc->pointDevicePage = pointPage;
    // Its entries point the PLC document, not the Lua tab's module; without
    // its kind they only move their ticks and a controller picked in the
    // list would never reach the program document.
    if (pointPage->listView)
        pointPage->listView->setProperty("deviceTpye", plcPointPageKind);
    plc->stackView->anchorsFill(pointPage, false);
    // The return button of its header leaves the page.
    O_OItemDelegateText* back = pointPage->pageHeader ? pointPage->pageHeader->back : nullptr;
    if (auto* button = back ? qobject_cast<QQuickAbstractButton*>(back->background) : nullptr)
        QObject::connect(button, &QQuickAbstractButton::clicked, plc->stackView, &O_OStackLayoutView::pop);
}

// The PLC programming page: its controller builds it once; the program
// document's messages and title mark go to the application.
MainPage plcMainPage()
{
    MainPage page;
    page.slot = MainPage::Plc;
    page.build = [](QQuickItem* holder) -> QQuickItem* {
        O_OPLC* plc = O_OPLC::instance();
        const bool first = !plc->plcDevice;
        plc->init();
        if (first)
            placePlcApplicationParts(plc);
        if (app) {
            connectProgramDocument(plc->plcDevice, plc->taskMenu, app);
            connectTaskTableMessages(plc->tableHost, app);
            connectAttributeMessages(plc->attributeModel, app);
        }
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

// The Air724 Lua workspace: its controller builds it once, when the tab is
// first shown (its tool bar, editors and dialogs would cost start-up about
// a third of a second); the open scripts are written when the window closes.
MainPage luaMainPage()
{
    MainPage page;
    page.slot = MainPage::Lua;
    page.buildOnFirstShowing = true;
    page.build = [](QQuickItem* holder) -> QQuickItem* {
        O_OAir724* air = O_OAir724::instance();
        air->init();
        QQuickItem* root = air->pageRoot;
        root->setParentItem(holder);
        root->setParent(holder);
        O_OUi::anchorsFill(root, holder);
        return root;
    };
    page.focusItem = [](QQuickItem*, QQuickItem*) { return O_OAir724::instance()->pageRoot; };
    page.saveOnClose = [] {
        // What cannot reach its own file goes to a copy beside it, said.
        if (O_OAir724CodeEditorAll* files = O_OAir724::instance()->codeEditorAll)
            files->saveOnClose();
    };
    return page;
}
} // namespace

QList<MainPage>& MainPage::pages()
{
    // The WiFi page appends its entry at start-up.
    static QList<MainPage> list{plcMainPage(), luaMainPage()};
    return list;
}
