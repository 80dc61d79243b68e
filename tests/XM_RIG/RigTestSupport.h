#pragma once
// Shared by the rig's tests: a temporary working folder (the rig's files
// lie under relative paths) and the history object, which runs in a thread
// of its own, driven by blocking calls.

#include "XM_RIG_History.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace RigTest {

class WorkingFolder
{
public:
    WorkingFolder()
        : previous(QDir::currentPath())
    {
        entered = folder.isValid() && QDir::setCurrent(folder.path());
    }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    bool isValid() const { return entered; }

private:
    QTemporaryDir folder;
    QString previous;
    bool entered = false;
};

struct Stop {
    void operator()(XM_RIG_History* history) const
    {
        history->stopThread();
        delete history;
    }
};
using History = std::unique_ptr<XM_RIG_History, Stop>;

// Runs `work` in the history thread and waits for it.
template<typename F>
void call(XM_RIG_History* history, F work)
{
    QMetaObject::invokeMethod(history, work, Qt::BlockingQueuedConnection);
}

} // namespace RigTest
