#pragma once
#include <string>

namespace foundation {

// A system library opened when first needed, for what only some runs use:
// a run that never needs it never loads it, nor all it pulls in. Opened by
// its file name from the system's library folders; never closed, since
// threads it started may still run at exit.
class SharedLibrary {
 public:
  explicit SharedLibrary(const std::string& fileName);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool isOpen() const { return handle_ != nullptr; }
  // Why it did not open, or why the last symbol was not found.
  const std::string& error() const { return error_; }

  // The function of that name, in the library or in what it depends on.
  template <class Function>
  bool resolve(const char* name, Function*& into) {
    into = reinterpret_cast<Function*>(address(name));
    return into != nullptr;
  }

 private:
  void* address(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

// Ends the process with the reason when a library it needs is missing, as
// the system's loader would have at the start had the program been linked
// against it.
[[noreturn]] void missingLibrary(const std::string& what, const std::string& reason);

}  // namespace foundation
