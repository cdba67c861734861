#pragma once

#include <QtGlobal>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VM_CHAR_SEARCH_SSE2 1
#include <emmintrin.h>
#else
#define VM_CHAR_SEARCH_SSE2 0
#endif

#include <array>
#include <bit>
#include <cstddef>

// Searches of UTF-16 text for the first of a few characters, eight characters at a time where
// SSE2 is there. The scans that look at every character of a page for a handful of markup
// characters go through these, so that the characters between are passed over in bulk.
namespace vm::common {

// The first position in [from, to) whose character is one of `wanted`, or `to`.
template <std::size_t N>
inline qsizetype findFirstOf(const char16_t *s, qsizetype from, qsizetype to,
                             const std::array<char16_t, N> &wanted)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    __m128i needles[N];
    for (std::size_t k = 0; k < N; ++k)
        needles[k] = _mm_set1_epi16(short(wanted[k]));
    for (; i + 8 <= to; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        __m128i found = _mm_cmpeq_epi16(units, needles[0]);
        for (std::size_t k = 1; k < N; ++k)
            found = _mm_or_si128(found, _mm_cmpeq_epi16(units, needles[k]));
        // Two mask bits per character.
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask) / 2;
    }
#endif
    for (; i < to; ++i) {
        for (const char16_t c : wanted) {
            if (s[i] == c)
                return i;
        }
    }
    return to;
}

// The same over bytes, sixteen at a time.
template <std::size_t N>
inline qsizetype findFirstOf(const char *s, qsizetype from, qsizetype to,
                             const std::array<char, N> &wanted)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    __m128i needles[N];
    for (std::size_t k = 0; k < N; ++k)
        needles[k] = _mm_set1_epi8(wanted[k]);
    for (; i + 16 <= to; i += 16) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        __m128i found = _mm_cmpeq_epi8(units, needles[0]);
        for (std::size_t k = 1; k < N; ++k)
            found = _mm_or_si128(found, _mm_cmpeq_epi8(units, needles[k]));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask);
    }
#endif
    for (; i < to; ++i) {
        for (const char c : wanted) {
            if (s[i] == c)
                return i;
        }
    }
    return to;
}

// The first position in [from, to) whose character is at or below `limit`, or `to`.
inline qsizetype findFirstAtOrBelow(const char16_t *s, qsizetype from, qsizetype to, char16_t limit)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    const __m128i low = _mm_set1_epi16(short(limit));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= to; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        // A unit at or below the limit saturates to zero.
        const __m128i found = _mm_cmpeq_epi16(_mm_subs_epu16(units, low), zero);
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask) / 2;
    }
#endif
    for (; i < to; ++i) {
        if (s[i] <= limit)
            return i;
    }
    return to;
}

// Calls `visit(i)` for each position i in [from, to) whose character is one of `wanted`, in
// order. `visit` returns where to go on from: i + 1 for the next match, or a later position to
// pass over a stretch of the text (`to` or beyond ends the walk). The matches of eight
// characters are found at once and visited one after the other, so a text dense with them
// (markup and its brackets) costs no new search for each.
template <std::size_t N, typename Visit>
inline void forEachOf(const char16_t *s, qsizetype from, qsizetype to,
                      const std::array<char16_t, N> &wanted, Visit visit)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    __m128i needles[N];
    for (std::size_t k = 0; k < N; ++k)
        needles[k] = _mm_set1_epi16(short(wanted[k]));
    while (i + 8 <= to) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        __m128i found = _mm_cmpeq_epi16(units, needles[0]);
        for (std::size_t k = 1; k < N; ++k)
            found = _mm_or_si128(found, _mm_cmpeq_epi16(units, needles[k]));
        // Two mask bits per character.
        unsigned mask = unsigned(_mm_movemask_epi8(found));
        const qsizetype base = i;
        i += 8;
        while (mask != 0) {
            const qsizetype at = base + std::countr_zero(mask) / 2;
            const qsizetype next = visit(at);
            if (next >= i) {
                i = next;
                break;
            }
            // The matches before `next` are passed over.
            mask &= ~0u << (2 * (next - base));
        }
    }
#endif
    while (i < to) {
        bool match = false;
        for (const char16_t c : wanted)
            match = match || s[i] == c;
        i = match ? visit(i) : i + 1;
    }
}

// The first position in [from, to - 1) where `first` stands followed by one of `second`, or
// `to` when there is none: the start of a tag of a given initial ("<I" or "<i") without a stop
// at every '<'.
template <std::size_t N>
inline qsizetype findPair(const char16_t *s, qsizetype from, qsizetype to, char16_t first,
                          const std::array<char16_t, N> &second)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    const __m128i head = _mm_set1_epi16(short(first));
    __m128i tails[N];
    for (std::size_t k = 0; k < N; ++k)
        tails[k] = _mm_set1_epi16(short(second[k]));
    for (; i + 9 <= to; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 1));
        __m128i tail = _mm_cmpeq_epi16(next, tails[0]);
        for (std::size_t k = 1; k < N; ++k)
            tail = _mm_or_si128(tail, _mm_cmpeq_epi16(next, tails[k]));
        const __m128i found = _mm_and_si128(_mm_cmpeq_epi16(units, head), tail);
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask) / 2;
    }
#endif
    for (; i + 1 < to; ++i) {
        if (s[i] != first)
            continue;
        for (const char16_t c : second) {
            if (s[i + 1] == c)
                return i;
        }
    }
    return to;
}

} // namespace vm::common
