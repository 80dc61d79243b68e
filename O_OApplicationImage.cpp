/*
 * Drives five picture slots and a centre view from two inputs: clicks on the delegates, and bytes
 * read from a serial port. Both inputs end by setting the centre picture's source, and a
 * sourceChanged connection copies that source to the picture in a separate full-screen window. A
 * slot's path is read from the key-value store when its delegate is handed over, and written back
 * when the file dialog returns a choice. Clicks and bytes that come before the centre delegate is
 * set change no picture.
 */
#include "O_OApplicationImage.h"

#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "O_OPictureFile.h"
#include "ProjectToolPort.h"
#include "QtMyFile.h"
#include "QuickWindow.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QSerialPort>
#include <QStandardPaths>
#include <QUrl>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {

// The byte that selects each slot, in the order they are looked for.
struct ImageCommand
{
    char byte;
    int slot;
};
// slotOf and byteOf both read this table, so the byte a hint names and the byte a read is matched
// against cannot drift apart. The order of the rows is a priority, not just a listing.
constexpr ImageCommand imageCommands[] = {
    {0x05, 1},
    {0x02, 2},
    {0x03, 3},
    {0x04, 4},
    {0x01, 5},
};

// The container is both visual and QObject parent, so the picture is destroyed with it and needs
// no delete of its own.
QQuickColorImage* makePicture(QQuickItem* container)
{
    auto* image = new QQuickColorImage(container);
    image->setParent(container);
    // The whole picture stays visible in its own proportions, with empty bands where the
    // container's shape differs.
    image->setFillMode(QQuickImage::PreserveAspectFit);
    QQuickItemPrivate::get(image)->anchors()->setFill(container);
    return image;
}

// Callers test the result for null: without a store the slots still work, but no choice is kept.
O_OKeyValueModel* imageStore()
{
    return O_OMySql2::instance()->keyValue;
}

// Upper limit of the hint's text size; the Fit mode shrinks long text from here down to
// hintMinimumPixelSize.
constexpr int hintPixelSize = 20;
constexpr int hintMinimumPixelSize = 8;
constexpr qreal hintMargin = 4;
const QColor hintColor(0x70, 0x70, 0x70);

// Reverse lookup of the table: slot 1 gives 0x05 and slot 5 gives 0x01. A slot that is not in the
// table gives 0.
char byteOf(int slot)
{
    for (const ImageCommand& command : imageCommands) {
        if (command.slot == slot)
            return command.byte;
    }
    return 0;
}

// Under the picture, shown while it shows nothing: a grey box alone does
// not tell the operator that a double-click chooses the file.
QQuickText* makeHint(QQuickItem* container, QQuickColorImage* picture, const QString& emptyText)
{
    auto* hint = new QQuickText(container);
    hint->setParent(container);
    // Hints can contain file names, and plain text keeps characters such as < from being read as
    // markup.
    hint->setTextFormat(QQuickText::PlainText);
    hint->setWrapMode(QQuickText::WordWrap);
    hint->setHAlign(QQuickText::AlignHCenter);
    hint->setVAlign(QQuickText::AlignVCenter);
    hint->setFontSizeMode(QQuickText::Fit);
    hint->setMinimumPixelSize(hintMinimumPixelSize);
    // font() returns a copy, so the changed font has to be set back.
    QFont font = hint->font();
    font.setPixelSize(hintPixelSize);
    hint->setFont(font);
    hint->setColor(hintColor);
    QQuickAnchors* anchors = QQuickItemPrivate::get(hint)->anchors();
    anchors->setFill(container);
    anchors->setMargins(hintMargin);
    const auto follow = [hint, picture, emptyText] {
        switch (picture->status()) {
        case QQuickImageBase::Ready:
        case QQuickImageBase::Loading:
            hint->setVisible(false);
            return;
        case QQuickImageBase::Error:
            hint->setText(O_OApplicationImage::unreadableText(picture->source().toLocalFile()));
            break;
        case QQuickImageBase::Null:
            hint->setText(emptyText);
            break;
        }
        hint->setVisible(true);
    };
    // Both signals are needed. When one unreadable file follows another, the status is Error
    // before and after, and it is the source change that brings the new file's name into the text.
    // The hint is the context object, so the connections end with it.
    QObject::connect(picture, &QQuickImageBase::statusChanged, hint, follow);
    QObject::connect(picture, &QQuickImageBase::sourceChanged, hint, follow);
    // The signals report changes only, so the first state, normally Null with the empty text, is
    // set by hand.
    follow();
    return hint;
}

} // namespace

