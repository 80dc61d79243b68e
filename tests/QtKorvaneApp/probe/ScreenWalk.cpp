#include "ScreenWalk.h"

#include "Application.h"
#include "Folder.h"
#include "FolderAir724.h"
#include "FolderItem.h"
#include "Kv.h"
#include "LegibleDone.h"
#include "MainItem.h"
#include "O_OAir724.h"
#include "O_OAir724ToolBar.h"
#include "O_OButtonTextImage.h"
#include "O_OCommandTableModel.h"
#include "O_OPLC.h"
#include "O_OPLCSwitchTask.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OStackLayoutView.h"
#include "O_OTaskTableModel.h"
#include "PageDevice.h"
#include "PagePointDevice.h"
#include "ProbeWalk.h"
#include "QtMyFile.h"
#include "QuickWindow.h"
#include "ScreenCheck.h"
#include "StartUp.h"
#include "Tr.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickcontainer_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtCore/private/qabstractanimation_p.h>

#include <functional>
#include <memory>

#include <QItemSelectionModel>
#include <QMetaEnum>

namespace {

// No screen may take longer than this to come: a bound against a hang, not a
// pace, shorter than the test's own bound on the walk's silence.
constexpr int screenTimeoutMs = 60000;
// Layout passes and loaders after a screen's change: a screen is read once
// its items have kept their places for a few polls, or after this at most
// (a running animation never holds still).
constexpr int settleMs = 350;
constexpr int pollMs = 20;
constexpr int stillPolls = 3;
constexpr qreal animationPace = 0.05;

const char programName[] = "screens";

bool chinese()
{
    return qEnvironmentVariable("KORVANE_PROBE_LANG") == QLatin1String("zh");
}

QString language()
{
    return chinese() ? QStringLiteral("zh") : QStringLiteral("en");
}

// The walk dealt out over three runs of the program (KORVANE_PROBE_PART
// "k/3"), so that each run stays short: the PLC tab's command panels in two
// halves, each after opening the program, then the other tabs. 0: the whole
// walk in one run.
constexpr int walkParts = 3;
int walkPart()
{
    const QStringList part = qEnvironmentVariable("KORVANE_PROBE_PART").split(QLatin1Char('/'));
    bool ok = false;
    const int k = part.value(0).toInt(&ok);
    if (part.size() != 2 || part.at(1).toInt() != walkParts || !ok || k < 1 || k > walkParts)
        return 0;
    return k;
}

// The first command kind of the second half of the command panels.
constexpr int secondHalfKind = O_OCommandTableModel::And;

// The parts' pictures apart: the program's opening screens are read in two.
QString partTag()
{
    return walkPart() ? QStringLiteral("_p%1").arg(walkPart()) : QString();
}

void click(QQuickWindow* window, QQuickItem* item, bool twice = false)
{
    probeClick(window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)), twice);
}

QQuickItem* tabButton(int index)
{
    auto* bar = qobject_cast<QQuickContainer*>(app->mainItem->tabBar);
    return bar ? bar->itemAt(index) : nullptr;
}

QQuickItem* controlOf(O_OButtonTextImage* button)
{
    return button ? qobject_cast<QQuickAbstractButton*>(button->background) : nullptr;
}

FolderItem* listed(Folder* folder, const QString& name)
{
    if (!folder)
        return nullptr;
    for (FolderItem* entry : folder->sections.value(0).fileItems) {
        if (entry && entry->fileName && entry->root && entry->fileName->text().startsWith(name))
            return entry;
    }
    return nullptr;
}

FolderItem* listedScript(const QString& name)
{
    FolderAir724* folder = O_OAir724::instance()->folder;
    if (!folder)
        return nullptr;
    for (FolderItem* entry : folder->sections.value(0).fileItems) {
        if (entry && entry->fileName && entry->root && entry->fileName->text().startsWith(name))
            return entry;
    }
    return nullptr;
}

// A list of files is made anew whenever its folder changes, at a time the
// file watcher chooses: the entry seen on the screen before may be gone by
// the next step, and the new list's entry comes a turn or more later. The
// double click waits for an entry in the window; should none come, the
// screen's own bound names the step.
void openWhenListed(std::function<FolderItem*()> find)
{
    FolderItem* entry = find();
    if (entry && entry->root && entry->root->window() == app->mainWindow && entry->root->isVisible()) {
        click(app->mainWindow, entry->root, true);
        return;
    }
    QTimer::singleShot(pollMs, app, [find] { openWhenListed(find); });
}

