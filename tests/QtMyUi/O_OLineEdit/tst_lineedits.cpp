// Line edits that fit their font to the box and the scrolled text editor.
// Where a size depends on the installed fonts, relations are asserted.

#include "KTry.h"
#include "O_OColors.h"
#include "O_OFrame.h"
#include "O_OLineEdit.h"
#include "O_OLineEdit2.h"
#include "O_OLineEdit3.h"
#include "O_OLineEditAuto.h"
#include "O_OLineEditAutoFrame.h"
#include "O_OLineEditAutoFrameText.h"
#include "O_OLineEditFixed.h"
#include "O_OLineEditFrame.h"
#include "O_OLineEditFrameAuto.h"
#include "O_OLineEditRegister.h"
#include "O_OTextAutoCenter.h"
#include "O_OTextAutoLeft.h"
#include "O_OTextEdit.h"
#include "O_OTextFit.h"
#include "O_OTextLeftAuto.h"
#include "WaitLimit.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickscrollbar_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

using InputFactory = std::function<QQuickTextInput*(QObject* owner)>;
// Lets a table row carry a factory, so each input is made inside the test function and not while
// the table is filled.
Q_DECLARE_METATYPE(InputFactory)

namespace {
// Edits a copy of the current font, so family and other attributes survive the change of size.
void setPixelSize(QQuickTextInput* input, int size)
{
    QFont f = input->font();
    f.setPixelSize(size);
    input->setFont(f);
}

// Chosen for O_OLineEdit so that font() and setFont() are looked up in that class and not in
// QQuickTextInput, where the other overload would take them.
void setPixelSize(O_OLineEdit* field, int size)
{
    QFont f = field->font();
    f.setPixelSize(size);
    field->setFont(f);
}

// Key events sent to the window reach the item only when it has active focus, so the window must
// be active first. Returns false instead of failing, which lets the caller's QVERIFY stop the
// test.
bool showFocused(QQuickWindow& window, QQuickItem* item)
{
    window.show();
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window))
        return false;
    item->forceActiveFocus();
    return item->hasActiveFocus();
}
}

// The ruleA tests cover O_OLineEdit, which aims at 4/7 of its height; the ruleB tests cover
// O_OLineEdit2, which grows up to one pixel under its height and then back until the line fits.
// Exact sizes are compared only where they don't depend on the installed fonts.
class tst_LineEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inputSettings_data();
    void inputSettings();
    void ruleAMeasuresOncePerRun();
    void ruleALeavesLowFieldsAlone();
    void ruleAGivesPointFontsTenPixels();
    void typingShrinksDeletingGrows();
    void textChangesLogOnlyWhenAsked();
    void placeholderFollowsTextAndColour();
    void placeholderNoLargerThanTheText();
    void lineEditBorder();
    void ruleBGrowsTowardsHeightInOneRun();
    void ruleBShrinksOverflowingText();
    void firstCharacterIntoAnEmptyFieldIsFitted();
    void ruleBEndsInsideThePadding_data();
    void ruleBEndsInsideThePadding();
    void lineStaysInsideTheHeight_data();
    void lineStaysInsideTheHeight();
    void firstFitWaitsAndIsBoundToTheInput();
    void autoTakesHiddenLabelsSize();
    void frames();
    void frameTextRow();
    void textEditBars_data();
    void textEditBars();
    void textEditScrollsToTheCursor();
    void registeredForQml();
};

// The backend has to be chosen before the first QQuickWindow exists, and the types registered
// before registeredForQml() imports them, so both are done here.
void tst_LineEdits::initTestCase()
{
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    registerLineEditItemTypes();
}

