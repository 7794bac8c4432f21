#pragma once
#include <cstddef>
#include <cstdint>

namespace crypto {

// Fills bytes from OpenSSL's random source. A source that fails ends the
// process: the bytes become login states and ids that must not be guessed,
// and no fallback could be trusted more. Thread-safe.
void randomBytes(std::uint8_t* bytes, std::size_t count);

}  // namespace crypto
