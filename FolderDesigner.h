#pragma once

#include "FolderSections.h"

#include <QFileInfo>
#include <QList>
#include <QString>

class FolderItem;
class QQuickButton;

// Controller of the page designer's file folder ("FolderDesignerQml.qml"):
// one header over the "*.qml" pages of the "Ui" folder, all entries made at
// once and scrolled by the outer Flickable. The folder follows the pages
// folder by itself; a click selects a page for the tool bar's Delete and
// Backup, a double click opens the page on the canvas. GUI thread only.
class FolderDesigner : public FolderSections
{
    Q_OBJECT

public:
    // The pages folder's last path part; changes of the other folders the
    // file owner watches do not concern the folder.
    static const QString pageFolderName;
    static constexpr int firstBuildDelayMs = 300;

    explicit FolderDesigner(QObject* parent = nullptr);

    // "ui" + File + "(Double click to open the file)".
    static QString localTitle();
    // How to start when there is no page: the tool bar's Add makes one.
    static QString emptyHint();
    // What an entry shows: the file name cut before the first ".qml".
    static QString shownName(const QString& fileName);
    // A page's name: its file name without the final ".qml" only, so
    // "x.qml.qml" is the page "x.qml", not "x".
    static QString pageName(const QString& fileName);

    // The page of a registered entry; empty for an entry that is not.
    QString pageOf(const FolderItem* fileItem) const;

protected:
    QString folderName() const override;
    QList<QFileInfo> listFiles() const override;
    QString sectionTitle() const override;
    void headerAdded(int index, QQuickButton* header) override;
    int entryCount(int section) const override;
    void selectEntry(const QString& name) override;
    QString emptyText() const override { return emptyHint(); }
    void openEntry(const QString& name) override;
};
