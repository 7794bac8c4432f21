#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "platform/kits/ServiceCall.h"
#include "platform/kits/VexoLoginKit.h"

namespace fuzz {

// The account service's answer to the signatures of the account that signed
// in (the simulator's sample account).
int fuzzSignatures(const std::uint8_t* data, std::size_t size) {
  const auto answer = kits::ServiceAnswer::of(200, std::string(reinterpret_cast<const char*>(data), size));
  const kits::VexoLoginUser user{12345678};
  const auto read = kits::VexoLoginKit::readSignatures(answer, user);
  if (read.code == 0 && (answer.number("account") != 12345678 || read.info.account != 12345678)) std::abort();
  if (read.code != 0 && (read.message.empty() || !read.signatures.empty())) std::abort();
  return 0;
}

}  // namespace fuzz
