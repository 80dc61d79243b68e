// One typed character in the script editor must fit in one 60 Hz frame
// (16 ms): the key through the editor's filter, the text change and its
// line's re-highlight, the bracket search, the overlays and the completion
// trigger. The editor holds a 10,000-line script in a 1280 x 800 window with
// line numbers; the cursor stands left of an unmatched "(" on the first line,
// so every keystroke's bracket search reads to the document's end.
#include "O_OCodeEditor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QStringList>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

namespace {
constexpr int lines = 10000;

QString script(const QString& firstLine)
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
    QStringList text{firstLine};
    for (int i = 1; i < lines; ++i)
        text << shapes.at(i % shapes.size()).arg(i);
    return text.join(QLatin1Char('\n'));
}

// Each keystroke goes in left of the bracket and the cursor stays there.
void typedCharacter(benchmark::State& state, const QString& firstLine)
{
    QQuickWindow window;
    window.resize(1280, 800);
    auto editor = new O_OCodeEditor(true, 2, 2, window.contentItem());
    editor->setSize(QSizeF(1280, 800));
    window.show();
    editor->textArea->setText(script(firstLine));
    editor->textArea->forceActiveFocus();
    editor->textArea->setCursorPosition(0);
    QCoreApplication::processEvents();
    const QString text(QStringLiteral("a"));
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &release);
    }
    state.counters["characters"] = editor->textArea->length();
}

void BM_TypedCharacterBeforeUnmatchedBracket(benchmark::State& state)
{
    typedCharacter(state, QStringLiteral("(unmatched"));
}
BENCHMARK(BM_TypedCharacterBeforeUnmatchedBracket)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_TypedCharacterBeforeQuote(benchmark::State& state)
{
    typedCharacter(state, QStringLiteral("\"unclosed"));
}
BENCHMARK(BM_TypedCharacterBeforeQuote)->Unit(benchmark::kMillisecond)->Iterations(50);
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
