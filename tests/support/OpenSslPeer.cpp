/*
 * Finds the openssl program, feeds it the input and gathers output, error text and success in one
 * result; opensslEncipher only builds the arguments for that.
 */
#include "OpenSslPeer.h"

#include "ProgramRun.h"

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
    const ProgramRun done = runProgram(program, arguments, input);
    run.output = done.output;
    // A failure to run takes precedence over what the program printed. Warnings of a successful
    // run land here too, so test ok, not an empty error.
    run.error = done.failure.isEmpty() ? QString::fromLocal8Bit(done.errorOutput) : done.failure;
    run.ok = done.ok();
    return run;
}

OpenSslRun opensslEncipher(const QString& cipher, const QByteArray& key, const QByteArray& iv,
                           const QByteArray& input, bool nopad)
{
    // Key and iv go as hex digits: the bytes 01 ab become 01ab.
    QStringList arguments { QStringLiteral("enc"), QStringLiteral("-e"), QLatin1Char('-') + cipher,
                            QStringLiteral("-K"), QString::fromLatin1(key.toHex()) };
    if (!iv.isEmpty())
        arguments << QStringLiteral("-iv") << QString::fromLatin1(iv.toHex());
    if (nopad)
        arguments << QStringLiteral("-nopad");
    return runOpenSsl(arguments, input);
}

}
