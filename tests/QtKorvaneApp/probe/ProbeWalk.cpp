#include "ProbeWalk.h"

#include "O_OPLCPassword.h"
#include "PngFile.h"
#include "ProbeEnd.h"

#include "Application.h"
#include "Folder.h"
#include "FolderItem.h"
#include "FolderListing.h"
#include "Kv.h"
#include "MainItem.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "O_OStackLayoutView.h"
#include "O_OTaskTableModel.h"
#include "O_OThread.h"
#include "QtMyFile.h"
#include "WifiHC25Setting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtQuickTemplates2/private/qquickcontainer_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquicktabbutton_p.h>
#include <QtQuick/private/qquicktext_p.h>

#include <cstdio>
#include <functional>
#include <memory>

const char probeEditNote[] = "note typed just before closing";

void probeLine(const QByteArray& text)
{
    std::fprintf(stderr, "PROBE %s\n", text.constData());
    std::fflush(stderr);
}

namespace {

// Qt's own pool, where a conversion runs in its thread alone (why: convertedAlone in ScreenCheck.cpp).
QThreadPool& pngWriters()
{
    return *QThreadPool::globalInstance();
}

} // namespace

void saveScreenPng(const QImage& grab, const QString& path)
{
    // The pictures are for a reader of a finding: written as the grab comes,
    // unfiltered at zlib's fastest level, in a few ms where QImage::save
    // took about 30 ms a screen, most of a screen's time once it stood still.
    pngWriters().start([grab, path] { PngFile::writeRgb(grab, path); });
}

void waitForScreenPngs()
{
    pngWriters().waitForDone();
}

