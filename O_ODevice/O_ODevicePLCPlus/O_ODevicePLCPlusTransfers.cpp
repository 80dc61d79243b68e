/*
 * Moves program images between the tables and the controller. For a download the tables are
 * encoded in the GUI thread, and queueDownload, back in the driver's thread, cuts the images into
 * senders and queues them; dealWithDownLoad books each acknowledgement until the awaited tasks are
 * used up. An upload gathers bytes in receiveData until taskDataProcessing can cut off a whole
 * image, which is posted to its table or the menu. A watchdog ends a transfer that went silent and
 * forces the controller to run.
 */
#include "O_OPlcProtocol.h"
#include "O_ODevicePLCPlus.h"
#include "O_ODevicePLCPlusInternal.h"

#include "Application.h"
#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_OGlobal.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCSwitchTask.h"
#include "O_OPLCTableAll.h"
#include "O_OSender.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "PLC.h"
#include "Tr.h"

#include <QJsonObject>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>
#include <QtQuick/private/qquicklistview_p.h>

namespace {

// Posts fn to obj's thread; nothing when obj is gone.
template<typename Obj, typename Fn>
void plcPost(Obj* obj, Fn fn)
{
    // Callers may pass a table or menu the document does not have; the image is then dropped here.
    if (!obj)
        return;
    QPointer<Obj> target(obj);
    QMetaObject::invokeMethod(
            obj,
            [target, fn] {
                if (target)
                    fn(target.data());
            },
            Qt::QueuedConnection);
}

} // namespace

// ---------------------------------------------------------------- download