// The factories take an owner for the one case where the input is part of a larger object; the
// others ignore it.
void tst_LineEdits::inputSettings_data()
{
    QTest::addColumn<InputFactory>("make");
    QTest::addColumn<qreal>("leftPadding");

    QTest::newRow("O_OLineEdit") << InputFactory([](QObject*) -> QQuickTextInput* { return new O_OLineEdit; })
                                 << 6.0;
    QTest::newRow("O_OLineEdit2") << InputFactory([](QObject*) -> QQuickTextInput* { return new O_OLineEdit2; })
                                  << 6.0;
    QTest::newRow("O_OLineEditFixed") << InputFactory([](QObject*) -> QQuickTextInput* { return new O_OLineEditFixed; })
                                      << 6.0;
    QTest::newRow("O_OLineEditFrame") << InputFactory([](QObject*) -> QQuickTextInput* { return new O_OLineEditFrame; })
                                      << 6.0;
    QTest::newRow("O_OLineEditFrameAuto")
        << InputFactory([](QObject*) -> QQuickTextInput* { return new O_OLineEditFrameAuto; }) << 6.0;
    QTest::newRow("O_OLineEdit3's input")
        << InputFactory([](QObject* owner) -> QQuickTextInput* {
               // The caller sees only the inner input, so the holder is tied to the owner here;
               // otherwise nobody would delete it.
               auto holder = new O_OLineEdit3;
               holder->setParent(owner);
               return holder->input;
           })
        << 6.0;
    QTest::newRow("O_OLineEditAuto has no padding")
        << InputFactory([](QObject*) -> QQuickTextInput* { return new O_OLineEditAuto; }) << 0.0;
    QTest::newRow("O_OLineEditAutoFrame pads by 3")
        << InputFactory([](QObject*) -> QQuickTextInput* { return new O_OLineEditAutoFrame(Qt::blue, 2); }) << 3.0;
}

void tst_LineEdits::inputSettings()
{
    QFETCH(InputFactory, make);
    QFETCH(qreal, leftPadding);

    QObject owner;
    QQuickTextInput* input = make(&owner);
    // An input without a parent is handed to the local owner, which deletes it at the end of the
    // test even when a comparison fails. One that belongs to a holder keeps its parent.
    if (!input->parent())
        input->setParent(&owner);
    QCOMPARE(input->leftPadding(), leftPadding);
    QVERIFY(input->selectByMouse());
    QVERIFY(input->persistentSelection());
    QCOMPARE(input->hAlign(), QQuickTextInput::AlignLeft);
    QCOMPARE(input->vAlign(), QQuickTextInput::AlignVCenter);
    QCOMPARE(input->selectionColor(), materialPinkColor);
}

// The height is set last, with text, width and starting size in place, so the recorded list
// belongs to one single run.
void tst_LineEdits::ruleAMeasuresOncePerRun()
{
    O_OLineEdit field;
    field.setWidth(300);
    setPixelSize(&field, 20);
    field.setText(QStringLiteral("ab"));  // no height yet: nothing to fit
    QCOMPARE(field.font().pixelSize(), 20);

    QList<int> sizes;
    connect(&field, &QQuickTextField::fontChanged, this, [&] { sizes << field.font().pixelSize(); });
    field.setHeight(40);  // T = 22.857
    // The target is 40 * 4 / 7 = 22.857. From 20 the size climbs to 23, which is above the target,
    // so it steps down to 22, which is below, and so on: three steps up and seven alternating
    // ones, ending on 22. An even or odd number of steps decides the final size, so changing it
    // changes what users see.
    QCOMPARE(sizes, QList<int>({21, 22, 23, 22, 23, 22, 23, 22, 23, 22}));
    QCOMPARE(field.font().pixelSize(), 22);
    // The length of "ab", the text this run was made for.
    QCOMPARE(field.fitLength, 2);
}

void tst_LineEdits::ruleALeavesLowFieldsAlone()
{
    O_OLineEdit field;
    setPixelSize(&field, 20);
    // Created after the starting size is set, so that change is not counted.
    QSignalSpy fontChanges(&field, &QQuickTextField::fontChanged);
    field.setSize(QSizeF(300, 9.5));
    field.setText(QStringLiteral("low field"));
    // Neither the narrower width nor the overflowing text may start a fit while the height is 9.5.
    field.setWidth(40);
    field.setText(QStringLiteral("a much longer text than the field can show"));
    QCOMPARE(fontChanges.count(), 0);
    QCOMPARE(field.font().pixelSize(), 20);
}

