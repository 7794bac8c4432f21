#pragma once
#include <string>
#include <vector>

namespace benchsupport {

// The pages' processes this process started that still run, by id (a
// simulator started as a child is none of them).
std::vector<std::string> pageProcesses();

// The most resident memory in MB that the process and the pages' processes
// it started held together since the last reset: the process's own
// high-water mark (the kernel's, so short peaks between samples count), or
// the sum of its memory and its page processes', sampled every few
// milliseconds, whichever is more.
double peakMegabytes();
// What they hold now, and what the pages' processes alone hold.
double currentMegabytes();
double pagesMegabytes();
// The CPU time the sampling has taken of this process.
double samplingCpuSeconds();
void resetPeak();

}  // namespace benchsupport
