#pragma once
#include <string>

namespace foundation {

// The environment variable `name` when it is set and not empty, else the
// default. Built-in keys and addresses are read through here so that a
// deployment (or a test) can replace them.
std::string setting(const char* name, const char* defaultValue);

}  // namespace foundation
