/*
 * Builds five rows of buttons from parallel lists of pictures and captions and turns each wired
 * press into work for the page, the editors or the module. A row is a list view over a plain
 * count; its items ask last() and rowOf() where they belong and then have setUpButton give them
 * their look and action. Presses on files and editors are served at once in the GUI thread.
 * Whatever touches the driver or its port is posted to the device controller, and port news comes
 * back through showOnToolBar, posted to the page. Calls posted to the controller run in the order
 * they were posted, and stopping a download relies on that.
 */
#include "O_OAir724ToolBar.h"

#include "Application.h"
#include "DialogAddFileTask.h"
#include "FolderAir724.h"
#include "La.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724Device.h"
#include "O_OAir724ToolBarItem.h"
#include "O_OBoundedFile.h"
#include "O_OButtonTextImage.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceAir724.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLineBottom.h"
#include "O_OLineRight.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OUi.h"
#include "PagePointDevice.h"
#include "QtMyFile.h"
#include "Tr.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

namespace {

// Set by the constructor and read through last(): the list items are made by the views and get no
// pointer to the bar.
O_OAir724ToolBar* uiToolBar = nullptr;
const QString iconPrefix = QStringLiteral("qrc:/QtKorvane/QtKorvane/");
// Failed reopenings of a searched port; the third one starts a new search.
// Worker thread 0 only.
int times = 0;
constexpr int reopenFailuresBeforeSearch = 3;
constexpr int saveStatePollMs = 200;

// A transparent tint, used below for the enabled states, leaves the picture in its own colours;
// these three replace them.
const QColor tintGray(0x80, 0x80, 0x80);
const QColor tintGreen(0x00, 0x80, 0x00);
const QColor tintRed(0xff, 0x00, 0x00);

// The press signals come from the button's background, not from the button itself. The result is
// null when there is no button or its background is no abstract button, so callers test it.
QQuickAbstractButton* toolButtonOf(O_OButtonTextImage* button)
{
    return button ? qobject_cast<QQuickAbstractButton*>(button->background) : nullptr;
}

void setTint(O_OButtonTextImage* button, const QColor& color)
{
    if (button && button->image)
        button->image->setColor(color);
}

// Null when there is no driver, no link, or a transport that is not a serial port; the port steps
// are then skipped. It reads the driver, so it is called in the controller's thread.
QSerialPort* toolBarPortOf(O_ODeviceAir724* driver)
{
    if (!driver || !driver->comAdminPlus)
        return nullptr;
    return qobject_cast<QSerialPort*>(driver->comAdminPlus->transport);
}

// A request of the driver's own is queued on its link or awaits its reply.
bool exchanging(O_ODeviceAir724* driver)
{
    return driver->comAdminPlus && !driver->comAdminPlus->requestsOf(driver).isEmpty();
}

// Lets the controller's thread change the close-port button. The name is copied into the queued
// call, and page->toolBar is tested when the call runs, in the GUI thread, because the bar may not
// be set on the page yet.
void showOnToolBar(bool open, const QString& portName)
{
    O_OAir724* page = O_OAir724::instance();
    QMetaObject::invokeMethod(
        page,
        [page, open, portName] {
            if (page->toolBar)
                page->toolBar->setSerialPort(open, portName);
        },
        Qt::QueuedConnection);
}

void tellBottom(const QString& text)
{
    if (app)
        app->autoBottom(text);
}

} // namespace

