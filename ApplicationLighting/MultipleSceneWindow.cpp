#include "MultipleSceneWindow.h"

#include "ElectricBoxText.h"
#include "La.h"
#include "Lamp.h"
#include "LightingItems.h"
#include "MultipleChoice.h"
#include "MultipleScene.h"
#include "MultipleSceneItem.h"
#include "O_O.h"
#include "O_OBoundedFile.h"
#include "O_OEndDeadline.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OExclusiveName.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_OListViewOld.h"
#include "O_OQTableModel.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "O_OFileWriter.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtQml>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {

constexpr int editQuietMs = 10 * 1000;
constexpr int saveQuietMs = 3 * 60 * 1000;
// Where a file that could not be read is kept before it is written anew.
const QString damagedSuffix = QStringLiteral(".damaged");

QString memberMask(const QList<Lamp*>& lamps)
{
    ulong mask = 0;
    for (int i = 0; i < lamps.size() && i < MultipleScene::lampsPerRow; ++i) {
        if (lamps.at(i)->status)
            mask |= 1UL << i;
    }
    return O_O::LongtoHex(mask);
}

// Empty on success; the old file stays whole on failure, and `edits` owes
// the table to it. With `keepOld`, a file that could not be read is first
// kept aside as `*kept`.
QString writeFile(const QList<MultipleSceneWindow::MultipleSceneData>& table, bool keepOld, QString* kept,
                  O_OUnsavedEdits::Texts* edits)
{
    // Composed first: a write that fails keeps the whole table for the
    // recovery copy at the end of the program.
    QBuffer composed;
    composed.open(QIODevice::WriteOnly);
    QString refused;
    if (!MultipleSceneWindow::writeTable(&composed, table, &refused))
        return refused.isEmpty() ? composed.errorString() : refused;
    const QString& fileName = MultipleSceneWindow::fileName;
    if (keepOld && QFileInfo::exists(fileName)) {
        const QString aside =
                fileName + damagedSuffix + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-hhmmss"));
        *kept = O_OBoundedFile::keepAside(fileName, O_OExclusiveName::numbered(aside));
        if (kept->isEmpty()) {
            // The table is not written over a file nobody could read, but it
            // is not lost either: the end keeps it in a recovery copy.
            const QString error = QCoreApplication::translate("MultipleSceneWindow",
                                                              "cannot keep the unreadable file as %1",
                                                              "无法将读不了的文件另存为%1")
                                      .arg(aside);
            kept->clear();
            edits->failed(fileName, error, composed.data());
            return error;
        }
    }
    QString error;
    if (O_OFileWriter::write(fileName, composed.data(), &error))
        edits->written(fileName);
    else
        edits->failed(fileName, error, composed.data());
    return error;
}

QString timingWord(const QPair<QString, QString>& times)
{
    return O_O::LongtoHex(timeWord(times.first)) + O_O::LongtoHex(timeWord(times.second));
}

} // namespace

MultipleSceneWindow::MultipleSceneWindow(QWindow* parent)
    : QQuickWindow(parent)
{
    uiTimer.setInterval(editQuietMs);
    saveTimer.setInterval(saveQuietMs);
    // The write runs in a file task: a flush waits for it, so that neither
    // the close nor the quit cuts it off.
    saveTimer.setSave([this] {
        save(false);
        waitForFileTasks();
    });
    saveTimer.belongsTo([this] { return !edits.calledOff(); });
    entries = emptyTable();
    read();
    auto* background = new QQuickRectangle;
    background->setColor(backgroundColor);
    background->setZ(-1);
    O_OUi::setParentAnchorsFill(background, contentItem());
    setTitle(groupSettingsText());
    resize(1200, 680);
    createUi();
}

// The window lives until the process ends; a file task still running then
// must not outlive it.
MultipleSceneWindow::~MultipleSceneWindow()
{
    saveTimer.flush();
    waitForFileTasks();
}

QString MultipleSceneWindow::groupSettingsText()
{
    return QCoreApplication::translate("MultipleSceneWindow", "Group settings", "分组设置");
}

