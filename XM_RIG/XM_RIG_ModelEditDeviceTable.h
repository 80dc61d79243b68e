#pragma once
// The rig's editor of models ("模式编辑"): 16 models, each the global
// values, a channel's 24 parameters and a run/stop programme of 100 steps.
// Every edit goes into the chosen model at once; the models are saved to
// "editDatas.dat" 3000 ms after the last edit. "确认" hands the values to
// the root, which writes them to the selected channels; the programme asks
// the root to run or stop the zones.

#include "O_ODelayedSave.h"
#include "O_OUnsavedEdits.h"
#include "XM_RIG_ModelEditFile.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QQuickItem>

class O_OButtonCenterTextImage;
class O_OFrame;
class O_OItemDelegateTextFrame;
class O_OLineEdit2;
class O_OTextField;
class O_OTextLeftAuto;
class QTimer;
class XM_RIG_Table;
class XM_RIG_TableGlobal;
class XM_RIG_TimerTable;

class XM_RIG_ModelEditDeviceTable : public QQuickItem
{
    Q_OBJECT
public:
    using EditData = XM_RIG_ModelEditFile::EditData;
    static constexpr int saveDelay = 3000;
    static constexpr int zoneCount = 16;
    static constexpr int channelCount = 16;
    static constexpr int workModeIndex = 14;
    static constexpr int statusIndex = 15;

    // What the root's worker handlers act on: a copy taken on the GUI
    // thread with the request, never the editor's members.
    struct Request {
        int running = 0;
        QList<int> zoneEnabled;
        QMap<int, QMap<int, bool>> selection;
        QMap<int, int> writeData;
        EditData model;
        // Per zone index, the channel numbers in a burn-in whose status and
        // work mode the download leaves as they are.
        QMap<int, QList<int>> keepRunning;
    };

    explicit XM_RIG_ModelEditDeviceTable(QQuickItem* parent = nullptr,
                                         const QString& fileName = QStringLiteral("editDatas.dat"));

    void initData();
    void readEditFile();
    void saveEditFile();
    void editDataToParams();
    void editDataToTimers();
    void jsonToParams();
    void jsonToTimers();
    void readJsonFile() {}
    void datasToJson() {}
    void saveJsonFile() {}

    Request request() const;
    // The percentage beside the send bar: truncated, 0.999 shows 99%.
    static QString progressText(double value);
    // Names the zones whose part of the last download was not answered
    // in full, under the send bar; none clears the line.
    void showFailures(const QStringList& lines);

    QList<int> zoneEnabled;
    int running = 0;
    QMap<int, QMap<int, bool>> selection;
    QMap<int, int> writeData;
    XM_RIG_TableGlobal* tableGlobal = nullptr;
    XM_RIG_Table* table = nullptr;
    XM_RIG_TimerTable* timerTable = nullptr;
    int currentModel = 0;
    QQuickItem* progressBar = nullptr;
    QJsonArray json;
    QTimer* jsonTimer = nullptr;
    QList<EditData> editDatas;

    // The window's controls, for the root and for tests.
    QList<O_OButtonCenterTextImage*> modelButtons;
    QList<O_OTextField*> remarkFields;
    O_OTextLeftAuto* percentText = nullptr;
    O_OTextLeftAuto* failureText = nullptr;
    O_OTextLeftAuto* loopText = nullptr;
    O_OLineEdit2* loopEdit = nullptr;
    O_OItemDelegateTextFrame* backButton = nullptr;
    O_OItemDelegateTextFrame* okButton = nullptr;
    O_OItemDelegateTextFrame* stopButton = nullptr;
    O_OItemDelegateTextFrame* startButton = nullptr;

signals:
    void sendStart();
    void sendParams();
    void selectModelType(int modelType);
    void closing();
    // A model file that cannot be read or written, in the system's words.
    void message(const QString& text);

private:
    QQuickItem* buildModelRow();
    QQuickItem* buildParameters();
    QQuickItem* buildProgram();
    void chooseModel(int model);
    void confirm();
    void startSave();

    QString fileName;
    bool keepBeforeSave = false;

    // The models' edit, answered for at the end; before the save, whose own
    // flush as it goes still notes here.
    O_OUnsavedEdits::Texts edits{this, [this] { saveTimer.flush(); }};

public:
    // Last: flushed when the editor's window goes, with the models still here.
    O_ODelayedSave saveTimer{[this] { saveEditFile(); }, saveDelay};
};
