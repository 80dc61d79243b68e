// The older PLC page's tool bar under Xvfb, as wide as the page's window and
// as high as its header row, in file mode and in programming mode: every
// button is square, in the bar, beside the next without overlap, and its
// label fits the button.
#include "Application.h"
#include "KTry.h"
#include "O_OButtonUnderText.h"
#include "O_ODataAdmin.h"
#include "O_OListButtonUnderText.h"
#include "PageProgramToolBar.h"
#include "../ProgramToolBarWindow.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "../probe/ScreenCheck.h"
#include "ScreenGrab.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Ui.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QTest>

#include <memory>

class tst_PageProgramToolBarScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;
    ProgramToolBarWindow toolBar;
    std::unique_ptr<QQuickWindow>& window = toolBar.window;
    PageProgramToolBar*& bar = toolBar.bar;

    void checkShownButtons(const QList<O_OListButtonUnderText*>& lists);
    void grab(const QString& name);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fileMode();
    void programmingMode();
};

void tst_PageProgramToolBarScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("the screen is grabbed from an X server");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    Application::forRoot();
    O_ODataAdmin::startUpSteps = {1, 2, 3, 4};
    new O_ODataAdmin(this);
    // The header row is 62.4 high, the window's whole pixels 62.
    const QString shown = toolBar.show(48 * 1.3);
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    KTRY_COMPARE(bar->listViewOfFile->buttons.size(), 3);
}

void tst_PageProgramToolBarScreen::cleanupTestCase()
{
    window.reset();
}

void tst_PageProgramToolBarScreen::checkShownButtons(const QList<O_OListButtonUnderText*>& lists)
{
    const auto sceneRect = [](const QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    QQuickItemDelegate* file = bar->fileButton->root;
    const QRectF barRect(0, 0, window->width(), window->height());
    QRectF previous = sceneRect(file);
    for (O_OListButtonUnderText* list : lists) {
        QVERIFY(list->root->isVisible());
        KTRY_COMPARE(list->buttons.size(), list->actions.size());
        for (int i = 0; i < list->actions.size(); ++i) {
            QQuickItemDelegate* control = list->buttons.value(i)->root;
            KTRY_COMPARE(control->size(), file->size());
            // A list longer than its share scrolls: the buttons past its edge
            // are reached by flicking it. It clips: of a button across its
            // edge only the part inside is seen.
            const auto seen = [&] {
                const QRectF shown = sceneRect(list->root);
                const QRectF rect = sceneRect(control);
                return list->root->clip() ? rect.intersected(shown) : rect;
            };
            // The row places a button after sizing it: the wait is on the
            // place itself.
            const auto misplaced = [&]() -> QString {
                const QRectF rect = seen();
                if (rect.isEmpty())
                    return QString();
                // Layouts place items on whole pixels; the file button is 62.4 wide.
                if (rect.left() < previous.right() - 1)
                    return list->actions.at(i) + QStringLiteral(" overlaps");
                if (!barRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
                    return list->actions.at(i) + QStringLiteral(" is out of the bar");
                return QString();
            };
            KTRY_VERIFY2(misplaced().isEmpty(), qPrintable(misplaced()));
            if (seen().isEmpty())
                break;
            previous = seen();
        }
    }
    // No text overflows, is cut or lies over another.
    QStringList findings;
    for (const ScreenFinding& finding : settledFindings(window.get(), {}))
        findings << finding.line();
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
}

void tst_PageProgramToolBarScreen::grab(const QString& name)
{
    const QImage image = window->grabWindow();
    QVERIFY(TestSupport::distinctColours(image) > 8);
    QVERIFY(TestSupport::saveScreenImage(image, QStringLiteral(KORVANE_SCREEN_DIR), name));
}

void tst_PageProgramToolBarScreen::fileMode()
{
    QVERIFY(bar->fileButton->root->isChecked());
    checkShownButtons({bar->listViewOfFile, bar->listViewOfFileOpen});
    grab(QStringLiteral("pageprogramtoolbar_file.png"));
}

// Programming mode needs an open program; the looks of its state buttons
// are shown too: Undo on, the port open, the screen closed, a download on.
void tst_PageProgramToolBarScreen::programmingMode()
{
    const QString path = home.documents() + QStringLiteral("/screen.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Task67");
    file.close();
    QVERIFY(bar->openProgram(path));
    QVERIFY(!bar->fileButton->root->isChecked());
    bar->setUndo(true);
    bar->setSerialPort(true, QStringLiteral("ttyUSB0"));
    bar->screenIsOpened = false;
    bar->setScreenIsOpened();
    bar->downloading = true;
    bar->setDownloading();
    // Read shows the controller buttons, Edit the edit buttons, one at a time.
    checkShownButtons({bar->listViewOfDevice});
    grab(QStringLiteral("pageprogramtoolbar_programming.png"));
    bar->set_editing(true);
    checkShownButtons({bar->listViewOfEdit});
    grab(QStringLiteral("pageprogramtoolbar_editing.png"));
    bar->set_editing(false);
}

QTEST_MAIN(tst_PageProgramToolBarScreen)
#include "tst_pageprogramtoolbarscreen.moc"
