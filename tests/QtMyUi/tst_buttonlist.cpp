// The button controllers of the QML documents: the tool-bar button and its
// list, the state-coloured centred-text button and the picture button.

#include "KTry.h"
#include "O_OButtonCenterText.h"
#include "O_OButtonImage2.h"
#include "O_OButtonUnderText.h"
#include "O_OListButtonUnderText.h"
#include "QtMyUiItemsRegister.h"
#include "QtMyUiViewsRegister.h"
#include "WaitLimit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QTest>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {
// This initialiser runs before main, so the variable is in place before QTEST_MAIN builds the
// application and the Controls read it. The centred-text test waits for a hover colour, which
// needs hover switched on whatever the platform's default is.
const bool hoverOn = [] {
    qputenv("QT_QUICK_CONTROLS_HOVER_ENABLED", "1");
    return true;
}();

// Expected colours, spelled out as opaque RGB values. The gray in particular is not Qt::gray,
// which is the lighter 0xA0A0A4, so swapping in the named constant would break the comparisons.
const QColor pressedGreen(0x00, 0x80, 0x00);
const QColor hoveredGreen(0x00, 0xC0, 0x00);
const QColor lightGreen(0x90, 0xEE, 0x90);
const QColor gray(0x80, 0x80, 0x80);

// Reads the controller from the document root's t_t property. A null document, a missing property
// and an object of another class all give null, so one QVERIFY on the result covers a failed load
// as well as a wrong type.
template <class T>
T* controllerOf(QObject* document)
{
    return document ? document->property("t_t").value<T*>() : nullptr;
}

// Position and size in the parent item's coordinates, not the scene's. A part nested in another
// part is therefore measured from that part's corner.
QRectF geometry(const QQuickItem* item)
{
    return QRectF(item->position(), item->size());
}
}

// Each slot loads its own document and keeps it in a local unique_ptr, so nothing but the engine
// is carried from one test to the next. The slots ending in _data feed rows to the slot of the
// same name.
class tst_ButtonList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolBarButtonParts();
    void toolBarButtonHighlightFollowsChecked_data();
    void toolBarButtonHighlightFollowsChecked();
    void listCaptionsAndPictures();
    void listSizingSignals();
    void shrinkingListDropsItsButtons();
    void buttonsStayInTheListsWidth();
    void eachNewButtonAnnouncedOnce();

    void centreTextButtonLook();
    void centreTextButtonsFormAnExclusiveGroup();
    void centreTextPropertiesInEveryOrder_data();
    void centreTextPropertiesInEveryOrder();
    void centreTextButtonStateColours();
    void pictureButton();

private:
    // The caller owns the returned root object, which is null when the document cannot be created.
    // The parent is only the visual parent and does not take ownership.
    QObject* create(const char* document, QQuickItem* parent = nullptr);
    // Shared by the whole class. It outlives the documents, since those are locals of the test
    // slots.
    QQmlEngine engine;
};

// The registrations run once, ahead of the other slots, because a QML type has to be known by the
// time a document that uses it is compiled.
void tst_ButtonList::initTestCase()
{
    registerQtMyUiItemTypes();
    registerQtMyUiViewTypes();
}

// Creates the document in two phases so that the parent item can be set in between. The root
// object exists after beginCreate, but its completion handlers run only in completeCreate, and by
// then the item already has its place among its siblings. With a parent given, the document's root
// has to be a QQuickItem.
QObject* tst_ButtonList::create(const char* document, QQuickItem* parent)
{
    QQmlComponent component(&engine, QUrl(QString("qrc:/") + document));
    QObject* object = component.beginCreate(engine.rootContext());
    // A document that fails to load or compile ends up here. The error text is printed because the
    // caller sees only a null pointer.
    if (!object) {
        qWarning() << component.errorString();
        return nullptr;
    }
    // This has to come before completeCreate. Automatic exclusivity works among buttons with the
    // same parent item, so the set-up code should already find the parent there.
    if (parent)
        qobject_cast<QQuickItem*>(object)->setParentItem(parent);
    component.completeCreate();
    return object;
}

