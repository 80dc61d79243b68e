// The page designer as its root shows it, on a real X server: the folder of
// pages under the tool bar, then a page on the canvas with a selection, each
// grabbed for a person to look at, with every shown text inside its box.
#include <QTest>

#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "KTry.h"
#include "O_ODragBorder1.h"
#include "PageDesignerRig.h"
#include "QuickWindow.h"
#include "ScreenGrab.h"
#include "TempDocuments.h"
#include "WindowRest.h"

namespace {

// The visible texts whose words run past their box without eliding.
QStringList overflowingTexts(QQuickItem* root)
{
    QStringList overflowing;
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item->isVisible() || item->opacity() == 0)
            continue;
        pending += item->childItems();
        auto* text = qobject_cast<QQuickText*>(item);
        if (!text || text->text().isEmpty() || text->elideMode() != QQuickText::ElideNone)
            continue;
        if (text->contentWidth() > text->width() + 1 || text->contentHeight() > text->height() + 1)
            overflowing << QStringLiteral("%1 (%2x%3 in %4x%5)")
                                   .arg(text->text())
                                   .arg(text->contentWidth())
                                   .arg(text->contentHeight())
                                   .arg(text->width())
                                   .arg(text->height());
    }
    return overflowing;
}

} // namespace

class tst_PageDesignerRootScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;
    PageDesignerRig rig;

private slots:
    void initTestCase();
    void folder();
    void pageWithSelection();
    void pageNotMadeHere();

private:
    void grab(const QString& name);
};

void tst_PageDesignerRootScreen::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    PageDesignerRig::startUp();
    // Written by hand: no designer markers.
    writePage(QStringLiteral("handmade.qml"),
              "import QtQuick 2.15\nRectangle { color: 'lightyellow'\n"
              "    Text { x: 40; y: 40; text: 'Written by hand'; font.pixelSize: 28 } }\n");
    for (const char* name : {"main.qml", "alarm.panel.qml", "x.qml.qml", "settings.qml"})
        writePage(QLatin1String(name), QByteArray());
    writePage(QStringLiteral("main.qml"),
              pageWith({{QStringLiteral("Button"), QRectF(20, 20, 120, 40)},
                        {QStringLiteral("Button"), QRectF(20, 90, 120, 40)},
                        {QStringLiteral("Text"), QRectF(180, 20, 160, 40)}})
                      .toUtf8());
    QString error;
    QVERIFY2(rig.create(QSize(1280, 720), &error), qPrintable(error));
    rig.rebuild();
}

void tst_PageDesignerRootScreen::grab(const QString& name)
{
    // The last layout changes drawn.
    QVERIFY(TestSupport::waitForFrame(&rig.window));
    const QImage image = rig.window.grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(TestSupport::distinctColours(image) > 4);
    QVERIFY(TestSupport::saveScreenImage(image, QStringLiteral(KORVANE_SCREEN_DIR), name));
    const QStringList overflowing = overflowingTexts(rig.window.contentItem());
    QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing.join(QStringLiteral("; "))));
}

void tst_PageDesignerRootScreen::folder()
{
    emit rig.entryOf(QStringLiteral("settings.qml"))->root->clicked();
    rig.entryOf(QStringLiteral("settings.qml"))->root->setChecked(true);
    KTRY_COMPARE(rig.toolBar->listViewOfFile->buttons.size(), 3);
    grab(QStringLiteral("pagedesigner-folder.png"));
}

void tst_PageDesignerRootScreen::pageWithSelection()
{
    emit rig.entryOf(QStringLiteral("main.qml"))->root->doubleClicked();
    KTRY_COMPARE(rig.stackIndex(), 1);
    KTRY_COMPARE(rig.toolBar->listViewOfEdit->buttons.size(), 6);
    rig.selectElement(0);
    QVERIFY(rig.area->currentDragBorder);
    grab(QStringLiteral("pagedesigner-canvas.png"));
}

// A page written elsewhere opens and runs, but cannot be edited: the message
// window says why, whole, as soon as it is on the canvas.
void tst_PageDesignerRootScreen::pageNotMadeHere()
{
    app->bottomText->clear();
    rig.fileButton()->setChecked(true);
    emit rig.entryOf(QStringLiteral("handmade.qml"))->root->doubleClicked();
    KTRY_COMPARE(rig.stackIndex(), 1);
    KTRY_VERIFY2(app->bottomText->text().contains(DesignerDropArea::notDesignerPageText()),
                 qPrintable(app->bottomText->text()));
    grab(QStringLiteral("pagedesigner-not-made-here.png"));
    QQuickWindow* messages = app->bottomWindow;
    QVERIFY(messages && messages->isVisible());
    QVERIFY(TestSupport::waitForFrame(messages));
    QVERIFY(TestSupport::saveScreenImage(messages->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR),
                                         QStringLiteral("pagedesigner-not-made-here-message.png")));
}

QTEST_MAIN(tst_PageDesignerRootScreen)
#include "tst_pagedesignerrootscreen.moc"