O_OTaskTableModel* firstTable()
{
    O_OPLC* plc = O_OPLC::instance();
    return plc->tableAll ? plc->tableAll->tables.value(0) : nullptr;
}

// The windows of the program a person sees now, the main window first.
QList<QQuickWindow*> shownWindows()
{
    QList<QQuickWindow*> windows{app->mainWindow};
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick != app->mainWindow && quick->isVisible())
            windows << quick;
    }
    return windows;
}

struct Screen
{
    QByteArray name;
    std::function<void()> show;  // what the user does to get there
    std::function<bool()> ready; // the screen has come
};

class LegibleWalk : public QObject
{
public:
    void add(const QByteArray& name, std::function<void()> show, std::function<bool()> ready = [] { return true; })
    {
        screens.append({name, std::move(show), std::move(ready)});
    }

    void start()
    {
        connect(&poll, &QTimer::timeout, this, &LegibleWalk::tick);
        next();
    }

private:
    void next()
    {
        if (screens.isEmpty()) {
            waitForScreenPngs();
            probeLine(LegibleDone::line(read, found, compared, toCompare));
            app->mainWindow->close();
            return;
        }
        current = screens.takeFirst();
        current.show();
        clock.start();
        poll.start(pollMs);
    }

    void tick()
    {
        if (!current.ready()) {
            if (clock.elapsed() > screenTimeoutMs) {
                poll.stop();
                sayState();
                probeLine("legible failed at " + current.name);
                app->mainWindow->close();
            }
            return;
        }
        poll.stop();
        places.clear();
        still = 0;
        settling.start();
        settle();
    }

    void settle()
    {
        const QList<QQuickWindow*> windows = shownWindows();
        bool settled = false;
        const QByteArray now = itemPlaces(windows, &settled);
        still = now == places && settled ? still + 1 : 0;
        places = now;
        if (still < stillPolls
            && (settling.elapsed() < settleMs || (!settled && settling.elapsed() < unsettledBoundMs))) {
            QTimer::singleShot(pollMs, this, [this] { settle(); });
            return;
        }
        // The grab polishes, syncs and renders the scene itself: what it
        // shows is what was read, with no frame to wait for.
        QTimer::singleShot(0, this, [this] {
            const QList<QQuickWindow*> windows = shownWindows();
            layOutNow(windows);
            // What this turn or the layout made (a list's rows) finishes in
            // the next turn: the screen is looked at again then.
            if (halfMade(windows) && settling.elapsed() < unsettledBoundMs) {
                still = 0;
                QTimer::singleShot(pollMs, this, [this] { settle(); });
                return;
            }
            readScreen();
            next();
        });
    }

    // Where the program stood when a screen did not come: the page and
    // the tab shown, and the popups open, whose exit may take a click.
    static void sayState()
    {
        auto* bar = qobject_cast<QQuickContainer*>(app->mainItem->tabBar);
        QByteArray popups;
        for (QQuickPopup* popup : app->mainWindow->findChildren<QQuickPopup*>()) {
            if (popup->isVisible())
                popups += QByteArray(" ") + popup->metaObject()->className() + (popup->isOpened() ? "" : "(closing)");
        }
        probeLine("legible state page=" + QByteArray::number(app->mainItem->stack->currentIndex) + " tab="
                  + QByteArray::number(bar ? bar->currentIndex() : -1) + " popups:" + popups);
    }

    void readScreen()
    {
        ++read;
        const QList<QQuickWindow*> windows = shownWindows();
        const QString dir = qEnvironmentVariable("KORVANE_PROBE_LEGIBLE");
        QDir().mkpath(dir);
        const QString stem = QStringLiteral("%1_%2_%3").arg(language() + pictureRendererTag() + partTag()).arg(read, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(current.name));
        probeLine("legible screen " + current.name);
        for (int i = 0; i < windows.size(); ++i) {
            QQuickWindow* window = windows.at(i);
            // The program's other windows stand over the main window; they
            // are shown later than it and stay in front.
            QList<QWindow*> above;
            if (window == app->mainWindow) {
                for (int j = 1; j < windows.size(); ++j)
                    above << windows.at(j);
            }
            int backgrounds = 0;
            int raised = 0;
            QImage drawn;
            const QList<ScreenFinding> findings = checkWindow(window, above, &backgrounds, &raised, &drawn);
            compared += backgrounds;
            toCompare += raised;
            for (const ScreenFinding& finding : findings) {
                ++found;
                probeLine("legible finding " + current.name + " " + finding.line().toUtf8());
            }
            // The message window looks the same on every screen: once is enough.
            if (window == static_cast<QQuickWindow*>(app->bottomWindow) && bottomGrabbed)
                continue;
            bottomGrabbed = bottomGrabbed || window == static_cast<QQuickWindow*>(app->bottomWindow);
            const QString name = i == 0 ? stem : stem + QLatin1Char('_')
                                                      + (window == static_cast<QQuickWindow*>(app->bottomWindow) ? QStringLiteral("messages")
                                                                                     : QString::number(i));
            // The check's own picture where it took one: drawing the window
            // again would show the same.
            saveScreenPng(drawn.isNull() ? window->grabWindow() : drawn, QDir(dir).filePath(name + QStringLiteral(".png")));
        }
    }

