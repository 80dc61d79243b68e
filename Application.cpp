#include "Application.h"

#include "Kv.h"
#include "MainItem.h"
#include "ModalPressEnd.h"
#include "O_OCenterWindow.h"
#include "O_OComCreator.h"
#include "O_ODeviceCreator.h"
#include "O_ODialog.h"
#include "O_OFirmwareUpdate.h"
#include "O_OGlobal.h"
#include "O_OMqtt2Creator.h"
#include "O_OMySql2.h"
#include "O_OSerialPortCreator.h"
#include "O_OSerialPortCreatorQml.h"
#include "O_OStackLayoutView.h"
#include "O_OTcpCreator.h"
#include "O_OUi.h"
#include "O_ODevicePLC.h"
#include "PageControlMonitor.h"
#include "PageDevice.h"
#include "SwitchControl.h"
#include "QtMyFile.h"
#include "QuickWindow.h"
#include "StartUp.h"
#include "Tr.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtQml/QQmlEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QQuickTextDocument>
#include <QTextDocument>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include <algorithm>

Application* app = nullptr;

namespace {

constexpr int mainWidth = 1280;
constexpr int mainHeight = 720;

// The document's text area, wherever the flickable put it.
QQuickTextArea* findTextArea(QQuickItem* root)
{
    if (auto* area = root->findChild<QQuickTextArea*>())
        return area;
    QList<QQuickItem*> pending = root->childItems();
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (auto* area = qobject_cast<QQuickTextArea*>(item))
            return area;
        pending += item->childItems();
    }
    return nullptr;
}

} // namespace

int Application::bottomLineLimit = 5000;

Application::Application(QObject* parent)
    : Application(Shell::MainWindow, parent)
{
}

Application::Application(Shell shell, QObject* parent)
    : QObject(parent)
{
    app = this;
    // Every root's presses end when one of the program's modal windows
    // takes the release.
    ModalPressEnd::install();
    setFileDialogs();
    publishToQml();
    connectMessages();
    if (shell == Shell::MessagesOnly) {
        createBottomWindow();
        return;
    }
    createMainItem();
    // The device pages are made after the main window is up, so the first
    // frame does not wait for every device's document.
    QTimer::singleShot(listDelayMs, Kv::instance(), &Kv::openFile);
}

Application* Application::forRoot()
{
    if (!app)
        new Application(Shell::MessagesOnly, nullptr);
    return app;
}

// Never runs in the program, which keeps its application object; the windows
// it made are not its children and stay.
Application::~Application()
{
    if (app == this)
        app = nullptr;
}

void Application::setFileDialogs()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty())
        folder = QtMyFile::instance()->genericSaveDir;
    const struct {
        QFileDialog* dialog;
        const char* filter;
    } dialogs[] = {
        {&programFileDialog, "Text files (*.txt)"},
        {&pageFileDialog, "Qml files (*.qml)"},
        {&scriptFileDialog, "Header files (*.h)"},
    };
    for (const auto& entry : dialogs) {
        entry.dialog->setDirectory(folder);
        entry.dialog->setNameFilter(QString::fromLatin1(entry.filter));
        entry.dialog->setViewMode(QFileDialog::List);
    }
}

void Application::publishToQml()
{
    Ui* ui = Ui::instance();
    // The QR decoder's types are registered from C++; the system's qmldir for
    // them names a library that is no QML plugin and fails the import, so the
    // program's own qmldir, without a plugin, is found first.
    ui->engine->addImportPath(QStringLiteral("qrc:/imports"));
    ui->setContextProperty(QStringLiteral("KV"), Kv::instance());
    ui->setContextProperty(QStringLiteral("TR"), Tr::instance());
    ui->setContextProperty(QStringLiteral("SP"), O_OSerialPortCreatorQml::instance());
    ui->setContextProperty(QStringLiteral("DV"), O_ODeviceCreator::instance());
    ui->setContextProperty(QStringLiteral("MQTT"), O_OMqtt2Creator::instance());
    ui->setContextProperty(QStringLiteral("TCP"), O_OTcpCreator::instance());
    ui->setContextProperty(QStringLiteral("SQL"), O_OMySql2::instance());
}

