/*
 * Links a device's request administrator with one 4G module through the MQTT router.
 * firstConnected() asks for the module's version, a version above 1.0.0 is answered with a
 * password check, and the module's "mkr-true" or "mkr-false" moves verificationState on. Requests
 * go out, and replies reach the administrator, only in state 2; a request made earlier waits in
 * heldRequest. The topics come from the imei, so setImei() or setMqttInfo() has to run before
 * anything is sent.
 */
#include "O_OMqtt24G.h"

#include "O_ODeviceBase.h"
#include "O_OMqtt2Creator_.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"

#include <QTimer>
#include <QVersionNumber>

const QByteArray O_OMqtt24G::prefix = QByteArrayLiteral("mkr-");
const QByteArray O_OMqtt24G::getVersion = QByteArrayLiteral("mkr-getVersion");
const QByteArray O_OMqtt24G::comparePassword = QByteArrayLiteral("mkr-comparePasswork-");
const QByteArray O_OMqtt24G::changedPassword = QByteArrayLiteral("mkr-changedPasswork-");
const QByteArray O_OMqtt24G::accepted = QByteArrayLiteral("mkr-true");
const QByteArray O_OMqtt24G::refused = QByteArrayLiteral("mkr-false");
const QByteArray O_OMqtt24G::signalIntensityReport = QByteArrayLiteral("mkr-signalIntensity-");
const QByteArray O_OMqtt24G::versionReport = QByteArrayLiteral("mkr-version-");
std::atomic<int> O_OMqtt24G::passwordChangeResetMs{O_OMqtt24G::defaultPasswordChangeResetMs};

O_OMqtt24G::O_OMqtt24G(QObject* parent)
    : QObject(parent)
{
    init();
}

void O_OMqtt24G::init()
{
    qtComAdmin = new QtComAdmin(this);
    qtComAdmin->setCurrentIndex(0);
    connect(qtComAdmin, &QtComAdmin::write, this, &O_OMqtt24G::writeRequest);
    connect(this, &O_OMqtt24G::write, O_OMqtt2Creator_::instance(), &O_OMqtt2Creator_::write);
}

void O_OMqtt24G::setDevice(O_ODeviceBase* device)
{
    if (!device)
        return;
    device->priorityGroup = qtComAdmin->addDevices(0, device);
    device->qtComAdmin = qtComAdmin;
}

void O_OMqtt24G::setImei(const QString& imei)
{
    this->imei = imei;
    // For imei "123" the topics are "$123/Send" and "$123/Receive".
    sendTopic = QLatin1Char('$') + imei + QStringLiteral("/Send");
    receiveTopic = QLatin1Char('$') + imei + QStringLiteral("/Receive");
}

void O_OMqtt24G::setMqttInfo(const QString& imei, const QString& password, const QString& name)
{
    setImei(imei);
    this->password = password;
    this->name = name;
    verificationState = 0;
}

QString O_OMqtt24G::mergeInformation() const
{
    return name + QLatin1Char('(') + imei + QLatin1Char(')');
}

bool O_OMqtt24G::isVerified() const
{
    // verifiedTopic holds the receive topic as it was at acceptance, so a new imei makes this
    // false by itself. The empty test is needed because both topics start out empty and would
    // compare equal.
    return !verifiedTopic.isEmpty() && verifiedTopic == receiveTopic;
}

void O_OMqtt24G::sendWord(const QByteArray& word)
{
    emit write(receiveTopic, word);
}

void O_OMqtt24G::writeRequest(const QByteArray& bytes)
{
    // Both tests count: the state falls to 0 on a disconnect, while the topic test fails when
    // setImei() changed the topic with the state still at 2.
    if (verificationState == 2 && isVerified()) {
        emit write(receiveTopic, bytes);
        return;
    }
    heldRequest = bytes;
}

bool O_OMqtt24G::requestInFlight() const
{
    for (const PriorityGroup* group : qAsConst(qtComAdmin->priorityGroups)) {
        if (group && !group->sendersList.isEmpty())
            return true;
    }
    return false;
}

void O_OMqtt24G::firstConnected()
{
    // Every signal strength report calls this too. The test keeps those reports from restarting a
    // check that is waiting for its answer or already passed.
    if (verificationState == 0 && !isVerified())
        sendWord(getVersion);
}

void O_OMqtt24G::mqttDisconnected()
{
    // From here writeRequest() holds requests and dealWithData() drops replies until the module
    // accepts again.
    verificationState = 0;
    version.clear();
}

