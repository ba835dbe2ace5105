#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "media/TStream.h"

// The "song.ini" beside a player's own song: a "[song]" section of
// "key = value" lines naming the song and its artist and saying how late the
// chart runs against the music, and what the list may show of it (album,
// genre, year, charter, length, preview, the guitar's rating, a line for the
// loading screen). Written by many hands and many editors, so it
// is read leniently: keys in any case, spaces around "=", a UTF-8 byte order
// mark, ";" and "#" comments, Windows line ends, Latin-1 text, keys the game
// does not know. Only a file that is not text or has no [song] section at
// all is refused, with a reason naming the file.
class SongIni {
public:
    // A delay past this is no offset against the music but another song.
    static constexpr int MAX_DELAY_MS = 10000;
    // Far larger than any song.ini; anything bigger is not one.
    static constexpr size_t MAX_BYTES = 64 * 1024;

    // False when the file is missing, unreadable or refused; Error says why.
    bool Load(const std::string& path);
    bool Read(TStream& stream);
    // `name` names the file in the error.
    bool Read(const std::vector<uint8_t>& bytes, const std::string& name);

    // "<file>: <problem>" after a refusal, empty otherwise.
    const std::string& Error() const { return error_; }

    // Empty when the file gives none.
    std::string Name() const { return Value("name"); }
    std::string Artist() const { return Value("artist"); }
    // Milliseconds, within ±MAX_DELAY_MS; 0 when missing or not a number.
    int DelayMs() const;
    // The chart's author: charter, else frets (older editors' key); empty when neither.
    std::string Charter() const;
    // Milliseconds from the music's start; -1 when missing, negative or not a number.
    int SongLengthMs() const { return WholeNumber("song_length", 0, INT32_MAX); }
    int PreviewStartMs() const { return WholeNumber("preview_start_time", 0, INT32_MAX); }
    // 0…6, the chart author's rating of the guitar part; -1 when missing or
    // out of range (editors write -1 for "not rated").
    int GuitarDifficulty() const { return WholeNumber("diff_guitar", 0, 6); }

    bool Has(const std::string& key) const;
    // The value of any key of the [song] section, in UTF-8, without the
    // spaces around it; `fallback` when missing. Keys in any case.
    std::string Value(const std::string& key, const std::string& fallback = "") const;
    // Every key read (in lower case) with its value.
    const std::map<std::string, std::string>& Values() const { return values_; }

private:
    // The key's value as a whole number within [low, high]; -1 otherwise, so
    // one sloppy value costs that key alone.
    int WholeNumber(const std::string& key, int low, int high) const;
    bool Refuse(const std::string& name, const std::string& problem);
    void ReadLine(std::string_view line, bool& inSong, bool& sawSong);

    std::map<std::string, std::string> values_;
    std::string error_;
};
