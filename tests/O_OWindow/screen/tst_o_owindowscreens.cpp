/*
 * Shows the message box and a question dialog in real windows with Chinese labels, checks their
 * texts and geometry, and saves a picture of each in KORVANE_SCREENS_DIR. initTestCase() prepares
 * what both tests share: the translator, which has to be installed before the word table is first
 * used, and the registered types that the message box document needs. Each test then fills its
 * window, shows it, waits for exposure and layout, measures, and grabs the picture last.
 */
#include <QTest>

#include <QtQml/QQmlComponent>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcheckbox_p.h>
#include <QTranslator>

#include "../WindowTestHelpers.h"
#include "KTry.h"
#include "O_OCenterWindow.h"
#include "O_ODialogWindow.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "O_OWindowRegister.h"
#include "QtMyUiItemsRegister.h"
#include "QuickWindow.h"
#include "Tr.h"
#include "Ui.h"

using WindowTest::itemsByX;
using WindowTest::sceneRect;

namespace {

// Stands in for the Chinese translation: every word of the table reads the
// Chinese text it carries.
class ChineseWords : public QTranslator
{
public:
    // No translation file is loaded, so the base class would report itself empty, and
    // installTranslator() returns false for an empty translator.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char* disambiguation, int) const override
    {
        // The pointer is tested before it is read. A word with a null or empty disambiguation
        // falls back to its source text.
        return QString::fromUtf8(disambiguation && *disambiguation ? disambiguation : source);
    }
};

// Returns false if the grab is null, has the wrong size or can't be written. *path is set before
// saving, so use it after a true result.
bool saveGrab(QQuickWindow* window, const QString& name, QString* path)
{
    const QImage image = window->grabWindow();
    // The grab is measured in device pixels: at a ratio of 2, a 350 x 150 window must give a 700 x
    // 300 image.
    if (image.isNull() || image.size() != window->size() * window->devicePixelRatio())
        return false;
    QDir().mkpath(QStringLiteral(KORVANE_SCREENS_DIR));
    *path = QDir(QStringLiteral(KORVANE_SCREENS_DIR)).filePath(name);
    return image.save(*path);
}

// True for a visible item with a real area that lies wholly within the window. Touching an edge
// counts as inside, which buttons flush with the right edge rely on.
bool inside(const QQuickItem* item, const QQuickWindow* window)
{
    const QRectF r = sceneRect(item);
    return item->isVisible() && r.width() > 0 && r.height() > 0
           && QRectF(QPointF(), window->size()).contains(r);
}

} // namespace

// The message box and a question dialog on a real X screen with the Chinese
// words; the grabs are left for a person to look at.
class tst_O_OWindowScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messageBox();
    void questionDialog();

private:
    // The application does not take ownership of an installed translator, so it lives in the test
    // object and lasts for all the tests.
    ChineseWords chinese;
};

void tst_O_OWindowScreens::initTestCase()
{
    // On another platform plugin, such as offscreen, the run fails here and no picture is made.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Before the word table exists, so that it is made in Chinese.
    QCoreApplication::installTranslator(&chinese);
    QCOMPARE(Tr::instance()->warning, QStringLiteral("警告"));
    registerQtMyUiItemTypes();
    registerO_OWindowTypes();
}

void tst_O_OWindowScreens::messageBox()
{
    QuickWindow window;
    window.setTitle(Tr::instance()->warning);
    window.resize(350, 150);
    window.component->loadUrl(QUrl(QStringLiteral("qrc:/O_OCenterWindowQml.qml")));
    // create() can follow loadUrl() at once because a qrc document is loaded synchronously. The
    // types it uses must already be registered.
    auto* root = qobject_cast<QQuickItem*>(window.component->create());
    QVERIFY2(root, qPrintable(window.component->errorString()));
    O_OUi::setParentAnchorsFill(root, window.contentItem());
    auto* box = qobject_cast<O_OCenterWindow*>(Ui::findDirectChild(root, "O_OCenterWindow"));
    QVERIFY(box);
    // The box names its buttons from the right, so {sure, cancel} puts cancel at index 0 of the
    // left-to-right list below.
    box->set_names({Tr::instance()->sure, Tr::instance()->cancel});
    box->text->setText(Tr::instance()->firmwareWillClearProgram);
    box->checkBox->setVisible(true);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits until the row holds both buttons; at(0) and at(1) below would fail on a shorter list.
    KTRY_COMPARE(itemsByX<QQuickButton>(root).size(), 2);
    const QList<QQuickButton*> buttons = itemsByX<QQuickButton>(root);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("取消"));
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("确认"));
    QCOMPARE(box->checkBox->text(), QStringLiteral("不再提示"));
    KTRY_COMPARE(box->text->height(), 100.0);
    for (QQuickItem* item : {static_cast<QQuickItem*>(box->text), static_cast<QQuickItem*>(box->checkBox),
                             static_cast<QQuickItem*>(buttons.at(0)), static_cast<QQuickItem*>(buttons.at(1))})
        QVERIFY2(inside(item, &window), item->metaObject()->className());
    // The right button ends in the window's corner: 350 - 100 = 250 and 150 - 50 = 100.
    QCOMPARE(sceneRect(buttons.at(1)), QRectF(250, 100, 100, 50));
    QVERIFY(sceneRect(box->checkBox).right() <= sceneRect(buttons.at(0)).left());
    QVERIFY(box->text->contentWidth() > 0);

    QString path;
    QVERIFY(saveGrab(&window, QStringLiteral("message_box.png"), &path));
    qInfo("message box grabbed to %s", qPrintable(path));
}

void tst_O_OWindowScreens::questionDialog()
{
    O_ODialogWindow dialog;
    QCOMPARE(dialog.title(), QStringLiteral("警告"));
    // Here the list order is the order on screen, unlike set_names() above: cancel comes first and
    // stands on the left.
    dialog.setButton({Tr::instance()->cancel, Tr::instance()->ok});
    // Not deleted here, as setCenterItem() gives the item to the dialog's centre area.
    auto* question = new O_OTextCenterAuto;
    question->setText(Tr::instance()->confirmToDeleteThisDevice);
    dialog.setCenterItem(question);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(350, 200));
    // The button bar takes a quarter of the 200 px height, which leaves 150 for the question.
    KTRY_COMPARE(question->size(), QSizeF(350, 150));
    const QList<QQuickButton*> buttons = itemsByX<QQuickButton>(dialog.contentItem());
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("取消"));
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("确定"));
    for (QQuickButton* b : buttons) {
        QVERIFY(inside(b, &dialog));
        // 175 is half of the 350 px width, so both buttons must stay in the right half.
        QVERIFY(sceneRect(b).left() >= 175);
    }
    QVERIFY(inside(question, &dialog));
    QVERIFY(question->contentWidth() > 0);

    QString path;
    QVERIFY(saveGrab(&dialog, QStringLiteral("question_dialog.png"), &path));
    qInfo("question dialog grabbed to %s", qPrintable(path));
}

QTEST_MAIN(tst_O_OWindowScreens)
#include "tst_o_owindowscreens.moc"