O_OApplicationImage::O_OApplicationImage(QObject* parent)
    : QObject(parent)
{
    fullScreenWindow = new QuickWindow;
    fullScreenWindow->setFlags(fullScreenWindow->flags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    fullScreenWindow->installEventFilter(this);
    // The picture needs the window's content item as its container, so the window must be made
    // first.
    fullScreenImage = makePicture(fullScreenWindow->contentItem());
    createFileDialog();
}

// The window has no parent and is deleted here; its content item and fullScreenImage go with it. A
// port that was never opened is null, which delete ignores.
O_OApplicationImage::~O_OApplicationImage()
{
    delete serialPort;
    delete fullScreenWindow;
}

// For slot 1 the byte reads 05: the value 5 in base 16, two places wide, filled with 0.
QString O_OApplicationImage::slotHintText(int slot)
{
    return tr("Double-click to choose picture %1 (byte %2 shows it)", "双击选择图片%1 (串口字节%2显示它)")
        .arg(slot)
        .arg(int(byteOf(slot)), 2, 16, QLatin1Char('0'));
}

QString O_OApplicationImage::centreHintText()
{
    return tr("Click a picture on the right, or send its byte on the serial port",
              "单击右侧的图片,或从串口发送它的字节");
}

QString O_OApplicationImage::unreadableText(const QString& path)
{
    return tr("Cannot show %1: double-click to choose another", "无法显示%1,请双击重新选择")
        .arg(QFileInfo(path).fileName());
}

QString O_OApplicationImage::tooLargeText(const QString& path, const QString& why)
{
    // The two-argument arg replaces both places in one pass, so a "%2" inside a file name is not
    // taken for the place of the reason.
    return tr("Cannot show %1 (%2): double-click to choose another", "无法显示%1(%2),请双击重新选择")
        .arg(QFileInfo(path).fileName(), why);
}

// Slot 3 gives "image3". Paths already stored are found only under these keys, so a new prefix
// would lose them.
QString O_OApplicationImage::storeKey(int slot)
{
    return QStringLiteral("image") + QString::number(slot);
}

// The table's order decides, not the order of arrival: the bytes 01 05 give slot 1, because 05 is
// looked for first. Empty input gives 0.
int O_OApplicationImage::slotOf(const QByteArray& bytes)
{
    for (const ImageCommand& command : imageCommands) {
        if (bytes.contains(command.byte))
            return command.slot;
    }
    return 0;
}

void O_OApplicationImage::createFileDialog()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty())
        folder = QtMyFile::instance()->privateSaveDir;
    fileDialog.setDirectory(folder);
    fileDialog.setNameFilter(QStringLiteral("Image Files (*.png *.jpg *.jpeg *.bmp *.svg)"));
    fileDialog.setViewMode(QFileDialog::List);
    connect(&fileDialog, &QFileDialog::fileSelected, this, &O_OApplicationImage::fileSelected);
    // A cancelled dialog emits finished without fileSelected, so the target is cleared here too.
    connect(&fileDialog, &QDialog::finished, this, [this] { pendingImage = nullptr; });
}

