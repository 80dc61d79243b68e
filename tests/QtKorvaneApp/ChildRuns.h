#pragma once
// The program started as a user starts it, several at once: each run is the
// real start-up in a child process with a home and a working folder of its
// own (a TempDocuments kept for the run), its probe driven by environment
// settings; they run side by side, as many at a time as the entry holds
// processors for.

#include "ChildEnd.h"
#include "TempDocuments.h"
#include "TestParts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sched.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

struct ChildRun
{
    QString program;
    QStringList arguments;
    QMap<QString, QString> settings;
    QStringList unset; // taken out of the environment it inherits
    QString home; // the run's home; empty: a fresh one
    QString folder; // the working folder; empty: the home
    // Started by ChildRuns::runAll as soon as this run ends (a second start
    // on what the first left), without waiting for the other runs.
    ChildRun* then = nullptr;
    // Filled by ChildRuns::runAll.
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString error;
    QString err;
    // When the run was seen to end, on the monotonic clock
    // (QDeadlineTimer::current().deadline()), which the probe reads too.
    qint64 endedAt = 0;

    // The text after "PROBE <prefix>" on its first line; null when none.
    QString line(const QString& prefix) const
    {
        const QRegularExpression pattern(
            QStringLiteral("^PROBE ") + QRegularExpression::escape(prefix) + QStringLiteral("(.*)$"),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = pattern.match(err);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    // A value the probe reported as hex of UTF-8.
    QString value(const QString& name) const
    {
        const QString hex = line(name + QLatin1Char('='));
        return hex.isNull() ? QString() : QString::fromUtf8(QByteArray::fromHex(hex.toLatin1()));
    }
    // Why the run did not end cleanly (not started, killed at its limit,
    // crashed, a status other than 0), with the probe's lines and the end of
    // its standard error; empty when it did.
    QString whyNotClean() const
    {
        const TestSupport::ChildEnd end{error, status, exitCode};
        if (end.clean())
            return QString();
        return probeLines() + QLatin1Char('\n') + TestSupport::childReport(end, err.toUtf8());
    }
    QString probeLines() const
    {
        QStringList lines;
        for (const QString& l : err.split(QLatin1Char('\n'))) {
            if (l.startsWith(QStringLiteral("PROBE")) || l.contains(QStringLiteral("Warning")))
                lines << l;
        }
        return lines.join(QLatin1Char('\n')).right(3000);
    }
};

// The run without the power to override file modes (through setpriv): the
// tests run as root, whom a file's mode does not stop; so run, a file of
// mode 000 cannot be read and a read-only folder cannot be written, as for
// any user.
inline void runWithoutModeOverride(ChildRun* run)
{
    const QString dropped = QStringLiteral("-dac_override,-dac_read_search");
    run->arguments = QStringList{QStringLiteral("--bounding-set=") + dropped, QStringLiteral("--inh-caps=") + dropped,
                                 run->program}
                     + run->arguments;
    run->program = QStringLiteral("setpriv");
}

// A table of cases, each named (a `name` member): one test row per case,
// carrying the name, and the case found again by it.
template<class Case>
void addCaseRows(const QList<Case>& cases)
{
    QTest::addColumn<QString>("name");
    for (const Case& c : cases)
        QTest::newRow(qPrintable(c.name)) << c.name;
}

// This entry's share of a table dealt out over several CTest entries
// (TestParts.h).
template<class Case>
void keepThisPart(QList<Case>& cases)
{
    QList<Case> kept;
    for (int i = 0; i < cases.size(); ++i) {
        if (TestSupport::inThisPart(i))
            kept.append(cases.at(i));
    }
    cases = kept;
}

template<class Case>
const Case* caseNamed(const QList<Case>& cases, const QString& name)
{
    for (const Case& c : cases) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

class ChildRuns
{
public:
    ChildRuns() = default;
    ChildRuns(const ChildRuns&) = delete;
    ChildRuns& operator=(const ChildRuns&) = delete;
    // Each home restores the environment it found: the last made goes first.
    ~ChildRuns()
    {
        while (!homes.empty())
            homes.pop_back();
    }

    // A home for a run: documents, working folder and temporary folder
    // inside it. The machine's temporary folder is one of the places the
    // program looks for recovery copies at start: a copy one run left there
    // would be said over every later run's window, of any test.
    QString newHome()
    {
        homes.push_back(std::make_unique<TempDocuments>());
        const QString home = homes.back()->home();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString temp = home + QStringLiteral("/tmp");
        if (QDir().mkpath(temp))
            env.insert(QStringLiteral("TMPDIR"), temp);
        envs.push_back(env);
        return home;
    }
    QString documents(const QString& home) const
    {
        for (const auto& h : homes) {
            if (h->home() == home)
                return h->documents() + QStringLiteral("/QtKorvane");
        }
        return QString();
    }

    // As many runs at a time as the entry holds processors for (width()),
    // the next started as soon as one ends: the starts of the roots differ
    // several times over in cost, and a batch would wait for its slowest.
    // A run's follow-up (ChildRun::then) comes first among those waiting.
    // The time limit only ends a run that hangs: each probe waits for its
    // own conditions and says which did not come, well before it. On a
    // machine loaded thirty deep a start alone took longer than 20 s.
    void runAll(const std::vector<ChildRun*>& runs, size_t width = 0, int limitMs = 90000)
    {
        if (width == 0)
            width = ChildRuns::width();
        struct Running
        {
            ChildRun* run;
            std::unique_ptr<QProcess> process;
            QDeadlineTimer deadline;
        };
        std::vector<Running> running;
        std::deque<ChildRun*> waiting(runs.cbegin(), runs.cend());
        while (!waiting.empty() || !running.empty()) {
            while (running.size() < width && !waiting.empty()) {
                ChildRun* run = waiting.front();
                waiting.pop_front();
                running.push_back({run, start(run), QDeadlineTimer(limitMs)});
            }
            const auto ended = [](const Running& r) {
                return r.process->state() == QProcess::NotRunning || r.deadline.hasExpired();
            };
            // The process's end is seen through its notifier: events must run.
            // The wait ends with the first end, not on a later tick of a poll;
            // a run past its limit ends it as well and is dealt with below.
            if (std::none_of(running.cbegin(), running.cend(), ended)) {
                QEventLoop loop;
                for (const Running& r : running) {
                    QObject::connect(r.process.get(), &QProcess::stateChanged, &loop,
                                     [&loop](QProcess::ProcessState state) {
                                         if (state == QProcess::NotRunning)
                                             loop.quit();
                                     });
                }
                qint64 soonest = limitMs;
                for (const Running& r : running)
                    soonest = std::min(soonest, r.deadline.remainingTime());
                QTimer::singleShot(int(std::max<qint64>(soonest, 0)), &loop, &QEventLoop::quit);
                loop.exec();
            }
            for (auto it = running.begin(); it != running.end();) {
                if (!ended(*it)) {
                    ++it;
                    continue;
                }
                finish(it->run, *it->process, limitMs);
                if (it->run->then)
                    waiting.push_front(it->run->then);
                it = running.erase(it);
            }
        }
    }

    // The runs at a time: the processors CTest counts this entry for
    // (KORVANE_PROCESSORS, set with its PROCESSORS by
    // korvane_child_processes()), so that the programs that entries start
    // side by side fit the machine at any -j; never more than the cores the
    // process may run on. Run by hand, as many as those cores (2 to 8).
    static size_t width()
    {
        const size_t cores = usableCores();
        const int declared = qEnvironmentVariableIntValue("KORVANE_PROCESSORS");
        if (declared > 0)
            return std::min(size_t(declared), cores);
        return std::clamp<size_t>(cores, 2, 8);
    }

private:
    // The cores this process may run on: a pinned run has fewer than the
    // machine, which is all QThread::idealThreadCount() counts.
    static size_t usableCores()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            return size_t(std::max(1, CPU_COUNT(&set)));
        return size_t(std::max(1, QThread::idealThreadCount()));
    }

    std::unique_ptr<QProcess> start(ChildRun* run)
    {
        if (run->home.isEmpty())
            run->home = newHome();
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = environmentOf(run->home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        for (auto it = run->settings.cbegin(); it != run->settings.cend(); ++it)
            env.insert(it.key(), it.value());
        for (const QString& name : run->unset)
            env.remove(name);
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(run->folder.isEmpty() ? run->home : run->folder);
        process->start(run->program, run->arguments);
        return process;
    }

    // A run still going at its limit is killed and said not to have ended.
    static void finish(ChildRun* run, QProcess& process, int limitMs)
    {
        run->endedAt = QDeadlineTimer::current(Qt::PreciseTimer).deadline();
        if (process.state() != QProcess::NotRunning) {
            run->error = TestSupport::ChildEnd::stop(
                             process, QStringLiteral("still running at its limit of %1 s").arg(limitMs / 1000))
                             .failure;
        } else if (process.error() == QProcess::FailedToStart) {
            run->error = process.errorString();
        }
        run->exitCode = process.exitCode();
        run->status = process.exitStatus();
        run->err = QString::fromUtf8(process.readAllStandardError());
    }

    QProcessEnvironment environmentOf(const QString& home) const
    {
        for (size_t i = 0; i < homes.size(); ++i) {
            if (homes.at(i)->home() == home)
                return envs.at(i);
        }
        return QProcessEnvironment::systemEnvironment();
    }

    std::vector<std::unique_ptr<TempDocuments>> homes;
    std::vector<QProcessEnvironment> envs;
};
