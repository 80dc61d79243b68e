// Buttons, item delegates and switch cells built in code: what each is made
// of and where its parts lie, and how the colour-state buttons and switch
// cells answer hover, press and release in a window.

#include "KTry.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OButtonImage.h"
#include "O_OButtonLineEditImage.h"
#include "O_OButtonPureImage.h"
#include "O_OButtonSquareImage.h"
#include "O_OButtonTextCenter.h"
#include "O_OButtonTextCenterImageWarp.h"
#include "O_OButtonTextImage.h"
#include "O_OButtonTextImageWarp.h"
#include "O_OButtonTextRightImage.h"
#include "O_OButtonTextRightImageAuto.h"
#include "O_OCenterTextImage.h"
#include "O_OColorImage.h"
#include "O_OComboBox.h"
#include "O_OFrame.h"
#include "O_OItemDelegateText.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OItemDelegateTextRect.h"
#include "O_OItemDelegateTextRightRect.h"
#include "O_OMouseCenterTextImage.h"
#include "O_OMouseTextRectButton.h"
#include "O_OQButton.h"
#include "O_OSwitchD1Text.h"
#include "O_OSwitchD1TextRect.h"
#include "O_OTextAutoRight.h"
#include "O_OTextCenter.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextHCenter.h"
#include "O_OTextInput.h"
#include "O_OTextLeft.h"
#include "O_OTextLeftAuto.h"
#include "WaitLimit.h"

#include <QQuickWindow>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickicon_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QTest>
#include <QSignalSpy>

#include <functional>

namespace {
// Hover effects of the Controls follow the platform; the offscreen platform
// has none unless asked.
const bool hoverOn = [] {
    // Set before main runs, so the application already starts with it. Without hover the Enter
    // steps on the Controls-based cells would change no colour.
    qputenv("QT_QUICK_CONTROLS_HOVER_ENABLED", "1");
    return true;
}();

// Maps the item's own rectangle, from (0, 0) to its size, into the scene. Parts nested at
// different depths can then be compared in one coordinate system.
QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(QPointF(0, 0), item->size()));
}

