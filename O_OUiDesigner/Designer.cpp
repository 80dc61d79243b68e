/*
 * Joins the palette, the canvas and the attribute panel of the page editing screen, and keeps the
 * page on the canvas tied to its file. Each part arrives through its own setter, which fills it or
 * links it to the others. A page comes in through openPageFile and openQmlFile, which hand its
 * text to the canvas. Changes come back through uiChanged, which starts saveTimer; saveQmlFile
 * then reads the canvas and writes to pageFile. An empty pageFile means that the canvas has no
 * file, and saveQmlFile then refuses to write.
 */
#include "Designer.h"

#include "DesignerDropArea.h"
#include "O_OListViewSection.h"
#include "O_OTable.h"
#include "O_OTableBase.h"
#include "O_OTableBaseModel.h"
#include "O_OTableView.h"
#include "O_OUi.h"
#include "QtMyFile.h"
#include "Tr.h"
#include "Ui.h"

#include <O_OGlobal.h>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickWindow>
#include <QtQuick/private/qquicktextedit_p.h>

namespace {
// Guarded, so that last() gives null instead of a dangling pointer once this designer is
// destroyed.
QPointer<Designer> lastDesigner;
constexpr QSize scriptWindowSize(640, 480);
}

Designer::Designer(QObject* parent)
    : QObject(parent)
{
    saveTimer.belongsTo([this] { return !edits.calledOff(); });
    qRegisterMetaType<DesignerDropArea*>();
    qRegisterMetaType<O_OListViewSection*>();
    qRegisterMetaType<O_OTableBase*>();
    // The window has no parent, so the destructor deletes it. The text edit is a child of the
    // window's content item and goes with it.
    scriptWindow = new QQuickWindow;
    scriptWindow->resize(scriptWindowSize);
    scriptText = new QQuickTextEdit(scriptWindow->contentItem());
    O_OUi::anchorsFill(scriptText, scriptWindow->contentItem());
    scriptText->setWrapMode(QQuickTextEdit::WrapAtWordBoundaryOrAnywhere);
    scriptText->setTextFormat(QQuickTextEdit::AutoText);
    lastDesigner = this;
    // Put in the trash by the user: the page's pending edit goes with it.
    connect(&QtMyFile::instance()->trash, &QtMyFileTrash::movedToTrash, this, [this](const QString& path) {
        // The page's name is made absolute before it is compared; another file going to the trash
        // leaves the pending save alone.
        if (pageFile.isEmpty() || QFileInfo(pageFile).absoluteFilePath() != path)
            return;
        saveTimer.stop();
        edits.dropped(path);
        // Nothing writes it back from the trash.
        pageFile.clear();
    });
}

Designer::~Designer()
{
    // Edits of the last seconds before the screen closes are not lost.
    savePending();
    delete scriptWindow;
    for (const QList<UiItem*>& entries : qAsConst(uiItems))
        qDeleteAll(entries);
}

Designer* Designer::last()
{
    return lastDesigner;
}

void Designer::onClicked()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime)
        O_ODEBUG << "剪贴板====" << mime->hasImage() << mime->hasHtml() << mime->hasText();
}

void Designer::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void Designer::set_listViewSection(O_OListViewSection* value)
{
    if (listViewSection == value)
        return;
    listViewSection = value;
    addUiItems();
    emit listViewSectionChanged();
}

void Designer::set_designerDropArea(DesignerDropArea* value)
{
    if (designerDropArea == value)
        return;
    // The back link is cleared only while it still points here: another designer may have taken
    // over the old canvas, and its link must stay.
    if (designerDropArea && designerDropArea->designer == this)
        designerDropArea->designer = nullptr;
    if (designerDropArea)
        disconnect(designerDropArea, &DesignerDropArea::message, this, &Designer::message);
    designerDropArea = value;
    // The canvas reaches its page's designer through this link, and the
    // user through the designer's messages.
    if (value) {
        value->designer = this;
        connect(value, &DesignerDropArea::message, this, &Designer::message);
    }
    emit designerDropAreaChanged();
}

void Designer::set_attributeItem(QQuickItem* value)
{
    if (attributeItem == value)
        return;
    attributeItem = value;
    setAttributeItem();
    emit attributeItemChanged();
}

void Designer::set_attributeTable(O_OTableBase* value)
{
    if (attributeTable == value)
        return;
    attributeTable = value;
    setAttributeTable();
    emit attributeTableChanged();
}

// Rebuilds the palette from nothing. The map owns its entries, so pointers to earlier ones are
// dead after this call. The translated captions serve as map keys too, and sectionNames keeps the
// display order, which the map, sorted by key, would not.
void Designer::addUiItems()
{
    for (const QList<UiItem*>& entries : qAsConst(uiItems))
        qDeleteAll(entries);
    uiItems.clear();
    Tr* tr = Tr::instance();
    sectionNames = QStringList{tr->Button, tr->Text};
    uiItems.insert(sectionNames.at(0), {new UiItem{QStringLiteral("Button"), Ui::Button, tr->Button}});
    uiItems.insert(sectionNames.at(1),
                   {new UiItem{QStringLiteral("O_OTextCenterAuto"), Ui::O_OTextCenterAuto, tr->Text}});
    if (!listViewSection)
        return;
    // One size per section, in the order of sectionNames: with one button and one text entry the
    // list is 1, 1.
    QList<int> sizes;
    for (const QString& name : qAsConst(sectionNames))
        sizes.append(uiItems.value(name).size());
    listViewSection->setSizes(sectionNames, sizes);
}

