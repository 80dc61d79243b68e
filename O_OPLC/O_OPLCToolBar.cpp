/*
 * Builds a bar of five horizontal button lists and turns their clicks into work for the files, the
 * task tables and the PLC driver. The constructor stores the page and the bar in file-level
 * pointers, then makes the rows; each delegate finds its row and index in wire() and connects to
 * that row's handler. Device commands are queued into the driver's thread with a copy of the bar's
 * flags, and their effects on the bar come back through postToBar(). The flags live on the bar:
 * setters paint them, and refreshButton() paints them on a delegate made later.
 */
#include "O_OPLCToolBar.h"

#include "Application.h"
#include "DialogAddFileTask.h"
#include "Folder.h"
#include "La.h"
#include "O_OButtonTextImage.h"
#include "O_OComAdminPlus.h"
#include "O_ODevicePLCPlus.h"
#include "O_ODialog.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLineBottom.h"
#include "O_OLineRight.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBarItem.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTaskTableModel.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OUi.h"
#include "PagePointDevice.h"
#include "QtMyFile.h"
#include "Tr.h"
#include "Ui.h"

#include <QPointer>
#include <QSerialPort>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {

// One tool bar per process: the handlers reach it and the page through these.
O_OPLC* plcUi = nullptr;
O_OPLCToolBar* uiToolBar = nullptr;

// The pictures and words of the five rows, by row and index. Never freed:
// delegates may be made while the program ends.
QList<QString>* sourcesFileAdd = nullptr;
QList<QString>* sourcesFileOpen = nullptr;
QList<QString>* sourcesPLC = nullptr;
QList<QString>* sourcesEdit = nullptr;
QList<QString>* sourcesDebug = nullptr;
QList<QString>* textsFileAdd = nullptr;
QList<QString>* textsFileOpen = nullptr;
QList<QString>* textsPLC = nullptr;
QList<QString>* textsEdit = nullptr;
QList<QString>* textsDebug = nullptr;

// A fully transparent tint means no recolouring: the picture keeps its own colours.
const QColor tintNormal(Qt::transparent);
const QColor tintGray(0x80, 0x80, 0x80);
const QColor tintRed(0xff, 0x00, 0x00);
const QColor tintGreen(0x00, 0x80, 0x00);

// Device-row entries.
enum PlcButton {
    // These numbers are delegate indexes, so their order must match sourcesPLC and textsPLC.
    // FirmwareButton comes out as 13, the last of the 14 buttons the constructor asks makeRow()
    // for.
    PointDeviceButton = 0, DetectButton, DownloadCurrentButton, DownloadNonEmptyButton, DownloadAllButton,
    UploadOneButton, UploadButton, ForceRunButton, MonitorButton, FormatButton, RestartButton, ScreenButton,
    ClockButton, FirmwareButton
};
// Edit-row entries.
enum EditButton { UndoButton = 0, RedoButton, CopyButton, CutButton, PasteButton, DeleteButton, SaveNowButton,
                  SerialButton };

// Failed openings of a search-mode port, over the whole run (worker thread 0).
int times = 0;

// RowCount, which rowOf() gives for a view it does not know, ends in the default and yields null;
// wire() then leaves the delegate without picture, caption and handler.
QList<QString>* sourcesOf(O_OPLCToolBar::Row row)
{
    switch (row) {
    case O_OPLCToolBar::FileAddRow: return sourcesFileAdd;
    case O_OPLCToolBar::FileOpenRow: return sourcesFileOpen;
    case O_OPLCToolBar::PLCRow: return sourcesPLC;
    case O_OPLCToolBar::EditRow: return sourcesEdit;
    case O_OPLCToolBar::DebugRow: return sourcesDebug;
    default: return nullptr;
    }
}

QList<QString>* textsOf(O_OPLCToolBar::Row row)
{
    switch (row) {
    case O_OPLCToolBar::FileAddRow: return textsFileAdd;
    case O_OPLCToolBar::FileOpenRow: return textsFileOpen;
    case O_OPLCToolBar::PLCRow: return textsPLC;
    case O_OPLCToolBar::EditRow: return textsEdit;
    case O_OPLCToolBar::DebugRow: return textsDebug;
    default: return nullptr;
    }
}

void buildRowLists()
{
    // The lists are filled once per process. The captions are copied here, so words that change in
    // Tr afterwards do not reach buttons made from these lists.
    if (sourcesFileAdd)
        return;
    const Tr* w = Tr::instance();
    auto images = [](std::initializer_list<const char*> names) {
        auto* list = new QList<QString>;
        for (const char* name : names)
            list->append(O_OPLCToolBar::imageUrl(QString::fromLatin1(name)));
        return list;
    };
    sourcesFileAdd = images({"addBlue.png", "deleteFile.png", "backup.png"});
    textsFileAdd = new QList<QString>{w->add, w->Delete, w->backup};
    sourcesFileOpen = images({"openFile.png", "SaveAs.png"});
    textsFileOpen = new QList<QString>{w->joined(w->open, w->file), w->saveAs};
    sourcesPLC = images({"pointDevice.png", "DetectConnection.png", "downloadCurrent.png", "downloadNonEmpty.png",
                         "downloadAll.png", "UploadOne.png", "upload.png", "forceRun.png", "Monitor.png", "clear.png",
                         "restart.png", "ScreenOpen.png", "calibrationTime.png", "FirmwareUpdate.png"});
    textsPLC = new QList<QString>{w->pointDevice, w->detectConnection, w->downloadCurrent, w->downloadNonEmpty,
                                  w->downloadAll, w->uploadOne, w->uploadTask, w->forceRun, w->monitor, w->format,
                                  w->restart, w->joined(w->screen, w->open), w->joined(w->calibration, w->time),
                                  w->joined(w->firmware, w->update)};
    sourcesEdit = images({"undo.png", "redo.png", "copy.png", "cut.png", "paste.png", "delete.png", "save.png",
                          "disconnected.png"});
    textsEdit = new QList<QString>{w->undo, w->redo, w->copy, w->cut, w->paste, w->Delete, w->saveNow,
                                   w->joined(w->close, QStringLiteral("COM"))};
    sourcesDebug = images({"Debug.png", "Up1All.png", "Down1All.png", "ForceJumpAll.png", "QuickenAll.png", "Up1.png",
                           "Down1.png", "ForceJump.png", "Quicken.png"});
    textsDebug = new QList<QString>(w->debugRowCaptions());
}