QString describe(const QRectF& r)
{
    return QString("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Several buttons expose their delegate as a plain QObject pointer. The cast gives null for null
// and for anything that is not an item, and composition() reports that as a missing part.
QQuickItem* asItem(QObject* object)
{
    return qobject_cast<QQuickItem*>(object);
}

// One expected part of a button. The name goes into the failure message, the item may be null when
// the part does not exist, and the rectangle is in scene coordinates.
struct Part
{
    QString name;
    QQuickItem* item;
    QRectF expected;
};
using Parts = QList<Part>;
// Builds one button as a child of the given item, sizes it, and says where
// its parts must lie in scene coordinates (the parent sits at 0, 0).
using Build = std::function<Parts(QQuickItem*)>;

// The delegate from the factory, when it fills the whole button.
Part delegatePart(QObject* background, const QRectF& rect)
{
    return {"background", asItem(background), rect};
}

// stepName() uses these values as indexes into its table, so a new step needs a name at the same
// place there. Window::run() carries out the first four; the test loops handle Disable and
// CallReleased themselves.
enum Step { Enter, Press, Release, Leave, Disable, CallReleased };
using Steps = QList<int>;
using Colours = QList<QColor>;

// A shown window with one item in its middle, driven by steps.
struct Window
{
    // A check macro in here could leave the constructor but not the test that called it. The
    // outcome is therefore stored in ok, which each test verifies first. The pointer is parked at
    // (2, 2), outside the item, so that a later Enter is a real crossing.
    Window()
    {
        window.resize(300, 200);
        window.show();
        ok = QTest::qWaitForWindowExposed(&window);
        QTest::mouseMove(&window, QPoint(2, 2));
    }
    // Gives the item a fixed place in the window and makes it the target of the mouse steps. It
    // has to be called before centre() or run(), which both rely on target. The size set here
    // replaces whatever size the item had.
    void add(QQuickItem* item)
    {
        item->setParentItem(window.contentItem());
        item->setPosition(QPointF(100, 80));
        item->setSize(QSizeF(100, 40));
        target = item;
    }
    // Worked out anew on each call from where the item is now. For the place given in add() that
    // is (100 + 50, 80 + 20) = (150, 100), the middle of the window.
    QPoint centre() const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    // Plays one mouse step. Press leaves the button held down until a Release step, so a Leave in
    // between moves the pointer out with the button still down.
    void run(int step)
    {
        switch (step) {
        case Enter: QTest::mouseMove(&window, centre()); break;
        case Press: QTest::mousePress(&window, Qt::LeftButton, {}, centre()); break;
        case Release: QTest::mouseRelease(&window, Qt::LeftButton, {}, centre()); break;
        case Leave: QTest::mouseMove(&window, QPoint(2, 2)); break;
        // Disable and CallReleased need the tested object itself, which this helper does not know,
        // so they do nothing here.
        default: break;
        }
    }
    QQuickWindow window;
    // Null until add() is called.
    QQuickItem* target = nullptr;
    bool ok = false;
};

// Names a step for failure messages. The argument must be one of the Step values, because it
// indexes the table directly.
const char* stepName(int step)
{
    static const char* names[] = {"enter", "press", "release", "leave", "disable", "setReleased"};
    return names[step];
}
}

// Lets the test table carry the build functions as column values. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace, and before the
// first use of the type in a column.
Q_DECLARE_METATYPE(Build)

class tst_Buttons : public QObject
{
    Q_OBJECT

private slots:
    void composition_data();
    void composition();
    void delegatesComeFromTheFactory();
    void wrappingLabelsKeepTheirFont_data();
    void wrappingLabelsKeepTheirFont();
    void cellsStackAsBuilt();
    void qButtonPaddings();
    void comboBoxDropIndicator();
    void delegateClickReachesThePage();

    void colourStateButtons_data();
    void colourStateButtons();
    void switchCellColours_data();
    void switchCellColours();
    void switchCellRecolouringDropsOldHandlers();
};

// A row holds a function and not a finished button, so that composition() can build it under a
// fresh parent. The expected rectangles follow from the size set in the same function, and a new
// row has to set its own.
void tst_Buttons::composition_data()
{
    QTest::addColumn<Build>("build");

    // The number is the label's share of the height: 100 / 4 = 25 for the label at the bottom, and
    // the remaining 75 for the picture.
    QTest::newRow("O_OButtonTextImage(4): label 1/4 at the bottom") << Build([](QQuickItem* p) {
        auto b = new O_OButtonTextImage(4, p);
        b->setSize(QSizeF(80, 100));
        return Parts{delegatePart(b->background, {0, 0, 80, 100}),
                     {"image", b->image, {0, 0, 80, 75}},
                     {"text", b->text, {0, 75, 80, 25}}};
    });
    // The same rule with another divisor: 60 / 5 = 12 for the label and 48 above it.
    QTest::newRow("O_OButtonTextImage(5)") << Build([](QQuickItem* p) {
        auto b = new O_OButtonTextImage(5, p);
        b->setSize(QSizeF(60, 60));
        return Parts{{"image", b->image, {0, 0, 60, 48}}, {"text", b->text, {0, 48, 60, 12}}};
    });
    QTest::newRow("O_OButtonTextCenterImageWarp(4)") << Build([](QQuickItem* p) {
        auto b = new O_OButtonTextCenterImageWarp(4, p);
        b->setSize(QSizeF(80, 100));
        return Parts{delegatePart(b->background, {0, 0, 80, 100}),
                     {"image", b->image, {0, 0, 80, 75}},
                     {"text", b->text, {0, 75, 80, 25}}};
    });
    // A divisor of 2 gives label and picture 50 each. The label starts where the picture ends,
    // without a gap.
    QTest::newRow("O_OButtonTextImageWarp(2)") << Build([](QQuickItem* p) {
        auto b = new O_OButtonTextImageWarp(2, p);
        b->setSize(QSizeF(80, 100));
        return Parts{{"image", b->image, {0, 0, 80, 50}}, {"text", b->text, {0, 50, 80, 50}}};
    });
    // The picture's width is taken from the button's height, 30. After a gap of 1 the label begins
    // at 31 and gets what is left, 120 - 31 = 89.
    QTest::newRow("O_OButtonTextRightImage: square picture, spacing 1") << Build([](QQuickItem* p) {
        auto b = new O_OButtonTextRightImage(p);
        b->setSize(QSizeF(120, 30));
        return Parts{delegatePart(b->background, {0, 0, 120, 30}),
                     {"image", b->image, {0, 0, 30, 30}},
                     {"text", b->text, {31, 0, 89, 30}}};
    });
    // The same arrangement at height 40: the picture is 40 wide, and the label starts at 41 with
    // 120 - 41 = 79.
    QTest::newRow("O_OButtonTextRightImageAuto") << Build([](QQuickItem* p) {
        auto b = new O_OButtonTextRightImageAuto(p);
        b->setSize(QSizeF(120, 40));
        return Parts{{"image", b->image, {0, 0, 40, 40}}, {"text", b->text, {41, 0, 79, 40}}};
    });
    // Picture and delegate fill the button, while the label is inset by 3 on every side: 100 - 6 =
    // 94 and 60 - 6 = 54.
    QTest::newRow("O_OButtonCenterTextImage: label 3 in") << Build([](QQuickItem* p) {
        auto b = new O_OButtonCenterTextImage(p);
        b->setSize(QSizeF(100, 60));
        return Parts{delegatePart(b->background, {0, 0, 100, 60}),
                     {"image", b->image, {0, 0, 100, 60}},
                     {"text", b->text, {3, 3, 94, 54}}};
    });
    QTest::newRow("O_OButtonLineEditImage: editor 3 in") << Build([](QQuickItem* p) {
        auto b = new O_OButtonLineEditImage(p);
        b->setSize(QSizeF(100, 60));
        return Parts{delegatePart(b->background, {0, 0, 100, 60}),
                     {"image", b->image, {0, 0, 100, 60}},
                     {"edit", b->edit, {3, 3, 94, 54}}};
    });
    // Here a mouse area takes the place of the Controls delegate, over the whole button. Label and
    // picture lie as in the centred-text button.
    QTest::newRow("O_OMouseCenterTextImage") << Build([](QQuickItem* p) {
        auto b = new O_OMouseCenterTextImage(p);
        b->setSize(QSizeF(100, 60));
        return Parts{{"mouseArea", b->mouseArea, {0, 0, 100, 60}},
                     {"image", b->image, {0, 0, 100, 60}},
                     {"text", b->text, {3, 3, 94, 54}}};
    });
    QTest::newRow("O_OCenterTextImage(0): no margins") << Build([](QQuickItem* p) {
        auto b = new O_OCenterTextImage(0, p);
        b->setSize(QSizeF(100, 60));
        return Parts{{"image", b->image, {0, 0, 100, 60}}, {"text", b->text, {0, 0, 100, 60}}};
    });
    // The constructor argument is the margin: 100 - 10 = 90 wide and 60 - 10 = 50 high. The row
    // before covers the zero margin, where the label fills the picture.
    QTest::newRow("O_OCenterTextImage(5): 5 on every side") << Build([](QQuickItem* p) {
        auto b = new O_OCenterTextImage(5, p);
        b->setSize(QSizeF(100, 60));
        return Parts{{"image", b->image, {0, 0, 100, 60}}, {"text", b->text, {5, 5, 90, 50}}};
    });
    QTest::newRow("O_OButtonTextCenter") << Build([](QQuickItem* p) {
        auto b = new O_OButtonTextCenter(p);
        b->setSize(QSizeF(100, 60));
        return Parts{{"button", asItem(b->button), {0, 0, 100, 60}},
                     {"text", b->text, {0, 0, 100, 60}}};
    });
    QTest::newRow("O_OButtonPureImage") << Build([](QQuickItem* p) {
        auto b = new O_OButtonPureImage(p);
        b->setSize(QSizeF(50, 40));
        return Parts{delegatePart(b->background, {0, 0, 50, 40}),
                     {"image", b->image, {0, 0, 50, 40}}};
    });
    // The square's side is the shorter edge, 80, and it is centred in the width: (200 - 80) / 2 =
    // 60. The delegate has the same square, so the strips on either side are not part of the
    // clickable area.
    QTest::newRow("O_OButtonSquareImage: a centred square") << Build([](QQuickItem* p) {
        auto b = new O_OButtonSquareImage(p);
        b->setSize(QSizeF(200, 80));
        return Parts{{"image", b->image, {60, 0, 80, 80}},
                     delegatePart(b->background, {60, 0, 80, 80})};
    });
    QTest::newRow("O_OItemDelegateText") << Build([](QQuickItem* p) {
        auto b = new O_OItemDelegateText(p);
        b->setSize(QSizeF(90, 30));
        return Parts{delegatePart(b->background, {0, 0, 90, 30}),
                     {"text", b->text, {0, 0, 90, 30}}};
    });
    // Label, delegate and rectangle share one area, so this row cannot show which of them lies on
    // top. cellsStackAsBuilt() checks the stacking order.
    QTest::newRow("O_OItemDelegateTextRect") << Build([](QQuickItem* p) {
        auto b = new O_OItemDelegateTextRect(p);
        b->setSize(QSizeF(90, 30));
        return Parts{delegatePart(b->background, {0, 0, 90, 30}),
                     {"text", b->text, {0, 0, 90, 30}},
                     {"rect", b->rect, {0, 0, 90, 30}}};
    });
    // The geometry is that of the cell before. What differs is the label's alignment inside its
    // area, which is also left to cellsStackAsBuilt().
    QTest::newRow("O_OItemDelegateTextRightRect") << Build([](QQuickItem* p) {
        auto b = new O_OItemDelegateTextRightRect(p);
        b->setSize(QSizeF(90, 30));
        return Parts{delegatePart(b->background, {0, 0, 90, 30}),
                     {"text", b->text, {0, 0, 90, 30}},
                     {"rect", b->rect, {0, 0, 90, 30}}};
    });
    QTest::newRow("O_OItemDelegateTextFrame") << Build([](QQuickItem* p) {
        auto b = new O_OItemDelegateTextFrame(p);
        b->setSize(QSizeF(90, 30));
        return Parts{delegatePart(b->background, {0, 0, 90, 30}),
                     {"text", b->text, {0, 0, 90, 30}},
                     {"frame", b->frame, {0, 0, 90, 30}}};
    });
    QTest::newRow("O_OSwitchD1TextRect") << Build([](QQuickItem* p) {
        auto b = new O_OSwitchD1TextRect(p);
        b->setSize(QSizeF(90, 30));
        return Parts{delegatePart(b->background, {0, 0, 90, 30}),
                     {"text", b->text, {0, 0, 90, 30}},
                     {"rect", b->rect, {0, 0, 90, 30}}};
    });
}

// The parent has no window and sits at (0, 0), so scene coordinates equal coordinates in the
// parent. No layout pass runs between building and measuring, so the parts must follow the
// button's size immediately.
void tst_Buttons::composition()
{
    QFETCH(Build, build);
    QQuickItem parent;
    const Parts parts = build(&parent);
    for (const Part& part : parts) {
        QVERIFY2(part.item, qPrintable(part.name + " is missing"));
        const QRectF actual = sceneRect(part.item);
        // The whole rectangle is compared in one go and both sides are printed, because a bare
        // failure would not say which edge is off. QRectF's comparison tolerates tiny rounding
        // differences.
        QVERIFY2(actual == part.expected,
                 qPrintable(part.name + ": " + describe(actual) + " != " + describe(part.expected)));
    }
}

// The background fields are declared loosely, so the real type is checked here with a cast. On
// failure the message names the class that was found, or null.
void tst_Buttons::delegatesComeFromTheFactory()
{
    QQuickItem parent;
    const QList<QObject*> delegates{
        (new O_OButtonTextImage(4, &parent))->background,
        (new O_OButtonCenterTextImage(&parent))->background,
        (new O_OItemDelegateText(&parent))->background,
        (new O_OSwitchD1Text(&parent))->background,
        (new O_OButtonSquareImage(&parent))->background,
    };
    for (QObject* d : delegates) {
        auto delegate = qobject_cast<QQuickItemDelegate*>(d);
        QVERIFY2(delegate, d ? d->metaObject()->className() : "null");
        // Owned by what it fills, so it goes with the button.
        QCOMPARE(delegate->parent(), delegate->parentItem());
    }
    auto pictureButton = new O_OButtonTextImage(4, &parent);
    QCOMPARE(pictureButton->image->fillMode(), QQuickImage::PreserveAspectFit);
    // A transparent colour means no tint, so the picture is shown in its own colours.
    QCOMPARE(pictureButton->image->color(), QColor(Qt::transparent));
    auto textCenter = new O_OButtonTextCenter(&parent);
    // This button is made with a QQuickButton and not with an item delegate. Its label is a child
    // of that inner button, so it moves and hides with it.
    QVERIFY(qobject_cast<QQuickButton*>(textCenter->button));
    QCOMPARE(textCenter->text->parentItem(), asItem(textCenter->button));
}

// Both rows give an empty rectangle because only the text item matters here;
// wrappingLabelsKeepTheirFont() does not look at the geometry.
void tst_Buttons::wrappingLabelsKeepTheirFont_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("centre image warp: the fitting label's 72 px") << Build([](QQuickItem* p) {
        auto b = new O_OButtonTextCenterImageWarp(4, p);
        return Parts{{"text", b->text, {}}};
    }) << 72;
    // The expected size is read from a freshly made label instead of being written as a number, so
    // the row does not depend on the default font of the machine.
    QTest::newRow("image warp: a plain label's font") << Build([](QQuickItem* p) {
        auto b = new O_OButtonTextImageWarp(4, p);
        return Parts{{"text", b->text, {}}};
    }) << O_OTextHCenter().font().pixelSize();
}

