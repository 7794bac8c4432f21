#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

// Every test program starts here: logs stay out of the test output unless
// LANXI_LOG asks for them, sound plays silently at the app's clock unless
// LANXI_AUDIO_OUT asks for a device (and then through SDL's silent driver
// unless SDL_AUDIODRIVER names another), and the test thread is the app's
// main thread. No thread outlives the tests.
int main(int argc, char** argv) {
  // SDL reads its driver from the C environment, so that one is set here,
  // before any thread runs: changed later, it could be freed under a
  // thread that reads it.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  foundation::changeSettingIfUnset("LANXI_LOG", "0");
  foundation::changeSettingIfUnset("LANXI_AUDIO_OUT", "none");
  foundation::RunLoop::main().bindToCurrentThread();
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  foundation::endThreads(status);
  return status;
}