O_OAir724ToolBar::O_OAir724ToolBar(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Published before makeRow sets the first model, since items look the bar up as soon as they
    // are bound.
    uiToolBar = this;
    Tr* tr = Tr::instance();
    const QString com = QStringLiteral("COM");
    // Pictures and captions are paired by position, and the same position reaches fileAction: 0
    // adds, 1 moves to the trash, 2 backs up. Inserting an entry in the middle shifts the cases
    // there.
    rows[FileAdd].sources
        = QStringList{QStringLiteral("addBlue.png"), QStringLiteral("deleteFile.png"), QStringLiteral("backup.png")};
    rows[FileAdd].texts = QStringList{tr->add, tr->Delete, tr->backup};
    rows[FileOpen].sources = QStringList{QStringLiteral("openFile.png")};
    rows[FileOpen].texts = QStringList{tr->joined(tr->open, tr->file)};
    rows[Air724].sources = QStringList{QStringLiteral("pointDevice.png"), QStringLiteral("DetectConnection.png"),
        QStringLiteral("lua.png"), QStringLiteral("downloadAll.png"), QStringLiteral("restart.png")};
    // "Compile Download" in two words, as the other two-word captions: run
    // together it could not take a second line and was cut.
    rows[Air724].texts = QStringList{tr->pointDevice, tr->detectConnection, tr->compile,
                                     tr->joined(tr->compile, tr->download), tr->restart};
    // Positions matter twice here: 0, 1, 6 and 7 are UndoButton, RedoButton, SaveButton and
    // ClosePortButton of the header, and editAction handles 2 to 5 as copy, cut, paste and delete
    // by bare number.
    rows[Edit].sources = QStringList{QStringLiteral("undo.png"), QStringLiteral("redo.png"), QStringLiteral("copy.png"),
        QStringLiteral("cut.png"), QStringLiteral("paste.png"), QStringLiteral("delete.png"),
        QStringLiteral("save.png"), QStringLiteral("disconnected.png")};
    rows[Edit].texts
        = QStringList{tr->undo, tr->redo, tr->copy, tr->cut, tr->paste, tr->Delete, tr->saveNow, tr->joined(tr->close, com)};
    rows[Debug].sources
        = QStringList{QStringLiteral("Debug.png"), QStringLiteral("Up1All.png"), QStringLiteral("Down1All.png"),
            QStringLiteral("ForceJumpAll.png"), QStringLiteral("QuickenAll.png"), QStringLiteral("Up1.png"),
            QStringLiteral("Down1.png"), QStringLiteral("ForceJump.png"), QStringLiteral("Quicken.png")};
    rows[Debug].texts = tr->debugRowCaptions();

    auto* background = new QQuickRectangle(this);
    background->setZ(-1);
    background->setColor(Qt::white);
    O_OUi::anchorsFill(background, this);
    new O_OLineBottom(this);

    auto* bar = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    O_OUi::anchorsFill(bar, this);
    folderButton = new O_OButtonTextImage(2, nullptr);
    folderButton->image->setSource(QUrl(iconUrl(QStringLiteral("folder.png"))));
    folderButton->text->setText(tr->file);
    // The start state is set before the signal is connected. The other way round, setChecked would
    // run folderStep while fileGroup and editGroup are still null.
    if (auto* folder = qobject_cast<QQuickItemDelegate*>(folderButton->background)) {
        folder->setCheckable(true);
        folder->setChecked(true);
        folder->setHighlighted(true);
        connect(folder, &QQuickAbstractButton::checkedChanged, this, &O_OAir724ToolBar::folderStep);
    }
    bar->push_back(folderButton, La(La::HeightPart, 1.0), La(La::Fill));
    new O_OLineRight(folderButton);

    fileGroup = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    for (int row : {FileAdd, FileOpen}) {
        QQuickListView* view = makeRow(row);
        // A row whose view could not be made is left out of the bar; its listView stays null, and
        // button() then returns null for all its positions.
        if (!view)
            continue;
        fileGroup->push_back(view, La(La::Fill), La(La::Fill));
        if (row == FileAdd)
            new O_OLineRight(view);
    }
    bar->push_back(fileGroup, La(La::Fill), La(La::Fill));

    editGroup = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    // Hidden to match the folder button, which starts checked; from here on folderStep keeps
    // exactly one of the two groups visible.
    editGroup->setVisible(false);
    for (int row : {Air724, Edit, Debug}) {
        QQuickListView* view = makeRow(row);
        if (!view)
            continue;
        editGroup->push_back(view, La(La::Fill), La(La::Fill));
        if (row == Air724)
            new O_OLineRight(view);
        if (row == Debug)
            view->setVisible(false);
    }
    bar->push_back(editGroup, La(La::Fill), La(La::Fill));
    fileGroup->refresh();
    editGroup->refresh();
    bar->refresh();
}

