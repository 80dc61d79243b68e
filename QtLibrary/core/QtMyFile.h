#pragma once

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>

// Says that the user put the document at `path` in the trash: an edit of it
// still pending is discarded with it. Apart from QtMyFile, whose own signals
// keep the order its QML and its callers rely on.
class QtMyFileTrash : public QObject
{
    Q_OBJECT
signals:
    void movedToTrash(const QString& path);
};

// The owner of the user data folder and of the open-file state of the three
// document kinds (0 PLC program "*.txt" in the user data folder, 1 designer
// page "*.qml" in "/Ui", 2 Air724 script "*.h" with its generated ".lua" in
// "/Air724"). Files moved away go to "/Trash".
//
// Threads: everything runs on the GUI thread except the saves of the PLC
// program document, which runs in worker thread 0. The worker takes
// absoluteFileName on the GUI thread and calls fileSaveInPath(text, path):
// fileSaveInPath and fileOpenInPath read no property, so a worker never races
// the GUI thread's setters. fileSave(text) reads absoluteFileName and is for
// the GUI thread only.
//
// Failures the user must see are emitted through message(); start-up connects
// it to the bottom message window.
class QtMyFile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentFileName MEMBER currentFileName WRITE set_currentFileName NOTIFY currentFileNameChanged)
    Q_PROPERTY(QString absoluteFileName MEMBER absoluteFileName WRITE set_absoluteFileName NOTIFY absoluteFileNameChanged)
    Q_PROPERTY(QString selectFileName MEMBER selectFileName WRITE set_selectFileName NOTIFY selectFileNameChanged)
    Q_PROPERTY(QString trashFileName MEMBER trashFileName WRITE set_trashFileName NOTIFY trashFileNameChanged)
    Q_PROPERTY(QString selectFileNameByHand MEMBER selectFileNameByHand WRITE set_selectFileNameByHand NOTIFY selectFileNameByHandChanged)
    Q_PROPERTY(QString absoluteFileNameByHand MEMBER absoluteFileNameByHand WRITE set_absoluteFileNameByHand NOTIFY absoluteFileNameByHandChanged)
    Q_PROPERTY(QString selectFileNameD MEMBER selectFileNameD WRITE set_selectFileNameD NOTIFY selectFileNameDChanged)
    Q_PROPERTY(QString currentFileNameD MEMBER currentFileNameD WRITE set_currentFileNameD NOTIFY currentFileNameDChanged)
    Q_PROPERTY(QString absoluteFileNameD MEMBER absoluteFileNameD WRITE set_absoluteFileNameD NOTIFY absoluteFileNameDChanged)
    Q_PROPERTY(QString selectFileNameByHandD MEMBER selectFileNameByHandD WRITE set_selectFileNameByHandD NOTIFY selectFileNameByHandDChanged)
    Q_PROPERTY(QString absoluteFileNameByHandD MEMBER absoluteFileNameByHandD WRITE set_absoluteFileNameByHandD NOTIFY absoluteFileNameByHandDChanged)
    Q_PROPERTY(QString selectFileNameAir MEMBER selectFileNameAir WRITE set_selectFileNameAir NOTIFY selectFileNameAirChanged)
    Q_PROPERTY(QString currentFileNameAir MEMBER currentFileNameAir WRITE set_currentFileNameAir NOTIFY currentFileNameAirChanged)
    Q_PROPERTY(QString absoluteFileNameAir MEMBER absoluteFileNameAir WRITE set_absoluteFileNameAir NOTIFY absoluteFileNameAirChanged)
    Q_PROPERTY(QString selectFileNameByHandAir MEMBER selectFileNameByHandAir WRITE set_selectFileNameByHandAir NOTIFY selectFileNameByHandAirChanged)
    Q_PROPERTY(QString absoluteFileNameByHandAir MEMBER absoluteFileNameByHandAir WRITE set_absoluteFileNameByHandAir NOTIFY absoluteFileNameByHandAirChanged)
    Q_PROPERTY(QString absoluteFileNameAirLua MEMBER absoluteFileNameAirLua WRITE set_absoluteFileNameAirLua NOTIFY absoluteFileNameAirLuaChanged)
    Q_PROPERTY(QString absoluteFileNameByHandAirLua MEMBER absoluteFileNameByHandAirLua WRITE set_absoluteFileNameByHandAirLua NOTIFY absoluteFileNameByHandAirLuaChanged)

