#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "portal-sim/PortalSim.h"

// portal-sim [--port N] [--data DIR]: serves until it gets SIGINT or SIGTERM.
int main(int argc, char** argv) {
  int port = 0;
  std::string data = portalsim::PortalSim::sampleDataDir();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      port = std::atoi(argv[++i]);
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
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  portalsim::PortalSim sim(data);
  if (sim.start(port) < 0) {
    std::fprintf(stderr, "portal-sim: cannot listen on 127.0.0.1:%d: %s\n", port,
                 errno == EADDRINUSE ? "the port is in use" : std::strerror(errno));
    return 1;
  }
  std::printf("portal-sim listening on %s\n", sim.baseUrl().c_str());
  std::printf("  LANXI_API_BASE_URL=%s\n  LANXI_COMMENT_BASE_URL=%s\n  LANXI_AD_FEED_URL=%s\n  LANXI_SERVICES_URL=%s\n",
              sim.apiBaseUrl().c_str(), sim.commentBaseUrl().c_str(), sim.adFeedUrl().c_str(),
              sim.servicesUrl().c_str());
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  sim.stop();
  return 0;
}