O_OAir724ToolBar* O_OAir724ToolBar::last()
{
    return uiToolBar;
}

QString O_OAir724ToolBar::iconUrl(const QString& file)
{
    return iconPrefix + file;
}

// Makes the list view of one row. The model is only a number, so an item knows nothing but its
// index and fetches its content from rows through the bar.
QQuickListView* O_OAir724ToolBar::makeRow(int row)
{
    auto* view
        = qobject_cast<QQuickListView*>(Ui::instance()->create(Ui::ListView, QStringLiteral("O_OAir724ToolBarItem")));
    if (!view) {
        O_ODEBUG << "Air724 tool bar: row" << row << "not made";
        return nullptr;
    }
    // Stored before the model is set, because binding an item calls rowOf(view). An item that
    // found no row would keep a blank button: it already has one, so a later binding would not set
    // it up again.
    rows[row].listView = view;
    view->setSpacing(2);
    view->setOrientation(QQuickListView::Horizontal);
    view->setClip(true);
    view->setModel(rows[row].sources.size());
    return view;
}

QQuickListView* O_OAir724ToolBar::listView(int row) const
{
    return row >= 0 && row < RowCount ? rows[row].listView : nullptr;
}

// Rows that were not made hold a null view, so a null argument is refused explicitly; otherwise it
// would match the first of them.
int O_OAir724ToolBar::rowOf(const QQuickItem* view) const
{
    for (int row = 0; row < RowCount; ++row)
        if (view && rows[row].listView == view)
            return row;
    return -1;
}

// Here and in caption(), an index outside the list yields an empty string, because value() checks
// the range.
QString O_OAir724ToolBar::iconSource(int row, int index) const
{
    return row >= 0 && row < RowCount ? rows[row].sources.value(index) : QString();
}

QString O_OAir724ToolBar::caption(int row, int index) const
{
    return row >= 0 && row < RowCount ? rows[row].texts.value(index) : QString();
}

// Null for a bad row, a row not made, or an index whose item the view has not created. The state
// setters below then do nothing.
O_OButtonTextImage* O_OAir724ToolBar::button(int row, int index) const
{
    QQuickListView* view = listView(row);
    auto* item = view ? qobject_cast<O_OAir724ToolBarItem*>(view->itemAtIndex(index)) : nullptr;
    return item ? item->button : nullptr;
}

// Called once for an item, when its button has just been made. The connections are not unique
// ones, so a second call would run every action twice per press.
void O_OAir724ToolBar::setUpButton(O_OAir724ToolBarItem* item, int row, int index)
{
    O_OButtonTextImage* button = item->button;
    button->image->setSource(QUrl(iconUrl(iconSource(row, index))));
    button->text->setText(caption(row, index));
    QQuickAbstractButton* press = toolButtonOf(button);
    // Undo, redo, save and close-port start gray because nothing can be undone, saved or closed
    // yet; in the Debug row everything after position 0 does. Copy, at Edit position 2, keeps its
    // own colours.
    const bool grayAtStart
        = (row == Edit
              && (index == UndoButton || index == RedoButton || index == SaveButton || index == ClosePortButton))
        || (row == Debug && index > 0);
    if (grayAtStart)
        setTint(button, tintGray);
    if (!press)
        return;
    switch (row) {
    case FileAdd:
        connect(press, &QQuickAbstractButton::clicked, this, [this, index] { fileAction(index); });
        break;
    case FileOpen:
        // The item goes along because openAction uses it as the receiver that marks its own
        // connections on the shared dialog.
        connect(press, &QQuickAbstractButton::clicked, this, [this, item] { openAction(item); });
        break;
    case Air724:
        connect(press, &QQuickAbstractButton::clicked, this, [this, index] { moduleAction(index); });
        break;
    case Edit:
        // This row acts when the button goes down, while the rows above wait for the completed
        // click.
        connect(press, &QQuickAbstractButton::pressed, this, [this, index] { editAction(index); });
        if (index == SaveButton)
            watchSaveState(button->image);
        break;
    case Debug:
        if (index > 0)
            press->setAutoRepeat(true);
        break;
    default:
        break;
    }
}

