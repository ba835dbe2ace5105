#include "progress/SongScores.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "media/Files.h"
#include "media/System.h"
#include "media/TStream.h"
#include "progress/SaveFolder.h"

std::string SongScoresPath = "songscores.txt";

namespace {

constexpr const char* kDifficultyNames[SongScores::kDifficulties] = {"easy", "medium", "hard", "expert"};
// A player's whole library played at every difficulty stays far below these;
// past them the file is not one of ours, and reading it must stay cheap.
constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
constexpr size_t kMaxNameBytes = 1024;

std::string Escape(const std::string& s) {
    std::string out;
    for (const char ch : s) {
        switch (ch) {
            case '%': out += "%25"; break;
            case '\t': out += "%09"; break;
            case '\n': out += "%0A"; break;
            case '\r': out += "%0D"; break;
            default: out += ch;
        }
    }
    return out;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// False for a "%" not followed by two hex digits, or a name too long or empty.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    if (s.empty() || s.size() > 3 * kMaxNameBytes) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out.size() <= kMaxNameBytes;
}

bool Number(std::string_view s, long long low, long long high, long long& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out >= low && out <= high;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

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
    return it == best_.end() ? nullptr : &it->second;
}

bool SongScores::Record(const std::string& player, const std::string& song, int difficulty,
                        const SongResult& result) {
    if (difficulty < 0 || difficulty >= kDifficulties || player.empty() || song.empty()) return false;
    if (player.size() > kMaxNameBytes || song.size() > kMaxNameBytes) return false;
    const auto [it, added] = best_.try_emplace(Key{player, song, difficulty}, result);
    if (added) return true;
    if (result.points <= it->second.points) return false;
    it->second = result;
    return true;
}

bool SongScores::Read(const std::vector<uint8_t>& bytes) {
    best_.clear();
    if (bytes.size() > kMaxFileBytes) return false;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool whole = true;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const auto f = Fields(line);
        std::string player, song;
        long long points = 0, accuracy = 0, stars = 0;
        const int difficulty = f.size() == 6 ? DifficultyOf(f[2]) : -1;
        if (difficulty < 0 || !Unescape(f[0], player) || !Unescape(f[1], song) ||
            !Number(f[3], 0, INT32_MAX, points) || !Number(f[4], 0, 100, accuracy) || !Number(f[5], 0, 3, stars)) {
            whole = false;
            continue;
        }
        // Two lines for one result (a hand-edited file): the better one stands.
        Record(player, song, difficulty,
               {static_cast<int32_t>(points), static_cast<int>(accuracy), static_cast<int>(stars)});
    }
    return whole;
}

std::string SongScores::KeyOf(const std::string& songFolder) {
    std::string trimmed = songFolder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    return std::filesystem::path(trimmed).filename().string();
}

std::string SongScores::Text() const {
    std::string text =
        "# Totem Riff free play: the best result of each player on each song and difficulty.\n"
        "# player, song folder, difficulty, points, accuracy (%), stars; separated by tabs.\n";
    for (const auto& [key, r] : best_) {
        const auto& [player, song, difficulty] = key;
        text += Escape(player) + '\t' + Escape(song) + '\t' + kDifficultyNames[difficulty] + '\t' +
                std::to_string(r.points) + '\t' + std::to_string(r.accuracy) + '\t' + std::to_string(r.stars) +
                '\n';
    }
    return text;
}

void LoadSongScores(SongScores& scores) {
    std::vector<uint8_t> bytes;
    if (PathKind(SongScoresPath) == 1)
        if (const StreamPtr in = OpenRead(SongScoresPath)) bytes = in->ReadAll();
    if (!scores.Read(bytes)) PrintLine(SongScoresPath + ": damaged, the results that cannot be read are left out");
}

bool SaveSongScores(const SongScores& scores) {
    const std::string text = scores.Text();
    std::string error;
    if (SaveFileWhole(SongScoresPath, std::vector<uint8_t>(text.begin(), text.end()), error)) return true;
    PrintLine(SongScoresPath + ": cannot be saved: " + error);
    return false;
}