    QList<Screen> screens;
    Screen current;
    QTimer poll;
    QElapsedTimer clock;
    QElapsedTimer settling;
    QByteArray places;
    int still = 0;
    int read = 0;
    int found = 0;
    // Backgrounds the pixel rule compared and had to compare, over every
    // screen.
    int compared = 0;
    int toCompare = 0;
    bool bottomGrabbed = false;
};

QQuickPopup* parityPopup(O_OPLC* plc)
{
    auto* box = qobject_cast<QQuickComboBox*>(plc->pointDevicePage->parityBox);
    return box ? box->popup() : nullptr;
}

void addPlcScreens(LegibleWalk* walk)
{
    O_OPLC* plc = O_OPLC::instance();
    walk->add("plc-files", [] {}, [plc] { return listed(plc->folder, QString::fromLatin1(programName)); });
    walk->add("plc-program",
              [plc] { openWhenListed([plc] { return listed(plc->folder, QString::fromLatin1(programName)); }); },
              [plc] {
                  return plc->contentView->currentIndex == 1
                         && QtMyFile::instance()->absoluteFileName.contains(QLatin1String(programName));
              });
    // One row of each command; the attribute panel of each in turn. Each
    // new row comes after the current one and becomes current.
    auto rows = std::make_shared<QMap<QString, int>>();
    walk->add("plc-program-rows",
              [rows] {
                  O_OTaskTableModel* table = firstTable();
                  for (int kind = O_OCommandTableModel::Delay; kind < O_OCommandTableModel::End; ++kind) {
                      const QString name = O_OCommandTableModel::attributeTypeEnumToString(
                          O_OCommandTableModel::AttributeType(kind));
                      const int before = table->rowCount();
                      table->addCommandStr(name);
                      if (table->rowCount() > before && table->itemSelectionModel)
                          rows->insert(name, table->itemSelectionModel->currentIndex().row());
                  }
                  probeLine("legible rows " + QByteArray::number(table->rowCount()));
              },
              [] { return firstTable()->rowCount() > 10; });
    const int part = walkPart();
    for (int kind = O_OCommandTableModel::Delay; kind < O_OCommandTableModel::End; ++kind) {
        if ((part == 1 && kind >= secondHalfKind) || (part == 2 && kind < secondHalfKind))
            continue;
        const QString name = O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::AttributeType(kind));
        // Named by the kind, the same in both languages.
        const QByteArray screen = QMetaEnum::fromType<O_OCommandTableModel::AttributeType>().valueToKey(kind);
        walk->add("plc-attributes-" + screen, [rows, name] {
            if (!rows->contains(name)) {
                probeLine("legible no row of " + name.toLatin1());
                return;
            }
            firstTable()->selectedRow(rows->value(name));
        });
    }
    if (part == 1)
        return;
    walk->add("plc-settings-menu", [plc] {
        for (int index = 0; index < plc->switchTask->count(); ++index) {
            if (O_OPLCSwitchTask::roleOf(index, 67) == 66)
                plc->switchTask->setCurrentIndex(index);
        }
    });
    walk->add("plc-device-selection", [plc] { click(app->mainWindow, controlOf(plc->toolBar->button(O_OPLCToolBar::PLCRow, 0))); },
              [plc] { return plc->stackView->currentIndex > 0; });
    // The serial settings of a pointed port, taken up by a click; the
    // parity's list open. Nothing opens a port before a detection.
    walk->add("plc-point-serial", [plc] { click(app->mainWindow, plc->pointDevicePage->pointSerialButton); },
              [plc] { return !plc->pointDevicePage->overlay->isVisible(); });
    walk->add("plc-point-parity", [plc] { click(app->mainWindow, plc->pointDevicePage->parityBox); },
              [plc] { return parityPopup(plc) && parityPopup(plc)->isOpened(); });
}

