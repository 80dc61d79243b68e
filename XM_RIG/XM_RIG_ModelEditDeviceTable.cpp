/*
 * Builds an editor for device models, with a row of model buttons and remarks, the parameter
 * tables with their send progress, and a program of timed steps. The shared state is editDatas: an
 * edit is written into the entry of the model concerned and asks for a delayed save, while
 * selectModelType copies the current entry back into the tables. confirm() prepares writeData
 * before it emits sendParams, and the program's actions set running before sendStart, so that
 * request() can hand a listener matching values. A file that could not be read is set aside before
 * the first save replaces it.
 */
#include "XM_RIG_ModelEditDeviceTable.h"

#include "La.h"
#include "O_O.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OButtonParts.h"
#include "O_OColor.h"
#include "O_OFrame.h"
#include "O_OGroupBox.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextField.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "XM_RIG_CenterTextImage.h"
#include "XM_RIG_Device.h"
#include "XM_RIG_Table.h"
#include "XM_RIG_TableGlobal.h"
#include "XM_RIG_TimerTable.h"

#include <QJsonObject>
#include <QTimer>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickprogressbar_p.h>

#include <memory>

namespace {

// In milliseconds, so saveJsonFile() is called once a minute while jsonTimer runs.
constexpr int jsonInterval = 60000;
constexpr int spacing = 6;
constexpr int margin = 6;
constexpr int outerMargin = 10;
constexpr int labelRowHeight = 30;
// The part divides the frame's width: 300 / 1.6667 gives a label 180 wide.
constexpr double loopLabelPart = 1.6666666666666667;  // 60 % of the frame
const QString modelImage = QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/18.png");
const QString chosenImage = QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/18blue.png");

O_OGroupBox* groupBox(const QString& title)
{
    auto box = new O_OGroupBox(O_O::randomColor(), 3, La(La::Fill));
    box->title->setText(title);
    return box;
}

O_OLayout* contentColumn(O_OGroupBox* box)
{
    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    column->spacing = spacing;
    O_OUi::setParentAnchorsMargins(column, box->content, margin);
    return column;
}

O_OItemDelegateTextFrame* button(const QString& text)
{
    auto cell = new O_OItemDelegateTextFrame(nullptr);
    cell->text->setText(text);
    return cell;
}

// Null if the cell's background is not a button, so callers test the result before connecting.
QQuickAbstractButton* clickable(O_OItemDelegateTextFrame* cell)
{
    return qobject_cast<QQuickAbstractButton*>(cell->background);
}

// T needs a constructor that accepts a null parent, and a setText().
template<typename T>
T* label(const QString& text)
{
    auto item = new T(nullptr);
    item->setText(text);
    return item;
}

// The fill of a run/stop button's frame toggles between its colour and none.
void toggleFill(O_OFrame* frame, const QColor& colour)
{
    // Compares with this exact colour, so a frame filled with some other colour takes this one
    // instead of being cleared.
    frame->setColor(frame->color() == colour ? QColor(Qt::transparent) : colour);
}

} // namespace

// The order of the steps counts: the model data is loaded before the row that makes a button per
// entry, and the tables are built before the first selectModelType, whose handler fills them.
XM_RIG_ModelEditDeviceTable::XM_RIG_ModelEditDeviceTable(QQuickItem* parent, const QString& fileName)
    : QQuickItem(parent)
    , fileName(fileName)
{
    saveTimer.belongsTo([this] { return !edits.calledOff(); });
    initXM_RIGResources();
    jsonTimer = new QTimer(this);
    jsonTimer->setInterval(jsonInterval);
    connect(jsonTimer, &QTimer::timeout, this, &XM_RIG_ModelEditDeviceTable::saveJsonFile);
    initData();
    // Zones count from zero but channels from one, so selection[z][0] is not set here. Every zone
    // and channel starts as selected.
    for (int z = 0; z < zoneCount; ++z) {
        zoneEnabled.append(1);
        for (int c = 1; c <= channelCount; ++c)
            selection[z][c] = true;
    }

    auto outer = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    outer->spacing = outerMargin;
    O_OUi::setParentAnchorsMargins(outer, this, outerMargin);
    O_OGroupBox* models = groupBox(QStringLiteral("设备型号"));
    outer->push_back(models, La(La::Fill), La(La::Fill));
    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsMargins(column, models->content, margin);
    column->push_back(buildModelRow(), La(La::Fill), La(La::HeightPart, 8));
    auto groups = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    groups->spacing = spacing;
    column->push_back(groups, La(La::Fill), La(La::Fill));
    groups->push_back(buildParameters(), La(La::Fill), La(La::Fill));
    groups->push_back(buildProgram(), La(La::Fill), La(La::Fill));

    // Both tables are refilled from the entry of currentModel, which has to be up to date before
    // the signal is emitted.
    connect(this, &XM_RIG_ModelEditDeviceTable::selectModelType, this, [this] {
        editDataToParams();
        editDataToTimers();
    });
    // Shows the first model at once. It is emitted inside the constructor, so code that creates
    // the editor cannot be connected yet and does not receive it.
    emit selectModelType(0);
}

