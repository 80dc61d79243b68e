// Highlighting runs on every keystroke of a script editor. Re-highlighting the
// line a keystroke changed must stay under 1 ms (one share of a 16 ms frame
// that the bracket search, the overlays and painting also need); the first
// pass over a 10,000-line script, what opening it costs, under 1 s.
#include "O_OAir724Highlighter.h"
#include "QJSONHighlighter.h"
#include "QSyntaxStyle.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
constexpr int lines = 10000;

// About 30 characters a line: Lua with the Chinese aliases, strings, numbers,
// line and block comments.
QString script()
{
    static const QStringList shapes{
        QStringLiteral("局部 变量%1 = %1 -- 计数"),
        QStringLiteral("如果 x%1 > 0x1F 然后"),
        QStringLiteral("    print(\"value\", a.b:c(%1))"),
        QStringLiteral("/* block %1 */ y = 3.5"),
        QStringLiteral("local t%1 = {name = \"n\"}"),
        QStringLiteral("for i=1,#l%1 do f(i) end"),
        QStringLiteral("结束 -- %1 done"),
        QStringLiteral("require \"sys\" sys.wait(%1)"),
    };
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << shapes.at(i % shapes.size()).arg(i);
    return text.join(QLatin1Char('\n'));
}

QString json()
{
    QStringList text{QStringLiteral("{")};
    for (int i = 0; i < lines - 2; ++i)
        text << QStringLiteral("  \"key%1\": {\"v\": %1, \"on\": true},").arg(i);
    text << QStringLiteral("}");
    return text.join(QLatin1Char('\n'));
}

// The highlighter's own work: a document without a layout, as the paints do
// not depend on one.
template<typename Highlighter>
void firstPass(benchmark::State& state, const QString& text)
{
    QTextDocument document;
    document.setPlainText(text);
    Highlighter highlighter(nullptr);
    highlighter.setSyntaxStyle(QSyntaxStyle::defaultStyle());
    highlighter.setDocument(&document);
    for (auto _ : state)
        highlighter.rehighlight();
    state.SetItemsProcessed(state.iterations() * lines);
}

// One keystroke in the middle of the text: Qt re-highlights the changed line
// and goes on only when its block state changes, which a plain character
// does not. The line is re-highlighted directly, so the figure is the
// highlighter's share and not the document layout's.
template<typename Highlighter>
void keystroke(benchmark::State& state, const QString& text)
{
    QTextDocument document;
    document.setPlainText(text);
    Highlighter highlighter(nullptr);
    highlighter.setSyntaxStyle(QSyntaxStyle::defaultStyle());
    highlighter.setDocument(&document);
    highlighter.rehighlight();
    const QTextBlock line = document.findBlockByNumber(lines / 2 + 1);
    for (auto _ : state)
        highlighter.rehighlightBlock(line);
}

void BM_ScriptFirstPass(benchmark::State& state) { firstPass<O_OAir724Highlighter>(state, script()); }
void BM_ScriptKeystroke(benchmark::State& state) { keystroke<O_OAir724Highlighter>(state, script()); }
void BM_JsonFirstPass(benchmark::State& state) { firstPass<QJSONHighlighter>(state, json()); }
void BM_JsonKeystroke(benchmark::State& state) { keystroke<QJSONHighlighter>(state, json()); }
} // namespace

BENCHMARK(BM_ScriptFirstPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonFirstPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonKeystroke)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
