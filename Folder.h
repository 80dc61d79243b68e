#pragma once

#include "FolderSections.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class FolderItem;
class QQuickButton;

// Controller of the PLC tab's program file list ("FolderQml.qml"): one
// section per title, each a header button over a list of file entries, all
// of them made at once and scrolled by the outer Flickable. The list follows
// the program folder by itself; a click selects a program for the page's file
// actions, a double click saves the open program if it must and opens the
// chosen one in the program document. GUI thread only.
class Folder : public FolderSections
{
    Q_OBJECT

public:
    // The program folder's last path part; changes of other folders the file
    // owner watches do not concern this list.
    static const QString programFolderName;

    explicit Folder(QObject* parent = nullptr);

    QStringList& sectionNames = titles;

    // The title of the one section the program list has.
    static QString localTitle();
    // How to start when there is no program: the tool bar's Add makes one,
    // Open File brings one in.
    static QString emptyHint();
    // What an entry shows for a file: its name cut before the first ".txt".
    static QString shownName(const QString& fileName);
    // The program a file holds: its name without the final ".txt", which is
    // what the file owner opens and the page's file actions take.
    static QString programName(const QString& fileName);

    // Opens a program by name: saves first what the document must, reads it
    // and hands the text to the document.
    void openFile(const QString& name);
    // Where a program opens when the page does not show the current PLC
    // document's tables (the older page opens into the older data object);
    // empty: the current PLC page's document.
    using Opener = std::function<void(const QString& name)>;
    void setOpener(Opener opener);
    // The program of a registered entry; empty for an entry that is not.
    QString programOf(const FolderItem* fileItem) const;

protected:
    QString folderName() const override;
    QList<QFileInfo> listFiles() const override;
    QString sectionTitle() const override;
    void headerAdded(int index, QQuickButton* header) override;
    void selectEntry(const QString& name) override;
    void openEntry(const QString& name) override;
    QString emptyText() const override { return emptyHint(); }

private:
    void postOpen(const QString& name);

    Opener m_opener;
};
