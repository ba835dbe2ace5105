#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Which of a player's own songs they played last, for the song list's
// "recently played" order. Kept in "songplays.txt" beside "songscores.txt",
// one tab-separated line per song a player played (names escaped as there):
//
//   player <tab> song folder <tab> play number
//
// and one line "plays <tab> N" with the counter the numbers come from. No
// wall clock: a play gets the counter's next number, so a clock set wrong or
// a file carried to another machine never reorders the list. Read leniently:
// a damaged line costs that song's place only, and is said on the log. Never
// touches the results or the profiles.
class SongPlays {
public:
    // Notes a play of `songFolder` (known by SongScores::KeyOf) as the latest.
    void Played(const std::string& player, const std::string& songFolder);
    // The number of the player's last play of the song, higher for later
    // plays; 0 when never played.
    int64_t LastPlayed(const std::string& player, const std::string& songFolder) const;
    size_t Size() const { return last_.size(); }

    // Replaces the contents with the file's; false when some line was damaged.
    bool Read(const std::vector<uint8_t>& bytes);
    std::string Text() const;

private:
    std::map<std::pair<std::string, std::string>, int64_t> last_;
    int64_t counter_ = 0;
};

// Where the plays are kept: beside the results (see UseSaveFolder).
extern std::string SongPlaysPath;

// The file's plays into `plays`; none when there is no file. A damaged file
// keeps what can be read and says so on the log.
void LoadSongPlays(SongPlays& plays);
// The whole file written again (a temporary file renamed over it). False,
// said on the log, when it cannot be written.
bool SaveSongPlays(const SongPlays& plays);
