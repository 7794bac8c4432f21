#pragma once

namespace foundation {

// Which sanitizer this build runs under, as both compilers say it: gcc
// defines a macro, clang answers __has_feature.
#if defined(__SANITIZE_THREAD__)
#define LANXI_UNDER_TSAN 1
#elif defined(__SANITIZE_ADDRESS__)
#define LANXI_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LANXI_UNDER_TSAN 1
#elif __has_feature(address_sanitizer)
#define LANXI_UNDER_ASAN 1
#endif
#endif

#if defined(LANXI_UNDER_TSAN)
inline constexpr bool kUnderThreadSanitizer = true;
#else
inline constexpr bool kUnderThreadSanitizer = false;
#endif
#if defined(LANXI_UNDER_ASAN)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#undef LANXI_UNDER_TSAN
#undef LANXI_UNDER_ASAN

inline constexpr bool kUnderSanitizer = kUnderThreadSanitizer || kUnderAddressSanitizer;

}  // namespace foundation
