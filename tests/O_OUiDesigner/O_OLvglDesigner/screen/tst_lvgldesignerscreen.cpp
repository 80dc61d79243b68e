// The LVGL designer under a real X server: the ImageButton entry dragged from
// the palette onto the canvas with a platform drag, and the window grabbed as
// a user sees it, read for legibility at its real size with its palette
// pictures drawn.
#include "ClipboardTakenElsewhere.h"
#include "DesignerMouse.h"
#include "KTry.h"
#include "O_OLvgl.h"
#include "O_OLvglData.h"
#include "O_OLvglDataRoot.h"
#include "O_OLvglDesigner.h"
#include "O_OLvglDragBorder.h"
#include "O_OLvglDragList.h"
#include "O_OLvglDragListItem.h"
#include "O_OLvglDropArea.h"
#include "O_OLvglEngine.h"
#include "O_OLvglAttribute.h"
#include "O_OTextCenterAuto.h"
#include "QmlRegisterType.h"
#include "ScreenCheck.h"
#include "ScreenGrab.h"
#include "WindowRest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QTest>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktextinput_p.h>


#include <memory>

class tst_LvglDesignerScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paletteDragCreatesAnImageButton();
    void sliderDropSaysWhyNothingAppears();
    void pageOfFourButtonsOneSelected();
    void windowIsLegible();
    void attributeTextsSizedToTheirBoxes();
    void cutRefusedByTheClipboardKeepsTheButton();

private:
    O_OLvglDragListItem* entry(int row);
    void save(const QString& name);

    O_OLvglDesigner* window = nullptr;
    O_OLvglEngine* engine = nullptr;
};

void tst_LvglDesignerScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("a platform drag needs an X server");
    // As the program starts: its types and its icons.
    myQmlRegisterType();
    window = O_OLvglDesigner::instance();
    engine = window->engine;
    window->setPosition(0, 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

O_OLvglDragListItem* tst_LvglDesignerScreen::entry(int row)
{
    QQuickListView* view = window->dragList->listView;
    for (QQuickItem* child : view->contentItem()->childItems()) {
        auto* item = qobject_cast<O_OLvglDragListItem*>(child);
        if (item && item->index() == row)
            return item;
    }
    return nullptr;
}

void tst_LvglDesignerScreen::save(const QString& name)
{
    // Grabbed once the last changes are drawn and the pictures loaded.
    KTRY_VERIFY(!anyLoading(window->contentItem()));
    QVERIFY(TestSupport::waitForFrame(window));
    QVERIFY(TestSupport::saveScreenImage(window->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR), name));
}

void tst_LvglDesignerScreen::paletteDragCreatesAnImageButton()
{
    O_OLvglDragListItem* item = nullptr;
    KTRY_VERIFY((item = entry(0)) != nullptr);
    KTRY_VERIFY(!item->image->source().isEmpty());
    const QPoint drop(120, 40);
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    const QPoint to = window->dropArea->mapToScene(QPointF(drop)).toPoint();
    QVERIFY(platformDrag(window, from, to));
    KTRY_COMPARE(engine->currentPage->children.value(O_OLvgl::ImageButton).size(), 1);
    O_OLvglData* node = engine->currentPage->children.value(O_OLvgl::ImageButton).first();
    QCOMPARE(node->id, QStringLiteral("Button1"));
    QCOMPARE(QRectF(node->item->position(), node->item->size()), QRectF(QPointF(drop), QSizeF(100, 100)));
    QCOMPARE(engine->selection, QList<O_OLvglData*>{node});
    engine->undo();
    QVERIFY(engine->currentPage->children.value(O_OLvgl::ImageButton).isEmpty());
}

