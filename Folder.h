#pragma once

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class FolderItem;
class QQuickButton;
class QQuickFlickable;
class QQuickItem;
class QQuickListView;

// Controller of the PLC tab's program file list ("FolderQml.qml"): one
// section per title, each a header button over a list of file entries, all
// of them made at once and scrolled by the outer Flickable. The list follows
// the program folder by itself; a click selects a program for the page's file
// actions, a double click saves the open program if it must and opens the
// chosen one in the program document. GUI thread only.
class Folder : public QObject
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

    // The program folder's last path part; changes of other folders the file
    // owner watches do not concern this list.
    static const QString programFolderName;
    static constexpr int startDelayMs = 500;
    static constexpr int registerDelayMs = 10;
    static constexpr int secondFillDelayMs = 500;

    explicit Folder(QObject* parent = nullptr);

    QQuickFlickable* root = nullptr;
    QStringList sectionNames;
    QMap<int, QList<QFileInfo>> fileInfos;
    double headerHeight = 50;
    double itemHeight = 70;
    int sectionSize = 0;
    QList<int> fileInfoSize;
    QMap<int, Section> sections;

    // The title of the one section the program list has.
    static QString localTitle();
    // What an entry shows for a file: its name cut before the first ".txt".
    static QString shownName(const QString& fileName);
    // The program a file holds: its name without the final ".txt", which is
    // what the file owner opens and the page's file actions take.
    static QString programName(const QString& fileName);

    Q_INVOKABLE void addSection(int index, QQuickItem* item, QQuickButton* itemDelegate, QQuickListView* listView);
    Q_INVOKABLE void addFileItem(int modelIndex, int index, FolderItem* fileItem);

    void rootInit();
    void connectFolderItem(FolderItem* fileItem);
    // Opens a program by name: saves first what the document must, reads it
    // and hands the text to the document.
    void openFile(const QString& name);
    void refresh();
    void updateFileInfos();
    // The program of a registered entry; empty for an entry that is not.
    QString programOf(const FolderItem* fileItem) const;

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
    void postOpen(const QString& name);
};
