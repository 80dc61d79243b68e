#include "O_OProgramFile.h"

#include "O_OBoundedFile.h"
#include "O_OExclusiveName.h"

#include <QFileInfo>

#include <utility>

O_OProgramFile::O_OProgramFile(IsProgram isProgram, Say say, IsBlank isBlank)
    : m_isProgram(std::move(isProgram))
    , m_say(std::move(say))
    , m_isBlank(std::move(isBlank))
{
}

O_OProgramFile::Read O_OProgramFile::read(const QString& path, QString* text, QString* error) const
{
    const O_OBoundedFile::Result file = O_OBoundedFile::read(path);
    if (file.status == O_OBoundedFile::Status::Unreadable || file.status == O_OBoundedFile::Status::NotAFile) {
        if (error)
            *error = file.error;
        return Read::Unreadable;
    }
    // The QByteArray overload of fromUtf8 would stop at the first zero byte.
    const QString content = file.ok() ? QString::fromUtf8(file.bytes.constData(), file.bytes.size()) : QString();
    // A file past the bound is no program, and is judged unread.
    if (!file.ok() || !m_isProgram || !m_isProgram(content)) {
        m_say(tr("%1 is not a program file: nothing was opened").arg(path));
        return Read::NotProgram;
    }
    if (text)
        *text = content;
    return Read::Read;
}

void O_OProgramFile::opened(bool lossy)
{
    m_held = lossy;
    m_heldByUpload = false;
}

void O_OProgramFile::saved()
{
    m_held = false;
    m_heldByUpload = false;
}

void O_OProgramFile::holdForUpload()
{
    m_held = true;
    m_heldByUpload = true;
}

bool O_OProgramFile::mayAutoSave() const
{
    if (!m_held)
        return true;
    m_say(m_heldByUpload ? tr("The open program could not be copied before the upload: it is not saved "
                              "automatically. Save it to keep the controller's program")
                         : tr("The program read from the file was not complete: it is not saved "
                              "automatically. Save it to keep the changes"));
    return false;
}

O_OProgramFile::Leave O_OProgramFile::leave(const QString& path, const QByteArray& text, bool pending,
                                           const Write& write, O_OUnsavedEdits::Outcome* outcome)
{
    O_OUnsavedEdits::Outcome came = O_OUnsavedEdits::Outcome::written(path);
    const Leave left = leaveFor(path, text, pending, write, &came);
    if (outcome)
        *outcome = came;
    return left;
}

O_OProgramFile::Leave O_OProgramFile::leaveFor(const QString& path, const QByteArray& text, bool pending,
                                              const Write& write, O_OUnsavedEdits::Outcome* outcome)
{
    if (!pending)
        return Leave::Clean;
    if (path.isEmpty()) {
        m_say(tr("No program file is open: the changes are not saved"));
        return Leave::NoFile;
    }
    // A file read incompletely is not written over unasked.
    QString reason = QStringLiteral("it was read incompletely and is not saved over");
    if (!m_held && write && write(text, path, &reason))
        return Leave::Saved;
    QString copyError;
    const QString copy = copyBeside(path, text, write, &copyError);
    if (copy.isEmpty()) {
        m_say(tr("The changes could not be saved to %1 nor kept beside it: the program stays open").arg(path));
        *outcome = O_OUnsavedEdits::Outcome::unwritten(
                path, QStringLiteral("%1; nor beside it: %2").arg(reason, copyError), text);
        return Leave::Kept;
    }
    m_say(m_held ? tr("%1 was read incompletely and is not saved over: the changes are kept in %2").arg(path, copy)
                 : tr("The program could not be saved to %1: the changes are kept in %2").arg(path, copy));
    *outcome = O_OUnsavedEdits::Outcome::beside(path, reason, copy);
    return Leave::Copied;
}

bool O_OProgramFile::keepCopyBeforeUpload(const QString& path, const QByteArray& text, bool pending,
                                          const Write& write) const
{
    if (path.isEmpty())
        return true;
    QByteArray bytes = text;
    bool read = true;
    if (!pending) {
        if (!QFileInfo::exists(path))
            return true;
        // Replaced since it was opened by something no program can be: not
        // copied, and the automatic save is held below.
        O_OBoundedFile::Result file = O_OBoundedFile::read(path);
        read = file.ok();
        bytes = std::move(file.bytes);
    }
    // A program just added and never edited: the controller's program loses
    // nothing by replacing it, and a copy of it would only clutter the list.
    if (read && m_isBlank && m_isBlank(QString::fromUtf8(bytes.constData(), bytes.size())))
        return true;
    const QString copy = read ? copyBeside(path, bytes, write) : QString();
    if (copy.isEmpty()) {
        // Without the copy the controller's program must not reach the file
        // unasked: the caller holds the automatic save until the user saves.
        m_say(tr("The open program could not be copied before the upload: it is not saved "
                 "automatically. Save it to keep the controller's program"));
        return false;
    }
    m_say(pending ? tr("The open program is replaced by the controller's; the program with your unsaved changes "
                       "is kept as %1")
                            .arg(copy)
                  : tr("The open program is replaced by the controller's; the file as it was is kept as %1")
                            .arg(copy));
    return true;
}

QString O_OProgramFile::copyBeside(const QString& path, const QByteArray& bytes, const Write& write, QString* error)
{
    const QString suffix = QLatin1String(programSuffix);
    const QString base = path.endsWith(suffix) ? path.left(path.size() - suffix.size()) : path;
    // Written whole through a temporary file: a copy is complete or absent.
    const auto fill = [&bytes, &write](const QString& copy, QString* reason) {
        return write && write(bytes, copy, reason);
    };
    return O_OExclusiveName::create(O_OExclusiveName::bracketed(base, suffix), fill, error);
}
