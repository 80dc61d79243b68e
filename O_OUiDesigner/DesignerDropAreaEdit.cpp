// The edit commands of the page designer's canvas: each rewrites the page
// text for the selected elements and leaves one history step.
#include "DesignerDropArea.h"

#include "LayoutT.h"
#include "O_O.h"
#include "O_ODragBorder1.h"
#include "O_OUiEngine.h"
#include "Ui.h"

#include <O_OGlobal.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QtQuick/private/qquickmousearea_p.h>

#include <algorithm>

namespace {

// The fill that stands in place of an element's geometry while it is in a layout. breakLayout
// finds it again by the same two markers, so both must keep the form that getIdLayout and
// replaceIdLayout search for.
QString layoutFill(const QString& id)
{
    return QStringLiteral("/*L(") + id + QStringLiteral("*/") + Ui::LayoutLaa + QStringLiteral("/*") + id
            + QStringLiteral(")L*/");
}

// The import lines that the element types named in `blocks` need.
QStringList importsOf(const QString& blocks)
{
    static const QRegularExpression typePattern(QStringLiteral("\\*/([A-Za-z_][A-Za-z0-9_]*)\\{id:"));
    QStringList lines;
    // Elements of a layout carry its fill through LayoutT.
    if (blocks.contains(Ui::LayoutLaa))
        lines.append(LayoutT::import.trimmed());
    auto it = typePattern.globalMatch(blocks);
    while (it.hasNext()) {
        const QString import = QString::fromUtf8(Ui::getImport(Ui::enumIntQtUi(it.next().captured(1))));
        for (const QString& line : import.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!lines.contains(line))
                lines.append(line);
        }
    }
    return lines;
}

// Adds each line the import part of `text` does not hold yet.
void addImports(QString& text, const QStringList& lines)
{
    // The boundary is searched anew for each line, because every insertion moves it. The line
    // break is part of the comparison, so "import QtQuick" does not count as present just because
    // "import QtQuick.Controls" is.
    for (const QString& line : lines) {
        const int boundary = text.indexOf(Ui::UiBoundary);
        if (boundary < 0)
            return;
        if (!text.left(boundary).contains(line + QLatin1Char('\n')))
            text.insert(boundary, line + QLatin1Char('\n'));
    }
}

// Searches depth first below `item`; `item` itself is never compared. Null when no descendant has
// the name.
QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Returns the selected frames whose item still has a block in the page text and fills `blocks`
// with those blocks by id. The other selected frames are released on the way. Every returned frame
// has an item, so callers use `attached` unchecked. The map is sorted by id and the list is not,
// so the two must not be paired by position.
QList<O_ODragBorder1*> DesignerDropArea::collectSelected(QMap<QString, QString>* blocks)
{
    QList<O_ODragBorder1*> taken;
    QList<O_ODragBorder1*> released;
    for (O_ODragBorder1* frame : selectedFrames()) {
        const QString id = frame->attached ? frame->attached->objectName() : QString();
        const QString block = id.isEmpty() ? QString() : getId(id);
        if (block.isEmpty()) {
            released.append(frame);
            continue;
        }
        blocks->insert(id, block);
        taken.append(frame);
    }
    releaseFrames(released);
    return taken;
}

// Moves the frames to the spare list. They are not destroyed, and their item and visibility are
// not touched here.
void DesignerDropArea::releaseFrames(const QList<O_ODragBorder1*>& frames)
{
    for (O_ODragBorder1* frame : frames) {
        dragBorders.removeAll(frame);
        dragBordersSpare.append(frame);
    }
}

// The blocks are copies and the page text stays as it is, but selected frames without a block are
// released as in collectSelected.
QMap<QString, QString> DesignerDropArea::takeSelectedUis()
{
    QMap<QString, QString> blocks;
    collectSelected(&blocks);
    return blocks;
}

// Works on a copy, so a caller can still give up with the page unchanged. A block nested in one
// already deleted is simply not found again.
QString DesignerDropArea::withoutBlocks(const QMap<QString, QString>& blocks) const
{
    QString text = uiDatas;
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it)
        deleteId(it.key(), text);
    return text;
}

