#include "support/RequestRoad.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialThread.h"
#include "platform/net/HttpClient.h"

namespace harness {

bool roadIdle(std::size_t held) {
  // In the road's order: an outcome waits in the client until the main loop
  // delivers it, and a worker posts what it read before it counts as free.
  return net::HttpClient::shared().requestsInFlight() == held && foundation::globalQueueIdle() &&
         foundation::serialThreadsAtWork() == 0 &&
         !foundation::RunLoop::main().hasReadyWork();
}

bool runUntilRoadIdle(std::chrono::milliseconds timeout) { return runUntilRoadHolds(0, timeout); }

bool runUntilRoadHolds(std::size_t held, std::chrono::milliseconds timeout) {
  return foundation::RunLoop::main().runUntil([held] { return roadIdle(held); }, timeout);
}

bool allIdle() {
  // A thread posts what it made before it counts as ended.
  return foundation::threadsOfTheirOwnRunning() == 0 && roadIdle();
}

bool runUntilAllIdle(std::chrono::milliseconds timeout) {
  return foundation::RunLoop::main().runUntil(allIdle, timeout);
}

bool runUntilReceived(const portalsim::PortalSim& sim, std::size_t n,
                      const std::function<bool(const portalsim::ReceivedRequest&)>& match,
                      std::chrono::milliseconds timeout) {
  return foundation::RunLoop::main().runUntil(
      [&] {
        const auto received = sim.requests();
        return static_cast<std::size_t>(std::count_if(received.begin(), received.end(), match)) >= n;
      },
      timeout);
}

bool runUntilReceived(const portalsim::PortalSim& sim, std::size_t n, const std::string& path,
                      std::chrono::milliseconds timeout) {
  return runUntilReceived(sim, n, [&](const portalsim::ReceivedRequest& r) { return r.path == path; }, timeout);
}

}  // namespace harness
