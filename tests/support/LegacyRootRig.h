#pragma once
// The older main window (--app legacy) started as the program starts it, in a
// home of its own, with the parts of it its tests reach. A test class derives
// from it beside QObject, fills the store if it needs to, then starts it.

#include "ItemFind.h"
#include "MainWindow.h"
#include "MonitorCellClick.h"
#include "O_ODataAdmin.h"
#include "O_OFileTask.h"
#include "O_OMySql2.h"
#include "O_OTaskImageCodec.h"
#include "ProgressWait.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "TempDocuments.h"
#include "Ui.h"

#include <QColor>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QStringList>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>

#include <functional>
#include <memory>
#include <type_traits>

class LegacyRootRig
{
protected:
    TempDocuments home;
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
    O_ODataAdmin* admin = nullptr;
    O_OFileTask* files = nullptr;
    MainWindow* tabs = nullptr;
    QObject* plcStack = nullptr;
    QObject* plcPage = nullptr;
    // The PLC tab's stack was still hidden when the window first showed.
    bool plcStackShownLate = false;

    // The user folder and the settings store in the home; before the store
    // is filled and the root started.
    QString prepareHome()
    {
        if (!home.isValid())
            return home.errorString();
        myQmlRegisterType();
        QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
        O_OMySql2::instance()->init();
        return QString();
    }

    // Starts the root and waits for its PLC page; empty, or what failed.
    QString startLegacyRoot()
    {
        const AppRoot* root = findAppRoot(QStringLiteral("legacy"));
        if (!root)
            return QStringLiteral("no legacy root");
        made.reset(root->start({}));
        window = qobject_cast<QQuickWindow*>(made.get());
        if (!window || !QTest::qWaitForWindowExposed(window))
            return QStringLiteral("the window never showed");
        admin = O_ODataAdmin::dataAdmin;
        files = qobject_cast<O_OFileTask*>(
            Ui::instance()->engine->rootContext()->contextProperty(QStringLiteral("o_oFileTask")).value<QObject*>());
        QObject* mainPage = find(QStringLiteral("mainPage"));
        tabs = mainPage ? mainPage->property("t_t").value<MainWindow*>() : nullptr;
        plcStack = find(QStringLiteral("plcStackView"));
        if (!admin || !files || !tabs || !plcStack)
            return QStringLiteral("the data object, file list, tabs or PLC stack is missing");
        plcStackShownLate = !plcStack->property("visible").toBool();
        if (!QTest::qWaitFor([this] { return plcStack->property("visible").toBool(); }, 15000))
            return QStringLiteral("the PLC stack never showed");
        plcPage = find(QStringLiteral("pageProgramPLC"), plcStack);
        if (!plcPage)
            return QStringLiteral("no PLC page");
        if (!QTest::qWaitFor([this] { return admin->taskType == 67; }, 15000))
            return QStringLiteral("the data object never took its 67 tasks");
        return QString();
    }

