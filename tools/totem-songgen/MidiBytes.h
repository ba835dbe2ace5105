#pragma once
// The byte-level pieces both chart writers of the song generator put MIDI
// files together from.
#include <cstdint>
#include <string>
#include <vector>

namespace midi_bytes {

struct Event {
    long long tick;
    int order;  // note-offs before meta before note-ons at one tick
    std::vector<uint8_t> bytes;
};

// A variable-length quantity, as delta times and meta lengths are written.
inline void VarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t buf[5];
    int n = 0;
    buf[n++] = uint8_t(v & 0x7F);
    while (v >>= 7) buf[n++] = uint8_t((v & 0x7F) | 0x80);
    while (n) out.push_back(buf[--n]);
}

// `bytes` bytes of v, most significant first.
inline void Be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// A meta event of `type` carrying `text` (a name, a marker).
inline std::vector<uint8_t> Meta(int type, const std::string& text) {
    std::vector<uint8_t> bytes = {0xFF, uint8_t(type)};
    VarLen(bytes, uint32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

}  // namespace midi_bytes
