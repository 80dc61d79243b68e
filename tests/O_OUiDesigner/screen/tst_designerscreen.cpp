// The page designer's editing screen under Xvfb: the palette's Button
// dragged onto the canvas with a real platform drag, and the screen with the
// palette thumbnails, a selected element and its attribute table grabbed as
// a user sees it.
#include "../DesignerCanvasRig.h"
#include "../DesignerScreenRig.h"
#include "ClipboardTakenElsewhere.h"
#include "DesignerMouse.h"
#include "O_OUiEngine.h"
#include "KTry.h"
#include "ScreenGrab.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QTest>

class tst_DesignerScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void paletteButtonDropsOnCanvas();
    void screenWithSelectionAndAttributes();
    void elementDraggedBothWays();
    void refusedCopyIsSaid();

private:
    DesignerScreenRig rig;
};

void tst_DesignerScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("a platform drag needs an X server");
    QString error;
    QVERIFY2(rig.create(QSize(1280, 720), &error), qPrintable(error));
    rig.window->setPosition(0, 0);
    rig.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(rig.window));
    QList<DesignerElement> elements = {{QStringLiteral("Rectangle"), QRectF(40, 40, 220, 120)},
                                       {QStringLiteral("Button"), QRectF(320, 60, 140, 50)},
                                       {QStringLiteral("O_OTextCenterAuto"), QRectF(60, 220, 200, 50)}};
    QString text = designerPageOf(elements);
    DesignerDropArea::setScript(QStringLiteral("rectangle0"), QStringLiteral("color:'steelblue'"), text);
    DesignerDropArea::setScript(QStringLiteral("button0"), QStringLiteral("text:'Start'"), text);
    QVERIFY(rig.area->openPage(text));
}

void tst_DesignerScreen::cleanupTestCase()
{
    rig.destroy();
}

void tst_DesignerScreen::paletteButtonDropsOnCanvas()
{
    DesignerUiItem* entry = nullptr;
    KTRY_VERIFY((entry = rig.entry(QStringLiteral("Button"))) != nullptr);
    KTRY_VERIFY2(!entry->image->source().isEmpty(), "the Button entry has no thumbnail");
    const int before = rig.area->dragBorders.size();
    const QPoint from = entry->dragItem->mapToScene(QPointF(entry->dragItem->width() / 2, entry->dragItem->height() / 2)).toPoint();
    const QPointF drop(500, 300);
    const QPoint to = rig.area->uiItem->mapToScene(drop).toPoint();
    QVERIFY(platformDrag(rig.window, from, to, true));
    KTRY_COMPARE(rig.area->dragBorders.size(), before + 1);
    O_ODragBorder1* frame = rig.frameOf(QStringLiteral("button1"));
    QVERIFY2(frame, "the dropped Button is not on the canvas");
    // The drop point, less the hot spot the drag holds the thumbnail by.
    QVERIFY2(qAbs(frame->attached->x() - drop.x()) <= 8 && qAbs(frame->attached->y() - drop.y()) <= 8,
             qPrintable(QStringLiteral("dropped at %1,%2").arg(frame->attached->x()).arg(frame->attached->y())));
    QVERIFY(rig.area->getUiDatas().contains(QStringLiteral("id:button1")));
    // The entry is back in its place, ready for the next drag.
    KTRY_COMPARE(entry->dragItem->position(), QPointF(0, 0));
}

void tst_DesignerScreen::screenWithSelectionAndAttributes()
{
    for (DesignerUiItem* entry : rig.entries()) {
        KTRY_VERIFY(!entry->image->source().isEmpty());
        // Every name stays inside the palette column: whole, or elided.
        QQuickText* name = entry->text;
        QVERIFY2(name->truncated() || name->contentWidth() <= name->width() + 1, qPrintable(name->text()));
        QVERIFY(name->mapToScene(QPointF(name->width(), 0)).x() <= rig.area->uiItem->mapToScene(QPointF()).x());
    }
    rig.area->dragHide();
    rig.area->selected(QStringLiteral("rectangle0"));
    KTRY_COMPARE(rig.cell(0, 1)->textInput->text(), QStringLiteral("40"));
    QCOMPARE(rig.cell(5, 1)->textInput->text(), QStringLiteral("color:'steelblue'"));
    QTest::qWait(100);
    const QImage image = rig.window->grabWindow();
    QVERIFY(TestSupport::saveScreenImage(image, QStringLiteral(KORVANE_SCREEN_DIR), QStringLiteral("pagedesigner_editing.png")));
    QVERIFY(TestSupport::distinctColours(image) > 8);
}

// A user's drag of an element on the canvas: down as far as across, and the
// cells and the page text follow.
void tst_DesignerScreen::elementDraggedBothWays()
{
    rig.area->dragHide();
    O_ODragBorder1* frame = rig.frameOf(QStringLiteral("rectangle0"));
    QVERIFY(frame && frame->attached);
    const QPointF before = frame->attached->position();
    const QPoint centre = frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2)).toPoint();
    dragBy(rig.window, centre, QPoint(60, 90));
    // The first pixel of dragBy's way only starts the drag.
    KTRY_COMPARE(frame->attached->position(), before + QPointF(60, 90));
    QCOMPARE(rig.cell(0, 1)->textInput->text(), QString::number(int(before.x()) + 60));
    QCOMPARE(rig.cell(1, 1)->textInput->text(), QString::number(int(before.y()) + 90));
    QVERIFY(rig.area->getUiDatas().contains(QStringLiteral("y:%1").arg(int(before.y()) + 90)));
}

// Another program's later copy wins the clipboard: the canvas's copy says it
// was refused, in the words the QML and LVGL designers use, and its cut
// keeps the element.
void tst_DesignerScreen::refusedCopyIsSaid()
{
    rig.area->selected(QStringLiteral("rectangle0"));
    QVERIFY(!rig.area->getSelectList().isEmpty());
    const QString before = rig.area->getUiDatas();
    const xcb_timestamp_t appTime = ClipboardTakenElsewhere::appTime(rig.window);
    QVERIFY(appTime != 0);
    ClipboardTakenElsewhere other;
    QVERIFY(other.take(appTime));
    QSignalSpy said(rig.area, &DesignerDropArea::message);
    const char* refused = "QXcbClipboard::setMimeData: Cannot set X11 selection owner";
    QTest::ignoreMessage(QtWarningMsg, refused);
    QVERIFY(!rig.area->copy());
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.first().first().toString(), QStringLiteral("Not copied: the clipboard could not be set"));
    QTest::ignoreMessage(QtWarningMsg, refused);
    rig.area->cut();
    QCOMPARE(said.count(), 2);
    QCOMPARE(rig.area->getUiDatas(), before);
}

QTEST_MAIN(tst_DesignerScreen)
#include "tst_designerscreen.moc"
