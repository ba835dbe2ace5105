#pragma once
// The byte-level pieces both chart writers of the song generator put MIDI
// files together from.
#include <cstdint>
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

}  // namespace midi_bytes
