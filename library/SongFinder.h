#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/SongLibrary.h"

enum class SongSort { Title, Artist, Album, Genre, Year, Length, Best, Recent };

// Finding a song among the players' own: the words typed, the order chosen,
// and which songs that shows in which order. The song list's model, below
// its screen: it holds no widgets and draws nothing, reads no file and no
// clock, and never changes the songs it is given.
//
// Every order is total (a song's folder decides the last tie), so the list
// never shuffles between two reads of the same songs. Playable and unplayable
// songs sort together: a greyed-out song stays where the player expects it.
// Each song's folded texts and sort keys are worked out once and kept while
// its folder and texts stay the same, so a list replaced while the library is
// still being read costs little more than the songs that changed, and a
// keystroke only filters an order already sorted.
class SongFinder {
public:
    // The songs to find among (a shared snapshot; may be replaced any time,
    // e.g. while the library is still being read). Keeps the query and sort.
    void SetSongs(std::shared_ptr<const std::vector<SongEntry>> songs);
    // Every word must be found in the title, artist, album or genre, case and
    // accents ignored (see FoldForSearch); empty: every song.
    void SetQuery(const std::string& utf8);
    const std::string& Query() const { return query_; }
    void SetSort(SongSort sort);
    SongSort Sort() const { return sort_; }
    // What Best and Recent sort by: a number per song, higher first (points
    // of the player's best at any difficulty; SongPlays::LastPlayed). Call
    // again when it changes. 0 or less is none: those songs come last, by
    // title. Either may be empty (no song has one).
    void SetRanks(std::function<int64_t(const SongEntry&)> best, std::function<int64_t(const SongEntry&)> recent);
    // Indices into Songs(), in the order shown.
    const std::vector<int>& Shown() const { return shown_; }
    const std::vector<SongEntry>& Songs() const;
    // The song of `folder`'s position in Shown(), or -1.
    int Find(const std::string& folder) const;
    // "title", "artist", "album", "genre", "year", "length", "best", "recent".
    static const char* SortName(SongSort sort);

private:
    // What one song is searched and sorted by, worked out from its entry.
    struct Keys {
        // The entry's own texts, to tell whether a replaced list changed it.
        std::string folder, rawTitle, rawArtist, rawAlbum, rawGenre, rawYear;
        int lengthMs = -1;
        std::string title, artist, album, genre;  // folded
        std::string haystack;  // the four folded texts, each after a '\n'
        int year = 0;          // 0: unknown
        int64_t best = 0, recent = 0;
    };
    bool Before(int a, int b) const;
    void Resort();
    void Refilter();
    bool Matches(const Keys& keys) const;
    void Rank(Keys& keys, const SongEntry& song) const;

    std::shared_ptr<const std::vector<SongEntry>> songs_;
    // By song index; each song's keys stay where they are when a replaced
    // list takes them over.
    std::vector<std::unique_ptr<Keys>> keys_;
    std::vector<int> order_;  // every song, sorted
    std::vector<int> shown_;
    std::string query_;
    std::vector<std::string> words_;  // folded
    SongSort sort_ = SongSort::Title;
    std::function<int64_t(const SongEntry&)> best_, recent_;
};
