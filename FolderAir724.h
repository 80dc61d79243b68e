#pragma once

#include "FolderSections.h"

#include <QFileInfo>
#include <QList>
#include <QString>

class FolderItem;
class QQuickButton;

// Controller of the Lua tab's script tree ("FolderAir724Qml.qml"): one header
// over the "*.h" scripts of the Air724 folder, all entries made at once and
// scrolled by the outer Flickable. The tree follows the folder by itself; a
// click selects a script for the tool bar's file actions, a double click
// writes the open project's edits and opens the chosen script as the main
// file of the editor. GUI thread only.
class FolderAir724 : public FolderSections
{
    Q_OBJECT

public:
    // The script folder's last path part; changes of the other folders the
    // file owner watches do not concern the tree.
    static const QString scriptFolderName;

    explicit FolderAir724(QObject* parent = nullptr);

    QList<QString>& sectionTitles = titles;

    static QString localTitle();
    // Under the header while the folder holds no script: how to start.
    static QString emptyHint();
    // What an entry shows: the file name cut before the first ".h".
    static QString shownName(const QString& fileName);
    // A script's name: its file name without the final ".h" only, so
    // "v1.hi.h" is the script "v1.hi", not "v1".
    static QString scriptName(const QString& fileName);

    // Opens a script by name as the editor's main file; false (and a line in
    // the message window) when it cannot be read, the open project kept.
    bool openScript(const QString& name);
    // The script of a registered entry; empty for an entry that is not.
    QString scriptOf(const FolderItem* fileItem) const;

protected:
    QString folderName() const override;
    QList<QFileInfo> listFiles() const override;
    QString sectionTitle() const override;
    void headerAdded(int index, QQuickButton* header) override;
    // The count of the listing itself, which a size set from outside does
    // not change.
    int entryCount(int section) const override;
    void selectEntry(const QString& name) override;
    void openEntry(const QString& name) override;
    QString emptyText() const override { return emptyHint(); }
};
