// Rebuilding a file list of 200 files until every name is shown: the
// program list of the PLC tab and the script tree of the Lua tab. Under
// 200 ms a rebuild after adding or trashing a file reads as an update of the
// list, not as a blank panel. The factory writes debug lines to stderr for
// every creation; run with 2>/dev/null.
#include "Folder.h"
#include "FolderAir724.h"
#include "FolderItem.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Ui.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickWindow>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicktext_p.h>

#include <string>

namespace {
constexpr int files = 200;
constexpr double budgetMs = 200.0;

// What differs between the two lists: where their files lie, what one holds,
// and the document that makes the list.
struct ListKind
{
    QString (*folder)();
    const char* namePattern;
    const char* content;
    const char* document;
};

const ListKind programList{[] { return QtMyFile::instance()->genericSaveDir; }, "/program%1.txt", "Task67\n",
                           "qrc:/FolderQml.qml"};
const ListKind scriptTree{[] { return QtMyFile::instance()->saveDirAir; }, "/script%1.h", "print(1)\n",
                          "qrc:/FolderAir724Qml.qml"};

template<typename List>
bool everyNameShown(List* list)
{
    const typename List::Section section = list->sections.value(0);
    if (section.fileItems.size() != files)
        return false;
    FolderItem* last = section.fileItems.value(files - 1);
    return last && last->fileName && !last->fileName->text().isEmpty();
}

template<typename List>
void refreshTwoHundredFiles(benchmark::State& state, const ListKind& kind)
{
    TempDocuments home;
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    for (int i = 0; i < files; ++i) {
        QFile file(kind.folder() + QString::fromLatin1(kind.namePattern).arg(i, 3, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(kind.content) < 0) {
            state.SkipWithError("the files could not be written");
            return;
        }
    }
    QQuickWindow window;
    window.resize(400, 800);
    auto* flickable = qobject_cast<QQuickFlickable*>(Ui::instance()->create(QUrl(QString::fromLatin1(kind.document))));
    List* list = flickable ? qvariant_cast<List*>(flickable->property("t_t")) : nullptr;
    if (!list) {
        state.SkipWithError("the file list could not be made");
        return;
    }
    flickable->setParentItem(window.contentItem());
    flickable->setSize(QSizeF(400, 800));
    window.show();
    double totalMs = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        list->refresh();
        // Past the registration delay the names are written at once.
        while (!everyNameShown(list) && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        if (!everyNameShown(list)) {
            state.SkipWithError("not every name was shown");
            return;
        }
        totalMs += ms;
        ++runs;
    }
    const double meanMs = runs ? totalMs / runs : 0;
    state.counters["mean_ms"] = meanMs;
    state.counters["budget_ms"] = budgetMs;
    if (meanMs > budgetMs) {
        static std::string why;
        why = "refreshing 200 files takes " + std::to_string(meanMs) + " ms, longer than 200 ms";
        state.SkipWithError(why.c_str());
    }
    delete flickable;
}

void BM_RefreshTwoHundredPrograms(benchmark::State& state)
{
    refreshTwoHundredFiles<Folder>(state, programList);
}
BENCHMARK(BM_RefreshTwoHundredPrograms)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_RefreshTwoHundredScripts(benchmark::State& state)
{
    refreshTwoHundredFiles<FolderAir724>(state, scriptTree);
}
BENCHMARK(BM_RefreshTwoHundredScripts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
