#pragma once

#include "StartOptions.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

// The options of a start with these arguments after the program's name, as
// main() hands them over.
inline StartOptions parseArguments(const QStringList& arguments)
{
    std::vector<QByteArray> storage{QByteArray("QtKorvane")};
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    return parseStartOptions(int(argv.size()), argv.data());
}