// A font set in points reports a pixel size of -1. The first growing run must jump to 10 and not
// count up from -1.
void tst_LineEdits::ruleAGivesPointFontsTenPixels()
{
    O_OLineEdit field;
    QFont f = field.font();
    f.setPointSize(12);
    field.setFont(f);
    QCOMPARE(field.font().pixelSize(), -1);
    field.setHeight(40);  // no text to measure yet
    field.setText(QStringLiteral("ab"));
    QCOMPARE(field.font().pixelSize(), -1);
    field.setWidth(300);  // the first run that would grow
    QCOMPARE(field.font().pixelSize(), 10);
}

// Goes through real key events, because the size is expected to follow each single character and
// not only a text set as a whole.
void tst_LineEdits::typingShrinksDeletingGrows()
{
    QQuickWindow window;
    window.resize(200, 100);
    O_OLineEdit field(window.contentItem());
    setPixelSize(&field, 22);
    field.setSize(QSizeF(60, 40));
    field.setText(QStringLiteral("WWWWWWWW"));  // far wider than the field
    QVERIFY(showFocused(window, &field));
    // At the end of the text, so Backspace can remove everything but one character. From an
    // earlier position the cursor would reach the start with characters left, and the deleting
    // loop would never end.
    field.setCursorPosition(field.text().length());
    const int start = field.font().pixelSize();
    QVERIFY(start <= 22);

    // One pixel per added character, never below 10.
    for (int typed = 1; typed <= 14; ++typed) {
        QTest::keyClick(&window, Qt::Key_W);
        QCOMPARE(field.text().length(), 8 + typed);
        // Checked right after each key, so the step must happen at once. Starting from 22, the
        // size is 10 after 12 characters and the last two change nothing.
        QCOMPARE(field.font().pixelSize(), qMax(10, start - typed));
    }
    const int smallest = field.font().pixelSize();
    QCOMPARE(smallest, 10);

    // Deleting lets it grow back, up to 4/7 of the height.
    while (field.text().length() > 1)
        QTest::keyClick(&window, Qt::Key_Backspace);
    // Waits, since the growth need not be finished when the last key returns.
    KTRY_VERIFY_WITH_TIMEOUT(field.font().pixelSize() > smallest, TestSupport::hangLimitMs);
    // 4/7 of 40 is 22.857, and a run may stand one step above it, hence 23.
    QVERIFY(field.font().pixelSize() <= 23);
}

namespace {
// A message handler is a plain function without captures, so the lines are gathered in a variable
// outside the test; the test clears it before use.
QStringList loggedLines;
// Puts the category in front of the message, so the test can tell who wrote the line.
void collectLines(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    loggedLines.append(QStringLiteral("%1: %2").arg(QLatin1String(context.category), message));
}
}

// Debug lines of the default category are on in a test run: a line per
// change written there would show here.
void tst_LineEdits::textChangesLogOnlyWhenAsked()
{
    O_OLineEdit2 field;
    field.setSize(QSizeF(200, 40));
    loggedLines.clear();
    // The previous handler is put back before the first check: a failing check returns at once and
    // would otherwise leave this one installed for the tests that follow.
    const QtMessageHandler previous = qInstallMessageHandler(collectLines);
    field.setText(QStringLiteral("abc"));
    // A copy taken before the category is switched on, because the same list goes on collecting.
    const QStringList quiet = loggedLines;
    QLoggingCategory::setFilterRules(QStringLiteral("korvane.lineedit.debug=true"));
    field.setText(QStringLiteral("abcd"));
    // Empty rules drop the one set above, so later tests run without the extra lines.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    QVERIFY2(quiet.isEmpty(), qPrintable(quiet.join('\n')));
    // Counts the lines of both changes together: none from "abc" and one from "abcd".
    QCOMPARE(loggedLines.size(), 1);
    QVERIFY2(loggedLines.first().startsWith(QLatin1String("korvane.lineedit: ")), qPrintable(loggedLines.first()));
}