// With FixedSize the text keeps its font size and continues on further lines. A fitting mode could
// shrink it instead, and the pixel size alone would not show that, since it gives the size asked
// for and not the one drawn.
void tst_Buttons::wrappingLabelsKeepTheirFont()
{
    QFETCH(Build, build);
    QFETCH(int, pixelSize);
    QQuickItem parent;
    auto text = qobject_cast<QQuickText*>(build(&parent).first().item);
    QVERIFY(text);
    QCOMPARE(text->wrapMode(), QQuickText::Wrap);
    QCOMPARE(text->fontSizeMode(), QQuickText::FixedSize);
    QCOMPARE(text->font().pixelSize(), pixelSize);
}

void tst_Buttons::cellsStackAsBuilt()
{
    QQuickItem parent;
    // Later children lie above earlier ones; the rectangles lie below all.
    auto pure = new O_OButtonPureImage(&parent);
    // Siblings with equal z are painted in child order, so the higher index lies on top: the
    // picture covers the delegate.
    QVERIFY(pure->childItems().indexOf(pure->image)
            > pure->childItems().indexOf(asItem(pure->background)));
    auto rect = new O_OItemDelegateTextRect(&parent);
    // A negative z puts a child behind its siblings and also behind its parent's own drawing. The
    // rectangle is thus a backdrop for the whole cell although it was added as an ordinary child.
    QCOMPARE(rect->rect->z(), -65535.0);
    auto right = new O_OItemDelegateTextRightRect(&parent);
    QCOMPARE(right->rect->z(), -65535.0);
    QCOMPARE(right->text->hAlign(), QQuickText::AlignRight);
    // A minimum pixel size counts only for text that shrinks to fit. There the font's pixel size
    // is the upper bound and 10 is the smallest size the label may reach.
    QCOMPARE(right->text->minimumPixelSize(), 10);
    QCOMPARE(right->text->font().pixelSize(), 65535);
    auto framed = new O_OItemDelegateTextFrame(&parent);
    // One step below the other children is enough for the frame. Its fill is transparent, so only
    // the one pixel border is drawn.
    QCOMPARE(framed->frame->z(), -1.0);
    QCOMPARE(framed->frame->border()->width(), 1);
    QCOMPARE(framed->frame->color(), QColor(Qt::transparent));
    auto cell = new O_OSwitchD1TextRect(&parent);
    QCOMPARE(cell->rect->z(), -61440.0);
    // The square button's delegate is the picture's child.
    auto square = new O_OButtonSquareImage(&parent);
    // The chain runs from content to picture to delegate. As a child of the picture, the delegate
    // stays within the centred square even when the button is much wider.
    QCOMPARE(asItem(square->background)->parentItem(), square->image);
    QCOMPARE(square->image->parentItem(), square->content);
}

