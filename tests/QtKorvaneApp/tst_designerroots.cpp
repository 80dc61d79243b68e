// The two screen designers as their roots start them: the one window they
// show (their palettes' pictures take no window of their own, so closing the
// designer ends the program) and the tool-bar buttons that have no action
// yet, which say so at the window's foot instead of doing nothing.
#include "ItemFind.h"
#include "KTry.h"
#include "O_OButtonTextImage.h"
#include "O_OQmlDesigner.h"
#include "O_OQmlEngine.h"
#include "O_OQmlShow.h"
#include "O_OTextCenterAuto.h"
#include "O_OUiDragListItem.h"
#include "O_OUiToolBar.h"
#include "RootMessageLine.h"
#include "StartOptions.h"
#include "TempDocuments.h"
#include "Tr.h"

#include <QQuickWindow>
#include <QtQuick/private/qquickimage_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QTest>

#include <memory>

namespace {

using TestSupport::itemsOf;

QList<QWindow*> shownWindows()
{
    QList<QWindow*> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}

O_OButtonTextImage* buttonCaptioned(QQuickWindow* window, const QString& caption)
{
    for (O_OButtonTextImage* button : itemsOf<O_OButtonTextImage>(window->contentItem())) {
        if (O_OUiToolBar::plain(button->text->text()) == caption && button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

class tst_DesignerRoots : public QObject
{
    Q_OBJECT
    TempDocuments home;
    std::unique_ptr<QObject> qml;
    QQuickWindow* lvgl = nullptr;

private slots:
    void initTestCase();
    void buttonsWithoutActionSaySo_data();
    void buttonsWithoutActionSaySo();
    void designerIsTheOnlyWindow_data();
    void designerIsTheOnlyWindow();
    void runWindowClosesWithItsDesigner();
    void goodPasteClearsTheRefusedLine();

private:
    QQuickWindow* designer(const QString& root);
};

void tst_DesignerRoots::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
}

// One designer of each kind for the executable: the roots are started once.
QQuickWindow* tst_DesignerRoots::designer(const QString& root)
{
    if (root == QLatin1String("qmldesigner")) {
        if (!qml)
            qml.reset(findAppRoot(root)->start({}));
        return qobject_cast<QQuickWindow*>(qml.get());
    }
    if (!lvgl)
        lvgl = qobject_cast<QQuickWindow*>(findAppRoot(root)->start({}));
    return lvgl;
}

void tst_DesignerRoots::buttonsWithoutActionSaySo_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("caption");
    const Tr* tr = Tr::instance();
    const QString uiFile = QStringLiteral("ui") + tr->file;
    QTest::newRow("qmldesigner ui file") << "qmldesigner" << uiFile;
    QTest::newRow("qmldesigner row layout") << "qmldesigner" << tr->rowLayout;
    QTest::newRow("qmldesigner break layout") << "qmldesigner" << tr->breakLayout;
    QTest::newRow("lvgl ui file") << "lvgl" << uiFile;
    QTest::newRow("lvgl simulate") << "lvgl" << tr->simulate;
    QTest::newRow("lvgl column layout") << "lvgl" << tr->columnLayout;
    QTest::newRow("lvgl signal slot") << "lvgl" << tr->signalSlot;
}

void tst_DesignerRoots::buttonsWithoutActionSaySo()
{
    QFETCH(QString, root);
    QFETCH(QString, caption);
    QQuickWindow* window = designer(root);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    O_OButtonTextImage* button = nullptr;
    KTRY_VERIFY((button = buttonCaptioned(window, caption)));
    KTRY_VERIFY(button->width() > 0 && button->height() > 0);
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 3)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
    const QString said = caption + QStringLiteral(": ") + Tr::instance()->notYet;
    KTRY_VERIFY2(RootMessageLine::shown(window).endsWith(said), qPrintable(RootMessageLine::shown(window)));
    // The checked folder button stays checked.
    if (auto* clickable = qobject_cast<QQuickAbstractButton*>(button->background); clickable && clickable->isCheckable())
        QVERIFY(clickable->isChecked());
}

void tst_DesignerRoots::designerIsTheOnlyWindow_data()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("qmldesigner") << "qmldesigner";
    QTest::newRow("lvgl") << "lvgl";
}

void tst_DesignerRoots::designerIsTheOnlyWindow()
{
    QFETCH(QString, root);
    // Whatever an earlier row showed is gone: each root alone, as started.
    for (QWindow* other : shownWindows())
        other->hide();
    QQuickWindow* window = designer(root);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QList<O_OUiDragListItem*> entries;
    KTRY_VERIFY(!(entries = itemsOf<O_OUiDragListItem>(window->contentItem())).isEmpty());
    int pictures = 0;
    for (O_OUiDragListItem* entry : entries) {
        if (entry->uiType == -1)
            continue;
        KTRY_COMPARE(entry->image->status(), QQuickImageBase::Ready);
        QVERIFY(!entry->image->sourceSize().isEmpty());
        ++pictures;
    }
    QVERIFY(pictures > 0);
    QCOMPARE(shownWindows(), QList<QWindow*>{window});
    // Closed, nothing is left that would keep the program running.
    window->close();
    QCOMPARE(shownWindows(), QList<QWindow*>());
}

// The design run in its window, then the designer closed: the run window
// goes with it, so the designer's close is the program's last one.
void tst_DesignerRoots::runWindowClosesWithItsDesigner()
{
    for (QWindow* other : shownWindows())
        other->hide();
    auto* window = qobject_cast<O_OQmlDesigner*>(designer(QStringLiteral("qmldesigner")));
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->runDesign();
    QVERIFY(window->qmlShow);
    KTRY_VERIFY(window->qmlShow->isVisible());

    // Nothing left shown that would keep the program running (the root's
    // own end is walked in the real program by its screen walk).
    window->close();
    QCOMPARE(shownWindows(), QList<QWindow*>());
}

// A red "Nothing pasted" at the designer's foot is gone once the next paste
// succeeded; a newer message said since stays.
void tst_DesignerRoots::goodPasteClearsTheRefusedLine()
{
    QQuickWindow* window = designer(QStringLiteral("qmldesigner"));
    QVERIFY(window);
    O_OQmlEngine* engine = O_OQmlEngine::instance();
    const QByteArray good = QByteArrayLiteral("[\"import QtQuick 2.15\\nRectangle {\\nwidth: 40\\nheight: 30\\n}\\n\"]");
    engine->pasteWithJson(short(0), short(0), QByteArray("Rectangle {"));
    QVERIFY2(RootMessageLine::shown(window).contains(QStringLiteral("Nothing pasted")),
             qPrintable(RootMessageLine::shown(window)));
    engine->pasteWithJson(short(10), short(10), good);
    QCOMPARE(RootMessageLine::shown(window), QString());

    engine->pasteWithJson(short(0), short(0), QByteArray("[]"));
    QVERIFY(RootMessageLine::shown(window).contains(QStringLiteral("Nothing pasted")));
    emit engine->message(QStringLiteral("a newer word"));
    engine->pasteWithJson(short(20), short(20), good);
    QVERIFY2(RootMessageLine::shown(window).endsWith(QStringLiteral("a newer word")),
             qPrintable(RootMessageLine::shown(window)));
}

QTEST_MAIN(tst_DesignerRoots)
#include "tst_designerroots.moc"
