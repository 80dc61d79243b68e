/*
 * Owns the pages of a design with its screen size and version, loads and writes them as JSON, and
 * exports the first page as a Lua script. Loading checks the text before it touches the design,
 * then swaps everything at once. Exports work on a snapshot: toLua() uses it directly, while
 * save() passes it to a pool thread and reports the outcome by signal through a future watcher.
 */
#include "O_OLvglDataRoot.h"

#include "O_OLvgl.h"
#include "O_OLvglData.h"
#include "O_OLvglLua.h"
#include "QtMyFile.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QVersionNumber defaultVersion(1, 0, 0);

// The ids of a kind's list: "Button" and the first number no sibling uses.
void giveIds(QList<O_OLvglData*>& list)
{
    for (O_OLvglData* child : list) {
        if (!child->id.isEmpty())
            continue;
        int n = 1;
        QString candidate = QStringLiteral("Button1");
        // Each new candidate restarts the scan, since a sibling already passed may use that
        // number. For the ids "", "Button1", "" the first gets "Button2" and the last "Button3".
        for (bool taken = true; taken;) {
            taken = false;
            for (const O_OLvglData* other : qAsConst(list)) {
                if (!other->id.isEmpty() && other->id == candidate) {
                    taken = true;
                    candidate = QStringLiteral("Button") + QString::number(++n);
                    break;
                }
            }
        }
        child->id = candidate;
    }
}

// 480 is accepted; 0, 480.5, 40000 and the string "480" give the fallback. The upper bound is the
// largest value a signed 16-bit number holds.
int positiveInt(const QJsonValue& value, int fallback)
{
    const double number = value.toDouble(-1);
    return number >= 1 && number == std::trunc(number) && number <= 32767 ? int(number) : fallback;
}

} // namespace

O_OLvglDataRoot::O_OLvglDataRoot(QObject* parent)
    : QObject(parent)
    , version(defaultVersion)
{
    // The export draws the button pictures on a pool thread: ready them here.
    initLvglDesignerPictures();
    createEmptyPage();
}

O_OLvglDataRoot::~O_OLvglDataRoot()
{
    // A running export copied what it needs; its result has no one to tell.
    if (watcher)
        watcher->disconnect(this);
}

void O_OLvglDataRoot::createEmptyPage()
{
    O_OLvglData* page = O_OLvglData::getLvglData();
    page->type = O_OLvgl::Page;
    if (!page->isCreated)
        page->createOnly(nullptr);
    pages.append(page);
}

// Leaves the design without a page, so a page must be added afterwards, as fromJson() does. The
// nodes go back to the pool and may be handed out again: pointers to them are no longer good.
void O_OLvglDataRoot::clear()
{
    for (O_OLvglData* page : qAsConst(pages))
        O_OLvglData::releaseRecursive(page);
    pages.clear();
    version = defaultVersion;
    width = defaultWidth;
    height = defaultHeight;
}

// Ids are unique within a kind, not across the page: a Button and an ImageButton may both be
// "Button1". Pasting a copy of "Button1" beside the original clears the copy's id, and giveIds()
// then makes it "Button2"; the widget that was there first keeps its id. A page of another design
// is ignored.
void O_OLvglDataRoot::checkId(O_OLvglData* page, const QList<O_OLvglData*>& arrived)
{
    if (!pages.contains(page))
        return;
    for (int kind : {int(O_OLvgl::Button), int(O_OLvgl::ImageButton)}) {
        // Asking first matters: children[kind] would create an empty list, which toJsonObj() would
        // then write as an empty array.
        if (!page->children.contains(kind))
            continue;
        QList<O_OLvglData*>& list = page->children[kind];
        for (O_OLvglData* copy : arrived) {
            if (!list.contains(copy))
                continue;
            for (const O_OLvglData* other : qAsConst(list)) {
                if (other != copy && !arrived.contains(const_cast<O_OLvglData*>(other)) && other->id == copy->id) {
                    copy->id.clear();
                    break;
                }
            }
        }
        giveIds(list);
    }
}

