/*
 * Both public functions go through run. It checks the sizes, sets up an OpenSSL context for
 * AES-128-CBC with padding off, and transforms the whole input in one update and one final.
 */
#include "platform/crypto/Aes128Cbc.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/crypto/OpenSsl.h"

namespace crypto {
namespace {

constexpr std::size_t kBlock = 16;

std::optional<std::string> run(std::string_view input, std::string_view key16,
                               std::string_view iv16, bool encrypt) {
  // A 32-byte input passes and a 33-byte one yields nothing; an empty input passes and yields an
  // empty string.
  if (key16.size() != kBlock || iv16.size() != kBlock || input.size() % kBlock != 0) {
    return std::nullopt;
  }
  useOpenSsl();
  // The unique_ptr frees the context on every return path.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  const auto* key = reinterpret_cast<const unsigned char*>(key16.data());
  const auto* iv = reinterpret_cast<const unsigned char*>(iv16.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
    return std::nullopt;
  }
  // One block of headroom beyond the input for what the update and final steps may write.
  std::string out(input.size() + kBlock, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), dst, &written,
                       reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1) {
    // Any failing OpenSSL step yields nothing rather than partial output.
    return std::nullopt;
  }
  // Trims the headroom: written + tail, which with no padding equals the input size.
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace

std::optional<std::string> aes128CbcEncrypt(std::string_view plain, std::string_view key16,
                                            std::string_view iv16) {
  return run(plain, key16, iv16, true);
}

std::optional<std::string> aes128CbcDecrypt(std::string_view cipher, std::string_view key16,
                                            std::string_view iv16) {
  return run(cipher, key16, iv16, false);
}

}  // namespace crypto
