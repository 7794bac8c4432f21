#include "api/DES3Util.h"

#include "platform/crypto/Aes128Cbc.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"

namespace {

constexpr std::size_t kBlock = 16;

// The portal holds the same values; a setting of the wrong length could
// never be read by it, so the built-in value stands in for it.
std::string cipherSetting(const char* name, const char* builtIn) {
  std::string value = foundation::setting(name, builtIn);
  if (value.size() == kBlock) return value;
  foundation::log(std::string(name) + " is not 16 bytes long; using the built-in value");
  return builtIn;
}

std::string cipherKey() { return cipherSetting("LANXI_CIPHER_KEY", "lomadenicarqswob"); }
std::string cipherIv() { return cipherSetting("LANXI_CIPHER_IV", "a1e7b3c0f28d4e61"); }

}  // namespace

std::optional<std::string> DES3Util::AES128Encrypt(std::optional<std::string> text) {
  std::string plain = text.value_or(std::string());
  // Always 1 to 16 zero bytes, as the portal expects: a whole block when the
  // text already fills its blocks.
  plain.append(kBlock - plain.size() % kBlock, '\0');
  auto cipher = crypto::aes128CbcEncrypt(plain, cipherKey(), cipherIv());
  if (!cipher) return std::nullopt;
  return foundation::base64Encode(*cipher);
}

std::optional<std::string> DES3Util::AES128Decrypt(const std::string& base64) {
  auto cipher = foundation::base64Decode(base64);
  if (!cipher) return std::nullopt;
  auto plain = crypto::aes128CbcDecrypt(*cipher, cipherKey(), cipherIv());
  if (!plain || !foundation::isValidUtf8(*plain)) return std::nullopt;
  return plain;
}
