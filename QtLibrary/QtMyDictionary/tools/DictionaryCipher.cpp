// Enciphers the dictionary's word tables for the program's resources:
// DictionaryCipher <plain table> <enciphered output> [<plain> <output> ...]
// The program deciphers them with the same built-in key, so the tables are
// never stored in plain text inside it.

#include "O_O.h"
#include "O_OFileWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    QTextStream err(stderr);
    if (arguments.isEmpty() || arguments.size() % 2 != 0) {
        err << "usage: DictionaryCipher <table.json> <output> [<table.json> <output> ...]\n";
        return 2;
    }
    for (int n = 0; n < arguments.size(); n += 2) {
        QFile in(arguments.at(n));
        if (!in.open(QIODevice::ReadOnly)) {
            err << "cannot read " << in.fileName() << "\n";
            return 1;
        }
        const QByteArray plain = in.readAll();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(plain, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            err << in.fileName() << ": not a JSON object: " << error.errorString() << "\n";
            return 1;
        }
        // Compact: the zero fill of the last block is all that follows the "}".
        const QString output = arguments.at(n + 1);
        QString reason;
        if (!O_OFileWriter::write(output,
                                  O_O::encryptionByteAttach(document.toJson(QJsonDocument::Compact), QByteArray()),
                                  &reason)) {
            err << "cannot write " << output << ": " << reason << "\n";
            return 1;
        }
    }
    return 0;
}