QQuickItem* XM_RIG_ModelEditDeviceTable::buildModelRow()
{
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = spacing;
    for (int j = 0; j < editDatas.size(); ++j) {
        auto cell = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
        auto model = new O_OButtonCenterTextImage(nullptr);
        model->text->setText(editDatas.at(j).name);
        model->image->setFillMode(QQuickImage::PreserveAspectCrop);
        // The first button starts as the chosen one, in step with the selectModelType(0) that ends
        // the constructor.
        model->image->setSource(QUrl(j == 0 ? chosenImage : modelImage));
        cell->push_back(model, La(La::Fill), La(La::Fill));
        auto remark = new O_OTextField(nullptr);
        remark->setText(editDatas.at(j).remark);
        cell->push_back(remark, La(La::Fill), La(La::Fill));
        row->push_back(cell, La(La::Fill), La(La::Fill));
        modelButtons.append(model);
        remarkFields.append(remark);
        if (QQuickAbstractButton* b = qobject_cast<QQuickAbstractButton*>(model->background)) {
            // The pressed button sets its own image first; the exclusive signal then resets the
            // other buttons, and last the model's data is shown.
            connect(b, &QQuickAbstractButton::clicked, this, [this, row, model, j] {
                model->image->setSource(QUrl(chosenImage));
                emit row->exclusive(model, 1);
                chooseModel(j);
            });
        }
        // textEdited comes from the user's typing and not from setText(), so filling the field
        // does not ask for a save. The remark is stored under j, not currentModel, because each
        // field belongs to its own model whichever one is selected.
        connect(remark, &QQuickTextInput::textEdited, this, [this, remark, j] {
            editDatas[j].remark = remark->text();
            startSave();
        });
    }
    connect(row, &O_OLayout::exclusive, this, [this](QObject* chosen, int) {
        for (O_OButtonCenterTextImage* model : qAsConst(modelButtons)) {
            if (model != chosen)
                model->image->setSource(QUrl(modelImage));
        }
    });
    return row;
}

QQuickItem* XM_RIG_ModelEditDeviceTable::buildParameters()
{
    O_OGroupBox* box = groupBox(QStringLiteral("设备参数"));
    O_OLayout* column = contentColumn(box);

    tableGlobal = new XM_RIG_TableGlobal(nullptr);
    const double n = XM_RIG_TableGlobal::texts.size();
    // n is a double, so the division keeps its fraction: 5 texts would give 20 * 8 / 30 = 5.33 and
    // 15 texts 30 * 8 / 90 = 2.67. The value shrinks as texts are added, and texts must not be
    // empty because n is also the divisor.
    column->push_back(tableGlobal, La(La::Fill), La(La::HeightPart, (15 + n) * 8 / (6 * n)));
    // currentModel is looked up when the edit arrives, so the value goes to the model then
    // selected. An index outside the stored list is dropped without asking for a save.
    connect(tableGlobal, &XM_RIG_TableGlobal::textEdit, this, [this](int index, int data) {
        QList<qint32>& globals = editDatas[currentModel].globals;
        if (index < 0 || index >= globals.size())
            return;
        globals[index] = data;
        startSave();
    });

    table = new XM_RIG_Table(1, nullptr);
    column->push_back(table, La(La::Fill), La(La::Fill));
    connect(table, &XM_RIG_Table::textEdit, this, [this](int index, int data) {
        QList<qint32>& params = editDatas[currentModel].params;
        if (index < 0 || index >= params.size())
            return;
        params[index] = data;
        startSave();
    });

    auto buttons = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    buttons->spacing = spacing;
    backButton = button(QStringLiteral("返回"));
    okButton = button(QStringLiteral("确认"));
    buttons->push_back(backButton, La(La::WidthPart, 3), La(La::Fill));
    buttons->push_back(new QQuickItem(nullptr), La(La::Fill), La(La::Fill));
    buttons->push_back(okButton, La(La::WidthPart, 3), La(La::Fill));
    column->push_back(buttons, La(La::Fill), La(La::HeightPart, 8));
    if (QQuickAbstractButton* b = clickable(backButton))
        connect(b, &QQuickAbstractButton::clicked, this, &XM_RIG_ModelEditDeviceTable::closing);
    if (QQuickAbstractButton* b = clickable(okButton))
        connect(b, &QQuickAbstractButton::clicked, this, &XM_RIG_ModelEditDeviceTable::confirm);

    auto progress = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    progress->push_back(label<O_OTextLeftAuto>(QStringLiteral("发送进度:")), La(La::WidthPart, 6), La(La::Fill));
    percentText = label<O_OTextLeftAuto>(progressText(0));
    progress->push_back(percentText, La(La::WidthPart, 8), La(La::Fill));
    QQuickProgressBar* bar = O_OButtonParts::sendProgressBar();
    // Without a bar the row holds just the two labels, the percentage stays at its starting text
    // and progressBar is null.
    if (bar) {
        // The label follows the bar, so whoever reports progress needs to set the bar's value and
        // nothing else.
        connect(bar, &QQuickProgressBar::valueChanged, this,
                [this, bar] { percentText->setText(progressText(bar->value())); });
        progress->push_back(bar, La(La::Fill), La(La::Fill));
    }
    progressBar = bar;
    column->push_back(progress, La(La::Fill), La(La::HeightPart, 10));
    failureText = label<O_OTextLeftAuto>(QString());
    failureText->setColor(QColor(0xB0, 0x00, 0x00));
    // A download that several zones missed is said in more than one line.
    failureText->setWrapMode(QQuickText::WrapAnywhere);
    column->push_back(failureText, La(La::Fill), La(La::HeightPart, 16));
    return box;
}

