/*
 * Carries a firmware file from the file dialog to the PLC driver, which works in another thread.
 * firmwareOpenFile() cuts the file into packetList, firmwareWrite() asks through the shared centre
 * dialog, and confirmed() posts a copy of the list to the driver. The page learns its driver from
 * the document through followPageDriver(), and progress comes back to set_currentPack(). Packets
 * and progress cross between the threads as queued calls that carry copies.
 */
#include "O_OFirmwareUpdate.h"

#include "O_O.h"
#include "O_OCenterWindow.h"
#include "O_OFirmwarePackets.h"
#include "O_ODevicePLCPlus.h"
#include "O_ODialog.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QFile>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtQml/qqml.h>

namespace {
// One dialog is shared by all page objects. The reference lets setCenterDialog() store it, and the
// QPointer turns null if the dialog is destroyed, which firmwareWrite() tests.
QPointer<O_ODialog>& firmwareCentreDialog()
{
    static QPointer<O_ODialog> dialog;
    return dialog;
}

// The driver whose signals reach a page object; a later update with another
// driver disconnects the old one first.
QPointer<O_ODevicePLCPlus>& firmwareRememberedDriver()
{
    static QPointer<O_ODevicePLCPlus> remembered;
    return remembered;
}

// "Firmware Update" ahead of the warning, as words in English.
QString warningBeforeUpdate()
{
    const Tr* words = Tr::instance();
    return words->joined(words->joined(words->firmware, words->update), words->firmwareWillClearProgram);
}
}

O_OFirmwareUpdate::O_OFirmwareUpdate(QObject* parent)
    : QObject(parent)
{
    QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (start.isEmpty())
        start = QtMyFile::instance()->genericSaveDir;
    fileDialog.setDirectory(start);
    fileDialog.setNameFilter(QStringLiteral("Bin Files (*.bin *.hex)"));
    fileDialog.setViewMode(QFileDialog::List);
    connect(&fileDialog, &QFileDialog::urlSelected, this, &O_OFirmwareUpdate::set_fileUrl);

    followPageDriver();
}

void O_OFirmwareUpdate::followPageDriver()
{
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    if (!document)
        return;
    // The document's driver is read in the document's thread and posted
    // here, at once and at every change; the connection ends with this page.
    QPointer<O_OFirmwareUpdate> self(this);
    // Carries the driver over as a QPointer, so a driver destroyed before the posted call runs
    // arrives as null.
    auto post = [self, document] {
        QPointer<O_ODevicePLCPlus> next = document->devicePLCPlus;
        if (self)
            QMetaObject::invokeMethod(self, [self, next] { if (self) self->setDriver(next); }, Qt::QueuedConnection);
    };
    connect(document, &O_OPLCDevice::devicePLCPlusChanged, this, post, Qt::DirectConnection);
    // Picks up a driver that was set before this page existed, for which no change signal would
    // come.
    QMetaObject::invokeMethod(document, post, Qt::QueuedConnection);
}

O_OFirmwareUpdate::~O_OFirmwareUpdate() = default;

void O_OFirmwareUpdate::registerQmlType()
{
    qmlRegisterType<O_OFirmwareUpdate>("O_OFirmwareUpdate", 1, 0, "O_OFirmwareUpdate");
}

void O_OFirmwareUpdate::setCenterDialog(O_ODialog* dialog)
{
    firmwareCentreDialog() = dialog;
}

void O_OFirmwareUpdate::set_firmwareFileSize(qulonglong size)
{
    if (firmwareFileSize == size)
        return;
    firmwareFileSize = size;
    emit firmwareFileSizeChanged();
}

void O_OFirmwareUpdate::set_currentPack(int pack)
{
    if (currentPack == pack)
        return;
    currentPack = pack;
    emit currentPackChanged();
}

void O_OFirmwareUpdate::set_fileUrl(const QUrl& url)
{
    if (fileUrl == url)
        return;
    fileUrl = url;
    emit fileUrlChanged();
}

void O_OFirmwareUpdate::open()
{
    fileDialog.open();
}

void O_OFirmwareUpdate::firmwareShowMessage(const QString& text)
{
    emit firmwareTextAppend(O_O::addTimeStr(text, QStringLiteral("    ")));
}