    QObject* find(const QString& name, QObject* under = nullptr)
    {
        return TestSupport::findNamed(under ? under : made.get(), name);
    }
    QQuickItem* item(const QString& name, QObject* under = nullptr)
    {
        return qobject_cast<QQuickItem*>(find(name, under));
    }
    // A click at the target's centre once it rests inside the window: a tab
    // or page still sliding in holds its controls outside it. False for a
    // target that is not there, hidden or disabled.
    bool click(QQuickItem* target, int delay = -1)
    {
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        const auto centreOf = [target] {
            return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        };
        QPointF last(-1, -1);
        if (!QTest::qWaitFor([&] {
                const QPointF now = centreOf();
                const bool resting = now == last && window->contentItem()->contains(now);
                last = now;
                return resting;
            }, 15000))
            return false;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf().toPoint(), delay);
        return true;
    }
    // One click once the target is there, shown and enabled. Not a retried
    // click(): retried, an expression is evaluated again when it passes, and
    // the second click lands on what the first one opened.
    bool clickWhenReady(const std::function<QQuickItem*()>& target, int timeout = 5000)
    {
        const bool ready = QTest::qWaitFor([&target] {
            QQuickItem* now = target();
            return now && now->isVisible() && now->isEnabled();
        }, timeout);
        return ready && click(target());
    }
    // The root's message box, while it shows.
    QString shownMessage()
    {
        QObject* dialog = find(QStringLiteral("rootMessageDialog"));
        return dialog && dialog->property("visible").toBool() ? dialog->property("text").toString() : QString();
    }
    // Closes the root's message box; false when it stays. Its closing fade
    // still covers the window with the modal shade until it is hidden.
    bool closeMessage()
    {
        QObject* dialog = find(QStringLiteral("rootMessageDialog"));
        if (!dialog)
            return false;
        QMetaObject::invokeMethod(dialog, "close");
        return QTest::qWaitFor([dialog] { return !dialog->property("visible").toBool(); });
    }
    QObject* devicePage() { return find(QStringLiteral("pageDevice")); }
    // The data object's messages beside the device centre.
    QString messages()
    {
        QObject* view = find(QStringLiteral("messages"));
        auto* area = view ? view->findChild<QQuickTextArea*>() : nullptr;
        return area ? area->text() : QString();
    }
    // The first row of a task image the window downloaded, as the older
    // numbering reads it back; empty, with `why` said, when it does not.
    static QString firstDownloadedRow(const QByteArray& image, int task, QString* why)
    {
        O_OTaskImageContext context;
        context.numbering = 67;
        context.task = task;
        context.olderBase = true;
        const O_OTaskImageCodec::Decoded decoded =
            O_OTaskImageCodec::decode(QString::fromLatin1(image.toHex().toUpper()), context);
        if (!decoded.checkCodeOk || decoded.rows.isEmpty()) {
            *why = decoded.checkCodeOk ? decoded.messages.join(QLatin1Char('\n')) : QStringLiteral("check code");
            return QString();
        }
        return decoded.rows.first().simplified();
    }

    // The PLC tab with the controller's operations in the header.
    void showOperations()
    {
        tabs->swipeView->setCurrentIndex(1);
        find(QStringLiteral("plcStackLayout"), plcPage)->setProperty("currentIndex", 1);
    }

    // Points the device listed under `name` from the PLC page, as the user
    // does: Point Device, the entry picked, back to the page. Empty, or the
    // step that failed.
    QString pointFromThePage(const QString& name)
    {
        showOperations();
        if (!click(item(QStringLiteral("Point Device"), find(QStringLiteral("controllerList"), plcPage))))
            return QStringLiteral("Point Device cannot be pressed");
        if (!settles(plcStack, 2))
            return QStringLiteral("the Point Device page never settled");
        QObject* view = find(QStringLiteral("pagePointDevice"), plcStack);
        QQuickItem* entry = nullptr;
        if (!view || !QTest::qWaitFor([&] { return (entry = item(QStringLiteral("point0"), view)) != nullptr; }))
            return QStringLiteral("the Point Device page lists nothing");
        if (entry->property("imei").toString() != name)
            return QStringLiteral("the Point Device page lists ") + entry->property("imei").toString();
        if (!click(entry) || !admin->containsDevice(name))
            return QStringLiteral("a click on the entry does not point ") + name;
        popTo(plcStack);
        if (!settles(plcStack, 1))
            return QStringLiteral("the PLC page never came back");
        return QString();
    }

    // The device centre's entry 0, once it shows online, opens the control
    // monitor on its link; the monitor page, or null.
    QObject* openMonitorFromTheEntry()
    {
        tabs->swipeView->setCurrentIndex(0);
        QObject* stack = find(QStringLiteral("deviceStackView"));
        QQuickItem* entry = nullptr;
        if (!QTest::qWaitFor([&] {
                entry = item(QStringLiteral("entry0"), find(QStringLiteral("pageDevice")));
                return entry && entry->property("online").toBool();
            }))
            return nullptr;
        if (!click(entry) || !settles(stack, 2))
            return nullptr;
        return find(QStringLiteral("pageControlMonitor"), stack);
    }
    // The colours of a monitor cell whose point is on or off.
    static QColor cellOn() { return QColor(0x23, 0xd1, 0x17); }
    static QColor cellOff() { return QColor(0xf1, 0x45, 0x45); }
    // A cell's colour on the open monitor; invalid when there is no such cell.
    static QColor cellColour(QObject* monitor, const QString& cell)
    {
        QObject* found = TestSupport::findNamed(monitor, cell);
        return found ? found->property("color").value<QColor>() : QColor();
    }
    // A click on output `output` of the open monitor switches the
    // controller's coil on, a second one off, and the cell shows each state
    // the controller took. `coil(output)` reads the controller's coil and
    // `frames()` counts the frames it took: each wait goes on while they
    // come. Empty, or the step that failed.
    template<typename Coil, typename Frames>
    QString switchOutputOnAndOff(QObject* monitor, int output, Coil coil, Frames frames)
    {
        constexpr int idleMs = 6000;
        const QString cell = QStringLiteral("output%1").arg(output);
        const auto shows = [&](bool on) {
            return TestSupport::waitProgressing([&] { return cellColour(monitor, cell) == (on ? cellOn() : cellOff()); },
                                                frames, idleMs);
        };
        if (!shows(false))
            return cell + QStringLiteral(" does not start off");
        for (const bool on : {true, false}) {
            if (!TestSupport::clickMonitorCell(window, monitor, cell))
                return cell + QStringLiteral(" cannot be clicked");
            if (!TestSupport::waitProgressing([&] { return coil(output) == on; }, frames, idleMs))
                return QStringLiteral("the controller's coil %1 never became %2").arg(output).arg(on);
            if (!shows(on))
                return QStringLiteral("%1 does not show the coil %2").arg(cell, on ? QStringLiteral("on")
                                                                                : QStringLiteral("off"));
        }
        return QString();
    }
    // The monitor opened from entry 0 on a controller whose Y05 is on (Yk
    // in bit k of `outputRegister`, set here and cleared after): the first
    // requests the controller takes are the reads of the outputs, Y00-Y15
    // then Y16-Y31, and Y05 shows on with no change of tab. Empty, or what
    // failed. `shown` runs while the monitor shows Y05 on.
    template<typename Controller>
    QString openingTabReadAtOnce(Controller& controller, int outputRegister,
                                 const std::function<void()>& shown = {})
    {
        controller.setHoldingRegister(outputRegister, quint16(1 << 5));
        const auto restore = qScopeGuard([&] { controller.setHoldingRegister(outputRegister, 0); });
        const int before = controller.frames().size();
        QObject* monitor = openMonitorFromTheEntry();
        if (!monitor)
            return QStringLiteral("the monitor never opened");
        const auto reads = [&controller, before] {
            QStringList heads;
            for (int i = before; i < controller.frames().size(); ++i) {
                const auto& frame = controller.frames().at(i);
                if (frame.kind == std::decay_t<decltype(frame.kind)>::Modbus)
                    heads << QString::fromLatin1(frame.bytes.left(6).toHex(' ')).toUpper();
            }
            return heads;
        };
        const QStringList outputs{QStringLiteral("01 03 00 00 00 01"), QStringLiteral("01 03 00 10 00 01")};
        const QString output4 = QStringLiteral("output4");
        const QString output5 = QStringLiteral("output5");
        QString failure;
        if (!TestSupport::waitFor([&] { return reads().size() >= 2; }) || reads().mid(0, 2) != outputs)
            failure = QStringLiteral("the first requests after opening were not the outputs' reads: ")
                      + reads().join(QStringLiteral(", "));
        else if (!TestSupport::waitFor([&] { return cellColour(monitor, output5) == cellOn(); }))
            failure = QStringLiteral("Y05 on in the controller, shown ") + cellColour(monitor, output5).name();
        else if (cellColour(monitor, output4) != cellOff())
            failure = QStringLiteral("Y04 off in the controller, shown ") + cellColour(monitor, output4).name();
        else if (shown)
            shown();
        // Closed whatever was found, so the cases after it open their own.
        if (!closeMonitor() && failure.isEmpty())
            failure = QStringLiteral("the monitor never closed");
        return failure;
    }
    // Back to the device list, as the monitor's return does.
    bool closeMonitor()
    {
        QObject* stack = find(QStringLiteral("deviceStackView"));
        popTo(stack);
        admin->senderClear(-1);
        return settles(stack, 1);
    }

    static void popTo(QObject* stack)
    {
        QQmlExpression(qmlContext(stack), stack, QStringLiteral("pop()")).evaluate();
    }
    // The stack holds `depth` pages and no transition runs.
    static bool settles(QObject* stack, int depth)
    {
        return stack && QTest::qWaitFor([stack, depth] {
                   return stack->property("depth").toInt() == depth && !stack->property("busy").toBool();
               }, 15000);
    }
};
