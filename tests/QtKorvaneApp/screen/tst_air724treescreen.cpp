/*
 * Writes a handful of script files, loads the folder tree's QML into a bare window and saves a
 * picture with one row checked and another marked as selected. initTestCase has to come first,
 * since it registers the QML types and runs the QtMyFile init before saveDirAir is used.
 */
#include <QTest>

#include <QFile>
#include <QQuickWindow>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

#include "FolderAir724.h"
#include "FolderItem.h"
#include "KTry.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Ui.h"

// The Lua tab's script tree with a few scripts, one clicked and one opened,
// on a real X server, grabbed for a person to look at.
class tst_Air724TreeScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void scriptTree();
};

void tst_Air724TreeScreen::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
}

void tst_Air724TreeScreen::scriptTree()
{
    // Five files are written but four rows are awaited below: main.lua, the one name not ending in
    // .h, is expected to get none.
    for (const char* name : {"main.h", "led.h", "uart.h", "v1.hi.h", "main.lua"}) {
        QFile file(QtMyFile::instance()->saveDirAir + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("print(1)\n");
    }
    QQuickWindow window;
    window.resize(480, 480);
    auto* flickable = qobject_cast<QQuickFlickable*>(Ui::instance()->create(QUrl(QStringLiteral("qrc:/FolderAir724Qml.qml"))));
    QVERIFY(flickable);
    flickable->setParentItem(window.contentItem());
    flickable->setSize(QSizeF(480, 480));
    auto* tree = qvariant_cast<FolderAir724*>(flickable->property("t_t"));
    QVERIFY(tree);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KTRY_COMPARE(tree->sections.value(0).fileItems.size(), 4);
    // The count alone does not show that the labels are filled, so the last row's text is awaited
    // too. Index 3 is dereferenced here, which needs the four rows awaited above.
    KTRY_VERIFY(!tree->sections.value(0).fileItems.value(3)->fileName->text().isEmpty());
    FolderItem* clicked = tree->sections.value(0).fileItems.value(1);
    clicked->root->setChecked(true);
    clicked->refreshColor();
    FolderItem* opened = tree->sections.value(0).fileItems.value(2);
    opened->isSelect = true;
    opened->refreshColor();
    // No condition marks the recoloured rows as drawn, so a fixed pause precedes the grab.
    QTest::qWait(600);
    const QImage image = window.grabWindow();
    QVERIFY(!image.isNull());
    QDir().mkpath(QStringLiteral(KORVANE_SCREEN_DIR));
    QVERIFY(image.save(QDir(QStringLiteral(KORVANE_SCREEN_DIR)).filePath(QStringLiteral("air724-tree.png"))));
}

QTEST_MAIN(tst_Air724TreeScreen)
#include "tst_air724treescreen.moc"
