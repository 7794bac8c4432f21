#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace crypto {

// AES-128-CBC without the cipher's own block filling. Nothing when the input
// is not a whole number of 16-byte blocks, or key or IV is not 16 bytes.
std::optional<std::string> aes128CbcEncrypt(std::string_view plain, std::string_view key16,
                                            std::string_view iv16);
std::optional<std::string> aes128CbcDecrypt(std::string_view cipher, std::string_view key16,
                                            std::string_view iv16);

}  // namespace crypto