// The horizontal padding follows the general one at a distance of 4: 6 gives 2, and 10 gives 6.
// Left and right take the horizontal value, while top and bottom take the general one.
void tst_Buttons::qButtonPaddings()
{
    O_OQButton button;
    QCOMPARE(button.padding(), 6.0);
    QCOMPARE(button.horizontalPadding(), 2.0);
    QCOMPARE(button.leftPadding(), 2.0);
    QCOMPARE(button.topPadding(), 6.0);
    QCOMPARE(button.spacing(), 6.0);
    QCOMPARE(button.icon().width(), 24);
    QCOMPARE(button.icon().height(), 24);
    // Only the general padding is set. The horizontal value must move along with it, which shows
    // that it is still derived and was not fixed at construction.
    button.setPadding(10);
    QCOMPARE(button.horizontalPadding(), 6.0);
    QCOMPARE(button.rightPadding(), 6.0);
    QCOMPARE(button.bottomPadding(), 10.0);
}

void tst_Buttons::comboBoxDropIndicator()
{
    O_OComboBox box;
    // The cast asks for the C++ class itself and gives null for an indicator of another type, so a
    // style's own arrow would fail the next check.
    auto indicator = dynamic_cast<O_OColorImage*>(box.indicator());
    QVERIFY(indicator);
    QCOMPARE(indicator->parentItem(), &box);
    QCOMPARE(indicator->source(), QUrl(QStringLiteral("qrc:/O_OComboBox/drop-indicator.png")));
    // Our own small arrow, found in the resources.
    KTRY_COMPARE_WITH_TIMEOUT(indicator->status(), QQuickImage::Ready, TestSupport::hangLimitMs);
    // Read after the picture is ready, because until then the size of the loaded image is not
    // known.
    QCOMPARE(indicator->sourceSize(), QSize(16, 16));
}