// Keeps the save icon green while there are unsaved changes and gray otherwise. The cast is
// unchecked: the argument must be a button's image. With the image as receiver, the connections
// end when the icon goes.
void O_OAir724ToolBar::watchSaveState(QQuickItem* icon)
{
    auto* image = static_cast<QQuickColorImage*>(icon);
    auto connectTo = [image](O_OAir724CodeEditorAll* files) {
        auto tint = [image, files] { image->setColor(files->fileChanged ? tintGreen : tintGray); };
        connect(files, &O_OAir724CodeEditorAll::fileChangedChanged, image, tint);
        // Run once by hand, because fileChanged may have been set before the connection and no
        // signal would tell of it.
        tint();
    };
    if (O_OAir724CodeEditorAll* files = O_OAir724::instance()->codeEditorAll) {
        connectTo(files);
        return;
    }
    // The editors come with the page, possibly after the bar's buttons.
    auto* timer = new QTimer;
    timer->setInterval(saveStatePollMs);
    connect(timer, &QTimer::timeout, image, [timer, connectTo] {
        O_OAir724CodeEditorAll* files = O_OAir724::instance()->codeEditorAll;
        if (!files)
            return;
        // Stopped at once so that connectTo runs a single time; deleted later because this code is
        // still running inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        connectTo(files);
    });
    // The timer has no parent. If the icon goes before the editors appear, this connection is what
    // removes the timer.
    connect(image, &QObject::destroyed, timer, &QObject::deleteLater);
    timer->start();
}

// ------------------------------------------------------------ state shown

void O_OAir724ToolBar::setUndo(bool canUndo)
{
    if (O_OButtonTextImage* button = this->button(Edit, UndoButton))
        setTint(button, canUndo ? QColor(Qt::transparent) : tintGray);
}

void O_OAir724ToolBar::setRedo(bool canRedo)
{
    if (O_OButtonTextImage* button = this->button(Edit, RedoButton))
        setTint(button, canRedo ? QColor(Qt::transparent) : tintGray);
}

// Example: an open port with an empty name gets its own colours but the plain "COM" caption; a
// closed one is gray with "COM", whatever name is passed.
void O_OAir724ToolBar::setSerialPort(bool open, const QString& portName)
{
    O_OButtonTextImage* button = this->button(Edit, ClosePortButton);
    if (!button)
        return;
    setTint(button, open ? QColor(Qt::transparent) : tintGray);
    // A port's path ("pts/5") is one word of the caption.
    const QString shown = open && !portName.isEmpty() ? O_OTextFit::captionName(portName) : QStringLiteral("COM");
    button->text->setText(Tr::instance()->joined(Tr::instance()->close, shown));
}

// Works from the downloading flag alone. While it is set, the download button turns into a red
// stop button, and moduleAction treats a press on it as a stop.
void O_OAir724ToolBar::setDownloading()
{
    O_OButtonTextImage* button = this->button(Air724, DownloadButton);
    if (!button)
        return;
    Tr* tr = Tr::instance();
    button->image->setSource(
        QUrl(iconUrl(downloading ? QStringLiteral("stop.png") : QStringLiteral("downloadAll.png"))));
    setTint(button, downloading ? tintRed : QColor(Qt::transparent));
    button->text->setText(downloading ? tr->stopDownload : tr->downloadAll);
}

// ---------------------------------------------------------------- actions

