/*
 * Fills in the admission's settings for a controller that dials in: the request to send, the
 * function applied to its answer, and the three times in milliseconds.
 */
#include "O_OPLCIdentification.h"

#include "O_OPlcProtocol.h"
#include "PLC.h"

namespace O_OPLCIdentification {

O_OTcpAdmission::Identification dialIn()
{
    O_OTcpAdmission::Identification identification;
    identification.request = PLC::GetInformation;
    identification.answer = &O_OPlcProtocol::identityAnswered;
    identification.timeMs = O_OPlcProtocol::identificationMs;
    identification.releaseMs = O_OPlcProtocol::holderReleaseMs;
    identification.recheckMs = O_OPlcProtocol::holderRecheckMs;
    return identification;
}

} // namespace O_OPLCIdentification
