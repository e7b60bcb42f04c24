#pragma once
// Whether the tests run under AddressSanitizer, which runs the same code
// many times slower: long property and random-change tests make fewer
// rounds there.

namespace numexa::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

} // namespace numexa::test