// Slot n stands at index n - 1. Out-of-range numbers give null, which readCommand relies on when
// slotOf returns 0.
QQuickColorImage* O_OApplicationImage::slotImage(int slot) const
{
    const QQuickColorImage* const images[] = {image1, image2, image3, image4, image5};
    return slot >= 1 && slot <= slotCount ? const_cast<QQuickColorImage*>(images[slot - 1]) : nullptr;
}

// As in the other setters, an unchanged value returns early, so no signal is sent and nothing is
// connected twice.
void O_OApplicationImage::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void O_OApplicationImage::set_comboBox(QQuickComboBox* value)
{
    if (comboBox == value)
        return;
    comboBox = value;
    fillPortNames(comboBox);
    // set_open makes the same call, so whichever of the two controls is set second passes both.
    followToolPort(this, open, serialPort, comboBox);
    emit comboBoxChanged();
}

void O_OApplicationImage::set_flush(QQuickButton* value)
{
    if (flush == value)
        return;
    flush = value;
    if (flush) {
        // If another button is set and then this one again, its first connection still stands;
        // UniqueConnection prevents a second one, which would rescan twice per click.
        connect(flush, &QQuickAbstractButton::clicked, this, &O_OApplicationImage::rescan, Qt::UniqueConnection);
    }
    emit flushChanged();
}

void O_OApplicationImage::set_open(QQuickButton* value)
{
    if (open == value)
        return;
    open = value;
    if (open)
        connect(open, &QQuickAbstractButton::clicked, this, &O_OApplicationImage::openPort, Qt::UniqueConnection);
    followToolPort(this, open, serialPort, comboBox);
    emit openChanged();
}

void O_OApplicationImage::set_text(QQuickText* value)
{
    if (text == value)
        return;
    text = value;
    emit textChanged();
}

void O_OApplicationImage::set_status(QQuickText* value)
{
    if (status == value)
        return;
    status = value;
    emit statusChanged();
}

void O_OApplicationImage::set_fullScreen(QQuickButton* value)
{
    if (fullScreen == value)
        return;
    fullScreen = value;
    if (fullScreen)
        connect(fullScreen, &QQuickAbstractButton::clicked, this, &O_OApplicationImage::showFullScreen,
            Qt::UniqueConnection);
    emit fullScreenChanged();
}

void O_OApplicationImage::set_imageCenterB(QQuickItemDelegate* value)
{
    if (imageCenterB == value)
        return;
    imageCenterB = value;
    if (imageCenterB) {
        imageCenter = makePicture(imageCenterB);
        hints[0] = makeHint(imageCenterB, imageCenter, centreHintText());
        connect(imageCenterB, &QQuickAbstractButton::doubleClicked, this, &O_OApplicationImage::showFullScreen);
        // The lambda keeps this picture's own pointer, so the connection goes on reading the
        // picture it was made for even if imageCenter is later replaced.
        QQuickColorImage* center = imageCenter;
        connect(center, &QQuickImageBase::sourceChanged, fullScreenImage,
            [this, center] { fullScreenImage->setSource(center->source()); });
    }
    emit imageCenterBChanged();
}

// member and image are references to the slot's own fields, so assigning them here is what makes
// slotImage find the new picture.
void O_OApplicationImage::setSlot(
    int slot, QQuickItemDelegate* delegate, QQuickItemDelegate*& member, QQuickColorImage*& image)
{
    member = delegate;
    if (!delegate)
        return;
    image = makePicture(delegate);
    QQuickColorImage* picture = image;
    // The source is read at the click, so a file chosen later is the one shown.
    connect(delegate, &QQuickAbstractButton::clicked, this, [this, picture] {
        if (imageCenter)
            imageCenter->setSource(picture->source());
    });
    connect(
        delegate, &QQuickAbstractButton::doubleClicked, delegate,
        [this, picture] {
            // open() returns at once, so the target has to be remembered until fileSelected runs.
            pendingImage = picture;
            fileDialog.open();
        },
        Qt::DirectConnection);
    hints[slot] = makeHint(delegate, image, slotHintText(slot));
    // Must come last: showPicture finds the picture through slotImage and may write a refusal into
    // hints[slot].
    showPicture(slot, imageStore() ? imageStore()->getText(storeKey(slot)) : QString());
}

