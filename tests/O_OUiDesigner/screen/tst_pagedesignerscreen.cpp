// The page designer's canvas under Xvfb: a page with six buttons in a row
// layout and two free elements, one of them selected with its handles,
// grabbed as a user sees it.
#include "../DesignerCanvasRig.h"
#include "KTry.h"

#include <QDir>
#include <QGuiApplication>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

class tst_PageDesignerScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowLayoutAndSelection();

private:
    DesignerCanvasRig rig;
};

void tst_PageDesignerScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the screen is grabbed from an X server");
    QDir().mkpath(QStringLiteral(KORVANE_SCREEN_DIR));
    QString error;
    QVERIFY2(rig.create(QSize(800, 500), &error), qPrintable(error));
}

void tst_PageDesignerScreen::cleanupTestCase()
{
    rig.destroy();
}

void tst_PageDesignerScreen::rowLayoutAndSelection()
{
    DesignerDropArea* area = rig.area;
    QList<DesignerElement> elements;
    for (int i = 0; i < 6; ++i)
        elements.append({QStringLiteral("Button"), QRectF(40 + i * 110, 40, 100, 50)});
    elements.append({QStringLiteral("Rectangle"), QRectF(60, 200, 200, 120)});
    elements.append({QStringLiteral("Button"), QRectF(420, 240, 160, 60)});
    QString text = designerPageOf(elements);
    for (int i = 0; i < 6; ++i)
        DesignerDropArea::setScript(QStringLiteral("button%1").arg(i), QStringLiteral("text:'B%1'").arg(i), text);
    DesignerDropArea::setScript(QStringLiteral("rectangle0"), QStringLiteral("color:'steelblue'"), text);
    DesignerDropArea::setScript(QStringLiteral("button6"), QStringLiteral("text:'Free'"), text);
    QVERIFY(area->openPage(text));
    area->selected(QList<QString>{"button0", "button1", "button2", "button3", "button4", "button5"});
    area->rowLayout();
    QVERIFY2(rig.frameOf("rowLayout0"), "the row layout was not made");
    area->dragHide();
    area->selected(QStringLiteral("rectangle0"));

    QQuickItem* layout = rig.frameOf("rowLayout0")->attached;
    QCOMPARE(layout->childItems().size(), 6);
    // The row shares its width among its buttons, which do not overlap.
    KTRY_VERIFY(layout->childItems().first()->width() > 0);
    QQuickItem* previous = nullptr;
    for (QQuickItem* button : layout->childItems()) {
        QCOMPARE(button->height(), layout->height());
        if (previous)
            QVERIFY(button->x() >= previous->x() + previous->width());
        previous = button;
    }
    // Only the free rectangle shows its handles; they lie in the window.
    O_ODragBorder1* selected = rig.frameOf("rectangle0");
    QVERIFY(selected->rectVisible);
    QVERIFY(!rig.frameOf("rowLayout0")->rectVisible);
    QVERIFY(!rig.frameOf("button6")->rectVisible);
    const QRect windowRect(QPoint(0, 0), rig.window->size());
    for (QQuickRectangle* handle : selected->rects) {
        const QRectF onScreen = handle->mapRectToScene(QRectF(0, 0, handle->width(), handle->height()));
        QVERIFY(windowRect.contains(onScreen.toRect()));
    }

    QTest::qWait(50);  // let the scene graph draw the last changes before grabbing
    const QImage image = rig.window->grabWindow();
    QVERIFY(image.save(QStringLiteral(KORVANE_SCREEN_DIR "/pagedesigner_rowlayout.png")));
    const QPoint corner = selected->rects[O_OUiDragBorder::BottomRight]->mapToScene(QPointF(5, 5)).toPoint();
    QCOMPARE(image.pixelColor(corner * image.devicePixelRatio()), QColor(0xF0, 0x80, 0x80));
}

QTEST_MAIN(tst_PageDesignerScreen)
#include "tst_pagedesignerscreen.moc"