// Pages connect to the delegate's clicked signal through the public field.
void tst_Buttons::delegateClickReachesThePage()
{
    Window w;
    QVERIFY(w.ok);
    auto cell = new O_OItemDelegateText;
    w.add(cell);
    cell->text->setText(QStringLiteral("Open"));
    // QQuickAbstractButton declares the clicked signal, so this cast is all that a page needs to
    // connect to the cell.
    auto delegate = qobject_cast<QQuickAbstractButton*>(cell->background);
    QVERIFY(delegate);
    QSignalSpy clicked(delegate, &QQuickAbstractButton::clicked);
    // The label covers the same area as the delegate and now has text in it. The single click
    // shows that the label does not keep the press from the delegate.
    QTest::mouseClick(&w.window, Qt::LeftButton, {}, w.centre());
    QCOMPARE(clicked.count(), 1);
}

// Each step has the expected rectangle colour at the same index. In the text colours an invalid
// QColor stands for "as before the first step", and an empty list means there is no label to
// check.
void tst_Buttons::colourStateButtons_data()
{
    QTest::addColumn<bool>("imageButton");
    QTest::addColumn<bool>("pressLook");
    QTest::addColumn<bool>("hoverColour");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Colours>("colours");
    QTest::addColumn<QList<QColor>>("textColours");

    const QColor red(Qt::red), blue(Qt::blue), green(Qt::green), white(Qt::white), black(Qt::black);
    // With the press look, red and the black label outlast both the release and the leaving
    // pointer. Only setReleased() returns the button to blue with a white label.
    QTest::newRow("text button with press look keeps the press until setReleased")
        << false << true << true
        << Steps{Enter, Press, Release, Leave, CallReleased}
        << Colours{green, red, red, red, blue} << Colours{QColor(), black, black, black, white};
    // Without the press look a press changes nothing and green stays until the pointer leaves.
    // Leaving sets the label to white, although no earlier step had touched it.
    QTest::newRow("text button without press look: hover alone")
        << false << false << true
        << Steps{Enter, Press, Release, Leave}
        << Colours{green, green, green, blue} << Colours{QColor(), QColor(), QColor(), white};
    // Entering shows no change because no hover colour was given. The press is red and the release
    // goes straight back to blue.
    QTest::newRow("image button without hover colour")
        << true << false << false
        << Steps{Enter, Press, Release, Leave, Enter}
        << Colours{blue, red, blue, blue, blue} << Colours{};
    // The pointer leaves with the mouse button still held, and the press colour has to stay.
    QTest::newRow("image button keeps a pressed colour through hover changes")
        << true << false << false
        << Steps{Enter, Press, Leave}
        << Colours{blue, red, red} << Colours{};
    // The release gives the normal blue although the pointer is still inside. The hover colour is
    // set on entering and does not come back after a click.
    QTest::newRow("image button with hover colour")
        << true << false << true
        << Steps{Enter, Press, Release, Leave}
        << Colours{green, red, blue, blue} << Colours{};
}