// The label is a child of the field that takes over its size, hint text and hint colour. It shows
// only while the text is empty, so clearing the text must bring it back.
void tst_LineEdits::placeholderFollowsTextAndColour()
{
    O_OLineEdit field;
    field.setSize(QSizeF(200, 40));
    O_OTextLeftAuto* label = field.placeholder;
    QCOMPARE(label->parentItem(), &field);
    QCOMPARE(label->size(), QSizeF(200, 40));
    QCOMPARE(label->color(), QColor(Qt::gray));
    QVERIFY(label->isVisible());

    field.setPlaceholderText(QStringLiteral("Address"));
    QCOMPARE(label->text(), QStringLiteral("Address"));
    field.setPlaceholderTextColor(Qt::blue);
    QCOMPARE(label->color(), QColor(Qt::blue));

    field.setText(QStringLiteral("12"));
    QVERIFY(!label->isVisible());
    field.setText(QString());
    QVERIFY(label->isVisible());
}

// A tall field with a bound on its text: the hint is drawn no larger than
// that, not grown to the field's height beside the form's small labels.
void tst_LineEdits::placeholderNoLargerThanTheText()
{
    QQuickWindow window;
    window.resize(300, 100);
    auto* field = new O_OLineEdit(window.contentItem());
    field->setSize(QSizeF(200, 80));
    field->setPlaceholderText(QStringLiteral("115200"));
    field->setLargestPixelSize(12);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The label has no width until its text is laid out; its scaled size is compared only after
    // that.
    KTRY_VERIFY(field->placeholder->contentWidth() > 0);
    QCOMPARE(O_OTextFit::scaledFont(field->placeholder).pixelSize(), 12);
    QCOMPARE(field->font().pixelSize(), 12);
}

// The rectangle must be the field's real background and its child. Its negative z keeps it behind
// the text.
void tst_LineEdits::lineEditBorder()
{
    O_OLineEdit field;
    QQuickRectangle* border = field.backgroundRect;
    QCOMPARE(field.background(), border);
    QCOMPARE(border->parent(), &field);
    QCOMPARE(border->radius(), 6.0);
    QCOMPARE(border->color(), QColor(Qt::transparent));
    QCOMPARE(border->border()->color(), materialPinkColor);
    QCOMPARE(border->z(), -1.0);
    QVERIFY(field.acceptHoverEvents());
}

void tst_LineEdits::ruleBGrowsTowardsHeightInOneRun()
{
    O_OLineEdit2 input;
    QCOMPARE(input.font().pixelSize(), 20);
    input.setWidth(400);
    input.setText(QStringLiteral("ab"));
    // Created after text and width are set, so it counts only the run started by the height.
    QSignalSpy fontChanges(&input, &QQuickTextInput::fontChanged);
    input.setHeight(30);
    // Grown to 29 px in one run (nine steps), then taken back to the
    // largest size whose line fits the field.
    const int p = input.font().pixelSize();
    QVERIFY(input.contentHeight() <= 30);
    // Up from 20 to 29 takes 9 changes and each step back is one more. Were the final size 25,
    // that would be 9 + 4 = 13. The final size depends on the font, the relation does not.
    QCOMPARE(fontChanges.count(), 9 + (29 - p));
}

// The text changes before its width is known: the fit waits for the width
// instead of leaving the character at the starting size in a tall field.
void tst_LineEdits::firstCharacterIntoAnEmptyFieldIsFitted()
{
    O_OLineEdit2 input;
    input.setSize(QSizeF(400, 75));
    QCOMPARE(input.font().pixelSize(), 20);
    // The size is checked with no event loop in between, so the fit must be complete when
    // setText() returns. The limit of 40 is only a bound that the starting size of 20 cannot meet.
    input.setText(QStringLiteral("5"));
    QVERIFY2(input.font().pixelSize() > 40, qPrintable(QString::number(input.font().pixelSize())));
    QVERIFY(input.contentHeight() <= 75);
}

