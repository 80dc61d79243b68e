/*
 * Sends a firmware image packet by packet and keeps count of what the controller has confirmed.
 * firmwareUpdate makes one sender for each packet and stores its position in the variant, by which
 * replies and time-outs find their packet again. When the distinct confirmations reach the number
 * of packets, UpgradeSure is sent, and its "OK" reports the success. A time-out queues the same
 * sender again until its resends are used up; that or an error reply clears the driver's requests.
 */
#include "O_ODevicePLCPlus.h"

#include "O_OComAdminPlus.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "PLC.h"
#include "Tr.h"

#include <QTimer>

// ---------------------------------------------------------------- firmware

void O_ODevicePLCPlus::firmwareUpdate(const QList<QByteArray>& packets)
{
    // Checked before anything is reset, so a call without packets or without a link leaves a
    // running update as it is.
    if (packets.isEmpty() || !comAdminPlus)
        return;
    upgradeCounter = 0;
    acknowledgedPackets.clear();
    packetResends.clear();
    // The old records must be off the link before they are recycled; otherwise the queue would
    // still list records the pool can hand out again.
    const QList<O_OSender*> old = upgradeSenders;
    upgradeSenders.clear();
    clearOwnRequests();
    comAdminPlus->clear(old);
    for (O_OSender* sender : old)
        O_OSenderCreator::instance()->recycle(sender);
    for (int i = 0; i < packets.size(); ++i) {
        O_OSender* sender = plcSender(Upgrade, packets.at(i), waits.packetTimeout, waits.packetDelay);
        // Counted from zero; upgradeTimedOut and dealWithUpgrade read it back to tell the packets
        // apart.
        sender->variant = uint(i);
        // upgradeSenders keeps the record for resends, and the next firmwareUpdate recycles it, so
        // the link may remove it but must not give it back to the pool.
        sender->finished = O_OSender::OnlyRemove;
        upgradeSenders.append(sender);
        comAdminPlus->writeSender(sender, false);
    }
}

void O_ODevicePLCPlus::upgradeTimedOut(O_OSender* sender)
{
    const int position = sender->variant.toInt();
    const Tr* words = Tr::instance();
    const QString the = words->isTr ? QStringLiteral("第") : QStringLiteral("The");
    const QString number = QString::number(position).rightJustified(2, QLatin1Char('0'));
    // A controller that stopped answering would get the same packet for
    // ever: three resends, then the update stops and says so.
    if (++packetResends[position] > maxPacketResends) {
        emit firmwareShowMessage(words->fail + QLatin1Char(' ') + the + number + words->package);
        emit firmwareShowMessage(words->stop + words->send);
        const quint64 generation = bindGeneration;
        // Put off to the next turn of the event loop, so the link is done with the timed-out
        // record before the queue is cleared.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == bindGeneration)
                clearOwnRequests();
        });
        return;
    }
    emit firmwareShowMessage(words->fail + QLatin1Char(' ') + the + number + words->package + QLatin1Char(',')
                             + tr("Resend later"));
    // Queued again once the link has taken it from the head.
    const quint64 generation = bindGeneration;
    // The list check drops a record that is no longer part of the running update when the timer
    // fires.
    QTimer::singleShot(0, this, [this, generation, sender] {
        if (generation == bindGeneration && comAdminPlus && upgradeSenders.contains(sender))
            comAdminPlus->writeSender(sender, false);
    });
}

// ---------------------------------------------------------------- firmware replies

bool O_ODevicePLCPlus::upgradeStillQueued() const
{
    return comAdminPlus && comAdminPlus->isSendersCotains(const_cast<O_ODevicePLCPlus*>(this), Upgrade, {0});
}

void O_ODevicePLCPlus::dealWithUpgrade()
{
    const Tr* words = Tr::instance();
    const QString the = words->isTr ? QStringLiteral("第") : QStringLiteral("The");
    if (currentName == UpgradeSure) {
        if (eligibleData.startsWith("OK"))
            emit firmwareShowMessage(words->updateSuccess + QLatin1Char(',') + words->please + words->restart
                                     + QStringLiteral(" PLC"));
        return;
    }
    if (eligibleData.startsWith("OK") && eligibleData.size() >= 3) {
        // This number is just for the message; the counting below uses the position stored in the
        // sender.
        const int packet = quint8(eligibleData.at(2));
        // A late or repeated "OK" for a packet already counted counts no more.
        const int position = currentSender ? currentSender->variant.toInt() : -1;
        if (!currentSender || acknowledgedPackets.contains(position))
            return;
        acknowledgedPackets.insert(position);
        emit firmwareShowMessage(words->successSend + QLatin1Char(' ') + the + QString::number(packet)
                                 + words->package);
        ++upgradeCounter;
        if (upgradeCounter != currentPack) {
            currentPack = upgradeCounter;
            emit currentPackChanged();
        }
        // Both tests are needed: with 40 packets there must be 40 distinct confirmations, and no
        // resend may still wait on the link, before the closing request is sent.
        if (upgradeCounter == upgradeSenders.size() && !upgradeStillQueued()) {
            const quint64 generation = bindGeneration;
            QTimer::singleShot(waits.upgradeClose, this, [this, generation] {
                if (generation == bindGeneration)
                    queue(plcSender(UpgradeSure, PLC::UpgradeSure), false); // returned after its reply
            });
        }
        return;
    }
    const bool err1 = eligibleData.startsWith("ERR1");
    // Byte 4 is read for the packet number, hence the five bytes. Either error ends the whole
    // update and is not followed by a resend.
    if ((err1 || eligibleData.startsWith("ERR2")) && eligibleData.size() >= 5) {
        const int packet = quint8(eligibleData.at(4));
        emit firmwareShowMessage(the + QString::number(packet) + words->package + QLatin1Char(' ')
                                 + (err1 ? words->checkCodeError : words->overtime));
        emit firmwareShowMessage(words->stop + words->send);
        clearOwnRequests();
    }
}
