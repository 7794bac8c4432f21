#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/foundation/Sanitizers.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"

namespace {

// A downloaded photo's size: a block the allocator keeps in a heap.
constexpr std::size_t kBlock = 3 << 20;
constexpr int kBlocks = 8;

// The pages wholly inside the blocks (the allocator writes its own marks
// at a freed block's start) that are in memory.
std::size_t residentPages(const std::vector<std::uintptr_t>& blocks) {
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::size_t resident = 0;
  for (const std::uintptr_t block : blocks) {
    const std::uintptr_t from = (block + page - 1) / page * page + page;
    const std::uintptr_t to = (block + kBlock) / page * page - page;
    std::vector<unsigned char> in((to - from) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) continue;
    for (const unsigned char bits : in) resident += bits & 1;
  }
  return resident;
}

}  // namespace

// Large blocks freed on another thread between blocks that live on stay
// with the process in that thread's heap: a screen that goes hands them
// back to the system.
TEST(FreedMemory, AScreenThatGoesHandsBackWhatTheHeapsOfOtherThreadsFreed) {
  if (foundation::kUnderSanitizer) GTEST_SKIP() << "the sanitizers keep freed memory in an allocator of their own";
  harness::AppHarness app;
  auto navigation = app.start(std::make_shared<ui::ViewController>());
  navigation->pushViewController(std::make_shared<ui::ViewController>(), false);

  std::vector<std::uintptr_t> freed;
  std::vector<char*> living;
  std::thread([&] {
    // Freed once, a block this large raises the size the allocator keeps
    // in its heaps past the blocks' own.
    auto* raise = static_cast<volatile char*>(std::malloc(kBlock * 8));
    raise[0] = 1;
    std::free(const_cast<char*>(raise));
    // Every other one freed: each lies between two that live on, as the
    // heap's last does, so the heap cannot shrink past it.
    std::vector<char*> going;
    for (int i = 0; i < 2 * kBlocks; ++i) {
      auto* block = static_cast<char*>(std::malloc(kBlock));
      for (std::size_t at = 0; at < kBlock; at += 1024) static_cast<volatile char*>(block)[at] = 1;
      (i % 2 ? living : going).push_back(block);
    }
    for (char* block : going) {
      freed.push_back(reinterpret_cast<std::uintptr_t>(block));
      std::free(block);
    }
  }).join();
  const std::size_t pagesEach = kBlock / static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  ASSERT_GT(residentPages(freed), kBlocks * pagesEach / 2) << "freed, yet still the process's";

  navigation->popViewControllerAnimated(false);
  ASSERT_TRUE(app.runUntilAllIdle());
  EXPECT_EQ(residentPages(freed), 0u);
  for (char* block : living) std::free(block);
}
