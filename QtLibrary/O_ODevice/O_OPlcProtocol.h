#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QDateTime>
#include <QString>
#include <QVersionNumber>

// What the two controller drivers (the current one and the older device
// classes) say and read alike: the password area, the closed command frames,
// the clock frame, the identification text and the numbering and image
// lengths that follow from the firmware. Each driver passes in its own
// templates; the rules are one.
namespace O_OPlcProtocol {

constexpr int passwordBytes = 12;
// Byte offset of the password area: after the command word, or after the
// four leading bytes of the LCD frames.
constexpr int passwordAt = 2;
constexpr int screenPasswordAt = 4;
constexpr int taskImageSize = 6138;
constexpr int menuImageSize = 4018;
constexpr int menuImageSizeV54 = 5018;

// The frame with the password text (24 decimal digits, or empty for the
// template's zeros) laid over its password area.
QByteArray withPassword(QByteArray frame, const QString& password, int at = passwordAt);
// A check-code frame: password at byte 2, the controller check code after.
QByteArray checkCodeFrame(const QByteArray& frame, const QString& password);
// An LCD frame: password at byte 4, the Modbus CRC-16 after.
QByteArray screenFrame(const QByteArray& frame, const QString& password);
// The clock frame for `at` (the caller adds the second the frame takes on
// the way), closed like every check-code frame.
QByteArray clockFrame(const QDateTime& at, const QString& password);

// The two password entries as the password text: every character a decimal
// digit, twelve in all, each becoming two digits. False, and *area left
// alone, otherwise.
bool passwordFromEntries(const QString& first, const QString& second, QString* area);

struct Identity
{
    QString model;
    bool isPlc = false; // the model read "PLC"
    QString type;
    QString versionText;
    QVersionNumber version; // null unless the version text held a "."
    QString uniqueId;       // the 12 bytes before the closing CR LF, as hex
    int taskType = 67;
};
// The identification reply as hex digits; false, and *identity untouched,
// unless its text holds exactly four lines. `version` is the version known
// before (kept when the reply's holds no "."). The text ends at the first
// zero byte, unless `rawLines` is set: then the lines are cut from the raw
// bytes at CR LF, as the first-generation handler reads them (its device id
// is binary and may hold zero bytes).
bool parseIdentification(const QString& hex, const QVersionNumber& version, Identity* identity,
                         bool rawLines = false);

// A controller that dials a Wi-Fi direct link is asked who it is with the
// identification request (the caller's template) and has a request's reply
// time to answer.
constexpr int identificationMs = 3000;
// The controller that holds such a link answers every request within a reply
// time: one that leaves what it was sent unanswered this long (a few reply
// times) has gone quiet, not slow, and frees the link.
constexpr int holderReleaseMs = 7500;
// An idle link is polled by nothing: its holder is asked who it is again
// after this long, so a quiet holder is found out there too.
constexpr int holderRecheckMs = 5000;
// The identity the bytes a dialler has sent so far answer with ("model type
// version", as the controller says them); empty until they hold a whole
// identification reply.
QString identityAnswered(const QByteArray& received);

// What an identification tells a device of either older generation about
// its controller; the numbering stays with the caller.
template <typename Device>
void adoptIdentity(Device& device, const Identity& identity)
{
    device.deviceId = identity.uniqueId;
    device.model = identity.model;
    if (identity.isPlc)
        device.deviceType = Device::PLC;
    device.type = identity.type;
    device.versionText = identity.versionText;
    device.version = identity.version;
}

// Numbering by the version letter "Y" or by the version from 5.0 on.
int taskTypeFor(const QVersionNumber& version, QChar letter);
// The settings-menu image: 4018 bytes below firmware 5.4, 5018 from it.
int menuImageLength(const QVersionNumber& version);
// An uploaded image names its slot in byte 15 (byte 14 is the task's
// run/stop default). Its length follows from the slot: the menu's by the
// firmware, a task image's otherwise (a slot that is neither is dropped at
// that length).
constexpr int uploadImageNumberAt = 15;
int uploadImageLength(int number, int menuSlot, const QVersionNumber& version);
// Every uploaded image begins with these two bytes.
const QByteArray& uploadImageHead();
// Drops, in one cut, what lies in front of the first image head in an
// upload's buffer; with no head in it, all but its last two bytes (a head
// that is still on its way). A buffer of two bytes or fewer is left as it is.
void cutToUploadImage(QByteArray& buffer);

// The program annotations kept in the controller's user-data registers: the
// compressed annotation text closed by CR LF, in pages of 240 bytes written
// one after the other at one register.
constexpr int userDataLimit = 3840;
constexpr int userDataPage = 240;
constexpr int userDataPageRegister = 1128;
// The block (CR LF already appended) cut into pages; an odd last page gets
// one 00 byte, as a register holds two. Empty when the block is empty or
// over the limit.
QList<QByteArray> userDataPages(const QByteArray& block);
// The annotations of a block read back: the stored text is JSON without its
// quotes and is repaired before parsing. False when the block cannot be
// read; *document is then null. A block of no text gives true and a null
// document.
bool readAnnotations(const QByteArray& block, QJsonDocument* document);

} // namespace O_OPlcProtocol