void addDeviceScreens(LegibleWalk* walk)
{
    walk->add("devices",
              [] {
                  if (QQuickPopup* popup = parityPopup(O_OPLC::instance()))
                      popup->close();
                  click(app->mainWindow, tabButton(0));
              },
              [] { return app->mainItem->stack->currentIndex == 0 && Kv::instance()->deviceInfos.size() >= 4; });
    for (int card = 0; card < 4; ++card) {
        walk->add("device-page-" + QByteArray::number(card), [card] { Kv::instance()->showDevice(card); });
    }
    PageDevice* page = app->pageDevice;
    auto typeBox = [page]() -> QQuickComboBox* {
        return page && page->dialog ? page->dialog->findChild<QQuickComboBox*>() : nullptr;
    };
    for (int type = 0; type < 4; ++type) {
        walk->add("add-device-" + QByteArray::number(type),
                  [page, typeBox, type] {
                      page->dialog->open();
                      if (QQuickComboBox* box = typeBox())
                          box->setCurrentIndex(type);
                  },
                  [page] { return page->dialog->isOpened(); });
    }
    // The type list open over the form: it must cover the fields under it.
    walk->add("add-device-types",
              [typeBox] {
                  if (QQuickComboBox* box = typeBox())
                      box->popup()->open();
              },
              [typeBox] { return typeBox() && typeBox()->popup()->isOpened(); });
    walk->add("add-device-closed",
              [page, typeBox] {
                  if (QQuickComboBox* box = typeBox())
                      box->popup()->close();
                  page->dialog->close();
              },
              [page] { return !page->dialog->isVisible(); });
}

void addLuaScreens(LegibleWalk* walk)
{
    O_OAir724* lua = O_OAir724::instance();
    walk->add("lua-scripts", [] { click(app->mainWindow, tabButton(2)); },
              [] { return app->mainItem->stack->currentIndex == 2 && listedScript(QStringLiteral("main")); });
    walk->add("lua-editor", [] { openWhenListed([] { return listedScript(QStringLiteral("main")); }); },
              [lua] { return lua->stackViewContent->currentIndex == 1; });
    walk->add("lua-device", [lua] { click(app->mainWindow, controlOf(lua->toolBar->button(O_OAir724ToolBar::Air724, 0))); },
              [lua] { return lua->stackView->currentIndex > 0; });
}

void addWifiScreens(LegibleWalk* walk)
{
    walk->add("wifi", [] { click(app->mainWindow, tabButton(3)); },
              [] { return app->mainItem->stack->currentIndex == 3; });
}

} // namespace

bool legibleRequested()
{
    return qEnvironmentVariableIsSet("KORVANE_PROBE_LEGIBLE");
}

void prepareLegibleLanguage()
{
    if (legibleRequested() && chinese())
        installTranslator(true);
}

void prepareLegibleLinks()
{
    if (!legibleRequested())
        return;
    // The two languages run side by side, and other programs may hold the
    // module's port: the second listener failed and its card said so.
    Kv::instance()->wifiDirectAddress = QStringLiteral("127.0.0.1");
    Kv::instance()->wifiDirectPort = 0;
    // The part that starts on the device list would otherwise wait out the
    // list's delay after start-up (kept so that a user's first frame need not
    // wait for every device's document); this walk reads no first frame.
    // The other parts read the PLC tab as a user sees it before the list.
    if (walkPart() == 3)
        Application::setDeviceListDelay(0);
}

void startLegibleWalk()
{
    // The word table was made in Chinese; start-up marks the interface English.
    if (chinese())
        Tr::instance()->isTr = true;
    // Without a window manager nothing activates the window; a user's click would.
    app->mainWindow->requestActivate();
    probeLine("legible renderer " + rendererName(app->mainWindow));
    // The message window as after the program's first message.
    app->popUpMessage(1, QStringLiteral("screen check ") + language());

    // Transitions and ripples at twenty times their pace: what is read is
    // where they end, and a screen is not read while they run.
    QUnifiedTimer::instance()->setSlowModeEnabled(true);
    QUnifiedTimer::instance()->setSlowdownFactor(animationPace);
    auto* walk = new LegibleWalk;
    walk->setParent(app);
    const int part = walkPart();
    if (part != 3)
        addPlcScreens(walk);
    if (part == 0 || part == 3) {
        addDeviceScreens(walk);
        addLuaScreens(walk);
        addWifiScreens(walk);
    }
    walk->start();
}
