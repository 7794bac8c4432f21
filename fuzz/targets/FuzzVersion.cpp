/*
 * Parses the bytes with the network manager's JSON parser and aborts when the version answer read
 * from it has a description longer than the input.
 */
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "api/LSNetManager.h"
#include "app/VersionAnswer.h"

namespace fuzz {

int fuzzVersion(const std::uint8_t* data, std::size_t size) {
  const auto json = LSNetManager::parseJsonWithString(std::string(reinterpret_cast<const char*>(data), size));
  if (!json) return 0;
  const VersionAnswer offered = VersionAnswer::read(*json);
  if (offered.desc.size() > size) std::abort();
  return 0;
}

}  // namespace fuzz