// The width is set last and starts the run that must shrink the font from 20, but not below 10.
void tst_LineEdits::ruleBShrinksOverflowingText()
{
    O_OLineEdit2 input;
    input.setHeight(30);
    input.setText(QStringLiteral("WWWWWWWWWWWW"));
    input.setWidth(120);
    const int p = input.font().pixelSize();
    QVERIFY2(p >= 10 && p < 20, qPrintable(QString::number(p)));
    // The run stops once the text fits (seen one step late) or at 10 px.
    QVERIFY(p == 10 || input.contentWidth() <= input.width() - input.leftPadding());

    // Room again: the next run grows the font, never past H - 1.
    input.setText(QStringLiteral("W"));
    // One pixel more is enough to start another run; the short text alone is not relied on to do
    // it.
    input.setWidth(121);
    QVERIFY(input.font().pixelSize() > p);
    // The height of 30 less one pixel.
    QVERIFY(input.font().pixelSize() <= 29);
}

void tst_LineEdits::ruleBEndsInsideThePadding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("padding");
    // A growth decided on the width of the step before lands one pixel too
    // wide where the room ends between two sizes.
    for (qreal w = 600; w <= 900; w += 9.5)
        QTest::addRow("MAC in a tall field %g px wide", w)
            << QStringLiteral("wifiA1B2C3D4E5F6") << w << qreal(120) << qreal(3);
    // 853 does not fall on the steps of 9.5 from 600 that the loop makes, so it has a row of its
    // own. Its room is 853 - 2 * 3 = 847.
    QTest::newRow("MAC in a WiFi tab field") << QStringLiteral("wifiA1B2C3D4E5F6") << qreal(853) << qreal(120) << qreal(3);
}

// Checks the result from both sides: the text fits the room, and the next size would not.
void tst_LineEdits::ruleBEndsInsideThePadding()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(qreal, padding);
    O_OLineEdit2 input;
    input.setPadding(padding);
    input.setHeight(height);
    input.setText(text);
    input.setWidth(width);
    // The padding is on both sides, so it is taken off twice.
    const qreal room = width - 2 * padding;
    const int p = input.font().pixelSize();
    QVERIFY2(input.contentWidth() <= room,
             qPrintable(QStringLiteral("%1 px text at %2 px in %3 px of room")
                            .arg(input.contentWidth()).arg(p).arg(room)));

    // And no larger size than the one chosen would have fitted.
    if (p < height - 1) {
        // A font set by hand starts no fit, so the text can be measured at the larger size.
        setPixelSize(&input, p + 1);
        // Allows one pixel of slack: a size that would leave less than that free counts as not
        // fitting.
        QVERIFY2(input.contentWidth() > room - 1,
                 qPrintable(QStringLiteral("%1 px would also fit").arg(p + 1)));
    }
}

void tst_LineEdits::lineStaysInsideTheHeight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<qreal>("padding");
    // The rig's table cells and timing fields of the lighting group window:
    // a short value in a low field grew to one pixel under the field's
    // height, and its line (a fifth higher) was cut at top and bottom.
    QTest::newRow("placeholder in a 17 px table cell") << QStringLiteral("----") << qreal(17) << qreal(0);
    QTest::newRow("digit in a 25 px cell") << QStringLiteral("0") << qreal(25) << qreal(0);
    QTest::newRow("decimal in a 28 px cell") << QStringLiteral("0.000") << qreal(28) << qreal(0);
    // The name gives the room, the column the full height: 42 - 2 * 2 = 38.
    QTest::newRow("time in a 38 px field with padding") << QStringLiteral("00:00") << qreal(42) << qreal(2);
}

