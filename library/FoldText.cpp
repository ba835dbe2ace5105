#include "library/FoldText.h"

#include <cstdint>

namespace {

// U+00C0 … U+00FF by base letter. '=' keeps the code point (× and ÷);
// upper-case letters stand for two-letter folds: A æ, T þ, S ß.
constexpr char kLatin1[] =
    "aaaaaaAceeeeiiiidnooooo=ouuuuyTS"
    "aaaaaaAceeeeiiiidnooooo=ouuuuyTy";
static_assert(sizeof kLatin1 == 64 + 1);

// U+0100 … U+017F by base letter; I stands for ĳ, O for œ.
constexpr char kExtendedA[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii"
    "II"
    "jjkkkllllllllllnnnnnnnnnoooooo"
    "OO"
    "rrrrrrsssssssstttttt"
    "uuuuuuuuuuuu"
    "wwyyyzzzzzzs";
static_assert(sizeof kExtendedA == 128 + 1);

void PutFold(char fold, std::string& out) {
    switch (fold) {
        case 'A': out += "ae"; break;
        case 'T': out += "th"; break;
        case 'S': out += "ss"; break;
        case 'I': out += "ij"; break;
        case 'O': out += "oe"; break;
        default: out += fold;
    }
}

void PutUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The code point at `i` and how many bytes it takes; a byte that does not
// start a well-formed sequence (overlong, a surrogate, past U+10FFFF, cut
// short) is one Latin-1 character.
uint32_t NextCodePoint(std::string_view s, size_t i, size_t& length) {
    const auto b = [&](size_t k) { return uint8_t(s[i + k]); };
    const uint8_t lead = b(0);
    length = 1;
    if (lead < 0x80) return lead;
    size_t need = 0;
    uint32_t cp = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) need = 1, cp = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) need = 2, cp = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) need = 3, cp = lead & 0x07, least = 0x10000;
    else return lead;
    if (i + need >= s.size()) return lead;
    for (size_t k = 1; k <= need; ++k) {
        if ((b(k) & 0xC0) != 0x80) return lead;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return lead;
    length = need + 1;
    return cp;
}

}  // namespace

std::string FoldForSearch(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char ch = utf8[i];
        // Plain ASCII, nearly all of a song list, without decoding.
        if (uint8_t(ch) < 0x80) {
            out += ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
            ++i;
            continue;
        }
        size_t length = 1;
        const uint32_t cp = NextCodePoint(utf8, i, length);
        i += length;
        if (cp >= 0xC0 && cp <= 0xFF && kLatin1[cp - 0xC0] != '=')
            PutFold(kLatin1[cp - 0xC0], out);
        else if (cp >= 0x100 && cp <= 0x17F)
            PutFold(kExtendedA[cp - 0x100], out);
        else
            PutUtf8(cp, out);
    }
    return out;
}