// The clickable control is the button's background. The result is null for a null button and for a
// background that is not an abstract button, so callers test it before connecting or checking.
QQuickAbstractButton* controlOf(O_OButtonTextImage* button)
{
    return button ? qobject_cast<QQuickAbstractButton*>(button->background) : nullptr;
}

void setLook(O_OButtonTextImage* button, const QString& image, const QColor& tint, const QString& text)
{
    // A null button is accepted so that callers can pass the result of button() straight in, even
    // while the delegate does not exist.
    if (!button)
        return;
    button->image->setSource(QUrl(O_OPLCToolBar::imageUrl(image)));
    button->image->setColor(tint);
    button->text->setText(text);
}

// Reduces the message mode to the two types used for pop-ups: a mode of 1 gives 1, while any other
// mode, or no application object, gives 0.
int messageType()
{
    return app && app->messageMode.load() == 1 ? 1 : 0;
}

void bottomLine(const QString& text)
{
    if (app)
        app->autoBottom(text);
}

O_ODevicePLCPlus* currentDriver()
{
    // The page's copy: the document's own member is worker thread 0's.
    return plcUi ? plcUi->currentDriver.data() : nullptr;
}

// The values of the tool bar the device step works with, taken on the GUI
// thread when the button is clicked.
struct ToolBarState {
    bool downloading = false;
    bool screenIsOpened = true;
    bool monitorIsOpened = false;
    bool debugIsOpened = false;
    int contentIndex = -1;
};

// Runs `step` on the GUI thread, on the tool bar, if it still exists.
template<typename Step>
void postToBar(Step step)
{
    // The bar is tested twice: now, because the queued call needs a receiver, and again when the
    // step runs, because the bar can be deleted while the call waits in the event queue.
    QPointer<O_OPLCToolBar> bar = uiToolBar;
    if (!bar)
        return;
    QMetaObject::invokeMethod(
            bar,
            [bar, step] {
                if (bar)
                    step(bar.data());
            },
            Qt::QueuedConnection);
}

// Runs on the GUI thread, posted there by deviceStep(). The answer then makes the way back:
// PLCFormat is queued into the driver's own thread. Without a dialog the question is merely shown
// on the bottom line and nothing is formatted.
void askFormat(O_ODevicePLCPlus* driver)
{
    O_ODialog* dialog = app ? app->centerDialog : nullptr;
    const Tr* w = Tr::instance();
    if (!dialog) {
        bottomLine(w->FormatClearPLC);
        return;
    }
    // One answer for this question: a dialog closed without a button, or
    // another question asked meanwhile, formats nothing.
    QPointer<O_ODevicePLCPlus> target(driver);
    dialog->ask(w->FormatClearPLC, {w->ok, w->cancel}, false, app, [target](const QString& button, bool) {
        // The answer arrives as the caption of the pressed button, so it is compared with the same
        // word that was handed to ask(). The driver is tested too, as it can be deleted while the
        // question is open.
        if (button != Tr::instance()->ok || !target)
            return;
        QMetaObject::invokeMethod(
                target,
                [target] {
                    if (target)
                        target->doing(O_ODevice::PLCFormat);
                },
                Qt::QueuedConnection);
    });
}

// Worker thread 0: the port check of a serial driver; false when the clicked
// operation is dropped.
bool checkPort(O_ODevicePLCPlus* driver)
{
    // Point mode lets the document renew and start the link, and the operation goes on. Search
    // mode opens the driver's serial port here if it is closed. Other modes, and transports that
    // are not serial ports, pass without a check.
    const int mode = driver->deviceInfo.communicationMode;
    O_OPLCDevice* document = plcUi ? plcUi->plcDevice : nullptr;
    if (mode == O_ODeviceInfo::SerialPortPoint) {
        if (document) {
            // Renewing alone would take the port back without a word.
            document->renewSerialLink(driver);
            document->startSerialPort();
        }
        return true;
    }
    if (mode != O_ODeviceInfo::SerialPortSearch || !driver->comAdminPlus)
        return true;
    auto* port = qobject_cast<QSerialPort*>(driver->comAdminPlus->transport);
    if (!port)
        return true;
    if (port->isOpen() || port->open(QIODevice::ReadWrite)) {
        const QString name = port->portName();
        // This runs off the GUI thread, so the port's name reaches the edit row's closing button
        // by a queued step. It is sent for a port that was open already as well, which brings the
        // caption up to date with each operation.
        postToBar([name](O_OPLCToolBar* bar) { bar->setSerialPort(true, name); });
        return true;
    }
    const Tr* w = Tr::instance();
    bottomLine(port->portName() + QLatin1Char(' ') + w->open + w->fail);
    // With times at 0 and then 1, a failure counts up to 1 and 2 and the operation still goes on.
    // The next failure finds 2 + 1 > 2: the count returns to 0, the document starts the search
    // again and the clicked operation is dropped.
    if (times + 1 > 2) {
        times = 0;
        bottomLine(QStringLiteral("Search serial port again."));
        if (document)
            document->startSerialPort();
        return false;
    }
    ++times;
    return true;
}

void pendingThenIdentify(O_ODevicePLCPlus* driver, int pending)
{
    driver->runAfterIdentification(pending);
}

