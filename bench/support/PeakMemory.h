#pragma once

namespace benchsupport {

// The most resident memory in MB that the process and the pages' processes
// it started held together since the last reset: the process's own
// high-water mark (the kernel's, so short peaks between samples count), or
// the sum of its memory and its page processes', sampled every few
// milliseconds, whichever is more.
double peakMegabytes();
void resetPeak();

}  // namespace benchsupport