void tst_ButtonList::toolBarButtonParts()
{
    // The document's column places its children when the window lays out.
    QQuickWindow window;
    window.resize(200, 200);
    window.show();
    // Nothing is measured until the window is exposed, as an unexposed window may not run the
    // layout pass that places the column's children.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::unique_ptr<QObject> document(create("O_OButtonUnderTextQml.qml", window.contentItem()));
    auto controller = controllerOf<O_OButtonUnderText>(document.get());
    QVERIFY(controller);
    auto root = qobject_cast<QQuickItemDelegate*>(document.get());
    QCOMPARE(controller->root, root);
    QVERIFY(controller->imageItem && controller->text && controller->image);
    // With a height of 100 the caption gets 100 / 5 = 20 and starts at 80, which leaves 80 for the
    // picture. The first comparison waits for the layout pass; once the caption is in place the
    // rest can be compared at once.
    root->setSize(QSizeF(100, 100));
    // The picture fills the area above a caption of a fifth of the height.
    KTRY_COMPARE_WITH_TIMEOUT(geometry(controller->text), QRectF(0, 80, 100, 20), TestSupport::hangLimitMs);
    QCOMPARE(geometry(controller->imageItem), QRectF(0, 0, 100, 80));
    // The picture is both a visual child and an owned child of its area, so it is shown inside the
    // area and destroyed together with it.
    QCOMPARE(controller->image->parentItem(), controller->imageItem);
    QCOMPARE(controller->image->parent(), controller->imageItem);
    QCOMPARE(controller->image->size(), QSizeF(100, 80));
    QCOMPARE(controller->image->fillMode(), QQuickImage::PreserveAspectFit);
}

void tst_ButtonList::toolBarButtonHighlightFollowsChecked_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::newRow("checkable: highlight follows") << true;
    QTest::newRow("not checkable: highlight kept") << false;
}

