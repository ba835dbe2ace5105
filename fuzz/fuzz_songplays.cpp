// libFuzzer entry point for "songplays.txt": any bytes must read without harm
// into plays within their limits, the plays written again must read back
// whole and unchanged, and a play noted after reading must be the latest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "progress/SongPlays.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SongPlays plays;
    plays.Read(std::vector<uint8_t>(data, data + size));
    const std::string written = plays.Text();
    SongPlays again;
    if (!again.Read(std::vector<uint8_t>(written.begin(), written.end()))) std::abort();
    if (again.Size() != plays.Size() || again.Text() != written) std::abort();
    const int64_t before = again.LastPlayed("Ann", "Surf");
    again.Played("Ann", "Surf");
    if (again.LastPlayed("Ann", "Surf") < before || again.LastPlayed("Ann", "Surf") <= 0) std::abort();
    return 0;
}
