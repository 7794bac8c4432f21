#pragma once

namespace benchsupport {

// The process's peak resident memory in MB since the last reset, and the
// reset (the kernel's high-water mark, so short peaks between samples count).
double peakMegabytes();
void resetPeak();

}  // namespace benchsupport
