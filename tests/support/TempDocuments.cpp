/*
 * Builds a temporary home folder and points the process's environment at it, keeping each old
 * value for the destructor to put back. The folders and the user-dirs file come first and the
 * environment last, so a failed construction leaves an error text and nothing to restore. The
 * paths handed out derive from the temporary folder, not from the environment.
 */
#include "TempDocuments.h"

#include <QDir>
#include <QFile>

TempDocuments::TempDocuments()
    : m_dir(QDir::tempPath() + QStringLiteral("/korvane-home-XXXXXX"))
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("temporary folder: ") + m_dir.errorString();
        return;
    }
    const QString root = m_dir.path();
    // The last two stand in for the system-wide configuration and data folders and stay empty, so
    // the machine's own settings are not found.
    for (const char* sub : {"Documents", "Desktop", ".config", ".local/share", ".cache", "etc-xdg", "share"}) {
        if (!QDir(root).mkpath(QString::fromLatin1(sub))) {
            m_error = QStringLiteral("cannot make ") + root + QLatin1Char('/') + QLatin1String(sub);
            return;
        }
    }
    // Written out rather than left to the default, so a system-wide
    // user-dirs.defaults or a localised folder name cannot move the documents.
    QFile dirs(configHome() + QStringLiteral("/user-dirs.dirs"));
    if (!dirs.open(QIODevice::WriteOnly)
        || dirs.write("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n") < 0) {
        m_error = QStringLiteral("cannot write ") + dirs.fileName() + QStringLiteral(": ") + dirs.errorString();
        return;
    }
    // Closing flushes the text to disk before the variables lead a reader to it.
    dirs.close();

    setEnv("HOME", root);
    setEnv("XDG_CONFIG_HOME", configHome());
    setEnv("XDG_DATA_HOME", root + QStringLiteral("/.local/share"));
    setEnv("XDG_CACHE_HOME", root + QStringLiteral("/.cache"));
    setEnv("XDG_CONFIG_DIRS", root + QStringLiteral("/etc-xdg"));
    setEnv("XDG_DATA_DIRS", root + QStringLiteral("/share"));
}

TempDocuments::~TempDocuments()
{
    // Newest first, so a name saved twice would end at its oldest value. The folder itself goes
    // after this body, when m_dir is destroyed.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->wasSet)
            qputenv(it->name.constData(), it->value);
        else
            qunsetenv(it->name.constData());
    }
}

void TempDocuments::setEnv(const char* name, const QString& value)
{
    // The old value must be read before the overwrite. The flag is kept because qgetenv gives an
    // empty array both for an unset variable and for one set to nothing.
    m_saved.append({QByteArray(name), qgetenv(name), qEnvironmentVariableIsSet(name)});
    qputenv(name, QFile::encodeName(value));
}

bool TempDocuments::isValid() const
{
    return m_error.isEmpty();
}

QString TempDocuments::errorString() const
{
    return m_error;
}

QString TempDocuments::home() const
{
    return m_dir.path();
}

QString TempDocuments::documents() const
{
    return home() + QStringLiteral("/Documents");
}

QString TempDocuments::desktop() const
{
    return home() + QStringLiteral("/Desktop");
}

QString TempDocuments::configHome() const
{
    return home() + QStringLiteral("/.config");
}
