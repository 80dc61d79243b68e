#pragma once

#include <QByteArray>
#include <QDir>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "O_ODelayedSave.h"
#include "O_OUnsavedEdits.h"

class O_OAir724CodeEditor;
class O_OStackLayoutView;
class QTextCodec;

// The editor area of the Lua tab: the open Air724 project (its main script
// file with the structure block listing the other scripts and the resource
// files), one editor per file made on first show and reused afterwards, the
// structure editor, and the save 15 s after the last edit. GUI thread only.
class O_OAir724CodeEditorAll : public QQuickItem, public O_OUnsavedEdits::Document
{
    Q_OBJECT
public:
    explicit O_OAir724CodeEditorAll(QQuickItem* parent = nullptr);
    ~O_OAir724CodeEditorAll() override;

    void openMainFile(const QByteArray& bytes);
    void openProject(const QString& text);
    void textToStruct();
    void structToText();
    void openProjectFile(const QList<QVariant>& names);
    void openProjectFileRes(const QList<QVariant>& names);
    void show(const QString& name);
    void showStruct();
    O_OAir724CodeEditor* currentCodeEditor() const;
    void addHeaderFile(const QStringList& paths);
    void removeHeaderFile(const QStringList& names);
    O_OAir724CodeEditor* createCodeEditor(const QString& name, QMap<QString, O_OAir724CodeEditor*>& map);
    QString absolutePath(const QString& name) const;
    void includeConvert(QByteArray& bytes, bool toLocal) const;
    // The same with a given local encoding.
    static void includeConvert(QByteArray& bytes, bool toLocal, QTextCodec* local);
    // A script file: its name's last '.'-part is exactly "h".
    static bool isScriptName(const QString& name);
    // The absolute paths of the resource files, for a download.
    QStringList resourcePaths() const;
    void hasTableChanged();
    void saveNow();
    void saveFile();
    // Before the open script is left (another script opened, the tab
    // closed): the pending edits are saved to the files they were opened
    // from; an edit whose file cannot be written goes to a copy beside it
    // ("name(1).h"), and the bottom window says where. False when an edit is
    // on no file: it stays in its editor, and the script must stay open.
    // With `settled` (the end of the run) every edit is answered for there,
    // and none stays open.
    bool keepPendingEdits(O_OUnsavedEdits::Outcomes* settled = nullptr);
    // The tab closes or goes: the edits are kept as keepPendingEdits() does,
    // and what came of them waits for the end to say.
    void saveOnClose();
    // The end of the run asks, in this thread.
    Settlement settlement() override;

    O_OStackLayoutView* stackView = nullptr;
    QMap<QString, O_OAir724CodeEditor*> codeEditors;
    QMap<QString, O_OAir724CodeEditor*> codeEditorsRes;
    QList<O_OAir724CodeEditor*> spareEditors;
    O_OAir724CodeEditor* structEditor = nullptr;
    QJsonObject structObject;
    bool fileChanged = false;
    QDir projectDir;
    // The main script the editors were opened from: their edits are saved
    // there, whatever the file state names as current meanwhile.
    QString openPath;
    // Why the last save of each file failed, for the end to say.
    QMap<QString, QString> saveErrors;
    // 15 s after the last edit; tests shorten it.
    int saveDelay = 15000;
    // Last, so that its flush at destruction finds the editors' state.
    O_ODelayedSave saveTimer{[this] { saveFile(); }};

signals:
    void fileChangedChanged();
    void codeEditorsChanged();
    void codeEditorsChangedRes();
    // A line for the bottom message window.
    void message(const QString& text);

private:
    void makeStructEditor();
    void setFileChanged(bool value);
    void keepMap(QMap<QString, O_OAir724CodeEditor*>& map, const QList<QVariant>& names, bool scripts);
    QString mainPath() const;
    // Where the file of an editor is saved, and what is written there.
    QString filePath(const QString& name) const;
    QByteArray fileBytes(const QString& name, const O_OAir724CodeEditor* editor) const;
    QString setStructText(const QString& text);
};