void Application::connectMessages()
{
    // Every channel that carries a failure the user must see ends in the
    // bottom window: a failed listen, a broker that cannot be reached, a
    // folder or settings file that cannot be written are never silent.
    // The creators in worker thread 0 arrive queued.
    connect(O_OSerialPortCreator::i(), &O_OComCreatorBase::message, this, &Application::autoBottom);
    // The older stack's port manager lives here, in the GUI thread.
    connect(O_OComCreator::instance(), &O_OComCreator::message, this, &Application::autoBottom);
    connect(O_ODeviceCreator::instance(), &O_ODeviceCreator::message, this, &Application::autoBottom);
    connect(O_ODeviceCreator::instance(), &O_ODeviceCreator::note, this, &Application::autoBottom);
    connect(O_OTcpCreator::instance(), &O_OComCreatorBase::message, this, &Application::autoBottom);
    connect(O_OMqtt2Creator::instance(), &O_OComCreatorBase::message, this, &Application::autoBottom);
    connect(QtMyFile::instance(), &QtMyFile::message, this, &Application::autoBottom);
    connect(O_OMySql2::instance(), &O_OMySql2::message, this, &Application::autoBottom);
}

QString Application::logLine(const QTime& time, const QString& message)
{
    return QLatin1Char('[') + time.toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char(']')
           + QStringLiteral("    ") + message;
}

void Application::popUpMessage(int type, const QString& message)
{
    // Stamped where it is shown, in the order the lines reach the GUI
    // thread: a worker's line stamped at once came after lines the GUI
    // thread stamped later (an upload's closing line under its tasks').
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, type, message] { popUpMessage(type, message); },
                                  Qt::QueuedConnection);
        return;
    }
    switch (type) {
    case 0:
        emit popUpMsgBottom(logLine(QTime::currentTime(), message));
        break;
    case 1:
        emit addMsgBottom(logLine(QTime::currentTime(), message));
        break;
    case 2:
        emit popUpMsgCenter(message);
        break;
    default:
        break;
    }
}

void Application::autoBottom(const QString& message)
{
    popUpMessage(messageMode.load(), message);
}

void Application::createMainItem()
{
    mainWindow = new QQuickWindow;
    mainWindow->resize(mainWidth, mainHeight);
    mainWindow->setTitle(QStringLiteral("PLC编程软件"));

    mainItem = new MainItem(mainWindow->contentItem());
    O_OUi::anchorsFill(mainItem, mainWindow->contentItem());
    createDeviceCentre();
    mainItem->buildPages();

    connect(mainWindow, &QWindow::activeChanged, this, &Application::focusCurrentPage);
    mainWindow->show();
    connect(mainWindow, &QQuickWindow::closing, this, &Application::closeMainWindow);
    QtMyFile* files = QtMyFile::instance();
    connect(files, &QtMyFile::absoluteFileNameChanged, files, [this] { showFileName(); },
            Qt::DirectConnection);

    // Placed from the main window's geometry, so after it is shown.
    createBottomWindow();

    // In front of the main window and centred on it.
    centerDialog = new O_ODialog(mainWindow);
    O_OFirmwareUpdate::setCenterDialog(centerDialog);
    if (O_OCenterWindow* centre = centerDialog->centerWindow) {
        // Each question's handler runs at most once: closing the dialog in
        // any way drops the handlers connected for it.
        connect(centerDialog, &QQuickWindow::closing, centre,
                [this, centre] { disconnect(centre, &O_OCenterWindow::clicked, this, nullptr); });
    }
}

void Application::createDeviceCentre()
{
    QObject* created = Ui::instance()->create(QUrl(QStringLiteral("qrc:/PageDeviceQml.qml")));
    O_ODEBUG << "创建设备中心=" << created;
    auto* item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        delete created;
        return;
    }
    O_ODEBUG << "创建设备中心2=" << item;
    deviceCentreItem = item;
    O_OUi::setParentAnchorsFill(item, mainItem->deviceListHolder);
    item->setParent(mainItem->deviceListHolder);
    pageDevice = item->findChild<PageDevice*>();
}

void Application::focusCurrentPage()
{
    if (!mainWindow->isActive() || !mainItem)
        return;
    const int index = mainItem->stack->currentIndex;
    QQuickItem* item = index == 0 ? deviceCentreItem : mainItem->focusItem(index);
    if (item)
        item->forceActiveFocus();
}

