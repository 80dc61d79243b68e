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

// What the file lists of the tabs have in common: sections of a header button
// over a list of file entries, all made at once and scrolled by the outer
// Flickable, refilled when their folder changes, one marked entry per
// section, a click that selects and a double click that opens. A list says
// which folder and files it shows and what selecting and opening do.
// GUI thread only.
class FolderSections : public QObject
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

    static constexpr int startDelayMs = 500;
    static constexpr int registerDelayMs = 10;
    static constexpr int secondFillDelayMs = 500;
    // The delay of the first fill of the lists made from then on: a seam for
    // tests, the program keeps startDelayMs.
    static void setStartDelayMs(int ms) { startDelay = ms; }

    QQuickFlickable* root = nullptr;
    QMap<int, QList<QFileInfo>> fileInfos;
    double headerHeight = 50;
    double itemHeight = 70;
    int sectionSize = 0;
    QList<int> fileInfoSize;
    QMap<int, Section> sections;

    Q_INVOKABLE void addSection(int index, QQuickItem* item, QQuickButton* itemDelegate, QQuickListView* listView);
    Q_INVOKABLE void addFileItem(int modelIndex, int index, FolderItem* fileItem);

    void rootInit();
    void refresh();
    void updateFileInfos();
    void connectFolderItem(FolderItem* fileItem);

signals:
    void rootChanged();
    void headerHeightChanged();
    void itemHeightChanged();
    void sectionSizeChanged();
    void fileInfoSizeChanged();
    // Said as each entry takes its row's place in `sections`, so that one a
    // later entry replaces is still seen.
    void entryRegistered(int section, int row, FolderItem* entry);

public slots:
    void set_root(QQuickFlickable* value);
    void set_sectionSize(int value);
    void set_fileInfoSize(QList<int> value);

protected:
    // `ending` is the file ending the entries show cut off; a list whose
    // header shows its title only once its entries are filled passes
    // `titleAtOnce` false.
    FolderSections(const QString& ending, bool titleAtOnce, QObject* parent);

    // What an entry shows: the name cut before the first `ending`.
    static QString cutAtFirst(const QString& fileName, const QString& ending);
    // The name without the final `ending` only.
    static QString withoutLast(const QString& fileName, const QString& ending);

    // The name a registered entry stands for; empty for an entry that is not.
    QString entryName(const FolderItem* fileItem) const;

    // The watched folder's last path part.
    virtual QString folderName() const = 0;
    // The file owner's listing that fills the one section.
    virtual QList<QFileInfo> listFiles() const = 0;
    virtual QString sectionTitle() const = 0;
    // Wires a new section's header button, once it is laid out.
    virtual void headerAdded(int index, QQuickButton* header) = 0;
    // How many entries the section has, to find the last one registered.
    virtual int entryCount(int section) const;
    virtual void selectEntry(const QString& name) = 0;
    virtual void openEntry(const QString& name) = 0;
    // Said under the header while the list holds no entry: how to start.
    // Empty for a list that says nothing.
    virtual QString emptyText() const { return QString(); }

    QStringList titles;
    // How long after the root is set the first fill runs.
    int firstFillDelayMs = startDelay;

private:
    inline static int startDelay = startDelayMs;

    void directoryChanged(const QString& path);
    void addEmptyHint();
    void layoutSections();
    void markOnly(int section, FolderItem* marked);

    const QString ending;
    const bool titleAtOnce;
};
