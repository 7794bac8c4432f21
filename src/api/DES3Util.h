#pragma once
#include <optional>
#include <string>

// The portal's field cipher: AES-128-CBC with the portal's key and IV
// (settings LANXI_CIPHER_KEY, LANXI_CIPHER_IV), plain text filled with 1 to 16
// zero bytes up to whole blocks, cipher text carried as Base64.
class DES3Util {
 public:
  // Nothing counts as the empty text. Nothing when the cipher fails.
  static std::optional<std::string> AES128Encrypt(std::optional<std::string> text);
  // The plain text with its fill zeros still in it; nothing when the text is
  // not Base64, the cipher fails, or the plain bytes are not UTF-8.
  static std::optional<std::string> AES128Decrypt(const std::string& base64);
};
