#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "portal-sim/Answer.h"
#include "portal-sim/PortalSim.h"

namespace portalsim {

// One scripted failure, as tests and the control path name it.
struct Failure {
  // status, malformed, retcode, emptylist, empty, delay, hang, drop, nested, huge or trickle;
  // or one of the hostile answers' kinds (HostileAnswers.h), or a picture
  // bomb's (PictureBombs.h) for a picture's path: failureKinds() lists them
  std::string kind;
  int status = 500;  // the HTTP status of "status"
  int code = 1;      // the "ret_code" of "retcode"
  int times = -1;    // how many requests it answers; -1 for all
  // Held this long before the answer; "delay" (the simulator's own answer)
  // and "hang" (no answer) wait for a reset when it is left out.
  std::optional<std::chrono::milliseconds> delay{};
};

// The loopback control path under /__sim/, for a driver in another process
// that scripts the simulator's failures as in-process tests do:
//   POST /__sim/fail   {"endpoint": "/api/…" or a pattern ("/api/search/GetList_withimglink/pageno/{}/num/{}/title/{}"),
//                       "kind": one of Failure's kinds, "status": 503 (status only, 500 when left out),
//                       "code": 7 (retcode only, non-zero, 1 when left out), "delay_ms": n (any kind),
//                       "times": n (all when left out)}
//   POST /__sim/reset  every scripted failure goes; a held answer is let go
//   POST /__sim/review {"hold": true|false}: tips saved from now on stay under review, or are published
// Control requests are not recorded among the requests the simulator received.
bool isControlPath(const std::string& path);
Answer controlAnswer(PortalSim& sim, const ReceivedRequest& request);

// Every kind a failure may name, the plain ones first.
std::vector<std::string> failureKinds();

// The scripted answer of one failure; nothing for an unknown kind.
std::optional<ScriptedAnswer> failureAnswer(const Failure& failure);

}  // namespace portalsim
