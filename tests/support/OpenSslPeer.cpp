#include "OpenSslPeer.h"

#include <QProcess>
#include <QStandardPaths>

namespace TestSupport {

QString opensslProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("openssl"));
}

OpenSslRun runOpenSsl(const QStringList& arguments, const QByteArray& input)
{
    OpenSslRun run;
    const QString program = opensslProgram();
    if (program.isEmpty()) {
        run.error = QStringLiteral("openssl is not installed");
        return run;
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        run.error = process.errorString();
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
        run.error = QStringLiteral("openssl did not finish");
        return run;
    }
    run.output = process.readAllStandardOutput();
    run.error = QString::fromLocal8Bit(process.readAllStandardError());
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

OpenSslRun opensslEncipher(const QString& cipher, const QByteArray& key, const QByteArray& iv,
                           const QByteArray& input, bool nopad)
{
    QStringList arguments { QStringLiteral("enc"), QStringLiteral("-e"), QLatin1Char('-') + cipher,
                            QStringLiteral("-K"), QString::fromLatin1(key.toHex()) };
    if (!iv.isEmpty())
        arguments << QStringLiteral("-iv") << QString::fromLatin1(iv.toHex());
    if (nopad)
        arguments << QStringLiteral("-nopad");
    return runOpenSsl(arguments, input);
}

}