void MultipleSceneWindow::createUi()
{
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    column->spacing = 2;
    O_OUi::setParentAnchorsFill(column, contentItem());
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = 6;
    column->push_back(row, La(), La());
    // The group file's failures are said here, where the groups are edited.
    messageLine = new O_OTextLeftAuto(nullptr);
    messageLine->setColor(warningColor);
    messageLine->setText(fileError);
    column->push_back(messageLine, La(), La(La::Fixed, messageRowHeight));
    fileLine = new O_OTextLeftAuto(nullptr);
    fileLine->setColor(noteColor);
    // The groups are not kept in a file that could not be read.
    fileLine->setText(readFailed ? QString() : keptInText());
    column->push_back(fileLine, La(), La(La::Fixed, messageRowHeight));
    static const bool registered =
        (qmlRegisterType<MultipleSceneItem>("MultipleSceneItem", 1, 0, "MultipleSceneItem"), true);
    Q_UNUSED(registered)
    listView = new O_OListViewOld;
    row->push_back(listView, La(La::WidthPart, 8), La());
    choice = new MultipleChoice;
    row->push_back(choice, La(La::WidthPart, 1.7857142857142858), La());
    scene = new MultipleScene;
    row->push_back(scene, La(), La());
    // The list and the map take fixed shares of the width; the gap at the end
    // is taken from the scene column alone, whose Send would otherwise lie on
    // the window's border.
    row->push_back(new QQuickItem, La(La::Fixed, windowMargin - row->spacing), La());
    listView->create(QStringLiteral("MultipleSceneItem"));
    if (listView->tableModel) {
        listView->tableModel->setColumnCount(1);
        listView->setRowCount(entryCount);
    }
    if (listView->listView)
        connect(listView->listView, SIGNAL(currentIndexChanged()), this, SLOT(switchEntry()));
    connect(scene, &MultipleScene::sendClicked, this, &MultipleSceneWindow::send);
    connect(&uiTimer, &QTimer::timeout, this, [this] {
        O_ODEBUG << "uiToDataTimer====10 * 1000";
        saveTimer.start();
        uiToData();
        uiTimer.stop();
    });
    // An edit is pending from the first change: a close within the quiet
    // time of the panel still stores it.
    const auto edited = [this] {
        uiTimer.start();
        saveTimer.start();
    };
    connect(choice, &MultipleChoice::changed, this, edited);
    connect(scene, &MultipleScene::changed, this, edited);
    dataToUi();
}

void MultipleSceneWindow::switchEntry()
{
    const int index = listView->listView->property("currentIndex").toInt();
    O_ODEBUG << "QQuickListView::currentIndexChanged====" << index;
    if (uiTimer.isActive())
        uiToData();
    currentIndex = index;
    dataToUi();
}

void MultipleSceneWindow::dataToUi()
{
    const MultipleSceneData entry =
        currentIndex >= 0 && currentIndex < entries.size() ? entries.at(currentIndex) : MultipleSceneData();
    choice->toUi(entry.selection);
    // An entry shows its own lamps and button only: whatever the previous
    // entry left on the panel would be stored into this one with the next edit.
    LampStates states;
    for (int group : {2, 3}) {
        for (int row : {1, 2})
            states[group][row] = QVector<bool>(MultipleScene::lampsPerRow, false).toList();
    }
    scene->setStatus(states);
    scene->setStatus(entry.lampStates);
    scene->toTimeUi(entry.times);
    if (entry.sceneButton >= 0)
        scene->toSceneButtonUi(entry.sceneButton);
    else
        scene->clearSceneButtons();
}

void MultipleSceneWindow::uiToData()
{
    if (!uiTimer.isActive() || currentIndex < 0 || currentIndex >= entries.size())
        return;
    MultipleSceneData& entry = entries[currentIndex];
    entry.selection = choice->toData();
    entry.lampStates = scene->toSceneData();
    entry.times = scene->toTimeData();
    entry.sceneButton = scene->toSceneButtonData();
    unsaved = true;
    uiTimer.stop();
}