void tst_Buttons::colourStateButtons()
{
    QFETCH(bool, imageButton);
    QFETCH(bool, pressLook);
    QFETCH(bool, hoverColour);
    QFETCH(Steps, steps);
    QFETCH(Colours, colours);
    QFETCH(QList<QColor>, textColours);
    Window w;
    QVERIFY(w.ok);
    // An invalid colour is how a caller says that there is no hover colour.
    const QColor hovered = hoverColour ? QColor(Qt::green) : QColor();
    QQuickRectangle* rect = nullptr;
    QQuickText* text = nullptr;
    // The two button classes are separate branches here, so the call is wrapped to let the step
    // loop below work the same for both.
    std::function<void()> setReleased;
    if (imageButton) {
        auto button = new O_OButtonImage;
        w.add(button);
        // The rectangle comes earlier among the children and so lies below the picture, which
        // would otherwise be hidden by the colour.
        QVERIFY(button->childItems().indexOf(button->rect) < button->childItems().indexOf(button->image));
        // Before setColor() the press colour is unset, which an invalid QColor expresses.
        QVERIFY(!button->pressedColor.isValid());
        button->setColor(Qt::red, Qt::blue, hovered);
        rect = button->rect;
        setReleased = [button] { button->setReleased(); };
    } else {
        auto button = new O_OMouseTextRectButton(pressLook);
        w.add(button);
        button->setColor(Qt::red, Qt::blue, hovered);
        rect = button->rect;
        text = button->text;
        setReleased = [button] { button->setReleased(); };
    }
    // The normal colour is taken at once.
    QCOMPARE(rect->color(), QColor(Qt::blue));
    // Taken after setColor() and before the first step, so it is the colour that the "unchanged"
    // entries of the table refer to.
    const QColor textBefore = text ? text->color() : QColor();
    for (int i = 0; i < steps.size(); ++i) {
        if (steps.at(i) == CallReleased)
            setReleased();
        else
            w.run(steps.at(i));
        // A row repeats steps such as Enter, so the message gives the step's number as well as its
        // name.
        QVERIFY2(rect->color() == colours.at(i),
                 qPrintable(QString("after %1 (step %2): %3 != %4")
                                .arg(stepName(steps.at(i))).arg(i)
                                .arg(rect->color().name(), colours.at(i).name())));
        // A list of text colours shorter than the steps leaves the remaining steps unchecked for
        // the label.
        if (text && i < textColours.size()) {
            const QColor expected = textColours.at(i).isValid() ? textColours.at(i) : textBefore;
            QCOMPARE(text->color(), expected);
        }
    }
}

