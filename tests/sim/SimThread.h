#pragma once
// A simulator in a thread of its own. A page test's own thread is the GUI
// thread, which also lays out and draws the page: on two busy cores it can
// leave the line unread for more than a second, far longer than a real
// controller takes to answer, and the driver's time-outs then fire on a
// device that would have been in time. Here the simulator answers from its
// own event loop; the test reaches it only through call(), which runs in the
// simulator's thread and hands the result back.

#include "O_OTcpThreadCall.h"

#include <QThread>

#include <memory>

template<typename Sim>
class SimThread
{
public:
    SimThread()
    {
        m_thread.setObjectName(QStringLiteral("simulator"));
        m_thread.start();
        // Made here, moved before it opens anything: its notifiers and
        // timers are then made in, and belong to, the simulator's thread.
        m_sim = std::make_unique<Sim>();
        m_sim->moveToThread(&m_thread);
    }

    ~SimThread()
    {
        // Closed and handed back from its own thread (only the owner may
        // move an object), then deleted here once its thread has stopped.
        QThread* home = QThread::currentThread();
        call([home](Sim& sim) {
            sim.close();
            sim.moveToThread(home);
        });
        m_thread.quit();
        m_thread.wait();
    }

    SimThread(const SimThread&) = delete;
    SimThread& operator=(const SimThread&) = delete;

    // Runs fn(sim) in the simulator's thread and returns its result.
    template<typename Fn>
    auto call(Fn fn)
    {
        Sim* sim = m_sim.get();
        return O_OTcpThreadCall::call(sim, [sim, fn] { return fn(*sim); });
    }

private:
    QThread m_thread;
    std::unique_ptr<Sim> m_sim;
};