void tst_LineEdits::lineStaysInsideTheHeight()
{
    QFETCH(QString, text);
    QFETCH(qreal, height);
    QFETCH(qreal, padding);
    O_OLineEdit2 input;
    input.setPadding(padding);
    // Far wider than these short texts need, so that the height is the limit being tested.
    input.setWidth(400);
    input.setText(text);
    input.setHeight(height);
    // Top and bottom padding are both taken off; for the 42 px row that leaves 38.
    const qreal room = height - 2 * padding;
    const int p = input.font().pixelSize();
    QVERIFY2(input.contentHeight() <= room,
             qPrintable(QStringLiteral("a %1 px line at %2 px in %3 px of room").arg(input.contentHeight()).arg(p).arg(room)));
    // As large as the room allows: one size up would not fit.
    setPixelSize(&input, p + 1);
    // Setting the font did not fit the text again, so this is the line height at p + 1. Together
    // with the check above it pins p as the largest size that fits.
    QVERIFY2(input.contentHeight() > room,
             qPrintable(QStringLiteral("%1 px would also fit").arg(p + 1)));
}

// First shows that a waiting fit arrives without another change to the input, then that deleting
// the input cancels it.
void tst_LineEdits::firstFitWaitsAndIsBoundToTheInput()
{
    auto input = new O_OLineEdit2;
    input->setSize(QSizeF(400, 30));
    input->setText(QStringLiteral("ab"));
    // Puts the size back to 20 whatever the lines above did, so any growth seen later comes from
    // the waiting fit.
    setPixelSize(input, 20);  // a font change alone fits nothing
    QCOMPARE(input->font().pixelSize(), 20);
    // Grown to the largest size whose line fits the 30 px field.
    KTRY_VERIFY_WITH_TIMEOUT(input->font().pixelSize() > 20, TestSupport::hangLimitMs);
    QVERIFY(input->contentHeight() <= 30);
    delete input;

    // An input gone before its first fit is never touched.
    QPointer<O_OLineEdit2> gone = new O_OLineEdit2;
    // Deleted before the event loop runs again, so its first fit cannot have happened yet.
    delete gone;
    QTimer probe;
    probe.setSingleShot(true);
    QSignalSpy after(&probe, &QTimer::timeout);
    // Keeps the event loop running for 150 ms. A fit still bound to the deleted input would run in
    // that time and touch freed memory; the checks themselves only confirm that the wait took
    // place.
    probe.start(150);
    QVERIFY(after.wait(1000));
    QVERIFY(!gone);
}

// The input does not work out its own size: a hidden label with the same text scales itself to the
// box, and the input copies the size the label arrived at.
void tst_LineEdits::autoTakesHiddenLabelsSize()
{
    O_OLineEditAuto input;
    input.setSize(QSizeF(200, 40));
    QCOMPARE(input.measure->parentItem(), &input);
    QVERIFY(!input.measure->isVisible());
    QCOMPARE(input.wrapMode(), QQuickTextInput::WrapAtWordBoundaryOrAnywhere);

    input.setText(QStringLiteral("Hello"));
    QCOMPARE(input.measure->text(), QStringLiteral("Hello"));
    // The copy may come later than the text change, so the two sizes are compared until they
    // agree.
    KTRY_COMPARE_WITH_TIMEOUT(
        input.font().pixelSize(), input.measure->scaledFont().pixelSize(), TestSupport::hangLimitMs);
    const int shortSize = input.font().pixelSize();
    QVERIFY(shortSize >= 10);

    input.setText(QStringLiteral("A much longer line of text for the same small box"));
    KTRY_COMPARE_WITH_TIMEOUT(
        input.font().pixelSize(), input.measure->scaledFont().pixelSize(), TestSupport::hangLimitMs);
    // Same box, longer text: the size must go down again, not only up.
    QVERIFY(input.font().pixelSize() < shortSize);
}

