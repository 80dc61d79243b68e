// Rebuilding the Air724 script tree for a folder of 200 scripts, until every name
// is shown: under 200 ms a rebuild after adding a script reads
// as an update of the tree, not as a blank panel. The factory writes debug
// lines to stderr for every creation; run with 2>/dev/null.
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
// Writes 200 small script files, loads the tree's QML document into an offscreen window and then
// rebuilds the tree ten times. Each pass calls `refresh()` and pumps the event loop until the last
// entry has text; that wall-clock span is handed to the benchmark as the iteration's time. The
// mean over the passes is what is held against the budget.
constexpr int scripts = 200;
constexpr double budgetMs = 200.0;

bool everyNameShown(FolderAir724* folder)
{
    // `value()` yields a default-built section, or a null item, when the index is absent, so a
    // tree that is still empty counts as not shown. Only the last entry's text is checked, once
    // the count is right.
    const FolderAir724::Section section = folder->sections.value(0);
    if (section.fileItems.size() != scripts)
        return false;
    FolderItem* last = section.fileItems.value(scripts - 1);
    return last && last->fileName && !last->fileName->text().isEmpty();
}

void BM_RefreshTwoHundredScripts(benchmark::State& state)
{
    TempDocuments home;
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    for (int i = 0; i < scripts; ++i) {
        // Zero padding gives script000.h to script199.h. The file closes at the end of each pass,
        // so its content is written out before the tree is built.
        QFile file(QtMyFile::instance()->saveDirAir + QStringLiteral("/script%1.h").arg(i, 3, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write("print(1)\n") < 0) {
            state.SkipWithError("the scripts could not be written");
            return;
        }
    }
    QQuickWindow window;
    window.resize(400, 800);
    auto* flickable = qobject_cast<QQuickFlickable*>(Ui::instance()->create(QUrl(QStringLiteral("qrc:/FolderAir724Qml.qml"))));
    FolderAir724* folder = flickable ? qvariant_cast<FolderAir724*>(flickable->property("t_t")) : nullptr;
    if (!folder) {
        state.SkipWithError("the script tree could not be made");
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
        folder->refresh();
        // Past the registration delay the names are written at once.
        while (!everyNameShown(folder) && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double ms = clock.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000.0);
        // The wait also ends after 5 seconds, so the condition is asked again to tell a finished
        // tree from a timeout.
        if (!everyNameShown(folder)) {
            state.SkipWithError("not every name was shown");
            return;
        }
        totalMs += ms;
        ++runs;
    }
    const double meanMs = runs ? totalMs / runs : 0;
    state.counters["mean_ms"] = meanMs;
    state.counters["budget_ms"] = budgetMs;
    // Ten passes totalling 1,300 ms average 130 ms and pass, even if one of them took 400 ms.
    if (meanMs > budgetMs) {
        static std::string why;
        why = "refreshing 200 scripts takes " + std::to_string(meanMs) + " ms, longer than 200 ms";
        state.SkipWithError(why.c_str());
    }
    delete flickable;
}
BENCHMARK(BM_RefreshTwoHundredScripts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to be
    // set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
