#pragma once

namespace crypto {

// Starts OpenSSL once, without the clean-up it would otherwise run at exit:
// work on other threads (a cache name being hashed, a transfer in flight)
// may still use it while the process ends, and that clean-up would free
// what they hold. Every user of OpenSSL calls this first. Thread-safe.
void useOpenSsl();

}  // namespace crypto
