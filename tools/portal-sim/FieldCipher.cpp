/*
 * Implements both directions of the field cipher. encipherField adds zero fill up to whole blocks,
 * runs AES-128-CBC and encodes the result as Base64; decipherField decodes, deciphers and strips
 * the zeros. Key and IV are read from the environment on every call, falling back to built-in
 * 16-character texts. OpenSSL's own padding is switched off, so this zero fill is the only one
 * applied.
 */
#include "portal-sim/FieldCipher.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <memory>

namespace portalsim {

namespace {

constexpr std::size_t kBlock = 16;

// A variable set to an empty text counts as unset.
std::string setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// Runs AES-128-CBC without the cipher's own padding over whole blocks.
std::optional<std::string> runCipher(std::string_view input, bool encrypt) {
  const std::string key = setting("LANXI_CIPHER_KEY", "lomadenicarqswob");
  const std::string iv = setting("LANXI_CIPHER_IV", "a1e7b3c0f28d4e61");
  // Lengths are checked first: a key or IV that is not 16 bytes, or input that is not whole
  // blocks, gives nothing. Empty input passes.
  if (key.size() != kBlock || iv.size() != kBlock || input.size() % kBlock != 0) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                       EVP_CIPHER_CTX_free);
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, keyBytes, ivBytes,
                                encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Without this, encrypting would add PKCS#7 padding and decrypting would demand it.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  // One spare block, because EVP_CipherUpdate may write up to the input size plus one block less
  // one byte.
  std::string out(input.size() + kBlock, '\0');
  int written = 0, tail = 0;
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), outBytes, &written,
                       reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1) {
    return std::nullopt;
  }
  // With padding off, written plus tail equals the input size.
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int alphabetIndex(char c) {
  for (int i = 0; i < 64; ++i) {
    if (kAlphabet[i] == c) return i;
  }
  return -1;
}

std::string base64Encode(std::string_view bytes) {
  std::string out;
  std::size_t i = 0;
  // Each three bytes become four characters, six bits each, highest first.
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // The remainder is padded: two bytes left give three characters and one "=", and one byte left
  // gives two characters and "==".
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  // Text without padding, whose length is not a multiple of four, is refused.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    unsigned v = 0;
    int fill = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // "=" may only close the last group, at most twice.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++fill;
        v <<= 6;
        continue;
      }
      const int index = alphabetIndex(c);
      // A letter after an "=" in the same group is refused, so "ab=c" fails.
      if (index < 0 || fill > 0) return std::nullopt;
      v = (v << 6) | static_cast<unsigned>(index);
    }
    out += static_cast<char>(v >> 16);
    // Two "=" leave one byte, one "=" leaves two.
    if (fill < 2) out += static_cast<char>((v >> 8) & 255);
    if (fill < 1) out += static_cast<char>(v & 255);
  }
  return out;
}

}  // namespace

std::string encipherField(std::string_view plain) {
  std::string filled(plain);
  // Always adds 1 to 16 zero bytes: 5 bytes get 11, and 16 bytes get a whole extra block.
  filled.append(kBlock - plain.size() % kBlock, '\0');
  // If runCipher gives nothing, for example because the key length is wrong, the result is the
  // empty text.
  return base64Encode(runCipher(filled, true).value_or(""));
}

std::optional<std::string> decipherField(std::string_view base64) {
  const auto bytes = base64Decode(base64);
  // An empty decoding is refused before deciphering.
  if (!bytes || bytes->empty()) return std::nullopt;
  auto plain = runCipher(*bytes, false);
  if (!plain) return std::nullopt;
  // Every zero byte goes, not only the trailing fill, so a plain text holding NUL bytes comes back
  // without them.
  std::erase(*plain, '\0');
  return plain;
}

}  // namespace portalsim
