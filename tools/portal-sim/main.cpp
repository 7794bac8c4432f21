/*
 * Starts the simulator on a loopback port from the command line and prints the base URLs a client
 * needs. It then blocks until SIGINT or SIGTERM arrives and stops the simulator. The signals are
 * blocked before the simulator starts, so any threads it creates inherit the mask and only main's
 * sigwait receives them.
 */
#include <signal.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "portal-sim/PortalSim.h"

namespace {

// A port from 0 (any free one) to 65535, written in digits and nothing else.
std::optional<int> portNumber(const char* text) {
  // The first character must be a digit, which rules out the sign and leading spaces that strtol
  // would accept; an empty string fails here too.
  if (!std::isdigit(static_cast<unsigned char>(*text))) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  // Rejects trailing text such as "80x" and values above 65535; errno catches overflow past long.
  if (errno != 0 || *end != '\0' || port > 65535) return std::nullopt;
  return static_cast<int>(port);
}

}  // namespace

// portal-sim [--port N] [--data DIR]: serves until it gets SIGINT or SIGTERM.
int main(int argc, char** argv) {
  int port = 0;
  std::string data = portalsim::PortalSim::sampleDataDir();
  for (int i = 1; i < argc; ++i) {
    // An option with no value after it, such as a trailing --port, falls through to the usage
    // message.
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      const auto number = portNumber(argv[++i]);
      if (!number) {
        std::fprintf(stderr, "portal-sim: --port %s: not a port number from 0 to 65535\n", argv[i]);
        return 2;
      }
      port = *number;
    } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      data = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--port N] [--data DIR]\n", argv[0]);
      return 2;
    }
  }
  // Wait for the stop signal synchronously, so the simulator shuts down cleanly.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before the simulator starts, so the mask is in place before any other thread exists.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  portalsim::PortalSim sim(data);
  // A negative result means listening failed, and errno tells why.
  if (sim.start(port) < 0) {
    std::fprintf(stderr, "portal-sim: cannot listen on 127.0.0.1:%d: %s\n", port,
                 errno == EADDRINUSE ? "the port is in use" : std::strerror(errno));
    return 1;
  }
  std::printf("portal-sim listening on %s\n", sim.baseUrl().c_str());
  std::printf("  LANXI_API_BASE_URL=%s\n  LANXI_COMMENT_BASE_URL=%s\n  LANXI_AD_FEED_URL=%s\n  LANXI_SERVICES_URL=%s\n",
              sim.apiBaseUrl().c_str(), sim.commentBaseUrl().c_str(), sim.adFeedUrl().c_str(),
              sim.servicesUrl().c_str());
  // Flushed so a driver reading stdout through a pipe sees the URLs at once.
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  // Reached only after one of the two signals arrives; the simulator then stops before main
  // returns 0.
  sim.stop();
  return 0;
}
