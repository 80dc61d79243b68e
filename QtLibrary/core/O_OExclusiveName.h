#pragma once

#include "O_OFileWriter.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Files that take the first free name of a form: a copy beside its file
// ("name(1).txt"), a recovery copy, a file kept aside before its place is
// written again. Asking whether a name is free and then writing it lets two
// runs that end together pick the same name, and the later one writes over
// the copy the earlier one has just named to its user. Here a name is taken
// by creating it (O_CREAT | O_EXCL): it is handed to one caller only, who
// then fills it; a fill that fails gives the name back, so a file of such a
// name is whole or absent.
class O_OExclusiveName
{
public:
    // The next name to try, each call; empty when the form has none left.
    using Names = std::function<QString()>;
    // Puts the content into the reserved (empty) file at `path`, replacing
    // it; false when it could not, with `error` set when it is not null.
    using Fill = std::function<bool(const QString& path, QString* error)>;

    // The first free name of `names`, created exclusively and filled by
    // `fill`; its path. Empty, with `error` set, when no name could be
    // created or the fill failed: then nothing of it is left.
    static QString create(const Names& names, const Fill& fill, QString* error,
                          O_OFileWriter::Access access = O_OFileWriter::Access::Kept);
    // The same, filled with `bytes` whole through O_OFileWriter.
    static QString write(const Names& names, const QByteArray& bytes, QString* error,
                         O_OFileWriter::Access access = O_OFileWriter::Access::Kept);

    // Fills: the file at `from` moved (renamed) into the name, or copied.
    static Fill moved(const QString& from);
    static Fill copied(const QString& from);

    // "<head><tail>", then "<head>-2<tail>", "<head>-3<tail>", ...
    static Names numbered(const QString& head, const QString& tail = QString());
    // "<base>(1)<suffix>", "<base>(2)<suffix>", ...
    static Names bracketed(const QString& base, const QString& suffix);
    // The names of `first`, then those of `then`.
    static Names chained(const QString& first, const Names& then);

    O_OExclusiveName() = delete;
};
