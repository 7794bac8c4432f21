/*
 * Writes each log line to stderr and hands it to every live LogCapture, and also offers helpers
 * that escape outside text and describe JSON by shape. Each capture sits in one global list,
 * guarded by one mutex, for as long as it lives. Each keeps its lines under its own mutex, so log
 * holds the list's lock while it takes each capture's lock in turn.
 */
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Settings.h"

namespace foundation {
namespace {

// Function-local statics make the list and its mutex exist on first use, whichever static
// initialiser logs first.
std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

std::vector<LogCapture*>& captures() {
  static std::vector<LogCapture*> list;
  return list;
}

// Any value but "0", an unset one included, keeps stderr on.
bool toStderr() { return setting("LANXI_LOG", "") != "0"; }

}  // namespace

std::string escapedForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      // Other control bytes below 0x20, and DEL, become \x and two lower-case hex digits. Bytes
      // from 0x80 up pass unchanged, so UTF-8 text survives.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::string describeForLog(const Json& value) {
  if (value.is_string()) return "text(" + std::to_string(value.get_ref<const std::string&>().size()) + ")";
  if (value.is_array()) return "list(" + std::to_string(value.size()) + ")";
  if (!value.is_object()) return value.type_name();
  std::string out = "{";
  for (const auto& [key, member] : value.items()) {
    if (out.size() > 1) out += ", ";
    // One level only: a nested object is told by its size, so the line stays short.
    out += escapedForLog(key) + ": " + (member.is_object() ? "object(" + std::to_string(member.size()) + ")"
                                                            : describeForLog(member));
  }
  return out + "}";
}

void log(const std::string& line) {
  // Writing to stderr happens outside the list's lock; only handing the line to the captures is
  // serialised.
  if (toStderr()) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  std::lock_guard lock(registryMutex());
  for (LogCapture* c : captures()) c->add(line);
}

LogCapture::LogCapture() {
  std::lock_guard lock(registryMutex());
  captures().push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(registryMutex());
  auto& list = captures();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LogCapture::add(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

}  // namespace foundation
