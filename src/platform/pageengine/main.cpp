// lanxi-page: the process a page of the app's web view is read and laid out
// in (web::PageProcess), started by the app with its socket as descriptor 3.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/pageengine/PageWorker.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--parent") != 0) return 2;
  // The process ends with the app's thread that started it, however the
  // app ends; an app gone before this line leaves it to end here.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != static_cast<pid_t>(std::strtol(argv[2], nullptr, 10))) return 1;
  try {
    const int status = web::PageWorker(3).serve();
    _exit(status);
  } catch (const std::bad_alloc&) {
    // Past the memory the app allows a page: the app shows it without us.
    _exit(3);
  }
}