// Worker thread 0: what a device-row button asks of the current driver.
void deviceStep(O_ODevicePLCPlus* driver, int index, const ToolBarState& state)
{
    // The port check comes before every button's step, so a false result drops the click whatever
    // the button was. From here on the bar is touched through postToBar() alone; what the step
    // needs to know of it comes in `state`, taken at the click.
    if (!checkPort(driver))
        return;
    switch (index) {
    case DetectButton: driver->doing(O_ODevice::GetInformation); break;
    case DownloadCurrentButton: pendingThenIdentify(driver, O_ODevice::PLCDownloadCurrent); break;
    case DownloadNonEmptyButton:
    case DownloadAllButton:
        // During a download both buttons mean stop, although setDownloading() changes the look of
        // the download-all button only. Otherwise the operation is stored by its code, to be run
        // after the driver has identified the device.
        if (state.downloading) {
            // Only this driver's requests: other devices on the link go on.
            driver->stopDownload();
            postToBar([](O_OPLCToolBar* bar) {
                // The flag can have been cleared before this queued step runs. In that case
                // nothing is repainted and no signal is emitted, but the message about the stop
                // still appears.
                if (bar->downloading) {
                    bar->downloading = false;
                    bar->setDownloading();
                    emit bar->downloadingChanged();
                }
                if (app)
                    app->popUpMessage(messageType(), Tr::instance()->stopDownload);
            });
        } else {
            pendingThenIdentify(driver, index == DownloadAllButton ? O_ODevice::PLCDownloadAll
                                                                   : O_ODevice::PLCDownloadNonEmpty);
        }
        break;
    case UploadOneButton: pendingThenIdentify(driver, O_ODevice::PLCUploadOne); break;
    case UploadButton: pendingThenIdentify(driver, O_ODevice::PLCUpload); break;
    case ForceRunButton:
        // Force run is dropped only while monitoring and debugging are both on; monitoring alone
        // leaves it working. setDebugIsOpened() shows the same rule by greying the button.
        if (!(state.monitorIsOpened && state.debugIsOpened))
            driver->doing(O_ODevice::PLCForceRun);
        break;
    case MonitorButton: {
        const bool stopping = state.monitorIsOpened;
        if (stopping) {
            // Kept by the driver for reuse: taken off the link, not pooled.
            if (driver->comAdminPlus)
                driver->comAdminPlus->clear(driver, -1, false);
        } else {
            driver->doing(O_ODevice::PLCMonitor);
        }
        // Monitoring swaps the edit row for the debug row. Both are as wide as their content, so
        // the layout is refreshed after the swap to give the controller row the width that is
        // left.
        postToBar([stopping](O_OPLCToolBar* bar) {
            if (QQuickItem* debug = bar->listView(O_OPLCToolBar::DebugRow))
                debug->setVisible(!stopping);
            if (QQuickItem* edit = bar->listView(O_OPLCToolBar::EditRow))
                edit->setVisible(stopping);
            if (bar->deviceRows)
                bar->deviceRows->refresh();
            bar->setMonitorIsOpened(!bar->monitorIsOpened);
        });
        break;
    }
    case FormatButton: {
        // The question needs the GUI thread, so the driver is passed there in a guarded pointer
        // and is tested again before the dialog is asked.
        QPointer<O_ODevicePLCPlus> target(driver);
        postToBar([target](O_OPLCToolBar*) {
            if (target)
                askFormat(target);
        });
        break;
    }
    case RestartButton: driver->doing(O_ODevice::PLCRestart); break;
    case ScreenButton:
        // The button's caption tells the present state, not the command: while it reads as screen
        // open, a click sends PLCScreenClose, and the other way round.
        driver->doing(state.screenIsOpened ? O_ODevice::PLCScreenClose : O_ODevice::PLCScreenOpen);
        break;
    case ClockButton: driver->doing(O_ODevice::PLCCalibrationTime); break;
    case FirmwareButton: {
        // Page 2 of the content view is the firmware page. A click while it is shown leaves it for
        // page 1, after clear() is called on the link for the driver's Upgrade operation; a click
        // from another page enters it.
        const bool leaving = state.contentIndex == 2;
        if (leaving && driver->comAdminPlus)
            driver->comAdminPlus->clear(driver, O_ODevice::Upgrade, true);
        postToBar([leaving](O_OPLCToolBar* bar) {
            if (!plcUi || !plcUi->contentView)
                return;
            // Without the page the buttons must not be greyed for it.
            if (!leaving && !plcUi->contentView->itemAt(2)) {
                bottomLine(O_OPLCToolBar::tr("The firmware update page is not available"));
                return;
            }
            plcUi->contentView->setCurrentIndex(leaving ? 1 : 2);
            // Tells whether the flag still disagrees with the new page. Entering has leaving
            // false, so a false flag turns true; leaving turns a true flag false. If the flag fits
            // already, the buttons are not repainted and no signal goes out.
            if (bar->isFirmwareUpdate == leaving) {
                bar->isFirmwareUpdate = !leaving;
                bar->setFirmwareIsUpdate();
                emit bar->isFirmwareUpdateChanged();
            }
        });
        break;
    }
    default: break;
    }
}

// Sends a click on the controller row to where it can run. The first button just pushes the device
// page. For the others the bar's flags are copied here, on the GUI thread, and the step is queued
// to the page's driver or, when the page has none, to the document's thread.
void deviceClicked(int index)
{
    if (!plcUi || !uiToolBar)
        return;
    if (index == PointDeviceButton) {
        if (plcUi->stackView && plcUi->pointDevicePage)
            plcUi->stackView->push(plcUi->pointDevicePage);
        return;
    }
    // Each device operation starts in message mode 0, so messageType() gives 0 until something
    // sets the mode to 1.
    if (app)
        app->messageMode = 0;
    ToolBarState state;
    state.downloading = uiToolBar->downloading;
    state.screenIsOpened = uiToolBar->screenIsOpened;
    state.monitorIsOpened = uiToolBar->monitorIsOpened;
    state.debugIsOpened = uiToolBar->debugIsOpened;
    state.contentIndex = plcUi->contentView ? plcUi->contentView->currentIndex : -1;
    O_ODevicePLCPlus* driver = currentDriver();
    if (driver) {
        QPointer<O_ODevicePLCPlus> target(driver);
        QMetaObject::invokeMethod(
                driver,
                [target, index, state] {
                    if (target)
                        deviceStep(target, index, state);
                },
                Qt::QueuedConnection);
        return;
    }
    // Tested before the way through the document, so that without a driver on the page this button
    // shows a hint and neither looks for one there nor starts a link.
    if (index == FirmwareButton) {
        bottomLine(QStringLiteral(
                "Please click [detect connection] first and use [firmware upgrade] after detecting PLC."));
        return;
    }
    // The page's copy of the driver follows the document by a queued call:
    // a click right after the link was made finds the driver in the
    // document's own thread; without one there the link is started.
    if (O_OPLCDevice* document = plcUi->plcDevice) {
        QPointer<O_OPLCDevice> target(document);
        QMetaObject::invokeMethod(
                document,
                [target, index, state] {
                    if (!target)
                        return;
                    if (target->devicePLCPlus)
                        deviceStep(target->devicePLCPlus, index, state);
                    else
                        target->startSerialPort();
                },
                Qt::QueuedConnection);
    }
}

