/*
 * Checks editors that fit their font to their box, a placeholder that gives way to text, and a
 * context menu whose entries act on the field. The fitting tests put an editor in a window, change
 * its text and compare font or content size with the room the padding leaves. The menu tests load
 * a field from QML, wait until its six entries are collected, and emit their clicked signals
 * directly instead of opening the menu. The clipboard outlasts a single test, so a test that
 * depends on its content sets it first.
 */
#include "KTry.h"
#include "O_OMenu.h"
#include "O_OMouseAreaSelect.h"
#include "O_OTextField.h"
#include "O_OTextInput.h"
#include "O_OTextLeftAuto.h"
#include "QtMyUiViewsRegister.h"
#include "WaitLimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickmenu_p.h>
#include <QtQuickTemplates2/private/qquickmenuitem_p.h>
#include <QTest>

#include <memory>

namespace {

// An editor at a size in the window, given a value as a user types it: a
// last character typed and taken back, so that the font fits twice.
O_OTextInput* fittedEditor(QQuickWindow* window, int startPixelSize, const QSizeF& size, const QString& value)
{
    // Font and size come before the text, so that both text changes are fitted from the wanted
    // starting size in the final box. The content item is the parent, so callers do not delete the
    // editor.
    auto editor = new O_OTextInput(window->contentItem());
    QFont font = editor->font();
    font.setPixelSize(startPixelSize);
    editor->setFont(font);
    editor->setSize(size);
    editor->setText(value + QLatin1Char('0'));
    editor->setText(value);
    return editor;
}

} // namespace

class tst_TextEditors : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The backend can be chosen only before the first window is created, which is why this is
        // done once for all tests.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        registerQtMyUiViewTypes();
    }
    void firstShowingAndFitting();
    void fitMemoryIsPerEditor();
    void grownValueStaysWhole_data();
    void grownValueStaysWhole();
    void valueStaysWithinHeight_data();
    void valueStaysWithinHeight();
    void placeholderFollowsText();
    void menuEntries();
    void eachEntryActsOnce();
    void rightClickWithoutMenu();
    void selectionHooksDoNothing();
};

void tst_TextEditors::firstShowingAndFitting()
{
    QQuickWindow window;
    window.resize(400, 200);
    auto editor = new O_OTextInput(window.contentItem());
    editor->setVisible(false);
    editor->setSize(QSizeF(120, 70));
    QCOMPARE(editor->topPadding(), 10.0);
    QCOMPARE(editor->bottomPadding(), 10.0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    editor->setVisible(true);
    // 40 is 70 * 4 / 7, the same share of the height that valueStaysWithinHeight() uses. The
    // editor was hidden while it got its size, so showing it has to bring the font to this value.
    QCOMPARE(editor->font().pixelSize(), 40);
    QCOMPARE(editor->placeholderItem->font().pixelSize(), 40);

    editor->setText(QString(40, 'W'));
    QCOMPARE(editor->font().pixelSize(), 10);  // one pixel per change, floor 10
    editor->setText("W");
    QVERIFY(editor->font().pixelSize() > 10);
    QVERIFY(editor->font().pixelSize() <= 40);
    // Emptying the text makes the next one grow from nothing, and even then the font must not pass
    // 40.
    editor->setText(QString());
    editor->setText("i");
    QVERIFY(editor->font().pixelSize() <= 40);

    // A field lower than 10 px keeps its font.
    auto low = new O_OTextInput(window.contentItem());
    low->setSize(QSizeF(40, 8));
    QFont font = low->font();
    font.setPixelSize(30);
    low->setFont(font);
    low->setText(QString(30, 'W'));
    QCOMPARE(low->font().pixelSize(), 30);
}

void tst_TextEditors::fitMemoryIsPerEditor()
{
    QQuickWindow window;
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto first = new O_OTextInput(window.contentItem());
    first->setSize(QSizeF(300, 70));
    auto second = new O_OTextInput(window.contentItem());
    second->setSize(QSizeF(60, 70));
    QFont font = first->font();
    // Both editors start at 40 px, so a smaller font in the second can come only from fitting its
    // own text to its 60 px width.
    font.setPixelSize(40);
    first->setFont(font);
    second->setFont(font);

    first->setText(QString(20, 'i'));
    QCOMPARE(first->lengthT, 20);
    QCOMPARE(second->lengthT, 0);
    // The second editor's text grew from nothing: it must shrink to fit, not
    // read the first editor's longer text as a shrink.
    second->setText("WWWW");
    QVERIFY(second->font().pixelSize() < 40);
    QVERIFY(second->contentWidth() <= second->width() - second->leftPadding());
}

void tst_TextEditors::grownValueStaysWhole_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QSizeF>("size");
    // In a field 80 px high the height alone would allow about 45 px (80 * 4 / 7), so for a long
    // value the width is the tighter limit.
    QTest::newRow("path in a tall field") << ":/PLC_4G.qml" << QSizeF(280, 80);
    QTest::newRow("IMEI in a tall field") << "864333045206152" << QSizeF(280, 80);
    QTest::newRow("short value in a narrow field") << "01" << QSizeF(40, 80);
}

