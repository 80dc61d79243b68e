// The image tool as its root starts it: slots from the settings store,
// selection bytes from the device simulator on a pseudo-terminal, clicks,
// the file choice and the full-screen window.
#include <QTest>

#include <QFile>
#include <QImage>
#include <QSerialPort>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

#include "ApplicationImage.h"
#include "HugePicture.h"
#include "ImageScreenSim.h"
#include "KTry.h"
#include "O_OBoundedFile.h"
#include "O_OApplicationImage.h"
#include "O_OComCreator.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "ProjectToolRig.h"
#include "PtyPair.h"
#include "QtMyFile.h"
#include "QuickWindow.h"
#include "StartOptions.h"
#include "TempDocuments.h"

#include <memory>
#include <sys/stat.h>

namespace {

// Calls the signal by name, so a case can raise a click without mouse positions. A failed check in
// here returns only from this helper; the case that called it runs on with the failure recorded.
void emitSignal(QObject* object, const char* signal)
{
    QVERIFY(object);
    QVERIFY(QMetaObject::invokeMethod(object, signal));
}

} // namespace

// The cases share one page, one store and one port, and run in the order declared below. Some
// leave state that later ones rely on: choosingAFile stores another picture for slot 3, and
// restartShowsTheStoredFiles expects it there.
class tst_ApplicationImage : public QObject
{
    Q_OBJECT
    TempDocuments m_home;
    // Members are destroyed in reverse order, so the root goes before the simulator, and the
    // simulator before the pseudo-terminal both use.
    PtyPair m_pty;
    ImageScreenSim m_sim;
    std::unique_ptr<QObject> m_root;
    // Borrowed from the root object, and valid only while m_root holds it.
    O_OApplicationImage* m_page = nullptr;
    QStringList m_files; // slot 1 to 5 at 0 to 4; slot 4 has none stored

    QUrl centre() const { return m_page->imageCenter->source(); }
    QUrl slotUrl(int slot) const { return m_page->slotImage(slot)->source(); }
    QString status() const { return m_page->status->text(); }
    bool openPort(const QString& name);

private slots:
    void initTestCase();
    void init();
    void rootShowsTheStoredSlots();
    void bytesSelectTheSlot_data();
    void bytesSelectTheSlot();
    void eachReadIsSearchedOnItsOwn();
    void clickShowsTheSlot();
    void choosingAFile();
    void fullScreenFollowsAndEscLeaves();
    void reopeningThePort();
    void restartShowsTheStoredFiles();
    void emptyPlacesSayWherePicturesComeFrom_data();
    void emptyPlacesSayWherePicturesComeFrom();
    void unreadableStoredFileIsSaidAndKept();
    void pictureOverTheBoundIsNotLoaded_data();
    void pictureOverTheBoundIsNotLoaded();
};

// The same button opens and closes, so calling this on an open port closes it. The result does not
// tell whether the port opened: reopeningThePort expects true for a missing path as well, and
// reads the outcome from the page's text.
bool tst_ApplicationImage::openPort(const QString& name)
{
    return chooseToolPort(m_page->comboBox, m_page->flush, m_page->open, name);
}

