// libFuzzer entry point for a player's "song.ini": any bytes must read or be
// refused with a reason naming the file, never crash or read outside the
// input; what is read is UTF-8 with a delay, lengths and rating within their
// limits, and reading
// the same bytes again gives the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/SongIni.h"
#include "game/Utf8Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    SongIni ini;
    if (!ini.Read(bytes, "fuzz/song.ini")) {
        if (ini.Error().rfind("fuzz/song.ini: ", 0) != 0 || !ini.Values().empty()) std::abort();
        return 0;
    }
    if (!ini.Error().empty()) std::abort();
    if (ini.DelayMs() < -SongIni::MAX_DELAY_MS || ini.DelayMs() > SongIni::MAX_DELAY_MS) std::abort();
    if (ini.SongLengthMs() < -1 || ini.PreviewStartMs() < -1) std::abort();
    if (ini.GuitarDifficulty() < -1 || ini.GuitarDifficulty() > 6) std::abort();
    if (!IsValidUtf8(ini.Charter())) std::abort();
    for (const auto& [key, value] : ini.Values()) {
        if (key.empty() || !IsValidUtf8(key) || !IsValidUtf8(value)) std::abort();
        if (ini.Value(key, "\x01missing") != value) std::abort();
        for (const char c : key) {
            if (c >= 'A' && c <= 'Z') std::abort();
        }
    }
    SongIni again;
    if (!again.Read(bytes, "again") || again.Values() != ini.Values()) std::abort();
    return 0;
}
