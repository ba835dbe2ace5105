#include "progress/SongPlays.h"

#include <algorithm>
#include <string_view>

#include "progress/SavedLines.h"
#include "progress/SongScores.h"

using namespace saved_lines;

std::string SongPlaysPath = "songplays.txt";

namespace {

// Far beyond a lifetime of plays, and far from overflowing when counted on.
constexpr long long kMaxPlayNumber = 1LL << 50;
constexpr std::string_view kCounterName = "plays";

}  // namespace

void SongPlays::Played(const std::string& player, const std::string& songFolder) {
    const std::string key = SongScores::KeyOf(songFolder);
    if (player.empty() || key.empty() || player.size() > kMaxNameBytes || key.size() > kMaxNameBytes) return;
    // A counter at its end stays there: the latest play then shares the
    // highest number, which still sorts it first among the rest.
    counter_ = std::min<int64_t>(counter_ + 1, kMaxPlayNumber);
    last_[{player, key}] = counter_;
}

int64_t SongPlays::LastPlayed(const std::string& player, const std::string& songFolder) const {
    const auto it = last_.find({player, SongScores::KeyOf(songFolder)});
    return it == last_.end() ? 0 : it->second;
}

bool SongPlays::Read(const std::vector<uint8_t>& bytes) {
    last_.clear();
    counter_ = 0;
    const bool whole = EachLine(bytes, [this](std::string_view line) {
        const auto f = Fields(line);
        long long number = 0;
        if (f.size() == 2 && f[0] == kCounterName && Number(f[1], 0, kMaxPlayNumber, number)) {
            counter_ = std::max<int64_t>(counter_, number);
            return true;
        }
        std::string player, song;
        if (f.size() != 3 || !Unescape(f[0], player) || !Unescape(f[1], song) ||
            !Number(f[2], 1, kMaxPlayNumber, number))
            return false;
        // Two lines for one song (a hand-edited file): the later play stands.
        int64_t& last = last_[{player, song}];
        last = std::max<int64_t>(last, number);
        return true;
    });
    // A lost or damaged counter line must not let the next play number fall
    // behind a play already kept.
    for (const auto& [key, number] : last_) counter_ = std::max(counter_, number);
    return whole;
}

std::string SongPlays::Text() const {
    std::string text =
        "# Totem Riff free play: the last play of each player's songs, numbered in the order played.\n"
        "# player, song folder, play number; separated by tabs. \"plays\" counts every play so far.\n";
    text += std::string(kCounterName) + '\t' + std::to_string(counter_) + '\n';
    for (const auto& [key, number] : last_)
        text += Escape(key.first) + '\t' + Escape(key.second) + '\t' + std::to_string(number) + '\n';
    return text;
}

void LoadSongPlays(SongPlays& plays) {
    if (!plays.Read(LoadSavedBytes(SongPlaysPath))) SayDamaged(SongPlaysPath, "the plays");
}

bool SaveSongPlays(const SongPlays& plays) { return SaveSavedText(SongPlaysPath, plays.Text()); }