// The indexes follow sourcesFileAdd: 0 adds, 1 deletes, 2 backs up. Deleting and backing up work
// on the name selected in QtMyFile, which can differ from the program that is open, and report
// their outcome on the bottom line.
void fileClicked(int index)
{
    QtMyFile* files = QtMyFile::instance();
    const Tr* w = Tr::instance();
    switch (index) {
    case 0:
        if (plcUi && plcUi->dialogAddFileTask && plcUi->dialogAddFileTask->get_root())
            plcUi->dialogAddFileTask->get_root()->open();
        break;
    case 1: {
        const QString name = files->selectFileName;
        if (name.isEmpty()) {
            bottomLine(w->Delete + w->fail);
            break;
        }
        // The open program would come back with its next save, and its
        // edits would go to a file in the Trash.
        if (name == files->currentFileName) {
            bottomLine(O_OPLCToolBar::tr("The open program cannot be deleted: %1").arg(name));
            break;
        }
        bottomLine(w->Delete + (files->moveToTrash(0) ? w->success : w->fail) + QLatin1Char(':') + name);
        if (plcUi && plcUi->folder)
            plcUi->folder->refresh();
        break;
    }
    case 2: {
        const QString name = files->selectFileName;
        // The empty name is tested first, so fileBackup() is not called without a selection and
        // the line reports a failure.
        bottomLine(w->backup + (!name.isEmpty() && files->fileBackup(0) ? w->success : w->fail) + QLatin1Char(':')
                   + name);
        if (plcUi && plcUi->folder)
            plcUi->folder->refresh();
        break;
    }
    default: break;
    }
}

// The program name of a chosen path: the file name cut before ".txt".
QString chosenProgramName(const QString& path)
{
    return O_OPLCDevice::programNameOfPath(path);
}

void openChosen(const QString& path)
{
    const QString name = chosenProgramName(path);
    O_OPLCDevice* document = plcUi ? plcUi->plcDevice : nullptr;
    // A path that yields no program name, or a page without a document, ends the opening without a
    // message.
    if (name.isEmpty() || !document)
        return;
    // Unchecking the folder button is enough to leave the file face: its checkedChanged signal
    // runs folderToggled(), which swaps the rows and turns the content view to page 1. It is
    // handed to the document as a callback and called below when the chosen program is open
    // already.
    auto workFace = [] {
        if (uiToolBar && uiToolBar->folderButton)
            if (QQuickAbstractButton* control = controlOf(uiToolBar->folderButton))
                control->setChecked(false);
    };
    // The document's one way: the open program's pending edit is on a file
    // before the chosen one is read into the tables. The program already
    // open stays as it is.
    switch (document->openProgramFile(name, path, workFace)) {
    case O_OPLCDevice::OpenResult::Unreadable:
        bottomLine(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + path);
        break;
    case O_OPLCDevice::OpenResult::AlreadyOpen:
        workFace();
        break;
    case O_OPLCDevice::OpenResult::Refused:
    case O_OPLCDevice::OpenResult::Switching:
        break;
    }
}

void openClicked(int index, QObject* delegate)
{
    if (!app)
        return;
    QFileDialog* dialog = &app->programFileDialog;
    // One dialog serves both buttons of the row. A click first drops the connections this delegate
    // made earlier; otherwise a chosen path would be handled once for each time the button had
    // been clicked.
    QObject::disconnect(dialog, &QFileDialog::fileSelected, delegate, nullptr);
    QObject::disconnect(dialog, &QFileDialog::finished, delegate, nullptr);
    const Tr* w = Tr::instance();
    auto connectFinished = [dialog, delegate] {
        // The finished signal comes after a cancel as well as after a choice, so the handlers are
        // dropped in both cases. Left in place, the save-as handler would also receive a path
        // chosen later for opening.
        QObject::connect(dialog, &QFileDialog::finished, delegate, [dialog, delegate] {
            QObject::disconnect(dialog, &QFileDialog::fileSelected, delegate, nullptr);
            QObject::disconnect(dialog, &QFileDialog::finished, delegate, nullptr);
        });
    };
    if (index == 0) {
        dialog->setWindowTitle(w->joined(w->open, w->file));
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        QObject::connect(dialog, &QFileDialog::fileSelected, delegate, &openChosen);
        connectFinished();
    } else if (index == 1) {
        // Saving under a new name needs an open program. Without one the message mode is reset,
        // the message pops up and the dialog stays closed.
        if (QtMyFile::instance()->absoluteFileName.isEmpty()) {
            app->messageMode = 0;
            app->popUpMessage(0, w->fileNotOpen);
            return;
        }
        dialog->setWindowTitle(w->saveAs);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        QObject::connect(dialog, &QFileDialog::fileSelected, delegate, [](const QString& path) {
            // A switch like any other: the open file keeps its pending edit,
            // then the program goes to the chosen path and is open there.
            if (O_OPLCDevice* document = plcUi ? plcUi->plcDevice : nullptr)
                document->saveProgramAs(path);
        });
        connectFinished();
    } else {
        return;
    }
    // open() returns at once instead of waiting for a choice, so the path is handled by the
    // connections made above and not by code after this call.
    dialog->open();
}

