#pragma once
// How a controller that dials a Wi-Fi direct link is recognised, for the
// admission of either stack's server: the controller is sent the
// identification request it answers on every link and has a request's reply
// time to answer with its "Model:", "Type:" and "Ver:" lines. Once it holds
// the link it must keep answering, or the link is freed.

#include "O_OTcpAdmission.h"

namespace O_OPLCIdentification {

O_OTcpAdmission::Identification dialIn();

} // namespace O_OPLCIdentification
