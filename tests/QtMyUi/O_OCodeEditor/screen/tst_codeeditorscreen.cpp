// The script editor as a user sees it: Lua with Chinese aliases and
// comments, line numbers, the current-line band, bracket boxes, selection
// markers and the open completion popup. Saved as a PNG to be looked at.
#include "KTry.h"
#include "O_OAir724Completer.h"
#include "O_OCodeEditor.h"
#include "O_OCodeEditorForeground.h"
#include "O_OForeParenthesis.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>

class tst_CodeEditorScreen : public QObject
{
    Q_OBJECT

private slots:
    void editorScreen();
};

void tst_CodeEditorScreen::editorScreen()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does)");
    QQuickWindow window;
    window.resize(900, 500);
    window.setColor(Qt::white);
    auto editor = new O_OCodeEditor(true, 2, 2, window.contentItem());
    editor->setSize(QSizeF(900, 500));
    editor->textArea->setText(QStringLiteral(
        "-- 读取模拟量并上报\n"
        "局部 count = 0\n"
        "function report(value)\n"
        "    如果 value > 10 然后\n"
        "        print(\"high\", (value - 10) * 2)\n"
        "    结束\n"
        "end\n"
        "/* 主循环 */\n"
        "while true do\n"
        "    report(count)\n"
        "    count = count + 1\n"
        "end\n"
        "ret"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    editor->textArea->forceActiveFocus();
    // From "function" to the "(" of "(value - 10)": markers at the ends of
    // lines 3 and 4, and the cursor left of the bracket gives the boxes.
    const QString text = editor->textArea->text();
    editor->textArea->select(text.indexOf("function"), text.indexOf("(value - 10)"));
    KTRY_VERIFY(!editor->foreground->used.isEmpty());
    QVERIFY(editor->foreground->first->isVisible());
    // The popup for the last word, under its line.
    const QRectF line = editor->textArea->cursorRectangle();
    editor->completer->setCompletionPrefix(40, 13 * line.height(), QStringLiteral("ret"));
    QVERIFY(editor->completer->isVisible());

    const QImage picture = window.grabWindow();
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/codeeditor.png");
    QVERIFY2(picture.save(file), qPrintable(file));
}

QTEST_MAIN(tst_CodeEditorScreen)
#include "tst_codeeditorscreen.moc"