// The form column picks the colouring call in switchCellColours(): 1, 2 and 3 are setColor() with
// that many colours, and 4 is setColorTwoGray().
void tst_Buttons::switchCellColours_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Colours>("colours");
    const QColor on(Qt::green), off(Qt::red), gray(0x80, 0x80, 0x80), disabled(Qt::blue);
    const QColor c(Qt::cyan);
    // Hover and press darken the colour of the current state. Red at 255 becomes about 196 with
    // darker(130) and 170 with darker(150). The release checks the cell and shows the plain on
    // colour, without the hover shade although the pointer is still there.
    QTest::newRow("setColor(on, off): a click checks, leaving keeps on")
        << 2 << Steps{Enter, Press, Release, Leave}
        << Colours{off.darker(130), off.darker(150), on, on};
    // The second round starts from the checked state, so its shades are made from the on colour.
    // The pointer has to leave and enter again, because the hover shade is applied on entering.
    QTest::newRow("setColor(on, off): a second click unchecks")
        << 2 << Steps{Enter, Press, Release, Leave, Enter, Press, Release}
        << Colours{off.darker(130), off.darker(150), on, on, on.darker(130), on.darker(150), off};
    // One colour serves both states while the pointer acts on the cell: even unchecked, hover and
    // press are shades of cyan. Gray appears only once a release has left the cell unchecked.
    QTest::newRow("setColor(c): gray when unchecked")
        << 1 << Steps{Enter, Press, Release, Press, Release}
        << Colours{c.darker(130), c.darker(150), c, c.darker(150), gray};
    // Disabling takes precedence over checked: the cell is still on and under the pointer, yet it
    // shows the disabled colour.
    QTest::newRow("setColor(on, off, disabled)")
        << 3 << Steps{Enter, Press, Release, Disable}
        << Colours{off.darker(130), off.darker(150), on, disabled};
    // There is no Enter step before the press, so the press shade must not depend on an earlier
    // hover. The disabled colour is gray here without being passed in.
    QTest::newRow("setColorTwoGray")
        << 4 << Steps{Press, Release, Disable}
        << Colours{off.darker(150), on, gray};
}