// Writes a JSON object of the version entry and one entry per element, id to block. Positions are
// made relative to the selection's top left corner: elements at (30,50) and (80,20) give the
// origin (30,20) and are stored at (0,30) and (50,0).
bool DesignerDropArea::copy()
{
    QMap<QString, QString> blocks;
    const QList<O_ODragBorder1*> frames = collectSelected(&blocks);
    if (blocks.isEmpty() || frames.isEmpty())
        return false;
    qint16 ox = toShort(frames.first()->attached->x());
    qint16 oy = toShort(frames.first()->attached->y());
    for (O_ODragBorder1* frame : frames) {
        ox = std::min(ox, toShort(frame->attached->x()));
        oy = std::min(oy, toShort(frame->attached->y()));
    }
    QJsonObject clip;
    clip.insert(Ui::uiVersion, Ui::uiVersionNumber);
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
        QString block = it.value();
        // One block without an x and y of its own refuses the whole copy, before the clipboard is
        // touched.
        if (!moveBlock(block, it.key(), -ox, -oy))
            return false;
        clip.insert(it.key(), block);
    }
    const QString refused = O_OUiEngine::putOnClipboard(QString::fromUtf8(QJsonDocument(clip).toJson(QJsonDocument::Indented)));
    if (refused.isEmpty())
        return true;
    emit message(refused);
    return false;
}

// Copying leaves no history step, so a cut is undone as the one step that deleted() pushes.
void DesignerDropArea::cut()
{
    // Without a copy on the clipboard the elements would simply be lost.
    if (copy())
        deleted();
}

void DesignerDropArea::paste()
{
    if (!isDesignerPage()) {
        emit message(notDesignerPageText());
        return;
    }
    // Text that is not JSON gives a null document with an empty object, which the test below turns
    // away.
    const QJsonDocument document = QJsonDocument::fromJson(QGuiApplication::clipboard()->text().toUtf8());
    const QJsonObject clip = document.object();
    if (!document.isObject() || !clip.contains(Ui::uiVersion))
        return;
    // The mouse position becomes the top left corner of the pasted group, since copy() stored the
    // blocks relative to theirs.
    const qint16 ox = mouseArea ? toShort(mouseArea->mouseX()) : 0;
    const qint16 oy = mouseArea ? toShort(mouseArea->mouseY()) : 0;
    QString pasted;
    for (auto it = clip.constBegin(); it != clip.constEnd(); ++it) {
        if (it.key() == Ui::uiVersion)
            continue;
        QString block = it.value().toString();
        // An entry that is no string reads as empty text and fails here too. Nothing has been
        // changed yet, so the whole paste is dropped.
        if (!moveBlock(block, it.key(), ox, oy))
            return;
        pasted += block;
    }
    const QString textBefore = uiDatas;
    const QList<QString> idsBefore = getSelectList();
    // The names framed before the paste. Pasted elements may be renamed below, so they are
    // recognised afterwards as the names missing from this set, not by their clipboard ids.
    QSet<QString> known;
    for (O_ODragBorder1* frame : qAsConst(dragBorders)) {
        if (frame->attached)
            known.insert(frame->attached->objectName());
    }
    QString text = uiDatas;
    const int end = text.lastIndexOf(QLatin1Char('}'));
    if (end < 0 || pasted.isEmpty())
        return;
    text.insert(end, pasted);
    // A pasted type from a module the page does not import yet would keep
    // the page from building.
    addImports(text, importsOf(pasted));
    // Must run before the page is built, as QML refuses duplicate ids. The later block counts as
    // the copy: with button1 and button2 on the page, a pasted button1 becomes button3.
    removeTheSameId(text);
    if (!showText(text, idsBefore, textBefore))
        return;
    QList<QString> names;
    for (O_ODragBorder1* frame : qAsConst(dragBorders)) {
        if (frame->attached && !known.contains(frame->attached->objectName()))
            names.append(frame->attached->objectName());
    }
    // Selected before the step is pushed, because a step records the selection of the moment as
    // the one that redo restores.
    selected(names);
    pushStep(idsBefore, textBefore, false);
}

void DesignerDropArea::deleted()
{
    QMap<QString, QString> blocks;
    collectSelected(&blocks);
    if (blocks.isEmpty())
        return;
    // Undo brings back this text and selects the deleted elements again.
    const QString textBefore = uiDatas;
    QString text = withoutBlocks(blocks);
    if (showText(text, blocks.keys(), textBefore))
        pushStep(blocks.keys(), textBefore, false);
}