// The order counts: the pictures and their keys are written before the root starts, since the page
// is expected to show them from its start.
void tst_ApplicationImage::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    QVERIFY2(m_pty.isOpen(), qPrintable(m_pty.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    QVERIFY(store);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
    // Slot n has its colour and its path at n - 1. The file names hold a space, so the path must
    // survive both the store and the change to a URL.
    for (int slot = 1; slot <= 5; ++slot) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colours.at(slot - 1));
        const QString path = m_home.home() + QStringLiteral("/slot %1.png").arg(slot);
        QVERIFY(picture.save(path));
        m_files << path;
        // The picture for slot 4 is on disk too, but its key is never set, which makes slot 4 the
        // empty one.
        if (slot != 4)
            QVERIFY(store->updateText(O_OApplicationImage::storeKey(slot), path));
    }
    // The simulator holds end B and the page opens end A, so bytes sent by one arrive at the
    // other.
    QVERIFY2(m_sim.open(m_pty.pathB()), qPrintable(m_sim.errorString()));
    // Set before the root starts, so that end A is the only port the lister reports.
    O_OComCreator::instance()->setPortLister([this] { return QStringList{m_pty.pathA()}; });
    const AppRoot* root = findAppRoot(QStringLiteral("image"));
    QVERIFY(root);
    m_root.reset(root->start(QStringList()));
    auto* image = qobject_cast<ApplicationImage*>(m_root.get());
    QVERIFY(image);
    m_page = image->page;
    QVERIFY(m_page);
    QVERIFY(openPort(m_pty.pathA()));
    QCOMPARE(m_page->text->text(), QStringLiteral("Opened ") + m_pty.pathA());
}

// Runs before each case and each data row. Clearing the status keeps a wait from passing on text
// left by the row before. Slots, stored keys and the port are not reset.
void tst_ApplicationImage::init()
{
    m_page->imageCenter->setSource(QUrl());
    m_page->status->setText(QString());
    m_page->fullScreenWindow->hide();
}

void tst_ApplicationImage::rootShowsTheStoredSlots()
{
    auto* image = qobject_cast<ApplicationImage*>(m_root.get());
    // At this width the check on slot 1 below expects (1280 - 10) / 6, about 211.7, and accepts
    // less than 8 either way.
    QCOMPARE(image->window->size(), QSize(1280, 720));
    QCOMPARE(image->window->title(), QStringLiteral("MirKorvane - Image screen"));
    QCOMPARE(m_page->fullScreen->text(), QStringLiteral("Full screen"));
    QVERIFY(QTest::qWaitForWindowExposed(image->window));
    for (int slot : {1, 2, 3, 5})
        QCOMPARE(slotUrl(slot), QUrl::fromLocalFile(m_files.at(slot - 1)));
    QCOMPARE(slotUrl(4), QUrl());
    QCOMPARE(m_page->slotImage(1)->fillMode(), QQuickImage::PreserveAspectFit);
    // The source is set at once, but the picture may still be loading, so this waits.
    KTRY_COMPARE(m_page->slotImage(1)->status(), QQuickImageBase::Ready);
    // The five slots share a sixth of the width.
    QVERIFY(qAbs(m_page->imageButton1->width() - (image->window->width() - 10) / 6.0) < 8);
    QCOMPARE(m_page->imageButton1->height(), m_page->imageButton5->height());
}

void tst_ApplicationImage::bytesSelectTheSlot_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("slot");
    // Both bytes match a slot. Going by position would give slot 5 for the leading 01; the
    // expected 1 shows that the byte value sets the order.
    QTest::newRow("05 looked for before 01") << QByteArray::fromHex("0105") << 1;
    QTest::newRow("05 is slot 1") << QByteArray::fromHex("05") << 1;
    // Only 01 and 05 trade places: 02, 03 and 04 select the slot of their own number.
    QTest::newRow("01 is slot 5") << QByteArray::fromHex("01") << 5;
    // AA matches nothing, and 02 wins although 03 comes before it.
    QTest::newRow("02 before 03") << QByteArray::fromHex("AA0302") << 2;
    QTest::newRow("04 selects the slot without a file") << QByteArray::fromHex("04") << 4;
    // 0 stands for no slot, and the centre must then keep its picture.
    QTest::newRow("06 selects nothing") << QByteArray::fromHex("06") << 0;
}

