#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVersionNumber>

#include <functional>

class O_OLvglData;
template <typename T> class QFutureWatcher;
struct O_OLvglExportResult;

// An LVGL design: its pages (the first one is exported and shown first), the
// device screen size and the format version. A design always has a page.
class O_OLvglDataRoot : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 800;
    static constexpr int defaultHeight = 480;

    explicit O_OLvglDataRoot(QObject* parent = nullptr);
    ~O_OLvglDataRoot() override;

    void createEmptyPage();
    void clear();
    // Gives every widget of the page without an id the first free one of
    // its kind; `arrived` (a paste) that carry an id a widget of their kind
    // already has get a free one too.
    void checkId(O_OLvglData* page, const QList<O_OLvglData*>& arrived = {});

    QByteArray toJson() const;
    // Loads a design text: the written object ("ui", "size", "version") or a
    // bare array of pages. Text that is neither leaves the design as it was
    // and returns false with the reason in `error`.
    // `beforeClear` runs once the text proved readable, before the old
    // design goes.
    bool fromJson(const QByteArray& text, QString* error = nullptr,
                  const std::function<void()>& beforeClear = {});

    // The Lua script of the first page; writes the button pictures into the
    // export folder's "img" as a side effect.
    QString toLua();
    // Writes the script as "main.lua" into the export folder on the global
    // thread pool; `saved` or `message` tells how it ended.
    void save();
    // The folder "main.lua" and "img" go to; the documents folder's "Lvgl"
    // when none was set.
    QString exportFolder() const;

    QList<O_OLvglData*> pages;
    int width = defaultWidth;
    int height = defaultHeight;
    QVersionNumber version;
    // Injectable for tests: where exports go and what time they bear.
    QString folder;
    std::function<QDateTime()> clock;

signals:
    void saved(const QString& path);
    void message(const QString& text);

private:
    QFutureWatcher<O_OLvglExportResult>* watcher = nullptr;
};
