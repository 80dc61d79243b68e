/*
 * Copies text to the clipboard for the designer engines and keeps at most one standing refusal.
 * refuse() stores the text and emits it; the next succeeded() withdraws that same text, and with
 * nothing standing it emits nothing.
 */
#include "O_OUiEngine.h"

#include "O_O.h"

#include <QCoreApplication>

O_OUiEngine::O_OUiEngine(QObject* parent)
    : QObject(parent)
{
}

QString O_OUiEngine::putOnClipboard(const QString& text)
{
    if (O_O::setClipboardText(text))
        return QString();
    // A later paste would place something else or nothing at all.
    return QCoreApplication::translate("O_OUiEngine", "Not copied: the clipboard could not be set",
                                       "未复制:无法写入剪贴板");
}

void O_OUiEngine::refuse(const QString& text)
{
    standingRefusal = text;
    emit message(text);
}

void O_OUiEngine::succeeded()
{
    if (standingRefusal.isEmpty())
        return;
    // Copied and cleared before the signal, so that a slot which refuses anew keeps its own
    // refusal.
    const QString over = standingRefusal;
    standingRefusal.clear();
    emit refusalOver(over);
}

bool O_OUiEngine::copyText(const QString& text)
{
    const QString refused = putOnClipboard(text);
    if (!refused.isEmpty()) {
        refuse(refused);
        return false;
    }
    succeeded();
    return true;
}
