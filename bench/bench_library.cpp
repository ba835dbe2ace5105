// The players' song library at the size of a big community collection:
// 10,000 song folders (made once into the build folder and kept), read by
// LibraryScan. Prints one line:
//
//   library: 10000 songs, first scan S s (N songs/s), open from cache M ms, memory K MB
//
//   first scan       no cache: every folder walked and read (median of the runs)
//   open from cache  Start on an intact cache until the first whole list is taken
//   memory           private memory grown by holding the finished library
//
// `bench_library [runs]` (3 by default) repeats each measure and gives medians.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "library/LibraryScan.h"
#include "tests/game/SongFolderWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSongs = 10000;

// The shelf: every folder its own song.ini and chart (a notes.mid in two
// folders of three, else a notes.chart), and the same second of silence
// linked in as its song.ogg. Made once; a shelf marked whole is used again.
fs::path Shelf() {
    const fs::path dir = fs::path(TOTEM_BINARY_DIR) / "bench-library";
    const fs::path songs = dir / "songs";
    if (fs::exists(dir / "whole")) return songs;
    fs::remove_all(dir);
    fs::create_directories(songs);
    song_test::WriteBytes(dir / "silence.ogg", song_test::SilentOgg());
    const song_test::Bytes midi = song_test::FullChart().Build();
    const song_test::Bytes text = song_test::AsTextChart(song_test::FullChart()).Build();
    for (int i = 0; i < kSongs; ++i) {
        // Artist/Song, as community collections nest them.
        const fs::path folder = songs / ("Band " + std::to_string(i % 97)) / ("Song " + std::to_string(i));
        fs::create_directories(folder);
        song_test::WriteText(folder / "song.ini", "[song]\nname = Song " + std::to_string(i) + "\nartist = Band " +
                                                     std::to_string(i % 97) + "\ndelay = 0\n");
        if (i % 3 == 2) song_test::WriteBytes(folder / "notes.chart", text);
        else song_test::WriteBytes(folder / "notes.mid", midi);
        fs::create_hard_link(dir / "silence.ogg", folder / "song.ogg");
    }
    song_test::WriteText(dir / "whole", "made by bench_library\n");
    return songs;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Private memory written to, in MB, from the kernel's sums over the process.
double PrivateMb() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string key;
    long kb = 0, sum = 0;
    while (in >> key) {
        if ((key == "Private_Dirty:" || key == "Private_Clean:") && in >> kb) sum += kb;
        else in.ignore(1 << 12, '\n');
    }
    return sum / 1024.0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // A count of runs may be given; `make bench` passes every benchmark its
    // own options, which are not one, and then three runs give the medians.
    const bool counted = argc > 1 && argv[1][0] >= '0' && argv[1][0] <= '9';
    const int runs = std::max(1, counted ? std::atoi(argv[1]) : 3);
    const fs::path songs = Shelf();
    const fs::path cache = songs.parent_path() / "songcache.bin";
    const fs::path report = songs.parent_path() / "songs-report.txt";

    std::vector<double> scans, opens, memory;
    size_t listed = 0, playable = 0;
    for (int r = 0; r < runs; ++r) {
        fs::remove(cache);
        const double before = PrivateMb();
        LibraryScan scan;
        const auto start = std::chrono::steady_clock::now();
        scan.Start(songs.string(), cache.string(), report.string());
        if (!scan.WaitFinished(600000)) {
            std::printf("library: the first scan did not finish in 10 minutes\n");
            return 1;
        }
        scans.push_back(Seconds(start));
        const auto list = scan.TakeSongs();
        listed = list ? list->size() : 0;
        playable = list ? size_t(std::count_if(list->begin(), list->end(), [](const SongEntry& s) { return s.Playable; })) : 0;
        memory.push_back(PrivateMb() - before);
    }
    for (int r = 0; r < runs * 2; ++r) {
        LibraryScan scan;
        const auto start = std::chrono::steady_clock::now();
        scan.Start(songs.string(), cache.string(), report.string());
        std::shared_ptr<const std::vector<SongEntry>> list;
        while (!(list = scan.TakeSongs()) || list->size() < size_t(kSongs)) std::this_thread::yield();
        opens.push_back(Seconds(start) * 1000);
        scan.Stop();
    }
    if (listed != size_t(kSongs) || playable != listed) {
        std::printf("library: %zu songs listed, %zu playable, of %d made\n", listed, playable, kSongs);
        return 1;
    }
    const double scan = Median(scans);
    std::printf("library: %d songs, first scan %.2f s (%.0f songs/s), open from cache %.0f ms, memory %.1f MB\n", kSongs,
                scan, kSongs / scan, Median(opens), Median(memory));
    return 0;
}
