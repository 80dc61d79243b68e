/*
 * Picks QML script faults out of Qt's messages by the form of the text, either from a finished log
 * or live through a message handler that finds its catcher in a file-wide pointer.
 */
#include "QmlWarnings.h"

#include <QMutexLocker>
#include <QRegularExpression>

namespace TestSupport {

namespace {

QmlWarningCatcher* active = nullptr;

}

bool isQmlScriptWarning(const QString& line)
{
    static const QRegularExpression form(QStringLiteral(
        R"(\.qml:\d+(?::\d+)?: (?:(?:TypeError|ReferenceError): |QML [\w.]+: Binding loop detected for property ))"));
    return form.match(line).hasMatch();
}

QStringList qmlScriptWarnings(const QString& text)
{
    QStringList found;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (isQmlScriptWarning(line))
            found << line;
    }
    return found;
}

QmlWarningCatcher::QmlWarningCatcher()
{
    Q_ASSERT(!active);
    // Set before the handler goes in, so the first message handled already finds its catcher.
    active = this;
    previous = qInstallMessageHandler(handle);
}

QmlWarningCatcher::~QmlWarningCatcher()
{
    qInstallMessageHandler(previous);
    active = nullptr;
}

QStringList QmlWarningCatcher::take()
{
    QMutexLocker lock(&mutex);
    QStringList all;
    all.swap(caught);
    return all;
}

void QmlWarningCatcher::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QmlWarningCatcher* catcher = active;
    if (!catcher)
        return;
    if (type == QtWarningMsg && isQmlScriptWarning(text)) {
        // The lock ends with this block, so the previous handler runs without holding up take().
        QMutexLocker lock(&catcher->mutex);
        catcher->caught << text;
    }
    if (catcher->previous)
        catcher->previous(type, context, text);
}

}
