#pragma once

#include "O_OUnsavedEdits.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

// The program file of a document whose tables the user edits and a delayed
// save writes: what every PLC program document needs of its file, whatever
// its words and numbering.
//   - reading: a file is read whole and judged before anything switches; a
//     text that is no program is refused, and the file stays untouched; a
//     file past O_OBoundedFile's bound is refused so before it is read;
//   - the hold: a reading that dropped something holds the automatic save,
//     so that the file is not written over unasked; a save the user asks for
//     lifts it;
//   - leaving the open file (a switch, the close): the pending edit goes to
//     its file, else into a copy beside it ("name(1).txt"), else the
//     document stays on its file with the edit and nothing switches;
//   - the end of the run: the same, and what came of the edit is the
//     document's answer to the end (O_OUnsavedEdits);
//   - an upload from the controller: the open program is copied beside its
//     file first, or the automatic save is held.
// The document keeps its own words and numbering: it says what a program is,
// composes the text, applies the reading, and writes (`Write`).
//
// Threads: the hold is the document's and is touched in the document's
// thread only; read(), copyBeside() and keepCopyBeforeUpload() touch no
// state and work in any thread.
class O_OProgramFile
{
    Q_DECLARE_TR_FUNCTIONS(O_OProgramFile)
public:
    // A line for the user, in the document's message place.
    using Say = std::function<void(const QString& text)>;
    // Whether a text is a program the document may open.
    using IsProgram = std::function<bool(const QString& text)>;
    // Whether a program holds nothing the user made (a new program's bare
    // first line): such a file is not worth a copy.
    using IsBlank = std::function<bool(const QString& text)>;
    // Writes bytes whole to path or leaves the old file (a temporary file
    // replaces it); false after saying why, with `error` set to the reason.
    using Write = std::function<bool(const QByteArray& bytes, const QString& path, QString* error)>;

    static constexpr char programSuffix[] = ".txt";

    O_OProgramFile(IsProgram isProgram, Say say, IsBlank isBlank = nullptr);

    // ---- reading ----
    enum class Read { Read, Unreadable, NotProgram };
    // Reads the file at path whole into text; a file that is no program is
    // refused and said. An unreadable file is not said here (each document
    // says it in its own words); `error` gets the reason.
    Read read(const QString& path, QString* text, QString* error = nullptr) const;

    // ---- the hold ----
    // A reading was applied: held when it dropped something.
    void opened(bool lossy);
    // A save the user asked for reached the file: nothing is held any more.
    void saved();
    // The upload's copy could not be made (see keepCopyBeforeUpload).
    void holdForUpload();
    bool held() const { return m_held; }
    // Whether the automatic save may write the open file; when not, says why.
    bool mayAutoSave() const;

    // ---- leaving the open file ----
    enum class Leave {
        Clean,  // nothing was waiting
        NoFile, // no file is open: the edit is dropped, and that is said
        Saved,  // written to its own file
        Copied, // kept in a copy beside it, and that is said
        Kept,   // on no file: the document stays as it is, nothing switches
    };
    // The pending edit (`text`, when `pending`) of the file at path put on a
    // file before the document leaves it; every outcome but Clean is said.
    // `outcome`, when given, gets what came of the edit.
    Leave leave(const QString& path, const QByteArray& text, bool pending, const Write& write,
                O_OUnsavedEdits::Outcome* outcome = nullptr);
    static bool mayGoOn(Leave left) { return left != Leave::Kept; }

    // ---- an upload replaces the open program ----
    // What the user sees is kept beside the open file first (the automatic
    // save would write the controller's program over it): `text` when
    // `pending`, else the file as it is; the user is told where. False when
    // no copy could be made: the caller holds the automatic save then
    // (holdForUpload, in its own thread). True when there is nothing to keep
    // (no open file, or a blank program), and then nothing is said.
    bool keepCopyBeforeUpload(const QString& path, const QByteArray& text, bool pending, const Write& write) const;

    // Writes bytes into the first free "name(n).txt" beside path, a name
    // taken by no one else meanwhile; its path, or empty (the writer said
    // why, unless no name could be created at all; `error` has it).
    static QString copyBeside(const QString& path, const QByteArray& bytes, const Write& write,
                              QString* error = nullptr);

private:
    Leave leaveFor(const QString& path, const QByteArray& text, bool pending, const Write& write,
                   O_OUnsavedEdits::Outcome* outcome);

    IsProgram m_isProgram;
    Say m_say;
    IsBlank m_isBlank;
    // A reading dropped something: the file is saved over only on request.
    bool m_held = false;
    // Held because the open file could not be copied before an upload.
    bool m_heldByUpload = false;
};