void O_ODevicePLCPlus::download(int code)
{
    O_OPLCDevice* doc = document();
    if (!doc)
        return;
    const int pageType = doc->taskType;
    const int page = shownTask();
    const bool menuShown = page == O_OPLCTableAll::MenuPage;
    // Guarded pointers, because a table can be deleted between this call and the moment the GUI
    // thread encodes it.
    QMap<int, QPointer<O_OTaskTableModel>> tables;
    for (auto it = doc->tables.constBegin(); it != doc->tables.constEnd(); ++it)
        tables.insert(it.key(), it.value());
    QPointer<O_OTaskMenu> menu = doc->taskMenu.data();
    const QVersionNumber firmware = deviceInfo.version;
    const QString typeText = deviceInfo.type;
    QPointer<O_ODevicePLCPlus> driver(this);
    // The page, not its tables view: the view's member is the page's to read.
    QObject* gui = doc->plcUi;
    if (!gui)
        return;
    // The tables and the menu belong to the GUI thread: the images are made
    // there from copies, once, and come back here to be queued.
    QMetaObject::invokeMethod(
            gui,
            [driver, code, pageType, page, menuShown, tables, menu, firmware, typeText] {
                QList<QPair<int, QString>> images;
                bool failed = false;
                if (code == PLCDownloadCurrent) {
                    if (menuShown) {
                        if (menu)
                            images.append({pageType == 67 ? 66 : 22, menu->menuToStm32(pageType, firmware)});
                    } else if (O_OTaskTableModel* table = tables.value(page)) {
                        // The current page is encoded even when it is empty, since the non-empty
                        // switch is off here. An empty text is turned away later in queueDownload.
                        images.append({page, table->encodeImage(table->imageContext(firmware, typeText), false)});
                    }
                } else {
                    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
                        const int task = it.key();
                        // Page type 67 leaves out task 63; the other types leave out task 19 and
                        // everything above 21. The menu is not in this loop at all, it goes out
                        // just with PLCDownloadCurrent.
                        if (pageType == 67 ? task == 63 : (task == 19 || task > 21))
                            continue;
                        O_OTaskTableModel* table = it.value();
                        if (!table)
                            continue;
                        // After the first failure no further table is encoded; the loop runs out
                        // with empty texts, as the whole download will be refused.
                        const QString text = failed ? QString()
                                                    : table->encodeImage(table->imageContext(firmware, typeText),
                                                                         code == PLCDownloadNonEmpty);
                        // An empty text counts as a failure just when the table reports an error;
                        // otherwise the table is left out of the download.
                        if (text.isEmpty()) {
                            if (table->isError)
                                failed = true;
                            continue;
                        }
                        images.append({task, text});
                    }
                }
                if (!driver)
                    return;
                // Back to the driver's thread, where the senders and the download counters are
                // handled. The images travel as copies, so later edits in the tables do not reach
                // them.
                QMetaObject::invokeMethod(
                        driver,
                        [driver, code, images, failed, pageType] {
                            if (driver)
                                driver->queueDownload(code, images, failed, pageType);
                        },
                        Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
}

int O_ODevicePLCPlus::lineBaudRate() const
{
    QObject* transport = comAdminPlus ? comAdminPlus->transport : nullptr;
    if (auto* port = qobject_cast<QSerialPort*>(transport))
        return port->baudRate();
    // Zero says that the link is not a serial port, and imageSenders then adds nothing to its
    // wait.
    return 0;
}

QList<O_OSender*> O_ODevicePLCPlus::imageSenders(int code, const QString& text, int task)
{
    QList<O_OSender*> senders;
    QString image = text;
    // The password takes the place of characters 4 to 27 and must be in before byte_plcCheckCode
    // works on the text. It has to be 24 characters long, or everything behind it would shift.
    if (!password.isEmpty())
        image.replace(4, 24, password);
    const QByteArray wire = O_O::byte_plcCheckCode(image);
    const int mode = int(deviceInfo.communicationMode);
    const bool several = code != PLCDownloadCurrent;
    // Downloads of many images carry the task number in the sender; a download of the current page
    // leaves the variant empty.
    const QVariant taskValue = several ? QVariant(task) : QVariant();
    int single = several ? waits.imagesWrite : waits.imageWrite;
    // A slow serial line needs longer than the controller's time-outs allow
    // at 115200 baud: the wait grows with the image's time on the wire.
    const int baud = lineBaudRate();
    // Ten bits go over the line for each byte. An image of 6138 bytes takes 6393 ms at 9600 baud
    // and 532 ms at 115200, so 5861 ms are added.
    if (baud > 0 && baud < 115200)
        single += int(qint64(wire.size()) * 10 * 1000 / baud - qint64(wire.size()) * 10 * 1000 / 115200);
    // Links other than these two modes take the whole image as one request.
    if (mode != WiFi && mode != MqttLanPLC) {
        O_OSender* sender = plcSender(code, wire, single, several ? waits.downloadDelay : waits.downloadCurrentDelay);
        sender->variant = taskValue;
        senders.append(sender);
        return senders;
    }
    // An image of 6138 bytes becomes three chunks of 2000 and one of 138 over WiFi, or 23 chunks
    // of 256 and one of 250 in the other mode.
    const int size = mode == WiFi ? 2000 : 256;
    const int n = wire.size() / size;
    for (int i = 0; i < n; ++i)
        senders.append(plcSender(code, wire.mid(i * size, size), waits.chunkTimeout, waits.chunkDelay));
    // A last chunk without bytes would be refused by the scheduler; the
    // last whole chunk then waits for the acknowledgement instead.
    if (wire.size() % size == 0 && n > 0) {
        O_OSender* last = senders.last();
        // The acknowledgement comes for the image as a whole, so the final chunk gets the long
        // wait and the task number, while the chunks before it keep the short chunk time-out.
        last->timeout = waits.imageAck;
        last->intervalTime = waits.downloadCurrentDelay;
        last->variant = taskValue;
    } else {
        O_OSender* last = plcSender(code, wire.mid(n * size), waits.imageAck, waits.downloadCurrentDelay);
        last->variant = taskValue;
        senders.append(last);
    }
    return senders;
}

void O_ODevicePLCPlus::queueDownload(int code, const QList<QPair<int, QString>>& images, bool failed, int pageType)
{
    const bool network = onNetworkLink();
    if (code == PLCDownloadCurrent) {
        // No image is made when the menu or table was gone, and an empty text means that the table
        // gave none; either way nothing is queued.
        if (images.isEmpty() || images.first().second.isEmpty())
            return;
        const int task = images.first().first;
        const int menuSlot = pageType == 67 ? 66 : 22;
        report(task == menuSlot ? Tr::instance()->joined(tr("Writing Task"), tr("Total Menu"), QStringLiteral(": "))
                                : tr("Writing Task") + QLatin1Char(':') + plcTwoDigits(task));
        for (O_OSender* sender : imageSenders(code, images.first().second, task))
            queue(sender, false);
        // Should the answers stop on a network link, watchdogExpired forces the run that
        // dealWithDownLoad would have asked for.
        if (network)
            forceRunWatchdog->start(waits.forceRunWatchdog);
        return;
    }
    // One table that fails refuses the whole download, including the images already made, so the
    // controller does not get part of a program.
    if (failed) {
        O_ODEBUG << "download refused: a table cannot be encoded";
        return;
    }
    QList<QList<O_OSender*>> perImage;
    for (const auto& image : images)
        perImage.append(imageSenders(code, image.second, image.first));
    // The version decides where the annotations go. From 5.3 to below 5.6 a force run and the
    // annotations precede the last image. At 5.6 they follow the last image, or precede it when it
    // is the sole one. Below 5.3 and from 5.7 on this method sends none.
    const bool from53 = versionAtLeast(5, 3);
    const bool from56 = versionAtLeast(5, 6);
    const bool from57 = versionAtLeast(5, 7);
    const int n = perImage.size();
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        // Before the last image, whole: between its chunks the controller
        // would take the force run for image data.
        if (last && from53 && !from56) {
            doing(PLCForceRun);
            doing(SetMyData);
        }
        if (last && n == 1 && from56 && !from57)
            doing(SetMyData);
        for (O_OSender* sender : perImage.at(i))
            queue(sender, false);
    }
    if (n > 1 && from56 && !from57)
        doing(SetMyData);
    // Asks the link itself whether the images got into its queue; if not, no tasks are awaited and
    // the download does not count as started.
    const bool queued = n > 0 && comAdminPlus && comAdminPlus->isSendersCotains(this, code);
    downloadKind = code;
    downloadTasks.clear();
    if (queued) {
        // These are the tasks still to be answered; downloadTaskEnded takes them out one by one
        // and reports when the list is empty.
        for (const auto& image : images)
            downloadTasks.append(image.first);
    }
    downloadWritten = 0;
    downloadTotal = downloadTasks.size();
    if (queued && !downloading) {
        downloading = true;
        emit downloadingChanged();
    }
    if (network)
        forceRunWatchdog->start(waits.forceRunWatchdog);
}

void O_ODevicePLCPlus::stopDownload()
{
    clearOwnRequests();
    nextTodo = -1;
    // A network link's watchdog stays: its force run brings the controller
    // out of the interrupted download.
    if (downloading) {
        downloading = false;
        emit downloadingChanged();
    }
}

void O_ODevicePLCPlus::endDownloading()
{
    if (!downloading)
        return;
    // While the link still reports images of either kind, one failed task does not end the
    // download.
    if (comAdminPlus && (comAdminPlus->isSendersCotains(this, PLCDownloadAll, {0})
                         || comAdminPlus->isSendersCotains(this, PLCDownloadNonEmpty, {0})))
        return;
    downloading = false;
    emit downloadingChanged();
}

void O_ODevicePLCPlus::downloadTaskEnded(int task, bool written)
{
    // A task that is not awaited, or was answered before, changes nothing, so a repeated
    // acknowledgement neither counts twice nor repeats the closing message.
    if (!downloadTasks.removeOne(task))
        return;
    if (written)
        ++downloadWritten;
    if (!downloadTasks.isEmpty())
        return;
    const Tr* words = Tr::instance();
    // With three tasks of which one failed, the line says 2 of 3 tasks written.
    QString line = downloadWritten == downloadTotal
                           ? tr("Download finished: %1 tasks").arg(downloadTotal)
                           : tr("Download finished: %1 of %2 tasks written").arg(downloadWritten).arg(downloadTotal);
    // The run defaults live in the settings menu, which only Download
    // Current writes: a user who set them expects them on the controller.
    const QString operation = downloadKind == PLCDownloadAll ? words->downloadAll : words->downloadNonEmpty;
    line += QLatin1String(". ")
            + tr("The settings menu is not part of %1: %2 on the \"%3\" page writes it.")
                      .arg(operation, words->downloadCurrent, words->totalMenu);
    report(line);
}

void O_ODevicePLCPlus::dealWithDownLoad()
{
    // The answer is the two bytes ED EA, then the status, then the task number.
    if (eligibleData.size() < 4 || !eligibleData.startsWith(QByteArray::fromHex("EDEA")))
        return;
    const O_OPLCDevice* doc = document();
    // Without a document the larger page type is assumed, so 66 is taken as the menu.
    const int menuSlot = (doc ? doc->taskType : 67) == 67 ? 66 : 22;
    const int status = quint8(eligibleData.at(2));
    const int task = quint8(eligibleData.at(3));
    const QString number = plcTwoDigits(task);
    const Tr* words = Tr::instance();
    // Must be tested before the plain success: with this number the answer is about the time
    // calibration and belongs to no task.
    if (status == 0 && task == 0xED) {
        report(words->joined(words->success, words->joined(words->calibration, words->time)));
    } else if (status == 0) {
        report(task == menuSlot ? tr("Succeeded in writing to the total menu")
                                : tr("Successful write Task") + QLatin1Char(':') + number);
        // The switcher follows the download task by task.
        if (O_OPLCDevice* page = document())
            page->setModelVisible(task);
        // Keeps the answer to a request of another kind out of the count of the running download.
        if (currentName == downloadKind)
            downloadTaskEnded(task, true);
        if (comAdminPlus) {
            const bool several = currentName == PLCDownloadAll || currentName == PLCDownloadNonEmpty;
            const bool more = several && comAdminPlus->isSendersCotains(this, currentName, {0});
            // The flag follows what is still queued, and the signal goes out just when the value
            // changes.
            if (more != downloading) {
                downloading = more;
                emit downloadingChanged();
            }
        }
    } else if (status == 1) {
        report(tr("Writing to Task") + QLatin1Char(':') + number + QLatin1Char(' ') + tr("Check code error"));
        endDownloading();
        if (currentName == downloadKind)
            downloadTaskEnded(task, false);
    } else if (status == 2) {
        // A refused password leaves here, so the force run at the end is not sent.
        passwordError(words->task + QLatin1Char(':') + number + QLatin1Char(' ') + words->passwordMistake);
        return;
    } else if (status == 3) {
        report(task == menuSlot ? words->joined(tr("Total Menu"), tr("Communication timeout"))
                                : words->task + QLatin1Char(':') + number + QLatin1Char(' ')
                                        + tr("Communication timeout"));
        endDownloading();
        if (currentName == downloadKind)
            downloadTaskEnded(task, false);
    }
    // On a network link the controller is set running again once no images of a larger download
    // are reported as waiting; before that a force run would fall between two images.
    if (comAdminPlus && onNetworkLink() && !comAdminPlus->isSendersCotains(this, PLCDownloadAll, {0})
        && !comAdminPlus->isSendersCotains(this, PLCDownloadNonEmpty, {0}))
        forceRun();
}

// ---------------------------------------------------------------- upload

void O_ODevicePLCPlus::uploadOne()
{
    const int task = shownTask();
    if (task < 0)
        return;
    // Starts the upload from zero: no accepted bytes, and a new copy of the program is due before
    // the first image is applied.
    acceptedUploadLength = 0;
    uploadCopyKept = false;
    QByteArray frame = withPassword(PLC::PLCUploadOne, plcPasswordAt);
    // The task number belongs to the frame that byte_plcCheck works on, so it is added first.
    frame.append(char(task));
    queue(plcSender(PLCUploadOne, O_O::byte_plcCheck(frame), 3000, 30), false);
}

bool O_ODevicePLCPlus::uploadInFlight() const
{
    // An upload counts as in flight while its request is at the head of the link and belongs to
    // this driver. The loop in taskDataProcessing and the watchdog both rely on this.
    const O_OSender* head = comAdminPlus ? comAdminPlus->head() : nullptr;
    return head && head->device == this && (head->name == PLCUpload || head->name == PLCUploadOne);
}

void O_ODevicePLCPlus::watchdogExpired()
{
    // The link went: the transfer ended with it and was said then.
    if (!comAdminPlus)
        return;
    // A long download (65 images over WiFi take longer than the watchdog)
    // must not get a force run between its images: wait for its end.
    if (comAdminPlus
        && (comAdminPlus->isSendersCotains(this, PLCDownloadCurrent) || comAdminPlus->isSendersCotains(this, PLCDownloadAll)
            || comAdminPlus->isSendersCotains(this, PLCDownloadNonEmpty))) {
        forceRunWatchdog->start(waits.forceRunWatchdog);
        return;
    }
    // An upload whose data stopped would otherwise stay in flight for good:
    // it ends here, and the user is told.
    if (uploadInFlight()) {
        // The broken part is thrown away and the block timer stopped, so that neither reaches into
        // the next upload.
        receiveData.clear();
        uploadTimer->stop();
        if (app)
            app->popUpMessage(0, tr("Stop Upload"));
        // The time-out of this request was suspended in taskDataProcessing, so the link has to be
        // moved on by hand.
        comAdminPlus->writeNext();
    }
    forceRun();
}

void O_ODevicePLCPlus::taskDataProcessing()
{
    if (receiveData.isEmpty())
        return;
    // The images come at the controller's pace; the watchdog ends a silent one.
    if (comAdminPlus)
        comAdminPlus->suspendTimeout(currentSender);
    const O_OPLCDevice* doc = document();
    const int pageType = doc ? doc->taskType : 67;
    const int lastTask = pageType == 67 ? 65 : 21;
    const int menuSlot = pageType == 67 ? 66 : 22;
    // A menu image has 5018 bytes from version 5.4 on and 4018 before; a task image has 6138.
    const int menuSize = versionAtLeast(5, 4) ? 5018 : 4018;
    const bool wifi = int(deviceInfo.communicationMode) == WiFi;
    const bool network = onNetworkLink();

    // Byte 15 names the task, and the WiFi header alone is 18 bytes long, so nothing is decided
    // before that many have come.
    if (receiveData.size() <= 17)
        return;
    if (wifi) {
        // The controller sends a block and waits: "OK" when it is whole, or
        // the block timer asks for it again. Only whole blocks are accepted,
        // so a resent block replaces the broken one.
        uploadTimer->stop();
        const int task = quint8(receiveData.at(15));
        // The header comes as a block of its own and is confirmed before any data. A resend
        // request later falls back to this length at the least.
        if (acceptedUploadLength == 0 && receiveData.size() == 18) {
            acceptedUploadLength = 18;
            emit comAdminPlus->write(QByteArrayLiteral("OK"));
            return;
        }
        const int fresh = receiveData.size() - acceptedUploadLength;
        const int block = task == menuSlot ? 200 : 306;
        const int left = (task == menuSlot ? menuSize : 6138) - acceptedUploadLength;
        // After the 18 header bytes a task image is 20 blocks of 306, and a menu image of 5018
        // bytes is 25 blocks of 200. The smaller of block and rest is taken, so that the end of
        // the image is not waited past.
        if (fresh < qMin(block, left)) {
            uploadTimer->start(waits.uploadBlock);
            return;
        }
        acceptedUploadLength = receiveData.size();
        // The block that completes the image gets no "OK" here; the image is taken below instead.
        if (fresh < left)
            emit comAdminPlus->write(QByteArrayLiteral("OK"));
    }
    // Several whole images may have come in one arrival: every one is taken.
    while (receiveData.size() > 17) {
        const int task = quint8(receiveData.at(15));
        const int size = task == menuSlot ? menuSize : 6138;
        // A number that is neither a task nor the menu is not waited for: what has come, up to
        // 6138 bytes, is removed without being applied.
        if (task <= lastTask || task == menuSlot) {
            if (receiveData.size() < size)
                return;
        }
        const QByteArray image = receiveData.left(size);
        receiveData.remove(0, qMin(size, receiveData.size()));
        // The next image is counted from its own header again.
        acceptedUploadLength = 0;
        if (task <= lastTask)
            takeTaskImage(task, image, lastTask, network);
        else if (task == menuSlot)
            takeMenuImage(image, pageType, network);
        // Taking the last image moves the link on to the next request, and bytes left over then
        // must not be read as a further image.
        if (!uploadInFlight())
            return;
        O_OPlcProtocol::cutToUploadImage(receiveData);
    }
}

void O_ODevicePLCPlus::keepCopyOnce(O_OPLCDevice* doc)
{
    // One copy for each upload, made ahead of the first image so that it holds the program as it
    // was. Without a document the flag stays down, and a later image can still make the copy.
    if (uploadCopyKept || !doc)
        return;
    uploadCopyKept = true;
    doc->keepCopyBeforeUpload();
}

void O_ODevicePLCPlus::takeTaskImage(int task, const QByteArray& image, int lastTask, bool network)
{
    if (network && comAdminPlus)
        emit comAdminPlus->write(QByteArrayLiteral("SOCKET_SEND"));
    // A full upload ends with the highest task number, a single one with whatever image it gets.
    const bool end = task == lastTask || currentName == PLCUploadOne;
    O_OPLCDevice* doc = document();
    keepCopyOnce(doc);
    O_OTaskTableModel* table = doc ? doc->tables.value(task) : nullptr;
    // Everything the table needs is copied here, because applyImage runs later in the table's
    // thread.
    const QString hex = QString::fromLatin1(image.toHex());
    const QJsonObject annotations = annotationDocument.object();
    const QVersionNumber firmware = deviceInfo.version;
    const QString typeText = deviceInfo.type;
    plcPost(table, [hex, annotations, firmware, typeText](O_OTaskTableModel* t) {
        t->applyImage(hex, t->imageContext(firmware, typeText), annotations);
    });
    // Posted after the image, so the task is shown once it is filled.
    if (doc)
        doc->setModelVisible(task);
    if (end && currentName == PLCUpload) {
        if (doc)
            showFirstFilledTask(doc->tables, lastTask);
        // As a download closes with its count: the user sees where the
        // transfer ended without reading the tables.
        report(tr("Upload finished: %1 tasks").arg(lastTask + 1));
        if (doc)
            doc->sayUploadCopyAgain();
    }
    if (end) {
        // Must fall here: annotationsDone starts an upload whenever the flag is set, so the next
        // reading of annotations would bring another one.
        uploadAfterRead = false;
        forceRun();
        writeNext();
    }
}

void O_ODevicePLCPlus::showFirstFilledTask(const QMap<int, O_OTaskTableModel*>& tables, int lastTask)
{
    // The check runs later in the page's thread, so the tables are held by guarded pointers.
    // Tables above lastTask are no upload targets and are left out.
    QMap<int, QPointer<O_OTaskTableModel>> guarded;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        if (it.key() <= lastTask)
            guarded.insert(it.key(), it.value());
    }
    // The view followed the upload to its last task, most often empty: it
    // ends on the first task that holds commands. Posted behind the images,
    // so the tables are filled when it runs.
    plcPost(O_OPLC::instance(), [guarded](O_OPLC* page) {
        // The map is ordered by task number, so the lowest filled task wins; task 0 stays when
        // every table has just its End row.
        int first = 0;
        for (auto it = guarded.constBegin(); it != guarded.constEnd(); ++it) {
            // Every table counts its End row.
            if (it.value() && it.value()->numberedRowCount > 1) {
                first = it.key();
                break;
            }
        }
        O_OPLCSwitchTask* switcher = page->switchTask;
        // An index the switcher does not have leaves the view where it is.
        if (!switcher || first >= switcher->count())
            return;
        switcher->setCurrentIndex(first);
        if (switcher->listView)
            switcher->listView->positionViewAtIndex(first, QQuickItemView::Beginning);
    });
}

