#pragma once
#include <string>

namespace foundation {

// The process's settings: the environment as the process started, with the
// changes made since (by --home, --portal, a test) laid over it. Built-in
// keys and addresses are read through here so that a deployment (or a test)
// can replace them.

// The setting `name` when it is set and not empty, else the default.
std::string setting(const char* name, const char* defaultValue);

// Gives the setting `name` a value from now on; an empty value unsets it.
void changeSetting(const char* name, const std::string& value);

// Gives the setting `name` a value unless it already has one.
void changeSettingIfUnset(const char* name, const std::string& value);

}  // namespace foundation
