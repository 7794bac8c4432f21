#pragma once
#include <functional>
#include <string>

namespace portalsim {
class PortalSim;
}

namespace benchsupport {

// The portal simulator in a child process of its own, so that what the
// benchmark measures of this process's memory is the app's alone. Started
// before any thread of this process (it forks); `prepare`, if given, sets
// the simulator up in the child before it listens. Returns its address
// ("http://127.0.0.1:PORT/"); it ends with stopSimProcess or when this
// process ends.
std::string startSimProcess(const std::function<void(portalsim::PortalSim&)>& prepare = {});
void stopSimProcess();

// A benchmark program's whole run against a simulator of its own: started
// (its address in `portal`, `prepare` as for startSimProcess), the
// benchmarks run, the simulator stopped and the threads ended. What main
// returns.
int runAgainstSimProcess(int argc, char** argv, std::string& portal,
                         const std::function<void(portalsim::PortalSim&)>& prepare = {});

// Points the app's addresses at a simulator started apart, as the reader
// fixture points them at its own.
void useSimAt(const std::string& baseUrl);

}  // namespace benchsupport