void O_OAir724ToolBar::folderStep()
{
    // Runs on each change of the checked state, whether by a click or by setChecked from code such
    // as openPath.
    auto* folder = qobject_cast<QQuickItemDelegate*>(folderButton->background);
    if (!folder)
        return;
    O_OAir724* page = O_OAir724::instance();
    if (QtMyFile::instance()->absoluteFileNameAir.isEmpty()) {
        // Without an open script there is no editor to show.
        if (!folder->isChecked()) {
            // This changes the state again and so re-enters folderStep, now checked; the inner
            // call refreshes the tree. A press without an open script therefore ends as a refresh.
            folder->setChecked(true);
            return;
        }
        if (page->folder)
            page->folder->refresh();
        return;
    }
    // Checked means page 0, the tree, with the file buttons; unchecked means page 1, the editors,
    // with the module and edit buttons.
    const bool tree = folder->isChecked();
    folder->setHighlighted(tree);
    if (page->stackViewContent)
        page->stackViewContent->setCurrentIndex(tree ? 0 : 1);
    fileGroup->setVisible(tree);
    editGroup->setVisible(!tree);
}

void O_OAir724ToolBar::fileAction(int index)
{
    O_OAir724* page = O_OAir724::instance();
    switch (index) {
    case 0:
        if (page->dialogAddFileTask && page->dialogAddFileTask->get_root())
            page->dialogAddFileTask->get_root()->open();
        break;
    case 1:
        QtMyFile::instance()->moveToTrash(2);
        break;
    case 2:
        QtMyFile::instance()->fileBackup(2);
        break;
    default:
        break;
    }
}

// Position 0 opens the pointing page, 1 detects, 2 compiles, 3 compiles and downloads, 4
// reconnects. The GUI thread only collects the input; the work itself is posted to the controller.
void O_OAir724ToolBar::moduleAction(int index)
{
    if (app)
        app->messageMode = 0;
    O_OAir724* page = O_OAir724::instance();
    O_OAir724Device* device = page->device;
    O_OAir724CodeEditorAll* files = page->codeEditorAll;
    // Saved first; the build reads the files, in the controller's thread.
    struct Build
    {
        QString source;
        QString output;
        QStringList resources;
    };
    // Takes copies in the GUI thread, so the controller's thread need not read the editors or
    // QtMyFile for them. Without editors nothing is saved and the resource list is empty.
    auto buildInput = [files] {
        if (files)
            files->saveNow();
        QtMyFile* state = QtMyFile::instance();
        // The by-hand output name wins when it is set; the other one serves only when it is empty.
        const QString output = state->absoluteFileNameByHandAirLua.isEmpty() ? state->absoluteFileNameAirLua
                                                                             : state->absoluteFileNameByHandAirLua;
        return Build{state->absoluteFileNameAir, output, files ? files->resourcePaths() : QStringList()};
    };
    if (index == 0) {
        if (page->stackView && page->pagePointDevice)
            page->stackView->push(page->pagePointDevice);
        return;
    }
    if (!device)
        return;
    // Compiling alone needs no module: the final false asks for no download, and no driver is
    // looked at.
    if (index == 2) {
        const Build build = buildInput();
        QMetaObject::invokeMethod(
            device, [device, build] { device->compile(build.source, build.output, build.resources, false); },
            Qt::QueuedConnection);
        return;
    }
    if (index != 1 && index != 3 && index != 4)
        return;
    // The same button starts and stops, so a press during a download must not start a second one.
    if (index == 3 && downloading) {
        stopDownloadAction(device);
        return;
    }
    const int request = index == 1   ? O_OAir724Device::Detect
                        : index == 3 ? O_OAir724Device::Download
                                     : O_OAir724Device::Reconnect;
    // Only a download saves the files; detecting and reconnecting leave unsaved edits as they are
    // and carry an empty Build.
    const Build build = request == O_OAir724Device::Download ? buildInput() : Build();
    // Whether a driver serves the press is decided in the controller's
    // thread when the step runs: the driver may have changed since.
    QMetaObject::invokeMethod(
        device,
        [device, request, build] {
            // True has to mean that deviceAir724 is set, as the driver is used below without a
            // null test.
            const bool serves = device->serveOrConnect(request);
            if (serves) {
                O_ODeviceAir724* driver = device->deviceAir724;
                // The port is reopened between exchanges only: closed under a
                // request awaiting its reply, the reply is lost, and this
                // press's request, the very same one, would be taken as
                // queued already and wait for that lost reply until it times
                // out ("The module did not answer"). Asked behind it instead,
                // the press is answered by it.
                if (request == O_OAir724Device::Reconnect || !exchanging(driver))
                    reconnect(device, driver);
                // Asked after any reopening, so that closing the port cannot take the new request
                // with it. A Reconnect press asks nothing further.
                if (request == O_OAir724Device::Detect)
                    driver->doing(O_ODevice::GetInformation);
            }
            if (request != O_OAir724Device::Download)
                return;
            // Built at once; while the module is sought its download is
            // held. A press already answered (no port to seek) only builds.
            const bool download = serves || device->awaitedRequest() == O_OAir724Device::Download;
            device->compile(build.source, build.output, build.resources, download);
        },
        Qt::QueuedConnection);
}