void tst_ApplicationImage::bytesSelectTheSlot()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, slot);
    QCOMPARE(O_OApplicationImage::slotOf(bytes), slot);
    // Slot 3 is selected by none of the rows, so its picture in the centre tells a change from no
    // change.
    const QUrl before = QUrl::fromLocalFile(m_files.at(2));
    m_page->imageCenter->setSource(before);
    m_sim.send(bytes);
    // The status shows the read in upper-case hex, such as AA0302. Once it is there the centre is
    // compared without waiting, so the page has to update both while handling the same read.
    KTRY_COMPARE(status(), QString::fromLatin1(bytes.toHex().toUpper()));
    // For slot 4 the expected URL is empty, so the centre is cleared; for 0 it stays as it was.
    QCOMPARE(centre(), slot ? slotUrl(slot) : before);
    QCOMPARE(m_page->fullScreenImage->source(), centre());
}

void tst_ApplicationImage::eachReadIsSearchedOnItsOwn()
{
    // The bytes must arrive as two reads. Joined into one, the status would go straight to 0102
    // and the wait for 01 would fail.
    m_sim.sendSplit(QByteArray::fromHex("0102"), 1, 200);
    KTRY_COMPARE(status(), QStringLiteral("01"));
    QCOMPARE(centre(), slotUrl(5));
    KTRY_COMPARE(status(), QStringLiteral("02"));
    QCOMPARE(centre(), slotUrl(2));
}

void tst_ApplicationImage::clickShowsTheSlot()
{
    emitSignal(m_page->imageButton2, "clicked");
    QCOMPARE(centre(), slotUrl(2));
    QCOMPARE(m_page->fullScreenImage->source(), slotUrl(2));
    // A slot without a file empties the centre.
    emitSignal(m_page->imageButton4, "clicked");
    QCOMPARE(centre(), QUrl());
}

// A double-click asks for a file; the choice goes to that slot and the
// store at once, and to the centre only when the slot is selected.
void tst_ApplicationImage::choosingAFile()
{
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    // Selects slot 2, so the choice made for slot 3 must leave the centre alone.
    emitSignal(m_page->imageButton2, "clicked");
    emitSignal(m_page->imageButton3, "doubleClicked");
    // The page remembers which slot asked until the dialog closes; the reported file goes there.
    QCOMPARE(m_page->pendingImage, m_page->slotImage(3));
    QVERIFY(m_page->fileDialog.isVisible());
    QCOMPARE(
        m_page->fileDialog.nameFilters(), QStringList{QStringLiteral("Image Files (*.png *.jpg *.jpeg *.bmp *.svg)")});
    // The picture of slot 5, so that slot 3 visibly changes from its own.
    const QString chosen = m_files.at(4);
    // The report has to come before the reject, which clears the pending slot; the other way round
    // the file would have nowhere to go.
    emit m_page->fileDialog.fileSelected(chosen);
    m_page->fileDialog.reject(); // the chooser closes after reporting the file
    QCOMPARE(slotUrl(3), QUrl::fromLocalFile(chosen));
    // The key is spelled out instead of taken from storeKey, so a changed key name fails here.
    QCOMPARE(store->getText(QStringLiteral("image3")), chosen);
    QCOMPARE(centre(), slotUrl(2));
    QVERIFY(!m_page->pendingImage);
    m_sim.send(QByteArray::fromHex("03"));
    KTRY_COMPARE(centre(), QUrl::fromLocalFile(chosen));

    // Cancelled: nothing changes, and a late report goes nowhere.
    emitSignal(m_page->imageButton1, "doubleClicked");
    m_page->fileDialog.reject();
    QVERIFY(!m_page->pendingImage);
    // Slot 1 holds the first file, so a report of the second one would show if it were still
    // applied.
    emit m_page->fileDialog.fileSelected(m_files.at(1));
    QCOMPARE(slotUrl(1), QUrl::fromLocalFile(m_files.at(0)));
    QCOMPARE(store->getText(QStringLiteral("image1")), m_files.at(0));
}