// The save and serial buttons are dealt with first because they need no table. The others act on
// the model of the table page in front, and do nothing if there is no such page or it has no
// model.
void editPressed(int index)
{
    if (!plcUi || !uiToolBar)
        return;
    if (index == SaveNowButton) {
        if (O_OPLCDevice* document = plcUi->plcDevice)
            QMetaObject::invokeMethod(document, &O_OPLCDevice::saveNow, Qt::QueuedConnection);
        return;
    }
    if (index == SerialButton) {
        if (O_ODevicePLCPlus* driver = currentDriver()) {
            // The port is closed in the driver's thread, where its other operations run. Link and
            // port are looked up there too, since both can change before the queued call gets its
            // turn.
            QPointer<O_ODevicePLCPlus> target(driver);
            QMetaObject::invokeMethod(
                    driver,
                    [target] {
                        if (!target || !target->comAdminPlus)
                            return;
                        auto* port = qobject_cast<QSerialPort*>(target->comAdminPlus->transport);
                        if (port && port->isOpen())
                            port->close();
                    },
                    Qt::QueuedConnection);
        }
        // The button shows the closed state at once, without waiting for the queued closing. This
        // happens without a driver as well.
        uiToolBar->setSerialPort(false, QString());
        return;
    }
    if (!plcUi->tableAll)
        return;
    const int page = plcUi->tableAll->currentIndex();
    if (page < 0 || page >= plcUi->tableAll->tables.size())
        return;
    O_OTaskTableModel* model = plcUi->tableAll->tables.value(page);
    if (!model)
        return;
    switch (index) {
    case UndoButton: model->undo(); break;
    case RedoButton: model->redo(); break;
    case CopyButton: model->copy(); break;
    case CutButton: model->cut(); break;
    case PasteButton: model->paste(); break;
    case DeleteButton: model->deleted(); break;
    default: break;
    }
}

// Handles button 0 of the debug row, which starts or stops debugging by the bar's flag at the time
// of the click. The flag is read here so that the queued call does not touch the bar from the
// driver's thread.
void debugClicked(int index)
{
    O_ODevicePLCPlus* driver = currentDriver();
    if (index != 0 || !driver || !uiToolBar)
        return;
    const int code = uiToolBar->debugIsOpened ? O_ODevice::PLCDebugStop : O_ODevice::PLCDebugRun;
    QPointer<O_ODevicePLCPlus> target(driver);
    QMetaObject::invokeMethod(
            driver,
            [target, code] {
                if (target)
                    target->doing(code);
            },
            Qt::QueuedConnection);
}

// Handles buttons 1 to 8 on the press instead of the click. wire() turns on their auto-repeat, so
// a button held down emits pressed again and again and the command is sent until it is let go.
// While debugging is off the presses are ignored.
void debugPressed(int index)
{
    O_ODevicePLCPlus* driver = currentDriver();
    if (index < 1 || index > 8 || !driver || !uiToolBar || !uiToolBar->debugIsOpened)
        return;
    // Button 1 sends PLCBackStepAll itself and button 4 the code three above it. The codes in
    // O_ODevice must therefore be consecutive and in the order of the debug row's buttons.
    const int code = O_ODevice::PLCBackStepAll + index - 1;
    QPointer<O_ODevicePLCPlus> target(driver);
    QMetaObject::invokeMethod(
            driver,
            [target, code] {
                if (target)
                    target->doing(code);
            },
            Qt::QueuedConnection);
}

// Share: a part of what the bar leaves. Content: as wide as its buttons.
// WholeButtons: as many whole buttons as the part left holds, the others
// reached by scrolling: a button cut at the row's edge shows a cut command.
enum class RowWidth { Share, Content, WholeButtons };

// Sets the view, inside its holder, to the buttons that fit the holder whole.
void showWholeButtons(QQuickListView* view, const QQuickItem* holder)
{
    view->setHeight(holder->height());
    qreal whole = 0;
    // In a holder 200 wide, buttons of 90 with a spacing of 2 end at 90, 182 and 274. The third
    // does not fit, so the view becomes 182 wide. A delegate that is not made yet ends the count
    // too.
    for (int i = 0; i < view->count(); ++i) {
        const QQuickItem* item = view->itemAtIndex(i);
        if (!item || item->x() + item->width() > holder->width())
            break;
        whole = item->x() + item->width();
    }
    // If not even the first button fits, or none is made yet, the view takes the holder's full
    // width instead of vanishing at width 0.
    view->setWidth(whole > 0 ? whole : holder->width());
}

// The view is stored in `slot` before its model makes the buttons, which
// look their row up by their view. A row as wide as its content leaves the
// rest to the rows that share what is left.
QQuickListView* makeRow(O_OLayout* layout, int count, QQuickListView** slot, RowWidth width = RowWidth::Share)
{
    QObject* created = Ui::instance()->create(Ui::ListView, QStringLiteral("O_OPLCToolBarItem"));
    // If the created object is no list view it is deleted and the slot stays as it was, so users
    // of `views` have to test the entry for null.
    auto* view = qobject_cast<QQuickListView*>(created);
    if (!view) {
        qWarning("PLC tool bar: a row not made");
        delete created;
        return nullptr;
    }
    *slot = view;
    view->setSpacing(2);
    view->setOrientation(QQuickListView::Horizontal);
    // Every button exists even where the row is wider than its share.
    view->setCacheBuffer(2000);
    view->setModel(count);
    view->setClip(true);
    view->setParent(layout);
    if (width == RowWidth::WholeButtons) {
        auto* holder = new QQuickItem;
        holder->setParent(layout);
        view->setParentItem(holder);
        // The fit is worked out again when the layout resizes the holder and when the content
        // width changes, which happens as buttons are made or become wider with a new caption.
        const auto fit = [view, holder] { showWholeButtons(view, holder); };
        QObject::connect(holder, &QQuickItem::widthChanged, view, fit);
        QObject::connect(holder, &QQuickItem::heightChanged, view, fit);
        QObject::connect(view, &QQuickFlickable::contentWidthChanged, view, fit);
        // The layout gets the holder, not the view. It sets the size of the items it is given, so
        // the view itself would be stretched back over the whole share.
        layout->push_back(holder, La(La::Fill), La(La::Fill));
        return view;
    }
    // A list's content item is as wide as its buttons.
    layout->push_back(view,
                      width == RowWidth::Content ? La(La::ItemWidthPart, 1.0, view->contentItem()) : La(La::Fill),
                      La(La::Fill));
    return view;
}

} // namespace

QString O_OPLCToolBar::imageUrl(const QString& fileName)
{
    return QStringLiteral("qrc:/QtKorvane/QtKorvane/") + fileName;
}