// Posts two steps to the controller, first the reconnect and then stopDownload on the driver. The
// button changes back at once, without waiting for either.
void O_OAir724ToolBar::stopDownloadAction(O_OAir724Device* device)
{
    QMetaObject::invokeMethod(
        device, [device] { reconnect(device, device->deviceAir724); }, Qt::QueuedConnection);
    downloading = false;
    setDownloading();
    emit downloadingChanged();
    // The driver is read again inside the call rather than carried over from the reconnect, since
    // it may have changed or gone by the time this runs.
    QMetaObject::invokeMethod(
        device,
        [device] {
            if (O_ODeviceAir724* driver = device->deviceAir724)
                driver->stopDownload();
        },
        Qt::QueuedConnection);
    if (app)
        app->popUpMessage(app->messageMode == 1 ? 1 : 0, Tr::instance()->stopDownload);
}

// A fixed port is handed back to the controller to start anew; a searched port is reopened on the
// spot, to keep the port already found. Other communication modes, a missing driver and a
// transport that is no serial port are left alone.
void O_OAir724ToolBar::reconnect(O_OAir724Device* device, O_ODeviceAir724* driver)
{
    if (!device || !driver)
        return;
    if (driver->communicationMode == O_ODevice::SerialPortPoint) {
        device->startSerialPort();
        return;
    }
    if (driver->communicationMode != O_ODevice::SerialPortSearch)
        return;
    QSerialPort* port = toolBarPortOf(driver);
    if (!port)
        return;
    // Closed first, because QSerialPort refuses to open a port that is already open.
    port->close();
    if (port->open(QIODevice::ReadWrite)) {
        // Failures count only in a row: an old one must not shorten the next run.
        times = 0;
        showOnToolBar(true, port->portName());
        return;
    }
    Tr* tr = Tr::instance();
    tellBottom(port->portName() + QLatin1Char(' ') + tr->open + tr->fail);
    // Example: two failures leave times at 2 and the port closed; a third sets it back to 0 and
    // searches again. Had the third attempt succeeded, the next run would again need three
    // failures.
    ++times;
    if (times < reopenFailuresBeforeSearch)
        return;
    times = 0;
    // The text is looked up under the context O_OAir724ToolBarItem, not this class, and the third
    // argument is part of the key; changing any of the three detaches its translation.
    tellBottom(QCoreApplication::translate("O_OAir724ToolBarItem", "Search serial port again.", "重新搜索串口。"));
    device->startSerialPort();
}

