/*
 * Fills a buffer from OpenSSL's random source: it starts OpenSSL first, then ends the process on
 * any failure.
 */
#include "platform/crypto/Random.h"

#include <openssl/rand.h>

#include <climits>
#include <cstdlib>

#include "platform/crypto/OpenSsl.h"
#include "platform/foundation/Log.h"

namespace crypto {

void randomBytes(std::uint8_t* bytes, std::size_t count) {
  useOpenSsl();
  while (count > 0) {
    // RAND_bytes takes an int count, so a larger request is filled in pieces of at most INT_MAX
    // bytes.
    const int chunk = count > INT_MAX ? INT_MAX : static_cast<int>(count);
    if (RAND_bytes(bytes, chunk) != 1) {
      foundation::log("the random source failed");
      std::abort();
    }
    bytes += chunk;
    count -= static_cast<std::size_t>(chunk);
  }
}

}  // namespace crypto
