// SPDX-License-Identifier: GPL-3.0-or-later
#include "intake/TextSearch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvir::intake {

// string_view::find looks for the first byte with memchr, and in Cyrillic text every other byte is the same
// lead byte. Here sixteen places are tested at once for the marker's second and last bytes (the second byte
// of a capital letter, rare in running text, and a blank or a colon), and only where both agree is the
// whole marker compared.
std::size_t findText(std::string_view text, std::string_view what, std::size_t from)
{
    const std::size_t n = text.size();
    const std::size_t m = what.size();
    if (from > n || n - from < m)
        return std::string_view::npos;
    std::size_t i = from;
#if defined(__SSE2__)
    if (m >= 2) {
        const __m128i second = _mm_set1_epi8(what[1]);
        const __m128i last = _mm_set1_epi8(what[m - 1]);
        // The loads reach byte i + m + 14 at most.
        for (; i + m + 15 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + m - 1));
            auto candidates = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, second), _mm_cmpeq_epi8(b, last))));
            while (candidates != 0) {
                const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(candidates));
                if (std::memcmp(text.data() + at, what.data(), m) == 0)
                    return at;
                candidates &= candidates - 1;
            }
        }
    }
#endif
    const void* hit = memmem(text.data() + i, n - i, what.data(), m);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

} // namespace talvir::intake