O_OPLCToolBar::O_OPLCToolBar(QObject* page, QQuickItem* parent)
    : QQuickItem(parent)
{
    // Both pointers and the row lists must be set before the first makeRow(): giving a view its
    // model makes delegates, and wire() looks up the row, picture and caption through them.
    plcUi = qobject_cast<O_OPLC*>(page);
    uiToolBar = this;
    O_OPLC::registerTableCells();
    buildRowLists();

    auto* background = new QQuickRectangle(this);
    background->setZ(-1);
    O_OUi::anchorsFill(background, this);
    new O_OLineBottom(this);

    auto* main = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    folderButton = new O_OButtonTextImage(labelShare, main);
    folderButton->image->setSource(QUrl(imageUrl(QStringLiteral("folder.png"))));
    folderButton->text->setText(Tr::instance()->file);
    // The bar starts on its file face: the folder button is checked, and the device rows are
    // hidden further down.
    if (auto* control = qobject_cast<QQuickItemDelegate*>(controlOf(folderButton))) {
        control->setCheckable(true);
        control->setChecked(true);
        control->setHighlighted(true);
    }
    new O_OLineRight(folderButton);
    main->push_back(folderButton, La(La::HeightPart, 1), La(La::Fill));

    fileRows = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, main);
    // The count of each row must match its lists in buildRowLists(), here 3 pictures and 3
    // captions. wire() leaves a delegate beyond the end of the list without content.
    makeRow(fileRows, 3, &views[FileAddRow]);
    makeRow(fileRows, 2, &views[FileOpenRow]);
    if (views[FileAddRow])
        new O_OLineRight(views[FileAddRow]);
    main->push_back(fileRows, La(La::Fill), La(La::Fill));

    deviceRows = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, main);
    // The controller row holds more buttons than fit: it takes what the
    // edit (or debug) row leaves, so that no button of that row is cut.
    makeRow(deviceRows, 14, &views[PLCRow], RowWidth::WholeButtons);
    makeRow(deviceRows, 8, &views[EditRow], RowWidth::Content);
    makeRow(deviceRows, 9, &views[DebugRow], RowWidth::Content);
    if (views[DebugRow])
        views[DebugRow]->setVisible(false);
    deviceRows->setVisible(false);
    main->push_back(deviceRows, La(La::Fill), La(La::Fill));

    // Connected after the button was checked above, so that building the bar does not run
    // folderToggled() on layouts that are not complete.
    if (QQuickAbstractButton* control = controlOf(folderButton))
        connect(control, &QQuickAbstractButton::checkedChanged, this, &O_OPLCToolBar::folderToggled);
    // Announced from the creator's thread, queued here.
    connect(O_OSerialPortCreator::i(), &O_OSerialPortCreator::serialPortFlagChanged, this,
            &O_OPLCToolBar::portHolderChanged);
    if (views[PLCRow])
        new O_OLineRight(views[PLCRow]);
    O_OUi::anchorsFill(main, this);
    fileRows->refresh();
    deviceRows->refresh();
    main->refresh();
}

QQuickListView* O_OPLCToolBar::listView(Row row) const
{
    return row >= 0 && row < RowCount ? views[row] : nullptr;
}

O_OPLCToolBar::Row O_OPLCToolBar::rowOf(const QQuickItem* view) const
{
    for (int row = 0; row < RowCount; ++row) {
        if (view && views[row] == view)
            return Row(row);
    }
    return RowCount;
}

// Gives null for a row that was not made, an index outside it and a delegate that does not exist
// yet. A state set in the meantime is not lost: it is kept in the bar's members, and
// refreshButton() paints it once the delegate is wired.
O_OButtonTextImage* O_OPLCToolBar::button(Row row, int index) const
{
    QQuickListView* view = listView(row);
    if (!view)
        return nullptr;
    auto* item = qobject_cast<O_OPLCToolBarItem*>(view->itemAtIndex(index));
    return item ? item->button : nullptr;
}

// Swaps the file face and the device face with the folder button. With no program open, unchecking
// is undone by setChecked(true), which emits the signal and enters this method a second time; that
// call finds the button checked, so it goes no deeper.
void O_OPLCToolBar::folderToggled()
{
    QQuickAbstractButton* control = controlOf(folderButton);
    if (!control)
        return;
    auto* delegate = qobject_cast<QQuickItemDelegate*>(control);
    const bool checked = control->isChecked();
    if (!QtMyFile::instance()->absoluteFileName.isEmpty()) {
        if (delegate)
            delegate->setHighlighted(checked);
        // Page 0 of the content view belongs to the file face, page 1 to the device rows.
        if (plcUi && plcUi->contentView)
            plcUi->contentView->setCurrentIndex(checked ? 0 : 1);
        fileRows->setVisible(checked);
        deviceRows->setVisible(!checked);
        // Hiding one group and showing the other changes how the outer row is shared. The outer
        // layout is refreshed first, so that deviceRows then divides its new width among its own
        // rows.
        if (auto* main = qobject_cast<O_OLayout*>(fileRows->parentItem()))
            main->refresh();
        deviceRows->refresh();
        return;
    }
    // No program open: the file face stays.
    if (!checked)
        control->setChecked(true);
    if (plcUi && plcUi->folder)
        plcUi->folder->refresh();
}

void O_OPLCToolBar::setTint(Row row, int index, const QColor& color)
{
    if (O_OButtonTextImage* b = button(row, index))
        b->image->setColor(color);
}

// Unlike setTint(), this also changes the enabled state. Grey put on by setTint() alone is a
// colour and does not disable the button.
void O_OPLCToolBar::setEnabledLook(Row row, int index, bool enabled)
{
    O_OButtonTextImage* b = button(row, index);
    if (!b)
        return;
    b->setEnabled(enabled);
    b->image->setColor(enabled ? tintNormal : tintGray);
}

void O_OPLCToolBar::setUndo(bool enabled)
{
    // The button is painted even when the value is unchanged, because refreshButton() calls with
    // the stored value to colour a new delegate; the signal is kept for real changes. During
    // monitoring the flag is stored but the button stays grey.
    const bool changed = undoEnabled != enabled;
    undoEnabled = enabled;
    setTint(EditRow, UndoButton, enabled && !monitorIsOpened ? tintNormal : tintGray);
    if (changed)
        emit undoEnabledChanged();
}

void O_OPLCToolBar::setRedo(bool enabled)
{
    const bool changed = redoEnabled != enabled;
    redoEnabled = enabled;
    setTint(EditRow, RedoButton, enabled && !monitorIsOpened ? tintNormal : tintGray);
    if (changed)
        emit redoEnabledChanged();
}