public:
    QtMyFileTrash trash;
    // Why an open operation gave no content; an empty file opens as Opened.
    enum class OpenStatus {
        Opened,
        EmptyName,
        AlreadyOpen,
        Unreadable,
        NoFolder,
    };

    // The application uses instance(); tests may make objects of their own.
    explicit QtMyFile(QObject* parent = nullptr);
    static QtMyFile* instance();

    void init(const QString& projectName);

    // `passedOver`, when given, is set to why the usual folder was not
    // taken although it exists (empty when it was, or is not there at all).
    void createSaveDir(QStandardPaths::StandardLocation location, QString& out, QString* passedOver = nullptr);
    // Why the usual user data folder was passed over at start; said once.
    QString usualFolderPassedOver;
    void createGenericSaveDir();
    void createGenericTrashDir();
    void createSaveDirD();
    void createSaveDirAir();
    void createPrivateSaveDir();

    // Document file operations (QtMyFileDocuments.cpp).
    bool checkFileNameIsValid(const QString& fileName);
    QStringList allNameInDir(const QString& dir);
    QStringList allFileNameInDir();
    QStringList allTrashNameInDir();
    bool contains(const QString& name);
    QFileInfoList getFileInfos(int kind);

    bool fileAdd(const QString& name, int taskType);
    bool fileAddUi(const QString& name);
    bool fileAddAir(const QString& name);

    QString fileOpen(const QString& name);
    QString fileOpen(const QString& name, OpenStatus* status);
    QByteArray fileOpenUi(const QString& name);
    QByteArray fileOpenUi(const QString& name, OpenStatus* status);
    QByteArray fileOpenAir(const QString& name);
    QByteArray fileOpenAir(const QString& name, OpenStatus* status);
    QByteArray fileOpenInPath(const QString& path);

    bool fileSave(const QString& text);
    bool fileSaveUi(const QByteArray& data);
    bool fileSaveAir(const QByteArray& data);
    // Any thread: the whole text is written to a temporary file and replaces
    // path only when complete; false (and message()) leaves the old file as it was.
    bool fileSaveInPath(const QString& text, const QString& path);
    bool fileSaveInPath(const QByteArray& data, const QString& path);
    // The same, with `error` set to the reason when it fails: what the
    // edited document answers for at the end.
    bool fileSaveInPath(const QByteArray& data, const QString& path, QString* error);
    QString fileSaveAs(const QString& path);

    // Any thread, as fileSaveInPath: data written into the first free name
    // beside path as copies are named ("name(1).txt", then "name(2).txt",
    // ...; a name that ends in "(n)" counts on from n), a name no one else
    // takes meanwhile. The copy's path, or empty (and message()).
    QString saveCopyBeside(const QByteArray& data, const QString& path, QString* error = nullptr);
    bool moveFile(QString& from, QString& to, bool removeSource);
    // The same with the numbered names of a taken target built with extension,
    // whatever the source is called.
    bool moveFile(QString& from, QString& to, bool removeSource, const QString& extension);
    bool moveToTrash(int kind);
    bool moveToRestore();
    bool fileDelete();
    bool fileBackup(int kind);
    void createLink();

    QString projectName;
    QString privateSaveDir;
    QString genericSaveDir;
    QString genericTrashDir;
    QString currentFileName;
    QString absoluteFileName;
    QString selectFileName;
    QString trashFileName;
    QFileSystemWatcher fileSystemWatcher;
    QString selectFileNameByHand;
    QString absoluteFileNameByHand;
    QString saveDirD;
    QString selectFileNameD;
    QString currentFileNameD;
    QString absoluteFileNameD;
    QString selectFileNameByHandD;
    QString absoluteFileNameByHandD;
    QString saveDirAir;
    QString selectFileNameAir;
    QString currentFileNameAir;
    QString absoluteFileNameAir;
    QString selectFileNameByHandAir;
    QString absoluteFileNameByHandAir;
    QString absoluteFileNameAirLua;
    QString absoluteFileNameByHandAirLua;

signals:
    void currentFileNameChanged();
    void absoluteFileNameChanged();
    void selectFileNameChanged();
    void trashFileNameChanged();
    void selectFileNameByHandChanged();
    void absoluteFileNameByHandChanged();
    void selectFileNameDChanged();
    void currentFileNameDChanged();
    void absoluteFileNameDChanged();
    void selectFileNameByHandDChanged();
    void absoluteFileNameByHandDChanged();
    void selectFileNameAirChanged();
    void currentFileNameAirChanged();
    void absoluteFileNameAirChanged();
    void selectFileNameByHandAirChanged();
    void absoluteFileNameByHandAirChanged();
    void absoluteFileNameAirLuaChanged();
    void absoluteFileNameByHandAirLuaChanged();
    // A failure the user must be told of, in words for the message window.
    // May be emitted from the thread that called fileSaveInPath.
    void message(const QString& text);

public slots:
    void set_currentFileName(QString value);
    void set_absoluteFileName(QString value);
    void set_selectFileName(QString value);
    void set_trashFileName(QString value);
    void set_selectFileNameByHand(QString value);
    void set_absoluteFileNameByHand(QString value);
    void set_selectFileNameD(QString value);
    void set_currentFileNameD(QString value);
    void set_absoluteFileNameD(QString value);
    void set_selectFileNameByHandD(QString value);
    void set_absoluteFileNameByHandD(QString value);
    void set_selectFileNameAir(QString value);
    void set_currentFileNameAir(QString value);
    void set_absoluteFileNameAir(QString value);
    void set_selectFileNameByHandAir(QString value);
    void set_absoluteFileNameByHandAir(QString value);
    void set_absoluteFileNameAirLua(QString value);
    void set_absoluteFileNameByHandAirLua(QString value);

private:
    void setText(QString& field, const QString& value, void (QtMyFile::*changed)());
    void installPropertyRules();
    // The folder of a document path, or empty after refusing with a message.
    QString usableFolder(const QString& folder, const QString& fileName);
    QByteArray openDocument(int kind, const QString& name, OpenStatus* status);
    bool saveDocument(const QString& path, const QByteArray& data, const char* failureLine);
    bool addDocument(const QString& folder, const QString& name, const QString& extension, const QByteArray& content);
    // The names of copies of path, with `ext` kept as the extension.
    static std::function<QString()> copyNames(const QString& path, const QString& ext);
};