void tst_ApplicationImage::fullScreenFollowsAndEscLeaves()
{
    QuickWindow* window = m_page->fullScreenWindow;
    QVERIFY(window->flags() & Qt::FramelessWindowHint);
    QVERIFY(window->flags() & Qt::WindowStaysOnTopHint);
    emitSignal(m_page->fullScreen, "clicked");
    KTRY_VERIFY(window->isVisible());
    QCOMPARE(window->windowState(), Qt::WindowFullScreen);
    // Chosen while the window is up: the full-screen picture must follow without being reopened.
    emitSignal(m_page->imageButton5, "clicked");
    QCOMPARE(m_page->fullScreenImage->source(), slotUrl(5));
    QTest::keyClick(window, Qt::Key_Escape);
    KTRY_VERIFY(!window->isVisible());
    // A double-click on the centre shows it again.
    emitSignal(m_page->imageCenterB, "doubleClicked");
    KTRY_VERIFY(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    KTRY_VERIFY(!window->isVisible());
}

void tst_ApplicationImage::reopeningThePort()
{
    // Left open by the cases before: a press closes it first.
    if (m_page->serialPort && m_page->serialPort->isOpen())
        QVERIFY(openPort(m_pty.pathA()));
    // Open, the button offers to close the port, and closes it.
    for (int round = 0; round < 2; ++round) {
        // Cleared so that the text compared below comes from this round's opening. The second
        // round shows that a closed port can be opened again.
        m_page->text->setText(QString());
        QVERIFY(openPort(m_pty.pathA()));
        QCOMPARE(m_page->text->text(), QStringLiteral("Opened ") + m_pty.pathA());
        QCOMPARE(m_page->open->text(), QStringLiteral("Close"));
        m_page->imageCenter->setSource(QUrl());
        m_sim.send(QByteArray::fromHex("02"));
        KTRY_COMPARE(centre(), slotUrl(2));
        // The port is open now, so the same call closes it.
        QVERIFY(openPort(m_pty.pathA()));
        QVERIFY(!m_page->serialPort->isOpen());
        QCOMPARE(m_page->open->text(), QStringLiteral("Open"));
        QCOMPARE(m_page->text->text(), QStringLiteral("Serial port not open"));
    }
    QVERIFY(openPort(m_home.home() + QStringLiteral("/no-such-port")));
    QCOMPARE(m_page->text->text(), QStringLiteral("Serial port not open"));
    // A failed opening must not keep the next one from working.
    QVERIFY(openPort(m_pty.pathA()));
    QVERIFY(m_page->serialPort->isOpen());
}

void tst_ApplicationImage::restartShowsTheStoredFiles()
{
    // A second page on the same store stands in for a restart, while the first one lives on.
    ApplicationImage second;
    QVERIFY(second.page);
    // Slot 3 shows the fifth file because choosingAFile stored it there.
    QCOMPARE(second.page->slotImage(3)->source(), QUrl::fromLocalFile(m_files.at(4)));
    QCOMPARE(second.page->slotImage(1)->source(), QUrl::fromLocalFile(m_files.at(0)));
    QCOMPARE(second.page->slotImage(4)->source(), QUrl());
    // The centre is not restored: a new page starts without a selection.
    QCOMPARE(second.page->imageCenter->source(), QUrl());
}

void tst_ApplicationImage::emptyPlacesSayWherePicturesComeFrom_data()
{
    // 0 is the centre, 1 to 5 are the slots.
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("shown"); // empty: the picture is shown, no hint

    QTest::newRow("slot with its stored file") << 1 << "";
    QTest::newRow("slot 4, nothing stored") << 4 << "Double-click to choose picture 4 (byte 04 shows it)";
    QTest::newRow("centre before a choice") << 0
                                            << "Click a picture on the right, or send its byte on the serial port";
}

void tst_ApplicationImage::emptyPlacesSayWherePicturesComeFrom()
{
    QFETCH(int, place);
    QFETCH(QString, shown);
    QQuickText* hint = m_page->hint(place);
    QVERIFY(hint);
    KTRY_COMPARE(hint->isVisible(), !shown.isEmpty());
    if (!shown.isEmpty()) {
        QCOMPARE(hint->text(), shown);
        // Visible alone is not enough: the hint needs a size, and its text must fit without being
        // cut.
        QVERIFY(hint->width() > 0 && hint->height() > 0);
        QVERIFY2(!hint->truncated(), qPrintable(hint->text()));
    }
    // The hint goes as soon as the place shows a picture.
    if (place == 0) {
        emitSignal(m_page->imageButton1, "clicked");
        KTRY_VERIFY(!hint->isVisible());
    }
}

// A stored file that is gone: the slot says which, and the key keeps it.
void tst_ApplicationImage::unreadableStoredFileIsSaidAndKept()
{
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    const QString gone = m_home.home() + QStringLiteral("/moved away.png");
    // Kept to be written back at the end, since later cases use the same store.
    const QString before = store->getText(QStringLiteral("image5"));
    QVERIFY(store->updateText(QStringLiteral("image5"), gone));
    {
        // The inner block ends this page before the key is put back.
        ApplicationImage second;
        QVERIFY(second.page);
        QQuickText* hint = second.page->hint(5);
        KTRY_VERIFY(hint->isVisible());
        // The hint names the file without its directory.
        QCOMPARE(hint->text(), QStringLiteral("Cannot show moved away.png: double-click to choose another"));
        QCOMPARE(store->getText(QStringLiteral("image5")), gone);
    }
    QVERIFY(store->updateText(QStringLiteral("image5"), before));
}

// A stored picture past the bound is not handed to the image, which would
// decode it whole: the slot says why, and the key keeps it.
void tst_ApplicationImage::pictureOverTheBoundIsNotLoaded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    // The file is made one byte longer than the limit, the smallest size that must be refused.
    QTest::newRow("a file over 64 MiB") << "sparse" << "it is larger than 64 MiB";
    // Under 0.5 MB on disk, 400 MB and more decoded in the window's thread.
    QTest::newRow("20000 x 20000 pixels in a small file")
        << "pixels" << QStringLiteral("it is 20000 \u00d7 20000 pixels, more than 64 million");
    // Opened, it would hold the window for good.
    QTest::newRow("a named pipe") << "pipe" << "it is a named pipe, not a regular file";
}

