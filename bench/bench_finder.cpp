// Search as the player types over a library of 10,000 songs, made up in
// memory with the spread of a real one (shared artists and albums, accents,
// missing fields). Prints one line:
//
//   search: 10000 songs, keystroke median X ms, worst Y ms, resort median Z ms, set songs W ms
//
// keystroke: SetQuery as a six-letter word is typed letter by letter and
// deleted again, over several rounds; the goal is a frame (16 ms) at worst.
// resort: SetSort from one order to the next. set songs: the list replaced
// by one where a few songs changed or came in, as while the library is read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Percentile.h"
#include "library/SongFinder.h"

namespace {

constexpr int kSongs = 10000;

std::string Word(std::mt19937& rng) {
    static const char* const syllables[] = {"ka", "lo", "mi", "ra", "ste", "lla", "bo", "né", "ür", "tha",
                                            "vi", "qu", "ße", "on", "del", "ar", "øn", "zi", "pe", "gro"};
    std::string w;
    const int n = 1 + int(rng() % 3);
    for (int i = 0; i < n; ++i) w += syllables[rng() % 20];
    w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
    return w;
}

std::string Words(std::mt19937& rng, int most) {
    std::string s = Word(rng);
    for (int i = 1 + int(rng() % unsigned(most)); i > 1; --i) s += ' ' + Word(rng);
    return s;
}

std::vector<SongEntry> MakeSongs(std::mt19937& rng) {
    std::vector<std::string> artists, albums;
    for (int i = 0; i < 900; ++i) artists.push_back(Words(rng, 2));
    for (int i = 0; i < 2500; ++i) albums.push_back(Words(rng, 3));
    static const char* const genres[] = {"Rock", "Pop", "Métal", "Jazz", "Funk", "Punk", "Indie", "Blues", ""};
    std::vector<SongEntry> songs(kSongs);
    for (int i = 0; i < kSongs; ++i) {
        SongEntry& s = songs[size_t(i)];
        s.Title = Words(rng, 4);
        s.Artist = artists[rng() % artists.size()];
        s.Album = rng() % 5 ? albums[rng() % albums.size()] : "";
        s.Genre = genres[rng() % 9];
        s.Year = rng() % 4 ? std::to_string(1960 + rng() % 65) : "";
        s.SongLengthMs = rng() % 6 ? int(60000 + rng() % 400000) : -1;
        s.Folder = "/home/player/.local/share/totem-riff/songs/" + s.Artist + " - " + s.Title + " " + std::to_string(i);
        s.Playable = rng() % 10 != 0;
    }
    return songs;
}

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
    std::mt19937 rng(20261217);
    auto songs = MakeSongs(rng);
    SongFinder finder;
    finder.SetRanks([](const SongEntry& s) { return int64_t(s.Title.size() * 1000); },
                    [](const SongEntry& s) { return int64_t(s.Artist.size()); });
    finder.SetSongs(std::make_shared<const std::vector<SongEntry>>(songs));

    using Clock = std::chrono::steady_clock;
    std::vector<double> keys, sorts, sets;
    const std::string queries[] = {"stella", "kamira", "delgro", "thaßon"};
    for (int round = 0; round < 12; ++round) {
        const std::string& query = queries[size_t(round) % 4];
        finder.SetSort(SongSort(round % 8));
        for (size_t n = 1; n <= query.size(); ++n) {
            const Clock::time_point start = Clock::now();
            finder.SetQuery(query.substr(0, n));
            keys.push_back(Ms(start));
        }
        for (size_t n = query.size(); n-- > 0;) {
            const Clock::time_point start = Clock::now();
            finder.SetQuery(query.substr(0, n));
            keys.push_back(Ms(start));
        }
    }
    for (int i = 0; i < 24; ++i) {
        const Clock::time_point start = Clock::now();
        finder.SetSort(SongSort((i + 1) % 8));
        sorts.push_back(Ms(start));
    }
    finder.SetSort(SongSort::Artist);
    finder.SetQuery("ka");
    for (int i = 0; i < 10; ++i) {
        // A few songs read again with new texts, a few new ones at the end.
        for (int k = 0; k < 10; ++k) songs[rng() % songs.size()].Title = Words(rng, 3);
        for (int k = 0; k < 5; ++k) {
            songs.push_back(songs[rng() % songs.size()]);
            songs.back().Folder += " copy " + std::to_string(songs.size());
        }
        auto next = std::make_shared<const std::vector<SongEntry>>(songs);
        const Clock::time_point start = Clock::now();
        finder.SetSongs(next);
        sets.push_back(Ms(start));
    }
    std::printf("search: %d songs, keystroke median %.2f ms, worst %.2f ms, resort median %.2f ms, set songs %.2f ms\n",
                kSongs, Percentile(keys, 0.5), *std::max_element(keys.begin(), keys.end()), Percentile(sorts, 0.5),
                Percentile(sets, 0.5));
    return 0;
}
