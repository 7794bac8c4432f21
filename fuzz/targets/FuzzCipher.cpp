#include "FuzzTargets.h"
#include "api/DES3Util.h"
#include "platform/foundation/Text.h"

namespace fuzz {

int fuzzCipher(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DES3Util::AES128Decrypt(text);
  // A UTF-8 text comes back from its own cipher text, its fill zeros after it.
  if (!foundation::isValidUtf8(text)) return 0;
  const auto cipher = DES3Util::AES128Encrypt(text);
  if (!cipher) std::abort();
  const auto plain = DES3Util::AES128Decrypt(*cipher);
  if (!plain || plain->compare(0, text.size(), text) != 0 ||
      plain->find_first_not_of('\0', text.size()) != std::string::npos) {
    std::abort();
  }
  return 0;
}

}  // namespace fuzz