void tst_LvglDesignerScreen::sliderDropSaysWhyNothingAppears()
{
    // A design keeps no slider: the drop must say so rather than vanish.
    O_OLvglDragListItem* item = nullptr;
    KTRY_VERIFY((item = entry(1)) != nullptr);
    QCOMPARE(item->uiType, int(O_OLvgl::Slider));
    KTRY_VERIFY(!item->image->source().isEmpty());
    const QByteArray before = engine->root->toJson();
    const int commands = engine->undoStack->count();
    QSignalSpy said(engine, &O_OLvglEngine::message);
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    const QPoint to = window->dropArea->mapToScene(QPointF(200, 120)).toPoint();
    QVERIFY(platformDrag(window, from, to));
    KTRY_COMPARE(said.count(), 1);
    QCOMPARE(said.first().first().toString(),
             QStringLiteral("Nothing placed: a design keeps only buttons and image buttons"));
    QCOMPARE(engine->root->toJson(), before);
    QCOMPARE(engine->undoStack->count(), commands);
}

void tst_LvglDesignerScreen::pageOfFourButtonsOneSelected()
{
    QVERIFY(engine->load(R"({"size":[800,480],"ui":[{"ImageButton":[)"
                         R"({"h":100,"id":"Button1","w":100,"x":40,"y":40,"z":0},)"
                         R"({"h":100,"id":"Button2","w":100,"x":200,"y":40,"z":0},)"
                         R"({"h":100,"id":"Button3","w":100,"x":40,"y":200,"z":0},)"
                         R"({"h":120,"id":"Button4","w":160,"x":200,"y":200,"z":0}]}],"version":"1.0.0"})"));
    const QList<O_OLvglData*> buttons = engine->currentPage->children.value(O_OLvgl::ImageButton);
    QCOMPARE(buttons.size(), 4);
    O_OLvglDragBorder* frame = buttons.at(3)->dragBorder;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      frame->mapToScene(QPointF(frame->width() / 2, frame->height() / 2)).toPoint());
    QCOMPARE(engine->selection, QList<O_OLvglData*>{buttons.at(3)});
    QVERIFY(frame->rects[O_OUiDragBorder::BottomRight]->isVisible());
    // The pictures of the palette have been drawn.
    KTRY_VERIFY(!entry(1)->image->source().isEmpty());
    save(QStringLiteral("lvgldesigner_page.png"));
}

void tst_LvglDesignerScreen::windowIsLegible()
{
    // At the size it opens with: the palette column is narrower than the
    // canvas beside it, so a caption or a picture wider than its entry would
    // run under the canvas.
    QCOMPARE(window->size(), QSize(1280, 720));
    QStringList lines;
    for (const ScreenFinding& finding : settledFindings(window, {}))
        lines << finding.line();
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));

    // Every palette entry shows a picture that is not one flat colour (an LVGL
    // preview grabbed before its first flush is plain white) and keeps both
    // picture and caption inside the palette column.
    const QImage shot = window->grabWindow();
    const QRectF column = window->dragList->mapRectToScene(QRectF(0, 0, window->dragList->width(),
                                                                  window->dragList->height()));
    for (int row = 0; row < O_OLvglDragListItem::kinds().size(); ++row) {
        O_OLvglDragListItem* item = nullptr;
        KTRY_VERIFY((item = entry(row)) != nullptr);
        KTRY_VERIFY(!item->image->source().isEmpty());
        KTRY_VERIFY(item->image->status() == QQuickImage::Ready);
        for (QQuickItem* part : {static_cast<QQuickItem*>(item->image), static_cast<QQuickItem*>(item->text)}) {
            const QRectF box = part->mapRectToScene(QRectF(0, 0, part->width(), part->height()));
            QVERIFY2(column.contains(box), qPrintable(QStringLiteral("row %1 leaves the palette").arg(row)));
        }
        const QRectF painted = item->image->mapRectToScene(
            QRectF(item->image->boundingRect().center() - QPointF(item->image->paintedWidth() / 2,
                                                                     item->image->paintedHeight() / 2),
                   QSizeF(item->image->paintedWidth(), item->image->paintedHeight())));
        const QImage picture = shot.copy(painted.toAlignedRect());
        QVERIFY2(!picture.isNull() && picture.width() > 4 && picture.height() > 4,
                 qPrintable(QStringLiteral("row %1 has no picture").arg(row)));
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height() && colours.size() < 2; ++y)
            for (int x = 0; x < picture.width() && colours.size() < 2; ++x)
                colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() > 1, qPrintable(QStringLiteral("row %1 has a blank picture").arg(row)));
    }
}

