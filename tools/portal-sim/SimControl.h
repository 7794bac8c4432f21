#pragma once
#include <optional>
#include <string>

#include "portal-sim/Answer.h"
#include "portal-sim/PortalSim.h"

namespace portalsim {

// The loopback control path under /__sim/, for a driver in another process
// that scripts the simulator's failures as in-process tests do:
//   POST /__sim/fail   {"endpoint": "/api/…", "kind": "status|malformed|empty|hang|drop|nested|huge|trickle",
//                       "status": 503 (status only, 500 when left out), "times": n (all when left out)}
//   POST /__sim/reset  every scripted failure goes; a hanging answer is let go
//   POST /__sim/review {"hold": true|false}: tips saved from now on stay under review, or are published
// Control requests are not recorded among the requests the simulator received.
bool isControlPath(const std::string& path);
Answer controlAnswer(PortalSim& sim, const ReceivedRequest& request);

// The scripted answer of one kind of failure; nothing for an unknown kind.
std::optional<ScriptedAnswer> failureAnswer(const std::string& kind, int status, int times);

}  // namespace portalsim
