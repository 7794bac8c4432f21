/*
 * Forks a child process that runs the portal simulator and sends its listening port back through
 * one pipe, while a second pipe, whose write end the parent keeps open, lets the child notice when
 * the parent is gone. The child's pid is kept in file-level state so that stopSimProcess can
 * terminate and reap it. runAgainstSimProcess runs start, the benchmarks, stop and thread shutdown
 * in that order.
 */
#include "support/SimProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/Settings.h"
#include "portal-sim/PortalSim.h"
#include "support/BenchMedians.h"

namespace benchsupport {

namespace {
pid_t child = -1;
}

std::string startSimProcess(const std::function<void(portalsim::PortalSim&)>& prepare) {
  int portPipe[2], lifePipe[2];
  if (pipe(portPipe) != 0 || pipe(lifePipe) != 0) std::exit(1);
  child = fork();
  if (child < 0) std::exit(1);
  if (child == 0) {
    close(portPipe[0]);
    close(lifePipe[1]);
    portalsim::PortalSim sim;
    if (prepare) prepare(sim);
    const int port = sim.start();
    // _exit rather than exit, so the child does not run the exit handlers and flush the buffers it
    // inherited from the parent.
    if (write(portPipe[1], &port, sizeof port) != sizeof port) _exit(1);
    char ignored;
    // The read returns 0 only once every write end of lifePipe is closed, which happens when the
    // parent closes it or ends, so the child stops with it.
    while (read(lifePipe[0], &ignored, 1) > 0) {
    }
    sim.stop();
    _exit(0);
  }
  close(portPipe[1]);
  close(lifePipe[0]);  // lifePipe[1] stays open until this process ends
  int port = -1;
  if (read(portPipe[0], &port, sizeof port) != sizeof port || port <= 0) std::exit(1);
  close(portPipe[0]);
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void stopSimProcess() {
  // A pid of -1 means no child is running, so a second call, or a call before start, does nothing.
  if (child <= 0) return;
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  child = -1;
}

int runAgainstSimProcess(int argc, char** argv, std::string& portal,
                         const std::function<void(portalsim::PortalSim&)>& prepare) {
  portal = startSimProcess(prepare);
  runBenchmarks(argc, argv);
  stopSimProcess();
  foundation::endThreads();
  return 0;
}

void useSimAt(const std::string& baseUrl) {
  foundation::changeSetting("LANXI_API_BASE_URL", baseUrl + "api/");
  foundation::changeSetting("LANXI_COMMENT_BASE_URL", baseUrl + "comment/");
  foundation::changeSetting("LANXI_AD_FEED_URL", baseUrl + "static/ad/splash.json");
  foundation::changeSetting("LANXI_SERVICES_URL", baseUrl + "services/");
}

}  // namespace benchsupport