void O_OAir724ToolBar::openAction(O_OAir724ToolBarItem* item)
{
    if (!app)
        return;
    // The dialog belongs to the application and is reused. Only this item's connections are
    // removed, so other users of the dialog keep theirs; left in place, they would open one chosen
    // file several times.
    QFileDialog& dialog = app->scriptFileDialog;
    disconnect(&dialog, &QFileDialog::fileSelected, item, nullptr);
    disconnect(&dialog, &QFileDialog::finished, item, nullptr);
    // Mode and title are set at each opening, because another user of the shared dialog may have
    // changed them.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(Tr::instance()->joined(Tr::instance()->open, Tr::instance()->file));
    connect(&dialog, &QFileDialog::fileSelected, item, [this](const QString& path) { openPath(path); });
    connect(&dialog, &QFileDialog::finished, item, [item, &dialog] {
        disconnect(&dialog, &QFileDialog::fileSelected, item, nullptr);
        disconnect(&dialog, &QFileDialog::finished, item, nullptr);
    });
    // open() returns at once, so the choice arrives through the connections above; a cancelled
    // dialog reaches only finished, which removes them.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.open();
}

void O_OAir724ToolBar::openPath(const QString& path)
{
    // "/work/demo.h" gives "demo.h" and then the name "demo". Without a slash lastIndexOf returns
    // -1, and mid(0) keeps the whole path.
    const QString fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Only the final ".h" goes: "v1.hi.h" is the script "v1.hi", and a
    // folder holding ".h" keeps its name in the generated file's path.
    const QString name = FolderAir724::scriptName(fileName);
    if (name.isEmpty())
        return;
    {
        // The open project is kept, and its edits go to its own file, when
        // the chosen one cannot be read.
        QFile probe(path);
        QString why;
        if (O_OBoundedFile::notAFile(path, &why)) {
            if (app)
                app->popUpMessage(0, Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + path
                                         + QStringLiteral(": ") + why);
            return;
        }
        // Opened only to learn whether it can be read; the end of the block closes it again before
        // openScript runs.
        if (!probe.open(QIODevice::ReadOnly)) {
            if (app)
                app->popUpMessage(0, Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + path);
            return;
        }
    }
    if (!O_OAir724::instance()->openScript(name, path))
        return;
    // Unchecking runs folderStep, which brings up the editors. It has to follow openScript: with
    // no open script recorded, folderStep would check the button again.
    if (QQuickAbstractButton* folder = toolButtonOf(folderButton))
        folder->setChecked(false);
}

// Saving and closing the port need no editor and are handled first; the other positions act on the
// current editor's text area and do nothing without one.
void O_OAir724ToolBar::editAction(int index)
{
    O_OAir724* page = O_OAir724::instance();
    if (index == SaveButton) {
        if (page->codeEditorAll)
            page->codeEditorAll->saveNow();
        return;
    }
    if (index == ClosePortButton) {
        // The port is used in the controller's thread, so it is closed there; the button is set
        // gray here at once, and again when the call has run.
        if (O_OAir724Device* device = page->device)
            QMetaObject::invokeMethod(
                device,
                [device] {
                    QSerialPort* port = toolBarPortOf(device->deviceAir724);
                    if (port && port->isOpen())
                        port->close();
                    // Said again from here, after any report of the open port
                    // this thread posted earlier: the button ends as closed.
                    showOnToolBar(false, QString());
                },
                Qt::QueuedConnection);
        if (O_OButtonTextImage* button = this->button(Edit, ClosePortButton)) {
            button->text->setText(Tr::instance()->joined(Tr::instance()->close, QStringLiteral("COM")));
            setTint(button, tintGray);
        }
        return;
    }
    O_OAir724CodeEditor* editor = page->codeEditorAll ? page->codeEditorAll->currentCodeEditor() : nullptr;
    QQuickTextArea* area = editor ? editor->textArea : nullptr;
    if (!area)
        return;
    switch (index) {
    case 0:
        if (area->canUndo())
            area->undo();
        break;
    case 1:
        if (area->canRedo())
            area->redo();
        break;
    case 2:
        area->copy();
        break;
    case 3:
        area->cut();
        break;
    case 4:
        area->paste();
        break;
    case 5:
        // With nothing selected both ends are equal and no text is removed.
        area->remove(area->selectionStart(), area->selectionEnd());
        break;
    default:
        break;
    }
}
