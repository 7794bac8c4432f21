/*
 * Reads from a recorded request. Header names compare case-insensitively and the first match in
 * the multimap's order wins. Fields match exactly, first in the order sent. An absent name gives
 * "", the same as an empty value.
 */
#include <strings.h>

#include "portal-sim/PortalSim.h"

namespace portalsim {

namespace {

std::string firstOf(const std::vector<std::pair<std::string, std::string>>& fields,
                    const std::string& name) {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  return {};
}

}  // namespace

std::string ReceivedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return {};
}

std::string ReceivedRequest::field(const std::string& name) const { return firstOf(formFields, name); }

std::string ReceivedRequest::queryField(const std::string& name) const {
  return firstOf(queryFields, name);
}

}  // namespace portalsim