void tst_ApplicationImage::pictureOverTheBoundIsNotLoaded()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    const QString huge = m_home.home() + QStringLiteral("/huge.png");
    // A file left by an earlier row would make mkfifo fail. Nothing to remove is normal, so the
    // result is not checked.
    QFile::remove(huge);
    if (kind == QLatin1String("sparse")) {
        {
            // The inner block closes the empty file before it is resized by name.
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::resize(huge, O_OBoundedFile::imageLimit + 1));
    } else if (kind == QLatin1String("pixels")) {
        QVERIFY(HugePicture::writePng(huge, 20000, 20000));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(huge).constData(), 0600), 0);
    }
    const QString before = store->getText(QStringLiteral("image4"));
    QVERIFY(store->updateText(QStringLiteral("image4"), huge));
    {
        ApplicationImage second;
        QVERIFY(second.page);
        // Checked without waiting: the refusal must come before the image is given a URL.
        QVERIFY(second.page->slotImage(4)->source().isEmpty());
        QQuickText* hint = second.page->hint(4);
        KTRY_VERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("Cannot show huge.png (%1): double-click to choose another").arg(why));
        QCOMPARE(store->getText(QStringLiteral("image4")), huge);
    }
    QVERIFY(store->updateText(QStringLiteral("image4"), before));
    QFile::remove(huge);
}

// The class is declared in this source file, so the moc output has to be included here for its
// slots to be found.
QTEST_MAIN(tst_ApplicationImage)
#include "tst_applicationimage.moc"
