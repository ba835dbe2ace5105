#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// One result of a player's own song, as the free play keeps it.
struct SongResult {
    int32_t points = 0;
    int accuracy = 0;  // per cent
    int stars = 0;     // 0 … 3
};

// The best result of each player on each of their own songs at each
// difficulty: what the free play lists beside a song and the results compare
// against. A file of its own, "songscores.txt", so the players' profiles keep
// their layout; one tab-separated line per result (a tab, line break or "%"
// inside a name is written as %09, %0A, %0D, %25):
//
//   player <tab> song folder <tab> easy|medium|hard|expert <tab> points <tab> accuracy <tab> stars
//
// Read leniently: a line that cannot be read is passed over (and said), so
// one damaged line loses one result, not all of them.
class SongScores {
public:
    static constexpr int kDifficulties = 4;
    // How the file knows a song: its folder's own name, so moving the songs
    // folder keeps its results.
    static std::string KeyOf(const std::string& songFolder);
    // "easy", "medium", "hard", "expert"; empty past them.
    static std::string DifficultyName(int difficulty);

    // The best so far, or null.
    const SongResult* Best(const std::string& player, const std::string& song, int difficulty) const;
    // Keeps `result` when it has more points than the best so far (or there
    // is none); true when it did. A difficulty out of range keeps nothing.
    bool Record(const std::string& player, const std::string& song, int difficulty, const SongResult& result);
    size_t Size() const { return best_.size(); }

    // Replaces the contents with the file's; false when some line was damaged.
    bool Read(const std::vector<uint8_t>& bytes);
    std::string Text() const;

private:
    using Key = std::tuple<std::string, std::string, int>;
    std::map<Key, SongResult> best_;
};

// Where the results are kept: beside the options unless the save folder or a
// test says otherwise.
extern std::string SongScoresPath;

// The file's results into `scores`; none when there is no file. A damaged
// file keeps what can be read and says so on the log.
void LoadSongScores(SongScores& scores);
// The whole file written again (a temporary file renamed over it). False,
// said on the log, when it cannot be written.
bool SaveSongScores(const SongScores& scores);
