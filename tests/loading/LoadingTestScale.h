#pragma once
// Random-case counts of the loading tests are divided by this under the
// sanitizers, which run these searches many times slower.

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int LoadingTestSlowdown = 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int LoadingTestSlowdown = 8;
#else
inline constexpr int LoadingTestSlowdown = 1;
#endif
#else
inline constexpr int LoadingTestSlowdown = 1;
#endif
