#include "Designer.h"

#include "DesignerDropArea.h"
#include "O_OGlobal.h"
#include "QtMyFile.h"

#include <QFileInfo>

Designer::Designer(QObject* parent)
    : QObject(parent)
{
    saveTimer.setSingleShot(true);
    saveTimer.setInterval(saveDelay);
    connect(&saveTimer, &QTimer::timeout, this, &Designer::saveQmlFile);
}

void Designer::uiChanged()
{
    saveTimer.start();
}

void Designer::set_designerDropArea(DesignerDropArea* value)
{
    if (designerDropArea == value)
        return;
    if (designerDropArea && designerDropArea->designer == this)
        designerDropArea->designer = nullptr;
    designerDropArea = value;
    // The canvas reaches its page's designer through this link.
    if (value)
        value->designer = this;
    emit designerDropAreaChanged();
}

void Designer::openQmlFile(const QByteArray& bytes)
{
    const QString opened = QtMyFile::instance()->absoluteFileNameD;
    // Reopening the page shown brings no bytes (the file is already open):
    // the canvas keeps its page and its unsaved edits.
    if (!pageFile.isEmpty() && opened == pageFile && bytes.trimmed().isEmpty())
        return;
    if (saveTimer.isActive())
        saveQmlFile();
    pageFile = opened;
    if (!designerDropArea)
        return;
    const int end = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    if (!designerDropArea->openPage(text)) {
        // A file that does not build is never overwritten by the page shown
        // before: the canvas starts empty and this page is not saved.
        O_ODEBUG << "page does not build====" << pageFile;
        pageFile.clear();
        designerDropArea->openPage(QString());
    }
}

bool Designer::openPageFile(const QString& name)
{
    if (saveTimer.isActive())
        saveQmlFile();
    QtMyFile::OpenStatus status = QtMyFile::OpenStatus::Opened;
    const QByteArray bytes = QtMyFile::instance()->fileOpenUi(name, &status);
    if (status == QtMyFile::OpenStatus::AlreadyOpen)
        return true;
    if (status != QtMyFile::OpenStatus::Opened)
        return false;
    openQmlFile(bytes);
    return !pageFile.isEmpty();
}

void Designer::saveQmlFile()
{
    saveTimer.stop();
    if (!designerDropArea)
        return;
    if (pageFile.isEmpty()) {
        O_ODEBUG << "no page file open: nothing saved";
        return;
    }
    // A page moved to the trash while its save was pending is not brought back.
    if (!QFileInfo::exists(pageFile)) {
        O_ODEBUG << "page file gone====" << pageFile;
        return;
    }
    QtMyFile::instance()->fileSaveInPath(designerDropArea->getUiDatas().toUtf8(), pageFile);
}
