// The model editor "模式编辑": its 16 models from "editDatas.dat" (or the
// defaults), a model shown in the global, channel and timer tables, edits
// going into the chosen model and saved once after a burst, the download
// request carrying the model's stored work mode, the step programme's run
// and stop requests, and the send bar's percentage.

#include "KTry.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLineEdit2.h"
#include "O_OTextField.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OFrame.h"
#include "O_ORadioButton.h"
#include "RigTestSupport.h"
#include "TimerRestart.h"
#include "XM_RIG_ChoiceRow.h"
#include "XM_RIG_ModelEditDeviceTable.h"
#include "XM_RIG_Table.h"
#include "XM_RIG_TableGlobal.h"
#include "XM_RIG_TimerTable.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickprogressbar_p.h>
#include <QTest>

#include <memory>

namespace {

using Editor = XM_RIG_ModelEditDeviceTable;
using File = XM_RIG_ModelEditFile;
// The name is relative, so it resolves against the process's current directory. Every test starts
// with a new WorkingFolder from init(), and the editors and the File helpers below all meet at
// this one name.
const QString fileName = QStringLiteral("editDatas.dat");

// Emits the background button's signal directly, so no window, mouse position or exposed scene is
// needed. The cast gives null if the background is not a QQuickAbstractButton, and the emit would
// then crash rather than fail a check.
void click(O_OItemDelegateTextFrame* cell)
{
    emit qobject_cast<QQuickAbstractButton*>(cell->background)->clicked();
}

void click(O_OButtonCenterTextImage* model)
{
    emit qobject_cast<QQuickAbstractButton*>(model->background)->clicked();
}

// Takes the text after the last slash, so the checks depend on the picture's name and not on the
// resource folder it lies in.
QString imageOf(const O_OButtonCenterTextImage* model)
{
    return model->image->source().toString().section(QLatin1Char('/'), -1);
}

// Model 2 a clutch model with values in every table.
QList<File::EditData> fixtureModels()
{
    // Starting from the defaults keeps the other 15 models valid, so a test can switch from model
    // 2 to model 0 and see zeros there.
    QList<File::EditData> models = File::defaults();
    File::EditData& m = models[2];
    m.remark = QStringLiteral("离合器B");
    // The position in the list is the row of the global table: entry 0 is the 65535 that checks
    // that row's second choice, entry 2 the 2000 read back from an edit field.
    m.globals = {65535, 150, 2000, 3000, 1, 0, 1};
    // Every parameter gets a value of its own, so one landing in the wrong row is noticed.
    // StaticLimit, for example, is expected back as 104, which is 100 + 4.
    for (int i = 0; i < File::paramCount; ++i)
        m.params[i] = 100 + i;
    // In milliseconds: 86400000 for one day, 7200000 for two hours, 180000 for three minutes and
    // 4000 for four seconds add up to 93784000.
    m.params[XM_RIG_Table::AgingTime] = 93784000;  // "01/02:03:04"
    // Differs from the 0 that the channel table reports for a clutch model, so the tests can tell
    // the stored mode from the shown one.
    m.params[XM_RIG_Table::WorkMode] = 2;
    m.params[XM_RIG_Table::Status] = 1;
    // A timer entry is the step's type followed by its seconds. The two entries differ in both, so
    // swapped steps or swapped fields would show.
    m.timers[0] = {1, 10};
    m.timers[1] = {2, 5};
    return models;
}

// The constructor already reads the model file, so a test that wants stored models must write them
// before calling this. The caller owns the editor, which is gone before cleanup() drops the
// folder.
std::unique_ptr<Editor> makeEditor()
{
    std::unique_ptr<Editor> editor(new Editor);
    editor->setSize(QSizeF(850, 850));
    return editor;
}

} // namespace

class tst_XM_RIG_ModelEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutFileShowsTheDefaults();
    void choosingAModelFillsTheTables();
    void editsGoIntoTheChosenModel_data();
    void editsGoIntoTheChosenModel();
    void aBurstOfEditsIsSavedOnceAfterTheLast();
    void confirmSendsTheStoredWorkMode_data();
    void confirmSendsTheStoredWorkMode();
    void programmeAsksForRunAndStop();
    void progressText_data();
    void progressText();
    void unwritableFileIsReported();
    void damagedFileIsSaidToWhoeverConnectsAfterConstruction();

