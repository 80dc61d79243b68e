// Runs a command on an X server of its own, as xvfb-run does, for the screen
// tests' CTest entries:
//
//     korvane_xvfb [--no-glx] [-s "SERVER ARGS"] [--] COMMAND [ARGS...]
//
// Each screen test paid half a second or more for xvfb-run alone: a shell
// script that forks a dozen helpers (getopt, mktemp, mcookie, xauth twice,
// ...) around the server. Here the server picks a free display itself
// (-displayfd, no race between tests started side by side), the cookie is
// written straight into the authority file, and nothing else is started.
// --no-glx leaves the server without GLX, whose set-up with Mesa is a good
// part of the server's start; a test drawn with the software renderer never
// uses it. The command's exit status is returned; the server is stopped and
// its authority file removed whatever the command did.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A loaded two-core machine may take a while to start the server.
constexpr int serverStartMs = 60000;
constexpr int cookieSize = 16;

volatile sig_atomic_t commandPid = 0;

void passOn(int signal)
{
    if (commandPid > 0)
        ::kill(commandPid, signal);
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        out.push_back(word);
    return out;
}

void putField(std::string* out, const std::string& field)
{
    *out += char((field.size() >> 8) & 0xff);
    *out += char(field.size() & 0xff);
    *out += field;
}

// One entry that any client on any display takes (family "wild", no
// address, no display number): the server reads every entry's cookie, the
// client the one that matches its display.
bool writeAuthority(const std::string& path)
{
    std::string cookie(cookieSize, '\0');
    if (::getrandom(&cookie[0], cookie.size(), 0) != ssize_t(cookie.size()))
        return false;
    std::string entry;
    entry += char(0xff);
    entry += char(0xff);
    putField(&entry, std::string());
    putField(&entry, std::string());
    putField(&entry, "MIT-MAGIC-COOKIE-1");
    putField(&entry, cookie);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, entry.data(), entry.size()) == ssize_t(entry.size());
    return ::close(fd) == 0 && written;
}

std::vector<char*> argv(std::vector<std::string>& args)
{
    std::vector<char*> out;
    for (std::string& arg : args)
        out.push_back(&arg[0]);
    out.push_back(nullptr);
    return out;
}

// The display number the server writes once it takes connections; empty if
// it ended or said nothing in time.
std::string readDisplay(int fd)
{
    std::string number;
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, serverStartMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::string();
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::string();
        if (c == '\n')
            return number;
        number += c;
    }
}

void printFile(const std::string& path)
{
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, file))
            std::fputs(line, stderr);
        std::fclose(file);
    }
}

int usage()
{
    std::fprintf(stderr, "usage: korvane_xvfb [--no-glx] [-s \"SERVER ARGS\"] [--] COMMAND [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char* argv_[])
{
    std::vector<std::string> serverArgs;
    bool glx = true;
    int at = 1;
    for (; at < argc; ++at) {
        const std::string arg = argv_[at];
        if (arg == "--") {
            ++at;
            break;
        }
        if (arg == "--no-glx") {
            glx = false;
        } else if (arg == "-s" && at + 1 < argc) {
            for (const std::string& word : words(argv_[++at]))
                serverArgs.push_back(word);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage();
        } else {
            break;
        }
    }
    if (at >= argc)
        return usage();

    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvane-xvfb-XXXXXX";
    if (!::mkdtemp(&dir[0])) {
        std::perror("korvane_xvfb: temporary folder");
        return 1;
    }
    const std::string authority = dir + "/Xauthority";
    const std::string log = dir + "/Xvfb.log";
    auto cleanUp = [&] {
        ::unlink(authority.c_str());
        ::unlink(log.c_str());
        ::rmdir(dir.c_str());
    };
    if (!writeAuthority(authority)) {
        std::perror("korvane_xvfb: authority file");
        cleanUp();
        return 1;
    }

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("korvane_xvfb: pipe");
        cleanUp();
        return 1;
    }
    const pid_t parent = ::getpid();
    const pid_t server = ::fork();
    if (server < 0) {
        std::perror("korvane_xvfb: fork");
        cleanUp();
        return 1;
    }
    if (server == 0) {
        // The server goes with its launcher, even one killed outright.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        const int fd = ::dup(pipeFds[1]); // without close-on-exec: the server writes to it
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || out < 0)
            ::_exit(1);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(fd), "-nolisten", "tcp",
                                      "-auth", authority};
        if (!glx) {
            args.push_back("-extension");
            args.push_back("GLX");
        }
        // Without -noreset the server resets each time its last client
        // leaves, and a client connecting during the reset is dropped: the
        // second language's probe of a root walk, starting just as the
        // first one's short walk ended, could not open the display.
        args.push_back("-noreset");
        args.insert(args.end(), serverArgs.begin(), serverArgs.end());
        std::vector<char*> list = argv(args);
        ::execvp("Xvfb", list.data());
        std::fprintf(stderr, "cannot start Xvfb: %s\n", std::strerror(errno));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    const std::string display = readDisplay(pipeFds[0]);
    ::close(pipeFds[0]);
    auto stopServer = [&] {
        ::kill(server, SIGTERM);
        int status = 0;
        while (::waitpid(server, &status, 0) < 0 && errno == EINTR) {
        }
    };
    if (display.empty()) {
        std::fprintf(stderr, "korvane_xvfb: the X server did not start:\n");
        stopServer();
        printFile(log);
        cleanUp();
        return 1;
    }

    ::setenv("DISPLAY", (":" + display).c_str(), 1);
    ::setenv("XAUTHORITY", authority.c_str(), 1);
    struct sigaction pass = {};
    pass.sa_handler = passOn;
    ::sigaction(SIGTERM, &pass, nullptr);
    ::sigaction(SIGINT, &pass, nullptr);
    ::sigaction(SIGHUP, &pass, nullptr);
    const pid_t command = ::fork();
    if (command == 0) {
        ::execvp(argv_[at], argv_ + at);
        std::fprintf(stderr, "korvane_xvfb: cannot run %s: %s\n", argv_[at], std::strerror(errno));
        ::_exit(127);
    }
    int code = 1;
    if (command < 0) {
        std::perror("korvane_xvfb: fork");
    } else {
        commandPid = command;
        int status = 0;
        while (::waitpid(command, &status, 0) < 0 && errno == EINTR) {
        }
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    stopServer();
    cleanUp();
    return code;
}