void tst_LineEdits::frames()
{
    O_OLineEditFrame fixed;
    O_OLineEditFrameAuto fitting;
    O_OLineEditAutoFrame given(Qt::darkGreen, 3);
    // The three classes are handled through their common base, and the casts give the list a
    // single element type.
    for (QQuickTextInput* input : {static_cast<QQuickTextInput*>(&fixed), static_cast<QQuickTextInput*>(&fitting),
                                   static_cast<QQuickTextInput*>(&given)}) {
        input->setSize(QSizeF(120, 30));
        // Found among the children, since the base class has no frame member; it must follow the
        // size just set and lie behind the text.
        auto frame = input->findChild<O_OFrame*>();
        QVERIFY(frame);
        QCOMPARE(frame->parentItem(), input);
        QCOMPARE(frame->z(), -2.0);
        QCOMPARE(frame->size(), QSizeF(120, 30));
    }
    // These two were given no width and use 1, while the third must keep the 3 passed to it.
    QCOMPARE(fixed.frame->border()->width(), 1.0);
    QCOMPARE(fitting.frame->border()->width(), 1.0);
    QCOMPARE(given.frame->border()->width(), 3.0);
    QCOMPARE(given.frame->border()->color(), QColor(Qt::darkGreen));
}

// The number is the label's divisor of the row: 400 / 4 = 100 for the label, and the other 300 for
// the edit.
void tst_LineEdits::frameTextRow()
{
    O_OLineEditAutoFrameText row(QStringLiteral("Port"), 4);
    row.setSize(QSizeF(400, 40));
    QCOMPARE(row.label->text(), QStringLiteral("Port"));
    // The row may be laid out after setSize() returns. Once the label has its width, the rest is
    // compared without waiting.
    KTRY_COMPARE_WITH_TIMEOUT(row.label->width(), 100.0, TestSupport::hangLimitMs);
    QCOMPARE(row.label->height(), 40.0);
    QCOMPARE(row.edit->width(), 300.0);
    QCOMPARE(row.edit->height(), 40.0);
    QCOMPARE(row.edit->frame->border()->width(), 1.0);
}

// The numbers are scroll bar policies: 0 as needed, 1 off, 2 on. With 1 no bar is created at all.
void tst_LineEdits::textEditBars_data()
{
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");

    // Bars first: the first editor of the process must find the ScrollBar
    // attached object although no controls document has been loaded yet.
    QTest::newRow("both as needed") << 0 << 0;
    QTest::newRow("no bars") << 1 << 1;
    QTest::newRow("horizontal always on") << 2 << 1;
    QTest::newRow("vertical always on") << 1 << 2;
}

void tst_LineEdits::textEditBars()
{
    QFETCH(int, horizontal);
    QFETCH(int, vertical);

    O_OTextEdit edit(horizontal, vertical);
    QVERIFY(edit.textArea);
    // Passing false only looks the object up and does not create it, so it can be null when the
    // editor made no bars.
    auto attached = qobject_cast<QQuickScrollBarAttached*>(qmlAttachedPropertiesObject<QQuickScrollBar>(&edit, false));
    if (horizontal == 1) {
        QCOMPARE(edit.horizontalBar, nullptr);
    } else {
        QVERIFY(edit.horizontalBar);
        QCOMPARE(attached->horizontal(), edit.horizontalBar);
        QCOMPARE(int(edit.horizontalBar->policy()), horizontal);
    }
    if (vertical == 1) {
        QCOMPARE(edit.verticalBar, nullptr);
        // With both bars off there may be no attached object, which is just as good as one without
        // a vertical bar.
        if (attached)
            QCOMPARE(attached->vertical(), nullptr);
        // The area keeps the padding a text area has of itself.
        O_OTextEdit plain(1, 1);
        QCOMPARE(edit.textArea->rightPadding(), plain.textArea->rightPadding());
    } else {
        QVERIFY(edit.verticalBar);
        QCOMPARE(attached->vertical(), edit.verticalBar);
        QCOMPARE(int(edit.verticalBar->policy()), vertical);
        QVERIFY(edit.verticalBar->width() > 0);
        // The text must end where the bar begins, or the bar would cover the ends of the lines.
        QCOMPARE(edit.textArea->rightPadding(), edit.verticalBar->width());
    }

    QCOMPARE(edit.flickDeceleration(), 5000.0);
    // Its visual parent is the content item, so it moves when the view scrolls, while the editor
    // is its QObject parent and deletes it.
    QCOMPARE(edit.textArea->parentItem(), edit.contentItem());
    QCOMPARE(edit.textArea->parent(), &edit);
    QCOMPARE(edit.textArea->font().pointSize(), 15);
    QCOMPARE(edit.textArea->selectionColor(), selectedColor);
    QCOMPARE(edit.textArea->background(), nullptr);
    QCOMPARE(edit.textArea->renderType(), QQuickTextEdit::NativeRendering);
    QVERIFY(edit.textArea->selectByMouse());
    QVERIFY(edit.textArea->persistentSelection());
}

