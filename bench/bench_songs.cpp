// Reading the players' own songs when the song list opens.
//
//   BM_ScanSongFolder     SongLibrary::Scan over a folder of 40 songs, each
//                         with a chart the size of a three-minute community
//                         chart (four difficulties of the guitar, a drums
//                         part and a vocals part); time per song.
//   BM_LoadPlayersChart   one such chart read for one difficulty from memory,
//                         the step the scan does four times per song.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/SongDifficulty.h"
#include "game/SongLibrary.h"
#include "game/TMidiFile.h"
#include "media/TStream.h"
#include "tests/game/SongFolderWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSongs = 40;
constexpr int kBeats = 360;  // three minutes at 120 beats a minute

// Notes on every `step` eighth note across the song, walking the lanes.
void Fill(song_test::Part& part, int lane0, int step, int length) {
    for (int eighth = 16, i = 0; eighth < kBeats * 2; eighth += step, ++i)
        part.notes.push_back({int64_t(eighth) * 240, lane0 + (i * 3) % 5, length, 100});
}

song_test::Bytes BigChart() {
    song_test::CommunityChart chart;
    song_test::Part& guitar = chart.AddPart("PART GUITAR");
    const int steps[4] = {4, 3, 2, 1};
    for (int d = 0; d < 4; ++d) Fill(guitar, song_test::LANE_BASE[d], steps[d], d == 0 ? 600 : 120);
    for (int beat = 0; beat < kBeats; beat += 16) guitar.notes.push_back({int64_t(beat) * 480, 116, 8 * 480, 100});
    song_test::Part& drums = chart.AddPart("PART DRUMS");
    for (int d = 0; d < 4; ++d) Fill(drums, song_test::LANE_BASE[d], 1, 60);
    Fill(chart.AddPart("PART VOCALS"), 40, 2, 200);
    return chart.Build();
}

class SongShelf {
public:
    SongShelf() {
        dir_ = fs::temp_directory_path() / ("totem_bench_songs_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        song_test::SongFiles files;
        files.chart = BigChart();
        for (int i = 0; i < kSongs; ++i) {
            files.ini = "[song]\nname = Song " + std::to_string(i) + "\nartist = Band " + std::to_string(i % 7) + "\n";
            song_test::WriteSongFolder(dir_ / ("song" + std::to_string(i)), files);
        }
        chart_ = files.chart;
    }
    ~SongShelf() { fs::remove_all(dir_); }
    std::string Folder() const { return dir_.string(); }
    const song_test::Bytes& Chart() const { return chart_; }

private:
    fs::path dir_;
    song_test::Bytes chart_;
};

const SongShelf& Shelf() {
    static const SongShelf shelf;
    return shelf;
}

void BM_ScanSongFolder(benchmark::State& state) {
    const std::string folder = Shelf().Folder();
    size_t playable = 0;
    for (auto _ : state) {
        const std::vector<SongEntry> songs = SongLibrary::Scan(folder);
        playable = size_t(std::count_if(songs.begin(), songs.end(), [](const SongEntry& s) { return s.Playable; }));
        benchmark::DoNotOptimize(songs.data());
    }
    if (playable != size_t(kSongs)) state.SkipWithError("not every song of the shelf is playable");
    state.counters["per_song"] =
        benchmark::Counter(kSongs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScanSongFolder)->Unit(benchmark::kMillisecond);

void BM_LoadPlayersChart(benchmark::State& state) {
    const song_test::Bytes& bytes = Shelf().Chart();
    size_t notes = 0;
    for (auto _ : state) {
        TMidiFile chart;
        chart.Log = nullptr;
        chart.CommunityChart = true;
        StreamPtr stream = OpenMemory(bytes, "notes.mid");
        chart.Load(*stream, OctaveShiftFor(SongDifficulty::Expert));
        notes = chart.notes.size();
    }
    state.counters["chart_bytes"] = double(bytes.size());
    state.counters["expert_notes"] = double(notes);
}
BENCHMARK(BM_LoadPlayersChart)->Unit(benchmark::kMicrosecond);

}  // namespace
