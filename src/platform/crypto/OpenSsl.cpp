#include "platform/crypto/OpenSsl.h"

#include <openssl/crypto.h>

namespace crypto {

void useOpenSsl() {
  // OpenSSL settles its exit behaviour at its first initialisation.
  static const bool started = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
  (void)started;
}

}  // namespace crypto
