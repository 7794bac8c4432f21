#include "platform/foundation/FreedMemory.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>

#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sanitizers.h"

namespace foundation {
namespace {

// Up to this much stays freed for the next screen, whose blocks would
// otherwise fault every page in again; past it, all of it goes back.
constexpr std::size_t kMostKeptFree = 16 << 20;

std::atomic<bool> waiting{false};

}  // namespace

void giveBackFreedMemory() {
  // The sanitizers' allocators replace the C library's and give freed
  // memory back by their own rules; the library's heap there was never
  // set up, and reading its figures faults.
  if constexpr (kUnderSanitizer) return;
  if (processEnding() || waiting.exchange(true)) return;
  dispatchGlobal([] {
    waiting = false;
    if (mallinfo2().fordblks > kMostKeptFree) malloc_trim(0);
  });
}

}  // namespace foundation
