// The thin libFuzzer entry shared by every target: the program's own name,
// fuzz_<target>, says which target it runs, so this file is compiled once.
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzTargets.h"

namespace {
fuzz::Entry entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::setUpProcess();
  const char* program = *argc > 0 ? (*argv)[0] : "";
  const char* slash = std::strrchr(program, '/');
  const std::string name = slash ? slash + 1 : program;
  for (const auto& target : fuzz::targets()) {
    if (name == std::string("fuzz_") + target.name) entry = target.entry;
  }
  if (!entry) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return entry(data, size); }
