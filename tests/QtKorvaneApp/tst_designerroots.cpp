// The two screen designers as their roots start them: the one window they
// show (their palettes' pictures take no window of their own, so closing the
// designer ends the program).
#include "O_OUiDragListItem.h"
#include "StartOptions.h"
#include "TempDocuments.h"

#include <QQuickWindow>
#include <QtQuick/private/qquickimage_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtTest>

#include <memory>

namespace {

template <class T>
QList<T*> itemsOf(QQuickItem* root)
{
    QList<T*> found;
    for (QQuickItem* child : root->childItems()) {
        if (auto* item = qobject_cast<T*>(child))
            found << item;
        found << itemsOf<T>(child);
    }
    return found;
}

QList<QWindow*> shownWindows()
{
    QList<QWindow*> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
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
    void designerIsTheOnlyWindow_data();
    void designerIsTheOnlyWindow();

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
    QTRY_VERIFY(!(entries = itemsOf<O_OUiDragListItem>(window->contentItem())).isEmpty());
    int pictures = 0;
    for (O_OUiDragListItem* entry : entries) {
        if (entry->uiType == -1)
            continue;
        QTRY_COMPARE(entry->image->status(), QQuickImageBase::Ready);
        QVERIFY(!entry->image->sourceSize().isEmpty());
        ++pictures;
    }
    QVERIFY(pictures > 0);
    QCOMPARE(shownWindows(), QList<QWindow*>{window});
    // Closed, nothing is left that would keep the program running.
    window->close();
    QCOMPARE(shownWindows(), QList<QWindow*>());
}

QTEST_MAIN(tst_DesignerRoots)
#include "tst_designerroots.moc"
