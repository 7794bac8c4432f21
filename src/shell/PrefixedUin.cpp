/*
 * Turns an account number into text, e.g. 12345 becomes "o0000012345".
 */
#include "shell/PrefixedUin.h"

std::string PrefixedUin(std::uint32_t account) {
  const std::string digits = std::to_string(account);
  if (digits.size() < 5) return digits;
  return "o" + std::string(10 - digits.size(), '0') + digits;
}
