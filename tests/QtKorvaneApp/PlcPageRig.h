#pragma once
// The PLC page as the program builds it, in an offscreen window: the
// application object (message window, centre dialog, file dialogs), the page
// controller with its tool bar, the program document and the serial-port
// creator in worker thread 0. One per test executable; its lines of the
// message window are collected for the tests to read.

#include "PortListerReset.h"
#include "Application.h"
#include "EventWait.h"
#include "Folder.h"
#include "MosquittoBroker.h"
#include "O_OLayout.h"
#include "O_OKvMqttClient2.h"
#include "O_OLineEdit.h"
#include "O_OMqttCloud.h"
#include "PagePointDevice.h"
#include "O_OButtonTextImage.h"
#include "O_OCenterWindow.h"
#include "O_ODevicePLCPlus.h"
#include "O_ODialog.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTaskTableModel.h"
#include "O_OTcpThreadCall.h"
#include "O_OTextCenterAuto.h"
#include "O_OThread.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadSpy.h"
#include "Tr.h"

#include <QFile>
#include <QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcheckbox_p.h>
#include <QTest>
#include <QMutex>

#include <functional>

template<typename Fn>
auto inWorker(Fn fn)
{
    return O_OTcpThreadCall::call(O_OThread::thread(0), fn);
}

// The controller's own 250 ms before each image, and the 50 ms a chunk
// waits for an answer that never comes, are its business, not the page
// tests': the waits are shortened. The link is one ordered connection:
// the next chunk may follow at once.
inline void shortenImageWait(O_ODevicePLCPlus* driver)
{
    inWorker([driver] {
        O_ODevicePLCPlus::Intervals waits = driver->intervals();
        waits.downloadDelay = 2;
        waits.downloadCurrentDelay = 2;
        waits.chunkTimeout = 1;
        waits.chunkDelay = 0;
        driver->setIntervals(waits);
    });
}

// The monitor polls the controller every 481 ms; the page tests wait for
// what each poll brings, not for the period, so it is shortened. Set before
// the monitor opens: the poll keeps the period it started with.
inline void shortenMonitorPoll(O_ODevicePLCPlus* driver)
{
    inWorker([driver] {
        O_ODevicePLCPlus::Intervals waits = driver->intervals();
        waits.monitorLoop = 40;
        driver->setIntervals(waits);
    });
}

// A broker on loopback for the cloud client, which is pointed at it and
// connected. The reason in `why` when a step failed.
inline bool startCloud(TestSupport::MosquittoBroker& broker, QString* why)
{
    if (!broker.start()) {
        *why = broker.errorString();
        return false;
    }
    O_OMqttCloud::setBroker(broker.host(), broker.port());
    O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
    if (!TestSupport::waitFor([client] { return inWorker([client] { return client->state() == QMqttClient::Connected; }); },
                         10000)) {
        *why = QStringLiteral("the cloud client did not connect to the broker");
        return false;
    }
    return true;
}

class PlcPageRig
{
public:
    PlcPageRig()
    {
        myQmlRegisterType();
        installTranslator(false);
        QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
        // The creator works in worker thread 0, as start-up sets it there;
        // the ports it lists are the tests' pseudo-terminals.
        O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
        creator->setPortLister([this] { return listedPorts(); });
        creator->moveToThread(O_OThread::i(0));
        inWorker([creator] { creator->init(); });
        new Application(nullptr);
        page = O_OPLC::instance();
        bar = page->toolBar;
        document = page->plcDevice;
        QObject::connect(app, &Application::popUpMsgBottom, &collector, [this](const QString& l) { messages << l; });
        QObject::connect(app, &Application::addMsgBottom, &collector, [this](const QString& l) { messages << l; });
        QObject::connect(document, &O_OPLCDevice::message, app, &Application::popUpMessage);

        window = new QQuickWindow;
        // Wide enough that every button of the work face is in view.
        window->resize(1900, 800);
        page->rootItem->setParentItem(window->contentItem());
        page->rootItem->setSize(window->size());
        window->show();
    }

    ~PlcPageRig()
    {
        // The creator's port scan goes on in worker thread 0 until the
        // thread stops, after this rig: it must no longer call into it.
        TestSupport::forgetPortLister();
        delete window;
    }

    void setPorts(const QStringList& names)
    {
        QMutexLocker lock(&portMutex);
        ports = names;
    }

    QList<O_OSerialPortCreator::PortEntry> listedPorts()
    {
        QMutexLocker lock(&portMutex);
        QList<O_OSerialPortCreator::PortEntry> entries;
        for (const QString& name : qAsConst(ports))
            entries.append({name, QStringLiteral("pseudo-terminal")});
        return entries;
    }

