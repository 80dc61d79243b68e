// The older declarative PLC page in the PLC tab of the legacy window, on a
// real X server at the window's size: a full program open with its tasks,
// the edit mode with its palette, and the add dialog, each grabbed for a
// person to look at and read for cut or overlapping texts.
#include <QTest>

#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>

#include "ItemFind.h"
#include "KTry.h"
#include "MainWindow.h"
#include "O_ODataAdmin.h"
#include "O_OMySql2.h"
#include "O_OTaskTableModel.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "ScreenCheck.h"
#include "ScreenGrab.h"
#include "StartOptions.h"
#include "TempDocuments.h"
#include "Ui.h"

#include <memory>

namespace {

// Gives one line of text for each finding. No findings give an empty string, which the cases test
// with isEmpty(); otherwise the text is their failure message.
QString findingLines(const QList<ScreenFinding>& findings)
{
    QStringList text;
    for (const ScreenFinding& finding : findings)
        text << finding.line();
    return text.join(QLatin1Char('\n'));
}

} // namespace

// The cases share one window and run in the order of their slots. programOpen() leaves the stack
// at index 1 with the program open, editMode() works on that state, and addDialog() puts the stack
// back to index 0.
class tst_LegacyPlcPageScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Owns the root object; window and page only point into its tree. Declared after home, it is
    // destroyed before it, so the window goes before the temporary documents.
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
    QObject* page = nullptr;

    // Searches below page, which is null until the end of initTestCase().
    QObject* find(const QString& name) { return TestSupport::findNamed(page, name); }
    // The result tells only whether the picture was saved; what was read goes to findings. Callers
    // check it second, so a screen with findings still leaves its picture to look at.
    bool grabAndRead(const QString& file, QString* findings)
    {
        *findings = findingLines(settledFindings(window, {}));
        return TestSupport::saveScreenImage(drawnGrab(window), QStringLiteral(KORVANE_SCREEN_DIR), file);
    }

private slots:
    void initTestCase();
    void programOpen();
    void editMode();
    void addDialog();
};

void tst_LegacyPlcPageScreen::initTestCase()
{
    // A skip here, in initTestCase(), skips the cases as well.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the screens are read under a real X server");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    // QML types have to be registered before a document that uses them is loaded, so this comes
    // ahead of start().
    myQmlRegisterType();
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    // QFile::copy() does not overwrite and fails if the target exists. programOpen() opens this
    // copy by its base name, full67.
    QVERIFY(QFile::copy(QStringLiteral(KORVANE_PROGRAM_SAMPLE),
                        QtMyFile::instance()->genericSaveDir + QStringLiteral("/full67.txt")));
    made.reset(findAppRoot(QStringLiteral("legacy"))->start({}));
    window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QObject* mainPage = TestSupport::findNamed(window->contentItem(), QStringLiteral("mainPage"));
    auto* controller = mainPage->property("t_t").value<MainWindow*>();
    QObject* stack = TestSupport::findNamed(made.get(), QStringLiteral("plcStackView"));
    KTRY_VERIFY(stack->property("visible").toBool());
    controller->swipeView->setCurrentIndex(1);
    page = TestSupport::findNamed(stack, QStringLiteral("pageProgramPLC"));
    QVERIFY(page);
    // The tab slides in: read it once it is in place.
    auto* item = qobject_cast<QQuickItem*>(page);
    KTRY_COMPARE(item->mapToItem(window->contentItem(), QPointF(0, 0)).x(), 0.0);
}

void tst_LegacyPlcPageScreen::programOpen()
{
    QObject* view = find(QStringLiteral("fileView"));
    QMetaObject::invokeMethod(view, "refresh");
    // Invoked by name with the program's base name, so no mouse position is needed; the stack
    // reaching index 1 shows that the program page has come up.
    QMetaObject::invokeMethod(view, "doubleClicked", Q_ARG(QString, QStringLiteral("full67")));
    KTRY_COMPARE(find(QStringLiteral("plcStackLayout"))->property("currentIndex").toInt(), 1);
    // Task 5 of the sample holds a command with its note.
    QMetaObject::invokeMethod(page, "showTask", Q_ARG(QVariant, 5));
    KTRY_VERIFY(find(QStringLiteral("table5"))->property("visible").toBool());
    QCOMPARE(O_ODataAdmin::dataAdmin->taskTables.value(5)->rowCount(), 2);
    QString findings;
    QObject* rows = find(QStringLiteral("table5"))->property("view").value<QObject*>();
    // The model's two rows are checked at once, but the view is waited for, so that the picture is
    // not taken before it counts them too.
    KTRY_COMPARE(rows->property("count").toInt(), 2);
    QVERIFY(grabAndRead(QStringLiteral("legacy-plc-program.png"), &findings));
    QVERIFY2(findings.isEmpty(), qPrintable(findings));
}

void tst_LegacyPlcPageScreen::editMode()
{
    find(QStringLiteral("readEditToggle"))->setProperty("checked", true);
    auto* palette = qobject_cast<QQuickItem*>(find(QStringLiteral("editModePLC")));
    // Being visible is not enough: the palette must also have grown past 30 pixels before
    // positions are compared.
    KTRY_VERIFY(palette->isVisible() && palette->height() > 30);
    auto* head = qobject_cast<QQuickItem*>(find(QStringLiteral("switcherHead")));
    // The head must start at or below the palette's bottom edge: with a palette at y 50 and 120
    // high, at 170 or lower.
    KTRY_VERIFY(head->mapToScene(QPointF()).y() >= palette->mapToScene(QPointF(0, palette->height())).y());
    QString findings;
    QVERIFY(grabAndRead(QStringLiteral("legacy-plc-edit.png"), &findings));
    QVERIFY2(findings.isEmpty(), qPrintable(findings));
    // The window is shared, so the next case gets it back in read mode.
    find(QStringLiteral("readEditToggle"))->setProperty("checked", false);
}

void tst_LegacyPlcPageScreen::addDialog()
{
    find(QStringLiteral("plcStackLayout"))->setProperty("currentIndex", 0);
    QObject* dialog = find(QStringLiteral("fileAdd"));
    QMetaObject::invokeMethod(dialog, "open");
    // A popup's opened turns true only when its enter transition has ended, so the picture does
    // not catch it half faded.
    KTRY_VERIFY(dialog->property("opened").toBool());
    QString findings;
    QVERIFY(grabAndRead(QStringLiteral("legacy-plc-add.png"), &findings));
    QVERIFY2(findings.isEmpty(), qPrintable(findings));
    QMetaObject::invokeMethod(dialog, "reject");
}

QTEST_MAIN(tst_LegacyPlcPageScreen)
#include "tst_legacyplcpagescreen.moc"
