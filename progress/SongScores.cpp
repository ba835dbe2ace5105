/*
 * Keeps each player's best result per song and difficulty in a map ordered by player, song and
 * difficulty, and moves it to and from "songscores.txt". Read builds the map again line by line
 * through Record, so the same better-points rule covers both the file and new results. Text writes
 * one line per entry in map order. LoadSongScores and SaveSongScores join the two to
 * SongScoresPath through the shared saved-lines helpers.
 */
#include "progress/SongScores.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "progress/SavedLines.h"

std::string SongScoresPath = "songscores.txt";

using namespace saved_lines;

namespace {

// Indexed by difficulty; the file stores these words rather than the numbers.
constexpr const char* kDifficultyNames[SongScores::kDifficulties] = {"easy", "medium", "hard", "expert"};

// The match is exact and case-sensitive, so "Easy" is not read as a difficulty.
int DifficultyOf(std::string_view name) {
    for (int d = 0; d < SongScores::kDifficulties; ++d)
        if (name == kDifficultyNames[d]) return d;
    return -1;
}

}  // namespace

std::string SongScores::DifficultyName(int difficulty) {
    return difficulty >= 0 && difficulty < kDifficulties ? kDifficultyNames[difficulty] : "";
}

const SongResult* SongScores::Best(const std::string& player, const std::string& song, int difficulty) const {
    const auto it = best_.find(Key{player, song, difficulty});
    // The pointer refers into the map, and Read clears that map.
    return it == best_.end() ? nullptr : &it->second;
}

bool SongScores::Record(const std::string& player, const std::string& song, int difficulty,
                        const SongResult& result) {
    // These are the same limits Unescape applies on reading, so anything kept can be written and
    // read back.
    if (difficulty < 0 || difficulty >= kDifficulties || player.empty() || song.empty()) return false;
    if (player.size() > kMaxNameBytes || song.size() > kMaxNameBytes) return false;
    const auto [it, added] = best_.try_emplace(Key{player, song, difficulty}, result);
    if (added) return true;
    // Only strictly more points replace a result. A tie keeps the earlier one, with its accuracy
    // and stars.
    if (result.points <= it->second.points) return false;
    it->second = result;
    return true;
}

bool SongScores::Read(const std::vector<uint8_t>& bytes) {
    best_.clear();
    return EachLine(bytes, [this](std::string_view line) {
        const auto f = Fields(line);
        std::string player, song;
        long long points = 0, accuracy = 0, stars = 0;
        // The field count is checked before any field is indexed. A line with other than six
        // fields gets -1 and is rejected without touching f[3] to f[5].
        const int difficulty = f.size() == 6 ? DifficultyOf(f[2]) : -1;
        if (difficulty < 0 || !Unescape(f[0], player) || !Unescape(f[1], song) ||
            !Number(f[3], 0, INT32_MAX, points) || !Number(f[4], 0, 100, accuracy) || !Number(f[5], 0, 3, stars))
            return false;
        // Two lines for one result (a hand-edited file): the better one stands.
        Record(player, song, difficulty,
               {static_cast<int32_t>(points), static_cast<int>(accuracy), static_cast<int>(stars)});
        // Even a duplicate that Record turned down counts as a good line, so it does not mark the
        // file as damaged.
        return true;
    });
}

std::string SongScores::KeyOf(const std::string& songFolder) {
    // The folder's last name, as the file system would give it, without
    // building a path: the free play asks this of every song of a library.
    size_t end = songFolder.size();
    while (end > 1 && songFolder[end - 1] == '/') --end;
    if (end == 0) return "";
    const size_t slash = songFolder.rfind('/', end - 1);
    // "/" returns an empty name, which Record refuses; "mine" with no slash returns itself.
    return slash == std::string::npos ? songFolder.substr(0, end) : songFolder.substr(slash + 1, end - slash - 1);
}

std::string SongScores::Text() const {
    std::string text =
        "# Totem Riff free play: the best result of each player on each song and difficulty.\n"
        "# player, song folder, difficulty, points, accuracy (%), stars; separated by tabs.\n";
    for (const auto& [key, r] : best_) {
        const auto& [player, song, difficulty] = key;
        // Every stored difficulty is 0 to 3, because Record refuses the rest, so this index stays
        // within the table.
        text += Escape(player) + '\t' + Escape(song) + '\t' + kDifficultyNames[difficulty] + '\t' +
                std::to_string(r.points) + '\t' + std::to_string(r.accuracy) + '\t' + std::to_string(r.stars) +
                '\n';
    }
    return text;
}

void LoadSongScores(SongScores& scores) {
    if (!scores.Read(LoadSavedBytes(SongScoresPath))) SayDamaged(SongScoresPath, "the results");
}

bool SaveSongScores(const SongScores& scores) { return SaveSavedText(SongScoresPath, scores.Text()); }