// A value set once grows its font with the field's height, but never past
// the field's width: a value that overshot scrolled to its end and showed
// as a fragment.
void tst_TextEditors::grownValueStaysWhole()
{
    QFETCH(QString, value);
    QFETCH(QSizeF, size);
    QQuickWindow window;
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    O_OTextInput* editor = fittedEditor(&window, 12, size, value);
    // Without this check a font left at its starting 12 px could pass the width check below
    // although nothing had grown.
    QVERIFY(editor->font().pixelSize() > 12);
    QVERIFY2(editor->contentWidth() <= editor->width() - editor->leftPadding(),
             qPrintable(QStringLiteral("%1 px wide at %2 px in %3").arg(editor->contentWidth())
                            .arg(editor->font().pixelSize()).arg(editor->width() - editor->leftPadding())));
}

void tst_TextEditors::valueStaysWithinHeight_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("startSize");
    // For a 25 px cell 25 * 4 / 7 is about 14, so a start at 16 has to shrink and a start at 10
    // has to grow; both must end at a fitting size.
    QTest::newRow("Chinese set at a size too tall") << QStringLiteral("text:'文本';") << 16;
    QTest::newRow("Chinese grown from a small size") << QStringLiteral("text:'文本';") << 10;
    QTest::newRow("Latin") << QStringLiteral("text:'Text';") << 16;
}

// A low cell of a table (25 px): Chinese glyphs need higher lines than Latin
// ones, and at the size Latin text gets were cut at top and bottom.
void tst_TextEditors::valueStaysWithinHeight()
{
    QFETCH(QString, value);
    QFETCH(int, startSize);
    QQuickWindow window;
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    O_OTextInput* editor = fittedEditor(&window, startSize, QSizeF(200, 25), value);
    // What the padding leaves of the 25 px. The checks below allow 1 px more for rounding.
    const qreal room = editor->height() - editor->topPadding() - editor->bottomPadding();
    QVERIFY2(editor->contentHeight() <= room + 1,
             qPrintable(QStringLiteral("%1 px high at %2 px in %3").arg(editor->contentHeight())
                            .arg(editor->font().pixelSize()).arg(room)));
    // Not smaller than it must be: one size up would not fit.
    QVERIFY(editor->contentHeight() * (editor->font().pixelSize() + 1) / editor->font().pixelSize() > room + 1
            || editor->font().pixelSize() >= editor->height() * 4 / 7);
}

void tst_TextEditors::placeholderFollowsText()
{
    O_OTextField field(nullptr);
    field.setPlaceholderText("name");
    QCOMPARE(field.placeholderItem->text(), QString("name"));
    QVERIFY(field.placeholderItem->isVisible());
    field.setText("a");
    QVERIFY(!field.placeholderItem->isVisible());
    field.setText(QString());
    QVERIFY(field.placeholderItem->isVisible());
    QCOMPARE(field.backgroundRectangle->radius(), 6.0);
    // A child with a negative z is drawn beneath its parent's own content, so the rectangle stays
    // behind the text.
    QCOMPARE(field.backgroundRectangle->z(), -1.0);
}

namespace {
struct LoadedField
{
    QQmlEngine engine;
    QQuickWindow window;
    // Declared last and so destroyed first, while the engine and the window it uses still exist.
    std::unique_ptr<O_OTextField> field;
    QMap<int, QQuickMenuItem*> items() const { return field->menuController->menuItems; }
};

// A failing QVERIFY returns from this function and not from the test that called it, so callers
// must look at QTest::currentTestFailed() before they use the field.
void loadField(LoadedField& loaded)
{
    QQmlComponent component(&loaded.engine, QUrl("qrc:/O_OTextFieldQml.qml"));
    loaded.field.reset(qobject_cast<O_OTextField*>(component.create()));
    QVERIFY2(loaded.field, qPrintable(component.errorString()));
    // Sets the visual parent; the unique_ptr remains the owner.
    loaded.field->setParentItem(loaded.window.contentItem());
    loaded.field->setSize(QSizeF(200, 40));
    loaded.window.resize(300, 200);
    loaded.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&loaded.window));
    QVERIFY(loaded.field->menuController);
    KTRY_COMPARE_WITH_TIMEOUT(loaded.field->menuController->menuItems.size(), 6, TestSupport::hangLimitMs);
}
}