void MultipleSceneWindow::save(bool)
{
    // Edits still on the panel belong to the file as well: the close would
    // otherwise drop the last ten seconds of work.
    uiToData();
    if (!unsaved)
        return;
    saveTimer.stop();
    waitForFileTasks();
    unsaved = false;
    const QList<MultipleSceneData> copy = entries;
    const bool keepOld = readFailed;
    if (O_OEndDeadline::began()) {
        // The end's write: here, where the end bounds it by its deadline
        // (a concurrent run's would hold the end's wait for it).
        QString kept;
        writeDone(writeFile(copy, keepOld, &kept, &edits), kept);
        return;
    }
    fileTask = QtConcurrent::run([this, copy, keepOld] {
        // A file that could not be read stays beside the new one.
        QString kept;
        const QString error = writeFile(copy, keepOld, &kept, &edits);
        QMetaObject::invokeMethod(this, [this, error, kept] { writeDone(error, kept); }, Qt::QueuedConnection);
    });
}

void MultipleSceneWindow::writeDone(const QString& error, const QString& kept)
{
    if (error.isEmpty()) {
        readFailed = false;
        O_ODEBUG << "scene groups written to" << fileName;
        if (fileLine)
            fileLine->setText(keptInText());
        if (!kept.isEmpty())
            showFileError(keptAsText(kept));
    } else {
        // The old file is whole; the table is written again at the next save.
        unsaved = true;
        showFileError(notSavedText(error));
    }
    emit fileTaskFinished();
}

void MultipleSceneWindow::read()
{
    waitForFileTasks();
    fileTask = QtConcurrent::run([this] {
        QList<MultipleSceneData> table;
        QString error;
        // A named pipe in the file's place would hold this task, and the
        // quit that waits for it, for good: the bounded reader refuses it.
        const bool found = QFileInfo::exists(fileName);
        if (found) {
            O_OBoundedFile::Result file = O_OBoundedFile::read(fileName);
            QBuffer bytes(&file.bytes);
            if (!file.ok())
                error = file.error;
            else if (bytes.open(QIODevice::ReadOnly))
                readTable(&bytes, &table, &error);
        }
        QMetaObject::invokeMethod(this, [this, table, error, found] { readDone(table, error, found); },
                                  Qt::QueuedConnection);
    });
}

QString MultipleSceneWindow::unreadableText(const QString& error)
{
    return QCoreApplication::translate("MultipleSceneWindow",
                                       "%1 cannot be read: the groups start empty, and the file is kept aside "
                                       "before it is written again: %2",
                                       "%1 无法读取,分组为空,原文件将另存后再写入: %2")
        .arg(fileName, error);
}

QString MultipleSceneWindow::keptAsText(const QString& kept)
{
    return QCoreApplication::translate("MultipleSceneWindow", "%1 could not be read and is kept as %2",
                                       "%1 无法读取,已另存为 %2")
        .arg(fileName, kept);
}

QString MultipleSceneWindow::notSavedText(const QString& error)
{
    return QCoreApplication::translate("MultipleSceneWindow", "%1 was not saved: %2", "%1 未能保存: %2")
        .arg(fileName, error);
}

QString MultipleSceneWindow::keptInText()
{
    return QCoreApplication::translate("MultipleSceneWindow", "Groups kept in %1", "分组保存在 %1")
        .arg(QFileInfo(fileName).absoluteFilePath());
}

void MultipleSceneWindow::readDone(const QList<MultipleSceneData>& table, const QString& error, bool found)
{
    if (!error.isEmpty()) {
        // The table stays empty; the file is copied aside before it is
        // written again.
        readFailed = true;
        showFileError(unreadableText(error));
        if (fileLine)
            fileLine->setText(QString());
    } else if (found) {
        entries = table;
        for (int i = 0; i < entries.size(); ++i) {
            const MultipleSceneData& entry = entries.at(i);
            O_ODEBUG << "读回来的数据:" << i << entry.selection;
            O_ODEBUG << "读回来的数据:" << i << entry.lampStates;
            O_ODEBUG << "读回来的数据:" << i << entry.times;
            O_ODEBUG << "读回来的数据:" << i << entry.sceneButton;
        }
        // Edits made before the file arrived stay in the entry shown.
        if (!uiTimer.isActive())
            dataToUi();
    }
    emit fileTaskFinished();
}