void Designer::setAttributeItem()
{
    // The table is made once. As long as it lives, another attribute item does not get a new one.
    if (!attributeItem || table)
        return;
    auto* made = qobject_cast<O_OTable*>(Ui::instance()->create(Ui::O_OTable, QStringLiteral("O_OTableAttributeItem")));
    if (!made) {
        O_ODEBUG << "属性表创建失败====";
        return;
    }
    table = made;
    // The parent item places the table on screen, the QObject parent owns it; setting one does not
    // set the other.
    made->setParentItem(attributeItem);
    made->setParent(attributeItem);
    O_OUi::anchorsFill(made, attributeItem);
    made->setReuseItems(true);
    // The table is the context object, so the connection ends with it. The direct call that
    // follows covers a canvas that was set before the table existed.
    connect(this, &Designer::designerDropAreaChanged, made, [this] { bindAttributeModel(); });
    bindAttributeModel();
}

void Designer::bindAttributeModel()
{
    if (!table)
        return;
    O_OTableBaseModel* model = designerDropArea ? designerDropArea->tableBaseModel : nullptr;
    if (table->baseModel == model)
        return;
    // The field is written directly, so the table has to be initialised and its modelChanged
    // emitted by hand. Without a canvas the model is null.
    table->baseModel = model;
    table->modelInit();
    emit table->modelChanged();
}

void Designer::setAttributeTable()
{
    if (!attributeTable || !designerDropArea)
        return;
    if (attributeTable->root)
        attributeTable->root->setReuseItems(false);
    attributeTable->set_model(designerDropArea->tableBaseModel);
}

// Has to run before the next page is opened: openQmlFile flushes a pending save, and pageFile
// still names the page being left.
void Designer::leaveForSavedAs()
{
    saveTimer.stop();
    edits.dropped(pageFile);
}

void Designer::savePending()
{
    saveTimer.flush();
}

void Designer::openQmlFile(const QByteArray& bytes)
{
    const QString opened = QtMyFile::instance()->absoluteFileNameD;
    // Reopening the page shown brings no bytes (the file is already open):
    // the canvas keeps its page and its unsaved edits.
    if (!pageFile.isEmpty() && opened == pageFile && bytes.trimmed().isEmpty())
        return;
    // Must come before pageFile changes and before the canvas is refilled. Later, the old page's
    // text would go into the new page's file.
    savePending();
    saveTimer.stop();
    pageFile = opened;
    if (!designerDropArea)
        return;
    // The text ends at the first zero byte, if there is one: five bytes with a zero in third place
    // give a page of two characters.
    const int end = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    if (!designerDropArea->openPage(text)) {
        // A file that does not build is never overwritten by the page shown
        // before: the canvas starts empty and this page is not saved.
        O_ODEBUG << "页面无法创建====" << pageFile;
        pageFile.clear();
        designerDropArea->openPage(QString());
    }
}

bool Designer::openPageFile(const QString& name)
{
    savePending();
    QtMyFile::OpenStatus status = QtMyFile::OpenStatus::Opened;
    const QByteArray bytes = QtMyFile::instance()->fileOpenUi(name, &status);
    if (status == QtMyFile::OpenStatus::AlreadyOpen)
        return true;
    if (status != QtMyFile::OpenStatus::Opened)
        return false;
    openQmlFile(bytes);
    // openQmlFile clears pageFile when the page does not build, so an empty name here is the sign
    // of failure.
    return !pageFile.isEmpty();
}

void Designer::saveQmlFile()
{
    saveTimer.stop();
    if (!designerDropArea)
        return;
    if (pageFile.isEmpty()) {
        O_ODEBUG << "保存文件失败==ui==";
        return;
    }
    // A page moved to the trash while its save was pending is dropped when
    // it goes; one that vanished otherwise (removed or renamed by another
    // program) keeps the edit, where the user looks for it.
    QtMyFile* files = QtMyFile::instance();
    // Asked before the write, which creates the file again and would hide that it was gone.
    const bool vanished = !QFileInfo::exists(pageFile);
    const QByteArray bytes = designerDropArea->getUiDatas().toUtf8();
    QString error;
    if (!files->fileSaveInPath(bytes, pageFile, &error)) {
        // The timer is already stopped, so nothing here tries again by itself; the text goes to
        // edits together with the error and the file name.
        edits.failed(pageFile, error, bytes);
        return;
    }
    edits.written(pageFile);
    if (vanished)
        emit files->message(tr("\"%1\" was removed or renamed by another program: the page is saved there again.")
                                    .arg(pageFile));
}

void Designer::uiChanged()
{
    saveTimer.start();
}

// show does nothing for a window that is already visible, perhaps behind others; raise brings it
// to the front.
void Designer::showScriptWindow()
{
    scriptWindow->show();
    scriptWindow->raise();
}