void tst_TextEditors::menuEntries()
{
    LoadedField loaded;
    loadField(loaded);
    if (QTest::currentTestFailed())
        return;
    // The position in this list is the key in the controller's map, and the other lookups rely on
    // it: 0 is Copy, 2 Paste, 3 Delete, 4 Undo.
    const QStringList texts{"Copy", "Cut", "Paste", "Delete", "Undo", "Redo"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(loaded.items().value(i)->text(), texts.at(i));

    O_OTextField* field = loaded.field.get();
    field->setText("hello world");
    field->deselect();
    // No selection: Copy, Cut and Delete off; nothing typed to undo.
    QVERIFY(!loaded.items().value(0)->isEnabled());
    QVERIFY(!loaded.items().value(1)->isEnabled());
    QVERIFY(!loaded.items().value(3)->isEnabled());
    field->select(0, 5);
    QVERIFY(loaded.items().value(0)->isEnabled());
    QVERIFY(loaded.items().value(1)->isEnabled());
    QVERIFY(loaded.items().value(3)->isEnabled());

    // A known clipboard text tells Delete from Cut: "hello world" loses its first five characters
    // while "clip" stays.
    QGuiApplication::clipboard()->setText("clip");
    emit loaded.items().value(3)->clicked();  // Delete
    QCOMPARE(field->text(), QString(" world"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("clip"));
    KTRY_VERIFY_WITH_TIMEOUT(loaded.items().value(4)->isEnabled(), TestSupport::hangLimitMs); // undo
    emit loaded.items().value(4)->clicked();
    QCOMPARE(field->text(), QString("hello world"));
    QVERIFY(loaded.items().value(5)->isEnabled());  // redo
}

void tst_TextEditors::eachEntryActsOnce()
{
    LoadedField loaded;
    loadField(loaded);
    if (QTest::currentTestFailed())
        return;
    O_OTextField* field = loaded.field.get();
    QQuickMenu* menu = field->menuQml;
    QGuiApplication::clipboard()->setText("xy");
    KTRY_VERIFY_WITH_TIMEOUT(loaded.items().value(2)->isEnabled(), TestSupport::hangLimitMs);

    // Setting the menu again must not wire its items a second time.
    field->set_menuQml(nullptr);
    field->set_menuQml(menu);
    KTRY_COMPARE_WITH_TIMEOUT(field->menuController->menuItems.size(), 6, TestSupport::hangLimitMs);

    emit loaded.items().value(2)->clicked();
    QCOMPARE(field->text(), QString("xy"));
    field->selectAll();
    emit loaded.items().value(0)->clicked();  // copy
    // Pasting over a selection would replace it, so it is dropped and the cursor put at the end;
    // one paste then turns "xy" into "xyxy".
    field->deselect();
    field->setCursorPosition(field->text().length());
    emit loaded.items().value(2)->clicked();
    QCOMPARE(field->text(), QString("xyxy"));
}

void tst_TextEditors::rightClickWithoutMenu()
{
    QQuickWindow window;
    window.resize(300, 200);
    auto field = new O_OTextField(window.contentItem());
    field->setSize(QSizeF(200, 40));
    auto input = new O_OTextInput(window.contentItem());
    input->setY(100);
    input->setSize(QSizeF(200, 40));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // y = 20 hits the field (0 to 40) and y = 120 the input (100 to 140). Neither was given a
    // menu, and the clicks must neither create one nor change the field's text.
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(20, 120));
    QCOMPARE(field->menuQml, nullptr);
    QCOMPARE(input->mouseArea, nullptr);
    QCOMPARE(field->text(), QString());
}

void tst_TextEditors::selectionHooksDoNothing()
{
    O_OMouseAreaSelect area;
    auto child = new QQuickItem(&area);
    child->setSize(QSizeF(10, 10));
    // Taken before the calls, so that an item added, removed or reordered by a hook makes the
    // later comparison fail.
    const auto children = area.childItems();
    QQuickRectangle band;
    band.setSize(QSizeF(50, 50));
    area.selectRect(&band);
    area.selectPoint(5, 5);
    area.selectPointNegation(5, 5);
    area.clearSelectAll();
    QCOMPARE(area.childItems(), children);
    QVERIFY(!area.rectangle->isVisible());
    QCOMPARE(child->size(), QSizeF(10, 10));
    QCOMPARE(band.size(), QSizeF(50, 50));
}

QTEST_MAIN(tst_TextEditors)
#include "tst_texteditors.moc"
