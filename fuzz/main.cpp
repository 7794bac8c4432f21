// The thin libFuzzer entry of one target, built once per target with
// LANXI_FUZZ_TARGET naming it.
#include <cstdlib>
#include <cstring>

#include "FuzzTargets.h"

namespace {
fuzz::Entry entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUpProcess();
  for (const auto& target : fuzz::targets()) {
    if (std::strcmp(target.name, LANXI_FUZZ_TARGET) == 0) entry = target.entry;
  }
  if (!entry) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return entry(data, size); }
