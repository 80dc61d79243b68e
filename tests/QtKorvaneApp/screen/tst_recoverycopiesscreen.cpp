// The main window as it starts after ends that left recovery copies: the
// strip over its top names each copy whole (long paths and reasons
// wrapped), its buttons' captions whole, nothing drawn over another, and
// the strip's own background drawn, under the renderer the entry runs.
// The picture is left in the screens folder for a person to look at.

#include <QTest>

#include <QtQuick/private/qquicktext_p.h>

#include "Application.h"
#include "FileBytes.h"
#include "O_ORecoveryCopies.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "RecoveryCopiesBanner.h"
#include "O_OFileWriter.h"
#include "ScreenCheck.h"
#include "StartUp.h"
#include "TempDocuments.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickWindow>

namespace {

QString backendName()
{
    const QString backend = qEnvironmentVariable("QT_QUICK_BACKEND");
    return backend.isEmpty() ? QStringLiteral("opengl") : backend;
}

} // namespace

class tst_RecoveryCopiesScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;
    QQuickItem* strip = nullptr;

private slots:
    void initTestCase();
    void stripLegible_data();
    void stripLegible();
    void dismissalThatCannotBeRecordedSaidUntilClosed();
    void laterPutsTheCopiesOffUntilTheNextStart();
};

void tst_RecoveryCopiesScreen::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    // The machine's temporary folder is shared with other tests.
    const QString tmp = home.home() + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(tmp));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    myQmlRegisterType();
    installTranslator(false);
    setGlobalFont(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    QtMyFile* files = QtMyFile::instance();
    files->init(QStringLiteral("QtKorvane"));
    const QString data = files->genericSaveDir;
    O_ORecoveryCopies::setFolder(data);
    // As three ends left them: a program and a script with their records,
    // a page whose record could not be written.
    const QString program = data + QStringLiteral("/walk1copy.txt.recovered-20261217-093000-123");
    QVERIFY(TestSupport::writeFileBytes(program, "edit\n"));
    O_ORecoveryCopies::remember(program, data + QStringLiteral("/walk1copy.txt"),
                                QStringLiteral("Read-only file system"));
    const QString script = home.home() + QStringLiteral("/keep.h.recovered-20261217-093512-007");
    QVERIFY(TestSupport::writeFileBytes(script, "b = 2\n"));
    O_ORecoveryCopies::remember(script, data + QStringLiteral("/Air724/a folder with a rather long name/keep.h"),
                                QStringLiteral("Cannot create /home/user/Documents/QtKorvane/Air724/a folder with a "
                                               "rather long name/keep.h: No space left on device"));
    QVERIFY(TestSupport::writeFileBytes(tmp + QStringLiteral("/main.qml.recovered-20261216-180000-000"), "Item {}\n"));

    new Application(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow));
    strip = RecoveryCopiesBanner::show(app->mainWindow);
    QVERIFY(strip);
}

void tst_RecoveryCopiesScreen::stripLegible_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("at the main window's size") << QSize(1280, 720);
    // Narrower: the long paths take more lines, the strip grows.
    QTest::newRow("narrowed") << QSize(760, 600);
}

void tst_RecoveryCopiesScreen::stripLegible()
{
    QFETCH(QSize, size);
    QQuickWindow* window = app->mainWindow;
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    QList<QWindow*> above;
    for (QWindow* other : QGuiApplication::topLevelWindows()) {
        if (other != window && other->isVisible())
            above << other;
    }
    const QList<ScreenFinding> findings = settledFindings(window, above);
    QVERIFY2(findings.isEmpty(), qPrintable(findingsText(findings)));
    // Three rows: each copy, each with its two buttons.
    QStringList texts;
    int rows = 0;
    for (QQuickItem* row : strip->childItems()) {
        if (row->objectName() != QLatin1String(RecoveryCopiesBanner::rowName))
            continue;
        ++rows;
        QVERIFY(row->findChild<QQuickItem*>(QLatin1String(RecoveryCopiesBanner::openName)));
        QVERIFY(row->findChild<QQuickItem*>(QLatin1String(RecoveryCopiesBanner::dismissName)));
        const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        QVERIFY2(QRectF(0, 0, window->width(), window->height()).contains(box),
                 qPrintable(QStringLiteral("a row lies outside the window")));
    }
    QCOMPARE(rows, 3);

    const QImage image = drawnGrab(window);
    QVERIFY(!image.isNull());
    const QString name = QStringLiteral("recovery_copies_%1_%2x%3.png")
                             .arg(backendName())
                             .arg(size.width())
                             .arg(size.height());
    QDir().mkpath(QStringLiteral(KORVANE_SCREEN_DIR));
    QVERIFY(image.save(QDir(QStringLiteral(KORVANE_SCREEN_DIR)).filePath(name)));
    // The strip's background is drawn: just inside its top left corner
    // (past its border), its colour, not the page's.
    QQuickItem* frame = strip->parentItem();
    QVERIFY(frame);
    const QPointF corner = frame->mapToScene(QPointF(4, 4)) * image.devicePixelRatio();
    const QColor seen = image.pixelColor(corner.toPoint());
    QVERIFY2(seen == QColor(0xFF, 0xF6, 0xD5), qPrintable(seen.name()));
}