void Application::closeMainWindow()
{
    // The close is never refused. The saves run first; the quit comes after
    // the events already waiting, and worker thread 0 finishes the work
    // queued to it before it stops.
    mainItem->saveOnClose();
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void Application::showFileName()
{
    const QString name = QtMyFile::instance()->absoluteFileName;
    mainWindow->setTitle(name.isEmpty() ? Tr::instance()->mirKorvane : name);
}

void Application::createBottomWindow()
{
    bottomWindow = new QuickWindow(nullptr);
    bottomWindow->setTitle(Tr::instance()->messageOutput);
    // A root without the main window: placed as under a main window of
    // the usual size at the screen's top left.
    const QRect main = mainWindow ? mainWindow->geometry() : QRect(0, 0, mainWidth, mainHeight);
    const QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const int tabBarTop = main.y() + main.height() - MainItem::tabBarHeight;
    bottomWindow->setGeometry(bottomWindowPlace(main, mainWindow ? mainWindow->frameGeometry() : main,
                                                screen ? screen->availableGeometry() : QRect(), tabBarTop));

    bottomWindow->component->loadUrl(QUrl(QStringLiteral("qrc:/O_OTextEdit.qml")));
    auto* root = qobject_cast<QQuickItem*>(bottomWindow->component->create());
    if (root) {
        O_OUi::setParentAnchorsFill(root, bottomWindow->contentItem());
        bottomView = root;
        bottomText = findTextArea(root);
    }
    if (bottomText)
        bottomText->textDocument()->textDocument()->setMaximumBlockCount(bottomLineLimit);
    if (!bottomText)
        O_ODEBUG << "the message window has no text area:" << bottomWindow->component->errorString();

    connect(this, &Application::popUpMsgBottom, this, &Application::raiseLine);
    connect(this, &Application::addMsgBottom, this, &Application::appendLine);
}

QRect Application::bottomWindowPlace(const QRect& main, const QRect& mainFrame, const QRect& screen, int tabBarTop)
{
    const int w = main.width();
    const int h = main.height();
    QRect place(main.x() + w / 4, mainFrame.bottom() + 1, w / 2, h / 5);
    // Over the tab bar the window would take the clicks meant for the tabs.
    if (screen.isValid() && place.bottom() > screen.bottom()) {
        const int lowest = std::min(screen.bottom() + 1, tabBarTop) - place.height();
        place.moveTop(std::max(lowest, main.y()));
    }
    return place;
}

void Application::createBottomDialog()
{
    QObject* created = Ui::instance()->create(QUrl(QStringLiteral("qrc:/O_OPopUpMessage.qml")));
    bottomDialog = qobject_cast<QQuickPopup*>(created);
    if (!bottomDialog) {
        O_ODEBUG << "the message popup was not created";
        delete created;
        return;
    }
    if (bottomDialog->contentItem())
        bottomDialogText = findTextArea(bottomDialog->contentItem());
    bottomDialog->setParentItem(mainItem);
    auto show = [this](const QString& line) {
        if (bottomDialogText)
            bottomDialogText->append(line);
        bottomDialog->open();
    };
    connect(this, &Application::popUpMsgBottom, this, show);
    connect(this, &Application::addMsgBottom, this, show);
}

bool Application::onGuiThread(const char* handler) const
{
    QThread* gui = mainThread ? mainThread : QCoreApplication::instance()->thread();
    if (QThread::currentThread() == gui)
        return true;
    O_ODEBUG << handler << "called outside the GUI thread: programming fault";
    return false;
}

void Application::raiseLine(const QString& line)
{
    if (!onGuiThread("raiseLine"))
        return;
    writeLine(line);
    // Hiding and showing again brings the window back in front of the main
    // window under a window manager; without one (a bare X server) mapping
    // keeps the old stacking place, so it is raised as well. Later automatic
    // lines are then only appended until a tool bar starts its next operation.
    if (!bottomWindow->isActive()) {
        bottomWindow->hide();
        messageMode = 1;
    }
    bottomWindow->show();
    bottomWindow->raise();
}

void Application::appendLine(const QString& line)
{
    if (!onGuiThread("appendLine"))
        return;
    writeLine(line);
    bottomWindow->show();
}

void Application::writeLine(const QString& line)
{
    // The view appends, so that it can follow the new line or keep the
    // reader's place.
    if (bottomView && QMetaObject::invokeMethod(bottomView, "append", Q_ARG(QVariant, line)))
        return;
    if (bottomText)
        bottomText->append(line);
}

void Application::connectUiAndPriorityGroup(int n)
{
    O_ODevicePLC_Modbus* device = controlMonitorDevices[n];
    for (PageControlMonitor* page : {controlMonitorPage0.data(), controlMonitorPage1.data()}) {
        if (page && page->switchControl())
            page->switchControl()->connectDevice(device);
    }
}