void MultipleSceneWindow::showFileError(const QString& text)
{
    fileError = text;
    if (!messageLine)
        return;
    messageLine->setColor(warningColor);
    messageLine->setText(text);
}

void MultipleSceneWindow::waitForFileTasks()
{
    if (O_OEndDeadline::began()) {
        // A task stuck in a stalled folder is left to the end, which goes
        // without it at its deadline.
        const QDeadlineTimer deadline = O_OEndDeadline::current();
        while (!fileTask.isFinished() && !deadline.hasExpired())
            QThread::msleep(2);
        if (!fileTask.isFinished())
            return;
    }
    fileTask.waitForFinished();
    // The task's last step is posted here: let it land now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void MultipleSceneWindow::send()
{
    O_ODEBUG << "选中的text====" << choice->selectionList.size();
    if (choice->selectionList.isEmpty()) {
        showSendState(QCoreApplication::translate("MultipleSceneWindow", "Pick the boxes to send to first",
                                                  "请先选择要发送的电箱"));
        return;
    }
    ApplicationLighting6In12Out::SceneGroupSend data;
    data.m21 = memberMask(scene->lamps.value(2).value(1));
    data.m22 = memberMask(scene->lamps.value(2).value(2));
    data.m31 = memberMask(scene->lamps.value(3).value(1));
    data.m32 = memberMask(scene->lamps.value(3).value(2));
    const Times times = scene->toTimeData();
    // Time row 4 is kept in the group but the boxes take three rows.
    for (int j = 0; j < 3 && j < times.size(); ++j)
        data.timings.append(timingWord(times.at(j)));
    const int button = scene->toSceneButtonData();
    data.scene = button < 0 ? -1 : button + 1;
    sendTotal = 0;
    sendDone = 0;
    sendFailed = 0;
    scene->setProgress(0);
    for (ElectricBoxText* label : qAsConst(choice->selectionList)) {
        ApplicationLighting6In12Out::DeviceElectricBox* device = label->device;
        if (!device || !device->master) {
            O_ODEBUG << "no device serves" << label->text->text() << ": not sent";
            continue;
        }
        ++sendTotal;
        const QString name = label->text->text();
        const QList<int> modules = label->modbusList;
        QMetaObject::invokeMethod(device->master, [device, name, modules, data] {
            ApplicationLighting6In12Out::sendSceneGroup(device, name, modules, data);
        }, Qt::QueuedConnection);
    }
    if (sendTotal == 0) {
        showSendState(QCoreApplication::translate("MultipleSceneWindow", "No gateway serves the boxes picked: nothing sent",
                                                  "所选电箱没有网关连接,未发送"));
        return;
    }
    showSendState(QCoreApplication::translate("MultipleSceneWindow", "Sending to %n box(es)…", "正在发送到%n个电箱…",
                                              sendTotal));
}

void MultipleSceneWindow::showSendState(const QString& text, bool success)
{
    if (!messageLine)
        return;
    // A file failure stays until the file is read or written again; the
    // send's words come after it, and the line stays a warning.
    messageLine->setColor(success && fileError.isEmpty() ? successColor : warningColor);
    messageLine->setText(fileError.isEmpty() ? text : fileError + QStringLiteral(" | ") + text);
}

void MultipleSceneWindow::sended(const QString& name, bool ok)
{
    bool known = false;
    for (const ElectricBoxText* label : qAsConst(choice->selectionList))
        known = known || label->text->text() == name;
    if (!known || sendTotal <= 0 || sendDone >= sendTotal)
        return;
    ++sendDone;
    if (!ok) {
        ++sendFailed;
        O_ODEBUG << "scene group not taken by" << name;
    }
    scene->setProgress(double(sendDone) / sendTotal);
    if (sendDone < sendTotal)
        return;
    if (sendFailed == 0)
        showSendState(QCoreApplication::translate("MultipleSceneWindow", "Sent to %n box(es)", "已发送到%n个电箱", sendTotal),
                      true);
    else
        showSendState(QCoreApplication::translate("MultipleSceneWindow", "%1 of %2 boxes did not take the group",
                                                  "%2个电箱中有%1个未接收分组")
                          .arg(sendFailed)
                          .arg(sendTotal));
}
