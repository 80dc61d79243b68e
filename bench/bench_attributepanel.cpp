// Taking a line into the attribute panel: the rows of its kind built, its
// detail text parsed, and the panel's table view updating its cells. A held
// Down key takes a new line at every repeat, so one step, with the table's
// own work, must fit a 60 Hz frame (16.7 ms); a single take should stay under
// 2 ms for every kind.
#include "O_OAttributeTable.h"
#include "O_OAttributeTableModel.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QQuickView>
#include <QtQml/qqml.h>
#include <QtQuick/private/qquickwindow_p.h>

#include <memory>

namespace {

struct Line {
    int task;
    const char* text;
};

// One line per kind (the shortcut variables in their own task).
const Line lines[] = {
    {0, "Delay  01:02:03.04"},          {0, "T07  00:00:00.00"},
    {0, "M03     Pause"},               {0, "Coder1          Set0"},
    {0, "Jump  Hn ====C05"},            {0, "Loop  010HnCval05"},
    {60, "Task05     Run/Stop"},        {0, "HistoryY12    -Close"},
    {0, "Read Add Hw05-->RegAdd00A0H  Length2  ValSaveAs:R10~R:11"},
    {65, "Lval05  0012.50 mm/[]"},      {64, "DWeek    -1-3-5-"},
    {64, "DTime08:00:00 17:30:00"},     {0, "TX=02R00010VX.All 485-1"},
    {0, "TW=12    CH300 OFF 485-2"},
    {0, "WaitAi1=Aval03~Aval04"},       {60, "ScanDeg1  =  010\u00b0-020\u00b0"},
    {0, "C05=Rev Speed1*0002.00"},      {0, "Output  Ao0=\u2195Ai1*0.50"},
    {0, "Y 0/-/x/^/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/31"},
    {0, "P-Z Location -=Lval05 CircleQ"},
};

// The PLC page's document and tables with the panel's view in a window.
struct PanelScene {
    PanelScene()
    {
        O_OPLC::instance()->init();
        O_OAttributeTable::initResources();
        qmlRegisterType<O_OAttributeTable>("O_OAttributeTable", 1, 0, "O_OAttributeTable");
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(420, 400);
        view.setSource(QUrl(QStringLiteral("qrc:/AttributeWindow/O_OAttributeTableQml.qml")));
        view.show();
        QCoreApplication::processEvents();
    }

    // What the view does before its next frame: posted events, the table
    // view's polish, which creates and fills the cells, and the deletion of
    // the cells it released (the event loop would run it, the benchmark
    // loop does not).
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QQuickWindowPrivate::get(&view)->polishItems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    O_OAttributeTableModel* panel() { return O_OPLC::instance()->plcDevice->attributeModel; }
    O_OTaskTableModel* table(int task) { return O_OPLC::instance()->tableAll->tables.value(task); }

    QQuickView view;
};

PanelScene& scene()
{
    static PanelScene* const shared = new PanelScene;
    return *shared;
}

void write(O_OTaskTableModel* table, const QList<QPair<QString, QString>>& rows)
{
    table->setRowCount(rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) {
        table->setItemText(r, 1, rows.at(r).first);
        table->setItemText(r, 2, rows.at(r).second);
    }
}

void BM_TakeLine(benchmark::State& state)
{
    PanelScene& s = scene();
    const Line& line = lines[state.range(0)];
    O_OTaskTableModel* table = s.table(line.task);
    write(table, {{QString::fromUtf8(line.text), QStringLiteral("note")}});
    const QModelIndex index = table->index(0, 1);
    const QString text = QString::fromUtf8(line.text);
    for (auto _ : state) {
        // A line of another kind first, so every take builds its rows anew.
        s.panel()->clear();
        s.panel()->centralToAttribute(index, QModelIndex(), text, QStringLiteral("note"));
        s.settle();
    }
    state.SetLabel(line.text);
}
BENCHMARK(BM_TakeLine)->DenseRange(0, int(sizeof(lines) / sizeof(lines[0])) - 1)->Unit(benchmark::kMicrosecond);

// The model's share alone: a panel of its own, without a view, builds and
// parses the rows.
void BM_TakeLineModelOnly(benchmark::State& state)
{
    PanelScene& s = scene();
    const Line& line = lines[state.range(0)];
    O_OTaskTableModel* table = s.table(line.task);
    write(table, {{QString::fromUtf8(line.text), QStringLiteral("note")}});
    const QModelIndex index = table->index(0, 1);
    const QString text = QString::fromUtf8(line.text);
    O_OAttributeTableModel panel;
    for (auto _ : state) {
        panel.clear();
        panel.centralToAttribute(index, QModelIndex(), text, QStringLiteral("note"));
    }
    state.SetLabel(line.text);
}
BENCHMARK(BM_TakeLineModelOnly)->DenseRange(0, int(sizeof(lines) / sizeof(lines[0])) - 1)->Unit(benchmark::kMicrosecond);

// The cursor walks down a full task of mixed lines, one step per repeat.
void BM_HeldDownKey(benchmark::State& state)
{
    PanelScene& s = scene();
    O_OTaskTableModel* table = s.table(0);
    QList<QPair<QString, QString>> rows;
    for (int r = 0; r < 179; ++r) {
        const Line& line = lines[r % int(sizeof(lines) / sizeof(lines[0]))];
        // Lines of the shortcut task read as other kinds here; they still take.
        rows << qMakePair(QString::fromUtf8(line.text), QStringLiteral("row %1").arg(r));
    }
    write(table, rows);
    s.panel()->setHost(O_OPLC::instance()->tableHost);
    table->itemSelectionModel->setCurrentIndex(table->index(0, 1), QItemSelectionModel::ClearAndSelect);
    s.settle();
    for (auto _ : state) {
        if (table->itemSelectionModel->currentIndex().row() >= 177)
            table->itemSelectionModel->setCurrentIndex(table->index(0, 1), QItemSelectionModel::ClearAndSelect);
        table->down();
        s.settle();
    }
}
BENCHMARK(BM_HeldDownKey)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
