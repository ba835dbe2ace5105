/*
 * Walks UTF-8 text one sequence at a time, building each code point from its lead byte and
 * continuation bytes. Valid text is returned unchanged, and any other text goes through
 * Latin1ToUtf8.
 */
#include "game/Utf8Text.h"

#include <cstdint>

#include "media/TStream.h"

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto byte = uint8_t(s[i]);
        int follow = 0;
        char32_t code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            follow = 1;
            code = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            follow = 2;
            code = byte & 0x0F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            follow = 3;
            code = byte & 0x07;
        } else {
            // Lone continuation bytes end up here, as do C0 and C1 (which could only start
            // overlong forms) and F5 to FF.
            return false;
        }
        // Every continuation byte must lie before the end, so i + follow has to be a valid index.
        if (i + size_t(follow) >= s.size()) return false;
        for (int k = 1; k <= follow; ++k) {
            const auto next = uint8_t(s[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) return false;
            // C3 A9 starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past the last one.
        if ((follow == 2 && code < 0x800) || (follow == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += size_t(follow) + 1;
    }
    return true;
}

std::string Utf8OrLatin1(std::string_view s) {
    return IsValidUtf8(s) ? std::string(s) : Latin1ToUtf8(std::string(s));
}