QByteArray O_OLvglDataRoot::toJson() const
{
    QJsonArray ui;
    for (const O_OLvglData* page : pages) {
        const QJsonObject object = page->toJsonObj();
        // Pages that give an empty object are not written, so a design of blank pages comes out
        // with an empty "ui", for which fromJson() makes one fresh page.
        if (!object.isEmpty())
            ui.append(object);
    }
    const QJsonObject design{
        {QStringLiteral("size"), QJsonArray{width, height}},
        {QStringLiteral("ui"), ui},
        {QStringLiteral("version"), version.toString()},
    };
    return QJsonDocument(design).toJson(QJsonDocument::Compact);
}

bool O_OLvglDataRoot::fromJson(const QByteArray& text, QString* error, const std::function<void()>& beforeClear)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    QString reason;
    QJsonArray ui;
    QJsonObject object;
    if (parse.error != QJsonParseError::NoError) {
        reason = parse.errorString() + QStringLiteral(" at ") + QString::number(parse.offset);
    } else if (document.isArray()) {
        // A bare array leaves `object` empty, so size and version below keep the defaults set by
        // clear().
        ui = document.array();
    } else {
        // The form this class writes: the pages under "ui".
        object = document.object();
        if (object.value(QStringLiteral("ui")).isArray())
            ui = object.value(QStringLiteral("ui")).toArray();
        else
            reason = QStringLiteral("no \"ui\" list of pages");
    }
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    // The last moment the old nodes are intact: whoever points at them must let go here, before
    // clear() recycles them.
    if (beforeClear)
        beforeClear();
    clear();
    const QJsonArray size = object.value(QStringLiteral("size")).toArray();
    // Each side falls back by itself: [1024, 0] loads as 1024 by 480. Any other number of entries
    // keeps both defaults.
    if (size.size() == 2) {
        width = positiveInt(size.at(0), defaultWidth);
        height = positiveInt(size.at(1), defaultHeight);
    }
    const QVersionNumber read = QVersionNumber::fromString(object.value(QStringLiteral("version")).toString());
    if (!read.isNull())
        version = read;
    // The nodes read here have no items yet; they need create() before they can be shown or
    // written out again.
    pages = O_OLvglData::fromJsonArray(O_OLvgl::Page, ui);
    if (pages.isEmpty())
        createEmptyPage();
    return true;
}

QString O_OLvglDataRoot::exportFolder() const
{
    // A folder set explicitly wins; without it and without a documents folder the result is empty.
    if (!folder.isEmpty())
        return folder;
    const QString documents = QtMyFile::instance()->genericSaveDir;
    return documents.isEmpty() ? QString() : documents + QStringLiteral("/Lvgl");
}

QString O_OLvglDataRoot::toLua()
{
    QStringList failures;
    const QString text = O_OLvglExport::snapshot(*this).toLua(exportFolder(), clock ? clock() : QDateTime::currentDateTime(), &failures);
    for (const QString& failure : qAsConst(failures))
        emit message(failure);
    return text;
}

void O_OLvglDataRoot::save()
{
    // Copied here, on the design's own thread: the task never reads the design.
    const O_OLvglExport design = O_OLvglExport::snapshot(*this);
    const QString target = exportFolder();
    const QDateTime when = clock ? clock() : QDateTime::currentDateTime();
    auto* task = new QFutureWatcher<O_OLvglExportResult>(this);
    watcher = task;
    // Connected before setFuture(), so that even a task that ends at once is reported. With this
    // object as context, the handler runs on its thread and not on the pool's.
    connect(task, &QFutureWatcherBase::finished, this, [this, task] {
        const O_OLvglExportResult result = task->result();
        task->deleteLater();
        // A later save may have put its own watcher here, which must stay; an older task clears
        // just its own.
        if (watcher == task)
            watcher = nullptr;
        // The two reports do not exclude each other: an export can name failures and still have a
        // path to announce.
        for (const QString& failure : result.failures)
            emit message(failure);
        if (!result.path.isEmpty())
            emit saved(result.path);
    });
    // Everything is captured by value, so the task can outlive this object.
    task->setFuture(QtConcurrent::run([design, target, when] { return writeLvglExport(design, target, when); }));
}
