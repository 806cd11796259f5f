// Included before every source of the browser build. Its libc++ 13 lacks three parts of C++20 that
// the code relies on: std::bit_cast and the floating-point std::from_chars and std::to_chars. They
// are given here with the same meaning; the desktop build never sees this file.
#pragma once

#ifdef __cplusplus
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace pz_compat {
// strtod in the "C" locale, held to what from_chars accepts: no leading space or '+', no
// hexadecimal form (a "0x" reads as the 0 alone), and the value untouched on failure.
template <class T> from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    if (p == last ||
        !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
        return {first, errc::invalid_argument};
    std::string text(first, last);
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        text.resize(static_cast<size_t>(p - first) + 1);
    char* end = nullptr;
    errno = 0;
    const T parsed = is_same_v<T, float> ? static_cast<T>(strtof(text.c_str(), &end))
                                         : static_cast<T>(strtod(text.c_str(), &end));
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE)
        return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

// The shortest text that reads back as the same value; fixed notation when it is no longer than
// the scientific one, as to_chars chooses.
template <class T> to_chars_result FloatToChars(char* first, char* last, T value) {
    char best[64];
    constexpr int kMaxDigits = is_same_v<T, float> ? 9 : 17;
    auto readsBack = [&](const char* s) {
        return is_same_v<T, float> ? strtof(s, nullptr) == value : strtod(s, nullptr) == value;
    };
    if (value != value || value == static_cast<T>(__builtin_huge_val()) ||
        value == -static_cast<T>(__builtin_huge_val())) {
        snprintf(best, sizeof(best), "%s", value != value ? "nan" : value < 0 ? "-inf" : "inf");
    } else {
        char sci[64];
        int digits = 1;
        for (; digits < kMaxDigits; ++digits) {
            snprintf(sci, sizeof(sci), "%.*e", digits - 1, static_cast<double>(value));
            if (readsBack(sci))
                break;
        }
        snprintf(sci, sizeof(sci), "%.*e", digits - 1, static_cast<double>(value));
        const int exponent = atoi(strchr(sci, 'e') + 1);
        char fixed[400];
        snprintf(fixed, sizeof(fixed), "%.*f", digits - 1 - exponent > 0 ? digits - 1 - exponent : 0,
                 static_cast<double>(value));
        const char* pick = (strlen(fixed) <= strlen(sci) && readsBack(fixed)) ? fixed : sci;
        snprintf(best, sizeof(best), "%s", pick);
    }
    const size_t n = strlen(best);
    if (static_cast<size_t>(last - first) < n)
        return {last, errc::value_too_large};
    memcpy(first, best, n);
    return {first + n, errc{}};
}
} // namespace pz_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return pz_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return pz_compat::FloatFromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return pz_compat::FloatToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return pz_compat::FloatToChars(first, last, value);
}

} // namespace std
#endif
