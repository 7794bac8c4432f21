#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "portal-sim/PortalSim.h"

namespace harness {

// Whether the request road is idle: no request of the HTTP client is on its
// way or has its outcome waiting, the workers that read answers and the
// pages' threads hold nothing, and the main loop has nothing ready to run. Then every answer
// that was coming has been handled, and a request the app meant to send has
// gone out, reached the simulator and come back: what the simulator
// received is all that will come of what happened so far.
// With held, the road may still carry that many requests (answers the
// simulator holds back) and is otherwise idle.
bool roadIdle(std::size_t held = 0);

// Pumps the main loop until the road is idle; false when it is not by the
// time-out (a request still held by the simulator).
bool runUntilRoadIdle(std::chrono::milliseconds timeout = std::chrono::seconds(30));
// The same while the simulator holds back the answers of held requests.
bool runUntilRoadHolds(std::size_t held, std::chrono::milliseconds timeout = std::chrono::seconds(30));

// The road idle, and every thread of its own (an export, a cache read, a
// decoder) has ended with what it posted run.
bool allIdle();
bool runUntilAllIdle(std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Pumps the main loop until the simulator has received at least n requests
// that match (to the path, without the query); false when it has not by the
// time-out.
bool runUntilReceived(const portalsim::PortalSim& sim, std::size_t n,
                      const std::function<bool(const portalsim::ReceivedRequest&)>& match,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30));
bool runUntilReceived(const portalsim::PortalSim& sim, std::size_t n, const std::string& path,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace harness