private:
    // Held between init() and cleanup(), which Qt Test runs around every test function and every
    // data row, so no row sees the file a previous one saved.
    std::unique_ptr<RigTest::WorkingFolder> folder;
};

void tst_XM_RIG_ModelEdit::init()
{
    folder.reset(new RigTest::WorkingFolder);
    // A failure here makes Qt Test skip the test function, so no test runs without its folder.
    QVERIFY(folder->isValid());
}

void tst_XM_RIG_ModelEdit::cleanup()
{
    folder.reset();
}

void tst_XM_RIG_ModelEdit::withoutFileShowsTheDefaults()
{
    auto editor = makeEditor();
    QCOMPARE(editor->modelButtons.size(), 16);
    for (int j = 0; j < 16; ++j) {
        QCOMPARE(editor->modelButtons.at(j)->text->text(), QStringLiteral("型号%1").arg(j + 1));
        QCOMPARE(editor->remarkFields.at(j)->text(), QStringLiteral("备注%1").arg(j + 1));
        // Model 0 is chosen from the start, and only the chosen model's button carries the blue
        // picture.
        QCOMPARE(imageOf(editor->modelButtons.at(j)), j == 0 ? QStringLiteral("18blue.png") : QStringLiteral("18.png"));
    }
    QCOMPARE(editor->currentModel, 0);
    // The request already describes model 0 before any click, with one zero for each parameter.
    QCOMPARE(editor->request().model.params, QVector<qint32>(File::paramCount, 0).toList());
    for (const XM_RIG_TimerTable::TimerData& step : qAsConst(editor->timerTable->steps))
        QCOMPARE(step.type, 0);
    QCOMPARE(editor->loopText->text(), QStringLiteral("当前次数:1"));
    QCOMPARE(editor->percentText->text(), QStringLiteral("0%"));
    QCOMPARE(editor->zoneEnabled, QVector<int>(16, 1).toList());
    QCOMPARE(editor->selection.size(), 16);
    QCOMPARE(editor->selection.value(15).size(), 16);
    // The inner container holds 16 entries and still has one under 16, so its keys are not the
    // positions 0 to 15, while the outer one is asked for 15.
    QVERIFY(editor->selection.value(15).value(16));
    QVERIFY(!QFileInfo::exists(fileName));  // nothing saved without an edit
}

void tst_XM_RIG_ModelEdit::choosingAModelFillsTheTables()
{
    // Must come before makeEditor(), because the editor reads the file while it is built.
    QVERIFY(File::saveEditFile(fixtureModels(), nullptr, fileName));
    auto editor = makeEditor();
    QSignalSpy chosen(editor.get(), &Editor::selectModelType);
    QCOMPARE(editor->remarkFields.at(2)->text(), QStringLiteral("离合器B"));
    click(editor->modelButtons.at(2));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(editor->currentModel, 2);
    QCOMPARE(imageOf(editor->modelButtons.at(2)), QStringLiteral("18blue.png"));
    QCOMPARE(imageOf(editor->modelButtons.at(0)), QStringLiteral("18.png"));

    // The stored 65535 is shown as choice 1, the row's second button.
    QCOMPARE(XM_RIG_ChoiceRow::checkedIndex(editor->tableGlobal->items.at(0)), 1);
    QCOMPARE(static_cast<O_OLineEdit2*>(editor->tableGlobal->items.at(2))->text(), QStringLiteral("2000"));
    // getData() hands over a raw pointer which this test owns. It is a snapshot of the table, so
    // it has to be fetched again after another model is chosen.
    std::unique_ptr<XM_RIG_Device::AllSender> shown(editor->table->getData());
    QCOMPARE(shown->uint32Values.at(XM_RIG_Table::StaticLimit), 104u);
    QCOMPARE(shown->uint32Values.at(XM_RIG_Table::AgingTime), 93784000u);
    // A clutch model shows the row's first choice; its stored 2 stays.
    QCOMPARE(shown->uint16Values.at(0), ushort(0));
    // Filling the table must not count as an edit. If the shown 0 were written back, choosing a
    // clutch model would already lose its work mode.
    QCOMPARE(editor->editDatas.at(2).params.at(XM_RIG_Table::WorkMode), 2);
    QCOMPARE(editor->timerTable->steps.at(0).type, 1);
    QCOMPARE(editor->timerTable->steps.at(0).seconds, 10);
    QCOMPARE(editor->timerTable->steps.at(1).type, 2);

    // Back to model 0: its zeros replace model 2's values everywhere.
    click(editor->modelButtons.at(0));
    // Fetches a new record, since the old one still holds model 2's values; reset() deletes that
    // one.
    shown.reset(editor->table->getData());
    QCOMPARE(shown->uint32Values.at(XM_RIG_Table::StaticLimit), 0u);
    QCOMPARE(editor->timerTable->steps.at(0).type, 0);
    QCOMPARE(XM_RIG_ChoiceRow::checkedIndex(editor->tableGlobal->items.at(0)), 0);
}

