/*
 * Starts a program with its three standard streams on pipes, then feeds and drains them from one
 * poll loop in the calling thread, so that neither side can block the other on a full pipe. The
 * loop ends once both output streams have closed, or early on a timeout or a poll error, which
 * kills the child. The child is then reaped and its exit status turned into the result. SIGPIPE
 * stays blocked in this thread from before the spawn until after the reaping, and each way out
 * restores the earlier mask.
 */
#include "ProgramRun.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace TestSupport {

namespace {

struct Pipe
{
    int fd[2] = {-1, -1};
    bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
    static void close(int& end)
    {
        if (end >= 0)
            ::close(end);
        // The -1 marks the end as closed, so a second close, or the destructor after an early one,
        // does nothing.
        end = -1;
    }
    ~Pipe()
    {
        close(fd[0]);
        close(fd[1]);
    }
};

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// A child that stops reading leaves a SIGPIPE pending for this thread,
// blocked for the run; taken here so that it never reaches the process.
void dropPendingSigpipe()
{
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    // A zero timeout makes sigtimedwait only look: it takes what is pending and returns at once
    // when nothing is.
    const timespec now{0, 0};
    while (::sigtimedwait(&pipeOnly, nullptr, &now) == SIGPIPE) {
    }
}

int waitForExit(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                      int timeoutMs)
{
    ProgramRun run;
    Pipe in, out, err;
    if (!in.open() || !out.open() || !err.open()) {
        run.failure = QStringLiteral("no pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
        return run;
    }

    // argv points into these byte arrays, so they must stay alive and unchanged until the spawn
    // call has returned.
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    sigset_t pipeOnly, before;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose close-on-exec, while the original pipe ends keep it and vanish
    // in the child.
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child gets the mask this thread had before the run.
    posix_spawnattr_setsigmask(&attributes, &before);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child's ends must go here: while this process held a write end of the output pipes,
    // reading them would never reach end of file.
    Pipe::close(in.fd[0]);
    Pipe::close(out.fd[1]);
    Pipe::close(err.fd[1]);
    if (spawned != 0) {
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        run.failure = program + QStringLiteral(" did not start: ") + QString::fromLocal8Bit(std::strerror(spawned));
        return run;
    }

    // References, so that closing one also sets the Pipe's own field to -1; poll skips negative
    // descriptors.
    int& toChild = in.fd[1];
    int& fromOut = out.fd[0];
    int& fromErr = err.fd[0];
    setNonBlocking(toChild);
    setNonBlocking(fromOut);
    setNonBlocking(fromErr);
    // With nothing to write, the child must see end of input at once.
    if (input.isEmpty())
        Pipe::close(toChild);
    qint64 written = 0;
    const QDeadlineTimer deadline(timeoutMs);
    bool timedOut = false;
    char buffer[16384];
    while (fromOut >= 0 || fromErr >= 0) {
        pollfd fds[3] = {{toChild, POLLOUT, 0}, {fromOut, POLLIN, 0}, {fromErr, POLLIN, 0}};
        const int ready = ::poll(fds, 3, int(qMin<qint64>(deadline.remainingTime(), 1000)));
        if (ready < 0 && errno != EINTR) {
            run.failure = program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        if (ready == 0 && deadline.hasExpired()) {
            timedOut = true;
            break;
        }
        if (toChild >= 0 && fds[0].revents) {
            const ssize_t n = ::write(toChild, input.constData() + written, size_t(input.size() - written));
            if (n > 0)
                written += n;
            // A partial write goes on at the next round: if 65536 of 100000 bytes were taken,
            // 34464 remain. A child that stopped reading ends only the input; its output is still
            // collected.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                Pipe::close(toChild);
        }
        for (int k : {1, 2}) {
            int& fd = k == 1 ? fromOut : fromErr;
            if (fd < 0 || !fds[k].revents)
                continue;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0)
                (k == 1 ? run.output : run.errorOutput).append(buffer, int(n));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                Pipe::close(fd);
        }
    }
    // An output still open means the loop broke off; without the kill, the wait below could block.
    // The child is not yet reaped, so its pid cannot have been reused.
    if (fromOut >= 0 || fromErr >= 0)
        ::kill(pid, SIGKILL);
    const int status = waitForExit(pid);
    dropPendingSigpipe();
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (timedOut) {
        run.failure = program + QStringLiteral(" did not finish");
        return run;
    }
    if (status < 0 || !run.failure.isEmpty()) {
        if (run.failure.isEmpty())
            run.failure = program + QStringLiteral(": its end was not seen");
        return run;
    }
    // Ended by a signal, so there is no exit code and exitCode stays -1; output read so far is
    // kept.
    if (!WIFEXITED(status)) {
        run.failure = program + QStringLiteral(" crashed");
        return run;
    }
    run.finished = true;
    run.exitCode = WEXITSTATUS(status);
    return run;
}

}
