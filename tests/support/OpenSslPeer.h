#pragma once
// The OpenSSL command line as an independent peer for cipher tests.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestSupport {

// The openssl program, or an empty text when it is not installed.
QString opensslProgram();

struct OpenSslRun
{
    bool ok = false;
    QByteArray output;
    QString error;
};

// Runs openssl with the arguments, input on standard input; ok only when the
// program ran and exited with 0.
OpenSslRun runOpenSsl(const QStringList& arguments, const QByteArray& input);

// `openssl enc -e -<cipher> -K <key> [-iv <iv>] [-nopad]`; the iv is left out
// when empty (ECB).
OpenSslRun opensslEncipher(const QString& cipher, const QByteArray& key, const QByteArray& iv,
                           const QByteArray& input, bool nopad);

}
