#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"

// Every test program starts here: logs stay out of the test output unless
// LANXI_LOG asks for them, sound plays silently at the app's clock unless
// LANXI_AUDIO_OUT asks for a device, and the test thread is the app's main
// thread. No thread outlives the tests.
int main(int argc, char** argv) {
  setenv("LANXI_LOG", "0", 0);
  setenv("LANXI_AUDIO_OUT", "none", 0);
  foundation::RunLoop::main().bindToCurrentThread();
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  foundation::endThreads();
  return status;
}