void tst_XM_RIG_ModelEdit::editsGoIntoTheChosenModel_data()
{
    // The meaning of "index" follows the source: a global row, a channel parameter, a timer step
    // or, for the remark, the number of the model whose field is edited.
    QTest::addColumn<int>("source");  // 0 global, 1 channel, 2 timer step, 3 remark
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");
    QTest::newRow("global value") << 0 << 3 << 4500;
    QTest::newRow("channel parameter") << 1 << int(XM_RIG_Table::DelayPower) << 1200;
    QTest::newRow("timer step") << 2 << 7 << 30;
    // Model 5 is not the chosen model 4, which shows that a remark belongs to its own field's
    // model. The value 0 is unused here.
    QTest::newRow("remark") << 3 << 5 << 0;
}

void tst_XM_RIG_ModelEdit::editsGoIntoTheChosenModel()
{
    QFETCH(int, source);
    QFETCH(int, index);
    QFETCH(int, value);
    auto editor = makeEditor();
    // Model 4 rather than the initial model 0, so an edit that ignored the choice would land in
    // the wrong place and be found.
    click(editor->modelButtons.at(4));
    switch (source) {
    case 0:
        emit editor->tableGlobal->textEdit(index, value);
        QCOMPARE(editor->editDatas.at(4).globals.at(index), value);
        break;
    case 1:
        emit editor->table->textEdit(index, value);
        emit editor->table->textEdit(-1, -1);  // the pair's end changes nothing
        QCOMPARE(editor->editDatas.at(4).params.at(index), value);
        break;
    case 2:
        // The signal carries only the index, so the step has to be in place before changed() is
        // emitted for the editor to pick it up.
        editor->timerTable->steps[index] = {1, value};
        emit editor->timerTable->changed(index);
        QCOMPARE(editor->editDatas.at(4).timers.at(index), (QList<qint32>{1, value}));
        break;
    default:
        editor->remarkFields.at(index)->setText(QStringLiteral("新备注"));
        // Setting the text from code does not emit textEdited, which stands for the user's typing,
        // so the test emits it itself.
        emit editor->remarkFields.at(index)->textEdited();
        QCOMPARE(editor->editDatas.at(index).remark, QStringLiteral("新备注"));
        break;
    }
    // Each kind of edit only starts the delayed save; nothing has to be on disk yet.
    QVERIFY(editor->saveTimer.isActive());
    for (int m = 0; m < 16; ++m) {
        // Leaves out the chosen model, whose parameters may differ now, and for a remark edit also
        // the model that owns the field.
        if (m != 4 && !(source == 3 && m == index))
            QCOMPARE(editor->editDatas.at(m).params, File::defaultModel(m).params);
    }
    // The saved file gives the edit back to a new editor.
    editor->saveEditFile();
    QVERIFY(!editor->saveTimer.isActive());
    auto again = makeEditor();
    QCOMPARE(again->editDatas.at(4).globals, editor->editDatas.at(4).globals);
    QCOMPARE(again->editDatas.at(4).params, editor->editDatas.at(4).params);
    QCOMPARE(again->editDatas.at(4).timers, editor->editDatas.at(4).timers);
    QCOMPARE(again->editDatas.at(5).remark, editor->editDatas.at(5).remark);
}

