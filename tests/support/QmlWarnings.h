#pragma once
// The warnings Qt prints for a fault of a QML binding or script: a TypeError
// or a ReferenceError at a line of a QML file, or a binding loop. Told by
// their form alone, so that a test fails on these and on nothing else that a
// run may print.

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace TestSupport {

// "qrc:/a.qml:12: TypeError: ...", "file:///b.qml:3:5: ReferenceError: ...",
// "qrc:/c.qml:7:9: QML Text: Binding loop detected for property ...",
// wherever the line carries it (after a "Warning: " or a "QWARN" prefix).
bool isQmlScriptWarning(const QString& line);
// The lines of `text` that are such warnings.
QStringList qmlScriptWarnings(const QString& text);

// In the test's own process: keeps every such warning printed while it
// lives, from any thread, and still hands each message on to the handler it
// found. One at a time.
class QmlWarningCatcher
{
public:
    QmlWarningCatcher();
    ~QmlWarningCatcher();
    QmlWarningCatcher(const QmlWarningCatcher&) = delete;
    QmlWarningCatcher& operator=(const QmlWarningCatcher&) = delete;

    // The warnings kept so far; the catcher then starts empty.
    QStringList take();

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler previous = nullptr;
    QMutex mutex;
    QStringList caught;
};

}