// The panel keeps sizes of its own at the window's real size: each name and
// each value of the selected button within its box, and none shrunk to a
// fraction of it (a size taken over from another panel or fitted to a box
// before the window had its size).
void tst_LvglDesignerScreen::attributeTextsSizedToTheirBoxes()
{
    QCOMPARE(window->size(), QSize(1280, 720));
    QVERIFY(!engine->selection.isEmpty());
    QList<QQuickItem*> texts;
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (child->isVisible() && (qobject_cast<QQuickText*>(child) || qobject_cast<QQuickTextInput*>(child)))
                texts << child;
            collect(child);
        }
    };
    KTRY_VERIFY((texts.clear(), collect(window->attribute), texts.size() >= 12));
    QStringList wrong;
    for (QQuickItem* item : qAsConst(texts)) {
        const auto* text = qobject_cast<QQuickText*>(item);
        const auto* input = qobject_cast<QQuickTextInput*>(item);
        const QString shown = text ? text->text() : input->displayText();
        if (shown.isEmpty())
            continue;
        const qreal high = text ? text->contentHeight() : input->contentHeight();
        const qreal wide = text ? text->contentWidth() : input->contentWidth();
        const qreal room = text ? text->height() : input->height() - input->topPadding() - input->bottomPadding();
        const qreal across = text ? text->width() : input->width() - input->leftPadding() - input->rightPadding();
        // The box as the row gives it: a text item may be no higher than
        // the row it stands in.
        const qreal row = item->parentItem() ? item->parentItem()->height() : room;
        if (high > room + 1.5 || wide > across + 1.5 || high < row * 0.4)
            wrong << QStringLiteral("\"%1\" %2x%3 in %4x%5 (row %6)")
                         .arg(shown).arg(wide, 0, 'f', 0).arg(high, 0, 'f', 0)
                         .arg(across, 0, 'f', 0).arg(room, 0, 'f', 0).arg(row, 0, 'f', 0);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}


// Qt takes the clipboard with the time of the last X event it saw; another
// program's copy made after it wins, and the server refuses this one. Qt
// only warns: the cut must neither drop the button nor keep quiet.
void tst_LvglDesignerScreen::cutRefusedByTheClipboardKeepsTheButton()
{
    const xcb_timestamp_t appTime = ClipboardTakenElsewhere::appTime(window);
    // Without any X time seen yet Qt would ask the server for the current one.
    QVERIFY(appTime != 0);
    QVERIFY(!engine->selection.isEmpty());
    const QByteArray before = engine->root->toJson();
    const int commands = engine->undoStack->count();
    ClipboardTakenElsewhere other;
    QVERIFY(other.take(appTime));
    QSignalSpy said(engine, &O_OLvglEngine::message);
    const char* refused = "QXcbClipboard::setMimeData: Cannot set X11 selection owner";
    QTest::ignoreMessage(QtWarningMsg, refused);
    engine->cut();
    QCOMPARE(said.count(), 1);
    QCOMPARE(said.first().first().toString(), QStringLiteral("Not copied: the clipboard could not be set"));
    QCOMPARE(engine->root->toJson(), before);
    QCOMPARE(engine->undoStack->count(), commands);
    QTest::ignoreMessage(QtWarningMsg, refused);
    QVERIFY(!engine->copy());
}

QTEST_MAIN(tst_LvglDesignerScreen)
#include "tst_lvgldesignerscreen.moc"