void O_OApplicationImage::showPicture(int slot, const QString& path)
{
    QQuickColorImage* image = slotImage(slot);
    QString why;
    // The image would decode whatever it is given, whole.
    if (O_OPictureFile::refused(path, &why)) {
        // Clearing comes before the text: the change of source runs the hint's own handler, which
        // writes its general text and would otherwise replace the reason.
        image->setSource(QUrl());
        hints[slot]->setText(tooLargeText(path, why));
        hints[slot]->setVisible(true);
        return;
    }
    image->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
}

void O_OApplicationImage::set_imageButton1(QQuickItemDelegate* value)
{
    if (imageButton1 == value)
        return;
    // setSlot writes imageButton1 itself, so the signal goes out when picture and hint are already
    // in place.
    setSlot(1, value, imageButton1, image1);
    emit imageButton1Changed();
}

void O_OApplicationImage::set_imageButton2(QQuickItemDelegate* value)
{
    if (imageButton2 == value)
        return;
    setSlot(2, value, imageButton2, image2);
    emit imageButton2Changed();
}

void O_OApplicationImage::set_imageButton3(QQuickItemDelegate* value)
{
    if (imageButton3 == value)
        return;
    setSlot(3, value, imageButton3, image3);
    emit imageButton3Changed();
}

void O_OApplicationImage::set_imageButton4(QQuickItemDelegate* value)
{
    if (imageButton4 == value)
        return;
    setSlot(4, value, imageButton4, image4);
    emit imageButton4Changed();
}

void O_OApplicationImage::set_imageButton5(QQuickItemDelegate* value)
{
    if (imageButton5 == value)
        return;
    setSlot(5, value, imageButton5, image5);
    emit imageButton5Changed();
}

void O_OApplicationImage::fileSelected(const QString& path)
{
    if (!pendingImage)
        return;
    // The slot number is recovered by comparing pointers. The path is stored even if showPicture
    // refused it; the next setSlot reads it back and checks it again.
    for (int slot = 1; slot <= slotCount; ++slot) {
        if (slotImage(slot) != pendingImage)
            continue;
        showPicture(slot, path);
        if (imageStore())
            imageStore()->updateText(storeKey(slot), path);
    }
    pendingImage = nullptr;
}

void O_OApplicationImage::showFullScreen()
{
    fullScreenWindow->showFullScreen();
}

bool O_OApplicationImage::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since only key events are QKeyEvent objects. Returning
    // true ends the key's handling here, and the window is only hidden, so it can be shown again.
    if (watched == fullScreenWindow && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        fullScreenWindow->hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void O_OApplicationImage::rescan()
{
    rescanPortNames(comboBox);
}

void O_OApplicationImage::openPort()
{
    // readyRead is connected only when the press ended in an opened port.
    if (pressToolPort(serialPort, comboBox, baudRate, text, open) == ToolPortPress::Opened)
        connect(serialPort, &QSerialPort::readyRead, this, &O_OApplicationImage::readCommand);
}

void O_OApplicationImage::readCommand()
{
    // Each read is judged alone. A command is one byte, so it cannot be split between reads, but
    // of several in one read only one takes effect.
    const QByteArray bytes = serialPort->readAll();
    if (status)
        status->setText(QString::fromLatin1(bytes.toHex().toUpper()));
    // Without a known byte the slot is 0, the picture is null and the centre keeps what it shows.
    // The status still shows the bytes, 05 0A as "050A".
    const int slot = slotOf(bytes);
    QQuickColorImage* picture = slotImage(slot);
    if (picture && imageCenter)
        imageCenter->setSource(picture->source());
}
