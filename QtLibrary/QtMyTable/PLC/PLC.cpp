/*
 * Defines the fixed byte templates of the controller's frames, either as plain text or as a hex
 * word padded with zero bytes.
 */
#include "PLC.h"

namespace {
// For example, commandWord("EFA3", 12) gives 14 bytes: two from the hex text, then twelve zeros.
QByteArray commandWord(const char* hex, int zeros)
{
    return QByteArray::fromHex(hex) + QByteArray(zeros, '\0');
}
}

const QByteArray PLC::GetInformation = QByteArrayLiteral("get information");
// Copies the constant above it. Statics of one source file are initialised in the order written,
// so this line must stay below its source.
const QByteArray PLC::CheckDevice = PLC::GetInformation;
const QByteArray PLC::PLCUpload = commandWord("EFA3", 12);
const QByteArray PLC::PLCUploadQuit = commandWord("EFB3", 12);
const QByteArray PLC::PLCUploadOne = commandWord("EFD3", 13);
const QByteArray PLC::PLCFormat = commandWord("F888", 12);
const QByteArray PLC::PLCRestart = commandWord("F9A0", 12);
const QByteArray PLC::MCOM_RUN = QByteArrayLiteral("MCOM_RUN");
const QByteArray PLC::PLCForceRun = PLC::MCOM_RUN;
// A ready Modbus read of 20 registers from C738 at unit FA, CRC included.
const QByteArray PLC::PLCMonitorPointer = QByteArray::fromHex("FA03C7380014ECF7");
const QByteArray PLC::PLCScreenOpen = commandWord("FA060088", 12);
const QByteArray PLC::PLCScreenClose = commandWord("FA060033", 12);
const QByteArray PLC::PLCErrorTime = commandWord("E3DA", 28);
const QByteArray PLC::UpgradeSure = QByteArray::fromHex("75706C6F61642066696E697368");
const QByteArray PLC::PLCDebug = commandWord("EFC3", 12);
const QByteArray PLC::PLCNextStep = commandWord("EFA5", 12);
const QByteArray PLC::PLCBackStep = PLC::PLCNextStep;
const QByteArray PLC::PLCQuicken = PLC::PLCNextStep;
