// The colour panel window: built on its first show, a colour given by the
// program shown without a callback, and each user pick in one part handed
// once to the callback and shown in the others.

#include "ColorPanelBtn.h"
#include "KTry.h"
#include "O_OColorPanelBar.h"
#include "O_OColorPanelButton.h"
#include "O_OColorPanelHSB.h"
#include "O_OColorPanelWindow.h"
#include "O_OColorPicker.h"
#include "O_OLineEditAutoFrame.h"

#include <QPushButton>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>
#include <QLoggingCategory>

namespace {
// Sent to the item directly, past the window's own delivery. On a release the set of held buttons
// is empty, since Qt reports the state after the event there.
void mouse(QQuickItem& item, QEvent::Type type, const QPointF& at)
{
    QMouseEvent event(type, at, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &event);
}
}

// Colour, cursor position and callback live on in the shared window from one test to the next. The
// first test needs a window whose parts do not exist yet, so nothing may show it earlier.
class tst_ColorPanelWindow : public QObject
{
    Q_OBJECT

private slots:
    // In this order: the window is one per process.
    void initTestCase() { QLoggingCategory::setFilterRules("default.debug=false"); }
    void setColorBeforeTheFirstShow();
    void showWithAColour();
    void gridPick();
    void barDrag();
    void pickerEdit();
    void onlyTheLastCallback();
};

void tst_ColorPanelWindow::setColorBeforeTheFirstShow()
{
    O_OColorPanelWindow* window = O_OColorPanelWindow::i();
    QCOMPARE(window, O_OColorPanelWindow::i());
    QCOMPARE(window->title(), QString("Color Panel"));
    QCOMPARE(window->size(), QSize(650, 600));
    QCOMPARE(window->modality(), Qt::NonModal);
    // A colour may be set before there is any part to show it in; the two checks below prove that
    // this does not build the parts early.
    window->setColor(Qt::green);
    QVERIFY(!window->bar());
    QVERIFY(!window->picker());
}

void tst_ColorPanelWindow::showWithAColour()
{
    O_OColorPanelWindow* window = O_OColorPanelWindow::i();
    int calls = 0;
    window->show(QColor(42, 127, 212), [&](const QColor&) { ++calls; });
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->bar()->getTopColor(), QColor(42, 127, 212));
    QCOMPARE(window->bar()->getBorderColor(), QColor(42, 127, 212));
    QCOMPARE(window->picker()->htmlEdit->text(), QString("#2A7FD4"));
    // Gives a queued signal from one of the parts the chance to arrive before the callback count
    // is taken as zero.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
    // Half and half: field and bar above, grid and picker below.
    KTRY_VERIFY(window->hsb()->height() > 250);
    // The widths are shares of the 650 px window: a tenth for the bar, 65, and a quarter for the
    // picker, 162.5. Half of the 600 px height is 300, so the field's check above leaves some
    // room.
    QCOMPARE(window->bar()->width(), 65.0);
    QCOMPARE(window->picker()->width(), 162.5);
}

void tst_ColorPanelWindow::gridPick()
{
    O_OColorPanelWindow* window = O_OColorPanelWindow::i();
    QList<QColor> picked;
    // Every test hands over a callback of its own before picking, because the previous one refers
    // to local variables of a test that has already returned.
    window->show([&](const QColor& c) { picked << c; });
    // Moves the field's percentage away from 100, so that the 100 expected after the pick proves a
    // reset.
    window->hsb()->setPercent(30);
    const QPoint fieldCursor = window->hsb()->cursorPosition();
    ColorPanelBtn& grid = *window->buttons()->colorPanelBtn;
    QPushButton* red = grid.getButtons().at(1 * 11 + 3);
    KTRY_VERIFY(red->geometry().width() > 5);
    mouse(*window->buttons(), QEvent::MouseButtonPress, red->geometry().center());
    // The press alone makes the pick; no release is sent. The wait allows for a press that reaches
    // the button through the event loop.
    KTRY_COMPARE(picked.size(), 1);
    QCOMPARE(picked.first(), QColor("#E62129"));
    QCOMPARE(window->bar()->getTopColor(), QColor("#E62129"));
    QCOMPARE(window->hsb()->getPercent(), 100);
    QCOMPARE(window->hsb()->cursorPosition(), fieldCursor);
    QCOMPARE(window->picker()->hexEdit->text(), QString("E62129"));
    QCoreApplication::processEvents();
    QCOMPARE(picked.size(), 1);
}

void tst_ColorPanelWindow::barDrag()
{
    O_OColorPanelWindow* window = O_OColorPanelWindow::i();
    QList<QColor> picked;
    window->show([&](const QColor& c) { picked << c; });
    O_OColorPanelBar& bar = *window->bar();
    const double x = bar.width() / 2;
    mouse(bar, QEvent::MouseButtonPress, QPointF(x, bar.height() / 2));
    mouse(bar, QEvent::MouseMove, QPointF(x, bar.height() / 4));
    mouse(bar, QEvent::MouseButtonRelease, QPointF(x, bar.height() / 4));
    // Press, move and release each report one colour, so the callback runs three times even though
    // the release repeats the position of the move.
    QCOMPARE(picked.size(), 3);
    QCOMPARE(picked.last(), bar.getColor());
    // The field takes whole percents, and the bar's fraction is cut off, not rounded.
    QCOMPARE(window->hsb()->getPercent(), int(bar.getPercent()));
    QCOMPARE(window->picker()->colorRect->color(), bar.getColor());
}

void tst_ColorPanelWindow::pickerEdit()
{
    O_OColorPanelWindow* window = O_OColorPanelWindow::i();
    QList<QColor> picked;
    window->show([&](const QColor& c) { picked << c; });
    O_OLineEditAutoFrame* rgb = window->picker()->rgbEdit;
    rgb->setText("10, 20, 30");
    // The signal stands in for a keystroke. Exactly one pick is expected from both lines together,
    // so setting the text must not report a colour of its own.
    emit rgb->textEdited();
    QCOMPARE(picked, QList<QColor>{QColor(10, 20, 30)});
    QCOMPARE(window->bar()->getTopColor(), QColor(10, 20, 30));
    QCOMPARE(rgb->text(), QString("10, 20, 30"));
}

void tst_ColorPanelWindow::onlyTheLastCallback()
{
    O_OColorPanelWindow* window = O_OColorPanelWindow::i();
    int first = 0;
    int second = 0;
    window->show([&](const QColor&) { ++first; });
    // The second show replaces the callback, and the white it passes must not count as a pick:
    // second reaches 1 only through the click.
    window->show(Qt::white, [&](const QColor&) { ++second; });
    window->buttons()->colorPanelBtn->getButtons().first()->click();
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);
    window->close();
}

QTEST_MAIN(tst_ColorPanelWindow)
#include "tst_colorpanelwindow.moc"