    // ---- buttons
    QQuickAbstractButton* control(O_OPLCToolBar::Row row, int index) const
    {
        O_OButtonTextImage* b = bar->button(row, index);
        return b ? qobject_cast<QQuickAbstractButton*>(b->background) : nullptr;
    }
    bool click(O_OPLCToolBar::Row row, int index)
    {
        QQuickAbstractButton* c = control(row, index);
        if (!c || !c->isEnabled())
            return false;
        emit c->clicked();
        return true;
    }
    // Detect Connection until `answered` holds. On a starved machine the
    // controller's reply can come after the identification request timed
    // out and is then dropped, as it should be; a user presses Detect again.
    bool detectUntil(const std::function<bool()>& answered, int tries = 4, int waitMs = 5000)
    {
        constexpr int detectButton = 1;
        for (int i = 0; i < tries; ++i) {
            if (!click(O_OPLCToolBar::PLCRow, detectButton)) {
                qWarning("Detect Connection cannot be pressed (try %d)", i + 1);
                return false;
            }
            if (TestSupport::waitFor(answered, waitMs))
                return true;
            qWarning("no answer to Detect Connection (try %d); messages: %s", i + 1,
                     qPrintable(messages.join(QLatin1String(" | "))));
        }
        return false;
    }
    bool press(O_OPLCToolBar::Row row, int index)
    {
        QQuickAbstractButton* c = control(row, index);
        if (!c || !c->isEnabled())
            return false;
        emit c->pressed();
        return true;
    }
    QString text(O_OPLCToolBar::Row row, int index) const
    {
        O_OButtonTextImage* b = bar->button(row, index);
        return b ? b->text->text() : QStringLiteral("<no button>");
    }
    QColor tint(O_OPLCToolBar::Row row, int index) const
    {
        O_OButtonTextImage* b = bar->button(row, index);
        return b ? b->image->color() : QColor(1, 2, 3);
    }
    QString image(O_OPLCToolBar::Row row, int index) const
    {
        O_OButtonTextImage* b = bar->button(row, index);
        return b ? b->image->source().toString().section(QLatin1Char('/'), -1) : QString();
    }

    // ---- the program file
    // Writes a program of that numbering into the documents folder and opens
    // it as the file list does; the tool bar turns to its work face.
    bool openProgram(const QString& name, int taskType)
    {
        QtMyFile* files = QtMyFile::instance();
        if (!QFile::exists(files->genericSaveDir + QLatin1Char('/') + name + QStringLiteral(".txt"))
            && !files->fileAdd(name, taskType))
            return false;
        TestSupport::ThreadSpy opened(document, &O_OPLCDevice::opened);
        files->set_selectFileName(name);
        if (!page->folder)
            return false;
        page->folder->openFile(name);
        if (!TestSupport::waitFor([&opened] { return opened.count() > 0; }, 10000)) {
            qWarning("%s was not opened", qPrintable(name));
            return false;
        }
        const int numbering = inWorker([this] { return document->taskType; });
        if (numbering != taskType)
            qWarning("%s opened with %d tasks, not %d", qPrintable(name), numbering, taskType);
        return numbering == taskType;
    }

    // ---- the device selection page: the given serial port, as the user
    // types it and ticks "point"; true once the document has both.
    bool choosePointPort(const QString& path)
    {
        PagePointDevice* choice = page->pointDevicePage;
        auto* point = choice ? qobject_cast<QQuickAbstractButton*>(choice->pointSerialButton) : nullptr;
        if (!point || !choice->portInput)
            return false;
        choice->portInput->setText(path);
        point->setChecked(true);
        return TestSupport::waitFor([this, path] {
            return inWorker([this, path] {
                return document->serialPortPlcType == 0 && document->serialSettings.value(0) == path;
            });
        }, 3000);
    }

    // ---- the centre dialog
    O_ODialog* dialog() const { return app->centerDialog; }
    bool answer(const QString& button, bool tick = false)
    {
        O_OCenterWindow* box = dialog()->centerWindow;
        if (!dialog()->isVisible())
            return false;
        if (box->checkBox)
            box->checkBox->setChecked(tick);
        for (QQuickButton* b : qAsConst(box->buttons)) {
            if (b->text() == button) {
                emit b->clicked();
                return true;
            }
        }
        return false;
    }

    // ---- messages
    bool hasMessage(const QString& text, int from = 0) const
    {
        for (int i = from; i < messages.size(); ++i) {
            if (messages.at(i).endsWith(text))
                return true;
        }
        return false;
    }
    bool waitMessage(const QString& text, int from = 0, int ms = 3000)
    {
        return TestSupport::waitFor([&] { return hasMessage(text, from); }, ms);
    }

    O_ODevicePLCPlus* current() { return inWorker([this] { return document->devicePLCPlus; }); }

    TempDocuments home;
    O_OPLC* page = nullptr;
    O_OPLCToolBar* bar = nullptr;
    O_OPLCDevice* document = nullptr;
    QQuickWindow* window = nullptr;
    QObject collector;
    QStringList messages;

private:
    QMutex portMutex;
    QStringList ports;
};
