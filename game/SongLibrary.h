#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/OwnChart.h"
#include "game/SongDifficulty.h"

// One sub-folder of the players' songs folder, as the song list shows it.
struct SongEntry {
    std::string Title;       // song.ini's name, else notes.chart's, else the folder's name (UTF-8)
    std::string Artist;      // song.ini's artist, else notes.chart's, else empty (UTF-8)
    std::string Folder;      // path of the song's folder, as the file system spells it
    int DelayMs = 0;         // song.ini's delay, for the chart reader
    // More of song.ini, for the list to show and sort by; empty or -1 when
    // the file gives none or a value that makes no sense.
    std::string Album, Genre, Year, Charter;
    int SongLengthMs = -1, PreviewStartMs = -1;
    int GuitarDifficulty = -1;  // 0…6, as the chart's author rated it
    std::string LoadingPhrase;  // shown on the loading screen while the song loads
    bool Playable = false;
    std::string Problem;     // why it is not playable, in plain words
    // The files that play, by name inside the folder (see SongTracks).
    std::vector<std::string> BandFiles;
    std::string LeadFile;
    // Without a lead track the band plays alone and nothing mutes.
    bool HasGuitar() const { return !LeadFile.empty(); }
    // Difficulties whose chart has notes for the guitar, easiest first.
    std::vector<SongDifficulty> Difficulties;
};

// The tracks a song folder plays: the band, and the lead a miss mutes. The
// band is every readable stem of the folder but the guitar (SONG_STEMS, each
// as .ogg or .opus), mixed; the lead is guitar. A folder whose guitar is its
// only readable stem plays it as the band, with nothing to mute.
struct SongTracks {
    std::vector<std::string> BandFiles;  // in SONG_STEMS' order; empty when no stem reads
    std::string LeadFile;  // "guitar.ogg" or "guitar.opus", or empty when the band plays alone
    std::string Problem;   // why nothing can play, naming the files; empty when something can
};

// The band's stems a song folder may hold, by file name without its ending.
inline constexpr const char* SONG_STEMS[] = {"song",    "rhythm",  "bass",   "keys",     "drums",
                                             "drums_1", "drums_2", "drums_3", "drums_4", "vocals",
                                             "vocals_1", "vocals_2", "crowd"};
inline constexpr const char* LEAD_STEM = "guitar";

// The files one listing of a song folder found (regular files, symbolic links
// followed), by name with their sizes. A caller that lists many folders anyway
// hands it to the reader, which then looks names up here instead of asking
// the disk about each of the two dozen names it tries.
struct FolderListing {
    std::vector<std::pair<std::string, uint64_t>> Files;  // sorted by name
    // The size of file `name`, or -1 when the folder holds no file of that name.
    int64_t SizeOf(const std::string& name) const;
};

// The players' own songs: every sub-folder of their songs folder in the
// common layout of open-source guitar games (notes.mid or notes.chart,
// song.ogg, guitar.ogg, song.ini), read once when the song list opens. Tracks are judged by their
// headers, never decoded here. A folder that cannot be
// played is listed too, greyed out with the reason, so a player who copied a
// song in wrongly learns why it does not start.
class SongLibrary {
public:
    // Every sub-folder of `folder`, by artist then title, case ignored. A
    // missing or unreadable folder gives an empty list.
    static std::vector<SongEntry> Scan(const std::string& folder);
    // One song folder; its Folder is `folder`.
    static SongEntry ReadSong(const std::string& folder);
    // The same from the folder's listing, taken as the folder's whole truth
    // about which files are there and how big; only files it names are opened.
    static SongEntry ReadSong(const std::string& folder, const FolderListing& listing);
    // Which of the folder's tracks play. The list and the start of a song ask
    // this same question, so a song the list offers always starts.
    static SongTracks ChooseTracks(const std::string& folder);
    static SongTracks ChooseTracks(const std::string& folder, const FolderListing& listing);
    // The difficulties of the chart at `notesPath` (notes.mid or
    // notes.chart) that have notes for the guitar once shifted by `delayMs`,
    // easiest first. Empty, with the chart reader's reason in `error`, when
    // the chart cannot be read.
    static std::vector<SongDifficulty> DifficultiesWithNotes(const std::string& notesPath, int delayMs, std::string& error);
    static std::vector<SongDifficulty> DifficultiesWithNotes(const OwnChartTicks& chart, int delayMs);

private:
    // `listing` null: the disk is asked about each name.
    static SongEntry ReadSong(const std::string& folder, const FolderListing* listing);
    static SongTracks ChooseTracks(const std::string& folder, const FolderListing* listing);
    static bool ComesBefore(const SongEntry& a, const SongEntry& b);
};