// Every folder refuses the record of a dismissal (a disk gone read-only
// meanwhile): each copy leaves the strip for this run, the strip says that
// later starts list them again, and stays, legible, until it is closed.
void tst_RecoveryCopiesScreen::dismissalThatCannotBeRecordedSaidUntilClosed()
{
    QQuickWindow* window = app->mainWindow;
    O_ORecoveryCopies::setWriter([](const QString&, const QByteArray&, QString* error) {
        *error = QStringLiteral("Read-only file system");
        return false;
    });
    const auto click = [window](QQuickItem* button) {
        const QPointF middle = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    };
    QStringList copies;
    QPointer<QQuickItem> shown = strip;
    for (int i = 0; i < 3; ++i) {
        QQuickItem* dismiss = nullptr;
        for (QQuickItem* row : strip->childItems()) {
            if (!dismiss && row->isVisible() && row->objectName() == QLatin1String(RecoveryCopiesBanner::rowName)) {
                copies << row->property("copy").toString();
                dismiss = row->findChild<QQuickItem*>(QLatin1String(RecoveryCopiesBanner::dismissName));
            }
        }
        QVERIFY2(dismiss, qPrintable(QStringLiteral("no row left to dismiss after %1").arg(i)));
        click(dismiss);
    }
    O_ORecoveryCopies::setWriter(nullptr);
    auto* note = strip->findChild<QQuickText*>(QLatin1String(RecoveryCopiesBanner::noteName));
    QVERIFY(note && note->isVisible());
    QVERIFY2(note->text().contains(QStringLiteral("was seen to (Read-only file system): the next start lists it again")), qPrintable(note->text()));
    const QList<ScreenFinding> findings = settledFindings(window, {});
    QVERIFY2(findings.isEmpty(), qPrintable(findingsText(findings)));
    const QImage image = drawnGrab(window);
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QDir(QStringLiteral(KORVANE_SCREEN_DIR))
                           .filePath(QStringLiteral("recovery_copies_%1_unrecorded.png").arg(backendName()))));
    // Not said again in this run; said again at the next start; on disk.
    QVERIFY(O_ORecoveryCopies::pending().isEmpty());
    for (const QString& copy : qAsConst(copies))
        QVERIFY2(QFile::exists(copy), qPrintable(copy));
    auto* close = strip->findChild<QQuickItem*>(QLatin1String(RecoveryCopiesBanner::closeName));
    QVERIFY(close);
    click(close);
    QTRY_VERIFY(!shown);
}

// "Later" closes the strip for this run and settles nothing: the copy stays
// listed for the next start, and on disk.
void tst_RecoveryCopiesScreen::laterPutsTheCopiesOffUntilTheNextStart()
{
    QQuickWindow* window = app->mainWindow;
    const QString data = QtMyFile::instance()->genericSaveDir;
    const QString copy = data + QStringLiteral("/later.txt.recovered-20261217-100000-000");
    QVERIFY(TestSupport::writeFileBytes(copy, "later edit\n"));
    O_ORecoveryCopies::remember(copy, data + QStringLiteral("/later.txt"), QStringLiteral("No space left on device"));
    QPointer<QQuickItem> shown = RecoveryCopiesBanner::show(window);
    QVERIFY(shown);
    auto* later = shown->findChild<QQuickItem*>(QLatin1String(RecoveryCopiesBanner::laterName));
    QVERIFY(later);
    QTRY_VERIFY(later->isVisible() && later->width() > 0);
    const QPointF middle = later->mapToScene(QPointF(later->width() / 2, later->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    QTRY_VERIFY(!shown);
    QStringList pending;
    for (const O_ORecoveryCopies::Entry& entry : O_ORecoveryCopies::pending())
        pending << entry.copy;
    QVERIFY2(pending.contains(copy), qPrintable(pending.join(QLatin1String(", "))));
    QCOMPARE(TestSupport::fileBytes(copy), QByteArray("later edit\n"));
}

QTEST_MAIN(tst_RecoveryCopiesScreen)
#include "tst_recoverycopiesscreen.moc"