QQuickItem* XM_RIG_ModelEditDeviceTable::buildProgram()
{
    O_OGroupBox* box = groupBox(QStringLiteral("顺序执行"));
    O_OLayout* column = contentColumn(box);

    auto labels = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    loopText = label<O_OTextLeftAuto>(QStringLiteral("当前次数:1"));
    labels->push_back(loopText, La(La::WidthPart, 6), La(La::Fill));
    labels->push_back(label<O_OTextLeftAuto>(QStringLiteral("(说明：从上往下一条条执行。)")), La(La::Fill), La(La::Fill));
    column->push_back(labels, La(La::Fill), La(La::Fixed, labelRowHeight));

    timerTable = new XM_RIG_TimerTable(nullptr);
    column->push_back(timerTable, La(La::Fill), La(La::Fill));
    connect(timerTable, &XM_RIG_TimerTable::currentLoopChanged, this,
            [this] { loopText->setText(QStringLiteral("当前次数:") + QString::number(timerTable->currentLoop)); });
    // Type 1 marks the program as running and type 2 as stopped; another type leaves running as it
    // was but is still announced.
    connect(timerTable, &XM_RIG_TimerTable::action, this, [this](int type) {
        if (type == 1)
            running = 1;
        else if (type == 2)
            running = 0;
        // Emitted after running is set, because a listener that calls request() reads it there.
        emit sendStart();
    });
    // The save is asked for before the index is checked, so a change that names no valid step
    // still leads to a save but stores no step.
    connect(timerTable, &XM_RIG_TimerTable::changed, this, [this](int index) {
        startSave();
        QList<QList<qint32>>& timers = editDatas[currentModel].timers;
        if (index < 0 || index >= timers.size() || index >= timerTable->steps.size())
            return;
        const XM_RIG_TimerTable::TimerData& step = timerTable->steps.at(index);
        // Stored as a pair, type first and seconds second, the order in which editDataToTimers()
        // reads it back; a step of type 1 lasting 30 seconds becomes {1, 30}.
        timers[index] = QList<qint32>{step.type, step.seconds};
    });

    auto controls = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    controls->spacing = spacing;
    auto loopFrame = new O_OFrame(O_OColor::randomColor(), 1, nullptr);
    auto loopRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsFill(loopRow, loopFrame);
    loopRow->push_back(label<O_OTextCenterAuto>(QStringLiteral("循环次数:")), La(La::WidthPart, loopLabelPart),
                       La(La::Fill));
    loopEdit = new O_OLineEdit2(nullptr);
    loopEdit->setText(QStringLiteral("1"));
    loopRow->push_back(loopEdit, La(La::Fill), La(La::Fill));
    // toUInt() yields 0 for empty or non-numeric text, so loopCount is 0 while the field is being
    // cleared and 12 once "12" has been typed.
    connect(loopEdit, &QQuickTextInput::textEdited, this,
            [this] { timerTable->loopCount = int(loopEdit->text().toUInt()); });
    stopButton = button(QStringLiteral("停止"));
    startButton = button(QStringLiteral("启动"));
    // Both start without a fill, so that the first toggleFill() on a press shows the colour.
    for (O_OItemDelegateTextFrame* b : {stopButton, startButton})
        b->frame->setColor(Qt::transparent);
    controls->push_back(loopFrame, La(La::Fill), La(La::Fill));
    controls->push_back(stopButton, La(La::Fill), La(La::Fill));
    controls->push_back(startButton, La(La::Fill), La(La::Fill));
    column->push_back(controls, La(La::Fill), La(La::HeightPart, 8));
    if (QQuickAbstractButton* b = clickable(stopButton)) {
        connect(b, &QQuickAbstractButton::clicked, this, [this] {
            timerTable->stop();
            toggleFill(stopButton->frame, QColor(240, 128, 128));  // light coral
        });
    }
    if (QQuickAbstractButton* b = clickable(startButton)) {
        connect(b, &QQuickAbstractButton::clicked, this, [this] {
            timerTable->start();
            toggleFill(startButton->frame, QColor(144, 238, 144));  // light green
        });
    }
    return box;
}