void O_OFirmwareUpdate::firmwareCreateRadom(int n)
{
    packetList.append(O_OFirmwarePackets::randomPacket(n, QRandomGenerator::global()));
}

void O_OFirmwareUpdate::firmwareOpenFile(QString path)
{
    QByteArray data;
    QString failure;
    // The old packets and size go only after a successful read; a failure leaves both as they
    // were.
    if (!O_OFirmwarePackets::readFile(path, &data, &failure)) {
        firmwareShowMessage(failure);
        return;
    }
    packetList.clear();
    set_firmwareFileSize(qulonglong(data.size()));
    packetList = O_OFirmwarePackets::cut(data, QRandomGenerator::global());
}

void O_OFirmwareUpdate::firmwareWrite()
{
    O_ODialog* dialog = firmwareCentreDialog();
    O_OCenterWindow* box = dialog ? dialog->centerWindow : nullptr;
    if (!box) {
        // Without the box there is no confirmation, so nothing is sent.
        firmwareShowMessage(warningBeforeUpdate());
        return;
    }
    const Tr* words = Tr::instance();
    if (box->text)
        box->text->setText(warningBeforeUpdate());
    box->set_names({words->ok, words->cancel});
    // The box is shared, so a check box shown by another question must be hidden here.
    if (box->checkBox)
        box->checkBox->setVisible(false);
    // Asking twice before an answer still gives one connection, hence one update per click.
    connect(box, &O_OCenterWindow::clicked, this, &O_OFirmwareUpdate::confirmed, Qt::UniqueConnection);
    dialog->show();
}

void O_OFirmwareUpdate::setDriver(O_ODevicePLCPlus* device)
{
    // Only stored here; the signals are connected in connectDriver(), once the user has confirmed.
    driver = device;
}

void O_OFirmwareUpdate::connectDriver()
{
    QPointer<O_ODevicePLCPlus>& remembered = firmwareRememberedDriver();
    // The remembered driver is shared by all pages, while connectedDriver belongs to this one. A
    // second page using the same driver passes the first test but fails the second, and so still
    // connects. The caller must have checked that driver is not null.
    if (remembered == driver && connectedDriver == driver)
        return;
    if (remembered)
        disconnect(remembered, nullptr, this, nullptr);
    remembered = driver;
    connectedDriver = driver;
    O_ODevicePLCPlus* device = driver;
    connect(device, &O_ODevicePLCPlus::firmwareShowMessage, this, &O_OFirmwareUpdate::firmwareShowMessage,
            Qt::UniqueConnection);
    // currentPack is read in the driver's thread, then posted here.
    connect(device, &O_ODevicePLCPlus::currentPackChanged, this, [device, self = QPointer<O_OFirmwareUpdate>(this)] {
        const int pack = device->currentPack;
        QMetaObject::invokeMethod(self, [self, pack] { if (self) self->set_currentPack(pack); }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
}

void O_OFirmwareUpdate::confirmed(const QString& button)
{
    const Tr* words = Tr::instance();
    O_ODialog* dialog = firmwareCentreDialog();
    // The answer is the button's text, compared with the current word for OK; any other text only
    // closes the box.
    if (button == words->ok) {
        if (!driver) {
            firmwareShowMessage(words->notHaveDeviceCanUpgrade);
            return;
        }
        connectDriver();
        firmwareShowMessage(words->total + QLatin1Char(' ') + QString::number(packetList.size()) + QLatin1Char(' ')
                            + words->package);
        // The list is implicitly shared, so this copy is cheap, and opening another file later
        // leaves the driver's packets untouched.
        const QList<QByteArray> copy = packetList;
        QPointer<O_ODevicePLCPlus> device = driver;
        QMetaObject::invokeMethod(device, [device, copy] { if (device) device->firmwareUpdate(copy); },
                                  Qt::QueuedConnection);
    }
    // The box serves other questions too; left connected, their OK would start an update.
    if (dialog && dialog->centerWindow)
        disconnect(dialog->centerWindow, &O_OCenterWindow::clicked, this, nullptr);
    if (dialog)
        dialog->hide();
}
