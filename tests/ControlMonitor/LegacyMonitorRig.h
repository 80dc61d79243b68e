#pragma once
// The older data object on a temporary documents folder with an in-memory
// handler as its current link, for the control monitor's tests: what a
// table or a page asks for is read back from the handler's queues.

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_OMySql2.h"
#include "QtMyFile.h"
#include "Sender.h"
#include "TempDocuments.h"

#include <QStringList>

struct LegacyMonitorRig
{
    TempDocuments home;
    O_ODataAdmin* admin = nullptr;
    O_OComAdminBase* link = nullptr;

    bool start()
    {
        if (!home.isValid())
            return false;
        QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
        O_OMySql2::instance()->init();
        admin = new O_ODataAdmin;
        return true;
    }

    // A fresh handler per test, so no request of one test is held for the
    // next; its reply time-out stays far beyond a test's run.
    void attachLink(const QVersionNumber& version = QVersionNumber(3, 2))
    {
        link = new O_OComAdminBase;
        link->overtime = 600000;
        link->version = version;
        admin->currentAdministrator = link;
    }

    void detachLink()
    {
        admin->currentAdministrator = nullptr;
        delete link;
        link = nullptr;
    }

    // Every request the handler holds, in flight, waiting, repeating or
    // asleep, as its command text.
    QStringList held(int kind = -1) const
    {
        QStringList texts;
        for (const QList<Sender*>* list : {&link->sendersList, &link->loopSendersList, &link->sleepSendersList}) {
            for (const Sender* sender : *list) {
                if (sender && (kind == -1 || sender->name == kind))
                    texts << sender->data;
            }
        }
        return texts;
    }
};
