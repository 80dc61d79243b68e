// The firmware update form as the user meets it: a file chosen and opened,
// the update confirmed in the centre box, and every packet taken by the
// controller simulator, the progress bar full and the lines in the output.
// Saved as a PNG to be looked at.
#include "KTry.h"
#include "PlcRig.h"
#include "WaitLimit.h"

#include "O_OCenterWindow.h"
#include "O_ODialog.h"
#include "O_OFirmwareUpdate.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

namespace {

QQuickItem* child(QQuickItem* root, const char* name)
{
    return root->findChild<QQuickItem*>(QLatin1String(name));
}

// Clicks an item of the form where the user would, at its centre.
void click(QQuickView& view, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

} // namespace

class tst_FirmwareUpdateScreen : public QObject
{
    Q_OBJECT

private slots:
    void updateThroughTheForm();
};

void tst_FirmwareUpdateScreen::updateThroughTheForm()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does)");
    initPlcPage(PageWindows::Shown);
    O_OFirmwareUpdate::registerQmlType();

    PlcRig rig;
    openForFirmware(rig, rigIntervals());
    if (QTest::currentTestFailed())
        return;

    // 60,000 bytes: filler 1, data 2 to 9, filler 10, data 11 and 12.
    QTemporaryDir dir;
    const QString path = writeFirmwareFile(dir, QByteArray(60000, '\x5A'));
    QVERIFY(!path.isEmpty());

    QQuickView view;
    view.rootContext()->setContextProperty(QStringLiteral("TR"), Tr::instance());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(560, 420);
    view.setSource(QUrl(QStringLiteral("qrc:/O_OFirmwareUpdateQml.qml")));
    QStringList errors;
    for (const QQmlError& error : view.errors())
        errors << error.toString();
    QVERIFY2(view.status() == QQuickView::Ready, qPrintable(errors.join(QLatin1Char('\n'))));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QQuickItem* root = view.rootObject();
    auto* page = root->findChild<O_OFirmwareUpdate*>(QStringLiteral("controller"));
    QVERIFY(page);
    QQuickItem* pathField = child(root, "pathField");
    QQuickItem* openButton = child(root, "openButton");
    QQuickItem* writeButton = child(root, "writeButton");
    QQuickItem* sizeLabel = child(root, "sizeLabel");
    QQuickItem* progress = child(root, "progress");
    QQuickItem* output = child(root, "output");
    QVERIFY(pathField && openButton && writeButton && sizeLabel && progress && output);

    // The texts of the form, in the form's order from top to bottom.
    const Tr* words = Tr::instance();
    QCOMPARE(openButton->property("text").toString(), QStringLiteral("Open File"));
    QCOMPARE(writeButton->property("text").toString(), QStringLiteral("Firmware Upgrade"));
    QCOMPARE(sizeLabel->property("text").toString(), words->fileSize + QStringLiteral(":0KB"));
    QVERIFY(pathField->mapToScene({0, 0}).y() < sizeLabel->mapToScene({0, 0}).y());
    QVERIFY(sizeLabel->mapToScene({0, 0}).y() < progress->mapToScene({0, 0}).y());
    QVERIFY(progress->mapToScene({0, 0}).y() < writeButton->mapToScene({0, 0}).y());
    QVERIFY(writeButton->mapToScene({0, 0}).y() < output->mapToScene({0, 0}).y());
    // Field and bar take the width; the output takes the height that is left.
    QVERIFY(pathField->width() > view.width() / 2);
    QVERIFY(progress->width() > view.width() - 40);
    QVERIFY(output->height() > view.height() / 3);

    // The user types the path as a "file:" URL and opens it.
    pathField->setProperty("text", QUrl::fromLocalFile(path).toString());
    click(view, openButton);
    KTRY_COMPARE_WITH_TIMEOUT(page->packets().size(), 12, TestSupport::hangLimitMs);
    QCOMPARE(sizeLabel->property("text").toString(), words->fileSize + QStringLiteral(":58KB"));
    // The bar ends at the number of packets, fillers included.
    QCOMPARE(progress->property("to").toDouble(), 12.0);

    // Confirmed in the centre box: the packets go to the controller.
    page->setDriver(rig.driver);
    click(view, writeButton);
    O_ODialog* dialog = app->centerDialog;
    QVERIFY(dialog && dialog->centerWindow);
    KTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), TestSupport::hangLimitMs);
    O_OCenterWindow* box = dialog->centerWindow;
    QCOMPARE(box->text->text(), QStringLiteral("Firmware Update [firmwareUpdate] will clear the PLC program!"));
    QQuickButton* ok = nullptr;
    for (QQuickButton* button : qAsConst(box->buttons)) {
        if (button && button->text() == words->ok)
            ok = button;
    }
    QVERIFY(ok);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QPointF okCentre = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2));
    QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, okCentre.toPoint());
    KTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), TestSupport::hangLimitMs);
    checkFirmwareTaken(rig.sim, page->packets());
    if (QTest::currentTestFailed())
        return;
    KTRY_COMPARE_WITH_TIMEOUT(progress->property("value").toDouble(), 12.0, TestSupport::hangLimitMs);
    const QString success = words->updateSuccess + QLatin1Char(',') + words->please + words->restart;
    KTRY_VERIFY_WITH_TIMEOUT(output->property("text").toString().contains(success), TestSupport::hangLimitMs);
    const QString shown = output->property("text").toString();
    QVERIFY(shown.contains(words->total + QStringLiteral(" 12 ") + words->package));
    QCOMPARE(shown.count(words->successSend), 12);

    const QImage picture = view.grabWindow();
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/firmwareupdate.png");
    QVERIFY2(picture.save(file), qPrintable(file));
}

QTEST_MAIN(tst_FirmwareUpdateScreen)
#include "tst_firmwareupdatescreen.moc"