// Five edits, each within the delay of the one before, give one save a
// whole delay after the fifth: every edit starts the delay afresh.
void tst_XM_RIG_ModelEdit::aBurstOfEditsIsSavedOnceAfterTheLast()
{
    auto editor = makeEditor();
    // Set before the first edit starts the timer, to keep the test short while leaving room for
    // five edits.
    editor->saveTimer.setInterval(100);
    emit editor->tableGlobal->textEdit(1, 100);
    QVERIFY(editor->saveTimer.isActive());
    // The values run from 101 to 104. Each edit must restart the running timer, and the file must
    // still be absent after each, or the burst would be saved halfway.
    for (int i = 1; i < 5; ++i) {
        QVERIFY2(TestSupport::startsAfresh(editor->saveTimer,
                                           [&] { emit editor->tableGlobal->textEdit(1, 100 + i); }),
                 qPrintable(QString::number(i)));
        QVERIFY(!QFileInfo::exists(fileName));
    }
    KTRY_VERIFY(QFileInfo::exists(fileName));
    QVERIFY(!editor->saveTimer.isActive());
    // readEditFile() fills the list it is given, so it starts from the defaults, whose value for
    // this global is not the expected one.
    QList<File::EditData> read = File::defaults();
    QVERIFY(File::readEditFile(read, nullptr, fileName));
    // 100 + 4, the fifth and last edit; an earlier value would mean that the save did not wait for
    // the end of the burst.
    QCOMPARE(read.at(0).globals.at(1), 104);
}

void tst_XM_RIG_ModelEdit::confirmSendsTheStoredWorkMode_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("clicked");  // -1: the work-mode row left alone
    QTest::addColumn<int>("sent");
    // The table shows choice 0 for this model, yet 2 must go out: the request takes the mode from
    // the stored model and not from the row.
    QTest::newRow("clutch model as stored") << 2 << -1 << 2;
    // Once the user picks a choice himself, its index replaces the stored 2, so choice 1 sends 1.
    QTest::newRow("clutch model switched to dynamic") << 2 << 1 << 1;
    QTest::newRow("static model") << 0 << -1 << 0;
}

void tst_XM_RIG_ModelEdit::confirmSendsTheStoredWorkMode()
{
    QFETCH(int, model);
    QFETCH(int, clicked);
    QFETCH(int, sent);
    QVERIFY(File::saveEditFile(fixtureModels(), nullptr, fileName));
    auto editor = makeEditor();
    click(editor->modelButtons.at(model));
    if (clicked >= 0) {
        QQuickItem* row = editor->table->items16.at(0);
        // The null argument stands in for the mouse event, so the choice is made without a window.
        emit XM_RIG_ChoiceRow::buttons(row)->at(clicked)->clicked(nullptr);
    }
    QSignalSpy send(editor.get(), &Editor::sendParams);
    click(editor->okButton);
    QCOMPARE(send.count(), 1);
    const Editor::Request request = editor->request();
    // The fallback of -1 makes a missing entry fail even in the static row, where the expected
    // value 0 would otherwise equal the default of an absent key.
    QCOMPARE(request.writeData.value(XM_RIG_Table::WorkMode, -1), sent);
    QCOMPARE(request.model.params.at(XM_RIG_Table::WorkMode), sent);
    if (model == 2) {
        QCOMPARE(request.writeData.value(XM_RIG_Table::StaticLimit), 104);
        QCOMPARE(request.model.globals.at(0), 65535);
    }
    // CurrentNow must stay out of the data to be written, though the stored model has a value for
    // it like for any other parameter.
    QVERIFY(!request.writeData.contains(XM_RIG_Table::CurrentNow));
}