void O_OMqtt24G::changePassword(const QString& newPassword)
{
    if (verificationState != 2)
        return;
    // An empty password goes out as the single character '0'; this path starts no reset.
    if (newPassword.isEmpty()) {
        sendWord(changedPassword + '0');
        return;
    }
    sendWord(changedPassword + newPassword.toUtf8());
    // The module checks the next offer against the new password: offering
    // the old one again would be refused.
    password = newPassword;
    // With this as the context object, the pending call is dropped if the channel is destroyed
    // first.
    QTimer::singleShot(passwordChangeResetMs.load(), this, &O_OMqtt24G::reset);
}

void O_OMqtt24G::reset()
{
    setOnline(0);
    if (!signalIntensity.isEmpty()) {
        signalIntensity.clear();
        emit signalIntensityChanged();
    }
    // Both have to be cleared before firstConnected(), which otherwise sends nothing.
    verifiedTopic.clear();
    verificationState = 0;
    firstConnected();
}

void O_OMqtt24G::setOnline(int value)
{
    if (online == value)
        return;
    online = value;
    emit onlineChanged();
}

void O_OMqtt24G::dealWithData(const QByteArray& data)
{
    // Modules pad their words with zero bytes.
    const int end = data.indexOf('\0');
    // "mkr-true" followed by zero bytes becomes plain "mkr-true", which the exact comparisons in
    // dealWithWord() need. The cut is for control words only: the administrator gets data whole,
    // as a reply may contain zero bytes of its own.
    const QString text = QString::fromLatin1(end < 0 ? data : data.left(end));
    if (!text.startsWith(QLatin1String(prefix))) {
        if (verificationState == 2)
            qtComAdmin->receive(data);
        return;
    }
    dealWithWord(text);
}

void O_OMqtt24G::dealWithWord(const QString& text)
{
    if (text == QLatin1String(accepted)) {
        // Topic and state are set before setOnline() emits, so a slot that makes a request at that
        // moment finds the channel open.
        verifiedTopic = receiveTopic;
        verificationState = 2;
        setOnline(1);
        // Emptied as it is taken, so a second "mkr-true" cannot send the same request again.
        const QByteArray held = std::exchange(heldRequest, QByteArray());
        // A request the administrator has given up on by now gets no reply.
        if (!held.isEmpty() && requestInFlight())
            emit write(receiveTopic, held);
    } else if (text == QLatin1String(refused)) {
        // dealWithVersion() leaves the state at 0 after offering '0', so a refusal in state 0
        // answers that offer and the stored password is tried next, if it has at least 6
        // characters. A refusal in state 1 is for that password; going back to 0 lets a later
        // report start over. online shows 2 even while the password is still being checked.
        if (verificationState == 0) {
            if (password.size() > 5) {
                verificationState = 1;
                sendWord(comparePassword + password.toUtf8());
            }
        } else if (verificationState == 1) {
            verificationState = 0;
        }
        setOnline(2);
    } else if (text.startsWith(QLatin1String(signalIntensityReport))) {
        firstConnected();
        // "mkr-signalIntensity-27" splits into an empty piece and "27", giving "27%".
        const QString value = text.split(QLatin1String(signalIntensityReport)).value(1) + QLatin1Char('%');
        if (value != signalIntensity) {
            signalIntensity = value;
            emit signalIntensityChanged();
        }
    } else if (text.startsWith(QLatin1String(versionReport))) {
        dealWithVersion(text.split(QLatin1String(versionReport)).value(1));
    }
}

void O_OMqtt24G::dealWithVersion(const QString& text)
{
    version = text;
    const QString trimmed = text.trimmed();
    // Only texts with exactly two dots go on to the check: "1.0.3" does, "1.0" does not. version
    // keeps the text as received either way.
    if (trimmed.isEmpty() || trimmed.count(QLatin1Char('.')) != 2)
        return;
    // Segments compare as numbers, so 1.10.0 is above 1.9.0. "1.0.x" reads as 1.0.0 and starts no
    // password check.
    QVector<int> segments;
    for (const QString& piece : trimmed.split(QLatin1Char('.')))
        segments.append(int(piece.toUInt())); // not a number: 0
    // Modules up to 1.0.0 know no password check.
    if (QVersionNumber(segments) > QVersionNumber(1, 0, 0) && verificationState == 0)
        sendWord(comparePassword + '0');
}
