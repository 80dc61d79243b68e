/*
 * Joins the input fields on the GUI thread to a client and a device that live in worker thread 0.
 * A press goes through bindThen(), which posts the topic binding when the IMEI is new and then the
 * caller's step; the device's message signal brings the result back to the overlay. Creation,
 * binding, steps and deletion are all posted, never waited for, and depend on running in posting
 * order.
 */
#include "DtuTestPage.h"

#include "DeviceTestDTU.h"
#include "DtuCalls.h"
#include "DtuResultOverlay.h"
#include "La.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_OMqtt2Client.h"
#include "O_OThread.h"
#include "O_OInputFrame.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QColor>
#include <QFont>

namespace {

constexpr int imeiFontPixels = 30;
constexpr int inputFrameWidth = 1;
const QColor inputFrameColor(0x80, 0x80, 0x80);
const QColor hintColor(0xA0, 0xA0, 0xA0);
constexpr int smallestInputPixels = 10;

} // namespace

QString DtuTestPage::imeiMissingText()
{
    return tr("Type the DTU's IMEI first: nothing was sent!", "请先输入DTU的IMEI,没有发送!");
}

O_OLineEdit2* DtuTestPage::newInput(int pixelSize, const QString& hint, QQuickItem** hintItem)
{
    auto* input = new O_OLineEdit2(nullptr);
    QFont font = input->font();
    font.setPixelSize(pixelSize);
    input->setFont(font);
    O_OInputFrame::add(input, inputFrameColor, inputFrameWidth);
    // The same padding on both sides; the fitting below subtracts the two from the width.
    input->setRightPadding(input->leftPadding());
    // The input's own fit may end one size too large, and the typed IMEI
    // then scrolls out at the field's left edge: shrink until it fits.
    QObject::connect(input, &QQuickTextInput::contentSizeChanged, input, [input] {
        const qreal room = input->width() - input->leftPadding() - input->rightPadding();
        QFont fitted = input->font();
        // Takes off one pixel per signal: the new font changes the content size, which raises the
        // signal again until the text fits or the size is 10. A room of 0 or less means there is
        // no width to fit into yet. The size is never raised again here.
        if (room > 0 && input->contentWidth() > room && fitted.pixelSize() > smallestInputPixels) {
            fitted.setPixelSize(fitted.pixelSize() - 1);
            input->setFont(fitted);
        }
    });
    auto* hintText = new O_OTextCenterAuto(nullptr);
    hintText->setText(hint);
    hintText->setColor(hintColor);
    O_OUi::setParentAnchorsFill(hintText, input);
    QObject::connect(input, &QQuickTextInput::textChanged, hintText,
                     [input, hintText] { hintText->setVisible(input->text().isEmpty()); });
    if (hintItem)
        *hintItem = hintText;
    return input;
}

DtuTestPage::DtuTestPage(QQuickItem* parent, DeviceTestDTU* device, qreal spacing)
    : QQuickItem(parent)
    , worker(std::make_shared<Worker>())
    , testDevice(device)
{
    inWorker([](Worker& w) {
        w.client = DtuCalls::newTestBrokerClient();
        w.client->connectToHost();
    });
    // The device must come without a QObject parent, since Qt refuses to move an object that has
    // one.
    device->moveToThread(O_OThread::i(0));

    mainColumn = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    mainColumn->spacing = int(spacing);
    // Clear of the window's edges: a button's frame on the border reads as cut.
    O_OUi::setParentAnchorsMargins(mainColumn, this, pageMargin);
    imeiField = newInput(imeiFontPixels, QStringLiteral("IMEI"), &imeiPlaceholder);
    mainColumn->push_back(imeiField, La(La::Fill), La(La::Fill));

    // The overlay is a child of the page and not of the column it hides, or it would vanish along
    // with the controls.
    overlay = new DtuResultOverlay(this, mainColumn);
    connect(device, &DeviceTestDTU::message, this, [this](const QString& text) { overlay->show(text); });
}

DtuTestPage::~DtuTestPage()
{
    // Copied to a local because the step runs when the page may already be gone; it must not
    // capture this.
    DeviceTestDTU* device = testDevice;
    inWorker([device](Worker& w) {
        // The device goes first because its destructor still calls into its link to clear its
        // queue.
        delete device;
        for (QObject* object : qAsConst(w.owned))
            delete object;
        delete w.client;
        w.client = nullptr;
        w.owned.clear();
    });
}

void DtuTestPage::inWorker(const std::function<void(Worker&)>& step)
{
    // The step holds its own share of the Worker, which therefore outlives the page until the last
    // posted step has run.
    std::shared_ptr<Worker> w = worker;
    QMetaObject::invokeMethod(O_OThread::thread(0), [w, step] { step(*w); }, Qt::QueuedConnection);
}

bool DtuTestPage::imeiTyped()
{
    // An entry of blanks alone counts as empty.
    if (!imeiField->text().trimmed().isEmpty())
        return true;
    overlay->show(imeiMissingText());
    return false;
}

bool DtuTestPage::bindThen(const std::function<void()>& step)
{
    // Also brings the controls back if the last result was still showing.
    overlay->clear();
    if (!imeiTyped())
        return false;
    const QString imei = imeiField->text();
    // A second press with the same IMEI skips the binding and goes straight to the step.
    if (imei != boundImei) {
        boundImei = imei;
        DeviceTestDTU* device = testDevice;
        inWorker([device, imei](Worker& w) {
            if (w.client)
                w.client->addDevice(device, DtuCalls::subscribeTopic(imei), DtuCalls::publishTopic(imei), 0);
        });
        imeiBound(imei);
    }
    // Posted after the binding, so the device already has its topics when step runs.
    QMetaObject::invokeMethod(testDevice, step, Qt::QueuedConnection);
    return true;
}

// Does nothing by default. An override runs before the caller's step is posted, so whatever it
// posts to the worker comes ahead of that step.
void DtuTestPage::imeiBound(const QString&) {}
