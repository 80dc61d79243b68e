#pragma once

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class FolderItem;
class QQuickButton;
class QQuickFlickable;
class QQuickItem;
class QQuickListView;

// Controller of the Lua tab's script tree ("FolderAir724Qml.qml"): one header
// over the "*.h" scripts of the Air724 folder, all entries made at once and
// scrolled by the outer Flickable. The tree follows the folder by itself; a
// click selects a script for the tool bar's file actions, a double click
// writes the open project's edits and opens the chosen script as the main
// file of the editor. GUI thread only.
class FolderAir724 : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickFlickable* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(int sectionSize MEMBER sectionSize WRITE set_sectionSize NOTIFY sectionSizeChanged)
    Q_PROPERTY(QList<int> fileInfoSize MEMBER fileInfoSize WRITE set_fileInfoSize NOTIFY fileInfoSizeChanged)

public:
    struct Section {
        QQuickItem* item = nullptr;
        QQuickButton* button = nullptr;
        QQuickListView* listView = nullptr;
        QMap<int, FolderItem*> fileItems;
    };

    // The script folder's last path part; changes of the other folders the
    // file owner watches do not concern the tree.
    static const QString scriptFolderName;
    static constexpr int startDelayMs = 500;
    static constexpr int registerDelayMs = 10;
    static constexpr int secondFillDelayMs = 500;

    explicit FolderAir724(QObject* parent = nullptr);

    QQuickFlickable* root = nullptr;
    QList<QString> sectionTitles;
    QMap<int, QList<QFileInfo>> fileInfos;
    double headerHeight = 50;
    double itemHeight = 70;
    int sectionSize = 0;
    QList<int> fileInfoSize;
    QMap<int, Section> sections;

    static QString localTitle();
    // What an entry shows: the file name cut before the first ".h".
    static QString shownName(const QString& fileName);
    // A script's name: its file name without the final ".h" only, so
    // "v1.hi.h" is the script "v1.hi", not "v1".
    static QString scriptName(const QString& fileName);

    Q_INVOKABLE void addSection(int index, QQuickItem* item, QQuickButton* itemDelegate, QQuickListView* listView);
    Q_INVOKABLE void addFileItem(int modelIndex, int index, FolderItem* fileItem);

    void rootInit();
    void refresh();
    void updateFileInfos();
    void connectFolderItem(FolderItem* fileItem);
    // Opens a script by name as the editor's main file; false (and a line in
    // the message window) when it cannot be read, the open project kept.
    bool openScript(const QString& name);
    // The script of a registered entry; empty for an entry that is not.
    QString scriptOf(const FolderItem* fileItem) const;

signals:
    void rootChanged();
    void headerHeightChanged();
    void itemHeightChanged();
    void sectionSizeChanged();
    void fileInfoSizeChanged();

public slots:
    void set_root(QQuickFlickable* value);
    void set_sectionSize(int value);
    void set_fileInfoSize(QList<int> value);

private:
    void directoryChanged(const QString& path);
    void layoutSections();
    void markOnly(int section, FolderItem* marked);
};