void tst_LineEdits::textEditScrollsToTheCursor()
{
    QQuickWindow window;
    window.resize(300, 200);
    O_OTextEdit edit(0, 0, window.contentItem());
    edit.setSize(QSizeF(300, 120));
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QString("line %1").arg(i);
    edit.textArea->setText(lines.join('\n'));
    QVERIFY(showFocused(window, edit.textArea));
    // Starts from a known place: the cursor on the first line and the view at the top.
    edit.textArea->setCursorPosition(0);
    QCOMPARE(edit.contentY(), 0.0);

    // Down past the bottom edge: the view follows, the cursor's bottom at
    // the bottom edge (the text area's own follower keeps its padding too).
    const qreal padding = edit.textArea->bottomPadding();
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(&window, Qt::Key_Down);
    QRectF r = edit.textArea->cursorRectangle();
    QVERIFY(r.bottom() > edit.height());
    // The cursor's bottom must be inside the view and no further above its edge than the padding
    // and one pixel of rounding.
    QVERIFY2(r.bottom() <= edit.contentY() + edit.height() && r.bottom() >= edit.contentY() + edit.height() - padding - 1,
             qPrintable(QString("cursor %1..%2, view from %3").arg(r.top()).arg(r.bottom()).arg(edit.contentY())));

    // Up above the top edge: the cursor's top at the top edge.
    for (int i = 0; i < 14; ++i)
        QTest::keyClick(&window, Qt::Key_Up);
    // The rectangle is a copy, so it is read again after the cursor has moved: 15 lines down and
    // 14 up leave it on the second line, above the part shown before.
    r = edit.textArea->cursorRectangle();
    QVERIFY2(r.top() >= edit.contentY() && r.top() <= edit.contentY() + padding + 1,
             qPrintable(QString("cursor %1..%2, view from %3").arg(r.top()).arg(r.bottom()).arg(edit.contentY())));

    // From a view that shows neither, the least scroll that brings it in.
    edit.textArea->setCursorPosition(edit.textArea->text().indexOf("line 30"));
    r = edit.textArea->cursorRectangle();
    edit.setContentY(0);
    edit.ensureVisible();
    // The cursor lies below the view, so its bottom is brought to the lower edge. With a cursor
    // from 600 to 620 and a view 120 high, contentY becomes 500.
    QCOMPARE(edit.contentY(), r.y() + r.height() - edit.height());
    // Now the view starts 50 px below the cursor's top, so the least scroll goes up and puts that
    // top at the upper edge.
    edit.setContentY(r.y() + 50);
    edit.ensureVisible();
    QCOMPARE(edit.contentY(), r.y());
    edit.setContentY(r.y() - 20);  // in view: stays
    edit.ensureVisible();
    QCOMPARE(edit.contentY(), r.y() - 20);
}

void tst_LineEdits::registeredForQml()
{
    QQmlEngine engine;
    for (const char* type : {"O_OLineEdit", "O_OLineEdit2", "O_OLineEdit3", "O_OLineEditAuto", "O_OLineEditFixed",
                             "O_OLineEditFrame", "O_OLineEditFrameAuto"}) {
        QQmlComponent component(&engine);
        // Each type sits in a module of its own name, so the one argument fills both the import
        // and the object.
        component.setData(QString("import %1 1.0\n%1 {}\n").arg(type).toUtf8(), QUrl());
        // create() returns null when the import or the type is not known; the check below then
        // prints the reason.
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // Catches a name that was registered for a different class, which would still load without
        // an error.
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), QString::fromLatin1(type));
    }
}

QTEST_MAIN(tst_LineEdits)
#include "tst_lineedits.moc"