void O_ODevicePLCPlus::takeMenuImage(const QByteArray& image, int pageType, bool network)
{
    O_OPLCDevice* doc = document();
    // Like a task image, the menu overwrites what the program holds, so the copy comes before the
    // image is posted.
    keepCopyOnce(doc);
    QPointer<O_OTaskMenu> menu = doc ? doc->taskMenu.data() : nullptr;
    const QString hex = QString::fromLatin1(image.toHex());
    const QVersionNumber firmware = deviceInfo.version;
    plcPost(menu.data(), [hex, firmware, pageType](O_OTaskMenu* m) { m->stm32ToMenu(pageType, firmware, hex); });
    if (doc)
        doc->setModelVisible(pageType == 67 ? 66 : 22);
    if (network && comAdminPlus)
        emit comAdminPlus->write(QByteArrayLiteral("SOCKET_SEND"));
    if (currentName == PLCUploadOne) {
        forceRun();
        const quint64 generation = bindGeneration;
        // The link moves on after a short pause, and just if this upload is still at its head, so
        // that a request which has taken its place is not cut short.
        QTimer::singleShot(100, this, [this, generation] {
            if (generation == bindGeneration && uploadInFlight())
                writeNext();
        });
    } else if (!uploadAfterRead) {
        // An upload that did not wait for the annotations reads them now. The old document is
        // emptied first, or its notes would be put on the new tables if the reading fails.
        annotationDocument = QJsonDocument();
        doing(GetMyDataVersion);
    }
    if (doc)
        doc->hasTableChanged();
}

void O_ODevicePLCPlus::slot_upLoadTimer8266()
{
    if (comAdminPlus)
        emit comAdminPlus->write(QByteArrayLiteral("ERR"));
    // Drops the unfinished block, so the resent one starts where the last accepted one ended. With
    // 630 bytes accepted, the header and two blocks, and 700 received, the last 70 go.
    receiveData.truncate(acceptedUploadLength);
    uploadTimer->stop();
}