void tst_XM_RIG_ModelEdit::programmeAsksForRunAndStop()
{
    auto editor = makeEditor();
    QSignalSpy closing(editor.get(), &Editor::closing);
    click(editor->backButton);
    QCOMPARE(closing.count(), 1);

    // With zero seconds the steps follow one another at once, so the whole programme has run when
    // the click on start returns and no waiting is needed.
    editor->timerTable->steps[0] = {1, 0};
    editor->timerTable->steps[1] = {2, 0};
    editor->timerTable->steps[2] = {1, 0};
    QList<int> running;
    // Notes the value of "running" at the moment of each signal, because reading it afterwards
    // would give only the last one.
    connect(editor.get(), &Editor::sendStart, this, [&] { running << editor->running; });
    editor->loopEdit->setText(QStringLiteral("2"));
    emit editor->loopEdit->textEdited();
    QCOMPARE(editor->timerTable->loopCount, 2);
    click(editor->startButton);
    // Type 1 asks for run (1) and type 2 for stop (0). The steps 1, 2, 1 give 1, 0, 1, and the
    // loop count of 2 repeats them, which makes six requests.
    QCOMPARE(running, (QList<int>{1, 0, 1, 1, 0, 1}));
    QCOMPARE(editor->startButton->frame->color(), QColor(144, 238, 144));
    click(editor->stopButton);
    // Stopping also puts the shown pass number back to the first.
    QCOMPARE(editor->loopText->text(), QStringLiteral("当前次数:1"));
    QCOMPARE(editor->stopButton->frame->color(), QColor(240, 128, 128));
    click(editor->stopButton);
    // The second click on stop takes its highlight away again.
    QCOMPARE(editor->stopButton->frame->color(), QColor(Qt::transparent));
    QCOMPARE(running.size(), 6);  // "停止" asks the zones for nothing

    editor->loopEdit->setText(QStringLiteral("x"));
    emit editor->loopEdit->textEdited();
    // Text that is no number counts as zero loops and does not keep the earlier 2.
    QCOMPARE(editor->timerTable->loopCount, 0);
}

void tst_XM_RIG_ModelEdit::progressText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0.0 << "0%";
    QTest::newRow("half") << 0.5 << "50%";
    // 0.999 gives 99.9, which is cut to 99, so 100% appears only when the sending is complete.
    QTest::newRow("almost done is not rounded up") << 0.999 << "99%";
    QTest::newRow("done") << 1.0 << "100%";
}

void tst_XM_RIG_ModelEdit::progressText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    auto editor = makeEditor();
    auto bar = qobject_cast<QQuickProgressBar*>(editor->progressBar);
    QVERIFY(bar);
    // A progress bar starts at 0 and setting an equal value emits no change, so without this step
    // the "start" row would test nothing but the initial text.
    bar->setValue(0.25);
    bar->setValue(value);
    QCOMPARE(editor->percentText->text(), text);
}

void tst_XM_RIG_ModelEdit::unwritableFileIsReported()
{
    // A folder of that name cannot be opened as a file for writing, which makes the save fail
    // without touching permissions.
    QVERIFY(QDir().mkdir(fileName));  // a folder where the file should be
    auto editor = makeEditor();
    QSignalSpy message(editor.get(), &Editor::message);
    emit editor->tableGlobal->textEdit(1, 7);
    // Saves now rather than after the delay, so the single message can be counted right away.
    editor->saveEditFile();
    QCOMPARE(message.count(), 1);
    QVERIFY(message.first().first().toString().contains(fileName));
    QCOMPARE(editor->editDatas.at(0).globals.at(1), 7);  // kept in memory
}

// The file is read while the editor is built: whoever connects right after
// construction, as the root does, still hears of a damaged file.
void tst_XM_RIG_ModelEdit::damagedFileIsSaidToWhoeverConnectsAfterConstruction()
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("A0B0C0D0000001A17FFFFFF0"));  // a name longer than the file
    file.close();
    auto editor = makeEditor();
    QSignalSpy message(editor.get(), &Editor::message);
    // Waits with the event loop running, since the message has to arrive after the constructor has
    // returned and the spy is connected.
    KTRY_COMPARE(message.count(), 1);
    QVERIFY(!message.first().first().toString().isEmpty());
    // A file that cannot be read leaves the defaults in place instead of half-read models.
    QCOMPARE(editor->editDatas.at(2).remark, File::defaults().at(2).remark);
}

// The Q_OBJECT class is declared in this source file and not in a header, so its moc output has to
// be included after it.
QTEST_MAIN(tst_XM_RIG_ModelEdit)
#include "tst_xm_rig_modeledit.moc"