namespace {

// No step may wait longer than this, on a loaded machine included.
constexpr int stepTimeoutMs = 30000;
constexpr int pollMs = 20;

QByteArray flag(bool on)
{
    return on ? "1" : "0";
}

QString screensDir()
{
    return qEnvironmentVariable("KORVANE_PROBE_SCREENS");
}

bool saveGrab(QQuickWindow* window, const QString& name)
{
    const QString dir = screensDir();
    if (dir.isEmpty())
        return false;
    QDir().mkpath(dir);
    const QImage image = window->grabWindow();
    const QString path = QDir(dir).filePath(name);
    const bool saved = !image.isNull() && image.save(path);
    probeLine("screen " + path.toUtf8() + (saved ? " saved" : " NOT saved"));
    return saved;
}

QPointF centreInScene(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

QByteArray pageFlags()
{
    const Kv* kv = Kv::instance();
    return "dv=" + flag(kv->dvCenterVisible) + " plc=" + flag(kv->plcUiVisible) + " lua=" + flag(kv->luaUiVisible)
           + " wifi=" + flag(kv->wifiUiVisible);
}

// The file list's entries by the names they show, in list order.
QStringList listedNames()
{
    QStringList names;
    Folder* folder = O_OPLC::instance()->folder;
    if (!folder)
        return names;
    for (FolderItem* entry : folder->sections.value(0).fileItems) {
        if (entry && entry->fileName)
            names << entry->fileName->text();
    }
    return names;
}

FolderItem* listedEntry(const QString& name)
{
    Folder* folder = O_OPLC::instance()->folder;
    if (!folder)
        return nullptr;
    for (FolderItem* entry : folder->sections.value(0).fileItems) {
        if (entry && entry->fileName && entry->fileName->text() == name && entry->root)
            return entry;
    }
    return nullptr;
}

// The walk: steps that each wait for their condition, then act. A step that
// waits too long ends the walk and closes the window, so the process ends
// and the test reads where it stopped.
class Walk : public QObject
{
public:
    struct Step
    {
        QByteArray name;
        std::function<bool()> ready;
        std::function<void()> then;
    };

    void add(const QByteArray& name, std::function<bool()> ready, std::function<void()> then)
    {
        steps.append({name, std::move(ready), std::move(then)});
    }

    void start()
    {
        clock.start();
        connect(&timer, &QTimer::timeout, this, &Walk::tick);
        timer.start(pollMs);
    }

private:
    void tick()
    {
        while (!steps.isEmpty()) {
            Step& step = steps.first();
            if (!step.ready()) {
                if (clock.elapsed() > stepTimeoutMs) {
                    probeLine("walk failed at " + step.name);
                    steps.clear();
                    timer.stop();
                    app->mainWindow->close();
                }
                return;
            }
            const Step done = steps.takeFirst();
            clock.restart();
            done.then();
        }
        timer.stop();
    }

    QList<Step> steps;
    QTimer timer;
    QElapsedTimer clock;
};

QQuickItem* tabButton(int index)
{
    auto* bar = qobject_cast<QQuickContainer*>(app->mainItem->tabBar);
    return bar ? bar->itemAt(index) : nullptr;
}

int shownPage()
{
    return app->mainItem->stack->currentIndex;
}

void addTabClicks(Walk* walk, const std::shared_ptr<int>& plcChanges)
{
    // Away from the PLC tab to every other one, then back.
    for (int tab : {0, 2, 3, 1}) {
        const QByteArray name = "tab " + QByteArray::number(tab);
        walk->add(name + " clicked",
                  [tab] {
                      QQuickItem* button = tabButton(tab);
                      return button && button->width() > 0;
                  },
                  [tab] { probeClick(app->mainWindow, centreInScene(tabButton(tab))); });
        walk->add(name + " shown", [tab] { return shownPage() == app->mainItem->tabPages.value(tab, -1); },
                  [tab, plcChanges] {
                      probeLine("after tab " + QByteArray::number(tab) + ": page=" + QByteArray::number(shownPage())
                                + " " + pageFlags() + " plc-changes=" + QByteArray::number(*plcChanges));
                  });
    }
}

void addOpenAndEdit(Walk* walk, const QString& program)
{
    auto opened = std::make_shared<bool>(false);
    O_OPLC* plc = O_OPLC::instance();
    QObject::connect(plc->plcDevice, &O_OPLCDevice::opened, app, [opened](bool ok) { *opened = ok; });
    walk->add("double click on the program", [program] { return listedEntry(program) != nullptr; },
              [program] { probeClick(app->mainWindow, centreInScene(listedEntry(program)->root), true); });
    walk->add("program open",
              [opened, plc, program] {
                  return *opened && plc->contentView->currentIndex == 1
                         && app->mainWindow->title().contains(program + QStringLiteral(".txt"));
              },
              [] {
                  probeLine("opened title=" + app->mainWindow->title().toUtf8()
                            + " content=" + QByteArray::number(O_OPLC::instance()->contentView->currentIndex));
              });

    const int editMs = qEnvironmentVariableIsSet("KORVANE_PROBE_EDIT_MS")
                           ? qEnvironmentVariableIntValue("KORVANE_PROBE_EDIT_MS")
                           : 1000;
    const int busyMs = qEnvironmentVariableIntValue("KORVANE_PROBE_BUSY_MS");
    walk->add("edit", [] { return true; }, [plc, editMs, busyMs] {
        if (busyMs > 0) {
            // Worker thread 0 at work, as with a controller operation: the
            // edit's notice to the document waits behind it.
            QMetaObject::invokeMethod(O_OThread::thread(0), [busyMs] { QThread::msleep(busyMs); },
                                      Qt::QueuedConnection);
        }
        probeLine("locked folders=" + QByteArray::number(probeLockDataFolders()));
        probeLine("filled folders=" + QByteArray::number(probeFillFolders()));
        if (qEnvironmentVariableIsSet("KORVANE_PROBE_FILL"))
            probeLine("files at fill="
                      + folderListing(qEnvironmentVariable("KORVANE_PROBE_FILL").split(QLatin1Char(':')))
                            .join(QLatin1Char('\n'))
                            .toUtf8()
                            .toHex());
        O_OTaskTableModel* table = plc->tableAll->tables.value(0);
        // KORVANE_PROBE_NO_EDIT: the program only looked at.
        if (!qEnvironmentVariableIsSet("KORVANE_PROBE_NO_EDIT")) {
            table->addCommandStr(QStringLiteral("Delay"));
            table->stackSetData(0, Annotation, QString::fromUtf8(probeEditNote));
        }
        probeLine("edited rows=" + QByteArray::number(table->rowCount()));
        if (qEnvironmentVariableIsSet("KORVANE_PROBE_STUCK"))
            probeLine("stuck worker=" + flag(probeStickWorker()));
        const QString path = QtMyFile::instance()->absoluteFileName;
        auto closeNow = [path] {
            QFile file(path);
            const bool before = file.open(QIODevice::ReadOnly) && file.readAll().contains(probeEditNote);
            probeLine("file before close has the note=" + flag(before));
            probeLine(probeStall());
            probeLine(probeEndingAt());
            if (probeEndOverModal()) {
                // The password window the controller driver opens over the program.
                O_OPLC::instance()->password->show();
                probeLine(probeModalOpen());
            }
            if (!probeEndBySignal() && !probeEndByQuit())
                app->mainWindow->close();
        };
        if (editMs <= 0) {
            closeNow();
            return;
        }
        if (!screensDir().isEmpty())
            QTimer::singleShot(editMs / 2, app, [] { saveGrab(app->mainWindow, QStringLiteral("plc_tab_program.png")); });
        QTimer::singleShot(editMs, app, closeNow);
    });
}

} // namespace

// A press and a release where the user clicks; `twice` adds the second
// click of a double click. Sent to the window, so the scene's own delivery
// decides which item takes it.
void probeClick(QQuickWindow* window, const QPointF& at, bool twice)
{
    const QPointF global = window->mapToGlobal(at.toPoint());
    auto send = [window, at, global](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (!twice)
        return;
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

QByteArray rendererName(QQuickWindow* window)
{
    QSGRendererInterface* renderer = window ? window->rendererInterface() : nullptr;
    if (!renderer)
        return "none";
    return renderer->graphicsApi() == QSGRendererInterface::OpenGL ? "opengl" : "software";
}

QString pictureRendererTag()
{
    return qEnvironmentVariable("KORVANE_PROBE_RENDERER") == QLatin1String("opengl") ? QStringLiteral("_opengl")
                                                                                     : QString();
}

bool walkRequested()
{
    return qEnvironmentVariableIsSet("KORVANE_PROBE_WALK");
}

void startUserWalk()
{
    const QString program = qEnvironmentVariable("KORVANE_PROBE_WALK");
    auto* bar = qobject_cast<QQuickContainer*>(app->mainItem->tabBar);
    QQuickItem* current = bar ? bar->currentItem() : nullptr;
    auto* currentTab = qobject_cast<QQuickTabButton*>(current);
    O_OPLC* plc = O_OPLC::instance();
    probeLine("start tab=" + QByteArray::number(bar ? bar->currentIndex() : -1) + " text="
              + (currentTab ? currentTab->text().toUtf8() : QByteArray("none")) + " tabs="
              + QByteArray::number(bar ? bar->count() : 0) + " page=" + QByteArray::number(shownPage()) + " "
              + pageFlags() + " content=" + QByteArray::number(plc->contentView ? plc->contentView->currentIndex : -1));

    // Without a window manager nothing activates the window; a user's
    // click would. The active window's focus goes to the page shown.
    app->mainWindow->requestActivate();
    auto focusInPlc = [plc] {
        QQuickItem* focused = app->mainWindow->activeFocusItem();
        QQuickItem* root = plc->rootItem;
        return focused && root && (focused == root || root->isAncestorOf(focused));
    };

    auto plcChanges = std::make_shared<int>(0);
    QObject::connect(Kv::instance(), &Kv::plcUiVisibleChanged, app, [plcChanges] { ++*plcChanges; });

    auto* walk = new Walk;
    walk->setParent(app);
    // Asked again while it waits: a window the program shows meanwhile (the
    // message window with a line said at start) takes activation as it is
    // shown, and the user clicks the main window again.
    walk->add("focus",
              [] {
                  if (app->mainWindow->isActive())
                      return true;
                  app->mainWindow->requestActivate();
                  return false;
              },
              [focusInPlc] { probeLine("active focus in the PLC page=" + flag(focusInPlc())); });
    walk->add("file list", [program] { return listedEntry(program) != nullptr; },
              [] { probeLine("files=" + listedNames().join(QLatin1Char(',')).toUtf8()); });
    addTabClicks(walk, plcChanges);
    addOpenAndEdit(walk, program);
    walk->start();
}

void grabRootWindow(QQuickWindow* window)
{
    // A few frames and a moment for the page's own layout passes.
    auto frames = std::make_shared<int>(0);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, frames] {
        if (++*frames != 2)
            return;
        QTimer::singleShot(300, window, [window] {
            const QList<WifiHC25Setting*> pages = window->contentItem()->findChildren<WifiHC25Setting*>();
            const QSizeF size = pages.isEmpty() ? QSizeF() : pages.first()->size();
            probeLine("root title=" + window->title().toUtf8() + " at-pages=" + QByteArray::number(pages.size())
                      + " page-size=" + QByteArray::number(size.width()) + "x" + QByteArray::number(size.height()));
            saveGrab(window, QStringLiteral("hc25at_root.png"));
            window->close();
        });
    }, Qt::QueuedConnection);
    window->update();
}
