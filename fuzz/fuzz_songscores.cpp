// libFuzzer entry point for "songscores.txt": any bytes must read without
// harm into results within their limits, and the results written again must
// read back whole and unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "progress/SongScores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SongScores scores;
    scores.Read(std::vector<uint8_t>(data, data + size));
    const std::string written = scores.Text();
    SongScores again;
    if (!again.Read(std::vector<uint8_t>(written.begin(), written.end()))) std::abort();
    if (again.Size() != scores.Size() || again.Text() != written) std::abort();
    return 0;
}