void tst_Buttons::switchCellColours()
{
    QFETCH(int, form);
    QFETCH(Steps, steps);
    QFETCH(Colours, colours);
    Window w;
    QVERIFY(w.ok);
    auto cell = new O_OSwitchD1TextRect;
    w.add(cell);
    auto delegate = qobject_cast<QQuickAbstractButton*>(cell->background);
    QVERIFY(delegate);
    // The delegate becomes checkable only through one of the colouring calls, which is verified
    // again after the switch. Without such a call a click would not toggle the cell.
    QVERIFY(!delegate->isCheckable());
    switch (form) {
    case 1: cell->setColor(Qt::cyan); break;
    case 2: cell->setColor(Qt::green, Qt::red); break;
    case 3: cell->setColor(Qt::green, Qt::red, Qt::blue); break;
    default: cell->setColorTwoGray(Qt::green, Qt::red); break;
    }
    QVERIFY(delegate->isCheckable());
    for (int i = 0; i < steps.size(); ++i) {
        // The delegate is disabled and not the cell, since its state is what drives the colour of
        // the rectangle.
        if (steps.at(i) == Disable)
            delegate->setEnabled(false);
        else
            w.run(steps.at(i));
        QVERIFY2(cell->rect->color() == colours.at(i),
                 qPrintable(QString("after %1 (step %2): %3 != %4")
                                .arg(stepName(steps.at(i))).arg(i)
                                .arg(cell->rect->color().name(), colours.at(i).name())));
    }
}

// A recoloured cell runs only its latest colouring: the disabled colour of an
// earlier call no longer applies.
void tst_Buttons::switchCellRecolouringDropsOldHandlers()
{
    Window w;
    QVERIFY(w.ok);
    auto cell = new O_OSwitchD1TextRect;
    w.add(cell);
    auto delegate = qobject_cast<QQuickAbstractButton*>(cell->background);
    QVERIFY(delegate);
    cell->setColor(Qt::green, Qt::red, Qt::blue);
    // The same call is made twice on purpose, so that repeating a colouring is covered as well as
    // replacing one that had a disabled colour.
    cell->setColor(Qt::yellow, Qt::magenta);
    cell->setColor(Qt::yellow, Qt::magenta);
    w.run(Press);
    // The cell is unchecked, so the press shade comes from the latest off colour, magenta, and not
    // from the red of the first call.
    QCOMPARE(cell->rect->color(), QColor(Qt::magenta).darker(150));
    w.run(Release);
    QCOMPARE(cell->rect->color(), QColor(Qt::yellow));
    delegate->setEnabled(false);
    // The first call's blue must not appear. The two-colour form has no disabled colour, so the
    // rectangle keeps the yellow of the checked state.
    QCOMPARE(cell->rect->color(), QColor(Qt::yellow));
    delegate->setEnabled(true);
    // Unchecked from code with no mouse involved, so the colour has to follow the checked state
    // itself and not only clicks.
    delegate->setChecked(false);
    QCOMPARE(cell->rect->color(), QColor(Qt::magenta));
}

QTEST_MAIN(tst_Buttons)
#include "tst_buttons.moc"
