/*
 * Checks window base classes, a QML-hosting window and a splash window from the outside. Two
 * counting subclasses override init() and record how often it ran and whether the window was
 * visible then; the tests drive show, hide, initial and showMaximized in different orders and read
 * those counters back. The other tests read flags, parents, import paths and image state straight
 * from the windows, and wait with the KTRY macros where a result may need the event loop.
 */
#include <QTest>

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

#include "KTry.h"
#include "O_OWindow.h"
#include "O_OWindowModal.h"
#include "QuickWindow.h"
#include "SplashImage.h"
#include "Ui.h"

namespace {

class CountingWindow : public O_OWindow
{
public:
    using O_OWindow::O_OWindow;
    int inits = 0;
    // Starts as true, so a later check for false can pass only if init() really ran and saw a
    // hidden window.
    bool visibleDuringInit = true;

protected:
    void init() override
    {
        ++inits;
        visibleDuringInit = isVisible();
    }
};

class CountingModal : public O_OWindowModal
{
public:
    using O_OWindowModal::O_OWindowModal;
    int inits = 0;

protected:
    void init() override { ++inits; }
};

} // namespace

// Window bases: content is built once, before the first show.
class tst_O_OWindowBases : public QObject
{
    Q_OBJECT

private slots:
    void initRunsOnceBeforeFirstShow_data();
    void initRunsOnceBeforeFirstShow();
    void showMaximizedInitialisesThenMaximizes();
    void modalWindowIsATransientApplicationModalDialog();
    void quickWindowLooksUpImportsInResources();
    void splashImageStretchesItsPicture();
};

void tst_O_OWindowBases::initRunsOnceBeforeFirstShow_data()
{
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("show twice") << QStringList{"show", "show"};
    QTest::newRow("initial then show") << QStringList{"initial", "show"};
    QTest::newRow("show, hide, show") << QStringList{"show", "hide", "show"};
    QTest::newRow("initial twice") << QStringList{"initial", "initial"};
}

void tst_O_OWindowBases::initRunsOnceBeforeFirstShow()
{
    QFETCH(QStringList, calls);

    CountingWindow window(Qt::NonModal);
    QCOMPARE(window.inits, 0);
    // Data rows may use "show", "hide" and "initial"; a word that is neither of the first two ends
    // in the last branch and calls initial().
    for (const QString& call : calls) {
        if (call == "show")
            window.show();
        else if (call == "hide")
            window.hide();
        else
            window.initial();
    }
    QCOMPARE(window.inits, 1);
    QVERIFY(!window.visibleDuringInit);
    // initial() builds the content without showing it, so "initial twice" must end hidden, while
    // "show, hide, show" ends visible with init() still at one run.
    QCOMPARE(window.isVisible(), calls.last() == "show");

    CountingModal modal(nullptr);
    for (const QString& call : calls) {
        if (call == "show")
            modal.show();
        else if (call == "hide")
            modal.hide();
        else
            modal.initial();
    }
    QCOMPARE(modal.inits, 1);
}

void tst_O_OWindowBases::showMaximizedInitialisesThenMaximizes()
{
    CountingWindow window(Qt::WindowModal);
    QCOMPARE(window.modality(), Qt::WindowModal);
    // This is the first call on the window, so showMaximized() has to run init() itself; the
    // show() further down must find that done and leave the count at 1.
    window.showMaximized();
    QCOMPARE(window.inits, 1);
    QVERIFY(!window.visibleDuringInit);
    QVERIFY(window.windowStates() & Qt::WindowMaximized);
    window.show();
    QCOMPARE(window.inits, 1);
}

void tst_O_OWindowBases::modalWindowIsATransientApplicationModalDialog()
{
    QQuickWindow owner;
    CountingModal modal(&owner);
    QCOMPARE(modal.modality(), Qt::ApplicationModal);
    QVERIFY(modal.flags() & Qt::Dialog);
    // Embedded child windows cannot be closed; a dialog must stay top-level.
    QCOMPARE(modal.parent(), nullptr);
    QCOMPARE(modal.transientParent(), &owner);
    modal.show();
    QVERIFY(modal.close());
    KTRY_VERIFY(!modal.isVisible());
}

void tst_O_OWindowBases::quickWindowLooksUpImportsInResources()
{
    QuickWindow window;
    QVERIFY(window.engine);
    // The engine is a child of the window and the component a child of the engine, so Qt deletes
    // both together with the window.
    QCOMPARE(window.engine->parent(), &window);
    QCOMPARE(window.component->parent(), window.engine);
    QCOMPARE(window.component->engine(), window.engine);
    QVERIFY(window.engine->importPathList().contains(QStringLiteral("qrc:/")));
    QVERIFY(!Ui::instance()->engine->importPathList().contains(QStringLiteral("qrc:/")));
    QVERIFY(window.engine != Ui::instance()->engine);

    QWindow owner;
    QuickWindow dialog(&owner);
    QCOMPARE(dialog.parent(), nullptr);
    QCOMPARE(dialog.transientParent(), &owner);
}

void tst_O_OWindowBases::splashImageStretchesItsPicture()
{
    const QString picture = QDir(QString::fromLocal8Bit(qgetenv("KORVANE_BINARY_DIR"))).filePath(
        QStringLiteral("tst_O_OWindowBases_splash.png"));
    // The picture is 2:1 and the window square, so filling 400 by 400 without gaps needs the
    // Stretch mode checked below.
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));

    SplashImage splash;
    QVERIFY(splash.flags() & Qt::FramelessWindowHint);
    QVERIFY(splash.flags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(splash.size(), QSize(400, 400));
    splash.setImage(QUrl::fromLocalFile(picture).toString());
    splash.show();
    // Polls instead of comparing once, so the picture may finish loading after show() has
    // returned.
    KTRY_COMPARE(splash.image->status(), QQuickImageBase::Ready);
    QCOMPARE(splash.image->source(), QUrl::fromLocalFile(picture));
    QCOMPARE(splash.image->fillMode(), QQuickImage::Stretch);
    KTRY_COMPARE(splash.image->size(), QSizeF(400, 400));
    QFile::remove(picture);
}

QTEST_MAIN(tst_O_OWindowBases)
#include "tst_o_owindowbases.moc"