void DesignerDropArea::layout(int type)
{
    if (type != Ui::RowLayout && type != Ui::ColumnLayout)
        return;
    QMap<QString, QString> blocks;
    const QList<O_ODragBorder1*> frames = collectSelected(&blocks);
    if (blocks.isEmpty())
        return;
    const QString textBefore = uiDatas;
    QString text = withoutBlocks(blocks);
    int x = INT_MAX;
    int y = INT_MAX;
    int z = 0;
    int sumWidth = 0;
    int sumHeight = 0;
    for (O_ODragBorder1* frame : frames) {
        QQuickItem* item = frame->attached;
        x = std::min(x, int(item->x()));
        y = std::min(y, int(item->y()));
        z = std::max(z, int(item->z()));
        sumWidth = int(sumWidth + item->width());
        sumHeight = int(sumHeight + item->height());
    }
    // At least 1, because an empty `blocks` has already returned, so the averages below never
    // divide by zero.
    const int n = frames.size();
    const bool row = type == Ui::RowLayout;
    // Sizes add up along the layout and are averaged across it, with a minimum of 50. Items of
    // 100x30, 80x40 and 60x50 give a row of 240x50 (the average height 40 is raised) and a column
    // of 80x120.
    const int width = std::max(row ? sumWidth : sumWidth / n, 50);
    const int height = std::max(row ? sumHeight / n : sumHeight, 50);
    QString layoutId;
    const QString element = Ui::createBody(Ui::enumStrQtUi(type), text, std::max(x, 0), std::max(y, 0), z, width,
                                           height, &layoutId);
    text = Ui::addToUiDatas(QString::fromUtf8(Ui::getImport(Ui::Layout)), element, text, Ui::root);
    // Nothing is changed unless every taken element finds its place.
    if (text.isEmpty())
        return;
    // The blocks are added in the string order of their ids, button10 before button2, not by their
    // place on the canvas.
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
        QString block = it.value();
        // Returning here leaves the page as it was, since only the local `text` has been rewritten
        // so far.
        if (getIdGeometry(it.key(), block).isEmpty())
            return;
        replaceIdGeometry(it.key(), layoutFill(it.key()), block);
        Ui::addToUiDatas(block, text, layoutId);
    }
    addImports(text, {LayoutT::import.trimmed()});
    removeTheSameId(text);
    if (!showText(text, blocks.keys(), textBefore))
        return;
    selected(layoutId);
    pushStep(blocks.keys(), textBefore, false);
}

void DesignerDropArea::rowLayout()
{
    layout(Ui::RowLayout);
}

void DesignerDropArea::columnLayout()
{
    layout(Ui::ColumnLayout);
}

void DesignerDropArea::breakLayout()
{
    // Read before takeSelectedUis, which may release frames and so shorten the selection.
    const QList<QString> idsBefore = getSelectList();
    const QString textBefore = uiDatas;
    const QMap<QString, QString> blocks = takeSelectedUis();
    QString text = uiDatas;
    bool removed = false;
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
        const QString& id = it.key();
        // A layout is recognised by its id alone, such as rowLayout1; other selected elements stay
        // untouched.
        if (!id.contains(QLatin1String("rowLayout")) && !id.contains(QLatin1String("columnLayout")))
            continue;
        // This removes the children along with the layout. They are taken from the copy in
        // `blocks`, and with their old blocks gone from `text` they do not clash with themselves
        // in removeTheSameId below.
        deleteId(id, text);
        removed = true;
        QQuickItem* layoutItem = findItem(uiRoot, id);
        if (!layoutItem)
            continue;
        for (QQuickItem* child : layoutItem->childItems()) {
            const QString name = child->objectName();
            if (name.isEmpty() || !it.value().contains(name))
                continue;
            QString childBlock = getId(name, it.value());
            if (childBlock.isEmpty())
                continue;
            // In a layout the text holds only the fill, so the position comes from the live items.
            // A child at (60,0) in a layout at (100,40) gets x:160 and y:40.
            replaceIdLayout(name, setLayoutChildGeometry(layoutItem, child), childBlock);
            removeTheSameId(name, childBlock, {text});
            Ui::addToUiDatas(childBlock, text, Ui::root);
        }
    }
    // Also a layout without children is a change the user can take back.
    if (!removed)
        return;
    dragHide();
    if (showText(text, idsBefore, textBefore))
        pushStep(idsBefore, textBefore, false);
}