void O_OPLCToolBar::setSerialPort(bool open, const QString& portName)
{
    serialOpen = open;
    serialPortName = open ? portName : QString();
    // Opening or closing the port starts afresh, so a holder noted earlier no longer counts and
    // must not show up in the new caption.
    serialHeldBy.clear();
    showSerialPort();
}

void O_OPLCToolBar::portHolderChanged(const QString& com, const QString& serialPortFlag)
{
    // The creator names ports by path or by name; the button by name.
    const QString devicePrefix = QStringLiteral("/dev/");
    // A path such as "/dev/ttyS0" becomes "ttyS0", while "COM3" stays as it is. Without this the
    // comparison with the button's port name would miss ports announced by path.
    const QString name = com.startsWith(devicePrefix) ? com.mid(devicePrefix.size()) : com;
    if (!serialOpen || name != serialPortName)
        return;
    if (serialPortFlag.isEmpty()) {
        // Nobody holds it: the link of this page is gone with it.
        setSerialPort(false, QString());
        return;
    }
    const Tr* words = Tr::instance();
    // A flag with the document's search prefix stands for a link of this page, so no holder is
    // named and the button gets its closing caption back.
    if (serialPortFlag.startsWith(O_OPLCDevice::searchPrefix))
        serialHeldBy.clear();
    else if (serialPortFlag.startsWith(QLatin1String("MKRAir724")))
        serialHeldBy = QStringLiteral("Lua") + words->program;
    else
        serialHeldBy = words->deviceCenter;
    showSerialPort();
}

// Chooses among three looks: grey with the holder's name while another user has the port, the
// normal colours with a closing caption while it is open for this page, and grey with the plain
// caption while it is closed.
void O_OPLCToolBar::showSerialPort()
{
    O_OButtonTextImage* b = button(EditRow, SerialButton);
    if (!b)
        return;
    const QString closed = Tr::instance()->joined(Tr::instance()->close, QStringLiteral("COM"));
    if (serialOpen && !serialHeldBy.isEmpty()) {
        // Closing it from here would cut the other page's link.
        b->image->setColor(tintGray);
        b->text->setText(O_OTextFit::captionName(serialPortName) + QLatin1Char(' ') + tr("held by %1").arg(serialHeldBy));
    } else if (serialOpen) {
        b->image->setColor(tintNormal);
        // A port's path ("pts/5") is one word of the caption.
        b->text->setText(serialPortName.isEmpty()
                                 ? closed
                                 : Tr::instance()->joined(Tr::instance()->close, O_OTextFit::captionName(serialPortName)));
    } else {
        b->image->setColor(tintGray);
        b->text->setText(closed);
    }
}

// Only paints the flag. Code that changes it also emits downloadingChanged(), as the stop branch
// of deviceStep() does.
void O_OPLCToolBar::setDownloading()
{
    const Tr* w = Tr::instance();
    if (downloading)
        setLook(button(PLCRow, DownloadAllButton), QStringLiteral("stop.png"), tintRed,
                w->joined(w->stop, w->download));
    else
        setLook(button(PLCRow, DownloadAllButton), QStringLiteral("downloadAll.png"), tintNormal, w->downloadAll);
}

void O_OPLCToolBar::setScreenIsOpened()
{
    const Tr* w = Tr::instance();
    if (screenIsOpened)
        setLook(button(PLCRow, ScreenButton), QStringLiteral("ScreenOpen.png"), tintNormal,
                w->joined(w->screen, w->open));
    else
        setLook(button(PLCRow, ScreenButton), QStringLiteral("ScreenClose.png"), tintRed,
                w->joined(w->screen, w->close));
}

void O_OPLCToolBar::setDebugIsOpened()
{
    const Tr* w = Tr::instance();
    if (O_OButtonTextImage* b = button(DebugRow, 0)) {
        b->image->setSource(QUrl(imageUrl(debugIsOpened ? QStringLiteral("StopDebug.png") : QStringLiteral("Debug.png"))));
        b->text->setText(debugIsOpened ? w->joined(w->stop, w->debug) : w->joined(w->stepDB, w->debug));
    }
    // The stepping buttons are recoloured but not disabled; debugPressed() is what ignores them
    // while debugging is off.
    for (int index = 1; index <= 8; ++index)
        setTint(DebugRow, index, debugIsOpened ? tintNormal : tintGray);
    setTint(PLCRow, ForceRunButton, debugIsOpened ? tintGray : tintNormal);
}

// Paints the present flag on the rows; the overload with an argument changes the flag and then
// calls this one. Without a monitor button it returns early, and the buttons get their look from
// refreshButton() when they are wired.
void O_OPLCToolBar::setMonitorIsOpened()
{
    O_OButtonTextImage* monitor = button(PLCRow, MonitorButton);
    if (!monitor)
        return;
    const Tr* w = Tr::instance();
    if (monitorIsOpened)
        setLook(monitor, QStringLiteral("canceled.png"), tintRed, w->joined(w->close, w->monitor));
    else
        setLook(monitor, QStringLiteral("Monitor.png"), tintNormal, w->monitor);
    const bool enabled = !monitorIsOpened;
    // Force run, monitor, screen and clock stay usable during monitoring, so indexes 7, 8, 11 and
    // 12 are left out and the other ten are switched. refreshButton() repeats this list for new
    // delegates, and the two must stay the same.
    for (int index = 0; index <= FirmwareButton; ++index) {
        if (index != ForceRunButton && index != MonitorButton && index != ScreenButton && index != ClockButton)
            setEnabledLook(PLCRow, index, enabled);
    }
    for (int index = 0; index <= SerialButton; ++index)
        setEnabledLook(EditRow, index, enabled);
    if (folderButton) {
        folderButton->setEnabled(enabled);
        folderButton->image->setColor(enabled ? tintNormal : tintGray);
    }
    if (monitorIsOpened)
        return;
    setTint(PLCRow, ForceRunButton, tintNormal);
    // Debugging does not outlast monitoring: closing the monitor clears the flag as well. It is
    // cleared before the repaint because setDebugIsOpened() reads it.
    if (debugIsOpened) {
        debugIsOpened = false;
        setDebugIsOpened();
        emit debugIsOpenedChanged();
    }
}