// currentModel is set before the signal, because the handlers read the member and not the
// argument.
void XM_RIG_ModelEditDeviceTable::chooseModel(int model)
{
    currentModel = model;
    emit selectModelType(model);
}

// The table shows a clutch model's work mode as "静态" (it offers no clutch
// choice), so the download takes the stored mode: a model's clutch test must
// not reach the channels as a static one. A click on the row stores the
// chosen mode in the model first.
void XM_RIG_ModelEditDeviceTable::confirm()
{
    // The table supplies the whole record and one value is then replaced. The check below covers
    // the stored params alone, so getWriteData() has to return more than workModeIndex values.
    writeData = table->getWriteData();
    const QList<qint32>& params = editDatas.at(currentModel).params;
    if (workModeIndex < params.size())
        writeData[workModeIndex] = params.at(workModeIndex);
    // Comes last, since request() passes writeData on and must find the corrected mode in it.
    emit sendParams();
}

void XM_RIG_ModelEditDeviceTable::startSave()
{
    saveTimer.start();
}

void XM_RIG_ModelEditDeviceTable::initData()
{
    // The defaults come first because readEditFile() hands this list over to be filled in place,
    // and the model row is built from its entries.
    editDatas = XM_RIG_ModelEditFile::defaults();
    readEditFile();
}

void XM_RIG_ModelEditDeviceTable::readEditFile()
{
    QString problem;
    // A problem text that stays empty is the sign of success; any text also sets the flag that
    // makes the next save keep the old file.
    XM_RIG_ModelEditFile::readEditFile(editDatas, &problem, fileName);
    // The user's file is kept beside the defaults before they are saved.
    keepBeforeSave = !problem.isEmpty();
    // Read while the editor is built, before anyone listens: the problem
    // is said once the caller has had the chance to connect.
    if (!problem.isEmpty())
        QMetaObject::invokeMethod(this, [this, problem] { emit message(problem); }, Qt::QueuedConnection);
}

void XM_RIG_ModelEditDeviceTable::showFailures(const QStringList& lines)
{
    // An empty list joins to an empty string, which clears the earlier failures.
    if (failureText)
        failureText->setText(lines.join(QStringLiteral("  ")));
}

void XM_RIG_ModelEditDeviceTable::saveEditFile()
{
    // This save covers the edits made so far, so the pending one is called off.
    saveTimer.stop();
    QString problem;
    // If the old file cannot be set aside, nothing is written over it: the function reports the
    // problem and returns with the flag still set, so the next save tries again.
    if (keepBeforeSave) {
        const QString kept = XM_RIG_ModelEditFile::keepAside(fileName, &problem);
        if (kept.isEmpty()) {
            emit message(problem);
            // The edits that did not reach the disk are passed along in composed form, together
            // with the path and the reason.
            edits.failed(fileName, problem, XM_RIG_ModelEditFile::compose(editDatas));
            return;
        }
        // Cleared once the old file has been kept; otherwise every later save would set aside the
        // file this editor wrote itself.
        keepBeforeSave = false;
        emit message(QStringLiteral("%1无法读取,已另存为%2").arg(fileName, kept));
    }
    if (XM_RIG_ModelEditFile::saveEditFile(editDatas, &problem, fileName)) {
        edits.written(fileName);
        return;
    }
    emit message(problem);
    edits.failed(fileName, problem, XM_RIG_ModelEditFile::compose(editDatas));
}

