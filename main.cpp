#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

#include "O_OCodeEditorResources.h"
#include "O_OGlobal.h"
#include "O_OMySql2.h"
#include "O_OThread.h"
#include "QtMyFile.h"

namespace {

// Every message becomes one line on standard error, flushed at once so lines of
// the GUI thread and of worker thread 0 keep their order when the program dies.
void myMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    Q_UNUSED(type)
    Q_UNUSED(context)
    const QByteArray line = msg.toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

// Until the application object exists, failures of the stores go to the log.
void reportToLog(const QString& text)
{
    O_ODEBUG << text;
}

}

int main(int argc, char* argv[])
{
    qInstallMessageHandler(myMessageOutput);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QtKorvane"));
    // The code editor's schemes and language files live in a static library:
    // its resources exist only once registered.
    initCodeEditorResources();

    O_OThread::i(0);

    QtMyFile* files = QtMyFile::instance();
    QObject::connect(files, &QtMyFile::message, &app, reportToLog);
    files->init(QStringLiteral("QtKorvane"));

    O_OMySql2* store = O_OMySql2::instance();
    QObject::connect(store, &O_OMySql2::message, &app, reportToLog);
    store->init();

    // No window exists yet: start-up ends here.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int code = app.exec();
    O_OThread::quitAll();
    return code;
}