void O_OPLCToolBar::setMonitorIsOpened(bool opened)
{
    if (monitorIsOpened == opened)
        return;
    // The flag is set before the repaint, which reads it, and the signal comes last, so that its
    // receivers find both the flag and the buttons up to date.
    monitorIsOpened = opened;
    setMonitorIsOpened();
    emit monitorIsOpenedChanged();
}

// The firmware button is left out because it is the way back from the page. The last edit-row
// button, which closes the serial port, keeps its state as well; monitoring, in contrast, disables
// the whole edit row.
void O_OPLCToolBar::setFirmwareIsUpdate()
{
    for (int index = 0; index < FirmwareButton; ++index)
        setEnabledLook(PLCRow, index, !isFirmwareUpdate);
    for (int index = 0; index < SerialButton; ++index)
        setEnabledLook(EditRow, index, !isFirmwareUpdate);
}

// Brings a newly wired delegate in line with the bar's flags. The setters reach existing delegates
// only, so a button made after a flag changed would otherwise show its starting look.
void O_OPLCToolBar::refreshButton(Row row, int index)
{
    O_OButtonTextImage* b = button(row, index);
    if (!b)
        return;
    // Monitoring is tested first, as it disables more of the edit row than the firmware page does.
    // The specific looks below come after this and can replace the grey just set.
    if (monitorIsOpened && ((row == PLCRow && index != ForceRunButton && index != MonitorButton
                             && index != ScreenButton && index != ClockButton)
                            || row == EditRow)) {
        setEnabledLook(row, index, false);
    } else if (isFirmwareUpdate && ((row == PLCRow && index < FirmwareButton) || (row == EditRow && index < SerialButton))) {
        setEnabledLook(row, index, false);
    }
    if (row == PLCRow) {
        if (index == DownloadAllButton)
            setDownloading();
        else if (index == ScreenButton)
            setScreenIsOpened();
        else if (index == MonitorButton && monitorIsOpened)
            setLook(b, QStringLiteral("canceled.png"), tintRed, Tr::instance()->joined(Tr::instance()->close, Tr::instance()->monitor));
        else if (index == ForceRunButton && debugIsOpened)
            b->image->setColor(tintGray);
    } else if (row == EditRow && !monitorIsOpened) {
        // Passing the stored value back in repaints the button without a signal, since nothing
        // changes. The branch is skipped during monitoring, when the whole row is grey.
        if (index == UndoButton)
            setUndo(undoEnabled);
        else if (index == RedoButton)
            setRedo(redoEnabled);
        else if (index == SerialButton)
            showSerialPort();
    } else if (row == DebugRow) {
        // Button 0 switches debugging on and off, so its picture and caption change with the flag;
        // the stepping buttons change in colour only.
        if (index == 0) {
            const Tr* w = Tr::instance();
            b->image->setSource(QUrl(imageUrl(debugIsOpened ? QStringLiteral("StopDebug.png") : QStringLiteral("Debug.png"))));
            b->text->setText(debugIsOpened ? w->joined(w->stop, w->debug) : w->joined(w->stepDB, w->debug));
        } else {
            b->image->setColor(debugIsOpened ? tintNormal : tintGray);
        }
    }
}

// ---------------------------------------------------------------- delegate

void O_OPLCToolBarItem::wire()
{
    // A delegate does not know which row it serves, so it asks the bar by its view. This works
    // because makeRow() stores the view before setting the model.
    const O_OPLCToolBar::Row row = uiToolBar ? uiToolBar->rowOf(view) : O_OPLCToolBar::RowCount;
    const int at = index();
    QList<QString>* sources = sourcesOf(row);
    QList<QString>* texts = textsOf(row);
    // The index is checked against the pictures alone and then used for the captions too, so both
    // lists of a row must have the same length.
    if (!sources || at < 0 || at >= sources->size())
        return;
    button->image->setSource(QUrl(sources->at(at)));
    button->text->setText(texts->at(at));
    QQuickAbstractButton* control = controlOf(button);
    if (!control)
        return;
    switch (row) {
    case O_OPLCToolBar::FileAddRow:
        connect(control, &QQuickAbstractButton::clicked, this, [at] { fileClicked(at); });
        break;
    case O_OPLCToolBar::FileOpenRow:
        // The delegate is passed along as the receiver of the file dialog's signals, which ties
        // those connections to its lifetime.
        connect(control, &QQuickAbstractButton::clicked, this, [this, at] { openClicked(at, this); });
        break;
    case O_OPLCToolBar::PLCRow:
        connect(control, &QQuickAbstractButton::clicked, this, [at] { deviceClicked(at); });
        break;
    case O_OPLCToolBar::EditRow:
        // These four start grey, as nothing can be undone, redone or saved yet and no port is
        // open. The refresh at the end then applies the bar's stored state for undo, redo and the
        // port.
        if (at == UndoButton || at == RedoButton || at == SaveNowButton || at == SerialButton)
            button->image->setColor(tintGray);
        if (at == SaveNowButton && plcUi && plcUi->plcDevice) {
            O_OPLCDevice* document = plcUi->plcDevice;
            QQuickColorImage* image = button->image;
            // The image is the context object, so the colour change is queued to the image's
            // thread, and the connection ends when the image is deleted.
            connect(document, &O_OPLCDevice::fileChangedChanged, image, [document, image] {
                // Emitted in worker thread 0; the mark is read through its mirror.
                image->setColor(document->hasUnsavedChanges() ? tintGreen : tintGray);
            });
        }
        connect(control, &QQuickAbstractButton::pressed, this, [at] { editPressed(at); });
        break;
    case O_OPLCToolBar::DebugRow:
        // Only the stepping buttons repeat while held. Repeating button 0 would send its start or
        // stop command over and over.
        if (at != 0) {
            button->image->setColor(tintGray);
            control->setAutoRepeat(true);
        }
        // Both signals are connected for each debug button, and the handlers divide them by index:
        // debugClicked() takes 0, debugPressed() takes 1 to 8.
        connect(control, &QQuickAbstractButton::clicked, this, [at] { debugClicked(at); });
        connect(control, &QQuickAbstractButton::pressed, this, [at] { debugPressed(at); });
        break;
    default:
        break;
    }
    // Comes last, so that the bar's present state overrides the starting picture, caption and
    // colour set above.
    uiToolBar->refreshButton(row, at);
}