// The stored params form one flat list, the 32-bit values first and the 16-bit ones after them.
// With 4 wide values, params[5] lands in uint16Values[1].
void XM_RIG_ModelEditDeviceTable::editDataToParams()
{
    const EditData& model = editDatas.at(currentModel);
    tableGlobal->setData(model.globals);
    // The record is freed when the function returns, so the table must take what it needs from it
    // during setData().
    std::unique_ptr<XM_RIG_Device::AllSender> record(XM_RIG_Device::newAllSender());
    const int wide = record->uint32Values.size();
    // Bounded by both sizes: a short params list leaves the remaining values as newAllSender()
    // made them.
    for (int i = 0; i < wide && i < model.params.size(); ++i)
        record->uint32Values[i] = uint(model.params.at(i));
    // The cast keeps the low 16 bits, so 65537 would become 1 and -1 would become 65535.
    for (int i = 0; i < record->uint16Values.size() && wide + i < model.params.size(); ++i)
        record->uint16Values[i] = ushort(model.params.at(wide + i));
    // Changes just the temporary record; the model keeps its 2, which confirm() puts back into the
    // download. value(0) gives 0 for an empty list, so the assignment is reached only if the
    // element exists.
    if (record->uint16Values.value(0) == 2)
        record->uint16Values[0] = 0;
    table->setData(record.get(), true, -1);
    table->setData(record.get(), false, -1);
}

void XM_RIG_ModelEditDeviceTable::editDataToTimers()
{
    const QList<QList<qint32>>& timers = editDatas.at(currentModel).timers;
    // If the counts differ, nothing is copied and the table keeps the steps it had.
    if (timers.size() != timerTable->steps.size())
        return;
    // value() gives 0 for a missing entry, so a step stored without its seconds becomes one of 0
    // seconds.
    for (int i = 0; i < timers.size(); ++i)
        timerTable->steps[i] = XM_RIG_TimerTable::TimerData{timers.at(i).value(0), timers.at(i).value(1)};
    // The steps were written straight into the table's list, so it has to be told to show them.
    timerTable->refresh();
}

void XM_RIG_ModelEditDeviceTable::jsonToParams()
{
    // A missing key or a value of another kind gives an empty array, and the table then receives
    // the record as newAllSender() made it.
    const QJsonArray values = json.at(currentModel).toObject().value(QStringLiteral("模式")).toArray();
    std::unique_ptr<XM_RIG_Device::AllSender> record(XM_RIG_Device::newAllSender());
    const int wide = record->uint32Values.size();
    // Read as double because toInt() returns 0 for a number beyond the int range: 3000000000 fits
    // a 32-bit unsigned value but would be lost that way.
    for (int i = 0; i < wide && i < values.size(); ++i)
        record->uint32Values[i] = uint(values.at(i).toDouble());
    for (int i = 0; i < record->uint16Values.size() && wide + i < values.size(); ++i)
        record->uint16Values[i] = ushort(values.at(wide + i).toInt());
    table->setData(record.get(), true, -1);
    table->setData(record.get(), false, -1);
}

void XM_RIG_ModelEditDeviceTable::jsonToTimers()
{
    const QJsonArray steps = json.at(currentModel).toObject().value(QStringLiteral("定时")).toArray();
    // Copies as many steps as both sides have, where editDataToTimers() insists on equal counts;
    // further rows of the table keep their steps. A missing element reads as 0.
    for (int i = 0; i < steps.size() && i < timerTable->steps.size(); ++i) {
        const QJsonArray step = steps.at(i).toArray();
        timerTable->steps[i] = XM_RIG_TimerTable::TimerData{step.at(0).toInt(), step.at(1).toInt()};
    }
    timerTable->refresh();
}

XM_RIG_ModelEditDeviceTable::Request XM_RIG_ModelEditDeviceTable::request() const
{
    // value() copies the current model's entry, or gives a default one if the index is out of
    // range, so later edits do not reach a request already handed out.
    return Request{running, zoneEnabled, selection, writeData, editDatas.value(currentModel), {}};
}

// Used for the starting text and for each change of the bar, so both have the same form.
QString XM_RIG_ModelEditDeviceTable::progressText(double value)
{
    return O_OButtonParts::sendPercent(value);
}