// Uses real clicks in a shown window. The highlight is set by hand beforehand in both rows, so the
// first click cannot tell the rows apart by highlight. The second one does: the checkable button
// goes from checked to unchecked and loses the highlight, while the other keeps it.
void tst_ButtonList::toolBarButtonHighlightFollowsChecked()
{
    QFETCH(bool, checkable);
    QQuickWindow window;
    window.resize(200, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::unique_ptr<QObject> document(create("O_OButtonUnderTextQml.qml", window.contentItem()));
    auto root = qobject_cast<QQuickItemDelegate*>(document.get());
    QVERIFY(root);
    root->setSize(QSizeF(100, 100));
    root->setCheckable(checkable);
    root->setHighlighted(true);
    // A click checks a checkable button (and so highlights it), a second
    // one unchecks it; a button that is not checkable keeps its highlight.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(root->isChecked(), checkable);
    QCOMPARE(root->isHighlighted(), true);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(root->isHighlighted(), !checkable);
    // Changes the checked state of a button that is not checkable. QQuickAbstractButton turns
    // checkable on by itself when setChecked(true) is called, so it is switched off again before
    // the uncheck. The highlight has to survive that last change.
    if (!checkable) {
        root->setChecked(true);
        root->setCheckable(false);
        root->setChecked(false);
        QCOMPARE(root->isHighlighted(), true);
    }
}

void tst_ButtonList::listCaptionsAndPictures()
{
    QQuickItem holder;
    std::unique_ptr<QObject> document(create("O_OListButtonUnderTextQml.qml", &holder));
    auto controller = controllerOf<O_OListButtonUnderText>(document.get());
    QVERIFY(controller);
    auto list = qobject_cast<QQuickListView*>(document.get());
    QCOMPARE(controller->root, list);
    // The cache buffer is in pixels. A large one lets the view build buttons well beyond its
    // visible part, so that they exist and can be registered before anyone scrolls to them.
    QCOMPARE(list->cacheBuffer(), 10000);
    list->setOrientation(QQuickListView::Horizontal);
    list->setSize(QSizeF(300, 100));

    // Sources cover fewer buttons than the captions: the last one shows none.
    controller->set_sources({QStringLiteral("qrc:/a.svg"), QStringLiteral("qrc:/b.svg")});
    // The captions decide how many buttons there are: three captions and two sources give three
    // buttons. The sources are set first, so they are already there when the buttons are made.
    controller->set_actions({QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Copy")});
    KTRY_COMPARE_WITH_TIMEOUT(controller->buttons.size(), 3, TestSupport::hangLimitMs);
    const QStringList captions{"Undo", "Redo", "Copy"};
    const QStringList sources{"qrc:/a.svg", "qrc:/b.svg", ""};
    for (int i = 0; i < 3; ++i) {
        // value() gives null for an index that is not registered and does not insert an entry, so
        // a missing button fails the next check and does not alter the map.
        O_OButtonUnderText* button = controller->buttons.value(i);
        QVERIFY(button);
        QCOMPARE(button->text->text(), captions.at(i));
        // The third button has no source of its own. Its URL is empty, and an empty URL turns into
        // the empty string at the end of the expected list.
        QCOMPARE(button->image->source().toString(), sources.at(i));
        QCOMPARE(button->root->size(), QSizeF(100, 100));
    }

    // An index beyond both lists: no caption, no picture, nothing read past them.
    QQuickItem area;
    QQuickText caption;
    caption.setText(QStringLiteral("old"));
    // A button controller put together by hand, without a root item. Handing it the picture area
    // is enough to give it an image, which is checked below.
    O_OButtonUnderText extra;
    extra.set_imageItem(&area);
    extra.set_text(&caption);
    // Index 9 lies past the three captions and the two sources. The caption starts as "old" so
    // that clearing it can be told apart from leaving it alone, and the button is registered under
    // 9 all the same.
    controller->addButton(9, &extra);
    QCOMPARE(caption.text(), QString());
    QVERIFY(extra.image->source().isEmpty());
    QCOMPARE(controller->buttons.value(9), &extra);
}

// Checks that the sizes reach both existing buttons and buttons made later. The fields are
// assigned directly, which notifies nobody, so the matching signal is emitted by hand after each
// assignment.
void tst_ButtonList::listSizingSignals()
{
    QQuickItem holder;
    std::unique_ptr<QObject> document(create("O_OListButtonUnderTextQml.qml", &holder));
    auto controller = controllerOf<O_OListButtonUnderText>(document.get());
    QVERIFY(controller);
    // Wide enough for its buttons at every width asked here.
    qobject_cast<QQuickItem*>(document.get())->setSize(QSizeF(1000, 400));
    controller->set_actions({QStringLiteral("A"), QStringLiteral("B")});
    KTRY_COMPARE_WITH_TIMEOUT(controller->buttons.size(), 2, TestSupport::hangLimitMs);

    controller->itemHeight = 60;
    emit controller->itemHeightChanged();
    for (O_OButtonUnderText* button : controller->buttons)
        QCOMPARE(button->root->size(), QSizeF(100, 60));
    // Only the width changes here. The height of 60 from the step before has to stay, which gives
    // 80 x 60 and not a return to an earlier height.
    controller->itemWidth = 80;
    emit controller->itemWidthChanged();
    for (O_OButtonUnderText* button : controller->buttons)
        QCOMPARE(button->root->size(), QSizeF(80, 60));
    // A button made later takes the current sizes.
    controller->set_actions({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    KTRY_COMPARE_WITH_TIMEOUT(controller->buttons.size(), 3, TestSupport::hangLimitMs);
    // A count of three does not say which indexes are present, so key 2 is waited for before its
    // pointer is used.
    KTRY_VERIFY_WITH_TIMEOUT(controller->buttons.value(2), TestSupport::hangLimitMs);
    QCOMPARE(controller->buttons.value(2)->root->size(), QSizeF(80, 60));
}

// Buttons of a list that shrinks are dropped, and resizing the list later
// touches only the buttons that are left.
void tst_ButtonList::shrinkingListDropsItsButtons()
{
    QQuickItem holder;
    std::unique_ptr<QObject> document(create("O_OListButtonUnderTextQml.qml", &holder));
    auto controller = controllerOf<O_OListButtonUnderText>(document.get());
    QVERIFY(controller);
    qobject_cast<QQuickItem*>(document.get())->setSize(QSizeF(100, 400));
    controller->set_actions({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    KTRY_COMPARE_WITH_TIMEOUT(controller->buttons.size(), 3, TestSupport::hangLimitMs);
    // Guarded pointers turn null when their object is destroyed, so the test can watch the old
    // buttons go without touching freed memory.
    QList<QPointer<O_OButtonUnderText>> before;
    for (O_OButtonUnderText* button : controller->buttons)
        before << button;

    controller->set_actions({QStringLiteral("A")});
    // Two things are awaited: the destruction of the second and third button, and a map that holds
    // exactly key 0. Either could come first, and the resizing below needs both.
    KTRY_VERIFY_WITH_TIMEOUT(before.at(1).isNull() && before.at(2).isNull(), TestSupport::hangLimitMs);
    KTRY_COMPARE_WITH_TIMEOUT(controller->buttons.keys(), QList<int>{0}, TestSupport::hangLimitMs);
    // Both size signals go out to the registered buttons. An entry left behind for a destroyed
    // button would be used here, which is why the map had to be down to one key first.
    controller->itemWidth = 50;
    emit controller->itemWidthChanged();
    emit controller->itemHeightChanged();
    QCOMPARE(controller->buttons.value(0)->root->width(), 50.0);
    QCOMPARE(controller->buttons.value(0)->text->text(), QStringLiteral("A"));
}

// A tool bar that squeezes a list gets narrower buttons, not buttons cut
// off at the list's end; given room again they are as wide as asked.
void tst_ButtonList::buttonsStayInTheListsWidth()
{
    QQuickItem holder;
    std::unique_ptr<QObject> document(create("O_OListButtonUnderTextQml.qml", &holder));
    auto controller = controllerOf<O_OListButtonUnderText>(document.get());
    QVERIFY(controller);
    auto* list = qobject_cast<QQuickListView*>(document.get());
    QVERIFY(list);
    // Fourteen buttons of 60 need 14 * 60 = 840 plus thirteen gaps. At a list width of 1000 they
    // fit, so the asked width is used unchanged.
    list->setSize(QSizeF(1000, 60));
    auto repeated = [](int n, const QString& text) {
        QStringList texts;
        for (int i = 0; i < n; ++i)
            texts << text;
        return texts;
    };
    controller->present(true, repeated(14, QString()), repeated(14, QStringLiteral("Download")));
    controller->followSize(60, 60);
    QCOMPARE(controller->itemWidth, 60.0);

    list->setSize(QSizeF(700, 60));
    // Fourteen buttons have thirteen gaps between them. At a width of 700 the share is 50 without
    // spacing; a spacing of 2 would make it (700 - 26) / 14, about 48.1. The spacing is read from
    // the list so that the expected value follows the document.
    const double share = (700 - list->spacing() * 13) / 14;
    QCOMPARE(controller->itemWidth, share);
    // The width check below is a loop over the registered buttons and would pass without checking
    // anything if there were none yet.
    KTRY_VERIFY_WITH_TIMEOUT(!controller->buttons.isEmpty(), TestSupport::hangLimitMs);
    for (O_OButtonUnderText* button : controller->buttons)
        QCOMPARE(button->root->width(), share);
    // The fourteenth ends at the list's end.
    QVERIFY(13 * (share + list->spacing()) + share <= list->width() + 0.001);

    // Widening the list again brings back the full 60, so the asked width must be remembered apart
    // from the reduced one in itemWidth.
    list->setWidth(1000);
    QCOMPARE(controller->itemWidth, 60.0);
    // Fewer buttons need less room.
    list->setWidth(300);
    // Five times 60 is exactly 300, the limit case in which the asked width still fits. Fourteen
    // buttons in the same 300 would get at most 300 / 14, about 21.4 each, so the width must be
    // worked out again when the number of captions changes.
    controller->set_actions(repeated(5, QStringLiteral("Undo")));
    QCOMPARE(controller->itemWidth, 60.0);
}

// The owner wires a button when it is announced: every button the view makes,
// also long after the list was set up, and never twice.
void tst_ButtonList::eachNewButtonAnnouncedOnce()
{
    QQuickItem holder;
    std::unique_ptr<QObject> document(create("O_OListButtonUnderTextQml.qml", &holder));
    auto controller = controllerOf<O_OListButtonUnderText>(document.get());
    QVERIFY(controller);
    qobject_cast<QQuickItem*>(document.get())->setSize(QSizeF(100, 400));
    // The spy is connected before the captions are set, so announcements made while the first
    // buttons are being built are counted too.
    QSignalSpy added(controller, &O_OListButtonUnderText::buttonAdded);
    controller->set_actions({QStringLiteral("A"), QStringLiteral("B")});
    KTRY_COMPARE_WITH_TIMEOUT(added.count(), 2, TestSupport::hangLimitMs);
    // The signal carries the index and the button. The index is taken from the signal itself, so
    // the check does not depend on the order in which the view builds its buttons.
    QCOMPARE(added.at(0).at(1).value<O_OButtonUnderText*>(), controller->buttons.value(added.at(0).at(0).toInt()));

    // The same button registered again is no new button.
    controller->addButton(0, controller->buttons.value(0));
    QCOMPARE(added.count(), 2);

    // A list grown later announces its new button.
    controller->set_actions({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // At least three and not exactly three: a view whose model is replaced may build its old rows
    // again, and those are new buttons as well. The last announcement has to be the added index 2.
    KTRY_VERIFY_WITH_TIMEOUT(added.count() >= 3, TestSupport::hangLimitMs);
    QCOMPARE(added.last().at(0).toInt(), 2);
    QCOMPARE(added.last().at(1).value<O_OButtonUnderText*>(), controller->buttons.value(2));
}

// A freshly loaded button is checkable, exclusive and already checked, so its face shows the
// normal colour and not the gray of an unchecked one.
void tst_ButtonList::centreTextButtonLook()
{
    QQuickItem holder;
    std::unique_ptr<QObject> document(create("O_OButtonCenterTextQml.qml", &holder));
    auto controller = controllerOf<O_OButtonCenterText>(document.get());
    QVERIFY(controller);
    auto button = qobject_cast<QQuickButton*>(document.get());
    button->setSize(QSizeF(120, 40));
    QVERIFY(button->isCheckable());
    QVERIFY(button->autoExclusive());
    QVERIFY(button->isChecked());
    QCOMPARE(controller->pressedColor, pressedGreen);
    QCOMPARE(controller->hoveredColor, hoveredGreen);
    QCOMPARE(controller->normalColor, lightGreen);
    QCOMPARE(controller->background->color(), lightGreen);
    QCOMPARE(controller->background->radius(), 5.0);
    QCOMPARE(controller->background->border()->color(), QColor(Qt::black));
    QCOMPARE(controller->background->border()->width(), 1);
    QCOMPARE(geometry(controller->background), QRectF(0, 0, 120, 40));
    // The label is inset by 3 on each side: 120 - 6 = 114 wide and 40 - 6 = 34 high.
    QCOMPARE(geometry(controller->text), QRectF(3, 3, 114, 34));
    QCOMPARE(controller->text->font().pixelSize(), 20);

    // Disabled and unchecked are separate reasons for gray. The button is enabled again before it
    // is unchecked, so the second comparison rests on the checked state alone.
    button->setEnabled(false);
    QCOMPARE(controller->background->color(), gray);
    button->setEnabled(true);
    button->setChecked(false);
    QCOMPARE(controller->background->color(), gray);
    // The field is assigned without its signal. Yellow appears at the next check, so the colour is
    // looked up when the state changes and is not a copy taken at set-up.
    controller->normalColor = Qt::yellow;
    button->setChecked(true);
    QCOMPARE(controller->background->color(), QColor(Qt::yellow));
}

// Exclusivity comes from the shared parent item. Each new button is checked as it is set up and
// unchecks the one before it, so after three rounds only index 2 is still checked.
void tst_ButtonList::centreTextButtonsFormAnExclusiveGroup()
{
    QQuickItem row;
    QQuickItem alone;
    std::vector<std::unique_ptr<QObject>> documents;
    QList<O_OButtonCenterText*> controllers;
    for (int i = 0; i < 3; ++i) {
        documents.emplace_back(create("O_OButtonCenterTextQml.qml", &row));
        controllers << controllerOf<O_OButtonCenterText>(documents.back().get());
        QVERIFY(controllers.last());
    }
    // The one set up last stays checked (light green), the others are gray.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(controllers.at(i)->root->isChecked(), i == 2);
        QCOMPARE(controllers.at(i)->background->color(), i == 2 ? lightGreen : gray);
    }
    // Checked from code, with no click. Button 2 has to be unchecked by the group and also
    // repainted, although nothing touched it directly.
    controllers.at(0)->root->setChecked(true);
    QVERIFY(!controllers.at(2)->root->isChecked());
    QCOMPARE(controllers.at(2)->background->color(), gray);

    // A button under another parent belongs to another group, so it keeps its own check while one
    // in the row is checked too.
    std::unique_ptr<QObject> single(create("O_OButtonCenterTextQml.qml", &alone));
    auto lone = controllerOf<O_OButtonCenterText>(single.get());
    QVERIFY(lone->root->isChecked());
    QCOMPARE(lone->background->color(), lightGreen);
}

// QML may hand over the background before the button, or the button first;
// built by hand in both orders, the background is coloured and follows.
void tst_ButtonList::centreTextPropertiesInEveryOrder_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::newRow("root, background, text") << QStringList{"root", "background", "text"};
    QTest::newRow("background, root, text") << QStringList{"background", "root", "text"};
    QTest::newRow("text, background, root") << QStringList{"text", "background", "root"};
}

void tst_ButtonList::centreTextPropertiesInEveryOrder()
{
    QFETCH(QStringList, order);
    QQmlComponent component(&engine);
    // The plain Item replaces the style's background, so the Rectangle declared here is the one
    // rectangle found among the button's direct children. Searching direct children only also
    // keeps out any text inside the style's content item.
    component.setData("import QtQuick 2.12\nimport QtQuick.Controls 2.12\n"
                      "Button { background: Item {} Rectangle {} Text {} }",
                      QUrl());
    std::unique_ptr<QQuickButton> button(qobject_cast<QQuickButton*>(component.create()));
    QVERIFY2(button, qPrintable(component.errorString()));
    button->setSize(QSizeF(100, 30));
    auto face = button->findChild<QQuickRectangle*>(QString(), Qt::FindDirectChildrenOnly);
    auto caption = button->findChild<QQuickText*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(face && caption);
    O_OButtonCenterText controller;
    QSignalSpy background(&controller, &O_OButtonCenterText::backgroundChanged);
    for (const QString& property : order) {
        if (property == "root")
            controller.set_root(button.get());
        else if (property == "background")
            controller.set_background(face);
        else
            controller.set_text(caption);
    }
    // One change signal for the background, whatever the order. A plain Button starts unchecked,
    // which would show gray, so light green also proves that the set-up has checked it.
    QCOMPARE(background.count(), 1);
    QCOMPARE(face->color(), lightGreen);
    QCOMPARE(geometry(face), QRectF(0, 0, 100, 30));
    button->setChecked(false);
    QCOMPARE(face->color(), gray);
    // A change of the normal colour must not paint over the gray while the button is unchecked.
    emit controller.normalColorChanged();
    QCOMPARE(face->color(), gray);
    button->setChecked(true);
    QCOMPARE(face->color(), lightGreen);
    // Handing the same parts again changes nothing.
    controller.set_background(face);
    QCOMPARE(background.count(), 1);
}

void tst_ButtonList::centreTextButtonStateColours()
{
    QQuickWindow window;
    window.resize(300, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::unique_ptr<QObject> document(create("O_OButtonCenterTextQml.qml", window.contentItem()));
    auto controller = controllerOf<O_OButtonCenterText>(document.get());
    QVERIFY(controller);
    auto button = controller->root;
    button->setPosition(QPointF(50, 40));
    button->setSize(QSizeF(120, 40));
    // The button lies at (50, 40) and measures 120 x 40, so its middle is (50 + 60, 40 + 20) =
    // (110, 60).
    const QPoint centre(110, 60);
    // The pointer starts outside the button, so the following move really enters it.
    QTest::mouseMove(&window, QPoint(5, 5));
    QCOMPARE(controller->background->color(), lightGreen);
    QTest::mouseMove(&window, centre);
    KTRY_COMPARE_WITH_TIMEOUT(controller->background->color(), hoveredGreen, TestSupport::hangLimitMs);
    QTest::mousePress(&window, Qt::LeftButton, {}, centre);
    // The pointer is still inside, so pressed has to win over hovered. After the release the hover
    // colour comes back, and it gives way to the normal one only when the pointer leaves.
    QCOMPARE(controller->background->color(), pressedGreen);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centre);
    // Alone in its parent, the click left it checked: still hovered.
    QVERIFY(button->isChecked());
    QCOMPARE(controller->background->color(), hoveredGreen);
    QTest::mouseMove(&window, QPoint(5, 5));
    QCOMPARE(controller->background->color(), lightGreen);
    // Once disabled, the button stays gray even with the pointer brought back over it.
    button->setEnabled(false);
    QTest::mouseMove(&window, centre);
    QCOMPARE(controller->background->color(), gray);
}

// Loads the document without a parent or a window. No event loop runs between the resize and the
// checks, so the picture has to follow the button's size at once and not in a later layout pass.
void tst_ButtonList::pictureButton()
{
    std::unique_ptr<QObject> document(create("O_OButtonImageQml.qml"));
    auto controller = controllerOf<O_OButtonImage2>(document.get());
    QVERIFY(controller);
    auto root = qobject_cast<QQuickItemDelegate*>(document.get());
    QCOMPARE(controller->root, root);
    QVERIFY(controller->image);
    root->setSize(QSizeF(64, 48));
    QCOMPARE(controller->image->parentItem(), root);
    QCOMPARE(controller->image->parent(), root);
    QCOMPARE(controller->image->size(), QSizeF(64, 48));
    QCOMPARE(controller->image->fillMode(), QQuickImage::PreserveAspectFit);
    QVERIFY(controller->image->source().isEmpty());
}

QTEST_MAIN(tst_ButtonList)
#include "tst_buttonlist.moc"
