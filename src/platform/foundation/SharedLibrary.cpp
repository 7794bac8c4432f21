#include "platform/foundation/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace foundation {

SharedLibrary::SharedLibrary(const std::string& fileName) {
  // A bare file name: only the system's library folders are searched, never
  // the working folder; an empty one would name the program itself.
  if (fileName.empty() || fileName.find('/') != std::string::npos) {
    error_ = "not a library file name: " + fileName;
    return;
  }
  handle_ = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = dlerror();
}

void* SharedLibrary::address(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* found = dlsym(handle_, name);
  if (!found) {
    const char* why = dlerror();
    error_ = why ? why : std::string(name) + " is null";
  }
  return found;
}

void missingLibrary(const std::string& what, const std::string& reason) {
  std::fprintf(stderr, "%s cannot be loaded: %s\n", what.c_str(), reason.c_str());
  std::abort();
}

}  // namespace foundation
